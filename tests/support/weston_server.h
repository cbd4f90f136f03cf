// A headless weston for tests of what a Wayland client does where the compositor offers no
// xdg-decoration (as GNOME's does not): a private runtime directory, no input devices,
// software rendering. Stopped when the object goes.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace glim::testing {

class WestonServer {
public:
    WestonServer();
    ~WestonServer();
    WestonServer(const WestonServer&) = delete;
    WestonServer& operator=(const WestonServer&) = delete;

    // Empty when weston is missing: the test should skip.
    static std::string missing_tools();
    bool running() const { return pid_ > 0; }
    // What a client of this compositor needs (and no X display).
    std::vector<std::string> environment() const;
    // Ends the compositor now; its clients lose their connection.
    void stop();

private:
    pid_t pid_ = -1;
    std::string runtime_dir_;
};

}  // namespace glim::testing
