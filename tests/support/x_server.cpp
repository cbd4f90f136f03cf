#include "x_server.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/select.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace glim::testing {

std::string find_on_path(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "/usr/bin:/bin");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        std::string candidate = dir + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return {};
}

Xvfb::Xvfb(const std::string& binary, const std::string& screen) {
    int fds[2];
    if (pipe(fds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
        close(fds[0]);
        std::string fd = std::to_string(fds[1]);
        // No reset when the last client leaves: a client connecting meanwhile (a daemon
        // starting while a probe disconnects) would lose its connection.
        execl(binary.c_str(), binary.c_str(), "-displayfd", fd.c_str(), "-screen", "0",
              screen.c_str(), "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
        _exit(127);
    }
    // The parent must drop its write end: if the child dies before reporting, read then returns 0
    // at once instead of leaving the loop to wait out the deadline.
    close(fds[1]);
    // The server writes its display number once it accepts clients.
    std::string number;
    char c;
    fd_set set;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (std::chrono::steady_clock::now() < deadline) {
        FD_ZERO(&set);
        FD_SET(fds[0], &set);
        timeval wait{1, 0};
        if (select(fds[0] + 1, &set, nullptr, nullptr, &wait) <= 0) continue;
        if (read(fds[0], &c, 1) != 1 || c == '\n') break;
        number += c;
    }
    close(fds[0]);
    // A server that writes "99" and a newline gives ":99".
    if (!number.empty()) display_ = ":" + number;
}

void Xvfb::kill_now() {
    // pid_ is -1 after a failed fork or an earlier kill, and kill(-1, ...) would signal every
    // process the user may signal.
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    // Keeps the destructor from signalling a pid that is already reaped.
    pid_ = -1;
}

Xvfb::~Xvfb() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
}

WindowManager::WindowManager(const Xvfb& server) {
    std::string openbox = find_on_path("openbox");
    std::string xprop = find_on_path("xprop");
    if (openbox.empty() || xprop.empty() || server.display().empty()) return;
    pid_ = fork();
    if (pid_ == 0) {
        setenv("DISPLAY", server.display().c_str(), 1);
        // It complains of a missing menu file.
        int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
        execl(openbox.c_str(), openbox.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    // Managing starts once it has put its check window on the root window.
    std::string probe = "'" + xprop + "' -display " + server.display() + " -root _NET_SUPPORTING_WM_CHECK 2>/dev/null";
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
        std::string said;
        if (FILE* out = popen(probe.c_str(), "r")) {
            char line[256];
            while (fgets(line, sizeof line, out)) said += line;
            pclose(out);
        }
        if (said.find("window id") != std::string::npos) {
            running_ = true;
            return;
        }
        if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
            pid_ = -1;
            return;
        }
        usleep(100 * 1000);
    }
}

WindowManager::~WindowManager() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
}

std::string desktop_shell_functions() {
    return
        // A script that gives up takes its programs with it: nothing is left holding its
        // output open, so the test fails as soon as the script has said why.
        "trap 'kill $(jobs -p) 2>/dev/null' EXIT\n"
        "geometry() { xwininfo -id $1 | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} "
        "/Width:/{w=$2} /Height:/{h=$2} END{print x\",\"y\" \"w\"x\"h}'; }\n"
        "managed() { xprop -root _NET_CLIENT_LIST | grep -o '0x[0-9a-f]*' | while read w; do echo $((w)); done; }\n"
        "transient_for() { w=$(xprop -id $1 WM_TRANSIENT_FOR | grep -o '0x[0-9a-f]*$'); echo $((${w:-0})); }\n"
        "title_bar() { xprop -id $1 _NET_FRAME_EXTENTS | awk -F', ' '{print $3}'; }\n"
        "popups() { for w in $(xwininfo -root -children | grep -o '^ *0x[0-9a-f]*'); do "
        "case $(xwininfo -id $w) in *IsViewable*'Override Redirect State: yes'*) "
        "xprop -id $w _NET_WM_PID | grep -q \"= $1\\$\" && echo $w;; esac; done; }\n"
        // What does not come within its time ends the script, which says what it waited for.
        "await() { for i in $(seq 300); do eval \"$1\" && return 0; sleep 0.1; done; echo \"timed out: $1\"; exit 1; }\n"
        // Input that comes while a closing dialog's loop still runs is lost, as on Windows:
        // `again ACTION CONDITION` does it again each 2 s until the condition holds.
        "again() { for i in $(seq 10); do eval \"$1\"; for j in $(seq 20); do eval \"$2\" && return 0; "
        "sleep 0.1; done; done; echo \"timed out: $2\"; exit 1; }\n"
        // xdotool's --sync waits for ever: `focus ID` and `activate ID` wait 10 s at most.
        "focus() { timeout 10 xdotool windowfocus --sync $1 || { echo \"timed out: focus on $1\"; exit 1; }; }\n"
        "activate() { timeout 10 xdotool windowactivate --sync $1 || { echo \"timed out: activating $1\"; exit 1; }; }\n"
        // `finish PID NAME`: NAME's exit status once it has ended, within 15 s.
        "alive() { kill -0 $1 2>/dev/null && ! grep -q '^State:.*Z' /proc/$1/status 2>/dev/null; }\n"
        "finish() { for i in $(seq 150); do alive $1 || break; sleep 0.1; done; "
        "alive $1 && { echo \"timed out: $2 still running\"; exit 1; }; wait $1; echo \"$2 exit $?\"; }\n";
}

RunOptions bash_script_on(const Xvfb& server, const std::string& prefix,
                          const std::string& script) {
    RunOptions options;
    options.prefix = prefix;
    options.arguments = {"-c", script};
    options.environment = {"WAYLAND_DISPLAY=", "DISPLAY=" + server.display()};
    options.timeout_seconds = 60;
    return options;
}

std::string desktop_script_functions() {
    return "within() { local end=$((SECONDS + $1)); shift; "
           "until \"$@\"; do [ $SECONDS -ge $end ] && return 1; sleep 0.1; done; }\n"
           // kill -0 alone would count a program that has ended but not been waited for.
           "running() { kill -0 $1 2>/dev/null && ! grep -q '^State:.*Z' /proc/$1/status 2>/dev/null; }\n"
           "start_window_manager() { openbox --sm-disable >/dev/null 2>&1 & "
           "within 30 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q \"window id\"'; }\n";
}

}  // namespace glim::testing
