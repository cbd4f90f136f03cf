// Dialogs at a whole-number scale in a real X window: at GLIM_SCALE=2 the setup window is
// twice the dialog's size, shows the single-size window with every pixel repeated, and a
// click on OK at its doubled place is a click on OK.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "desktop_show.h"
#include "tests/support/headless.h"
#include "tests/support/png_reader.h"
#include "tests/support/x_server.h"

namespace desktop_test {
namespace {

using namespace glim::testing;

struct Shown : glim::testing::Image {
    int x = 0, y = 0;
};

// The program's window (the only one with that name), where it lies on the root, and what it shows.
bool TakeWindow(Display* display, Shown& shown) {
    Window root = DefaultRootWindow(display), parent, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, root, &root, &parent, &children, &count)) return false;
    bool found = false;
    for (unsigned i = 0; i < count && !found; ++i) {
        char* name = nullptr;
        XWindowAttributes attributes;
        if (XFetchName(display, children[i], &name) && name && std::string(name) == "Glimmerframes" &&
            XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable) {
            shown.x = attributes.x;
            shown.y = attributes.y;
            shown.width = attributes.width;
            shown.height = attributes.height;
            found = true;
        }
        if (name) XFree(name);
    }
    if (children) XFree(children);
    if (!found) return false;
    XImage* image = XGetImage(display, root, shown.x, shown.y, shown.width, shown.height, AllPlanes, ZPixmap);
    if (!image) return false;
    shown.pixels.resize(static_cast<size_t>(shown.width) * shown.height);
    for (int y = 0; y < shown.height; ++y)
        for (int x = 0; x < shown.width; ++x)
            shown.pixels[static_cast<size_t>(y) * shown.width + x] = XGetPixel(image, x, y) & 0xFFFFFF;
    XDestroyImage(image);
    return true;
}

std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The setup of a configured prefix on its own X server; `act` gets the window once its
// caption shows. Returns what the window showed.
Shown RunSetup(const std::string& scale,
               const std::function<void(Display*, const Shown&, const std::atomic<bool>& ended)>& act, std::string& ini,
               RunResult& result) {
    Shown shown;
    Xvfb server(find_on_path("Xvfb"), "1920x1080x24");
    EXPECT_FALSE(server.display().empty()) << "Xvfb did not start";
    std::string prefix = make_temp_dir("scaled-setup");
    WriteShow(prefix, 3);
    // The picture chosen, nothing else set yet: OK writes the rest.
    std::ofstream(prefix + "/drive_c/WINDOWS/CONTROL.INI") << "[Glimmerframes]\r\nBmp=C:\\PICS\\ROSE.BMP\r\n";
    RunOptions setup;
    setup.display = "sdl";
    setup.prefix = prefix;
    setup.arguments = {"/c"};
    setup.environment = {"DISPLAY=" + server.display(), "WAYLAND_DISPLAY=", "GLIM_SCALE=" + scale};
    setup.timeout_seconds = 60;
    std::atomic<bool> ended{false};
    std::thread running([&] {
        result = run_program(build_path("glimview"), setup);
        ended = true;
    });
    Display* display = XOpenDisplay(server.display().c_str());
    EXPECT_NE(display, nullptr);
    if (display) {
        bool up = WaitFor([&] {
            return ended || (TakeWindow(display, shown) && shown.pixels[static_cast<size_t>(shown.width) * 4 + shown.width / 2] == 0x000080);
        }, 30);
        EXPECT_TRUE(up && !ended) << "the setup window never showed";
        if (up && !ended) act(display, shown, ended);
        XCloseDisplay(display);
    }
    running.join();
    ini = FileText(prefix + "/drive_c/WINDOWS/CONTROL.INI");
    remove_tree(prefix);
    return shown;
}

TEST(ScaledDialogs, AtScaleTwoTheSetupIsTwiceTheSizeAndAClickAtTheDoubledPlaceHitsOk) {
    if (find_on_path("Xvfb").empty() || find_on_path("xdotool").empty()) GTEST_SKIP() << "Xvfb or xdotool is not installed";
    // OK's middle, in the dialog at its own size.
    constexpr int kOkX = 335, kOkY = 38;
    auto xdotool = [](Display* display, std::vector<std::string> words) {
        RunOptions options;
        options.environment = {"DISPLAY=" + std::string(DisplayString(display))};
        options.arguments = std::move(words);
        options.timeout_seconds = 20;
        return run_program(find_on_path("xdotool"), options).exit_code;
    };
    std::string ini;
    RunResult single_run, doubled_run;
    Shown single = RunSetup("1", [&](Display* display, const Shown&, const std::atomic<bool>&) {
        // xdotool's own status tells nothing: the window it typed into is gone before it is done.
        xdotool(display, {"search", "--name", "^Glimmerframes$", "windowfocus", "--sync", "key", "Escape"});
    }, ini, single_run);
    EXPECT_EQ(single_run.exit_code, 0) << single_run.err;
    EXPECT_EQ(ini.find("Vals="), std::string::npos) << ini;
    Shown doubled = RunSetup("2", [&](Display* display, const Shown& shown, const std::atomic<bool>& ended) {
        std::string x = std::to_string(shown.x + 2 * kOkX), y = std::to_string(shown.y + 2 * kOkY);
        // The pointer there first, then the click; again while the setup runs on (a busy
        // machine may not have taken the first yet). Another click on OK is harmless.
        EXPECT_EQ(xdotool(display, {"mousemove", "--sync", x, y}), 0);
        for (int attempt = 0; attempt < 3 && !ended; ++attempt) {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            xdotool(display, {"click", "1"});
            WaitFor([&] { return ended.load(); }, 5);
        }
    }, ini, doubled_run);
    EXPECT_EQ(doubled_run.exit_code, 0) << doubled_run.err;
    // OK writes the settings; Escape wrote nothing.
    EXPECT_NE(ini.find("Vals="), std::string::npos) << ini;

    EXPECT_EQ(single.width, 550);
    EXPECT_EQ(single.height, 264);
    ASSERT_EQ(doubled.width, 2 * single.width);
    ASSERT_EQ(doubled.height, 2 * single.height);
    EXPECT_EQ(doubled.differences_from_repeated(single, 2), 0);
}

}  // namespace
}  // namespace desktop_test
