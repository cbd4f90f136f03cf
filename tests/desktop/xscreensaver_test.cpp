// glimview as xscreensaver's only hack, with xscreensaver started as an unprivileged user:
// activating the saver shows the configured picture, and a key ends the hack at once.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "desktop_show.h"
#include "tests/support/headless.h"
#include "tests/support/x_server.h"

namespace desktop_test {
namespace {

using namespace glim::testing;

// The state of a process as /proc tells it ('R', 'S', 'Z', ...), and its parent; 0 once it
// has been reaped.
char StateOf(pid_t pid, pid_t* parent = nullptr) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), {});
    size_t end = text.rfind(')');  // the name in brackets may hold anything
    if (end == std::string::npos || end + 4 >= text.size()) return 0;
    if (parent) *parent = static_cast<pid_t>(std::atoi(text.c_str() + end + 4));
    return text[end + 2];
}

// A zombie has ended: only its reaping is still to come, which is its parent's business.
bool Ended(pid_t pid) {
    char state = StateOf(pid);
    return state == 0 || state == 'Z' || state == 'X';
}

// The processes running `binary` for `prefix` (other tests run it too) that have not ended.
std::vector<pid_t> RunningCopies(const std::string& binary, const std::string& prefix) {
    const std::string wanted = "GLIM_PREFIX=" + prefix;
    std::vector<pid_t> found;
    std::error_code failed;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", failed)) {
        std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::filesystem::path exe = std::filesystem::read_symlink(entry.path() / "exe", failed);
        if (failed || exe != binary) continue;
        std::ifstream environ(entry.path() / "environ");
        bool ours = false;
        for (std::string setting; std::getline(environ, setting, '\0');) ours = ours || setting == wanted;
        pid_t pid = static_cast<pid_t>(std::stoi(name));
        if (ours && !Ended(pid)) found.push_back(pid);
    }
    return found;
}

TEST(Xscreensaver, ActivatingShowsThePictureAndAKeyEndsTheHack) {
    std::string xvfb = find_on_path("Xvfb"), daemon = find_on_path("xscreensaver"),
                command = find_on_path("xscreensaver-command"), xdotool = find_on_path("xdotool");
    if (xvfb.empty() || daemon.empty() || command.empty() || xdotool.empty())
        GTEST_SKIP() << "needs Xvfb, xscreensaver and xdotool (tools/install-deps.sh installs them)";
    // xscreensaver will not run as root: root runs it as nobody.
    std::vector<std::string> as_user;
    const passwd* nobody = getpwnam("nobody");
    if (geteuid() == 0) {
        ASSERT_NE(nobody, nullptr) << "no unprivileged user to run xscreensaver";
        as_user = {"--reuid=" + std::to_string(nobody->pw_uid), "--regid=" + std::to_string(nobody->pw_gid),
                   "--clear-groups"};
        ASSERT_FALSE(find_on_path("setpriv").empty()) << "setpriv is missing";
    }
    Xvfb server(xvfb, "640x480x24");
    ASSERT_FALSE(server.display().empty()) << "Xvfb did not start";

    std::string home = make_temp_dir("xscreensaver");
    std::string glimview = std::filesystem::canonical(build_path("glimview")).string();
    if (!as_user.empty()) {
        // The build may lie in a directory only its owner can enter (mktemp -d makes 0700 ones):
        // the unprivileged user runs a copy of its own.
        std::filesystem::copy_file(glimview, home + "/glimview");
        glimview = home + "/glimview";
    }
    WriteShow(home + "/prefix", 3);
    std::ofstream(home + "/.xscreensaver") << "mode: one\nselected: 0\nlock: False\nfade: False\nunfade: False\n"
                                              "splash: False\ntimeout: 0:30:00\n"
                                              "programs: \"Glimmerframes\" " << glimview << " --root \\n\n";
    if (!as_user.empty()) {
        chmod(home.c_str(), 0755);
        for (const auto& entry : std::filesystem::recursive_directory_iterator(home))
            ASSERT_EQ(lchown(entry.path().c_str(), nobody->pw_uid, nobody->pw_gid), 0);
        ASSERT_EQ(chown(home.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    }
    auto as_unprivileged = [&](const std::string& binary, std::vector<std::string> arguments, RunOptions options) {
        options.display = "sdl";
        options.prefix = home + "/prefix";
        options.working_dir = home;
        options.environment = {"DISPLAY=" + server.display(), "HOME=" + home, "WAYLAND_DISPLAY=",
                               "XSCREENSAVER_WINDOW="};
        if (as_user.empty()) {
            options.arguments = std::move(arguments);
            return run_program(binary, options);
        }
        options.arguments = as_user;
        options.arguments.push_back(binary);
        options.arguments.insert(options.arguments.end(), arguments.begin(), arguments.end());
        return run_program(find_on_path("setpriv"), options);
    };
    RunOptions daemon_run;
    daemon_run.timeout_seconds = 180;
    daemon_run.terminate_when_file = home + "/stop";
    RunResult daemon_result;
    std::thread running([&] { daemon_result = as_unprivileged(daemon, {"-no-splash"}, daemon_run); });
    RunOptions quick;
    quick.timeout_seconds = 10;
    // The daemon answers once it has set up its windows, which on a busy machine can take a
    // while: the wait is long, and ends as soon as it answers.
    RunResult asked;
    bool started = WaitFor([&] { return (asked = as_unprivileged(command, {"-version"}, quick)).exit_code == 0; }, 90);

    Display* display = XOpenDisplay(server.display().c_str());
    ASSERT_NE(display, nullptr);
    Window root = DefaultRootWindow(display);
    constexpr int kRuns = 10;  // ten activations, each to show the picture and end on a key
    int shown = 0, ended = 0;
    for (int run = 0; started && run < kRuns; ++run) {
        RunResult activated = as_unprivileged(command, {"-activate"}, quick);
        EXPECT_EQ(activated.exit_code, 0) << activated.err;
        // The picture, centred at its own size on 640 x 480, on the background.
        bool picture = WaitFor([&] {
            return PixelOf(display, root, 2, 2) == kBackground && PixelOf(display, root, 220 + 8, 190 + 8) == Cells(8, 8);
        });
        int wrong = 0;
        for (int y = 8; picture && y < 100; y += 16)
            for (int x = 8; x < 200; x += 16)
                if (PixelOf(display, root, 220 + x, 190 + y) != Cells(x, y)) ++wrong;
        if (picture && wrong == 0) ++shown;
        // xscreensaver ignores input for a moment after it blanks, so that the activating key
        // press cannot end the saver at once: the show runs a while first.
        std::this_thread::sleep_for(std::chrono::milliseconds(2000));
        std::vector<pid_t> hacks = RunningCopies(glimview, home + "/prefix");
        EXPECT_EQ(hacks.size(), 1u) << "run " << run;
        RunOptions key = quick;
        key.arguments = {"key", "space"};
        key.environment = {"DISPLAY=" + server.display()};
        pid_t hack = hacks.empty() ? 0 : hacks.front(), runner = 0;
        if (hack) StateOf(hack, &runner);
        EXPECT_EQ(run_program(xdotool, key).exit_code, 0);
        // xscreensaver-gfx, which runs the hack, sends it SIGTERM and then ends itself. How
        // soon it gets to that after the key is xscreensaver's affair (seconds, on a busy
        // machine): the hack is timed from then, and must end by itself, well before its
        // grace alarm would end it.
        bool told = hack && runner > 1 && WaitFor([&] { return Ended(hack) || Ended(runner); }, 60);
        auto terminated = std::chrono::steady_clock::now();
        bool gone = told && WaitFor([&] { return Ended(hack); }, 5);
        auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - terminated).count();
        if (gone && ms < 2000) ++ended;
        else if (!told) ADD_FAILURE() << "run " << run << ": xscreensaver did not end the hack after the key";
        else ADD_FAILURE() << "run " << run << ": the hack still ran " << ms << " ms after its SIGTERM";
    }
    XCloseDisplay(display);
    std::ofstream(home + "/stop") << "";
    running.join();

    EXPECT_TRUE(started) << "xscreensaver did not start: " << daemon_result.err << "\nxscreensaver-command -version said ("
                         << asked.exit_code << "): " << asked.err;
    EXPECT_EQ(shown, kRuns) << daemon_result.err;
    EXPECT_EQ(ended, kRuns);
    if (!HasFailure()) remove_tree(home);
}

}  // namespace
}  // namespace desktop_test
