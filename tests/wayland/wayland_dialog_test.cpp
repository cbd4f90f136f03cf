// Dialogs on a headless sway: each dialog a toplevel of its own, titled with its caption, at
// its size without the caption bar (sway draws none: the tests' sway has no borders), an
// owned one the child of its owner's; Escape ends the setup writing nothing, its OK writes
// the settings; at GLIM_SCALE=2, or on a screen 3840 pixels wide, the setup is twice the size
// with every pixel repeated.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <tuple>

#include "wayland_run.h"

namespace wayland_test {
namespace {

using namespace glim::testing;
using desktop_test::WaitFor;

constexpr int kSetupWidth = 550;
constexpr int kSetupHeight = 244;  // the dialog's 264 rows without its 20-row caption bar
constexpr uint32_t kFace = 0xC0C0C0;

std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct DialogShot {
    int width = 0, height = 0;
    bool fullscreen = true;
    Image image;
};

// Runs `glimview /c` until its window shows, takes it, then ends it with Escape.
DialogShot SetupWindow(const std::string& output_size, const std::vector<std::string>& environment,
                       std::string& control_ini_before, std::string& control_ini_after, RunResult& result) {
    DialogShot shot;
    SwayServer sway(output_size);
    EXPECT_TRUE(sway.running()) << "sway did not start";
    if (!sway.running()) return shot;
    std::string prefix = make_temp_dir("wayland-setup");
    desktop_test::WriteShow(prefix, 3);
    std::string ini = prefix + "/drive_c/WINDOWS/CONTROL.INI";
    control_ini_before = FileText(ini);
    GlimviewOnSway setup(sway, prefix, {"/c"}, environment);
    int x = 0, y = 0;
    // Shown once its face (grey, between its labels and buttons) has reached the screen.
    EXPECT_TRUE(WaitFor([&] {
        if (setup.ended() || !sway.our_window(x, y, shot.width, shot.height, shot.fullscreen)) return false;
        return sway.screenshot_region(x, y, shot.width, shot.height, shot.image) && shot.image.width == shot.width &&
               shot.image.pixels[static_cast<size_t>(shot.width) * 4 + shot.width / 2] == kFace;
    }, 30)) << "the setup window never showed";
    EXPECT_EQ(sway.type({"-k", "Escape"}).exit_code, 0);
    result = setup.wait();
    control_ini_after = FileText(ini);
    remove_tree(prefix);
    return shot;
}

TEST(WaylandDialogs, TheSetupIsAWindowOfItsSizeWithoutCaptionAtTheChosenScaleAndEscapeEndsItWritingNothing) {
    if (std::string missing = SwayServer::missing_tools(); !missing.empty())
        GTEST_SKIP() << missing << " is not installed (tools/install-deps.sh installs it)";
    struct Case {
        const char* output;
        const char* scale;  // GLIM_SCALE, empty: unset
        int scale_shown;
    };
    std::vector<DialogShot> shots;
    for (const Case& c : {Case{"1920x1080", "", 1}, Case{"1920x1080", "2", 2}, Case{"3840x2160", "", 2}}) {
        std::string before, after;
        RunResult result;
        DialogShot shot = SetupWindow(c.output, {std::string("GLIM_SCALE=") + c.scale}, before, after, result);
        std::string name = std::string(c.output) + " GLIM_SCALE=" + c.scale;
        EXPECT_FALSE(shot.fullscreen) << name;
        EXPECT_EQ(shot.width, kSetupWidth * c.scale_shown) << name;
        EXPECT_EQ(shot.height, kSetupHeight * c.scale_shown) << name;
        EXPECT_EQ(result.exit_code, 0) << name << ": " << result.err;
        EXPECT_EQ(before, after) << name;
        EXPECT_EQ(result.err.find("leak:"), std::string::npos) << result.err;
        shots.push_back(std::move(shot));
    }
    // The doubled window is the single one with every pixel repeated twice each way.
    const Image& single = shots[0].image;
    const Image& doubled = shots[1].image;
    ASSERT_EQ(single.width * 2, doubled.width);
    ASSERT_EQ(single.height * 2, doubled.height);
    int wrong = 0;
    for (int y = 0; y < doubled.height; ++y)
        for (int x = 0; x < doubled.width; ++x)
            if (doubled.pixels[static_cast<size_t>(y) * doubled.width + x] !=
                single.pixels[static_cast<size_t>(y / 2) * single.width + x / 2])
                ++wrong;
    EXPECT_EQ(wrong, 0);
}

// The compositor's close (sway's kill binding) is the window manager's close: the setup is
// cancelled, nothing written.
TEST(WaylandDialogs, TheCompositorsCloseCancelsTheSetup) {
    if (std::string missing = SwayServer::missing_tools(); !missing.empty())
        GTEST_SKIP() << missing << " is not installed (tools/install-deps.sh installs it)";
    SwayServer sway;
    ASSERT_TRUE(sway.running()) << "sway did not start";
    std::string prefix = make_temp_dir("wayland-close");
    desktop_test::WriteShow(prefix, 3);
    std::string ini = prefix + "/drive_c/WINDOWS/CONTROL.INI";
    std::string before = FileText(ini);
    GlimviewOnSway setup(sway, prefix, {"/c"});
    int x, y, width, height;
    bool fullscreen;
    ASSERT_TRUE(WaitFor([&] { return setup.ended() || sway.our_window(x, y, width, height, fullscreen); }, 30));
    EXPECT_TRUE(sway.command("[app_id=glimmerframes] kill"));
    EXPECT_TRUE(WaitFor([&] { return setup.ended(); }, 15));
    const RunResult& result = setup.wait();
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(FileText(ini), before);
    if (!HasFailure()) remove_tree(prefix);
}

const SwayWindow* Titled(const std::vector<SwayWindow>& windows, const std::string& title) {
    for (const SwayWindow& w : windows)
        if (w.title == title) return &w;
    return nullptr;
}

// Each child toplevel's title with its parent's (another toplevel), as glimview named and
// parented them.
std::vector<std::pair<std::string, std::string>> ParentsOfTitles(const std::vector<Request>& trace) {
    std::map<std::string, std::string> titles;
    std::vector<std::pair<std::string, std::string>> parents;
    for (const Request& r : trace) {
        if (!r.sent) continue;
        if (r.name == "set_title") titles[r.object] = r.arguments.substr(1, r.arguments.size() - 2);
        if (r.name == "set_parent" && r.arguments != "nil" && r.arguments != r.object) parents.emplace_back(titles[r.object], titles[r.arguments]);
    }
    return parents;
}

// The setup, a message box over it, the colour dialog over it, the help window beside it:
// each a toplevel of its own; the setup keeps its size throughout, and takes the keys again
// once the desktop gives it the focus back.
TEST(WaylandDialogs, EachDialogIsAToplevelOfItsOwnAndOwnedOnesAreChildrenOfTheSetup) {
    if (std::string missing = SwayServer::missing_tools(); !missing.empty())
        GTEST_SKIP() << missing << " is not installed (tools/install-deps.sh installs it)";
    SwayServer sway;
    ASSERT_TRUE(sway.running()) << "sway did not start";
    std::string prefix = make_temp_dir("wayland-apart");
    desktop_test::WriteShow(prefix, 3);
    std::filesystem::copy_file(source_path("resources/glimhelp.hlp"), prefix + "/drive_c/WINDOWS/glimhelp.hlp");
    GlimviewOnSway setup(sway, prefix, {"/c"}, {"WAYLAND_DEBUG=1"});
    const std::string kSetup = "Glimmerframes SetUp", kColours = "Choose Background Color";
    std::vector<SwayWindow> windows;
    auto shown = [&](size_t count) {
        return WaitFor([&] {
            windows = sway.our_windows();
            return setup.ended() || windows.size() == count;
        }, 30) && !setup.ended();
    };

    ASSERT_TRUE(shown(1));
    SwayWindow alone = windows[0];
    EXPECT_EQ(alone.title, kSetup);
    EXPECT_EQ(alone.width, kSetupWidth);
    EXPECT_EQ(alone.height, kSetupHeight);
    EXPECT_TRUE(alone.floating);
    EXPECT_FALSE(alone.fullscreen);

    // A picture that is not there: refused with a message box, which bears the setup's title.
    EXPECT_EQ(sway.type({"none.jpg"}).exit_code, 0);
    EXPECT_EQ(sway.type({"-k", "Return"}).exit_code, 0);
    ASSERT_TRUE(shown(2)) << "no message box";
    EXPECT_EQ(windows[0].title, kSetup);
    EXPECT_EQ(windows[1].title, kSetup);
    EXPECT_EQ(sway.type({"-k", "Return"}).exit_code, 0);
    ASSERT_TRUE(shown(1));

    EXPECT_EQ(sway.type({"-M", "alt", "c", "-m", "alt"}).exit_code, 0);
    ASSERT_TRUE(shown(2)) << "no colour dialog";
    const SwayWindow* colours = Titled(windows, kColours);
    ASSERT_NE(colours, nullptr);
    EXPECT_TRUE(colours->focused);
    const SwayWindow* beneath = Titled(windows, kSetup);
    ASSERT_NE(beneath, nullptr);
    EXPECT_EQ(std::tie(beneath->x, beneath->y, beneath->width, beneath->height),
              std::tie(alone.x, alone.y, alone.width, alone.height));
    // Held down while the colour dialog goes: the setup, focused then, takes it for no key of its own.
    EXPECT_EQ(sway.type({"-P", "Escape", "-s", "300", "-p", "Escape"}).exit_code, 0);
    ASSERT_TRUE(shown(1));
    EXPECT_EQ(windows[0].title, kSetup);

    // The help window takes the focus; the desktop's focus moved back to the setup reaches it.
    EXPECT_EQ(sway.type({"-M", "alt", "h", "-m", "alt"}).exit_code, 0);
    ASSERT_TRUE(shown(2)) << "no help window";
    EXPECT_TRUE(sway.command("[title=\"^" + kSetup + "$\"] focus"));
    EXPECT_EQ(sway.type({"-M", "alt", "c", "-m", "alt"}).exit_code, 0);
    EXPECT_TRUE(shown(3) && Titled(windows, kColours)) << "the colour dialog did not open from the setup";
    EXPECT_EQ(sway.type({"-k", "Escape"}).exit_code, 0);
    ASSERT_TRUE(shown(2));

    // Now there: the setup's OK takes it.
    std::ofstream(prefix + "/drive_c/PICS/NONE.JPG") << "x";
    EXPECT_TRUE(sway.command("[title=\"^" + kSetup + "$\"] focus"));
    EXPECT_EQ(sway.type({"-k", "Return"}).exit_code, 0);
    const RunResult& result = setup.wait();
    EXPECT_EQ(result.exit_code, 0);
    std::string settings = FileText(prefix + "/drive_c/WINDOWS/CONTROL.INI");
    EXPECT_NE(settings.find("Bmp=C:\\PICS\\none.jpg\r\n"), std::string::npos) << settings;

    std::vector<std::pair<std::string, std::string>> parents = ParentsOfTitles(Trace(result.err));
    std::vector<std::pair<std::string, std::string>> expected = {{kSetup, kSetup}, {kColours, kSetup}, {kColours, kSetup}};
    EXPECT_EQ(parents, expected);
    EXPECT_EQ(result.err.find("leak:"), std::string::npos);
    if (!HasFailure()) remove_tree(prefix);
}

}  // namespace
}  // namespace wayland_test
