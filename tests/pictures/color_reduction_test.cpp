/*
 * Checks the reduction of a 24-bit picture to 8 bits with a 256-entry palette, end to end and step
 * by step. Pictures are painted into padded rows, put into the global gPicture by Hold and reduced
 * there by ReduceTo256Colors; the tests then read header, palette and pixels back. The broadest
 * test demands the same bytes as a reference reduction, while others call the counting, splitting,
 * mapping and nearest-entry steps directly on small tables. Colours are indexed as 15-bit cells,
 * with red in the low five bits, then green, then blue.
 */
#include <array>
#include <cmath>
#include <functional>
#include <set>

#include "picture_fixture.h"
#include "pictures/color_boxes.h"
#include "pictures/color_reduction.h"
#include "reference_reduction.h"

namespace {

using Painter = std::function<void(int x, int y, uint8_t* bgr)>;

// Rows are padded to a multiple of four bytes: a width of 61 has 183 bytes of pixels and a stride
// of 184.
size_t Stride24(int width) { return (size_t(width) * 3 + 3) & ~size_t(3); }
size_t Stride8(int width) { return (size_t(width) + 3) & ~size_t(3); }

std::vector<uint8_t> Paint(int width, int height, const Painter& paint) {
    // The zero fill gives the padding, and any channel a painter leaves alone, a fixed value.
    std::vector<uint8_t> rows(Stride24(width) * height, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) paint(x, y, &rows[y * Stride24(width) + 3 * x]);
    return rows;
}

class ReductionTest : public PictureTest {
protected:
    // Puts a 24-bit picture into gPicture as a load would leave it.
    void Hold(int width, int height, const std::vector<uint8_t>& rows) {
        // The block holds the 40-byte header and then the rows, with no palette between them. A
        // failed ASSERT in this helper returns only from Hold, so the calling test would go on.
        uint8_t* block = AllocLockedBlock(40 + rows.size());
        ASSERT_NE(block, nullptr);
        BITMAPINFOHEADER header = {40, width, height, 1, 24, 0, 0, 0, 0, 0, 0};
        std::memcpy(block, &header, 40);
        std::memcpy(block + 40, rows.data(), rows.size());
        gPicture = Picture{GlobalHandle(block), block, block + 40, int16_t(width), int16_t(height)};
    }
    void TearDown() override {
        ReleasePicture(&gPicture);
        PictureTest::TearDown();
    }
    // Palette entries follow the 40-byte header, four bytes each, in the order blue, green, red,
    // reserved.
    const uint8_t* Entry(int i) const { return gPicture.header + 40 + 4 * i; }
};

struct ReferenceCase {
    const char* what;
    int width, height;
    Painter paint;
};

TEST_F(ReductionTest, GivesTheSameBoxesPaletteAndPixelsAsThePlainMethod) {
    auto noise = [](int x, int y, uint8_t* p) {
        uint32_t h = uint32_t(x * 73856093u) ^ uint32_t(y * 19349663u);
        h = h * 2654435761u;
        p[0] = uint8_t(h >> 8), p[1] = uint8_t(h >> 16), p[2] = uint8_t(h >> 24);
    };
    auto smooth = [](int x, int y, uint8_t* p) {
        p[0] = uint8_t(x * 4), p[1] = uint8_t(128 + 100 * std::sin(y * 0.2)), p[2] = uint8_t((x + y) * 3);
    };
    auto fewColours = [](int x, int y, uint8_t* p) {
        static const uint8_t colours[5][3] = {{10, 200, 30}, {250, 250, 250}, {0, 0, 0}, {40, 41, 200}, {128, 64, 32}};
        const uint8_t* c = colours[(x / 3 + y / 2) % 5];
        p[0] = c[0], p[1] = c[1], p[2] = c[2];
    };
    // Every one of the 32768 cells once, in a scrambled order.
    auto allCells = [](int x, int y, uint8_t* p) {
        // 7919 is odd, so multiplying by it modulo 32768 is a permutation, and the 256 x 128
        // pixels meet each cell exactly once. The low bits added below (4, 2 and 6) lie under the
        // five bits that choose the cell, so they do not change it.
        uint32_t code = (uint32_t(y * 256 + x) * 7919u) & 32767;
        p[2] = uint8_t((code & 31) << 3 | 4), p[1] = uint8_t(((code >> 5) & 31) << 3 | 2), p[0] = uint8_t((code >> 10) << 3 | 6);
    };
    const ReferenceCase cases[] = {
        {"noise", 61, 37, noise},
        {"smooth", 97, 53, smooth},
        {"five colours", 30, 20, fewColours},
        {"all 32768 cells", 256, 128, allCells},
        {"one pixel wide", 1, 40, smooth},
        {"two pixels wide", 2, 40, noise},
        {"one pixel high", 50, 1, noise},
    };
    for (const ReferenceCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> rows = Paint(c.width, c.height, c.paint);
        ReferenceResult expected = ReferenceReduce(rows, c.width, c.height);
        Hold(c.width, c.height, rows);
        ASSERT_EQ(ReduceTo256Colors(), 1);
        // 1064 is the 40-byte header plus 256 palette entries of four bytes.
        EXPECT_EQ(gPicture.bits, gPicture.header + 1064);
        EXPECT_EQ(GlobalSize(gPicture.block), Stride8(c.width) * c.height + 1064);
        // The header is fetched after the reduction, because the result lives in a new block.
        const auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(gPicture.header);
        EXPECT_EQ(header->biBitCount, 8);
        EXPECT_EQ(header->biWidth, c.width);
        EXPECT_EQ(header->biHeight, c.height);
        EXPECT_EQ(header->biClrUsed, 0u);
        EXPECT_EQ(0, std::memcmp(gPicture.header + 40, expected.table.data(), 1024));
        // Only the first width bytes of a row are compared, so the padding may differ: at a width
        // of 61, three of the 64 bytes go unchecked.
        for (int y = 0; y < c.height; ++y)
            ASSERT_EQ(0, std::memcmp(gPicture.bits + y * Stride8(c.width), &expected.pixels[y * Stride8(c.width)], c.width)) << "row " << y;
        EXPECT_EQ(live().size(), 1u) << "only the new picture block is left";
        // Hold overwrites gPicture without releasing it, so this block has to go before the next
        // case.
        ReleasePicture(&gPicture);
    }
}

TEST_F(ReductionTest, SingleColourPictureKeepsItsColourInEntryZero) {
    Hold(9, 7, Paint(9, 7, [](int, int, uint8_t* p) { p[0] = 77, p[1] = 150, p[2] = 201; }));
    ASSERT_EQ(ReduceTo256Colors(), 1);
    // Palette colours keep the top five bits of each channel: 77 >> 3 is 9, and 9 x 8 is 72. In
    // the same way 150 gives 18 and 144, and 201 gives 25 and 200.
    EXPECT_EQ(Entry(0)[0], 72);
    EXPECT_EQ(Entry(0)[1], 144);
    EXPECT_EQ(Entry(0)[2], 200);
    for (int i = 1; i < 256; ++i) {
        EXPECT_EQ(Entry(i)[0], 120) << i;
        EXPECT_EQ(Entry(i)[1], 120) << i;
        EXPECT_EQ(Entry(i)[2], 120) << i;
    }
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 9; ++x) EXPECT_EQ(gPicture.bits[y * 12 + x], 0);
}

TEST_F(ReductionTest, ThreeColourPictureHasExactlyThoseColoursAndGreys) {
    Hold(30, 30, Paint(30, 30, [](int x, int, uint8_t* p) {
        if (x < 10) p[0] = 255, p[1] = 0, p[2] = 0;
        else if (x < 20) p[0] = 16, p[1] = 200, p[2] = 64;
        else p[0] = 0, p[1] = 0, p[2] = 255;
    }));
    ASSERT_EQ(ReduceTo256Colors(), 1);
    // A set leaves open which entry holds which colour. Together with the count of 253 greys it
    // shows that each of the three colours has exactly one entry. 255 comes back as 31 x 8 = 248,
    // while 16, 64 and 200 are multiples of 8 and stay as they are.
    std::set<std::vector<int>> colours;
    int greys = 0;
    for (int i = 0; i < 256; ++i) {
        std::vector<int> c = {Entry(i)[0], Entry(i)[1], Entry(i)[2]};
        if (c == std::vector<int>{120, 120, 120}) ++greys;
        else colours.insert(c);
    }
    EXPECT_EQ(greys, 253);
    EXPECT_EQ(colours, (std::set<std::vector<int>>{{248, 0, 0}, {16, 200, 64}, {0, 0, 248}}));
}

TEST_F(ReductionTest, CountersStopAt65535) {
    const int width = 350, height = 200;  // 70000 pixels of one colour
    std::vector<uint8_t> rows = Paint(width, height, [](int, int, uint8_t* p) { p[0] = 8, p[1] = 16, p[2] = 24; });
    std::vector<uint16_t> histogram(32768, 0);
    CountColours(rows.data(), Stride24(width), width, height, histogram.data());
    // Blue 8, green 16 and red 24 become 1, 2 and 3 in five bits, which is cell 1091. A 16-bit
    // counter that wrapped would hold 70000 - 65536 = 4464 instead.
    EXPECT_EQ(histogram[3 | 2 << 5 | 1 << 10], 65535);
    BoxSet set;
    uint16_t codes[256] = {3 | 2 << 5 | 1 << 10}, counts[256] = {65535};
    set.codes = codes, set.counts = counts;
    SplitBoxes(set, 1);
    EXPECT_EQ(set.boxes[0].count, 65535u);
}

// Boxes whose centres are the given 5-bit colours, for driving MapPixels directly.
struct Palette {
    ColorBox boxes[256] = {};
    Palette(std::initializer_list<std::array<uint8_t, 3>> rgb) {
        int i = 0;
        // The comma operator works from left to right, so i moves on only after all three centres
        // are set. Boxes past the end of the list keep the centre (0, 0, 0).
        for (auto c : rgb) boxes[i].redCentre = c[0], boxes[i].greenCentre = c[1], boxes[i++].blueCentre = c[2];
    }
};

struct DiffusionCase {
    const char* what;
    int width, height;
    int x, y;          // the pixel whose error is looked at
    uint8_t red;       // its red; blue and green are 0
    // Rows are stored bottom-up, so the row above is y + 1, the next one in memory.
    int right, above, aboveRight, aboveLeft;  // expected change of red at the neighbours
};

TEST_F(ReductionTest, ErrorsSpreadInTheFloydSteinbergPattern) {
    // Red 255 maps to 31 x 8 = 248, an error of 7. Its shares are rounded down: 7 x 7 / 16 = 3
    // right, 5 x 7 / 16 = 2 above, 7 / 16 = 0 above right, 3 x 7 / 16 = 1 above left. An error of
    // -1 gives -1 everywhere, where rounding toward zero would give 0. Pixels in the first or last
    // column or the top row spread nothing, so in a 3 x 2 picture only (1, 0) does, and a changed
    // neighbour cannot blur the result.
    const DiffusionCase cases[] = {
        {"pure red, error 7", 3, 2, 1, 0, 255, 3, 2, 0, 1},
        {"error -1", 3, 2, 1, 0, 247, -1, -1, -1, -1},
        {"first column", 3, 2, 0, 0, 255, 0, 0, 0, 0},
        {"last column", 3, 2, 2, 0, 255, 0, 0, 0, 0},
        {"top row", 3, 2, 1, 1, 255, 0, 0, 0, 0},
        {"one pixel high", 3, 1, 1, 0, 255, 0, 0, 0, 0},
        {"two pixels wide", 2, 2, 1, 0, 255, 0, 0, 0, 0},
    };
    for (const DiffusionCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Every other pixel is mid grey, entry 1, which has no error in red.
        Palette palette{{31, 0, 0}, {16, 16, 16}};
        std::vector<uint8_t> rows = Paint(c.width, c.height, [&](int x, int y, uint8_t* p) {
            if (x == c.x && y == c.y) p[0] = 0, p[1] = 0, p[2] = c.red;
            else p[0] = p[1] = p[2] = 128;
        });
        // The red pixel is not mapped yet: NearestEntry finds box 0 for it.
        std::vector<uint8_t> map(32768, 0);
        // The grey cell goes straight to entry 1, whose 16 x 8 = 128 is exactly the value of the
        // grey pixels.
        map[16 | 16 << 5 | 16 << 10] = 1;
        std::vector<uint8_t> output(Stride8(c.width) * c.height);
        std::vector<uint8_t> before = rows;
        ASSERT_EQ(1, MapPixels(rows.data(), Stride24(c.width), output.data(), Stride8(c.width), c.width, c.height, map.data(), palette.boxes));
        // Errors are added to the source rows in place, so the difference from the saved copy is
        // what a neighbour received. A neighbour outside the picture counts as 0.
        auto change = [&](int dx, int dy) {
            int x = c.x + dx, y = c.y + dy;
            if (x < 0 || x >= c.width || y >= c.height) return 0;
            size_t at = y * Stride24(c.width) + 3 * x + 2;
            return int(rows[at]) - int(before[at]);
        };
        EXPECT_EQ(change(1, 0), c.right);
        EXPECT_EQ(change(0, 1), c.above);
        EXPECT_EQ(change(1, 1), c.aboveRight);
        EXPECT_EQ(change(-1, 1), c.aboveLeft);
        EXPECT_EQ(output[c.y * Stride8(c.width) + c.x], 0);
    }
}

TEST_F(ReductionTest, NearestEntryPrefersTheLowestIndexOnATie) {
    Palette palette{{10, 10, 10}, {12, 10, 10}, {8, 10, 10}, {31, 31, 31}};
    BoxCentres centres;
    GatherCentres(palette.boxes, centres);
    // Red 11 is one step from box 0 (10) and box 1 (12), and red 9 one step from box 0 and box 2
    // (8); the lower index wins both times. In the last check boxes 4 to 255 all match exactly, so
    // 4 wins.
    EXPECT_EQ(NearestEntry(centres, 11 | 10 << 5 | 10 << 10), 0);
    EXPECT_EQ(NearestEntry(centres, 9 | 10 << 5 | 10 << 10), 0);
    EXPECT_EQ(NearestEntry(centres, 12 | 10 << 5 | 10 << 10), 1);
    EXPECT_EQ(NearestEntry(centres, 31 | 31 << 5 | 30 << 10), 3);
    EXPECT_EQ(NearestEntry(centres, 0), 4) << "box 4 on is (0, 0, 0)";
}

TEST_F(ReductionTest, RefusesPicturesThatAreNotTwentyFourBit) {
    EXPECT_EQ(ReduceTo256Colors(), 0) << "no picture held";
    Hold(4, 4, Paint(4, 4, [](int, int, uint8_t* p) { p[0] = 1; }));
    // Nothing but the bit count changes, so it alone causes the refusal. The last check shows that
    // a refused picture stays held.
    reinterpret_cast<BITMAPINFOHEADER*>(gPicture.header)->biBitCount = 8;
    EXPECT_EQ(ReduceTo256Colors(), 0);
    EXPECT_NE(gPicture.block, 0);
}

}  // namespace
