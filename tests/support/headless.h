// Test helpers for every layer: a headless platform per test, input injection, running the
// message loop for frames, reading the screen, the live handles, and running a real binary
// headless under a script.
//
//     glim::testing::HeadlessPlatform platform(640, 480, 24);
//     HWND w = CreateWindow(...);
//     platform.key(VK_ESCAPE);
//     platform.run_frames(3);
//     EXPECT_EQ(platform.pixel(10, 10), 0x0000FF);
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "api.h"
#include "core/handles.h"
#include "display/headless/headless_backend.h"
#include "display/input_event.h"

namespace glim::testing {

class HeadlessPlatform {
public:
    // Screen of this size and depth, virtual clock at 0, a fresh temporary prefix (as
    // GLIM_PREFIX), an empty window manager and handle table.
    explicit HeadlessPlatform(int width = 640, int height = 480, int depth = 24);
    // Destroys what is left, drops every handle and removes the prefix.
    ~HeadlessPlatform();
    HeadlessPlatform(const HeadlessPlatform&) = delete;
    HeadlessPlatform& operator=(const HeadlessPlatform&) = delete;

    // Input, turned into messages at the next look at the queue.
    void key(int virtual_key);  // press and release
    void key_down(int virtual_key);
    void key_up(int virtual_key);
    void type(const std::string& text);
    void move(int x, int y);
    void click(int x, int y, display::MouseButton button = display::MouseButton::Left);
    void press(int x, int y, display::MouseButton button = display::MouseButton::Left);
    void release(int x, int y, display::MouseButton button = display::MouseButton::Left);
    // The pointer to x, y, then the wheel turned by `notches` (positive: away from the user).
    void wheel(int x, int y, int notches);
    void syscommand(uint16_t command);
    void send(const display::InputEvent& event);

    // Runs a message loop (PeekMessage, TranslateMessage, DispatchMessage) until it has had
    // `frames` idle turns or met WM_QUIT. Returns the number of messages dispatched.
    int run_frames(int frames);
    // Dispatches what is waiting now, without an idle turn.
    int dispatch_pending();
    bool quit_seen() const { return quit_seen_; }
    int quit_code() const { return quit_code_; }

    uint32_t now() const;
    void advance(uint32_t ms);  // moves the virtual clock on

    uint32_t pixel(int x, int y) const;  // 0x00RRGGBB as shown
    // True when every pixel of the rectangle shows `rgb`.
    bool area_is(const RECT& area, uint32_t rgb) const;

    std::vector<core::LiveObject> live_handles() const;
    // A test failure listing every live handle, when there is any (a leak).
    void expect_no_leaks() const;
    const std::vector<std::string>& problems() const;

    const std::string& prefix() const { return prefix_; }
    display::HeadlessBackend& backend();

private:
    std::string prefix_;
    bool quit_seen_ = false;
    int quit_code_ = 0;
};

// A fresh empty directory under the system's temporary directory.
std::string make_temp_dir(const std::string& tag);
void remove_tree(const std::string& path);
// A built binary: GLIM_BUILD_DIR (set by CTest) joined with `relative`.
std::string build_path(const std::string& relative);
std::string source_path(const std::string& relative);

struct RunResult {
    int exit_code = -1;  // 128 + signal when killed
    bool signalled = false;  // ended by a signal rather than by exiting
    std::string out;
    std::string err;
    bool timed_out = false;
    int ms_after_terminate = -1;  // how long it took to end after SIGTERM
    int cpu_ms = 0;               // processor time it used, user and system
};

struct RunOptions {
    std::string display = "headless:640x480x24";
    std::string script;          // script text, written to a file; empty: none
    std::string script_dir;      // where that file goes; empty: the prefix
    std::string prefix;          // GLIM_PREFIX; empty: a fresh temporary one
    std::string working_dir;     // empty: the prefix
    std::vector<std::string> arguments;
    std::vector<std::string> environment;  // extra NAME=VALUE
    int timeout_seconds = 60;
    int terminate_after_ms = 0;  // > 0: SIGTERM once this long has passed
    std::string terminate_when_file;  // non-empty: SIGTERM once this file exists
    // Run as the user "nobody" when the test runs as root, so that file permissions count;
    // exit_code 125 when there is no such user.
    bool unprivileged = false;
};

// Runs a binary with GLIM_DISPLAY, GLIM_SCRIPT and GLIM_PREFIX set; waits for it (killing it
// after the timeout) and returns its exit status and output.
RunResult run_program(const std::string& binary, const RunOptions& options);

}  // namespace glim::testing
