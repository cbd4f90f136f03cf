// The show on a headless sway through the Wayland backend: full screen on every output (the
// picture on the first, the background colour on the others and on one added meanwhile), a
// key ends it, a protected show takes the password from its prompt, the full screen taken
// back from another window, the show following to another output when its own goes, and the
// compositor's death ends it at once.
#include <gtest/gtest.h>

#include <crypt.h>

#include <filesystem>
#include <functional>
#include <fstream>

#include "wayland_run.h"

namespace wayland_test {
namespace {

using namespace glim::testing;
using desktop_test::Cells;
using desktop_test::kBackground;
using desktop_test::WaitFor;

#define SKIP_WITHOUT_SWAY()                                                                      \
    if (std::string missing = SwayServer::missing_tools(); !missing.empty())                     \
    GTEST_SKIP() << missing << " is not installed (tools/install-deps.sh installs it)"

// The 200 x 100 picture of 16-pixel cells in the middle of a 1920 x 1080 screen, on the background.
constexpr int kPictureLeft = (1920 - 200) / 2, kPictureTop = (1080 - 100) / 2;

bool Near(uint32_t a, uint32_t b) {
    for (int shift : {0, 8, 16})
        if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 8) return false;
    return true;
}

// The whole 1920 x 1080 screen with the picture, on an output of `width` pixels (of the
// same shape), scaled by the compositor, whose filter may blend a little where it scales.
bool ShowsThePicture(const Image& shot, int width = 1920) {
    int height = width * 1080 / 1920;
    if (shot.width != width || shot.height != height) return false;
    auto at = [&](int x, int y) {  // in the screen's pixels
        return shot.pixels[static_cast<size_t>(y * height / 1080) * shot.width + x * width / 1920];
    };
    auto is = [&](uint32_t seen, uint32_t wanted) { return width == 1920 ? seen == wanted : Near(seen, wanted); };
    // The middle of every cell (their edges may show the neighbour: the picture is stretched
    // from one row and column less).
    for (int y = 8; y < 100; y += 16)
        for (int x = 8; x < 200; x += 16)
            if (!is(at(kPictureLeft + x, kPictureTop + y), Cells(x, y))) return false;
    return is(at(2, 2), kBackground) && is(at(1917, 1077), kBackground) &&
           is(at(kPictureLeft - 4, kPictureTop), kBackground);
}

bool OutputShowsBackground(const SwayServer& sway, const std::string& output) {
    Image shot;
    return sway.screenshot(output, shot) && shot.all(kBackground);
}

// The show's one window full screen at `width` x 16:9 with the whole picture, on `output`.
bool TheShowFullScreen(const SwayServer& sway, const std::string& output, int width = 1920) {
    std::vector<SwayWindow> windows = sway.our_windows();
    Image shot;
    return windows.size() == 1 && windows[0].fullscreen && windows[0].width == width &&
           windows[0].height == width * 1080 / 1920 && sway.screenshot(output, shot) && ShowsThePicture(shot, width);
}

// Waits (30 s at most) for the show, still running, to be full screen with the whole picture.
bool ShowComesFullScreen(const SwayServer& sway, GlimviewOnSway& show, const std::string& output, int width = 1920) {
    return WaitFor([&] { return show.ended() || TheShowFullScreen(sway, output, width); }, 30) && !show.ended();
}

// The show still running, a key ends it as it should.
void ExpectAKeyEndsIt(const SwayServer& sway, GlimviewOnSway& show) {
    EXPECT_FALSE(show.ended()) << show.wait().err;
    EXPECT_EQ(sway.type({"-k", "a"}).exit_code, 0);
    EXPECT_EQ(show.wait().exit_code, 0) << show.wait().err;
}

TEST(WaylandShow, ThePictureOnTheFirstOutputTheBackgroundOnEveryOtherAndAKeyEndsIt) {
    SKIP_WITHOUT_SWAY();
    SwayServer sway;
    ASSERT_TRUE(sway.running()) << "sway did not start";
    ASSERT_TRUE(sway.command("create_output"));  // HEADLESS-2, beside the first
    std::string prefix = make_temp_dir("wayland-show");
    desktop_test::WriteShow(prefix, 3);
    GlimviewOnSway show(sway, prefix);

    Image shot;
    EXPECT_TRUE(WaitFor([&] { return show.ended() || (sway.screenshot("HEADLESS-1", shot) && ShowsThePicture(shot)); }, 30))
        << "the first output never showed the picture";
    EXPECT_TRUE(WaitFor([&] { return show.ended() || OutputShowsBackground(sway, "HEADLESS-2"); }, 30))
        << "the second output never showed the background colour";
    int x = 0, y = 0, width = 0, height = 0;
    bool fullscreen = false;
    EXPECT_TRUE(sway.our_window(x, y, width, height, fullscreen) && fullscreen && width == 1920 && height == 1080);

    // An output plugged in during the show is covered too.
    ASSERT_TRUE(sway.command("create_output"));
    EXPECT_TRUE(WaitFor([&] { return show.ended() || OutputShowsBackground(sway, "HEADLESS-3"); }, 30))
        << "the added output was not covered";
    EXPECT_EQ(sway.our_window_count(), 3);
    EXPECT_FALSE(show.ended()) << show.wait().err;

    Clock::time_point typed = Clock::now();
    RunResult key = sway.type({"-k", "a"});
    EXPECT_EQ(key.exit_code, 0) << key.err;
    long long ended_ms = show.ms_after(typed);
    const RunResult& result = show.wait();
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_LT(ended_ms, 1000);
    EXPECT_EQ(result.err.find("leak:"), std::string::npos) << result.err;
    if (!HasFailure()) remove_tree(prefix);
}

TEST(WaylandShow, AProtectedShowEndsOnlyWithThePasswordTypedIntoItsPrompt) {
    SKIP_WITHOUT_SWAY();
    SwayServer sway;
    ASSERT_TRUE(sway.running()) << "sway did not start";
    std::string prefix = make_temp_dir("wayland-locked");
    desktop_test::WriteShow(prefix, 3);
    // Protected, with the password "secret" stored as the settings store keeps it.
    const char* hash = crypt("SECRET", crypt_gensalt("$y$", 0, nullptr, 0));
    ASSERT_NE(hash, nullptr);
    std::ofstream(prefix + "/drive_c/WINDOWS/CONTROL.INI")
        << "[Glimmerframes]\r\nbCol=[30,60,90]\r\nVals=[3,5,1,1]\r\nBmp=C:\\PICS\\ROSE.BMP\r\nPwrd=" << hash << "\r\n";
    GlimviewOnSway show(sway, prefix);
    Image shot;
    ASSERT_TRUE(WaitFor([&] { return show.ended() || (sway.screenshot("HEADLESS-1", shot) && ShowsThePicture(shot)); }, 30))
        << show.wait().err;

    // A key raises the prompt over the picture; a wrong password leaves the show running.
    EXPECT_EQ(sway.type({"-k", "a"}).exit_code, 0);
    auto prompt_up = [&] { return sway.screenshot("HEADLESS-1", shot) && !ShowsThePicture(shot); };
    EXPECT_TRUE(WaitFor([&] { return show.ended() || prompt_up(); }, 30)) << "no prompt appeared";
    EXPECT_EQ(sway.type({"wrong", "-k", "Return"}).exit_code, 0);
    EXPECT_EQ(sway.type({"-s", "1500", "-k", "Return"}).exit_code, 0);  // the notice
    // The notice gone (by the key or its own timer), the picture is whole again.
    EXPECT_TRUE(WaitFor([&] { return show.ended() || (sway.screenshot("HEADLESS-1", shot) && ShowsThePicture(shot)); }, 30));
    EXPECT_FALSE(show.ended()) << "a wrong password ended the show: " << show.wait().err;

    EXPECT_EQ(sway.type({"-k", "a"}).exit_code, 0);
    EXPECT_TRUE(WaitFor([&] { return show.ended() || prompt_up(); }, 30)) << "no second prompt";
    EXPECT_EQ(sway.type({"secret", "-k", "Return"}).exit_code, 0);
    EXPECT_TRUE(WaitFor([&] { return show.ended(); }, 15));
    const RunResult& result = show.wait();
    EXPECT_EQ(result.exit_code, 0) << result.err;
    if (!HasFailure()) remove_tree(prefix);
}

// Another program's window (a setup of another prefix) on the show's workspace takes the full
// screen, sway tiling the show beside it, and closes.
void AnotherWindowTakesTheFullScreenAndCloses(const SwayServer& sway) {
    std::string prefix = make_temp_dir("wayland-other-window");
    GlimviewOnSway other(sway, prefix, {"/c"});
    auto other_window = [&] {
        for (const SwayWindow& w : sway.our_windows())
            if (w.title.find("SetUp") != std::string::npos) return true;
        return false;
    };
    ASSERT_TRUE(WaitFor([&] { return other.ended() || other_window(); }, 30)) << other.wait().err;
    EXPECT_TRUE(sway.command("[title=\"SetUp\"] fullscreen enable"));
    EXPECT_TRUE(sway.command("[title=\"SetUp\"] kill"));
    EXPECT_TRUE(WaitFor([&] { return other.ended(); }, 30));
    remove_tree(prefix);
}

TEST(WaylandShow, FullScreenWithTheWholePictureAgainAfterWhatTookItsFullScreenOrSize) {
    SKIP_WITHOUT_SWAY();
    struct Case {
        const char* name;
        std::function<void(const SwayServer&)> disturb;
        int width;  // of the output afterwards
    };
    const Case cases[] = {
        {"another window took the full screen and closed", AnotherWindowTakesTheFullScreenAndCloses, 1920},
        {"its output changed mode", [](const SwayServer& sway) {
             EXPECT_TRUE(sway.command("output HEADLESS-1 resolution 1280x720"));
         }, 1280},
    };
    for (const Case& c : cases) {
        SwayServer sway;
        ASSERT_TRUE(sway.running()) << "sway did not start";
        std::string prefix = make_temp_dir("wayland-full-again");
        desktop_test::WriteShow(prefix, 3);
        GlimviewOnSway show(sway, prefix);
        ASSERT_TRUE(ShowComesFullScreen(sway, show, "HEADLESS-1")) << c.name << ": " << show.wait().err;
        c.disturb(sway);
        EXPECT_TRUE(ShowComesFullScreen(sway, show, "HEADLESS-1", c.width))
            << c.name << ": the show was not full screen again with the whole picture";
        ExpectAKeyEndsIt(sway, show);
        if (!HasFailure()) remove_tree(prefix);
    }
}

// A headless compositor cannot take an output away; a sway nested in another can: each of
// its outputs is a window of the outer one, and closing that window unplugs the output.
TEST(WaylandShow, FollowsToTheOutputLeftWhenItsOwnIsUnplugged) {
    SKIP_WITHOUT_SWAY();
    SwayServer outer;
    ASSERT_TRUE(outer.running()) << "sway did not start";
    SwayServer sway(outer, 2);
    ASSERT_TRUE(sway.running()) << "the nested sway did not start";
    // WL-2 a smaller monitor, its window floating at 1280 x 720; WL-1 fills the rest.
    ASSERT_TRUE(outer.command("[title=\"WL-2\"] floating enable, resize set 1280 720"));
    ASSERT_TRUE(WaitFor([&] {
        Image first, second;
        return sway.screenshot("WL-1", first) && first.width == 1920 && first.height == 1080 &&
               sway.screenshot("WL-2", second) && second.width == 1280;
    }, 30)) << "the nested outputs did not take their sizes";
    std::string prefix = make_temp_dir("wayland-unplug");
    desktop_test::WriteShow(prefix, 3);
    GlimviewOnSway show(sway, prefix);
    Image shot;
    ASSERT_TRUE(WaitFor([&] { return show.ended() || (sway.screenshot("WL-1", shot) && ShowsThePicture(shot)); }, 30))
        << show.wait().err;
    ASSERT_TRUE(WaitFor([&] { return show.ended() || OutputShowsBackground(sway, "WL-2"); }, 30));

    ASSERT_TRUE(outer.command("[title=\"WL-1\"] kill"));
    EXPECT_TRUE(ShowComesFullScreen(sway, show, "WL-2", 1280))
        << "the show did not follow to the 1280 x 720 output with the whole picture";
    ExpectAKeyEndsIt(sway, show);
    if (!HasFailure()) remove_tree(prefix);
}

TEST(WaylandShow, TheCompositorGoingAwayEndsTheShowAtOnce) {
    SKIP_WITHOUT_SWAY();
    struct Case {
        const char* name;
        int mode;  // 1 presents every frame; 3 waits for input after its first picture
    };
    for (const Case& c : {Case{"a moving show", 1}, Case{"a still show", 3}}) {
        SwayServer sway;
        ASSERT_TRUE(sway.running()) << "sway did not start";
        std::string prefix = make_temp_dir("wayland-gone");
        desktop_test::WriteShow(prefix, c.mode);
        GlimviewOnSway show(sway, prefix);
        Image shot;
        auto background_at_corner = [&] {
            return sway.screenshot("HEADLESS-1", shot) && shot.width == 1920 && shot.pixels[2 * 1920 + 2] == kBackground;
        };
        EXPECT_TRUE(WaitFor([&] { return show.ended() || background_at_corner(); }, 30)) << c.name;
        EXPECT_FALSE(show.ended()) << c.name << ": " << show.wait().err;
        sway.kill_now();
        Clock::time_point killed = Clock::now();
        long long ended_ms = show.ms_after(killed);
        const RunResult& result = show.wait();
        EXPECT_FALSE(result.timed_out) << c.name;
        EXPECT_LT(ended_ms, 1000) << c.name;
        EXPECT_FALSE(result.signalled) << c.name << ": " << result.err;
        EXPECT_EQ(result.exit_code, 1) << c.name << ": " << result.err;
        EXPECT_NE(result.err.find("the Wayland compositor went away"), std::string::npos) << c.name << ": " << result.err;
        if (!HasFailure()) remove_tree(prefix);
    }
}

}  // namespace
}  // namespace wayland_test
