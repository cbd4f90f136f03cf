// The package with mate-screensaver: its screensaver entry chosen as the only theme,
// activating the screen saver shows the configured picture, and a key ends it. The package
// is laid over /usr in a mount namespace of this test's own, so that mate-screensaver finds
// the hack where it looks for hacks while the machine's /usr stays as it is.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/desktop/desktop_show.h"
#include "tests/support/x_server.h"
#include "unpacked.h"

namespace package_test {
namespace {

using namespace glim::testing;

class MateScreensaver : public Unpacked {
protected:
    void TearDown() override {
        if (overlaid_) umount2("/usr", MNT_DETACH);
        Unpacked::TearDown();
    }
    // The unpacked package over /usr, for this process and what it starts.
    void OverlayPackage() {
        ASSERT_EQ(unshare(CLONE_NEWNS), 0) << "no mount namespace of our own";
        ASSERT_EQ(mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr), 0);
        const std::string layers = "lowerdir=" + Path("/usr") + ":/usr";
        ASSERT_EQ(mount("overlay", "/usr", "overlay", MS_RDONLY, layers.c_str()), 0) << "overlayfs: " << errno;
        overlaid_ = true;
    }

    bool overlaid_ = false;
};

TEST_F(MateScreensaver, ActivatingShowsThePictureAndAKeyEndsIt) {
    const std::vector<std::string> tools = {"Xvfb", "mate-screensaver", "mate-screensaver-command", "dbus-run-session",
                                            "gsettings", "xdotool"};
    for (const std::string& tool : tools)
        if (find_on_path(tool).empty()) GTEST_SKIP() << tool << " is missing (tools/install-deps.sh installs it)";
    if (geteuid() != 0) GTEST_SKIP() << "laying the package over /usr needs root";
    OverlayPackage();

    Xvfb server(find_on_path("Xvfb"), "640x480x24");
    ASSERT_FALSE(server.display().empty()) << "Xvfb did not start";
    const std::string home = root_ + "/home", config = home + "/.config", bus = root_ + "/bus";
    desktop_test::WriteShow(config + "/glimmerframes", 3);
    std::ofstream(root_ + "/daemon.sh")
        << "set -e\n"
           "gsettings set org.mate.screensaver mode single\n"
           "gsettings set org.mate.screensaver themes \"['screensavers-glimmerframes']\"\n"
           "gsettings set org.mate.screensaver lock-enabled false\n"
           "echo \"$DBUS_SESSION_BUS_ADDRESS\" > '" + bus + ".part' && mv '" + bus + ".part' '" + bus + "'\n"
           "exec mate-screensaver --no-daemon\n";
    auto session = [&](RunOptions options) {
        options.display = "sdl";
        options.prefix = config + "/glimmerframes";  // where the user's settings are anyway
        options.working_dir = home;
        options.environment.insert(options.environment.end(),
                                   {"DISPLAY=" + server.display(), "HOME=" + home, "XDG_CONFIG_HOME=" + config,
                                    "XDG_CURRENT_DESKTOP=MATE", "WAYLAND_DISPLAY=", "XSCREENSAVER_WINDOW="});
        return options;
    };
    RunOptions daemon = session({});
    daemon.arguments = {"--", "bash", root_ + "/daemon.sh"};
    daemon.timeout_seconds = 120;
    RunResult daemon_result;
    std::thread running([&] { daemon_result = run_program(find_on_path("dbus-run-session"), daemon); });

    std::string address;
    auto command = [&](const std::string& argument) {
        RunOptions asked = session({});
        asked.environment.push_back("DBUS_SESSION_BUS_ADDRESS=" + address);
        asked.arguments = {argument};
        asked.timeout_seconds = 10;
        return run_program(find_on_path("mate-screensaver-command"), asked);
    };
    bool started = desktop_test::WaitFor(
        [&] {
            std::ifstream in(bus);
            return std::getline(in, address) && !address.empty() && command("--query").exit_code == 0;
        },
        60);
    Display* display = XOpenDisplay(server.display().c_str());
    ASSERT_NE(display, nullptr);
    Window root = DefaultRootWindow(display);
    auto showing = [&] {
        return desktop_test::PixelOf(display, root, 2, 2) == desktop_test::kBackground &&
               desktop_test::PixelOf(display, root, 220 + 8, 190 + 8) == desktop_test::Cells(8, 8);
    };
    bool shown = false, ended = false;
    if (started) {
        EXPECT_EQ(command("--activate").exit_code, 0);
        // The picture, centred at its own size on 640 x 480, on the background.
        shown = desktop_test::WaitFor(showing, 30);
        int wrong = 0;
        for (int y = 8; shown && y < 100; y += 16)
            for (int x = 8; x < 200; x += 16)
                wrong += desktop_test::PixelOf(display, root, 220 + x, 190 + y) != desktop_test::Cells(x, y);
        EXPECT_EQ(wrong, 0);
        // Input in the first moments after activating is not taken as the user's.
        std::this_thread::sleep_for(std::chrono::seconds(2));
        RunOptions key;
        key.arguments = {"key", "space"};
        key.environment = {"DISPLAY=" + server.display()};
        EXPECT_EQ(run_program(find_on_path("xdotool"), key).exit_code, 0);
        ended = desktop_test::WaitFor(
            [&] { return command("--query").out.find("is inactive") != std::string::npos && !showing(); }, 30);
        command("--exit");
    }
    XCloseDisplay(display);
    running.join();
    EXPECT_TRUE(started) << "mate-screensaver did not answer: " << daemon_result.err;
    EXPECT_TRUE(shown) << "the configured picture did not show: " << daemon_result.err;
    EXPECT_TRUE(ended) << "a key did not end the screen saver";
}

}  // namespace
}  // namespace package_test
