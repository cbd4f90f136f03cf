// The GIF reader through LoadPicture, on small files written here code by code.
#include "picture_fixture.h"
#include "samples/gif_writer.h"

namespace {

using samples::GifRecipe;
using samples::pack_lzw_codes;
using samples::Rgb;

// With a minimum code size of 2 the literal codes are 0 to 3, so each of them names an entry of
// this table.
const std::vector<Rgb> kFourColours = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};

// One file of the given pixels (top row first), packed as literal codes after a clear.
GifRecipe PlainRecipe(int width, int height, int minimumCodeSize = 2) {
    GifRecipe recipe;
    recipe.width = width, recipe.height = height, recipe.palette = kFourColours;
    recipe.minimumCodeSize = minimumCodeSize;
    std::vector<uint8_t> pixels(size_t(width) * height);
    // The pattern runs on from row to row without restarting: at width 5 the second row begins
    // with pixel 5, which is 5 % 4 = 1. Only at widths that are multiples of 4 do the rows look
    // alike.
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint8_t(i % 4);
    // The data is packed here for the size given in the call. A test that changes width, height or
    // code size afterwards keeps these bytes, which is how data too long for its header is made.
    recipe.data = pack_lzw_codes(samples::compress_lzw(pixels, minimumCodeSize), minimumCodeSize);
    return recipe;
}

Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// The helpers read the global gPicture, so they hold only between a successful Load and
// ReleasePicture. Each successful load has to be released, because tear-down fails on whatever is
// still allocated.
class GifTest : public PictureTest {
protected:
    int16_t Load(const Bytes& file) {
        Put("T.GIF", file);
        return LoadPicture(&gPicture, "T.GIF", 0);
    }
    // The pixel at x of picture row y (0 = top).
    static uint8_t Pixel(int x, int y) {
        // Rows take a multiple of four bytes at one byte a pixel, so width 5 gives 8. They are
        // stored bottom up, hence the count back from height - 1.
        int stride = (gPicture.width + 3) & ~3;
        return gPicture.bits[size_t(stride) * (gPicture.height - 1 - y) + x];
    }
    static std::vector<int> Column(int x) {
        std::vector<int> column;
        for (int y = 0; y < gPicture.height; ++y) column.push_back(Pixel(x, y));
        return column;
    }
    void ExpectFailure(const Bytes& file) { ExpectLoadFails("T.GIF", file); }
};

// At minimum code size 2, code 4 clears and code 5 ends, so the data gives the rows 0 1 2 3 and 3
// 2 1 0. Indices 2 and 3 lie past the two-entry table; they are expected to stay as they are and
// to find black entries.
TEST_F(GifTest, TwoEntryTableGivesAnEightBitPictureWithTheRestOfTheTableBlack) {
    GifRecipe recipe;
    recipe.signature = "GIF87a";
    recipe.width = 4, recipe.height = 2;
    recipe.palette = {{10, 20, 30}, {200, 210, 220}};
    recipe.minimumCodeSize = 2;
    recipe.data = pack_lzw_codes({4, 0, 1, 2, 3, 3, 2, 1, 0, 5}, 2);
    ASSERT_EQ(Load(make_gif(recipe)), 1);

    const auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(gPicture.header);
    EXPECT_EQ(header->biSize, 40u);
    EXPECT_EQ(header->biWidth, 4);
    EXPECT_EQ(header->biHeight, 2);
    EXPECT_EQ(header->biPlanes, 1);
    EXPECT_EQ(header->biBitCount, 8);
    EXPECT_EQ(header->biCompression, 0u);
    EXPECT_EQ(header->biClrUsed, 0u);
    // 1064 is the 40-byte header plus 256 table entries of 4 bytes. The table has its full size
    // although the file brings two colours.
    EXPECT_EQ(gPicture.bits, gPicture.header + 1064);
    EXPECT_EQ(GlobalSize(gPicture.block), 4u * 2 + 1064);
    const uint8_t* table = gPicture.header + 40;
    // The file stores red, green, blue; the picture's table wants blue, green, red and a zero
    // byte.
    EXPECT_EQ(Bytes(table, table + 8), (Bytes{30, 20, 10, 0, 220, 210, 200, 0}));
    EXPECT_TRUE(std::all_of(table + 8, table + 1024, [](uint8_t b) { return b == 0; }));
    EXPECT_EQ(Column(0), (std::vector<int>{0, 3}));
    EXPECT_EQ(Column(3), (std::vector<int>{3, 0}));
    ReleasePicture(&gPicture);
}

TEST_F(GifTest, ExtensionsAreSkipped) {
    // Two data sub-blocks of 3 and 2 bytes, then the zero length that ends the chain. A reader
    // that skipped just one sub-block would take the second length for the start of a new block.
    const Bytes comment = {0x21, 0xFE, 3, 'h', 'i', '!', 2, 'y', 'o', 0};
    const Bytes control = {0x21, 0xF9, 4, 1, 0, 0, 2, 0};
    // The chain may also end at once, with no sub-block before the zero.
    const Bytes emptyComment = {0x21, 0xFE, 0};
    const Bytes application = {0x21, 0xFF, 11, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0',
                               3, 1, 0, 0, 0};
    for (const Bytes& before : {Join({comment, control}), emptyComment, Join({application, emptyComment})}) {
        GifRecipe recipe = PlainRecipe(3, 2);
        recipe.beforeImage = before;
        ASSERT_EQ(Load(make_gif(recipe)), 1);
        EXPECT_EQ(Pixel(1, 0), 1);
        ReleasePicture(&gPicture);
    }
}

// Right after a clear code, a code from the next free one up has no string yet: it is
// colour 0, and the codes after it build the table on from there.
TEST_F(GifTest, UndefinedCodesRightAfterAClearAreColourZero) {
    for (int undefined : {6, 7}) {
        SCOPED_TRACE(undefined);
        GifRecipe recipe = PlainRecipe(4, 2);
        recipe.data = pack_lzw_codes({4, 1, 2, 4, undefined, 3, 6, 1, 1, 5}, 2);
        ASSERT_EQ(Load(make_gif(recipe)), 1);
        EXPECT_EQ(Bytes(gPicture.bits + 4, gPicture.bits + 8), (Bytes{1, 2, 0, 3}));  // the top row
        EXPECT_EQ(Bytes(gPicture.bits, gPicture.bits + 4), (Bytes{0, 3, 1, 1}));
        ReleasePicture(&gPicture);
    }
}

TEST_F(GifTest, InterlacedRowsArePlacedByPass) {
    struct Case {
        int height;
        std::vector<int> fileRowOfPictureRow;
    } cases[] = {
        // File rows 0, 1, 2, ... land on picture rows 0, 8, 4, 2, 6, 1, 3, 5, 7, 9.
        {10, {0, 5, 3, 6, 2, 7, 4, 8, 1, 9}},
        {3, {0, 2, 1}},
        {1, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        GifRecipe recipe;
        recipe.width = 1, recipe.height = c.height, recipe.interlaced = true;
        recipe.palette = std::vector<Rgb>(16);
        recipe.minimumCodeSize = 4;
        // Code 16 clears and 17 ends at minimum code size 4. Each one-pixel row holds its own
        // number in the file, so a column read from the picture tells which file row landed where.
        std::vector<int> codes = {16};
        for (int i = 0; i < c.height; ++i) codes.push_back(i);
        codes.push_back(17);
        recipe.data = pack_lzw_codes(codes, 4);
        ASSERT_EQ(Load(make_gif(recipe)), 1);
        // At height 3 the pass that starts at row 4 has no rows and must be stepped over: file row
        // 1 goes to picture row 2 and file row 2 to picture row 1.
        EXPECT_EQ(Column(0), c.fileRowOfPictureRow);
        ReleasePicture(&gPicture);
    }
}

TEST_F(GifTest, RowsArePaddedToFourBytesAndStoredBottomUp) {
    GifRecipe recipe = PlainRecipe(5, 3);
    ASSERT_EQ(Load(make_gif(recipe)), 1);
    EXPECT_EQ(GlobalSize(gPicture.block), 8u * 3 + 1064);
    // The file's first row is the last stored one.
    EXPECT_EQ(Bytes(gPicture.bits + 16, gPicture.bits + 21), (Bytes{0, 1, 2, 3, 0}));
    // The bottom row starts at pixel 10 of the pattern, and 10 % 4 = 2. The three padding bytes of
    // each row are left out of the comparison.
    EXPECT_EQ(Bytes(gPicture.bits, gPicture.bits + 5), (Bytes{2, 3, 0, 1, 2}));
    ReleasePicture(&gPicture);

    // The widest picture: rows of 32768 bytes.
    for (bool interlaced : {false, true}) {
        // The row size no longer fits a signed 16-bit number, and the two rows together fill 65536
        // bytes. With two rows the interlaced order is 0, 1 as well, so both rounds expect the
        // same pixels.
        GifRecipe widest = PlainRecipe(32767, 2);
        widest.interlaced = interlaced;
        ASSERT_EQ(Load(make_gif(widest)), 1);
        EXPECT_EQ(GlobalSize(gPicture.block), 32768u * 2 + 1064);
        EXPECT_EQ(Pixel(32766, 0), 32766 % 4);
        EXPECT_EQ(Pixel(32766, 1), (32767 + 32766) % 4);
        ReleasePicture(&gPicture);
    }
}

TEST_F(GifTest, FullTableKeepsDecodingAtTwelveBits) {
    // After a clear, every literal defines one entry: 4090 of them fill the table.
    std::vector<int> codes = {4};
    std::vector<int> expected;
    // The first free code is 6, and the first literal after a clear has no predecessor to form an
    // entry with. So 4091 literals make 4090 entries, 6 to 4095, and entry 6 + k stands for
    // literals k and k + 1.
    for (int i = 0; i < 4091; ++i) {
        codes.push_back(i % 3);
        expected.push_back(i % 3);
    }
    // Codes of the full table, at 12 bits: the last entry and the first.
    codes.insert(codes.end(), {4095, 6, 1, 5});
    for (int pixel : {4089 % 3, 4090 % 3, 0, 1, 1}) expected.push_back(pixel);
    GifRecipe recipe;
    // 4091 literals plus the 2 + 2 + 1 pixels of codes 4095, 6 and 1 make a row of 4096.
    recipe.width = int(expected.size()), recipe.height = 1;
    recipe.palette = kFourColours, recipe.minimumCodeSize = 2;
    recipe.data = pack_lzw_codes(codes, 2);
    ASSERT_EQ(Load(make_gif(recipe)), 1);
    std::vector<int> row;
    for (int x = 0; x < gPicture.width; ++x) row.push_back(Pixel(x, 0));
    EXPECT_EQ(row, expected);
    ReleasePicture(&gPicture);
}

TEST_F(GifTest, ShortAndLongImageData) {
    // Extra rows beyond the height are dropped.
    GifRecipe longer = PlainRecipe(4, 5);
    // Only the header shrinks; the data still carries all five rows.
    longer.height = 2;
    ASSERT_EQ(Load(make_gif(longer)), 1);
    EXPECT_EQ(GlobalSize(gPicture.block), 4u * 2 + 1064);
    EXPECT_EQ(Pixel(0, 1), 0);
    ReleasePicture(&gPicture);

    // An end code after a row and a half: the rest of that row and the rows never reached
    // show colour 0.
    GifRecipe shorter = PlainRecipe(4, 3);
    // Six pixels for a picture of twelve: row 0 is 1 2 3 1, row 1 starts 3 3, and the end code
    // follows.
    shorter.data = pack_lzw_codes({4, 1, 2, 3, 1, 3, 3, 5}, 2);
    ASSERT_EQ(Load(make_gif(shorter)), 1);
    EXPECT_EQ(Column(0), (std::vector<int>{1, 3, 0}));
    EXPECT_EQ(Column(1), (std::vector<int>{2, 3, 0}));
    EXPECT_EQ(Column(2), (std::vector<int>{3, 0, 0}));
    ReleasePicture(&gPicture);

    // No end code before the block terminator, once every row is there: some encoders
    // leave it out.
    GifRecipe noEnd = PlainRecipe(2, 2);
    // All four pixels are present here. The same ending with pixels outstanding is expected to
    // fail, as the terminator case among the hostile files shows.
    noEnd.data = pack_lzw_codes({4, 1, 2, 3, 0}, 2);
    ASSERT_EQ(Load(make_gif(noEnd)), 1);
    EXPECT_EQ(Column(1), (std::vector<int>{2, 0}));
    ReleasePicture(&gPicture);
}

TEST_F(GifTest, FileThatEndsAnywhereFails) {
    Bytes file = make_gif(PlainRecipe(7, 5));
    // The last two bytes are the block terminator and the trailer, which are not needed.
    for (size_t cut = 0; cut + 2 < file.size(); ++cut) {
        SCOPED_TRACE(cut);
        ExpectFailure(Bytes(file.begin(), file.begin() + long(cut)));
    }
}

TEST_F(GifTest, HostileFilesFail) {
    auto with = [](auto change) {
        GifRecipe recipe = PlainRecipe(4, 2);
        change(recipe);
        return make_gif(recipe);
    };
    auto badCodes = [](std::vector<int> codes) {
        return [codes](GifRecipe& r) { r.data = pack_lzw_codes(codes, 2); };
    };
    struct Case {
        const char* what;
        Bytes file;
    } cases[] = {
        {"signature", with([](GifRecipe& r) { r.signature = "GIF88a"; })},
        {"lower-case signature", with([](GifRecipe& r) { r.signature = "gif89a"; })},
        {"no global table", with([](GifRecipe& r) { r.palette.clear(); })},
        {"local table", with([](GifRecipe& r) { r.localTable = true; })},
        {"extension label 0x02", with([](GifRecipe& r) { r.beforeImage = {0x21, 0x02, 0}; })},
        {"trailer before the image", with([](GifRecipe& r) { r.beforeImage = {0x3B}; })},
        {"other byte before the image", with([](GifRecipe& r) { r.beforeImage = {0x00}; })},
        {"width 0", with([](GifRecipe& r) { r.width = 0; })},
        {"height 0", with([](GifRecipe& r) { r.height = 0; })},
        {"width 32768", with([](GifRecipe& r) { r.width = 32768; })},
        {"height 65535", with([](GifRecipe& r) { r.height = 65535; })},
        {"minimum code size 1", with([](GifRecipe& r) { r.minimumCodeSize = 1; })},
        {"minimum code size 10", with([](GifRecipe& r) { r.minimumCodeSize = 10; })},
        {"code beyond the table", with(badCodes({4, 1, 7, 5}))},
        {"terminator before every row is there", with(badCodes({4, 1, 2, 3}))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectFailure(c.file);
    }
    // A load cut short by input keeps state 10.
    ErrorState = kErrorInputDuringLoad;
    EXPECT_EQ(Load(with([](GifRecipe& r) { r.width = 0; })), 0);
    EXPECT_EQ(ErrorState, kErrorInputDuringLoad);
}

TEST_F(GifTest, NamesEndingInGifInAnyCaseGoToTheReader) {
    Bytes file = make_gif(PlainRecipe(2, 2));
    for (const char* name : {"A.GIF", "b.gif", "C.GiF"}) {
        SCOPED_TRACE(name);
        Put(name, file);
        ASSERT_EQ(LoadPicture(&gPicture, name, 0), 1);
        EXPECT_EQ(gPicture.width, 2);
        ReleasePicture(&gPicture);
    }
}

}  // namespace
