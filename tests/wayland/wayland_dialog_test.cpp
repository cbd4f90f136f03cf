// Dialogs on a headless sway: each dialog a toplevel of its own, titled with its caption, at
// its size without the caption bar, decorated by sway (whose borders the tests' sway leaves
// out) or, on a weston that offers no decoration, by libdecor; an owned one the child of its
// owner's; Escape ends the setup writing nothing, its OK writes the settings; at
// GLIM_SCALE=2, or on a screen 3840 pixels wide, the setup is twice the size with every pixel
// repeated; keys held when it gets the keyboard are not its own, and the keyboard gone to
// another program deactivates it; the installer's backdrop is full screen.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <thread>
#include <tuple>

#include "tests/support/weston_server.h"
#include "tests/support/x_server.h"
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
    EXPECT_EQ(doubled.differences_from_repeated(single, 2), 0);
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

// glimview /c on a sway of its own, traced, until the test is done with it.
class SetupOnSway {
public:
    explicit SetupOnSway(std::vector<std::string> environment = {}) {
        if (!sway.running()) return;
        environment.push_back("WAYLAND_DEBUG=1");
        prefix = make_temp_dir("wayland-apart");
        desktop_test::WriteShow(prefix, 3);
        std::filesystem::copy_file(source_path("resources/glimhelp.hlp"), prefix + "/drive_c/WINDOWS/glimhelp.hlp");
        setup = std::make_unique<GlimviewOnSway>(sway, prefix, std::vector<std::string>{"/c"}, environment);
    }
    ~SetupOnSway() {
        if (!prefix.empty() && !::testing::Test::HasFailure()) remove_tree(prefix);
    }
    // Waits until sway shows `count` windows of ours (then in `windows`) while glimview runs.
    bool shown(size_t count) {
        return WaitFor([&] {
            windows = sway.our_windows();
            return setup->ended() || windows.size() == count;
        }, 30) && !setup->ended();
    }
    const SwayWindow* titled(const std::string& title) const {
        for (const SwayWindow& w : windows)
            if (w.title == title) return &w;
        return nullptr;
    }
    bool type(const std::vector<std::string>& words) const { return sway.type(words).exit_code == 0; }
    bool focus(const std::string& title) const { return sway.command("[title=\"^" + title + "$\"] focus"); }
    // What `window` shows once two screenshots in a row agree.
    Image steady_shot(const SwayWindow& window) const {
        Image last, shot;
        WaitFor([&] {
            last = std::move(shot);
            return sway.screenshot_region(window.x, window.y, window.width, window.height, shot) &&
                   shot.width == window.width && shot.pixels == last.pixels;
        }, 30);
        return shot;
    }

    SwayServer sway;
    std::string prefix;
    std::unique_ptr<GlimviewOnSway> setup;
    std::vector<SwayWindow> windows;
};

const std::string kSetup = "Glimmerframes SetUp", kColours = "Choose Background Color";

// Which wl_surface and xdg_surface each xdg_toplevel of the trace has, as far as a request
// has been read (object ids are used again once an object is gone).
class ShellObjects {
public:
    void read(const Request& r) {
        static const std::regex kMade(R"(new id (\w+@\d+))");
        std::smatch m;
        if (!r.sent || !std::regex_search(r.arguments, m, kMade)) return;
        if (r.name == "get_xdg_surface") surface_of_[m[1]] = r.arguments.substr(r.arguments.find(", ") + 2);
        if (r.name == "get_toplevel") xdg_surface_of_[m[1]] = r.object;
    }
    std::string xdg_surface(const std::string& toplevel) { return xdg_surface_of_[toplevel]; }
    std::string surface(const std::string& toplevel) { return surface_of_[xdg_surface_of_[toplevel]]; }

private:
    std::map<std::string, std::string> surface_of_, xdg_surface_of_;
};

bool IsTitle(const Request& r, const std::string& title) {
    return r.sent && r.name == "set_title" && r.arguments == "\"" + title + "\"";
}

// Each child toplevel's title with its parent's (another toplevel), as glimview named and
// parented them.
std::vector<std::pair<std::string, std::string>> ParentsOfTitles(const std::vector<Request>& trace) {
    std::map<std::string, std::string> titles;
    std::vector<std::pair<std::string, std::string>> parents;
    for (const Request& r : trace) {
        if (!r.sent) continue;
        if (r.name == "set_title") titles[r.object] = r.arguments.substr(1, r.arguments.size() - 2);
        if (r.name == "set_parent" && r.arguments != "nil" && r.arguments != r.object)
            parents.emplace_back(titles[r.object], titles[r.arguments]);
    }
    return parents;
}

// The setup, a message box over it, the colour dialog over it, the help window beside it:
// each a toplevel of its own; the setup keeps its size throughout, takes the keys again once
// the desktop gives it the focus back, and the compositor's close closes the window closed.
TEST(WaylandDialogs, EachDialogIsAToplevelOfItsOwnAndOwnedOnesAreChildrenOfTheSetup) {
    if (std::string missing = SwayServer::missing_tools(); !missing.empty())
        GTEST_SKIP() << missing << " is not installed (tools/install-deps.sh installs it)";
    SetupOnSway run;
    ASSERT_TRUE(run.sway.running()) << "sway did not start";

    ASSERT_TRUE(run.shown(1));
    SwayWindow alone = run.windows[0];
    EXPECT_EQ(alone.title, kSetup);
    EXPECT_EQ(alone.width, kSetupWidth);
    EXPECT_EQ(alone.height, kSetupHeight);
    EXPECT_TRUE(alone.floating);
    EXPECT_FALSE(alone.fullscreen);

    // A picture that is not there: refused with a message box, which bears the setup's title.
    EXPECT_TRUE(run.type({"none.jpg"}));
    EXPECT_TRUE(run.type({"-k", "Return"}));
    ASSERT_TRUE(run.shown(2)) << "no message box";
    EXPECT_EQ(run.windows[0].title, kSetup);
    EXPECT_EQ(run.windows[1].title, kSetup);
    EXPECT_TRUE(run.type({"-k", "Return"}));
    ASSERT_TRUE(run.shown(1));

    EXPECT_TRUE(run.type({"-M", "alt", "c", "-m", "alt"}));
    ASSERT_TRUE(run.shown(2)) << "no colour dialog";
    ASSERT_NE(run.titled(kColours), nullptr);
    EXPECT_TRUE(run.titled(kColours)->focused);
    const SwayWindow* beneath = run.titled(kSetup);
    ASSERT_NE(beneath, nullptr);
    EXPECT_EQ(std::tie(beneath->x, beneath->y, beneath->width, beneath->height),
              std::tie(alone.x, alone.y, alone.width, alone.height));
    // Held down while the colour dialog goes: the setup, focused then, takes it for no key of its own.
    EXPECT_TRUE(run.type({"-P", "Escape", "-s", "300", "-p", "Escape"}));
    ASSERT_TRUE(run.shown(1));
    EXPECT_EQ(run.windows[0].title, kSetup);

    // The help window takes the focus; the desktop's focus moved back to the setup reaches it.
    EXPECT_TRUE(run.type({"-M", "alt", "h", "-m", "alt"}));
    ASSERT_TRUE(run.shown(2)) << "no help window";
    std::string help;
    for (const SwayWindow& w : run.windows)
        if (w.title != kSetup) help = w.title;
    EXPECT_TRUE(run.focus(kSetup));
    EXPECT_TRUE(run.type({"-M", "alt", "c", "-m", "alt"}));
    ASSERT_TRUE(run.shown(3) && run.titled(kColours)) << "the colour dialog did not open from the setup";
    // Closing the help window while the colour dialog is active closes the help window.
    EXPECT_TRUE(run.sway.command("[title=\"^" + help + "$\"] kill"));
    ASSERT_TRUE(run.shown(2));
    EXPECT_TRUE(run.titled(kColours) && run.titled(kSetup)) << "another window closed";
    EXPECT_TRUE(run.type({"-k", "Escape"}));
    ASSERT_TRUE(run.shown(1));

    // Now there: the setup's OK takes it.
    std::ofstream(run.prefix + "/drive_c/PICS/NONE.JPG") << "x";
    EXPECT_TRUE(run.type({"-k", "Return"}));
    const RunResult& result = run.setup->wait();
    EXPECT_EQ(result.exit_code, 0);
    std::string settings = FileText(run.prefix + "/drive_c/WINDOWS/CONTROL.INI");
    EXPECT_NE(settings.find("Bmp=C:\\PICS\\none.jpg\r\n"), std::string::npos) << settings;

    std::vector<std::pair<std::string, std::string>> parents = ParentsOfTitles(Trace(result.err));
    std::vector<std::pair<std::string, std::string>> expected = {{kSetup, kSetup}, {kColours, kSetup}, {kColours, kSetup}};
    EXPECT_EQ(parents, expected);
    EXPECT_EQ(result.err.find("leak:"), std::string::npos);
}

// One scale for every window: at GLIM_SCALE=2 the colour dialog is doubled too, and the
// setup stays as it was when the colour dialog opens and goes.
TEST(WaylandDialogs, EveryDialogIsShownAtTheOneScale) {
    if (std::string missing = SwayServer::missing_tools(); !missing.empty())
        GTEST_SKIP() << missing << " is not installed (tools/install-deps.sh installs it)";
    SetupOnSway unscaled, doubled({"GLIM_SCALE=2"});
    ASSERT_TRUE(unscaled.sway.running() && doubled.sway.running()) << "sway did not start";
    for (SetupOnSway* run : {&unscaled, &doubled}) {
        ASSERT_TRUE(run->shown(1));
        EXPECT_TRUE(run->type({"-M", "alt", "c", "-m", "alt"}));
        ASSERT_TRUE(run->shown(2) && run->titled(kColours)) << "no colour dialog";
        EXPECT_TRUE(run->type({"-k", "Escape"}));
        ASSERT_TRUE(run->shown(1));
        EXPECT_TRUE(run->type({"-k", "Escape"}));
        EXPECT_EQ(run->setup->wait().exit_code, 0);
    }
    // The size the toplevel so titled was first given.
    auto size_of = [](const std::vector<Request>& trace, const std::string& title) {
        std::string toplevel;
        for (const Request& r : trace) {
            if (IsTitle(r, title) && toplevel.empty()) toplevel = r.object;
            if (r.sent && r.name == "set_min_size" && r.object == toplevel) return r.arguments;
        }
        return std::string();
    };
    std::vector<Request> plain = Trace(unscaled.setup->wait().err), twice = Trace(doubled.setup->wait().err);
    EXPECT_EQ(size_of(plain, kSetup), std::to_string(kSetupWidth) + ", " + std::to_string(kSetupHeight));
    EXPECT_EQ(size_of(twice, kSetup), std::to_string(2 * kSetupWidth) + ", " + std::to_string(2 * kSetupHeight));
    int width = 0, height = 0;
    ASSERT_EQ(std::sscanf(size_of(plain, kColours).c_str(), "%d, %d", &width, &height), 2);
    EXPECT_EQ(size_of(twice, kColours), std::to_string(2 * width) + ", " + std::to_string(2 * height));
    // Sized once each: nothing changed the setup's size.
    for (const std::vector<Request>* trace : {&plain, &twice})
        EXPECT_EQ(std::count_if(trace->begin(), trace->end(), [](const Request& r) { return r.sent && r.name == "set_min_size"; }), 2);
}

// sway places the colour dialog where it likes, not where the program put it over the
// setup: the setup's window shows none of it, and is whole again once it goes.
TEST(WaylandDialogs, EachWindowShowsItselfAlone) {
    if (std::string missing = SwayServer::missing_tools(); !missing.empty())
        GTEST_SKIP() << missing << " is not installed (tools/install-deps.sh installs it)";
    SetupOnSway run;
    ASSERT_TRUE(run.sway.running()) << "sway did not start";
    ASSERT_TRUE(run.shown(1));
    const SwayWindow setup = run.windows[0];
    Image alone = run.steady_shot(setup);
    ASSERT_EQ(alone.width, setup.width);

    EXPECT_TRUE(run.type({"-M", "alt", "c", "-m", "alt"}));
    ASSERT_TRUE(run.shown(2) && run.titled(kColours));
    const SwayWindow colours = *run.titled(kColours);
    int changed = 0;
    EXPECT_TRUE(WaitFor([&] {
        Image shot;
        if (!run.sway.screenshot_region(setup.x, setup.y, setup.width, setup.height, shot) || shot.width != setup.width)
            return false;
        changed = 0;
        for (int y = 0; y < setup.height; ++y)
            for (int x = 0; x < setup.width; ++x) {
                bool under_colours = setup.x + x >= colours.x && setup.x + x < colours.x + colours.width &&
                                     setup.y + y >= colours.y && setup.y + y < colours.y + colours.height;
                size_t at = static_cast<size_t>(y) * setup.width + x;
                changed += !under_colours && shot.pixels[at] != alone.pixels[at];
            }
        return changed == 0;
    })) << changed << " pixels of the setup's window changed beside the colour dialog";
    // The colour dialog's slider moved: the setup's window shows nothing new.
    EXPECT_TRUE(run.type({"-k", "Right", "-k", "Right", "-k", "Right", "-k", "Right", "-k", "Right", "-k", "Right"}));
    EXPECT_TRUE(run.type({"-k", "Escape"}));
    ASSERT_TRUE(run.shown(1));
    EXPECT_TRUE(WaitFor([&] {
        Image shot;
        return run.sway.screenshot_region(setup.x, setup.y, setup.width, setup.height, shot) &&
               shot.pixels == alone.pixels;
    })) << "the setup's window not whole again";

    EXPECT_TRUE(run.type({"-k", "Escape"}));
    const RunResult& result = run.setup->wait();
    EXPECT_EQ(result.exit_code, 0);

    // The setup's surface and the frames of the setup and the colour dialog once the dialog
    // had shown its first.
    ShellObjects objects;
    std::string setup_surface, colour_surface;
    int colour_frames = 0, setup_frames_after = 0;
    for (const Request& r : Trace(result.err)) {
        if (!r.sent) continue;
        objects.read(r);
        if (IsTitle(r, kSetup)) setup_surface = objects.surface(r.object);
        if (IsTitle(r, kColours)) colour_surface = objects.surface(r.object);
        if (r.name == "destroy" && r.object == colour_surface) colour_surface.clear();
        if (r.name == "attach" && !colour_surface.empty()) {
            if (r.object == colour_surface) ++colour_frames;
            else if (r.object == setup_surface && colour_frames > 1) ++setup_frames_after;
        }
    }
    EXPECT_GT(colour_frames, 1);
    EXPECT_EQ(setup_frames_after, 0);
}

// The display mode's list, dropped from the keyboard, is a pop-up of the setup's window right
// below its combo box, at each scale: its anchor is a point of the window, the screen's
// offset times the scale.
TEST(WaylandDialogs, ADroppedListIsAPopupOfTheSetupsWindowAtItsPlaceAtEachScale) {
    if (std::string missing = SwayServer::missing_tools(); !missing.empty())
        GTEST_SKIP() << missing << " is not installed (tools/install-deps.sh installs it)";
    for (int scale : {1, 2}) {
        SCOPED_TRACE("GLIM_SCALE=" + std::to_string(scale));
        SetupOnSway run({"GLIM_SCALE=" + std::to_string(scale)});
        ASSERT_TRUE(run.sway.running()) << "sway did not start";
        ASSERT_TRUE(run.shown(1));
        const SwayWindow setup = run.windows[0];
        Image alone = run.steady_shot(setup);
        ASSERT_EQ(alone.width, setup.width);
        EXPECT_TRUE(run.type({"-M", "alt", "m", "-m", "alt"}));
        EXPECT_TRUE(run.type({"-k", "F4"}));
        Image dropped;
        EXPECT_TRUE(WaitFor([&] {
            return run.sway.screenshot_region(setup.x, setup.y, setup.width, setup.height, dropped) &&
                   dropped.width == setup.width && dropped.pixels != alone.pixels && run.sway.our_window_count() == 1;
        }));
        dropped = run.steady_shot(setup);
        EXPECT_TRUE(run.type({"-k", "Escape"}));
        EXPECT_TRUE(run.type({"-k", "Escape"}));
        const RunResult& result = run.setup->wait();
        EXPECT_EQ(result.exit_code, 0);

        ShellObjects objects;
        std::string setup_xdg_surface, popup_parent;
        int anchor_x = -1, anchor_y = -1, popups = 0;
        for (const Request& r : Trace(result.err)) {
            if (!r.sent) continue;
            objects.read(r);
            if (IsTitle(r, kSetup)) setup_xdg_surface = objects.xdg_surface(r.object);
            if (r.name == "set_anchor_rect") std::sscanf(r.arguments.c_str(), "%d, %d", &anchor_x, &anchor_y);
            if (r.name == "get_popup") {
                ++popups;
                popup_parent = r.arguments.substr(r.arguments.find(", ") + 2);
                popup_parent = popup_parent.substr(0, popup_parent.find(','));
            }
        }
        EXPECT_EQ(popups, 1);
        EXPECT_EQ(popup_parent, setup_xdg_surface);
        ASSERT_GT(anchor_x, 0);
        ASSERT_GT(anchor_y, 0);
        ASSERT_LT(anchor_x + 50 * scale, setup.width);
        ASSERT_LT(anchor_y + 5 * scale, setup.height);
        auto at = [&](int x, int y) { return dropped.pixels[static_cast<size_t>(y) * dropped.width + x]; };
        // The combo box's left and bottom borders (black, one screen pixel wide, on the face
        // and round its white field) meet the anchor, and the list's chosen line
        // (highlighted) lies just inside it.
        EXPECT_EQ(at(anchor_x - 1, anchor_y - 10 * scale), kFace);
        EXPECT_EQ(at(anchor_x, anchor_y - 10 * scale), 0x000000u);
        EXPECT_EQ(at(anchor_x + 50 * scale, anchor_y - 1 - scale), 0xFFFFFFu);
        EXPECT_EQ(at(anchor_x + 50 * scale, anchor_y - 1), 0x000000u);
        EXPECT_EQ(at(anchor_x + 2 * scale, anchor_y + 3 * scale), 0x000080u);  // before the line's text begins
    }
}

// Each dialog's window asks the compositor to decorate it, and sway says it will (server
// side): sway then draws its title bar and border as its configuration says, where it would
// leave a window that does not ask bare ("csd").
TEST(WaylandDialogs, EachDialogsWindowIsDecoratedAsTheCompositorAcknowledged) {
    if (std::string missing = SwayServer::missing_tools(); !missing.empty())
        GTEST_SKIP() << missing << " is not installed (tools/install-deps.sh installs it)";
    SetupOnSway run;
    ASSERT_TRUE(run.sway.running()) << "sway did not start";
    ASSERT_TRUE(run.shown(1));
    EXPECT_TRUE(run.type({"-M", "alt", "c", "-m", "alt"}));
    ASSERT_TRUE(run.shown(2) && run.titled(kColours)) << "no colour dialog";
    for (const SwayWindow& w : run.windows) {
        EXPECT_FALSE(w.border.empty()) << w.title;
        EXPECT_NE(w.border, "csd") << w.title;
    }
    EXPECT_TRUE(run.type({"-k", "Escape"}));
    ASSERT_TRUE(run.shown(1));
    EXPECT_TRUE(run.type({"-k", "Escape"}));
    const RunResult& result = run.setup->wait();
    EXPECT_EQ(result.exit_code, 0);

    // By window title: the mode its decoration asked for, and the one sway acknowledged.
    static const std::regex kMade(R"(new id (zxdg_toplevel_decoration_v1@\d+), (xdg_toplevel@\d+))");
    std::map<std::string, std::string> title_of, toplevel_of;
    std::map<std::string, std::pair<std::string, std::string>> modes;
    for (const Request& r : Trace(result.err)) {
        std::smatch m;
        if (r.sent && r.name == "set_title") title_of[r.object] = r.arguments.substr(1, r.arguments.size() - 2);
        if (r.sent && r.name == "get_toplevel_decoration" && std::regex_search(r.arguments, m, kMade))
            toplevel_of[m[1]] = m[2];
        auto decoration = toplevel_of.find(r.object);
        if (decoration == toplevel_of.end()) continue;
        auto& [asked, acknowledged] = modes[title_of[decoration->second]];
        if (r.sent && r.name == "set_mode") asked = r.arguments;
        if (!r.sent && r.name == "configure") acknowledged = r.arguments;
        if (r.sent && r.name == "destroy") toplevel_of.erase(decoration);
    }
    const std::string server_side = "2";
    std::map<std::string, std::pair<std::string, std::string>> expected = {
        {kSetup, {server_side, server_side}}, {kColours, {server_side, server_side}}};
    EXPECT_EQ(modes, expected);
}

// Where the compositor offers no xdg-decoration (weston here; GNOME's does not either),
// libdecor frames the dialog: subsurfaces of the setup's surface with buffers of their own,
// round the setup's own picture. The setup ends as usual on SIGTERM, with libdecor's
// libraries in the process.
TEST(WaylandDialogs, WhereTheCompositorWillNotDecorateLibdecorFramesTheDialog) {
    if (std::string missing = WestonServer::missing_tools(); !missing.empty())
        GTEST_SKIP() << missing << " is not installed (tools/install-deps.sh installs it)";
    WestonServer weston;
    ASSERT_TRUE(weston.running()) << "weston did not start";
    std::string prefix = make_temp_dir("wayland-libdecor");
    desktop_test::WriteShow(prefix, 3);
    // weston tells no one what it shows: the setup is given long enough to show, then ended.
    // In sanitizer builds, fontconfig's caches that pango holds to the end are no leak of ours.
    const std::string suppressions = "LSAN_OPTIONS=suppressions=" + source_path("tests/support/lsan_libdecor.supp");
    GlimviewOnSway setup(weston.environment(), prefix, {"/c"}, {"WAYLAND_DEBUG=1", suppressions},
                         OurProgram{.binary = "glimview", .working_dir = "", .terminate_after_ms = 4000});
    const RunResult& result = setup.wait();
    EXPECT_EQ(result.exit_code, 128 + SIGTERM) << result.err.substr(result.err.size() > 2000 ? result.err.size() - 2000 : 0);

    static const std::regex kChild(R"(new id wl_subsurface@\d+, (wl_surface@\d+), (wl_surface@\d+))");
    ShellObjects objects;
    std::string setup_surface;
    std::vector<std::string> frame_parts;
    int setup_buffers = 0, frame_buffers = 0;
    bool asked_for_decoration = false;
    for (const Request& r : Trace(result.err)) {
        if (!r.sent) continue;
        objects.read(r);
        std::smatch m;
        if (IsTitle(r, kSetup)) setup_surface = objects.surface(r.object);
        asked_for_decoration |= r.name == "get_toplevel_decoration";
        if (r.name == "get_subsurface" && std::regex_search(r.arguments, m, kChild) && m[2] == setup_surface)
            frame_parts.push_back(m[1]);
        if (r.name == "attach" && r.arguments != "nil, 0, 0") {
            if (r.object == setup_surface) ++setup_buffers;
            if (std::find(frame_parts.begin(), frame_parts.end(), r.object) != frame_parts.end()) ++frame_buffers;
        }
    }
    EXPECT_FALSE(setup_surface.empty()) << "no setup window";
    EXPECT_FALSE(asked_for_decoration);
    EXPECT_FALSE(frame_parts.empty()) << "libdecor drew no frame";
    EXPECT_GE(frame_buffers, static_cast<int>(frame_parts.size()));
    EXPECT_GT(setup_buffers, 0);
    if (!HasFailure()) remove_tree(prefix);
}

// The Return that started the setup from a terminal, still held when the setup gets the
// keyboard, is no press of the setup's: it stays up, and Escape then ends it writing nothing.
TEST(WaylandDialogs, AKeyHeldWhenTheSetupGetsTheKeyboardIsNoPressOfIts) {
    if (std::string missing = SwayServer::missing_tools(); !missing.empty())
        GTEST_SKIP() << missing << " is not installed (tools/install-deps.sh installs it)";
    SwayServer sway;
    ASSERT_TRUE(sway.running()) << "sway did not start";
    std::string prefix = make_temp_dir("wayland-held");
    desktop_test::WriteShow(prefix, 3);
    std::string ini = prefix + "/drive_c/WINDOWS/CONTROL.INI";
    std::string before = FileText(ini);
    // Down before the setup starts, up well after it shows.
    std::thread held([&] { sway.run("wtype", {"-P", "Return", "-s", "3000", "-p", "Return"}); });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    GlimviewOnSway setup(sway, prefix, {"/c"}, {"WAYLAND_DEBUG=1"});
    held.join();
    EXPECT_FALSE(WaitFor([&] { return setup.ended(); }, 1)) << "the held Return ended the setup";
    EXPECT_EQ(sway.our_window_count(), 1);
    EXPECT_EQ(sway.type({"-k", "Escape"}).exit_code, 0);
    const RunResult& result = setup.wait();
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(FileText(ini), before);
    // The case was met: the keyboard came to the setup with a key down.
    std::vector<Request> trace = Trace(result.err);
    EXPECT_TRUE(std::any_of(trace.begin(), trace.end(), [](const Request& r) {
        return !r.sent && r.name == "enter" && r.object.rfind("wl_keyboard@", 0) == 0 &&
               r.arguments.find("array[4]") != std::string::npos;
    })) << "the keyboard never came with the Return down";
    if (!HasFailure()) remove_tree(prefix);
}

// Another program taking the keyboard deactivates the setup, which shows it as a deactivated
// dialog does; the keyboard back in the setup activates it again: as on X11.
TEST(WaylandDialogs, TheKeyboardGoneToAnotherProgramDeactivatesTheDialog) {
    if (std::string missing = SwayServer::missing_tools(); !missing.empty())
        GTEST_SKIP() << missing << " is not installed (tools/install-deps.sh installs it)";
    if (find_on_path("weston-flower").empty())
        GTEST_SKIP() << "weston-flower is not installed (tools/install-deps.sh installs weston)";
    SetupOnSway run;
    ASSERT_TRUE(run.sway.running()) << "sway did not start";
    // sway's headless seat has a keyboard only while a virtual one is there: one for the test.
    std::thread keyboard([&] { run.sway.run("wtype", {"-s", "8000"}); });
    ASSERT_TRUE(run.shown(1));
    const SwayWindow setup = run.windows[0];
    Image active = run.steady_shot(setup);
    std::thread other([&] { run.sway.run("weston-flower", {}, 3); });
    EXPECT_TRUE(WaitFor([&] {
        std::vector<SwayWindow> ours = run.sway.our_windows();
        return ours.size() == 1 && !ours[0].focused;
    })) << "the other program never took the focus";
    Image inactive = run.steady_shot(setup);
    EXPECT_TRUE(inactive.pixels != active.pixels) << "the setup looks active without the keyboard";
    other.join();
    EXPECT_TRUE(run.focus(kSetup));
    EXPECT_TRUE(WaitFor([&] { return run.steady_shot(setup).pixels == active.pixels; }))
        << "the setup not active again with the keyboard back";
    keyboard.join();
    EXPECT_TRUE(run.type({"-k", "Escape"}));
    EXPECT_EQ(run.setup->wait().exit_code, 0);
}

// The installer's backdrop, nearly as large as the screen, is one full-screen window, never
// scaled; its dialog is a window of its own over it, at the dialogs' scale: on a 4K output
// twice its size at 1080p.
TEST(WaylandDialogs, TheInstallersBackdropIsOneFullScreenWindowAndItsDialogIsAtTheDialogsScale) {
    if (std::string missing = SwayServer::missing_tools(); !missing.empty())
        GTEST_SKIP() << missing << " is not installed (tools/install-deps.sh installs it)";
    struct Case {
        const char* output;
        int width, height;
    };
    std::vector<SwayWindow> dialogs;
    for (const Case& c : {Case{"1920x1080", 1920, 1080}, Case{"3840x2160", 3840, 2160}}) {
        SCOPED_TRACE(c.output);
        SwayServer sway(c.output);
        ASSERT_TRUE(sway.running()) << "sway did not start";
        std::string prefix = make_temp_dir("wayland-installer");
        GlimviewOnSway installer(sway.environment(), prefix, {}, {},
                                 OurProgram{.binary = "dist/glimsetup", .working_dir = build_path("dist")});
        std::vector<SwayWindow> windows;
        ASSERT_TRUE(WaitFor([&] {
            windows = sway.our_windows();
            return installer.ended() || windows.size() == 2;
        }, 30) && !installer.ended()) << "the installer's two windows never showed";
        bool first_larger = windows[0].width > windows[1].width;
        const SwayWindow& backdrop = windows[first_larger ? 0 : 1];
        const SwayWindow& dialog = windows[first_larger ? 1 : 0];
        EXPECT_TRUE(backdrop.fullscreen);
        EXPECT_EQ(std::tie(backdrop.x, backdrop.y, backdrop.width, backdrop.height),
                  std::make_tuple(0, 0, c.width, c.height));
        EXPECT_FALSE(dialog.fullscreen);
        dialogs.push_back(dialog);
        // sway gives no focus to a window that opens over a full-screen one; the keys reach
        // the dialog all the same, the program's active window: Escape is its Exit.
        EXPECT_EQ(sway.type({"-k", "Escape"}).exit_code, 0);
        EXPECT_EQ(installer.wait().exit_code, 0) << installer.wait().err;
        remove_tree(prefix);
    }
    ASSERT_EQ(dialogs.size(), 2u);
    EXPECT_EQ(dialogs[1].width, 2 * dialogs[0].width);
    EXPECT_EQ(dialogs[1].height, 2 * dialogs[0].height);
}

}  // namespace
}  // namespace wayland_test
