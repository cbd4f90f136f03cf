#include "sway_server.h"

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <thread>

#include "x_server.h"

namespace glim::testing {

namespace {

constexpr uid_t kNobody = 65534;

// The first entry of the directory whose name starts with `stem` and is a socket.
std::string socket_in(const std::string& dir, const std::string& stem) {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ignored)) {
        std::string name = entry.path().filename().string();
        if (name.rfind(stem, 0) == 0 && entry.is_socket(ignored)) return entry.path().string();
    }
    return {};
}

}  // namespace

std::string SwayServer::missing_tools() {
    for (const char* tool : {"sway", "swaymsg", "grim", "wtype"})
        if (find_on_path(tool).empty()) return tool;
    return {};
}

SwayServer::SwayServer(const std::string& output_size) {
    start({"WLR_BACKENDS=headless"}, "output * resolution " + output_size + "\n",
          // its output has the size asked for
          "\"width\": " + output_size.substr(0, output_size.find('x')));
}

SwayServer::SwayServer(const SwayServer& parent, int outputs) {
    if (!parent.running()) return;
    start({"WLR_BACKENDS=wayland", "WLR_WL_OUTPUTS=" + std::to_string(outputs),
           "WAYLAND_DISPLAY=" + parent.runtime_dir_ + "/" + parent.wayland_display_},
          "", "\"name\": \"WL-" + std::to_string(outputs) + "\"");
}

void SwayServer::start(const std::vector<std::string>& backend, const std::string& output_line,
                       const std::string& ready) {
    std::string sway = find_on_path("sway");
    runtime_dir_ = make_temp_dir("sway");
    if (sway.empty() || runtime_dir_.empty()) return;
    bool root = geteuid() == 0;
    chmod(runtime_dir_.c_str(), 0700);
    if (root && chown(runtime_dir_.c_str(), kNobody, kNobody) != 0) return;
    std::string config = runtime_dir_ + "/config";
    std::ofstream(config) << "xwayland disable\n"
                             "default_border none\n"
                             "default_floating_border none\n" << output_line;
    chmod(config.c_str(), 0644);
    std::string log = runtime_dir_ + "/sway.log";
    std::vector<std::string> environment = {"XDG_RUNTIME_DIR=" + runtime_dir_, "HOME=" + runtime_dir_,
                                            "WLR_LIBINPUT_NO_DEVICES=1", "WLR_RENDERER=pixman", "PATH=/usr/bin:/bin"};
    environment.insert(environment.end(), backend.begin(), backend.end());
    std::vector<char*> envp;
    for (std::string& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_ = fork();
    if (pid_ == 0) {
        // sway will not start as root; the socket is then nobody's, which root still reaches.
        if (root && (setgroups(0, nullptr) != 0 || setresgid(kNobody, kNobody, kNobody) != 0 ||
                     setresuid(kNobody, kNobody, kNobody) != 0))
            _exit(126);
        int out = open("/dev/null", O_WRONLY);
        dup2(out, 1);
        dup2(out, 2);
        execle(sway.c_str(), sway.c_str(), "-c", config.c_str(), static_cast<char*>(nullptr), envp.data());
        _exit(127);
    }
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
        if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
            pid_ = -1;
            return;
        }
        std::string wayland = socket_in(runtime_dir_, "wayland-");
        ipc_socket_ = socket_in(runtime_dir_, "sway-ipc.");
        if (!wayland.empty() && !ipc_socket_.empty()) {
            wayland_display_ = std::filesystem::path(wayland).filename().string();
            if (tree().find(ready) != std::string::npos) return;
            wayland_display_.clear();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

SwayServer::~SwayServer() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    remove_tree(runtime_dir_);
}

void SwayServer::kill_now() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

std::vector<std::string> SwayServer::environment() const {
    return {"XDG_RUNTIME_DIR=" + runtime_dir_, "WAYLAND_DISPLAY=" + wayland_display_, "SWAYSOCK=" + ipc_socket_,
            "DISPLAY="};
}

RunResult SwayServer::run(const std::string& tool, const std::vector<std::string>& arguments, int timeout_seconds) const {
    RunOptions options;
    options.prefix = runtime_dir_;
    options.arguments = arguments;
    options.environment = environment();
    options.timeout_seconds = timeout_seconds;
    std::string binary = tool.find('/') == std::string::npos ? find_on_path(tool) : tool;
    return run_program(binary, options);
}

RunResult SwayServer::type(const std::vector<std::string>& arguments) const {
    std::vector<std::string> words = {"-s", "500"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    return run("wtype", words);
}

bool SwayServer::command(const std::string& words) const {
    RunResult result = run("swaymsg", {words});
    return result.exit_code == 0;
}

std::string SwayServer::tree() const {
    RunOptions options;
    options.prefix = runtime_dir_;
    options.arguments = {"-s", ipc_socket_, "-t", "get_tree"};
    options.timeout_seconds = 20;
    return run_program(find_on_path("swaymsg"), options).out;
}

bool SwayServer::screenshot(const std::string& output, Image& image) const {
    std::string file = runtime_dir_ + "/shot-" + output + ".png";
    if (run("grim", {"-o", output, file}).exit_code != 0) return false;
    bool read = read_png(file, image);
    std::filesystem::remove(file);
    return read;
}

bool SwayServer::screenshot_region(int x, int y, int width, int height, Image& image) const {
    std::string file = runtime_dir_ + "/shot-region.png";
    std::string region = std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(width) + "x" +
                         std::to_string(height);
    if (run("grim", {"-g", region, file}).exit_code != 0) return false;
    bool read = read_png(file, image);
    std::filesystem::remove(file);
    return read;
}

// The tree is JSON; each window of ours is a node whose "app_id" is ours, with its "type",
// "focused", "border", "rect", "name" and "fullscreen_mode" before it in the same node. A scan of the
// text is enough here.
std::vector<SwayWindow> SwayServer::our_windows() const {
    static const std::regex kRect(
        "\"rect\": \\{\\s*\"x\": (-?\\d+),\\s*\"y\": (-?\\d+),\\s*\"width\": (\\d+),\\s*\"height\": (\\d+)");
    static const std::regex kName("\"name\": \"((?:[^\"\\\\]|\\\\.)*)\"");
    static const std::regex kBorder("\"border\": \"(\\w+)\"");
    const std::string kOurs = "\"app_id\": \"glimmerframes\"";
    std::string text = tree();
    std::vector<SwayWindow> windows;
    for (size_t at = text.find(kOurs); at != std::string::npos; at = text.find(kOurs, at + 1)) {
        size_t node = text.rfind("\"id\":", at);
        if (node == std::string::npos) continue;
        std::string part = text.substr(node, at - node);
        std::smatch rect, name;
        if (!std::regex_search(part, rect, kRect)) continue;
        SwayWindow window;
        window.x = std::stoi(rect[1]);
        window.y = std::stoi(rect[2]);
        window.width = std::stoi(rect[3]);
        window.height = std::stoi(rect[4]);
        if (std::regex_search(part, name, kName)) window.title = name[1];
        if (std::smatch border; std::regex_search(part, border, kBorder)) window.border = border[1];
        window.fullscreen = part.find("\"fullscreen_mode\": 1") != std::string::npos;
        window.floating = part.find("\"type\": \"floating_con\"") != std::string::npos;
        window.focused = part.find("\"focused\": true") != std::string::npos;
        windows.push_back(std::move(window));
    }
    return windows;
}

bool SwayServer::our_window(int& x, int& y, int& width, int& height, bool& fullscreen) const {
    std::vector<SwayWindow> windows = our_windows();
    if (windows.empty()) return false;
    x = windows.front().x;
    y = windows.front().y;
    width = windows.front().width;
    height = windows.front().height;
    fullscreen = windows.front().fullscreen;
    return true;
}

}  // namespace glim::testing
