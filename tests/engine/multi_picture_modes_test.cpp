// What the six modes that walk through the directory share: they go on for ever (also with
// a single picture), leave nothing alive, never show a random pick twice in a row, and,
// protected, load the same picture again after input cut its load short.
#include <algorithm>

#include "tests/engine/show_fixture.h"

namespace engine_test {
namespace {

const uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kYellow = 0xFFFF00;
const int kModes[] = {4, 5, 6, 7, 8, 9};

class MultiPictureModes : public ShowTest {
protected:
    void ThreePictures(int width, int height) {
        Flat("A.BMP", width, height, kRed);
        Flat("B.BMP", width, height, kGreen);
        Flat("C.BMP", width, height, kYellow);
    }
    // Speed 5 or an interval of 1 second.
    void Begin(int mode, int flags) {
        Settings(mode, mode == 6 || mode == 7 || mode == 9 ? 1 : 5, flags, "C:\\PICS\\A.BMP");
    }
    // Runs the show until `count` screen bitmaps have been made (each a picture loaded and
    // scaled, or in mode 5 also carried over), with the name each was made from.
    std::vector<std::string> RunUntilMade(int count) {
        std::vector<std::string> names;
        HBITMAP last[2] = {0, 0};
        for (int i = 0; i < 40000 && static_cast<int>(names.size()) < count; ++i) {
            StepAfter(20);
            if (!IsWindow(window_) || ErrorState != kErrorNone) break;
            for (int slot = 0; slot < 2; ++slot)
                if (gPresentation.screenBitmaps[slot] != last[slot]) {
                    last[slot] = gPresentation.screenBitmaps[slot];
                    names.push_back(gNameBuffer);
                }
        }
        return names;
    }
};

TEST_F(MultiPictureModes, EveryModeGoesOnPastTwentyPicturesAndLeavesNothingAlive) {
    for (int mode : kModes)
        for (int pictures : {1, 3}) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << ", " << pictures << " pictures");
            Stop();  // and the handle table is empty
            Start(640, 480, 24, MAINWNDPROC);
            if (pictures == 1) Flat("A.BMP", 64, 48, kRed);
            else ThreePictures(64, 48);
            Begin(mode, 0);
            // Mode 5 makes two bitmaps a cycle, one of them a copy.
            const int wanted = mode == 5 ? 42 : 21;
            std::vector<std::string> names = RunUntilMade(wanted);
            EXPECT_EQ(static_cast<int>(names.size()), wanted);
            EXPECT_EQ(ErrorState, kErrorNone);
            EXPECT_TRUE(gLog.messageTexts.empty());
            if (pictures == 3) {
                for (const char* name : {"A.BMP", "B.BMP", "C.BMP"})
                    EXPECT_GE(std::count(names.begin(), names.end(), name), wanted / 4) << name;
            }
            // The show ends on a key; the saver's clean-up releases the rest.
            SendMessage(window_, WM_KEYDOWN, VK_SPACE, 0);
            Pump();
            EXPECT_FALSE(IsWindow(window_));
        }
}

TEST_F(MultiPictureModes, RandomOrderNeverShowsTheSamePictureTwiceInARow) {
    // Mode 5 on a deeper display remembers only every second pick, by design.
    for (int mode : {4, 6, 7, 8, 9}) {
        SCOPED_TRACE(mode);
        Stop();
        Start(640, 480, 24);
        ThreePictures(64, 48);
        Begin(mode, 2);
        std::vector<std::string> names = RunUntilMade(30);
        ASSERT_EQ(names.size(), 30u);
        for (size_t i = 1; i < names.size(); ++i) EXPECT_NE(names[i], names[i - 1]) << i;
        for (const char* name : {"A.BMP", "B.BMP", "C.BMP"})
            EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
    }
}

TEST_F(MultiPictureModes, ProtectedInputDuringALoadLoadsTheSamePictureAgain) {
    for (int mode : kModes) {
        SCOPED_TRACE(mode);
        Stop();
        Start(640, 480, 24);
        ThreePictures(200, 150);
        Begin(mode, 1);
        for (int i = 0; i < 2000 && Sampled(kRed) == 0; ++i) StepAfter(20);
        ASSERT_GT(Sampled(kRed), 0);
        // A key, well after the show began, waits while the next picture loads: the load is
        // cut short and the engine raises the prompt (here the test window's key count).
        platform_->advance(200);
        PostMessage(window_, WM_KEYDOWN, VK_SPACE, 0);
        for (int i = 0; i < 5000 && gLog.keyDowns == 0; ++i) {
            platform_->advance(20);
            gShell.timerFired = 1;
            ShowStep(window_);
        }
        ASSERT_EQ(gLog.keyDowns, 1);
        ASSERT_EQ(ErrorState, kErrorNone);
        // The show goes on with B, the picture whose load was cut short, not with C.
        int green = 0, yellow = 0;
        for (int i = 0; i < 5000 && green + yellow == 0; ++i) {
            StepAfter(20);
            green = Sampled(kGreen);
            yellow = Sampled(kYellow);
        }
        EXPECT_GT(green, 0);
        EXPECT_TRUE(gLog.messageTexts.empty());
    }
}

}  // namespace
}  // namespace engine_test
