/*
 * Builds BMP files byte by byte, loads them through LoadPicture and checks the block that results.
 * A good file of any accepted layout must end up as a 40-byte header, a table of 4-byte colours if
 * it has one, and bottom-up rows; a bad one must leave no block, an error state and the file's
 * name. The tests share the globals gPicture and ErrorState, so a loaded picture is released
 * before the next load, and ErrorState is reset before a failure is expected wherever an earlier
 * one could hide the result.
 */
#include "bmp_builder.h"

namespace {

class BmpTest : public PictureTest {
protected:
    // Loads `bytes` as NAME.BMP; the picture stays in gPicture for the test to look at.
    int16_t Load(const Bytes& bytes, const char* name = "PIC.BMP") {
        Put(name, bytes);
        return LoadPicture(&gPicture, name, 0);
    }
    void TearDown() override {
        // The picture goes before the base fixture is torn down. Many tests have released it
        // already, so this call also runs on an empty picture.
        ReleasePicture(&gPicture);
        PictureTest::TearDown();
    }
    // Points into the loaded block, so it may be used only between a successful load and
    // ReleasePicture.
    const BITMAPINFOHEADER& Header() const { return *reinterpret_cast<const BITMAPINFOHEADER*>(gPicture.header); }
    // ErrorState keeps its value between loads, so a caller that has already seen a failure must
    // reset it first, or the old error would satisfy this check.
    void ExpectFailed(const char* name) {
        EXPECT_EQ(gPicture.block, 0);
        EXPECT_EQ(ErrorState, kErrorPictureUnreadable);
        EXPECT_STREQ(gErrorFileName, name);
    }
};

struct LayoutCase {
    const char* what;
    BmpRecipe recipe;
    // Counted from the header in memory, not from the start of the file: 40 plus 4 for each
    // colour. An 8-bit picture with biClrUsed 0 has 256 colours, so 40 + 1024 = 1064; with 16
    // colours it is 40 + 64 = 104.
    uint32_t bitsOffset;
};

TEST_F(BmpTest, PixelRowsLieAfterTheColourTable) {
    const LayoutCase cases[] = {
        {"8-bit, biClrUsed 0", {.bitCount = 8}, 1064},
        {"8-bit, biClrUsed 16", {.bitCount = 8, .clrUsed = 16}, 104},
        {"24-bit", {.bitCount = 24}, 40},
        {"1-bit", {.width = 9, .bitCount = 1}, 48},
        {"4-bit", {.width = 5, .bitCount = 4}, 104},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes file = MakeBmp(c.recipe);
        ASSERT_EQ(Load(file), 1);
        EXPECT_EQ(gPicture.bits - gPicture.header, ptrdiff_t(c.bitsOffset));
        // PixelBits works the address out from the header alone and must agree with the pointer
        // that the loader kept.
        EXPECT_EQ(PixelBits(gPicture.header), gPicture.bits);
        EXPECT_EQ(Header().biSize, 40u);
        EXPECT_EQ(gPicture.width, c.recipe.width);
        EXPECT_EQ(gPicture.height, c.recipe.height);
        // The block is the file from offset 14 on, as stored.
        EXPECT_EQ(GlobalSize(gPicture.block), file.size() - 14);
        // File offset 54 is the end of the 14-byte file header and the 40-byte info header, so
        // this compares the table and the rows together.
        EXPECT_EQ(0, std::memcmp(gPicture.header + 40, file.data() + 54, file.size() - 54));
        ReleasePicture(&gPicture);
    }
}

TEST_F(BmpTest, CoreHeaderIsConvertedInPlace) {
    BmpRecipe recipe{.width = 7, .height = 2, .bitCount = 4, .headerSize = 12};
    Bytes file = MakeBmp(recipe);
    // 14 + 12 + 16 colours of 3 bytes = 74, where the rows begin in the file.
    ASSERT_EQ(Get32(&file[10]), 74u);
    ASSERT_EQ(Load(file), 1);
    // The block outgrows the file data by 28 bytes for the header (12 to 40) and by 16 for the
    // table, one more byte for each colour. The rows must therefore move up before the table is
    // widened, or they would be overwritten.
    EXPECT_EQ(GlobalSize(gPicture.block), file.size() - 14 + 28 + 16);
    EXPECT_EQ(Header().biSize, 40u);
    EXPECT_EQ(Header().biWidth, 7);
    EXPECT_EQ(Header().biHeight, 2);
    EXPECT_EQ(Header().biBitCount, 4);
    EXPECT_EQ(Header().biCompression, 0u);
    for (int i = 0; i < 16; ++i) {
        const uint8_t* entry = gPicture.header + 40 + 4 * i;
        EXPECT_EQ(entry[0], file[26 + 3 * i]);
        EXPECT_EQ(entry[1], file[27 + 3 * i]);
        EXPECT_EQ(entry[2], file[28 + 3 * i]);
        EXPECT_EQ(entry[3], 0);
    }
    EXPECT_EQ(gPicture.bits - gPicture.header, 104);
    EXPECT_EQ(0, std::memcmp(gPicture.bits, file.data() + 74, file.size() - 74));
}

TEST_F(BmpTest, NamesChooseTheReaderByTheirLastThreeLetters) {
    Bytes file = MakeBmp({});
    for (const char* name : {"A.BMP", "B.Bmp", "C.bmp"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Load(file, name), 1);
        ReleasePicture(&gPicture);
    }
    // The contents are a valid BMP each time, so only the name can cause the failure. "D.JPEG"
    // ends in "PEG", and "BM" is shorter than three letters.
    for (const char* name : {"D.JPEG", "E.tif", "BM"}) {
        SCOPED_TRACE(name);
        ErrorState = kErrorNone;
        EXPECT_EQ(Load(file, name), 0);
        ExpectFailed(name);
    }
}

TEST_F(BmpTest, HeaderSizesBelowSixteenOtherThanTwelveFail) {
    for (uint32_t size : {0u, 4u, 11u, 13u, 14u, 15u}) {
        SCOPED_TRACE(size);
        ErrorState = kErrorNone;
        Bytes file = MakeBmp({.bitCount = 24});
        Put32(file, 14, size);
        EXPECT_EQ(Load(file), 0);
        ExpectFailed("PIC.BMP");
    }
    // A 16-byte OS/2 2.x header: width, height, planes and bit count only.
    BmpRecipe recipe{.width = 3, .height = 2, .bitCount = 24, .headerSize = 16};
    // The rows start at 14 + 16 = 30. The fields that the short header lacks must read as 0 after
    // the load, not as the pixel bytes that follow it.
    Bytes file = MakeBmp(recipe);
    ASSERT_EQ(Load(file), 1);
    EXPECT_EQ(Header().biSize, 40u);
    EXPECT_EQ(Header().biCompression, 0u);
    EXPECT_EQ(Header().biClrUsed, 0u);
    EXPECT_EQ(gPicture.bits - gPicture.header, 40);
    EXPECT_EQ(0, std::memcmp(gPicture.bits, file.data() + 30, file.size() - 30));
}

// Some writers leave out the padding of the last row: up to that many missing bytes read
// as 0, one byte more is a file cut short.
TEST_F(BmpTest, LastRowShortOfItsPaddingLoads) {
    struct Case {
        BmpRecipe recipe;
        size_t padding;
    };
    // Five 24-bit pixels take 15 bytes of a 16-byte row, which leaves 1 of padding; nine 1-bit
    // pixels take 2 bytes of 4, which leaves 2.
    const Case cases[] = {
        {{.width = 5, .height = 2, .bitCount = 24}, 1},
        {{.width = 1, .height = 2, .bitCount = 8}, 3},
        {{.width = 3, .height = 2, .bitCount = 4}, 2},
        {{.width = 9, .height = 2, .bitCount = 1}, 2},
    };
    for (const Case& c : cases) {
        Bytes file = MakeBmp(c.recipe);
        uint32_t stride = RowStride(c.recipe.width, c.recipe.bitCount);
        size_t lastRow = file.size() - stride;
        // The last pass goes one byte past the padding, so it cuts into real pixels and must fail.
        for (size_t missing = 1; missing <= c.padding + 1; ++missing) {
            SCOPED_TRACE(std::to_string(c.recipe.bitCount) + " bits, " + std::to_string(missing) + " missing");
            ErrorState = kErrorNone;
            Bytes shortened(file.begin(), file.end() - missing);
            if (missing > c.padding) {
                EXPECT_EQ(Load(shortened), 0);
                ExpectFailed("PIC.BMP");
                continue;
            }
            ASSERT_EQ(Load(shortened), 1);
            const uint8_t* rows = gPicture.bits;
            // Both rows are compared up to the last pixel byte; the padding of the second row is
            // left to the next check.
            EXPECT_EQ(0, std::memcmp(rows, file.data() + file.size() - 2 * stride, stride + stride - c.padding));
            for (size_t i = stride - missing; i < stride; ++i) EXPECT_EQ(rows[stride + i], 0) << i;
            EXPECT_EQ(lastRow, shortened.size() - (stride - missing));
            ReleasePicture(&gPicture);
        }
    }
}

TEST_F(BmpTest, FileCutShortFailsAndReleasesTheBlock) {
    Bytes file = MakeBmp({.width = 40, .height = 40, .bitCount = 24});
    // A row is 40 x 3 = 120 bytes with no padding, so even one missing byte is a pixel byte. The
    // other lengths end 6 bytes into the rows, inside the header size field, before the rows
    // offset, and at an empty file.
    for (size_t keep : {file.size() - 1, size_t(60), size_t(17), size_t(10), size_t(0)}) {
        SCOPED_TRACE(keep);
        ErrorState = kErrorNone;
        EXPECT_EQ(Load(Bytes(file.begin(), file.begin() + keep)), 0);
        ExpectFailed("PIC.BMP");
        EXPECT_TRUE(live().empty()) << LiveList();
    }
    ErrorState = kErrorNone;
    EXPECT_EQ(LoadPicture(&gPicture, "GONE.BMP", 0), 0);
    ExpectFailed("GONE.BMP");
}

TEST_F(BmpTest, FailedLoadKeepsInputState) {
    // An interrupted load must stay recognisable: a later failure records its file name but does
    // not replace this state with the unreadable one.
    ErrorState = kErrorInputDuringLoad;
    EXPECT_EQ(LoadPicture(&gPicture, "GONE.BMP", 0), 0);
    EXPECT_EQ(ErrorState, kErrorInputDuringLoad);
    EXPECT_STREQ(gErrorFileName, "GONE.BMP");
}

TEST_F(BmpTest, LongNamesAreCutForTheMessage) {
    std::string name(60, 'x');
    name += ".bmp";
    EXPECT_EQ(LoadPicture(&gPicture, name.c_str(), 0), 0);
    // The name has 64 characters, and the first 49 are kept, so the extension is lost from the
    // message.
    EXPECT_EQ(std::string(gErrorFileName), name.substr(0, 49));
}

// Each case changes a few bytes of a valid file; every one must fail cleanly.
struct HostileCase {
    const char* what;
    BmpRecipe recipe;
    size_t at;  // offset in the file of the field to overwrite
    uint32_t value;
    int width;  // 2 or 4 bytes
};

TEST_F(BmpTest, HostileHeadersFailCleanly) {
    const BmpRecipe v8{.bitCount = 8};
    const BmpRecipe v24{.width = 5, .height = 5, .bitCount = 24};
    const BmpRecipe core8{.bitCount = 8, .headerSize = 12};
    // Some values are chosen to catch a careless check. A height of 0x10005 cut to 16 bits would
    // be 5, the true height. A width of 32767 fits 16 bits but needs 98304 bytes a row, while the
    // file has 80 in all. The core table needs 256 x 3 bytes, but an offset of 26 + 300 leaves
    // room for only 100 colours.
    const HostileCase cases[] = {
        {"width 0", v24, 18, 0, 4},
        {"negative width", v24, 18, uint32_t(-5), 4},
        {"width beyond 16 bits", v24, 18, 70000, 4},
        {"height 0", v24, 22, 0, 4},
        {"height beyond 16 bits", v24, 22, 0x10005, 4},
        {"huge picture claims", v24, 18, 32767, 4},
        {"bit count 7", v24, 28, 7, 2},
        {"bit count 0", v24, 28, 0, 2},
        {"bit count 64", v24, 28, 64, 2},
        {"colour count above 256", v8, 46, 257, 4},
        {"colour count past the file", v8, 46, 0xFFFFFFF0u, 4},
        {"rows offset past the end", v24, 10, 0x7FFFFFF0, 4},
        {"header size beyond the file", v24, 14, 0x7FFFFFFF, 4},
        {"header size 0xFFFFFFFF", v24, 14, 0xFFFFFFFFu, 4},
        {"unknown compression", v24, 30, 4, 4},
        {"RLE8 on a 24-bit picture", v24, 30, BI_RLE8, 4},
        {"RLE4 on an 8-bit picture", v8, 30, BI_RLE4, 4},
        {"bit fields on an 8-bit picture", v8, 30, 3, 4},
        {"core bit count 16", core8, 24, 16, 2},
        {"core bit count 9", core8, 24, 9, 2},
        {"core table cut by bfOffBits", core8, 10, 26 + 3 * 100, 4},
        {"core bfOffBits below its header", core8, 10, 20, 4},
        {"core rows offset past the end", core8, 10, 0xFFF0, 4},
        {"not BM", v24, 0, 0x4142, 2},
    };
    for (const HostileCase& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes file = MakeBmp(c.recipe);
        if (c.width == 2) Put16(file, c.at, uint16_t(c.value));
        else Put32(file, c.at, c.value);
        ErrorState = kErrorNone;
        EXPECT_EQ(Load(file), 0);
        ExpectFailed("PIC.BMP");
        EXPECT_TRUE(live().empty()) << LiveList();
    }
}

// RLE8 data: runs, an absolute run, a delta and the end-of-line and end-of-bitmap codes.
TEST_F(BmpTest, RunLengthDataIsKeptAsStoredAndChecked) {
    // Row by row: three 1s, then 5 6 7 given literally with a zero to keep the length even, and
    // end of line; two 1s, a step of one to the right, two 9s, and end of line; six 4s and end of
    // bitmap. No row passes the width of 6.
    const Bytes good = {3, 1, 0, 3, 5, 6, 7, 0, 0, 0, 2, 1, 0, 2, 1, 0, 2, 9, 0, 0, 6, 4, 0, 1};
    BmpRecipe recipe{.width = 6, .height = 3, .bitCount = 8, .compression = BI_RLE8, .pixels = good};
    ASSERT_EQ(Load(MakeBmp(recipe)), 1);
    EXPECT_EQ(Header().biCompression, uint32_t(BI_RLE8));
    EXPECT_EQ(Header().biSizeImage, good.size());
    EXPECT_EQ(0, std::memcmp(gPicture.bits, good.data(), good.size()));
    ReleasePicture(&gPicture);

    // Runs into the row padding, as ImageMagick writes them, are clipped at the width.
    const Bytes clipped[] = {
        {7, 1, 0, 0, 9, 2, 0, 1},                 // runs longer than the row
        {0, 8, 1, 2, 3, 4, 5, 6, 7, 8, 0, 0, 6, 1, 0, 1},  // an absolute run longer than the row
    };
    for (const Bytes& data : clipped) {
        SCOPED_TRACE(testing::PrintToString(data));
        recipe.pixels = data;
        ErrorState = kErrorNone;
        EXPECT_EQ(Load(MakeBmp(recipe)), 1);
        ReleasePicture(&gPicture);
    }

    // The picture has 3 rows, so three end-of-line codes already lead past the last one, and the
    // run after them has nowhere to go.
    const Bytes overruns[] = {
        {0, 6, 1, 2},                 // an absolute run past the data
        {0, 0, 0, 0, 0, 0, 1, 1},     // a run below the last row
        {0, 2, 0, 9, 1, 1},           // a delta past the last row
        {0, 2},                       // a delta without its offsets
    };
    for (const Bytes& data : overruns) {
        SCOPED_TRACE(testing::PrintToString(data));
        recipe.pixels = data;
        ErrorState = kErrorNone;
        EXPECT_EQ(Load(MakeBmp(recipe)), 0);
        ExpectFailed("PIC.BMP");
    }
    // biSizeImage claiming more than the file holds.
    recipe.pixels = good;
    Bytes file = MakeBmp(recipe);
    // Offset 34 is biSizeImage, which now claims 25 bytes where the file holds 24.
    Put32(file, 34, uint32_t(good.size() + 1));
    ErrorState = kErrorNone;
    EXPECT_EQ(Load(file), 0);
}

TEST_F(BmpTest, TopDownRowsAreTurnedBottomUp) {
    BmpRecipe recipe{.width = 3, .height = -4, .bitCount = 8};
    Bytes file = MakeBmp(recipe);
    ASSERT_EQ(Load(file), 1);
    EXPECT_EQ(gPicture.height, 4);
    EXPECT_EQ(Header().biHeight, 4);
    // The rows follow the file header, the info header and 256 colours of 4 bytes.
    const uint8_t* rows = file.data() + 14 + 40 + 1024;
    // Three 8-bit pixels fill a 4-byte row, so row 0 in memory is row 3 of the file, 12 bytes
    // further on.
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(0, std::memcmp(gPicture.bits + 4 * row, rows + 4 * (3 - row), 4)) << row;
}

TEST_F(BmpTest, LongerHeadersAndGapsAreBroughtIntoTheUsualLayout) {
    // A V5 header (124 bytes) with 16 colours, then 10 bytes before the rows.
    BmpRecipe recipe{.width = 5, .height = 2, .bitCount = 8, .clrUsed = 16, .headerSize = 124, .gap = 10};
    Bytes file = MakeBmp(recipe);
    ASSERT_EQ(Load(file), 1);
    EXPECT_EQ(Header().biSize, 40u);
    EXPECT_EQ(gPicture.bits - gPicture.header, 104);
    EXPECT_EQ(0, std::memcmp(gPicture.header + 40, file.data() + 14 + 124, 64));
    // In the file the rows start at 14 + 124 + 64 + 10 = 212; in memory they follow the table at
    // once, at 40 + 64 = 104. Two 8-byte rows make the 16 bytes.
    EXPECT_EQ(0, std::memcmp(gPicture.bits, file.data() + 14 + 124 + 64 + 10, 16));
}

struct TrueColourCase {
    const char* what;
    uint16_t bitCount;
    uint32_t compression;
    Bytes masks;
    Bytes pixel;  // one pixel as stored
    uint8_t blue, green, red;
};

TEST_F(BmpTest, SixteenAndThirtyTwoBitPicturesBecomeTwentyFourBit) {
    // The file stores the masks in the order red, green, blue, although the pixels come out as
    // blue, green, red.
    auto mask = [](uint32_t r, uint32_t g, uint32_t b) {
        Bytes out(12);
        Put32(out, 0, r), Put32(out, 4, g), Put32(out, 8, b);
        return out;
    };
    // Fields are scaled to 0 to 255. The bytes 0x1F 0x7C read as 0x7C1F, with red and blue at 31
    // of 31, so 255. The bytes 0x20 0x00 set the lowest green bit, 1 of 63, which becomes 4. In
    // the last case red is the first byte, so the colours swap ends.
    const TrueColourCase cases[] = {
        {"16-bit 5-5-5", 16, BI_RGB, {}, {0x1F, 0x7C}, 255, 0, 255},   // red and blue full
        {"16-bit 5-5-5 mid", 16, BI_RGB, {}, {0xE0, 0x03}, 0, 255, 0},
        {"16-bit 5-6-5 fields", 16, 3, mask(0xF800, 0x07E0, 0x001F), {0x20, 0x00}, 0, 4, 0},
        {"32-bit", 32, BI_RGB, {}, {10, 20, 30, 99}, 10, 20, 30},
        {"32-bit fields", 32, 3, mask(0xFF, 0xFF00, 0xFF0000), {10, 20, 30, 0}, 30, 20, 10},
    };
    for (const TrueColourCase& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes pixels;
        uint32_t stride = RowStride(3, c.bitCount);
        for (int row = 0; row < 2; ++row) {
            for (int x = 0; x < 3; ++x) pixels.insert(pixels.end(), c.pixel.begin(), c.pixel.end());
            // Pads each row to its stride: three 16-bit pixels take 6 bytes of 8, three 32-bit
            // pixels fill all 12.
            pixels.resize(stride * (row + 1), 0);
        }
        BmpRecipe recipe{.width = 3, .height = -2, .bitCount = c.bitCount, .compression = c.compression,
                     .pixels = pixels, .masks = c.masks};
        ASSERT_EQ(Load(MakeBmp(recipe)), 1);
        EXPECT_EQ(Header().biBitCount, 24);
        EXPECT_EQ(Header().biCompression, 0u);
        EXPECT_EQ(gPicture.height, 2);
        // The masks of a bit-field file are dropped as well: the rows follow the header directly.
        EXPECT_EQ(gPicture.bits - gPicture.header, 40);
        for (int i = 0; i < 6; ++i) {
            // Three 24-bit pixels take 9 bytes of a 12-byte row, so pixel 4, the second of the
            // second row, is at 12 + 3 = 15.
            const uint8_t* p = gPicture.bits + (i / 3) * 12 + (i % 3) * 3;
            EXPECT_EQ(p[0], c.blue);
            EXPECT_EQ(p[1], c.green);
            EXPECT_EQ(p[2], c.red);
        }
        ReleasePicture(&gPicture);
    }
    // Bit fields that are not one run of bits have no sensible reading.
    BmpRecipe bad{.width = 3, .height = 2, .bitCount = 16, .compression = 3, .masks = mask(0xF0F0, 0x0F00, 0x000F)};
    EXPECT_EQ(Load(MakeBmp(bad)), 0);
}

}  // namespace
