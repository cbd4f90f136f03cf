// User input cuts a long BMP read short: the reader looks at the queue as it goes.
#include "bmp_builder.h"
#include "engine/show_state.h"
#include "platform/user/message_queue.h"
#include "support/headless.h"

namespace {

TEST(BmpInputTest, InputDuringALongReadEndsTheLoadWithStateTenAndNothingLeft) {
    glim::testing::HeadlessPlatform platform(640, 480, 24);
    std::filesystem::create_directories(platform.prefix() + "/drive_c/pics");
    ASSERT_EQ(DosChangeDirectory("C:\\PICS"), DOS_OK);
    // Three megabytes of rows: several looks at the queue.
    Bytes file = MakeBmp({.width = 1024, .height = 1024, .bitCount = 24});
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before LoadPicture opens it.
    std::ofstream(platform.prefix() + "/drive_c/pics/BIG.BMP", std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), long(file.size()));
    WNDCLASS windowClass = {};
    windowClass.lpfnWndProc = DefWindowProc;
    windowClass.lpszClassName = "BmpInputTest";
    RegisterClass(&windowClass);
    HWND window = CreateWindow("BmpInputTest", "", WS_POPUP, 0, 0, 640, 480, 0, 0, 0, nullptr);
    ASSERT_NE(window, 0);
    // The shell state and the picture are globals, so they are cleared here in case an earlier
    // test left something in them.
    gShell = ShellState{};
    gPicture = Picture{};
    platform.advance(1000);
    gShowStartTime = 0;

    ErrorState = kErrorNone;
    ASSERT_EQ(LoadPicture(&gPicture, "BIG.BMP", window), 1) << "without input the file loads";
    ReleasePicture(&gPicture);

    ErrorState = kErrorNone;
    // The key is queued before the load starts, so no timing is involved. The load above is the
    // control: same file and window, but no key.
    glim::user::post_stamped(window, WM_KEYDOWN, 'A', 0, {0, 0});
    EXPECT_EQ(LoadPicture(&gPicture, "BIG.BMP", window), 0);
    EXPECT_EQ(ErrorState, kErrorInputDuringLoad);
    EXPECT_EQ(gPicture.block, 0);
    EXPECT_STREQ(gErrorFileName, "BIG.BMP");
    MSG left;
    // The filter admits only WM_KEYDOWN, so an empty answer means the load itself removed the key.
    EXPECT_FALSE(PeekMessage(&left, window, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE)) << "the key was taken";

    // The window goes first, because a class cannot be unregistered while a window of it exists.
    DestroyWindow(window);
    UnregisterClass("BmpInputTest", 0);
    EXPECT_TRUE(platform.live_handles().empty());
}

}  // namespace
