#include "presentation_fixture.h"

namespace {

struct FitCase {
    int16_t width, height;
    float fraction;
    int shownWidth, shownHeight;
};

TEST_F(PresentationTest, FitScaleShrinksToTheFractionOfTheScreenAndNeverEnlarges) {
    Screen(640, 480, 24);
    // The tighter side sets the scale: 1024 x 768 at 0.9 gives 576 / 1024 = 0.5625 and so 576 x
    // 432. A 300 x 200 picture would have to grow, so its scale stays 1.
    const FitCase cases[] = {
        {1024, 768, 1.0f, 640, 480}, {1024, 768, 0.9f, 576, 432}, {640, 480, 0.9f, 575, 431},
        {2000, 100, 1.0f, 639, 31},  {300, 200, 0.9f, 300, 200},  {100, 2000, 1.0f, 24, 480},
    };
    for (const FitCase& c : cases) {
        float s = FitScale(c.width, c.height, c.fraction);
        EXPECT_GT(s, 0.0f);
        EXPECT_LE(s, 1.0f);
        // The product is taken in double so that the float's own rounding shows: 0.9f lies just
        // under 0.9, so 640 times it is 575.99998 and is cut to 575. In float it would round to
        // 576.
        EXPECT_EQ(int(c.width * double(s)), c.shownWidth) << c.width << "x" << c.height << " at " << c.fraction;
        EXPECT_EQ(int(c.height * double(s)), c.shownHeight) << c.width << "x" << c.height << " at " << c.fraction;
    }
}

TEST_F(PresentationTest, ScreenBitmapShowsAllButTheLastColumnAndRowStretched) {
    Screen(640, 480, 24);
    // Four columns of distinct colours, three rows of the same; the last column is white.
    Bytes rows;
    // Bytes are in file order: red, green, blue, then white. Four pixels take 12 bytes, already a
    // multiple of 4, so the rows need no padding.
    const uint8_t columns[4][3] = {{0, 0, 255}, {0, 255, 0}, {255, 0, 0}, {255, 255, 255}};
    for (int y = 0; y < 3; ++y) {
        for (const auto& c : columns) rows.insert(rows.end(), c, c + 3);
    }
    LoadFile(BmpRecipe{.width = 4, .height = 3, .bitCount = 24, .pixels = rows});
    ASSERT_EQ(MakeScreenBitmap(0, 6, 3, memoryDC_, windowDC_), 1);
    EXPECT_EQ(gPicture.block, 0) << "the picture is released";
    EXPECT_EQ(gPresentation.palette, 0);
    BITMAP size = {};
    GetObject(gPresentation.screenBitmaps[0], sizeof size, &size);
    EXPECT_EQ(size.bmWidth, 6);
    EXPECT_EQ(size.bmHeight, 3);
    ShowSlot(0);
    // The three columns left after dropping the white one are stretched to six, two screen pixels
    // each; any white here would mean the last column was used.
    const uint32_t expected[6] = {0xFF0000, 0xFF0000, 0x00FF00, 0x00FF00, 0x0000FF, 0x0000FF};
    for (int x = 0; x < 6; ++x) EXPECT_EQ(At(x, 1), expected[x]) << x;

    // A second picture replaces the slot's bitmap.
    LoadFile(BmpRecipe{.width = 4, .height = 3, .bitCount = 24, .pixels = rows});
    // The old handle is kept because the call overwrites the slot, and the check below needs it to
    // look the bitmap up.
    HBITMAP first = gPresentation.screenBitmaps[0];
    ASSERT_EQ(MakeScreenBitmap(0, 2, 2, memoryDC_, windowDC_), 1);
    EXPECT_NE(gPresentation.screenBitmaps[0], 0);
    EXPECT_EQ(glim::core::handles().find(first, glim::core::Kind::Bitmap), nullptr) << "the former bitmap is deleted";
}

TEST_F(PresentationTest, PicturesOnePixelWideOrHighStillShow) {
    Screen(640, 480, 24);
    // Leaving out the last column or row would leave nothing of a side one pixel long, so these
    // sizes need their own path to a filled bitmap.
    const int sizes[][2] = {{1, 1}, {1, 3}, {3, 1}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size[0]) + "x" + std::to_string(size[1]));
        Bytes rows;
        for (int y = 0; y < size[1]; ++y) {
            for (int x = 0; x < size[0]; ++x) rows.insert(rows.end(), {0, 0, 255});
            // Pads each row with zeros to its stride: one pixel is 3 bytes padded to 4, three
            // pixels are 9 padded to 12.
            rows.resize(RowStride(size[0], 24) * (y + 1), 0);
        }
        LoadFile(BmpRecipe{.width = size[0], .height = size[1], .bitCount = 24, .pixels = rows});
        ASSERT_EQ(MakeScreenBitmap(0, size[0], size[1], memoryDC_, windowDC_), 1);
        ShowSlot(0);
        for (int y = 0; y < size[1]; ++y)
            for (int x = 0; x < size[0]; ++x) EXPECT_EQ(At(x, y), 0xFF0000u) << x << "," << y;
    }
}

// The platform may refuse the picture (here a declared size past what bitmaps hold): the
// picture's block is released all the same and the failure is state 2.
TEST_F(PresentationTest, PictureIsReleasedWhenItsBitmapCannotBeMade) {
    Screen(640, 480, 24);
    // Run-length coding lets a tiny file declare 256 million pixels: the bytes 0, 1 are the
    // end-of-bitmap code. The load itself succeeds, so the failure falls in MakeScreenBitmap.
    LoadFile(BmpRecipe{.width = 16000, .height = 16000, .compression = BI_RLE8, .pixels = {0, 1}});
    EXPECT_EQ(MakeScreenBitmap(0, 100, 100, memoryDC_, windowDC_), 0);
    EXPECT_EQ(ErrorState, kErrorCreateFailed);
    EXPECT_EQ(gPicture.block, 0);
    // A zeroed gPicture.block could also mean a forgotten handle, so the live objects are searched
    // for the memory block itself.
    for (const auto& object : live()) EXPECT_NE(object.kind, glim::core::Kind::GlobalBlock) << object.label;
}

TEST_F(PresentationTest, PaletteDisplayFollowsEachPicturesColours) {
    Screen(640, 480, 8);
    Bytes file = MakeBmp(BmpRecipe{.bitCount = 8});
    // The table starts at 54, after the 14-byte file header and the 40-byte info header, with 4
    // bytes an entry. Entry 233 is the last one the palette takes, so this also checks its upper
    // end.
    file[54 + 4 * 233 + 3] = PC_NOCOLLAPSE;  // the reserved byte of a colour-table entry
    LoadFile(file);
    ASSERT_EQ(MakeScreenBitmap(0, 4, 3, memoryDC_, windowDC_), 1);
    EXPECT_NE(gPresentation.palette, 0);
    EXPECT_EQ(PalettesAlive(), 1);
    PALETTEENTRY entry[2];
    ASSERT_EQ(GetPaletteEntries(gPresentation.palette, 232, 2, entry), 2u);
    // The red value wraps in a byte: 233 * 3 = 699, less 512, is 187.
    EXPECT_EQ(entry[1].peRed, uint8_t(233 * 3));
    EXPECT_EQ(entry[1].peGreen, 255 - 233);
    EXPECT_EQ(entry[1].peBlue, 233);
    EXPECT_EQ(entry[0].peFlags, 0);
    EXPECT_EQ(entry[1].peFlags, PC_NOCOLLAPSE) << "flags come from the table's reserved byte";
    EXPECT_EQ(GetPaletteEntries(gPresentation.palette, 0, 256, nullptr) , 234u) << "234 entries";

    LoadFile(BmpRecipe{.bitCount = 4});
    ASSERT_EQ(MakeScreenBitmap(0, 4, 3, memoryDC_, windowDC_), 1);
    EXPECT_EQ(gPresentation.palette, 0) << "sixteen colours use the system's";
    EXPECT_EQ(PalettesAlive(), 0);

    LoadFile(BmpRecipe{.bitCount = 8});
    // The palette belongs to the presentation and not to a slot, so a picture put in slot 1 sets
    // it as well.
    ASSERT_EQ(MakeScreenBitmap(1, 4, 3, memoryDC_, windowDC_), 1);
    EXPECT_NE(gPresentation.palette, 0);
    EXPECT_EQ(PalettesAlive(), 1);
}

// While the default palette is selected only the 20 static colours may be used: the free
// entries still hold an earlier picture's colours, which the next palette replaces.
TEST_F(PresentationTest, DefaultPaletteDrawsInTheStaticColoursOnly) {
    Screen(640, 480, 8);
    // Screen's brush is deleted before its handle is overwritten; TearDown then frees only the new
    // one.
    DeleteObject(gShell.backgroundBrush);
    gShell.backgroundBrush = CreateSolidBrush(RGB(6, 253, 2));  // entry 2 of the first picture
    auto isStatic = [](uint32_t rgb) {
        for (const auto& c : glim::display::Screen::static20())
            if ((uint32_t(c.red) << 16 | c.green << 8 | c.blue) == rgb) return true;
        return false;
    };
    LoadFile(BmpRecipe{.bitCount = 8});
    ASSERT_EQ(MakeScreenBitmap(0, 4, 3, memoryDC_, windowDC_), 1);

    // Its sixteen colours are exact colours of the 256-colour picture before it.
    LoadFile(BmpRecipe{.bitCount = 4});
    ASSERT_EQ(MakeScreenBitmap(0, 4, 3, memoryDC_, windowDC_), 1);
    ShowSlot(0);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_TRUE(isStatic(At(x, y))) << x << "," << y << " " << std::hex << At(x, y);

    // A picture with none of the first one's colours: the background painted before its
    // palette is realised stays the background colour's nearest static colour.
    Bytes other = MakeBmp(BmpRecipe{.bitCount = 8});
    // Every entry gets blue 100, green 10 and a red falling from 200 to 137, so no entry equals
    // one of the first picture's colours.
    for (int i = 0; i < 256; ++i) other[54 + 4 * i] = 100, other[55 + 4 * i] = 10, other[56 + 4 * i] = uint8_t(200 - i / 4);
    LoadFile(other);
    ASSERT_EQ(MakeScreenBitmap(0, 4, 3, memoryDC_, windowDC_), 1);
    // Both points lie outside the 4 x 3 picture and show the background. An exact match with the
    // first picture's entry 2 would read 0x06FDFD's green of 253 rather than the full green of the
    // static colour.
    EXPECT_EQ(At(320, 240), 0x00FF00u);
    EXPECT_EQ(At(639, 478), 0x00FF00u);
}

TEST_F(PresentationTest, ColoursPastTheFirst234ShowAsTheNearestOfThem) {
    Screen(640, 480, 8);
    // The bitmap made is 3 x 1, exactly what remains without the last column and row, so pixels
    // are copied one to one. Both rows are alike, so their order in the file does not matter.
    BmpRecipe recipe{.width = 4, .height = 2, .bitCount = 8, .pixels = {5, 240, 5, 240, 5, 240, 5, 240}};
    Bytes file = MakeBmp(recipe);
    auto setEntry = [&](int i, uint8_t r, uint8_t g, uint8_t b) {
        size_t at = 54 + 4 * i;
        file[at] = b, file[at + 1] = g, file[at + 2] = r;
    };
    for (int i = 0; i < 256; ++i) setEntry(i, 30, 30, 30);
    setEntry(5, 100, 150, 200);
    // Entry 240 differs from entry 5 by only 4, 4 and 3, while the grey of the other entries is
    // far from both, so the nearest colour is beyond doubt.
    setEntry(240, 104, 146, 203);
    LoadFile(file);
    ASSERT_EQ(MakeScreenBitmap(0, 3, 1, memoryDC_, windowDC_), 1);
    ShowSlot(0);
    EXPECT_EQ(At(0, 0), 0x6496C8u);
    EXPECT_EQ(At(1, 0), 0x6496C8u) << "entry 240 is not in the palette";
}

TEST_F(PresentationTest, TwentyFourBitPictureIsReducedOnAPaletteDisplay) {
    Screen(640, 480, 8);
    LoadFile(BmpRecipe{.width = 8, .height = 8, .bitCount = 24});
    ASSERT_EQ(MakeScreenBitmap(0, 8, 8, memoryDC_, windowDC_), 1);
    EXPECT_NE(gPresentation.palette, 0);
    EXPECT_EQ(gPicture.block, 0);
}

TEST_F(PresentationTest, DeeperScreensNeverGetAPalette) {
    for (int depth : {16, 24}) {
        SCOPED_TRACE(depth);
        Screen(640, 480, depth);
        LoadFile(BmpRecipe{.bitCount = 8});
        ASSERT_EQ(MakeScreenBitmap(0, 4, 3, memoryDC_, windowDC_), 1);
        ShowLoadingLogo(windowDC_);
        EXPECT_EQ(gPresentation.palette, 0);
        EXPECT_EQ(PalettesAlive(), 0);
        // The next pass calls Screen again, which would lose these handles. They are zeroed so
        // that TearDown does not free them a second time after the last pass.
        DeleteObject(gPresentation.screenBitmaps[0]);
        gPresentation.screenBitmaps[0] = 0;
        DeleteDC(memoryDC_), ReleaseDC(0, windowDC_), DeleteObject(gShell.backgroundBrush);
        memoryDC_ = windowDC_ = 0;
        gShell.backgroundBrush = 0;
    }
}

TEST_F(PresentationTest, LogoSitsInTheMiddleOfTheScreen) {
    for (int depth : {24, 8}) {
        SCOPED_TRACE(depth);
        Screen(640, 480, depth);
        ShowLoadingLogo(windowDC_);
        // The logo's own corners: bitmap 140 is 66 x 67, stored bottom row first.
        const BinaryResource& logo = kGlimviewBitmaps[0];
        auto logoPixel = [&](int x, int y) {
            // Rows start after the 40-byte header and take 200 bytes: 66 pixels are 198 bytes,
            // padded to a multiple of 4. Screen row 0 is therefore stored row 66.
            const uint8_t* p = logo.data + 40 + (67 - 1 - y) * 200 + 3 * x;
            return uint32_t(p[2]) << 16 | p[1] << 8 | p[0];
        };
        // The left edge is (640 - 66) / 2 = 287 and the top (480 - 67) / 2 = 206, cut from 206.5.
        // These four points lie one pixel outside each edge and must still be black.
        EXPECT_EQ(At(286, 206), 0u);
        EXPECT_EQ(At(287, 205), 0u);
        EXPECT_EQ(At(287 + 66, 206), 0u);
        EXPECT_EQ(At(287, 206 + 67), 0u);
        if (depth == 24) {
            EXPECT_EQ(At(287, 206), logoPixel(0, 0));
            EXPECT_EQ(At(287 + 65, 206 + 66), logoPixel(65, 66));
        } else {
            // With a palette the corner's exact colour depends on the reduced logo, so only its
            // not being background is checked.
            EXPECT_NE(At(287, 206), 0u);
            EXPECT_NE(gPresentation.palette, 0);
            PALETTEENTRY highlight;
            // Entry 231 is the first one above the indices the logo's own pixels use.
            GetPaletteEntries(gPresentation.palette, 231, 1, &highlight);
            EXPECT_EQ(highlight.peRed, 214);
            EXPECT_EQ(highlight.peGreen, 253);
            EXPECT_EQ(highlight.peBlue, 255) << "blue stays as the logo's table has it";
        }
        if (gPresentation.palette) DeleteObject(gPresentation.palette), gPresentation.palette = 0;
        DeleteDC(memoryDC_), ReleaseDC(0, windowDC_), DeleteObject(gShell.backgroundBrush);
        memoryDC_ = windowDC_ = 0;
        gShell.backgroundBrush = 0;
    }
}

TEST_F(PresentationTest, LogoPixelsUseIndicesOneTo230Only) {
    const BinaryResource& logo = kGlimviewBitmaps[1];
    ASSERT_EQ(logo.name.id, 141);
    // The 8-bit logo is a 40-byte header, 256 table entries of 4 bytes and 67 rows of 66 pixels
    // padded to 68. Its pixels therefore start at 1064.
    ASSERT_EQ(logo.size, 40u + 1024 + 68 * 67);
    const auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(logo.data);
    EXPECT_EQ(header->biWidth, 66);
    EXPECT_EQ(header->biHeight, 67);
    EXPECT_EQ(header->biBitCount, 8);
    for (int y = 0; y < 67; ++y)
        for (int x = 0; x < 66; ++x) {
            uint8_t index = logo.data[1064 + y * 68 + x];
            ASSERT_TRUE(index >= 1 && index <= 230) << x << "," << y;
        }
    const auto* header24 = reinterpret_cast<const BITMAPINFOHEADER*>(kGlimviewBitmaps[0].data);
    EXPECT_EQ(kGlimviewBitmaps[0].name.id, 140);
    EXPECT_EQ(header24->biBitCount, 24);
    EXPECT_EQ(header24->biWidth, 66);
    EXPECT_EQ(header24->biHeight, 67);
}

}  // namespace
