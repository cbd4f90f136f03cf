// glimview running on a headless sway while a test looks at the compositor: started in the
// background, waited for (so an ended run is never taken for a running one), with the time
// it ended.
#pragma once

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "tests/desktop/desktop_show.h"
#include "tests/support/headless.h"
#include "tests/support/sway_server.h"

namespace wayland_test {

using Clock = std::chrono::steady_clock;

class GlimviewOnSway {
public:
    GlimviewOnSway(const glim::testing::SwayServer& sway, const std::string& prefix,
                   std::vector<std::string> arguments = {}, std::vector<std::string> environment = {}) {
        glim::testing::RunOptions options;
        options.display = "";  // chosen as a user's would be: Wayland, since no X display is set
        options.prefix = prefix;
        options.arguments = std::move(arguments);
        options.environment = sway.environment();
        options.environment.insert(options.environment.end(), environment.begin(), environment.end());
        options.environment.push_back("GLIM_LEAK_REPORT=1");
        options.timeout_seconds = 60;
        thread_ = std::thread([this, options] {
            result_ = glim::testing::run_program(glim::testing::build_path("glimview"), options);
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

}  // namespace wayland_test
