// glimview running on a headless sway while a test looks at the compositor: started in the
// background, waited for (so an ended run is never taken for a running one), with the time
// it ended; and what it said to the compositor, read from libwayland's trace.
#pragma once

#include <atomic>
#include <chrono>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/desktop/desktop_show.h"
#include "tests/support/headless.h"
#include "tests/support/sway_server.h"

namespace wayland_test {

using Clock = std::chrono::steady_clock;

// Which program of ours runs, where, and whether a SIGTERM ends it after a while (0: not).
struct OurProgram {
    std::string binary = "glimview";  // in the build
    std::string working_dir;          // empty: the prefix
    int terminate_after_ms = 0;
};

class GlimviewOnSway {
public:
    GlimviewOnSway(const glim::testing::SwayServer& sway, const std::string& prefix,
                   std::vector<std::string> arguments = {}, std::vector<std::string> environment = {})
        : GlimviewOnSway(sway.environment(), prefix, std::move(arguments), std::move(environment)) {}
    // On any compositor, reached through `compositor` (its environment).
    GlimviewOnSway(std::vector<std::string> compositor, const std::string& prefix,
                   std::vector<std::string> arguments = {}, std::vector<std::string> environment = {},
                   const OurProgram& program = {}) {
        glim::testing::RunOptions options;
        options.terminate_after_ms = program.terminate_after_ms;
        options.working_dir = program.working_dir;
        options.display = "";  // chosen as a user's would be: Wayland, since no X display is set
        options.prefix = prefix;
        options.arguments = std::move(arguments);
        options.environment = std::move(compositor);
        options.environment.insert(options.environment.end(), environment.begin(), environment.end());
        options.environment.push_back("GLIM_LEAK_REPORT=1");
        options.timeout_seconds = 60;
        thread_ = std::thread([this, options, binary = program.binary] {
            result_ = glim::testing::run_program(glim::testing::build_path(binary), options);
            ended_at_ = Clock::now();
            ended_ = true;
        });
    }
    ~GlimviewOnSway() { wait(); }

    bool ended() const { return ended_; }
    // Waits for the end (the run's own timeout bounds it) and returns how it ended.
    const glim::testing::RunResult& wait() {
        if (thread_.joinable()) thread_.join();
        return result_;
    }
    // Milliseconds from `since` to the end, once ended.
    long long ms_after(Clock::time_point since) {
        wait();
        return std::chrono::duration_cast<std::chrono::milliseconds>(ended_at_ - since).count();
    }

private:
    std::thread thread_;
    std::atomic<bool> ended_{false};
    Clock::time_point ended_at_;
    glim::testing::RunResult result_;
};

struct Request {
    long long ms;
    bool sent;  // by us, else an event received
    std::string object;  // "wl_surface@3"
    std::string name;    // "commit"
    std::string arguments;
};

// libwayland stamps each line "[%7u.%03u]" with the wall clock's microseconds in 32 bits:
// the milliseconds are padded with blanks and start again from 0 every 4294967 of them.
inline std::vector<Request> Trace(const std::string& text) {
    static const std::regex kLine(R"(^\[\s*(\d+)\.(\d+)\]\s+(-> )?(\w+@\d+)\.(\w+)\((.*)\)$)");
    constexpr long long kWrapMs = 4294967;
    std::vector<Request> trace;
    long long wraps = 0, last_ms = -1;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        if (!std::regex_match(line, m, kLine)) continue;
        long long ms = std::stoll(m[1]);
        if (ms < last_ms) wraps += kWrapMs;
        last_ms = ms;
        trace.push_back({ms + wraps, m[3].matched, m[4], m[5], m[6]});
    }
    return trace;
}

}  // namespace wayland_test
