// The real glimview, headless under scripts: what the screen shows in each case, how the
// show ends, and that nothing is left alive at the end of any run.
#include <set>

#include "tests/engine/end_to_end_fixture.h"
#include "tests/support/depth_names.h"

namespace engine_test {
namespace {

uint32_t Cells(int x, int y) { return Blocks(x, y, 16); }
// Coarser blocks for the runs at depth 8; a 200 x 100 picture holds four by two of them.
uint32_t Quarters(int x, int y) { return FlatBlocks(x, y, 50); }

TEST_P(ShowEndToEnd, UnconfiguredOrMissingPictureShowsAMessageAndEnds) {
    struct Case {
        const char* label;
        std::string bmp;
    };
    const Case cases[] = {{"default", ""}, {"deleted", "C:\\PICS\\GONE.BMP"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Neither case names this file. It makes the PICS directory exist with a picture in it, so
        // the message is caused by the setting and not by an empty disk.
        WriteBmp24(OnC("PICS/OTHER.BMP"), 50, 50, Cells);
        Settings("[3,3,1,0]", c.bmp);
        // The capture has to come before Return, which answers the dialog; "end" at 10000 lies far
        // behind both.
        Show("300 capture " + Out("message.png") + "\n400 key Return\n10000 end\n");
        Capture capture = ReadCapture(Out("message.png"));
        ASSERT_TRUE(capture.ok());
        // A dialog stands in the screen's middle region, the rest is background.
        Box box = Drawn(capture, Background(capture), depth() == 8);
        // The bounds are loose on purpose: they tell a dialog from an empty screen and from
        // something that fills the full width, without fixing its exact size.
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
    // Centred on 640 x 480: (640 - 200) / 2 = 220 and (480 - 100) / 2 = 190.
    EXPECT_TRUE(Shows(capture, 220, 190, 200, 100, depth() == 24 ? Cells : Quarters));
    // The comparison above looks only inside the picture's rectangle. The box around everything
    // drawn also proves that nothing was drawn outside it.
    Box box = Drawn(capture, Background(capture), depth() == 8);
    EXPECT_EQ(box.left, 220);
    EXPECT_EQ(box.top, 190);
    EXPECT_EQ(box.width(), 200);
    EXPECT_EQ(box.height(), 100);
}

TEST_P(ShowEndToEnd, SimpleViewerFitsALargePictureToTheScreenAtTheOrigin) {
    auto big = [this](int x, int y) { return depth() == 24 ? Blocks(x, y, 64) : FlatBlocks(x, y, 64); };
    // 1024 x 768 has the same proportions as the screen, so one factor, 640 / 1024 = 480 / 768 =
    // 0.625, fills it completely. A block of 64 pixels comes out 40 pixels wide.
    WriteBmp24(OnC("PICS/BIG.BMP"), 1024, 768, big);
    Settings("[3,3,1,0]", "C:\\PICS\\BIG.BMP");
    Show("500 capture " + Out("big.png") + "\n600 key Space\n10000 end\n");
    Capture capture = ReadCapture(Out("big.png"));
    ASSERT_TRUE(capture.ok());
    // 0.625 of the source: the middle of every block lands in that block's colour.
    int wrong = 0;
    for (int by = 0; by < 768 / 64; ++by)
        for (int bx = 0; bx < 1024 / 64; ++bx) {
            // Block 1 has its middle at 96, which lands on 96 x 640 / 1024 = 60, halfway through
            // screen columns 40 to 79. Staying away from the block edges keeps the check
            // independent of how scaling treats them.
            int sx = bx * 64 + 32, sy = by * 64 + 32;
            if (!Near(big(sx, sy), capture.at(sx * 640 / 1024, sy * 480 / 768))) ++wrong;
        }
    EXPECT_EQ(wrong, 0);
    EXPECT_TRUE(Near(capture.at(0, 0), big(0, 0)));
    // The two opposite corners show that the picture starts at the origin and reaches the last
    // pixel.
    EXPECT_TRUE(Near(capture.at(639, 479), big(1023, 767)));
}

TEST_P(ShowEndToEnd, TraverseSweepsInFourPixelStepsWipesBehindAndWrapsToTheTop) {
    WriteBmp24(OnC("PICS/TALL.BMP"), 300, 400, depth() == 24 ? Cells : Quarters);
    // Mode 1 at speed 5, the speed for which SpeedStep gives 4 pixels per move.
    Settings("[1,5,1,0]", "C:\\PICS\\TALL.BMP");
    std::string script;
    // The first two captures are 100 ms apart so that they fall within one sweep; the other two
    // are far enough along to catch the descent and the restart. The key at 35100 must follow the
    // last capture.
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
        // The picture also moves down by whole steps of 4, so its top row is a multiple of 4 in
        // every sweep.
        EXPECT_EQ(box.top % 4, 0);
        EXPECT_LE(box.width(), 300);
        // At least 292 of the 300 columns must show. The upper limit of 300 is what catches a
        // strip left unwiped, since that would widen the box.
        EXPECT_GE(box.width(), 296 - 4);
        boxes.push_back(box);
    }
    // The first sweep, moving right in steps of 4.
    EXPECT_EQ(boxes[0].top, 0);
    EXPECT_EQ(boxes[1].top, 0);
    int moved = boxes[1].left - boxes[0].left;
    // How many steps fit between the two captures is left open; only the direction and the step
    // size are fixed.
    EXPECT_GT(moved, 0);
    EXPECT_EQ(moved % 4, 0);
    // Some sweeps further down, then cleared and back near the top.
    EXPECT_GT(boxes[2].top, 20);
    // The top only grows while the sweeps work their way down, so a smaller value at 35 seconds
    // than at 20 means the traverse has begun again.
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
    // An early capture, while the picture has moved no more than a few pixels from the left edge.
    EXPECT_LE(start.left, 8);
    // A lower bound and not an exact height, because a trail may already add rows to the picture's
    // 100.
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
        // All 307200 pixels have the background colour, so neither the picture nor a message was
        // drawn.
        EXPECT_EQ(capture.count(Background(capture)), 640 * 480);
    }
}

TEST_P(ShowEndToEnd, RandomOrderKeepsOnePictureForTheWholeShow) {
    // Each file gets one flat colour of its own, so a single pixel in the middle of the screen
    // tells which picture is showing.
    const uint32_t colours[] = {0xFF0000, 0x00FF00, 0xFFFF00, 0xFFFFFF, 0x00FFFF};
    for (int i = 0; i < 5; ++i) {
        uint32_t colour = colours[i];
        WriteBmp24(OnC("PICS/P" + std::to_string(i) + ".BMP"), 64, 48,
                   [colour](int, int) { return colour; });
    }
    // The last number holds flag bits: 2 sets the random order and leaves protection (1) off, so
    // the key can end the show without a prompt.
    Settings("[3,3,1,2]", "C:\\PICS\\P0.BMP");
    std::string script;
    // Captures at 300, 1000, 1700, 2400 and 3100, all before the key at 3500.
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
    // Five captures of an empty screen would agree with each other too; this rules them out.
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
        // Only the start time differs between these six shows, so a different pick can come from
        // nothing else in the setup.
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
            // With no colour left, max_element would return the end iterator, and reading through
            // it below would be undefined.
            ASSERT_FALSE(counts.empty());
            auto most = std::max_element(counts.begin(), counts.end(),
                                         [](const auto& a, const auto& b) { return a.second < b.second; });
            // The captured colour may be slightly off, so the nearby entry from the table is what
            // gets recorded. Otherwise two shades of one picture could count as two picks.
            auto picked = std::find_if(std::begin(colours), std::end(colours),
                                       [&](uint32_t c) { return Near(c, most->first); });
            ASSERT_NE(picked, std::end(colours)) << std::hex << most->first;
            shown.insert(*picked);
        }
        // Picks may repeat among six starts and five files, so two different ones are enough.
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

INSTANTIATE_TEST_SUITE_P(Depths, ShowEndToEnd, ::testing::Values(24, 8), glim::testing::DepthName);

}  // namespace
}  // namespace engine_test
