// What glimview says to the compositor during a show, read from libwayland's own trace
// (WAYLAND_DEBUG=1): a moving show sends only the areas that changed, one frame per frame
// callback, from a few buffers reused; a still show sends nothing once its picture is up.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "wayland_run.h"

namespace wayland_test {
namespace {

using namespace glim::testing;
using desktop_test::kBackground;
using desktop_test::WaitFor;

// Runs the show in `mode` on a 1920 x 1080 sway until its background is up, waits
// `seconds`, ends it with a key and returns the trace of the run.
std::vector<Request> TracedShow(int mode, int seconds) {
    SwayServer sway;
    EXPECT_TRUE(sway.running()) << "sway did not start";
    if (!sway.running()) return {};
    std::string prefix = make_temp_dir("wayland-trace");
    desktop_test::WriteShow(prefix, mode);
    GlimviewOnSway show(sway, prefix, {}, {"WAYLAND_DEBUG=1"});
    Image shot;
    EXPECT_TRUE(WaitFor([&] {
        return show.ended() || (sway.screenshot("HEADLESS-1", shot) && shot.width == 1920 && shot.pixels[2] == kBackground);
    }, 30));
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    EXPECT_EQ(sway.type({"-k", "a"}).exit_code, 0);
    const RunResult& result = show.wait();
    EXPECT_EQ(result.exit_code, 0) << result.err.substr(result.err.size() > 3000 ? result.err.size() - 3000 : 0);
    remove_tree(prefix);
    return Trace(result.err);
}

TEST(WaylandFrames, AMovingShowSendsTheChangedAreasOneFramePerCallbackFromReusedBuffers) {
    if (std::string missing = SwayServer::missing_tools(); !missing.empty())
        GTEST_SKIP() << missing << " is not installed (tools/install-deps.sh installs it)";
    std::vector<Request> trace = TracedShow(1, 3);
    std::map<std::string, int> commits;
    for (const Request& r : trace)
        if (r.sent && r.name == "commit") ++commits[r.object];
    ASSERT_FALSE(commits.empty());
    std::string show = std::max_element(commits.begin(), commits.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
    EXPECT_GT(commits[show], 60) << "three seconds of a moving show";

    std::string waiting;  // the frame callback of the last frame, until it is done
    int early = 0, whole = 0, parts = 0, buffers_made = 0;
    std::set<std::string> buffers_shown;
    for (const Request& r : trace) {
        if (r.sent && r.name == "create_buffer") ++buffers_made;
        if (!r.sent && r.object == waiting && r.name == "done") waiting.clear();
        if (!r.sent || r.object != show) continue;
        if (r.name == "frame") waiting = r.arguments.substr(r.arguments.find("wl_callback@"));
        if (r.name == "attach") {
            // A new frame waits for the callback of the one before.
            if (!waiting.empty()) ++early;
            buffers_shown.insert(r.arguments.substr(0, r.arguments.find(',')));
        }
        if (r.name == "damage_buffer") (r.arguments == "0, 0, 1920, 1080" ? whole : parts) += 1;
    }
    EXPECT_EQ(early, 0) << "frames committed before the compositor asked for them";
    EXPECT_GT(parts, 50);
    EXPECT_LE(whole, 4) << "the whole screen sent again and again";
    EXPECT_GE(buffers_shown.size(), 2u);
    EXPECT_LE(buffers_made, 4) << "buffers made anew instead of reused";
}

TEST(WaylandFrames, AStillShowSendsNothingOnceItsPictureIsUp) {
    if (std::string missing = SwayServer::missing_tools(); !missing.empty())
        GTEST_SKIP() << missing << " is not installed (tools/install-deps.sh installs it)";
    std::vector<Request> trace = TracedShow(3, 3);
    long long key_ms = -1, last_commit_ms = -1;
    for (const Request& r : trace) {
        // The key arrives as a key event, or with the keyboard's entry when it was down before.
        if (!r.sent && (r.name == "key" || r.name == "enter") && r.object.rfind("wl_keyboard@", 0) == 0) {
            key_ms = r.ms;
            break;
        }
        if (r.sent && r.name == "commit") last_commit_ms = r.ms;
    }
    ASSERT_GE(key_ms, 0) << "no key in the trace";
    ASSERT_GE(last_commit_ms, 0);
    // The background and the picture come within a second of the start; then silence.
    EXPECT_GE(key_ms - last_commit_ms, 1500);
}

}  // namespace
}  // namespace wayland_test
