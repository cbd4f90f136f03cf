#include "weston_server.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "headless.h"
#include "x_server.h"

namespace glim::testing {

namespace {

const char kSocket[] = "wayland-weston";  // in a runtime directory of its own

}  // namespace

std::string WestonServer::missing_tools() { return find_on_path("weston").empty() ? "weston" : ""; }

WestonServer::WestonServer() {
    std::string weston = find_on_path("weston");
    runtime_dir_ = make_temp_dir("weston");
    if (weston.empty() || runtime_dir_.empty()) return;
    chmod(runtime_dir_.c_str(), 0700);
    std::string runtime = "XDG_RUNTIME_DIR=" + runtime_dir_, home = "HOME=" + runtime_dir_;
    std::string socket = std::string("--socket=") + kSocket;
    pid_ = fork();
    if (pid_ == 0) {
        int out = open("/dev/null", O_WRONLY);
        dup2(out, 1);
        dup2(out, 2);
        char* envp[] = {runtime.data(), home.data(), const_cast<char*>("PATH=/usr/bin:/bin"), nullptr};
        execle(weston.c_str(), weston.c_str(), "--backend=headless-backend.so", socket.c_str(), "--width=1280",
               "--height=720", "--idle-time=0", static_cast<char*>(nullptr), envp);
        _exit(127);
    }
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    std::error_code ignored;
    while (std::chrono::steady_clock::now() < deadline) {
        if (waitpid(pid_, nullptr, WNOHANG) == pid_) break;
        if (std::filesystem::is_socket(runtime_dir_ + "/" + kSocket, ignored)) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (pid_ > 0) kill(pid_, SIGKILL), waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

WestonServer::~WestonServer() {
    stop();
    remove_tree(runtime_dir_);
}

void WestonServer::stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

std::vector<std::string> WestonServer::environment() const {
    return {"XDG_RUNTIME_DIR=" + runtime_dir_, std::string("WAYLAND_DISPLAY=") + kSocket, "DISPLAY="};
}

}  // namespace glim::testing
