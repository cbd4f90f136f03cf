// A headless sway for tests of the Wayland backend: a private runtime directory, a minimal
// configuration (no Xwayland, no borders), software rendering, outputs of a given size, and
// the tools that look at it and type into it (swaymsg, grim, wtype). sway refuses to run as
// root, so under root it runs as nobody. Stopped when the object goes.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "headless.h"
#include "png_reader.h"

namespace glim::testing {

// A window of ours as sway shows it.
struct SwayWindow {
    std::string title;
    int x = 0, y = 0, width = 0, height = 0;
    bool fullscreen = false;
    bool floating = false;
    bool focused = false;
    std::string border;  // "csd" when sway leaves the decorations to us
};

class SwayServer {
public:
    // `output_size` as sway takes it, for example "1920x1080".
    explicit SwayServer(const std::string& output_size = "1920x1080");
    // A sway nested in `parent`: its outputs WL-1 to WL-`outputs` are windows of the parent's,
    // and one goes when its window is closed, as a monitor unplugged.
    SwayServer(const SwayServer& parent, int outputs);
    ~SwayServer();
    SwayServer(const SwayServer&) = delete;
    SwayServer& operator=(const SwayServer&) = delete;

    // Empty when sway, swaymsg, grim or wtype is missing: the test should skip.
    static std::string missing_tools();
    bool running() const { return !wayland_display_.empty(); }
    pid_t pid() const { return pid_; }

    // What a client of this compositor needs (and no X display).
    std::vector<std::string> environment() const;
    // Runs swaymsg, grim, wtype or another client on it.
    RunResult run(const std::string& tool, const std::vector<std::string>& arguments, int timeout_seconds = 20) const;
    // Types through wtype's virtual keyboard. That keyboard exists only while wtype runs, so
    // wtype waits a little first: clients then have it before the first key comes (a key
    // pressed and released before a client has the keyboard never reaches that client).
    RunResult type(const std::vector<std::string>& arguments) const;
    // swaymsg with these words; true when it succeeded.
    bool command(const std::string& words) const;
    // A screenshot of one output ("HEADLESS-1") or of a region "X,Y WxH" of the layout.
    bool screenshot(const std::string& output, Image& image) const;
    bool screenshot_region(int x, int y, int width, int height, Image& image) const;
    // The windows of ours (app id glimmerframes) that sway shows, on any output.
    std::vector<SwayWindow> our_windows() const;
    // The rectangle of the first of them, fullscreen or not; false when there is none.
    bool our_window(int& x, int& y, int& width, int& height, bool& fullscreen) const;
    // How many windows of ours sway shows.
    int our_window_count() const { return static_cast<int>(our_windows().size()); }

    // Kills the compositor at once, as a crash would; the object is then stopped.
    void kill_now();

private:
    // Starts sway with `backend` settings and the configuration's last line `output_line`;
    // up once its tree holds `ready`.
    void start(const std::vector<std::string>& backend, const std::string& output_line, const std::string& ready);
    std::string tree() const;

    pid_t pid_ = -1;
    std::string runtime_dir_;
    std::string wayland_display_;
    std::string ipc_socket_;
};

}  // namespace glim::testing
