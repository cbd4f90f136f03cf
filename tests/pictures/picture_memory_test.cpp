// Pictures against the one budget of memory they may take (platform/kernel/memory_budget.h):
// what does not fit is refused as message 1602 with nothing left behind, whatever size the
// file declares, and an 8000 x 6000 picture of each kind still becomes the screen bitmap on
// 24 bits and on 8.
#include "presentation_fixture.h"
#include "samples/gif_writer.h"
#include "samples/jpeg_markers.h"
#include "tests/support/depth_names.h"

namespace {

using samples::EmptyScansJpeg;
using samples::make_empty_scans_jpeg;

class PictureMemoryTest : public PresentationTest, public ::testing::WithParamInterface<int> {};

TEST_P(PictureMemoryTest, LoadsThatCannotFitAreToldAsABitmapThatCannotBeMade) {
    Screen(640, 480, GetParam());
    struct Case {
        const char* name;
        Bytes file;
    } cases[] = {
        {"WIDE.GIF", samples::make_data_free_gif(32767, 32767)},  // a block of 1 GiB
        // The library's coefficients of a progressive frame: 24 GiB, and 763 MiB of grey.
        {"HUGE.JPG", make_empty_scans_jpeg({.width = 65500, .height = 65500, .components = 3, .scans = 3})},
        {"GREY.JPG", make_empty_scans_jpeg({.width = 20000, .height = 20000, .scans = 2})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Put(c.name, c.file);
        ErrorState = kErrorNone;
        EXPECT_EQ(LoadPicture(&gPicture, c.name, 0), 0);
        EXPECT_EQ(ErrorState, kErrorCreateFailed);
        EXPECT_EQ(gLoadFailure, LoadFailure::kTooBig);
        EXPECT_STREQ(gErrorFileName, c.name);
        EXPECT_EQ(gPicture.block, 0);
        Remove(c.name);
    }
}

TEST_P(PictureMemoryTest, BigPicturesBecomeTheScreenBitmapWhenBlockAndBitmapFitTogether) {
    const int depth = GetParam();
    Screen(640, 480, depth);
    struct Case {
        const char* name;
        Bytes file;
        bool fitsOn24;  // a full-size bitmap takes four bytes a pixel there, one on 8 bits
    } cases[] = {
        {"PHOTO.BMP", MakeBmp({.width = 8000, .height = 6000, .bitCount = 24}), true},
        {"PHOTO.GIF", samples::make_data_free_gif(8000, 6000), true},
        // 275 MiB of the library's coefficients beside the block while it decodes.
        {"PHOTO.JPG", make_empty_scans_jpeg({.width = 8000, .height = 6000, .components = 3, .scans = 10}), true},
        // 34 bytes: a block of 128 MiB, a full-size bitmap of 512 MiB on 24 bits.
        {"SPARSE.GIF", samples::make_data_free_gif(11585, 11585), false},
        // Decoded at an eighth: 8188 x 8188, a block of 192 MiB on 24 bits.
        {"HEADER.JPG", make_empty_scans_jpeg({.width = 65500, .height = 65500, .components = 3, .progressive = false}),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ErrorState = kErrorNone;
        LoadFile(c.file, c.name);
        const bool fits = depth == 8 || c.fitsOn24;
        EXPECT_EQ(MakeScreenBitmap(0, 640, 480, memoryDC_, windowDC_), fits ? 1 : 0);
        EXPECT_EQ(ErrorState, fits ? kErrorNone : kErrorCreateFailed);
        EXPECT_EQ(gPicture.block, 0);
        HBITMAP& slot = gPresentation.screenBitmaps[0];
        EXPECT_EQ(slot != 0, fits);
        if (slot) DeleteObject(slot), slot = 0;
        Remove(c.name);
    }
}

// The pixels of deleted bitmaps kept for reuse stay through a JPEG load that does not need
// their room; one whose library runs short has them let go and is read again.
TEST_P(PictureMemoryTest, AJpegShortOfMemoryHasTheKeptPixelsLetGoAndIsReadAgain) {
    const int depth = GetParam();
    Screen(640, 480, depth);
    // 24 MiB of the library's coefficients while it decodes, a block of under 1 MiB.
    Put("PHOTO.JPG", make_empty_scans_jpeg({.width = 2000, .height = 2000, .components = 3, .scans = 3}));
    const DWORD atStart = GlobalCompact(0xFFFFFFFF);
    // 40 MiB of device pixels, kept once the bitmap is deleted.
    DeleteObject(CreateCompatibleBitmap(windowDC_, depth == 8 ? 6400 : 3200, depth == 8 ? 6554 : 3277));
    const DWORD free = GlobalCompact(0);
    ASSERT_LT(free, atStart - 40 * (1u << 20));
    ASSERT_EQ(LoadPicture(&gPicture, "PHOTO.JPG", 0), 1);
    ReleasePicture(&gPicture);
    EXPECT_EQ(GlobalCompact(0), free) << "a load with room to spare let the kept pixels go";
    HGLOBAL filler = GlobalAlloc(GMEM_MOVEABLE, free - 8 * (1u << 20));
    ASSERT_NE(filler, 0);
    ErrorState = kErrorNone;
    EXPECT_EQ(LoadPicture(&gPicture, "PHOTO.JPG", 0), 1);
    EXPECT_EQ(ErrorState, kErrorNone);
    EXPECT_EQ(gPicture.width, 500);
    ReleasePicture(&gPicture);
    GlobalFree(filler);
    EXPECT_EQ(GlobalCompact(0xFFFFFFFF), atStart);
}

INSTANTIATE_TEST_SUITE_P(Depths, PictureMemoryTest, ::testing::Values(24, 8), glim::testing::DepthName);

}  // namespace
