// Input while a big picture becomes the screen bitmap (the reduction to 256 colours, the
// device bitmap) ends that work as input ends a long load: state 10, nothing left, and the
// show's reaction to state 10 does the rest.
#include "platform/display/headless/headless_backend.h"
#include "platform/display/headless/script.h"
#include "tests/engine/show_fixture.h"

namespace engine_test {
namespace {

const uint32_t kRed = 0xFF0000;

class BitmapInput : public ShowTest {
protected:
    // A key `ms` after now on the virtual clock; every look at the queue moves it on.
    void KeyAfter(uint32_t ms) {
        glim::display::Script script;
        std::string error;
        ASSERT_TRUE(glim::display::parse_script(std::to_string(platform_->now() + ms) + " key A\n", script, error))
            << error;
        platform_->backend().set_script(script);
    }
    // Twelve million pixels: the reduction looks at the queue about a hundred times, long
    // enough after the show began for a key to count.
    void BigPicture() { Flat("BIG.BMP", 4000, 3000, kRed); }
    // Grid points in the picture's red (near it on a palette display).
    int Shown() const {
        int n = 0;
        for (int y = 0; y < gShell.screenHeight; y += 8)
            for (int x = 0; x < gShell.screenWidth; x += 8) {
                uint32_t rgb = Pixel(x, y);
                n += (rgb >> 16) > 0xC0 && (rgb & 0xFFFF) < 0x4040;
            }
        return n;
    }
};

// Each look at the queue, in both passes of the reduction and on either side of the device
// bitmap, catches a key that has come since the one before: the work stops a look later.
TEST_F(BitmapInput, AKeyAtAnyMomentOfTheWorkEndsItAtTheNextLook) {
    for (int depth : {24, 8}) {
        SCOPED_TRACE(testing::Message() << depth << " bits");
        Stop();
        Start(640, 480, depth);
        Flat("BIG.BMP", 1024, 1024, kRed);
        ASSERT_EQ(DosChangeDirectory("C:\\PICS"), DOS_OK);
        platform_->advance(1000);
        gShowStartTime = 0;
        HDC windowDC = GetDC(window_);
        HDC memoryDC = CreateCompatibleDC(windowDC);

        ASSERT_EQ(LoadPicture(&gPicture, "BIG.BMP", window_), 1);
        uint32_t begin = platform_->now();
        ASSERT_EQ(MakeScreenBitmap(0, 320, 320, memoryDC, windowDC), 1);
        uint32_t undisturbed = platform_->now() - begin;
        ASSERT_GE(undisturbed, depth == 8 ? 20u : 4u) << "looks at the queue";
        DeleteObject(gPresentation.screenBitmaps[0]);
        gPresentation.screenBitmaps[0] = 0;

        for (uint32_t at = 1; at < undisturbed; ++at) {
            SCOPED_TRACE(testing::Message() << "key " << at << " ms in");
            ASSERT_EQ(LoadPicture(&gPicture, "BIG.BMP", window_), 1);
            KeyAfter(at);
            begin = platform_->now();
            EXPECT_EQ(MakeScreenBitmap(0, 320, 320, memoryDC, windowDC), 0);
            EXPECT_LE(platform_->now() - begin, at + 3);
            EXPECT_EQ(ErrorState, kErrorInputDuringLoad) << "kept, not made a failure to create";
            EXPECT_EQ(gPicture.block, 0);
            EXPECT_EQ(gPresentation.screenBitmaps[0], 0);
            ErrorState = kErrorNone;
        }
        DeleteDC(memoryDC);
        ReleaseDC(window_, windowDC);
    }
}

TEST_F(BitmapInput, AKeyDuringTheReductionEndsAnUnprotectedShowWithoutAMessage) {
    Stop();
    Start(640, 480, 8, MAINWNDPROC);
    BigPicture();
    Settings(3, 5, 0, "C:\\PICS\\BIG.BMP");
    KeyAfter(300);
    for (int i = 0; i < 10 && IsWindow(window_); ++i) StepAfter(20);
    EXPECT_FALSE(IsWindow(window_));
    EXPECT_EQ(gLog.messageTexts.size(), 0u);
    EXPECT_EQ(gPresentation.screenBitmaps[0], 0);
    EXPECT_EQ(Shown(), 0);
}

// Protected, the key raises the prompt (the test window's key count) and the same picture
// is made again: the single-picture modes prepare the show anew, the slide show fetches.
TEST_F(BitmapInput, AKeyDuringTheReductionOfAProtectedShowPromptsAndThePictureComesBack) {
    for (int mode : {1, 2, 3, 6}) {
        SCOPED_TRACE(testing::Message() << "mode " << mode);
        Stop();
        Start(640, 480, 8);
        BigPicture();
        Settings(mode, mode == 6 ? 1 : 5, 1, "C:\\PICS\\BIG.BMP");
        KeyAfter(300);
        StepAfter(20);
        ASSERT_EQ(gLog.keyDowns, 1) << "the key came during the first step's reduction";
        EXPECT_EQ(ErrorState, kErrorNone);
        EXPECT_EQ(gPresentation.screenBitmaps[0], 0);
        EXPECT_EQ(Shown(), 0);
        for (int i = 0; i < 200 && Shown() == 0; ++i) StepAfter(20);
        EXPECT_GT(Shown(), 0);
        EXPECT_NE(gPresentation.screenBitmaps[0], 0);
        EXPECT_EQ(gLog.keyDowns, 1);
        EXPECT_TRUE(gLog.messageTexts.empty());
    }
}

}  // namespace
}  // namespace engine_test
