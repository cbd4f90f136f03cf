// User input stops a JPEG load wherever the library is: in the header, between two rows, in
// the colour quantizer's first pass, or while it reads a progressive file through; and a large GIF
// while it decodes.
#include "engine/show_state.h"
#include "jpeg_fixture.h"
#include "platform/user/message_queue.h"
#include "samples/gif_writer.h"
#include "support/headless.h"

namespace {

// The offset of the last scan's start marker.
size_t LastScanAt(const Bytes& file) {
    size_t at = 0;
    for (size_t i = 0; i + 1 < file.size(); ++i)
        if (file[i] == 0xFF && file[i + 1] == 0xDA) at = i;
    return at;
}

// A progressive file with a second frame header before its last scan: the library stops
// there with a fatal error, after it has read every scan before it.
Bytes ProgressiveWithLateDamage() {
    Bytes file = samples::encode_jpeg(BlockPicture(8, 8), {.progressive = true});
    size_t frame = 0;
    while (!(file[frame] == 0xFF && file[frame + 1] == 0xC2)) ++frame;
    size_t length = size_t(file[frame + 2] << 8 | file[frame + 3]) + 2;
    Bytes header(file.begin() + long(frame), file.begin() + long(frame + length));
    file.insert(file.begin() + long(LastScanAt(file)), header.begin(), header.end());
    return file;
}

// A start marker, a megabyte of small APP1 markers and an end marker, without a picture: the
// library reads all of it within its header.
Bytes MarkerFloodWithoutAPicture() {
    Bytes file = {0xFF, 0xD8};
    for (int i = 0; i < 131072; ++i) file.insert(file.end(), {0xFF, 0xE1, 0, 6, 'x', 'm', 'p', 0});
    file.insert(file.end(), {0xFF, 0xD9});
    return file;
}

// Three megabytes of rows: the GIF reader looks at the queue after each.
Bytes LargeGif() {
    std::vector<samples::Rgb> palette(16);
    std::vector<uint8_t> indices(size_t(1024) * 3072);
    for (size_t i = 0; i < indices.size(); ++i) indices[i] = uint8_t(i / 64 % 16);
    return samples::encode_gif(1024, 3072, palette, indices, false);
}

struct InputCase {
    const char* what;
    const char* name;
    int depth;
    Bytes file;
    bool loadsWithoutInput;
};

TEST(ReaderInputTest, InputEndsTheLoadWithStateTenAndNothingLeft) {
    const InputCase cases[] = {
        {"between two rows", "T.JPG", 24, samples::encode_jpeg(BlockPicture(8, 8), {}), true},
        {"in the quantizer's first pass", "T.JPG", 8, samples::encode_jpeg(BlockPicture(8, 8), {}), true},
        {"while a progressive file is read", "T.JPG", 24, ProgressiveWithLateDamage(), false},
        {"while the header's markers are read", "T.JPG", 24, MarkerFloodWithoutAPicture(), false},
        {"while a large GIF decodes", "T.GIF", 8, LargeGif(), true},
    };
    for (const InputCase& c : cases) {
        SCOPED_TRACE(c.what);
        glim::testing::HeadlessPlatform platform(640, 480, c.depth);
        std::filesystem::create_directories(platform.prefix() + "/drive_c/pics");
        ASSERT_EQ(DosChangeDirectory("C:\\PICS"), DOS_OK);
        std::ofstream(platform.prefix() + "/drive_c/pics/" + c.name, std::ios::binary)
            .write(reinterpret_cast<const char*>(c.file.data()), long(c.file.size()));
        WNDCLASS windowClass = {};
        windowClass.lpfnWndProc = DefWindowProc;
        windowClass.lpszClassName = "ReaderInputTest";
        RegisterClass(&windowClass);
        HWND window = CreateWindow("ReaderInputTest", "", WS_POPUP, 0, 0, 640, 480, 0, 0, 0, nullptr);
        ASSERT_NE(window, 0);
        gShell = ShellState{};
        gShell.screenWidth = 640, gShell.screenHeight = 480, gShell.paletteDisplay = c.depth == 8;
        gSettings = SaverSettings{};
        gSettings.mode = 3;
        gPicture = Picture{};
        platform.advance(1000);
        gShowStartTime = 0;

        // Without input the file loads, or, for the damaged one, fails as unreadable.
        ErrorState = kErrorNone;
        EXPECT_EQ(LoadPicture(&gPicture, c.name, window), c.loadsWithoutInput);
        EXPECT_EQ(ErrorState, c.loadsWithoutInput ? kErrorNone : kErrorPictureUnreadable);
        ReleasePicture(&gPicture);

        ErrorState = kErrorNone;
        glim::user::post_stamped(window, WM_KEYDOWN, 'A', 0, {0, 0});
        EXPECT_EQ(LoadPicture(&gPicture, c.name, window), 0);
        EXPECT_EQ(ErrorState, kErrorInputDuringLoad);
        EXPECT_EQ(gPicture.block, 0);
        EXPECT_STREQ(gErrorFileName, c.name);
        MSG left;
        EXPECT_FALSE(PeekMessage(&left, window, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE)) << "the key was taken";

        DestroyWindow(window);
        UnregisterClass("ReaderInputTest", 0);
        EXPECT_TRUE(platform.live_handles().empty());
    }
}

}  // namespace
