// The real glimview, headless under scripts: what the screen shows in each case, how the
// show ends, and that nothing is left alive at the end of any run.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "tests/support/png_reader.h"
#include "tests/engine/picture_files.h"
#include "tests/support/headless.h"

namespace engine_test {
namespace {

using glim::testing::RunOptions;
using glim::testing::RunResult;

// A capture, read back.
struct Capture {
    glim::testing::Image image;
    int width = 0, height = 0;
    bool ok() const { return width > 0; }
    uint32_t at(int x, int y) const { return image.pixels[static_cast<size_t>(y) * width + x]; }
    int count(uint32_t colour) const {
        int n = 0;
        for (uint32_t p : image.pixels) n += p == colour;
        return n;
    }
};

Capture ReadCapture(const std::string& path) {
    Capture capture;
    if (glim::testing::read_png(path, capture.image)) {
        capture.width = capture.image.width;
        capture.height = capture.image.height;
    }
    return capture;
}

const uint32_t kBackground = 0x1E3C5A;  // bCol [30,60,90]

uint32_t Cells(int x, int y) { return Blocks(x, y, 16); }
uint32_t Quarters(int x, int y) { return FlatBlocks(x, y, 50); }

class ShowEndToEnd : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override { prefix_ = glim::testing::make_temp_dir("engine-e2e"); }
    void TearDown() override { glim::testing::remove_tree(prefix_); }

    int depth() const { return GetParam(); }
    std::string OnC(const std::string& relative) const { return prefix_ + "/drive_c/" + relative; }
    std::string Out(const std::string& name) const { return prefix_ + "/" + name; }

    void Settings(const std::string& vals, const std::string& bmp) {
        std::filesystem::create_directories(OnC("WINDOWS"));
        std::ofstream ini(OnC("WINDOWS/CONTROL.INI"));
        ini << "[Glimmerframes]\r\nbCol=[30,60,90]\r\nVals=" << vals << "\r\n";
        if (!bmp.empty()) ini << "Bmp=" << bmp << "\r\n";
    }

    // Runs the show under `script`; the program must end by itself (exit code 0, no "end"
    // reached) with nothing left alive.
    RunResult Show(const std::string& script, int width = 640, int height = 480) {
        RunOptions options;
        options.display = "headless:" + std::to_string(width) + "x" + std::to_string(height) +
                          "x" + std::to_string(depth());
        options.script = script;
        options.prefix = prefix_;
        options.environment = {"GLIM_LEAK_REPORT=1"};
        if (!clockStart_.empty()) options.environment.push_back("GLIM_CLOCK_START=" + clockStart_);
        RunResult result = glim::testing::run_program(glim::testing::build_path("glimview"), options);
        EXPECT_FALSE(result.timed_out);
        EXPECT_EQ(result.exit_code, 0) << result.err;
        EXPECT_EQ(result.err.find("leak:"), std::string::npos) << result.err;
        return result;
    }

    // The background as the display shows it: on 8 bits the nearest colour it has, which
    // is the colour most of the screen shows.
    uint32_t Background(const Capture& capture) const {
        if (depth() == 24) return kBackground;
        std::map<uint32_t, int> counts;
        for (int y = 0; y < capture.height; y += 4)
            for (int x = 0; x < capture.width; x += 4) ++counts[capture.at(x, y)];
        auto most = std::max_element(counts.begin(), counts.end(),
                                     [](const auto& a, const auto& b) { return a.second < b.second; });
        return most->first;
    }

    // The capture shows `rule` at (x, y): exactly on 24 bits, within a small distance where
    // a palette display had to reduce the colours.
    ::testing::AssertionResult Shows(const Capture& capture, int x, int y, int width, int height,
                                     const PixelRule& rule) const {
        auto near = [this](uint32_t a, uint32_t b) { return Near(a, b); };
        for (int py = 0; py < height; ++py)
            for (int px = 0; px < width; ++px)
                if (!ShowsStretched(capture.at(x + px, y + py), rule, px, py, near))
                    return ::testing::AssertionFailure()
                           << "pixel " << px << "," << py << " shows " << std::hex
                           << capture.at(x + px, y + py) << " for " << rule(px, py);
        return ::testing::AssertionSuccess();
    }
    bool Near(uint32_t a, uint32_t b) const {
        if (depth() == 24) return a == b;
        for (int shift : {0, 8, 16}) {
            int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
            if (d < -24 || d > 24) return false;
        }
        return true;
    }

    std::string prefix_;
    std::string clockStart_;  // GLIM_CLOCK_START of the next runs, when not empty
};

// The bounding box of everything that is not the background. On a palette display the
// first picture's palette comes with a background rectangle drawn with the black pen, so
// black on the screen's border counts as background there.
struct Box {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
};
Box Drawn(const Capture& capture, uint32_t background, bool blackBorder) {
    Box box;
    for (int y = 0; y < capture.height; ++y)
        for (int x = 0; x < capture.width; ++x) {
            uint32_t p = capture.at(x, y);
            bool border = x == 0 || y == 0 || x == capture.width - 1 || y == capture.height - 1;
            if (p == background || (blackBorder && border && p == 0)) continue;
            box.left = std::min(box.left, x);
            box.top = std::min(box.top, y);
            box.right = std::max(box.right, x + 1);
            box.bottom = std::max(box.bottom, y + 1);
        }
    return box;
}

TEST_P(ShowEndToEnd, UnconfiguredOrMissingPictureShowsAMessageAndEnds) {
    struct Case {
        const char* label;
        std::string bmp;
    };
    const Case cases[] = {{"default", ""}, {"deleted", "C:\\PICS\\GONE.BMP"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        WriteBmp24(OnC("PICS/OTHER.BMP"), 50, 50, Cells);
        Settings("[3,3,1,0]", c.bmp);
        Show("300 capture " + Out("message.png") + "\n400 key Return\n10000 end\n");
        Capture capture = ReadCapture(Out("message.png"));
        ASSERT_TRUE(capture.ok());
        // A dialog stands in the screen's middle region, the rest is background.
        Box box = Drawn(capture, Background(capture), depth() == 8);
        EXPECT_GT(box.width(), 100);
        EXPECT_GT(box.height(), 40);
        EXPECT_GT(box.left, 0);
        EXPECT_LT(box.right, 640);
    }
}

TEST_P(ShowEndToEnd, SimpleViewerShowsASmallPictureCentredAtItsOwnSize) {
    WriteBmp24(OnC("PICS/SMALL.BMP"), 200, 100, depth() == 24 ? Cells : Quarters);
    Settings("[3,3,1,0]", "C:\\PICS\\SMALL.BMP");
    Show("500 capture " + Out("small.png") + "\n600 key Space\n10000 end\n");
    Capture capture = ReadCapture(Out("small.png"));
    ASSERT_TRUE(capture.ok());
    EXPECT_TRUE(Shows(capture, 220, 190, 200, 100, depth() == 24 ? Cells : Quarters));
    Box box = Drawn(capture, Background(capture), depth() == 8);
    EXPECT_EQ(box.left, 220);
    EXPECT_EQ(box.top, 190);
    EXPECT_EQ(box.width(), 200);
    EXPECT_EQ(box.height(), 100);
}

TEST_P(ShowEndToEnd, SimpleViewerFitsALargePictureToTheScreenAtTheOrigin) {
    auto big = [this](int x, int y) { return depth() == 24 ? Blocks(x, y, 64) : FlatBlocks(x, y, 64); };
    WriteBmp24(OnC("PICS/BIG.BMP"), 1024, 768, big);
    Settings("[3,3,1,0]", "C:\\PICS\\BIG.BMP");
    Show("500 capture " + Out("big.png") + "\n600 key Space\n10000 end\n");
    Capture capture = ReadCapture(Out("big.png"));
    ASSERT_TRUE(capture.ok());
    // 0.625 of the source: the middle of every block lands in that block's colour.
    int wrong = 0;
    for (int by = 0; by < 768 / 64; ++by)
        for (int bx = 0; bx < 1024 / 64; ++bx) {
            int sx = bx * 64 + 32, sy = by * 64 + 32;
            if (!Near(big(sx, sy), capture.at(sx * 640 / 1024, sy * 480 / 768))) ++wrong;
        }
    EXPECT_EQ(wrong, 0);
    EXPECT_TRUE(Near(capture.at(0, 0), big(0, 0)));
    EXPECT_TRUE(Near(capture.at(639, 479), big(1023, 767)));
}

TEST_P(ShowEndToEnd, TraverseSweepsInFourPixelStepsWipesBehindAndWrapsToTheTop) {
    WriteBmp24(OnC("PICS/TALL.BMP"), 300, 400, depth() == 24 ? Cells : Quarters);
    Settings("[1,5,1,0]", "C:\\PICS\\TALL.BMP");
    std::string script;
    for (int ms : {1000, 1100, 20000, 35000})
        script += std::to_string(ms) + " capture " + Out("t" + std::to_string(ms) + ".png") + "\n";
    Show(script + "35100 key Space\n60000 end\n");

    std::vector<Box> boxes;
    for (int ms : {1000, 1100, 20000, 35000}) {
        SCOPED_TRACE(ms);
        Capture capture = ReadCapture(Out("t" + std::to_string(ms) + ".png"));
        ASSERT_TRUE(capture.ok());
        // Only the picture is on screen: every strip it left is wiped, its first four
        // columns on the trailing side too.
        Box box = Drawn(capture, Background(capture), depth() == 8);
        EXPECT_EQ(box.height(), 400);
        EXPECT_EQ(box.top % 4, 0);
        EXPECT_LE(box.width(), 300);
        EXPECT_GE(box.width(), 296 - 4);
        boxes.push_back(box);
    }
    // The first sweep, moving right in steps of 4.
    EXPECT_EQ(boxes[0].top, 0);
    EXPECT_EQ(boxes[1].top, 0);
    int moved = boxes[1].left - boxes[0].left;
    EXPECT_GT(moved, 0);
    EXPECT_EQ(moved % 4, 0);
    // Some sweeps further down, then cleared and back near the top.
    EXPECT_GT(boxes[2].top, 20);
    EXPECT_LT(boxes[3].top, boxes[2].top);
}

TEST_P(ShowEndToEnd, BilliardStartsAtTheLeftAndLeavesBlackTrails) {
    WriteBmp24(OnC("PICS/BALL.BMP"), 200, 100, depth() == 24 ? Cells : Quarters);
    Settings("[2,5,1,0]", "C:\\PICS\\BALL.BMP");
    Show("100 capture " + Out("b100.png") + "\n1000 capture " + Out("b1000.png") +
         "\n1100 key Space\n10000 end\n");
    Capture early = ReadCapture(Out("b100.png")), later = ReadCapture(Out("b1000.png"));
    ASSERT_TRUE(early.ok());
    ASSERT_TRUE(later.ok());
    Box start = Drawn(early, Background(early), depth() == 8);
    EXPECT_LE(start.left, 8);
    EXPECT_GE(start.height(), 100);
    // Trails in black on a background that is not black.
    EXPECT_NE(Background(later), 0x000000u);
    EXPECT_GT(later.count(0x000000), 100);
}

TEST_P(ShowEndToEnd, ModesZeroAndTenKeepTheBackground) {
    for (const char* vals : {"[0,3,1,0]", "[10,3,1,0]"}) {
        SCOPED_TRACE(vals);
        WriteBmp24(OnC("PICS/ROSE.BMP"), 200, 100, Cells);
        Settings(vals, "C:\\PICS\\ROSE.BMP");
        Show("500 capture " + Out("still.png") + "\n600 key Space\n10000 end\n");
        Capture capture = ReadCapture(Out("still.png"));
        ASSERT_TRUE(capture.ok());
        EXPECT_EQ(capture.count(Background(capture)), 640 * 480);
    }
}

TEST_P(ShowEndToEnd, RandomOrderKeepsOnePictureForTheWholeShow) {
    const uint32_t colours[] = {0xFF0000, 0x00FF00, 0xFFFF00, 0xFFFFFF, 0x00FFFF};
    for (int i = 0; i < 5; ++i) {
        uint32_t colour = colours[i];
        WriteBmp24(OnC("PICS/P" + std::to_string(i) + ".BMP"), 64, 48,
                   [colour](int, int) { return colour; });
    }
    Settings("[3,3,1,2]", "C:\\PICS\\P0.BMP");
    std::string script;
    for (int i = 0; i < 5; ++i)
        script += std::to_string(300 + i * 700) + " capture " + Out("r" + std::to_string(i) + ".png") + "\n";
    Show(script + "3500 key Space\n10000 end\n");
    uint32_t first = 0;
    for (int i = 0; i < 5; ++i) {
        Capture capture = ReadCapture(Out("r" + std::to_string(i) + ".png"));
        ASSERT_TRUE(capture.ok());
        if (i == 0) first = capture.at(320, 240);
        EXPECT_EQ(capture.at(320, 240), first) << "capture " << i;
    }
    EXPECT_NE(first, Background(ReadCapture(Out("r0.png"))));
}

// With random order the single-picture modes show a pick from the chosen picture's
// directory; shows started at other times of day pick other pictures.
TEST_P(ShowEndToEnd, RandomOrderShowsAPickFromTheDirectoryInModesOneToThree) {
    const uint32_t colours[] = {0xFF0000, 0x00FF00, 0xFFFF00, 0xFFFFFF, 0x00FFFF};
    for (int i = 0; i < 5; ++i) {
        uint32_t colour = colours[i];
        WriteBmp24(OnC("PICS/P" + std::to_string(i) + ".BMP"), 64, 48, [colour](int, int) { return colour; });
    }
    for (int mode = 1; mode <= 3; ++mode) {
        SCOPED_TRACE(mode);
        Settings("[" + std::to_string(mode) + ",5,1,2]", "C:\\PICS\\P0.BMP");
        std::set<uint32_t> shown;
        for (int start : {0, 1, 2, 3, 4, 5}) {
            clockStart_ = std::to_string(36000 + start);
            Show("300 capture " + Out("pick.png") + "\n400 key Space\n10000 end\n");
            Capture capture = ReadCapture(Out("pick.png"));
            ASSERT_TRUE(capture.ok());
            // The picture's colour is the commonest one besides the background and black trails.
            std::map<uint32_t, int> counts;
            for (uint32_t p : capture.image.pixels) ++counts[p];
            counts.erase(Background(capture));
            counts.erase(0x000000);
            ASSERT_FALSE(counts.empty());
            auto most = std::max_element(counts.begin(), counts.end(),
                                         [](const auto& a, const auto& b) { return a.second < b.second; });
            auto picked = std::find_if(std::begin(colours), std::end(colours),
                                       [&](uint32_t c) { return Near(c, most->first); });
            ASSERT_NE(picked, std::end(colours)) << std::hex << most->first;
            shown.insert(*picked);
        }
        EXPECT_GE(shown.size(), 2u) << "the pick differs from start to start";
    }
    clockStart_.clear();
}

TEST_P(ShowEndToEnd, AKeyEndsAnUnprotectedShowWithoutAMessage) {
    WriteBmp24(OnC("PICS/ROSE.BMP"), 200, 100, Cells);
    Settings("[3,3,1,0]", "C:\\PICS\\ROSE.BMP");
    RunResult result = Show("400 key Space\n10000 end\n");
    EXPECT_EQ(result.exit_code, 0);
}

INSTANTIATE_TEST_SUITE_P(Depths, ShowEndToEnd, ::testing::Values(24, 8),
                         [](const auto& info) { return "Bits" + std::to_string(info.param); });

}  // namespace
}  // namespace engine_test
