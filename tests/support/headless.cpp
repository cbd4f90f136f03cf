#include "headless.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string_view>

#include "core/clock.h"
#include "temp_prefix.h"
#include "display/backend.h"
#include "display/screen.h"
#include "kernel/paths.h"
#include "user/pacing.h"
#include "user/user_state.h"

namespace glim::testing {

namespace {

// Turns an endless message loop into a test failure instead of a hang.
constexpr int kMessageLimit = 1000000;

display::InputEvent event_of(display::InputEvent::Type type) { return display::InputEvent{type}; }

display::InputEvent mouse_event(display::InputEvent::Type type, int x, int y,
                                display::MouseButton button = display::MouseButton::Left) {
    auto e = event_of(type);
    e.x = x;
    e.y = y;
    e.button = button;
    return e;
}

}  // namespace

HeadlessPlatform::HeadlessPlatform(int width, int height, int depth) {
    user::reset_user_for_test();
    core::handles().reset_for_test();
    // Cleared after the resets, so that what was noted until then is not charged to the new test.
    core::handles().clear_problems();
    core::use_virtual_clock(0);
    display::screen().configure(width, height, depth);
    display::install_backend(std::make_unique<display::HeadlessBackend>());
    user::reset_pacing();
    prefix_ = use_fresh_prefix("prefix");
    setenv("GLIM_PREFIX", prefix_.c_str(), 1);
}

HeadlessPlatform::~HeadlessPlatform() {
    user::reset_user_for_test();
    core::handles().reset_for_test();
    display::install_backend(nullptr);
    remove_prefix(prefix_);
}

// The cast is unchecked: it holds only while the backend installed by the constructor is in place.
display::HeadlessBackend& HeadlessPlatform::backend() {
    return static_cast<display::HeadlessBackend&>(display::backend());
}

// Nothing is dispatched here, so the press and release of a click are both queued before a window
// sees either.
void HeadlessPlatform::send(const display::InputEvent& event) { backend().push(event); }

void HeadlessPlatform::key_down(int key) {
    auto e = event_of(display::InputEvent::Type::KeyDown);
    e.key = key;
    send(e);
}

void HeadlessPlatform::key_up(int key) {
    auto e = event_of(display::InputEvent::Type::KeyUp);
    e.key = key;
    send(e);
}

void HeadlessPlatform::key(int key) {
    key_down(key);
    key_up(key);
}

void HeadlessPlatform::type(const std::string& text) {
    display::Script script;
    std::string error;
    // The script's own typing rules, so tests type exactly as scripts do.
    if (!display::parse_script("0 text " + text, script, error)) return;
    // The steps' times are dropped and the events go in at once, in order. Text that the parser
    // refuses sends nothing.
    for (const auto& step : script.steps) send(step.event);
}

void HeadlessPlatform::move(int x, int y) { send(mouse_event(display::InputEvent::Type::MouseMove, x, y)); }

void HeadlessPlatform::press(int x, int y, display::MouseButton button) {
    send(mouse_event(display::InputEvent::Type::ButtonDown, x, y, button));
}

void HeadlessPlatform::release(int x, int y, display::MouseButton button) {
    send(mouse_event(display::InputEvent::Type::ButtonUp, x, y, button));
}

void HeadlessPlatform::click(int x, int y, display::MouseButton button) {
    press(x, y, button);
    release(x, y, button);
}

void HeadlessPlatform::wheel(int x, int y, int notches) {
    move(x, y);
    auto e = event_of(display::InputEvent::Type::Wheel);
    e.notches = notches;
    send(e);
}

void HeadlessPlatform::syscommand(uint16_t command) {
    auto e = event_of(display::InputEvent::Type::SysCommand);
    e.command = command;
    send(e);
}

// Dispatches messages until the queue has been found empty the given number of times in total, not
// in a row: with 2, messages may come between the two empty looks. WM_QUIT ends it at once, and
// quit_seen_ stays set for later calls.
int HeadlessPlatform::run_frames(int frames) {
    int dispatched = 0;
    int idle = 0;
    MSG msg;
    while (idle < frames) {
        if (dispatched > kMessageLimit) {
            ADD_FAILURE() << "run_frames: the queue never empties (a paint never validated?)";
            return dispatched;
        }
        if (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                quit_seen_ = true;
                quit_code_ = msg.wParam;
                return dispatched;
            }
            TranslateMessage(&msg);
            DispatchMessage(&msg);
            ++dispatched;
        } else {
            ++idle;
        }
    }
    return dispatched;
}

// Messages that a handler posts are dispatched in the same call, since the loop ends only when a
// look finds none, on WM_QUIT or at the limit.
int HeadlessPlatform::dispatch_pending() {
    int dispatched = 0;
    MSG msg;
    user::pump_platform(false);
    // A filtered look (the whole range spelled out) never takes an idle turn.
    while (PeekMessage(&msg, 0, 0, 0xFFFF, PM_REMOVE)) {
        if (dispatched > kMessageLimit) {
            ADD_FAILURE() << "dispatch_pending: the queue never empties (a paint never validated?)";
            break;
        }
        if (msg.message == WM_QUIT) {
            quit_seen_ = true;
            quit_code_ = msg.wParam;
            break;
        }
        TranslateMessage(&msg);
        DispatchMessage(&msg);
        ++dispatched;
    }
    return dispatched;
}

uint32_t HeadlessPlatform::now() const { return core::clock().now_ms(); }

void HeadlessPlatform::advance(uint32_t ms) { core::tick_virtual(ms); }

uint32_t HeadlessPlatform::pixel(int x, int y) const { return display::screen().pixel_rgb(x, y); }

// The right and bottom edges lie outside, as usual for a RECT: 0,0,320,200 covers x 0 to 319 and y
// 0 to 199. An empty area gives true.
bool HeadlessPlatform::area_is(const RECT& area, uint32_t rgb) const {
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            if (pixel(x, y) != rgb) return false;
        }
    }
    return true;
}

std::vector<core::LiveObject> HeadlessPlatform::live_handles() const { return core::handles().live(); }

void HeadlessPlatform::expect_no_leaks() const {
    std::string listing;
    for (const core::LiveObject& object : core::handles().live()) {
        listing += std::string(core::kind_name(object.kind)) + " " + std::to_string(object.handle) +
                   " " + object.label + "\n";
    }
    if (!listing.empty()) ADD_FAILURE() << "live handles:\n" << listing;
}

const std::vector<std::string>& HeadlessPlatform::problems() const { return core::handles().problems(); }

std::string make_temp_dir(const std::string& tag) {
    std::string base = std::filesystem::temp_directory_path().string() + "/glim-" + tag + "-XXXXXX";
    // mkdtemp writes the chosen name over the six X's, so it needs a writable buffer that ends in
    // a zero byte. On failure the function returns an empty string.
    std::vector<char> name(base.begin(), base.end());
    name.push_back(0);
    if (!mkdtemp(name.data())) return {};
    return name.data();
}

void remove_tree(const std::string& path) {
    if (path.empty()) return;
    std::error_code ignored;
    // This overload reports file system errors through its argument instead of throwing, so a
    // failed clean-up does not disturb the test.
    std::filesystem::remove_all(path, ignored);
}

std::string build_path(const std::string& relative) {
    const char* dir = std::getenv("GLIM_BUILD_DIR");
    return std::string(dir ? dir : ".") + "/" + relative;
}

std::string source_path(const std::string& relative) {
    return std::string(GLIM_SOURCE_DIR) + "/" + relative;
}

RunResult run_program(const std::string& binary, const RunOptions& options) {
    RunResult result;
    std::string prefix = options.prefix;
    bool own_prefix = prefix.empty();
    if (own_prefix) prefix = make_temp_dir("run");
    std::string script_path;
    if (!options.script.empty()) {
        script_path = (options.script_dir.empty() ? prefix : options.script_dir) + "/script.txt";
        std::ofstream(script_path) << options.script;
    }
    // Everything the child needs is made before fork: tests run programs from several threads,
    // and a child that allocated or set its environment could hang on a lock another thread held.
    std::vector<std::string> environment = {"GLIM_DISPLAY=" + options.display, "GLIM_PREFIX=" + prefix};
    if (!script_path.empty()) environment.push_back("GLIM_SCRIPT=" + script_path);
    environment.insert(environment.end(), options.environment.begin(), options.environment.end());
    // An inherited variable goes when the run sets it, and GLIM_SCRIPT always: only the run's
    // own script, if any, may drive the program.
    auto overridden = [&](std::string_view entry) {
        std::string_view name = entry.substr(0, entry.find('='));
        if (name == "GLIM_SCRIPT") return true;
        return std::any_of(environment.begin(), environment.end(), [&](const std::string& assignment) {
            return assignment.size() > name.size() && assignment.compare(0, name.size(), name) == 0 &&
                   assignment[name.size()] == '=';
        });
    };
    std::vector<char*> envp;
    for (char** entry = environ; *entry; ++entry)
        if (!overridden(*entry)) envp.push_back(*entry);
    for (std::string& assignment : environment) envp.push_back(assignment.data());
    envp.push_back(nullptr);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(binary.c_str()));
    for (const std::string& a : options.arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::string dir = options.working_dir.empty() ? prefix : options.working_dir;
    // Looked up before fork, like everything else the child needs.
    const passwd* nobody = options.unprivileged && geteuid() == 0 ? getpwnam("nobody") : nullptr;
    const bool drop_to_nobody = options.unprivileged && geteuid() == 0;
    const uid_t nobody_uid = nobody ? nobody->pw_uid : 0;
    const gid_t nobody_gid = nobody ? nobody->pw_gid : 0;
    // Close-on-exec, so that a program another thread starts meanwhile holds no end of these
    // pipes and cannot keep them open after this child has ended.
    int out_pipe[2], err_pipe[2];
    if (pipe2(out_pipe, O_CLOEXEC) != 0) return result;
    if (pipe2(err_pipe, O_CLOEXEC) != 0) {
        close(out_pipe[0]);
        close(out_pipe[1]);
        return result;
    }
    pid_t child = fork();
    if (child == 0) {
        dup2(out_pipe[1], 1);
        dup2(err_pipe[1], 2);
        if (drop_to_nobody && (!nobody || setgroups(0, nullptr) != 0 || setgid(nobody_gid) != 0 ||
                               setuid(nobody_uid) != 0)) {
            _exit(125);
        }
        if (chdir(dir.c_str()) != 0) _exit(126);
        execve(binary.c_str(), argv.data(), envp.data());
        _exit(127);
    }
    close(out_pipe[1]);
    close(err_pipe[1]);
    if (child < 0) {
        close(out_pipe[0]);
        close(err_pipe[0]);
        if (own_prefix) remove_tree(prefix);
        return result;
    }
    auto started = std::chrono::steady_clock::now();
    auto deadline = started + std::chrono::seconds(options.timeout_seconds);
    bool terminated = false;
    std::chrono::steady_clock::time_point terminated_at;
    pollfd fds[2] = {{out_pipe[0], POLLIN, 0}, {err_pipe[0], POLLIN, 0}};
    int open_count = 2;
    while (open_count > 0) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                        deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0) {
            result.timed_out = true;
            kill(child, SIGKILL);
            break;
        }
        if ((options.terminate_after_ms > 0 || !options.terminate_when_file.empty()) && !terminated) {
            auto since = std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::steady_clock::now() - started).count();
            bool due = options.terminate_when_file.empty()
                           ? since >= options.terminate_after_ms
                           : access(options.terminate_when_file.c_str(), F_OK) == 0;
            if (due) {
                kill(child, SIGTERM);
                terminated = true;
                terminated_at = std::chrono::steady_clock::now();
            } else if (options.terminate_when_file.empty()) {
                left = std::min<long long>(left, options.terminate_after_ms - since);
            } else {
                left = std::min<long long>(left, 20);
            }
        }
        if (poll(fds, 2, static_cast<int>(std::min<long long>(left, 1000))) < 0) break;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
            char buffer[4096];
            ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            if (n <= 0) {
                close(fds[i].fd);
                fds[i].fd = -1;
                --open_count;
            } else {
                (i == 0 ? result.out : result.err).append(buffer, n);
            }
        }
    }
    for (pollfd& f : fds) {
        if (f.fd >= 0) close(f.fd);
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    result.cpu_ms = static_cast<int>((usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000 +
                                     (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000);
    if (terminated) {
        result.ms_after_terminate = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                         std::chrono::steady_clock::now() - terminated_at)
                                                         .count());
    }
    result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.signalled = WIFSIGNALED(status);
    if (own_prefix) remove_tree(prefix);
    return result;
}

}  // namespace glim::testing
