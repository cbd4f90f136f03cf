// The six modes that walk through the directory, in the real glimview headless under
// scripts at 24 and 8 bits: series of captures read back and compared with where each
// picture must stand and when it must come.
#include "samples/gif_writer.h"
#include "samples/jpeg_writer.h"
#include "tests/engine/end_to_end_fixture.h"
#include "tests/support/depth_names.h"

namespace engine_test {
namespace {

const uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kYellow = 0xFFFF00;

class MultiPictureEndToEnd : public ShowEndToEnd {
protected:
    void Flat(const std::string& name, int width, int height, uint32_t colour) {
        WriteBmp24(OnC("PICS/" + name), width, height, [colour](int, int) { return colour; });
    }
    // Captures every `every` ms from `from` to `to`, then a key ends the show.
    std::vector<Capture> Series(int from, int to, int every) {
        std::string script;
        for (int ms = from; ms <= to; ms += every)
            script += std::to_string(ms) + " capture " + Out("s" + std::to_string(ms) + ".png") + "\n";
        Show(script + std::to_string(to + 100) + " key Space\n" + std::to_string(to + 5000) + " end\n");
        std::vector<Capture> captures;
        for (int ms = from; ms <= to; ms += every) {
            captures.push_back(ReadCapture(Out("s" + std::to_string(ms) + ".png")));
            EXPECT_TRUE(captures.back().ok()) << ms;
        }
        return captures;
    }
    // The background as shown: the commonest colour of two rows near the top and bottom
    // edges (a large picture may cover most of the screen; the edge rows themselves may
    // carry the black frame a new palette brings at 8 bits).
    uint32_t Backdrop(const Capture& capture) const {
        std::map<uint32_t, int> counts;
        for (int y : {2, capture.height - 3})
            for (int x = 0; x < capture.width; ++x) ++counts[capture.at(x, y)];
        return std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
                   return a.second < b.second;
               })->first;
    }
    Box Picture(const Capture& capture) const {
        return Drawn(capture, Backdrop(capture), depth() == 8);
    }
    // Within a small distance, also at 24 bits (for JPEG pictures).
    static bool Close(uint32_t a, uint32_t b) {
        for (int shift : {0, 8, 16})
            if (std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF)) > 24) return false;
        return true;
    }
    // Pixels near `rgb` in the capture's rectangle.
    int CountNear(const Capture& capture, uint32_t rgb, int left = 0, int top = 0, int right = 640,
             int bottom = 480) const {
        int n = 0;
        for (int y = top; y < bottom; y += 2)
            for (int x = left; x < right; x += 2) n += Near(capture.at(x, y), rgb);
        return n;
    }
};

TEST_P(MultiPictureEndToEnd, TelescopeHoldsTheFinishedPictureForTwoSeconds) {
    Flat("A.BMP", 640, 480, kRed);
    Flat("B.BMP", 640, 480, kGreen);
    Settings("[4,5,1,0]", "C:\\PICS\\A.BMP");
    std::vector<Capture> captures = Series(5000, 11000, 100);
    // The longest run of captures showing the picture at its finished size, 575 x 431 and
    // up to 4 pixels (one step) wider, in the middle.
    int run = 0, longest = 0;
    for (const Capture& capture : captures) {
        Box box = Picture(capture);
        bool finished = box.width() >= 575 && box.width() <= 579 && box.height() >= 431 &&
                        box.height() <= 434 && std::abs(box.left + box.right - 640) <= 1;
        run = finished ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    EXPECT_GE(longest, 19);
    EXPECT_LE(longest, 21);
    // Then the next picture starts small.
    EXPECT_GT(CountNear(captures.back(), kGreen), 0);
}

// A 640 x 480 picture shows 575 wide: it grows from 575 - 517 by 5 pixels a step (three steps
// between captures 50 ms apart), turns at 575 + 233, wider than the screen for about 67 steps,
// shrinks back to about a tenth and grows to its finished size.
TEST_P(MultiPictureEndToEnd, TelescopeGrowsPastTheScreenShrinksBackAndGrowsToItsSize) {
    Flat("A.BMP", 640, 480, kRed);
    Flat("B.BMP", 640, 480, kGreen);
    Settings("[4,5,1,0]", "C:\\PICS\\A.BMP");
    std::vector<int> widths;  // of the red picture, in every capture
    for (const Capture& capture : Series(50, 8000, 50)) {
        int left = capture.width, right = 0;
        for (int y = 0; y < capture.height; y += 4)
            for (int x = 0; x < capture.width; ++x)
                if (Near(capture.at(x, y), kRed)) left = std::min(left, x), right = std::max(right, x + 1);
        widths.push_back(std::max(right - left, 0));
    }
    ASSERT_EQ(widths.size(), 160u);
    EXPECT_EQ(widths[0], 575 - 517 + 5);  // the first step
    auto full = std::find(widths.begin(), widths.end(), 640);
    ASSERT_NE(full, widths.end());
    auto past = std::find_if(full, widths.end(), [](int w) { return w < 640; });
    const long over = past - full;
    EXPECT_GE(over, 21);
    EXPECT_LE(over, 23);
    // The way back mirrors the way out, to within a step.
    for (int k = 1; k <= 30; ++k) EXPECT_LE(std::abs(*(full - k) - *(past + k - 1)), 5) << k;
    auto smallest = std::min_element(past, widths.end());
    EXPECT_GE(*smallest, 50);
    EXPECT_LE(*smallest, 66);
    EXPECT_GE(widths.back(), 575);
    EXPECT_LE(widths.back(), 579);
}

TEST_P(MultiPictureEndToEnd, SequencedPutsPictureZeroInTheUpperHalfAndPictureOneInTheLower) {
    struct Case {
        int rows, y0, y1;
    };
    const Case cases[] = {{300, 0, 240}, {100, 70, 310}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        std::filesystem::remove_all(OnC("PICS"));
        Flat("A.BMP", c.rows * 4 / 3, c.rows, kRed);
        Flat("B.BMP", c.rows * 4 / 3, c.rows, kGreen);
        Settings("[5,5,1,0]", "C:\\PICS\\A.BMP");
        const int h = c.rows > 240 ? 240 : c.rows;
        std::vector<Capture> captures = Series(500, 500, 100);
        const Capture& capture = captures[0];
        // Picture 0 has come some 120 pixels in from the left, picture 1 from the right.
        Box both = Picture(capture);
        EXPECT_EQ(both.top, c.y0);
        EXPECT_EQ(both.bottom, c.y1 + h);
        // At 8 bits the display holds one picture's palette: picture 1 in both halves.
        uint32_t below = depth() == 24 ? kGreen : kRed;
        EXPECT_GT(CountNear(capture, kRed, 0, c.y0, 320, c.y0 + h), 100);
        EXPECT_EQ(CountNear(capture, kRed, 320, c.y1, 640, c.y1 + h) > 100, depth() == 8);
        EXPECT_GT(CountNear(capture, below, 320, c.y1, 640, c.y1 + h), 100);
    }
}

TEST_P(MultiPictureEndToEnd, SideShowEntersFromOutsideAndLeavesNothingBehind) {
    Flat("A.BMP", 200, 100, kRed);
    Flat("B.BMP", 200, 100, kGreen);
    Settings("[8,5,1,0]", "C:\\PICS\\A.BMP");
    std::vector<Capture> captures = Series(50, 4500, 50);
    // Enters at the left edge, a few steps of 4 pixels in.
    Box first = Picture(captures[0]);
    EXPECT_EQ(first.left, 0);
    EXPECT_LT(first.width(), 40);
    EXPECT_EQ(first.top, 190);
    bool leaving = false, cleared = false;
    for (const Capture& capture : captures) {
        Box box = Picture(capture);
        EXPECT_LE(box.width(), 200);  // never a trace beside the picture
        if (box.right == 640 && box.width() < 100 && CountNear(capture, kRed) > 0) leaving = true;
        if (leaving && CountNear(capture, kRed) == 0) {
            cleared = true;
            EXPECT_TRUE(box.width() < 0 || (box.left == 0 && box.width() < 40));
            break;
        }
    }
    EXPECT_TRUE(leaving);
    EXPECT_TRUE(cleared);
}

TEST_P(MultiPictureEndToEnd, TimedModesShowTheFirstPictureAtOnceAndTheNextAfterTheInterval) {
    for (int mode : {6, 7, 9}) {
        for (int value : {1, 3}) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << " value " << value);
            Flat("A.BMP", 320, 240, kRed);
            Flat("B.BMP", 320, 240, kGreen);
            Settings("[" + std::to_string(mode) + "," + std::to_string(value) + ",1,0]",
                     "C:\\PICS\\A.BMP");
            const int every = 100;
            std::vector<Capture> captures = Series(every, (value + 1) * 1000 + 2200, every);
            // When A first shows, when it stands whole, and when B first shows.
            int a = -1, whole = -1, b = -1;
            for (size_t i = 0; i < captures.size(); ++i) {
                int ms = every * (1 + static_cast<int>(i));
                int red = CountNear(captures[i], kRed), green = CountNear(captures[i], kGreen);
                if (a < 0 && red > 0) a = ms;
                if (whole < 0 && red >= 160 * 120 - 200) whole = ms;
                if (b < 0 && green > 0) b = ms;
            }
            EXPECT_EQ(a, every);
            ASSERT_GT(whole, 0);
            // Implosion reveals over some 92 steps; the interval starts once it is whole.
            if (mode == 9) {
                EXPECT_GT(whole, 1000);
            }
            EXPECT_GE(b - whole, (value + 1) * 1000 - every);
            EXPECT_LE(b - whole, (value + 1) * 1000 + every);
        }
    }
}

TEST_P(MultiPictureEndToEnd, TileDisplayFillsSixTilesAndTheSeventhPictureTakesTheFirst) {
    // P1 is 4:3 and tall enough to fill its tile's height: 320 x 240, over the next tile.
    const uint32_t colours[] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
    Flat("P1.BMP", 400, 300, colours[0]);
    for (int i = 1; i < 7; ++i) Flat("P" + std::to_string(i + 1) + ".BMP", 100, 100, colours[i]);
    Settings("[7,1,1,0]", "C:\\PICS\\P1.BMP");
    std::vector<Capture> captures = Series(1000, 13000, 12000);
    const Capture &first = captures[0], &seventh = captures[1];
    EXPECT_GT(CountNear(first, colours[0], 0, 0, 320, 240), 160 * 120 - 10);
    EXPECT_EQ(Picture(first).right, 320);
    EXPECT_EQ(Picture(first).bottom, 240);
    // 100 x 100 pictures centred on cleared tiles at x = 0, 213, 426 and y = 0, 240. At 8
    // bits each new palette clears the screen first, so only the newest one stays.
    const int left[] = {0, 213, 426, 0, 213, 426}, top[] = {0, 0, 0, 240, 240, 240};
    for (int k = 1; k < 7; ++k) {
        SCOPED_TRACE(k);
        int tile = k % 6;
        int shown = CountNear(seventh, colours[k], left[tile] + 56, top[tile] + 70, left[tile] + 156,
                         top[tile] + 170);
        if (depth() == 24 || k == 6) {
            EXPECT_EQ(shown, 50 * 50);
        }
        EXPECT_EQ(CountNear(seventh, colours[k], left[tile], top[tile], left[tile] + 213,
                       top[tile] + 68), 0);
    }
    EXPECT_EQ(CountNear(seventh, colours[0]), 0);
}

TEST_P(MultiPictureEndToEnd, ImplosionRevealsAFullScreenPictureInAboutNinetyTwoSteps) {
    Flat("A.BMP", 640, 480, kRed);
    Flat("B.BMP", 640, 480, kGreen);
    Settings("[9,1,1,0]", "C:\\PICS\\A.BMP");
    const int every = 50;
    std::vector<Capture> captures = Series(every, 4500, every);
    // How far A's top-left quarter ellipse reaches along the top row and down the left
    // column (until it meets the others), and when B's reveal begins.
    struct Reach {
        int ms, across, down;
    };
    std::vector<Reach> reaches;
    int next = -1;
    for (size_t i = 0; i < captures.size() && next < 0; ++i) {
        const Capture& capture = captures[i];
        int ms = every * (1 + static_cast<int>(i));
        if (CountNear(capture, kGreen) > 0) next = ms;
        int across = 0, down = 0;
        while (across < 640 && Near(capture.at(across, 0), kRed)) ++across;
        while (down < 480 && Near(capture.at(0, down), kRed)) ++down;
        if (across > 0 && across < 300 && down < 220) reaches.push_back({ms, across, down});
    }
    ASSERT_GT(next, 0);
    ASSERT_GE(reaches.size(), 10u);
    // The reveal runs one step a frame, with ellipses from 80 x 60 growing by 9 x 7 a
    // step: their halves by 4.5 x 3.5.
    const Reach& first = reaches.front();
    const Reach& last = reaches.back();
    const double frame = 1000.0 / 60;
    double steps = (last.ms - first.ms) / frame;
    double firstStep = (first.across - 40) / 4.5;
    EXPECT_NEAR((last.across - first.across) / steps, 4.5, 0.2);
    EXPECT_NEAR((last.down - first.down) / steps, 3.5, 0.2);
    EXPECT_NEAR(first.down, 30 + 3.5 * firstStep, 2);
    // The reveal ends on its 92nd step (91 to 93 with the ellipse's rasterisation); the
    // interval of 2 s starts then, and B's reveal after it.
    double revealStart = first.ms - firstStep * frame;
    EXPECT_GE(next - revealStart, 91 * frame + 2000 - every);
    EXPECT_LE(next - revealStart, 93 * frame + 2000 + every + 2 * frame);
}

TEST_P(MultiPictureEndToEnd, ADirectoryWithOnePictureShowsItAgainAndAgainInEveryMode) {
    for (int mode : {4, 5, 6, 7, 8, 9}) {
        SCOPED_TRACE(mode);
        std::filesystem::remove_all(OnC("PICS"));
        Flat("ONLY.BMP", 96, 72, kRed);
        Settings("[" + std::to_string(mode) + ",5,1,0]", "C:\\PICS\\ONLY.BMP");
        std::vector<Capture> captures = Series(1000, 20000, 1000);
        int showing = 0;
        for (const Capture& capture : captures) showing += CountNear(capture, kRed) > 0;
        EXPECT_GE(showing, 15);
    }
}

TEST_P(MultiPictureEndToEnd, RandomOrderNeverShowsTheSamePictureTwiceInARow) {
    const uint32_t colours[] = {kRed, kGreen, kYellow};
    for (int i = 0; i < 3; ++i) Flat(std::string(1, 'A' + i) + ".BMP", 160, 120, colours[i]);
    Settings("[6,1,1,2]", "C:\\PICS\\A.BMP");
    std::vector<Capture> captures = Series(1000, 25000, 2000);
    int last = -1;
    int seen[3] = {0, 0, 0};
    for (const Capture& capture : captures) {
        int shown = -1;
        for (int i = 0; i < 3; ++i)
            if (Near(capture.at(320, 240), colours[i])) shown = i;
        ASSERT_GE(shown, 0);
        EXPECT_NE(shown, last);
        last = shown;
        ++seen[shown];
    }
    for (int count : seen) EXPECT_GT(count, 0);
}

TEST_P(MultiPictureEndToEnd, AllThreeFileTypesTakeTheirTurn) {
    Flat("A.BMP", 160, 120, kRed);
    samples::Image green;
    green.width = 160, green.height = 120;
    green.pixels.assign(160 * 120, samples::Rgb{0, 255, 0});
    ASSERT_TRUE(samples::write_jpeg(OnC("PICS/B.JPG"), green, {}));
    std::vector<uint8_t> indices(160 * 120, 1);
    ASSERT_TRUE(samples::write_gif(OnC("PICS/C.GIF"), 160, 120, {{0, 0, 0}, {255, 255, 0}},
                                   indices, false));
    Settings("[6,1,4,0]", "C:\\PICS\\A.BMP");
    std::vector<Capture> captures = Series(1000, 13000, 2000);
    const uint32_t expected[] = {kRed, kGreen, kYellow, kRed, kGreen, kYellow, kRed};
    for (size_t i = 0; i < captures.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(Close(captures[i].at(320, 240), expected[i]))
            << std::hex << captures[i].at(320, 240);
    }
}

// tools/run.sh's show without a display: captures of all nine modes, each showing pictures.
TEST(DemoScript, WritesCapturesOfAllNineModesHeadless) {
    std::string work = glim::testing::make_temp_dir("demo-script");
    glim::testing::RunOptions options;
    options.display = "headless:640x480x24";
    options.prefix = work;
    options.arguments = {glim::testing::source_path("tools/demo.sh"), glim::testing::build_path("")};
    options.environment = {"GLIM_DEMO_OUT=" + work + "/captures", "GLIM_DEMO_PREFIX=" + work + "/prefix",
                           "GLIM_DEMO_TIMES=1500"};
    options.timeout_seconds = 120;
    glim::testing::RunResult result = glim::testing::run_program("/bin/bash", options);
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(result.err, "");
    for (int mode = 1; mode <= 9; ++mode) {
        SCOPED_TRACE(mode);
        std::string path = work + "/captures/mode" + std::to_string(mode) + "-1500ms.png";
        EXPECT_NE(result.out.find(path), std::string::npos);
        Capture capture = ReadCapture(path);
        ASSERT_TRUE(capture.ok());
        EXPECT_LT(capture.count(0x101830), 640 * 480 * 9 / 10);  // bCol [16,24,48]: a picture shows
    }
    // Each GIF and JPEG sample's last capture shows the picture, not the logo of a load in progress.
    for (const char* name : {"meadow", "eveninil", "hills", "wintergr", "lakeprog", "tulipsx6"}) {
        SCOPED_TRACE(name);
        Capture capture = ReadCapture(work + "/captures/" + name + "-2500ms.png");
        ASSERT_TRUE(capture.ok());
        EXPECT_LT(capture.count(0x101830), 640 * 480 * 9 / 10);
    }
    glim::testing::remove_tree(work);
}

INSTANTIATE_TEST_SUITE_P(Depths, MultiPictureEndToEnd, ::testing::Values(24, 8), glim::testing::DepthName);

}  // namespace
}  // namespace engine_test
