// What a desktop shows for glimview's windows: the logo as their icon (_NET_WM_ICON), and
// the class "glimview" that the settings' menu entry names as its StartupWMClass.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <fstream>
#include <memory>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "desktop_show.h"
#include "tests/support/headless.h"
#include "tests/support/x_server.h"

namespace desktop_test {
namespace {

using namespace glim::testing;

struct WindowIcon {
    std::vector<unsigned long> property;  // width, height, then 0xAARRGGBB pixels top row first
    std::string instance;  // WM_CLASS's first half
};

// The first mapped window with a class under `parent` (at any depth: a window manager puts
// each in a frame of its own) that carries an icon. The server is the test's own: every such
// window is the program's.
bool FindIcon(Display* display, WindowIcon& found, Window parent = 0) {
    Window root = DefaultRootWindow(display), above, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, parent ? parent : root, &root, &above, &children, &count)) return false;
    const Atom icon_atom = XInternAtom(display, "_NET_WM_ICON", False);
    bool done = false;
    for (unsigned i = 0; i < count && !done; ++i) {
        XWindowAttributes attributes;
        XClassHint hint{};
        bool ours = XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable &&
                    XGetClassHint(display, children[i], &hint);
        if (ours) found.instance = hint.res_name ? hint.res_name : "";
        if (hint.res_name) XFree(hint.res_name);
        if (hint.res_class) XFree(hint.res_class);
        if (!ours) {
            done = FindIcon(display, found, children[i]);
            continue;
        }
        Atom type;
        int format;
        unsigned long items = 0, left = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display, children[i], icon_atom, 0, 1 << 20, False, XA_CARDINAL, &type, &format, &items,
                               &left, &data) == Success &&
            data && format == 32 && items > 2) {
            auto* values = reinterpret_cast<unsigned long*>(data);
            found.property.assign(values, values + items);
            done = true;
        }
        if (data) XFree(data);
    }
    if (children) XFree(children);
    return done;
}

// Bitmap 140, a 24-bit DIB stored bottom row first, as _NET_WM_ICON holds it.
std::vector<unsigned long> LogoAsIcon() {
    std::ifstream in(source_path("resources/logo/logo140.dib"), std::ios::binary);
    std::vector<unsigned char> dib((std::istreambuf_iterator<char>(in)), {});
    if (dib.size() < 40) return {};
    const unsigned long width = dib[4] | dib[5] << 8, height = dib[8] | dib[9] << 8;
    const size_t stride = (width * 3 + 3) & ~size_t(3);
    if (dib.size() != 40 + stride * height) return {};
    std::vector<unsigned long> icon = {width, height};
    for (unsigned long y = 0; y < height; ++y)
        for (unsigned long x = 0; x < width; ++x) {
            const unsigned char* at = dib.data() + 40 + (height - 1 - y) * stride + x * 3;
            icon.push_back(0xFF000000ul | unsigned(at[2]) << 16 | unsigned(at[1]) << 8 | at[0]);
        }
    return icon;
}

// The setup is the program's own window on a bare server, and a desktop window of its own
// under a window manager: each carries the logo.
TEST(WindowIcon, TheSetupWindowShowsTheLogoAsItsIconAndIsOfClassGlimview) {
    if (find_on_path("Xvfb").empty() || find_on_path("openbox").empty())
        GTEST_SKIP() << "Xvfb or openbox is not installed";
    const std::vector<unsigned long> logo = LogoAsIcon();
    ASSERT_GT(logo.size(), 2u) << "logo140.dib unreadable";
    for (bool managed : {false, true}) {
        SCOPED_TRACE(managed ? "under a window manager" : "on a bare server");
        Xvfb server(find_on_path("Xvfb"), "640x480x24");
        ASSERT_FALSE(server.display().empty()) << "Xvfb did not start";
        std::unique_ptr<WindowManager> manager;
        if (managed) {
            manager = std::make_unique<WindowManager>(server);
            ASSERT_TRUE(manager->running()) << "openbox did not start";
        }
        const std::string prefix = make_temp_dir("window-icon");
        WriteShow(prefix, 3);
        RunOptions setup;
        setup.display = "sdl";
        setup.prefix = prefix;
        setup.arguments = {"/c"};
        setup.environment = {"DISPLAY=" + server.display(), "WAYLAND_DISPLAY="};
        setup.timeout_seconds = 60;
        setup.terminate_when_file = prefix + "/stop";
        RunResult result;
        std::thread running([&] { result = run_program(build_path("glimview"), setup); });
        Display* display = XOpenDisplay(server.display().c_str());
        WindowIcon icon;
        bool found = display && WaitFor([&] { return FindIcon(display, icon); }, 30);
        if (display) XCloseDisplay(display);
        std::ofstream(prefix + "/stop") << "";
        running.join();
        ASSERT_TRUE(found) << "no window with an icon: " << result.err;
        ASSERT_EQ(icon.property.size(), logo.size());
        int wrong = 0;
        // Xlib hands 32-bit items over as longs, sign-extended.
        for (size_t i = 0; i < logo.size(); ++i) wrong += (icon.property[i] & 0xFFFFFFFFul) != logo[i];
        EXPECT_EQ(wrong, 0) << "items of the icon that are not the logo's";
        EXPECT_EQ(icon.instance, "glimview");
        remove_tree(prefix);
    }
}

}  // namespace
}  // namespace desktop_test
