// The frame of a step: preparation, messages at the end of a step, and what the engine
// throws away or keeps.
#include <cstring>
#include <fstream>

#include "samples/gif_writer.h"
#include "samples/jpeg_markers.h"
#include "tests/engine/show_fixture.h"

namespace engine_test {
namespace {

const char kNotConfigured[] =
    "\nGLF is not yet configured!\n\nPlease choose a specific image file via the SetUp dialog box.";

// The expected text holds just the file's name as the engine reports it, without the directory.
std::string CantRead(const char* name) {
    return std::string("\n\nCan't read file ") + name +
           "--\n\nFile Name, Location or Integrity Error.";
}

uint32_t Olive(int, int) { return 0x808000; }

TEST_F(ShowTest, UnconfiguredSaverSaysSoAndEndsInEveryMode) {
    for (int mode : {1, 3, 7}) {
        SCOPED_TRACE(mode);
        // One window serves all three modes, so show state, log and error are cleared each time.
        // Otherwise the next ShowStep would not count as a first step, and old messages would be
        // counted again.
        ResetShowState();
        gLog = WindowLog{};
        ErrorState = kErrorNone;
        Settings(mode, 3, 0, nullptr);  // no "Bmp": the default
        // Called directly and not through Steps, which would pump the queue first. Nothing here
        // dispatches the posted WM_CLOSE, so the window survives for the next mode.
        ShowStep(window_);
        ASSERT_EQ(gLog.messageTexts.size(), 1u);
        EXPECT_EQ(gLog.messageTexts[0], kNotConfigured);
        EXPECT_TRUE(ClosePosted());
        MSG msg;
        // Takes the close request out of the queue. Left there, it would make ClosePosted true for
        // the next mode whatever that step did.
        while (PeekMessage(&msg, window_, WM_CLOSE, WM_CLOSE, PM_REMOVE)) {}
    }
    // Written by hand in capitals, it is still the default.
    ResetShowState();
    gLog = WindowLog{};
    ErrorState = kErrorNone;
    Settings(3, 3, 0, "C:\\*.BMP");
    ShowStep(window_);
    ASSERT_EQ(gLog.messageTexts.size(), 1u);
    EXPECT_EQ(gLog.messageTexts[0], kNotConfigured);
}

TEST_F(ShowTest, DeletedPictureIsNamedAndTheShowEnds) {
    // Puts another picture into the directory, so it exists and is not empty; only the chosen file
    // is missing.
    Picture24("PICS/OTHER.BMP", 8, 8, Olive);
    Settings(3, 3, 0, "C:\\PICS\\GONE.BMP");
    ShowStep(window_);
    ASSERT_EQ(gLog.messageTexts.size(), 1u);
    EXPECT_EQ(gLog.messageTexts[0], CantRead("GONE.BMP"));
    EXPECT_TRUE(ClosePosted());
    // A show whose preparation failed must not count as started.
    EXPECT_EQ(gShow.started, 0);
}

TEST_F(ShowTest, MessageWaitsUntilTheSaverWindowIsActive) {
    Settings(3, 3, 0, "C:\\PICS\\GONE.BMP");
    HWND other = CreateWindow("EngineTest", "other", WS_POPUP, 0, 0, 10, 10, 0, 0,
                              gShell.instance, nullptr);
    ShowWindow(other, SW_SHOWNORMAL);
    SetActiveWindow(other);
    ASSERT_NE(GetActiveWindow(), window_);
    // With another window active the error is kept in ErrorState over all three steps, neither
    // shown nor dropped, and the show does not close either.
    Steps(3);
    EXPECT_TRUE(gLog.messageTexts.empty());
    EXPECT_FALSE(ClosePosted());
    EXPECT_EQ(ErrorState, kErrorPictureUnreadable);

    SetActiveWindow(window_);
    // The same pending error is reported at the first step after the window becomes active again,
    // and only then is the close posted.
    ShowStep(window_);
    ASSERT_EQ(gLog.messageTexts.size(), 1u);
    EXPECT_EQ(gLog.messageTexts[0], CantRead("GONE.BMP"));
    EXPECT_TRUE(ClosePosted());
    // Stop destroys only window_, so this second window has to go here.
    DestroyWindow(other);
}

TEST_F(ShowTest, InputWaitingAtTheFirstStepIsThrownAway) {
    Picture24("PICS/ROSE.BMP", 8, 8, Olive);
    Settings(3, 3, 0, "C:\\PICS\\ROSE.BMP");
    // Empties the queue first, so that what is found later was posted by this test or by the step.
    Pump();
    const UINT input[] = {WM_KEYDOWN,     WM_KEYUP,     WM_CHAR,      WM_SYSKEYDOWN,
                          WM_MOUSEMOVE,   WM_LBUTTONDOWN, WM_RBUTTONUP, WM_MBUTTONDBLCLK};
    for (UINT message : input) PostMessage(window_, message, 0, 0);
    // The counterpart to the input above: a message that is neither keyboard nor mouse has to
    // survive the first step.
    PostMessage(window_, WM_USER, 7, 0);
    ShowStep(window_);

    MSG msg;
    std::vector<UINT> left;
    // The range up to 0xFFFF takes in every message number. WM_PAINT is left out because drawing
    // may ask for it, which says nothing about the input.
    while (PeekMessage(&msg, window_, 0, 0xFFFF, PM_REMOVE))
        if (msg.message != WM_PAINT) left.push_back(msg.message);
    EXPECT_EQ(left, std::vector<UINT>{WM_USER});
    EXPECT_EQ(gShow.started, 1);
}

TEST_F(ShowTest, PictureAtTheRootKeepsTheRootAsDirectory) {
    Picture24("ROSE.BMP", 20, 10, Olive);
    Settings(3, 3, 0, "C:\\ROSE.BMP");
    Steps(2);
    EXPECT_TRUE(gLog.messageTexts.empty());
    EXPECT_STREQ(gFileList.pattern, "*.BMP");
    EXPECT_STREQ(gNameBuffer, "ROSE.BMP");
    char directory[80] = "?";
    // Drive 3 is C: in DOS counting, where 1 is A:. The buffer starts with a question mark, so a
    // call that wrote nothing would be noticed.
    DosGetCurrentDirectory(3, directory, sizeof directory);
    EXPECT_STREQ(directory, "");
    // Centred, the 20 x 10 picture covers columns 310 to 329 and rows 235 to 244, so this pixel
    // lies inside it.
    EXPECT_EQ(Pixel(320, 240), 0x808000u);
}

TEST_F(ShowTest, HandWrittenPathsWithoutDirectoryOrExtensionAreSafe) {
    struct Case {
        const char* bmp;
        const char* named;  // in message 1601, or null when the picture shows
    };
    // A bare name is looked for in the current directory, the root of C:.
    const Case cases[] = {{"ROSE.BMP", nullptr}, {"C:ROSE", "C:ROSE"}, {"X", "X"}, {"", ""},
                          {"C:\\", ""}, {"\\\\", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bmp);
        // Every case gets a new prefix and window, because the previous one may have ended its
        // show. The first pass discards the show that SetUp started.
        Stop();
        Start(640, 480, 24);
        Picture24("ROSE.BMP", 20, 10, Olive);
        Settings(3, 3, 0, c.bmp);
        Steps(2);
        if (c.named) {
            ASSERT_EQ(gLog.messageTexts.size(), 1u);
            EXPECT_EQ(gLog.messageTexts[0], CantRead(c.named));
        } else {
            EXPECT_TRUE(gLog.messageTexts.empty());
            EXPECT_EQ(Pixel(320, 240), 0x808000u);
        }
    }
}

// Hostile files end the show with their message: a JPEG of thousands of empty scans as a file
// that cannot be read, a GIF of 34 bytes whose full-size bitmap would take 512 MiB on 24 bits
// as a bitmap that cannot be made; on 8 bits that bitmap fits and the picture shows.
TEST_F(ShowTest, HostilePicturesEndTheShowWithTheirMessage) {
    samples::GifRecipe sparse;
    sparse.width = sparse.height = 11585;
    sparse.palette = {{0, 0, 0}, {255, 255, 255}};
    sparse.minimumCodeSize = 2;
    sparse.data = samples::pack_lzw_codes({4, 5}, 2);
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
        int depth;
        std::string message;  // empty: the picture shows
    } cases[] = {
        {"SCANS.JPG", samples::make_empty_scans_jpeg({.width = 12000, .height = 12000, .scans = 2000}), 24,
         CantRead("SCANS.JPG")},
        {"SPARSE.GIF", samples::make_gif(sparse), 24, "\n\n       Can't Create Process!"},
        {"SPARSE.GIF", samples::make_gif(sparse), 8, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " on " + std::to_string(c.depth) + " bits");
        Stop();
        Start(640, 480, c.depth);
        std::filesystem::create_directories(OnC("PICS"));
        std::ofstream(OnC(std::string("PICS/") + c.name), std::ios::binary)
            .write(reinterpret_cast<const char*>(c.file.data()), std::streamsize(c.file.size()));
        Settings(3, 3, 0, (std::string("C:\\PICS\\") + c.name).c_str());
        Steps(2);
        if (c.message.empty()) {
            EXPECT_TRUE(gLog.messageTexts.empty());
        } else {
            ASSERT_EQ(gLog.messageTexts.size(), 1u);
            EXPECT_EQ(gLog.messageTexts[0], c.message);
        }
    }
}

TEST_F(ShowTest, AJpegPictureShowsTheLogoInTheMiddleFirst) {
    // Mode 10 draws nothing itself, so only the preparation's logo is on screen.
    Picture24("PICS/ROSE.JPG", 8, 8, Olive);
    // The file holds BMP data under a JPG name. That is enough here, since mode 10 does not load
    // the picture at its first step and the extension alone selects the pattern.
    Settings(10, 3, 0, "C:\\PICS\\ROSE.JPG");
    Steps(2);
    EXPECT_TRUE(gLog.messageTexts.empty());
    EXPECT_STREQ(gFileList.pattern, "*.JPG");
    int logo = 0;
    // The logo is 66 x 67 pixels, centred at (640 - 66) / 2 = 287 and (480 - 67) / 2 = 206.5, cut
    // to 206.
    for (int y = 206; y < 206 + 67; ++y)
        for (int x = 287; x < 287 + 66; ++x) logo += Pixel(x, y) != kBackgroundRgb;
    // A quarter of the area, 1105 pixels, must differ from the background; the logo need not fill
    // its rectangle.
    EXPECT_GT(logo, 66 * 67 / 4);
    // Four areas, above, below, left and right, together cover everything outside the logo's
    // rectangle.
    EXPECT_TRUE(AreaIs(0, 0, 640, 206, kBackgroundRgb));
    EXPECT_TRUE(AreaIs(0, 206 + 67, 640, 480, kBackgroundRgb));
    EXPECT_TRUE(AreaIs(0, 206, 287, 206 + 67, kBackgroundRgb));
    EXPECT_TRUE(AreaIs(287 + 66, 206, 640, 206 + 67, kBackgroundRgb));
}

TEST_F(ShowTest, AKeyEndsTheShowWithOnlyTheBackgroundOnScreen) {
    Stop();
    // Uses the saver's own window procedure, as the recording one would merely count the key.
    Start(640, 480, 24, MAINWNDPROC);
    Picture24("PICS/ROSE.BMP", 200, 100, Olive);
    Settings(3, 3, 0, "C:\\PICS\\ROSE.BMP");
    Steps(3);
    ASSERT_EQ(Pixel(320, 240), 0x808000u);
    // SendMessage returns once the procedure has handled the key, so the screen can be checked
    // before the close, which waits for the Pump below.
    SendMessage(window_, WM_KEYDOWN, VK_SPACE, 0);
    // Cleared before the window closes, and no message on the way.
    EXPECT_TRUE(IsWindow(window_));
    EXPECT_TRUE(AreaIs(0, 0, 640, 480, kBackgroundRgb));
    EXPECT_TRUE(gLog.messageTexts.empty());
    Pump();
    EXPECT_FALSE(IsWindow(window_));
    // The log starts at -1, so 0 proves that WM_QUIT really arrived.
    EXPECT_EQ(gLog.quitCode, 0);
}

TEST_F(ShowTest, InterruptedLoadLeadsToThePromptOnlyWhenProtected) {
    for (int flags : {1, 0}) {
        SCOPED_TRACE(flags);
        Stop();
        Start(640, 480, 24);
        Picture24("PICS/ROSE.BMP", 8, 8, Olive);
        Settings(3, 3, flags, "C:\\PICS\\ROSE.BMP");
        Steps(2);
        ASSERT_EQ(gShow.started, 1);
        // A picture of the next load is held when the user's input cuts that load short.
        ASSERT_TRUE(LoadPicture(&gPicture, "ROSE.BMP", window_));
        // Set by hand in place of real input during a load, after the show has started normally
        // and holds a picture.
        ErrorState = kErrorInputDuringLoad;
        ShowStep(window_);
        EXPECT_TRUE(gLog.messageTexts.empty());
        // Protected, the step clears the error, drops the held picture and lets the window see one
        // key press, and the show stays open. Unprotected, it posts the close and leaves the error
        // set.
        if (flags) {
            EXPECT_EQ(ErrorState, kErrorNone);
            EXPECT_EQ(gLog.keyDowns, 1);
            EXPECT_EQ(gPicture.block, 0);
            EXPECT_FALSE(ClosePosted());
        } else {
            EXPECT_EQ(ErrorState, kErrorInputDuringLoad);
            EXPECT_EQ(gLog.keyDowns, 0);
            EXPECT_TRUE(ClosePosted());
        }
    }
}

TEST_F(ShowTest, ModesZeroAndTenKeepTheBackground) {
    enum File { kGood, kCorrupt, kMissing };
    struct Case {
        int mode;
        File file;
        size_t messages;
    };
    // Every mode looks for the chosen file, but only mode 0 also loads it at the first step,
    // so only there a bad file shows.
    const Case cases[] = {{0, kGood, 0},    {10, kGood, 0},    {0, kCorrupt, 1},
                          {10, kCorrupt, 0}, {0, kMissing, 1}, {10, kMissing, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " file " << c.file);
        Stop();
        Start(640, 480, 24);
        Picture24("PICS/ROSE.BMP", 200, 100, Olive);
        if (c.file == kCorrupt) std::filesystem::resize_file(OnC("PICS/ROSE.BMP"), 300);
        if (c.file == kMissing) std::filesystem::remove(OnC("PICS/ROSE.BMP"));
        Settings(c.mode, 3, 0, "C:\\PICS\\ROSE.BMP");
        Steps(5);
        ASSERT_EQ(gLog.messageTexts.size(), c.messages);
        if (c.messages) {
            EXPECT_EQ(gLog.messageTexts[0], CantRead("ROSE.BMP"));
        }
        Pump();
        EXPECT_TRUE(AreaIs(0, 0, 640, 480, kBackgroundRgb));
    }
}

TEST_F(ShowTest, RandomOrderPicksOnePictureForTheWholeShow) {
    const uint32_t colours[] = {0x800000, 0x008000, 0x000080, 0x808000, 0x800080};
    const char* names[] = {"A.BMP", "B.BMP", "C.BMP", "D.BMP", "E.BMP"};
    for (int i = 0; i < 5; ++i) {
        uint32_t colour = colours[i];
        Picture24(std::string("PICS/") + names[i], 40, 30, [colour](int, int) { return colour; });
    }
    Settings(3, 3, 2, "C:\\PICS\\A.BMP");
    Steps(1);
    ASSERT_EQ(gShow.started, 1);
    // A copy, because gNameBuffer is the engine's own buffer and would change along with a new
    // pick.
    const std::string picked = gNameBuffer;
    const uint32_t shown = Pixel(320, 240);
    EXPECT_NE(shown, kBackgroundRgb);
    // Name and pixel are compared after every one of 40 steps, so even a brief change to another
    // picture fails the test.
    for (int i = 0; i < 40; ++i) {
        Steps(1);
        ASSERT_EQ(gNameBuffer, picked);
        ASSERT_EQ(Pixel(320, 240), shown);
    }
}

}  // namespace
}  // namespace engine_test
