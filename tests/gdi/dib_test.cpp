/*
 * Checks that device-independent bitmaps turn into the right screen pixels and that malformed ones
 * are refused. A packed DIB is assembled in memory, made into a bitmap by from_dib or LoadBitmap,
 * blitted to the screen's top-left corner by show and read back with screen_rgb. Expected pictures
 * are listed top row first, while stored rows run bottom-up unless the height is negative. Bitmaps
 * must be deleted before a test ends, because the fixture reports live handles as failures.
 */
#include "gdi_fixture.h"

namespace {
// Written as 0x00RRGGBB to match screen_rgb and the builder's colour table, not as COLORREF
// values, which keep red in the low byte.
const uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kWhite = 0xFFFFFF;

struct DibCase {
    const char* name;
    int width, height, bits;
    uint32_t compression;
    std::vector<uint32_t> colours;
    // Zero makes the builder write the table's own size; from_dib is given the real table size
    // either way, since that decides where the rows start.
    uint32_t colours_used;
    std::vector<uint8_t> rows;
    std::vector<uint32_t> expected;  // screen colours, top row first
};

// Each case draws a small picture; rows are stored as the format lays them out.
std::vector<DibCase> dib_cases() {
    // In the RLE cases a pair is a count and a value, and a zero count starts an escape. The delta
    // case draws red at the bottom left, which leaves x at 1; 0, 2, 1, 2 then moves one right and
    // two up, so the next red lands at the top right. In the 5-5-5 case the bytes 0x00, 0x7C form
    // 0x7C00, which is red at its full 31.
    return {
        {"1 bit", 3, 2, 1, BI_RGB, {0x000000, kWhite}, 0,
         {0xA0, 0, 0, 0, 0x40, 0, 0, 0},  // bottom row 101, top row 010
         {0, kWhite, 0, kWhite, 0, kWhite}},
        {"4 bit", 3, 2, 4, BI_RGB, {0, kRed, kGreen, kBlue}, 4,
         {0x12, 0x30, 0, 0, 0x32, 0x10, 0, 0},
         {kBlue, kGreen, kRed, kRed, kGreen, kBlue}},
        {"8 bit", 2, 2, 8, BI_RGB, {kRed, kGreen, kBlue}, 3,
         {0, 1, 0, 0, 2, 2, 0, 0},
         {kBlue, kBlue, kRed, kGreen}},
        {"8 bit, index past a short table is black", 3, 1, 8, BI_RGB, {kRed, kGreen}, 2,
         {1, 7, 255, 0},
         {kGreen, 0, 0}},
        {"16 bit 5-5-5", 2, 1, 16, BI_RGB, {}, 0,
         {0x00, 0x7C, 0x1F, 0x00},
         {kRed, kBlue}},
        {"24 bit", 2, 2, 24, BI_RGB, {}, 0,
         {0xFF, 0, 0, 0, 0xFF, 0, 0, 0,   0, 0, 0xFF, 0x11, 0x22, 0x33, 0, 0},
         {kRed, 0x332211, kBlue, kGreen}},
        {"32 bit", 1, 1, 32, BI_RGB, {}, 0, {0x10, 0x20, 0x30, 0}, {0x302010}},
        {"RLE8 runs, absolute run, end of line", 4, 2, 8, BI_RLE8, {0, kRed, kGreen, kBlue}, 4,
         {3, 1, 1, 2, 0, 0,  0, 4, 3, 2, 1, 3,  0, 1},
         {kBlue, kGreen, kRed, kBlue, kRed, kRed, kRed, kGreen}},
        {"RLE8 delta skips pixels", 3, 3, 8, BI_RLE8, {0, kRed}, 2,
         {1, 1, 0, 2, 1, 2, 1, 1, 0, 1},
         {0, 0, kRed, 0, 0, 0, kRed, 0, 0}},
        {"RLE4 runs alternate nibbles", 5, 1, 4, BI_RLE4, {0, kRed, kGreen, kBlue}, 4,
         {5, 0x12, 0, 1},
         {kRed, kGreen, kRed, kGreen, kRed}},
        {"RLE4 absolute run", 3, 1, 4, BI_RLE4, {0, kRed, kGreen, kBlue}, 4,
         {0, 3, 0x32, 0x10, 0, 1},
         {kBlue, kGreen, kRed}},
        {"RLE8 run past the row is clipped at the width", 2, 2, 8, BI_RLE8, {0, kRed, kGreen}, 3,
         {1, 1, 200, 2, 0, 0, 2, 2, 0, 1},
         {kGreen, kGreen, kRed, kGreen}},
        {"RLE4 records rounded up past an odd width are clipped", 3, 2, 4, BI_RLE4, {0, kRed, kGreen, kBlue}, 4,
         {4, 0x12, 0, 0, 0, 4, 0x32, 0x10, 0, 0, 0, 1},
         {kBlue, kGreen, kRed, kRed, kGreen, kRed}},
        {"RLE8 delta past the bitmap stops the decode", 2, 2, 8, BI_RLE8, {0, kRed}, 2,
         {2, 1, 0, 2, 0, 9, 2, 1, 0, 1},
         {0, 0, kRed, kRed}},
        {"RLE8 absolute run past the data stops the decode", 4, 1, 8, BI_RLE8, {0, kRed}, 2,
         {1, 1, 0, 250, 1},
         {kRed, 0, 0, 0}},
        {"RLE4 stream without an end keeps what it drew", 2, 2, 4, BI_RLE4, {0, kRed}, 2,
         {2, 0x11},
         {0, 0, kRed, kRed}},
    };
}
}  // namespace

TEST_F(GdiTest, DibsOfEveryDepthAndCompressionConvertToScreenColours) {
    for (const DibCase& c : dib_cases()) {
        SCOPED_TRACE(c.name);
        RECT all{0, 0, 64, 48};
        HDC screen = GetDC(0);
        // Wipes the previous case's picture, whose pixels could otherwise fail the guard checks
        // below.
        FillRect(screen, &all, (HBRUSH)GetStockObject(BLACK_BRUSH));
        // A guard pixel right of and below the bitmap shows nothing spills over.
        std::vector<uint8_t> dib = packed_dib(c.width, c.height, c.bits, c.compression, c.colours, c.rows, c.colours_used);
        HBITMAP bitmap = from_dib(screen, dib, c.colours.size());
        ASSERT_NE(bitmap, 0);
        BITMAP info{};
        GetObject(bitmap, sizeof info, &info);
        EXPECT_EQ(info.bmWidth, c.width);
        EXPECT_EQ(info.bmHeight, c.height);
        show(bitmap, c.width + 1, c.height + 1);
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                EXPECT_EQ(screen_rgb(x, y), c.expected[size_t(y) * c.width + x]) << x << "," << y;
        EXPECT_EQ(screen_rgb(c.width, 0), 0u);
        EXPECT_EQ(screen_rgb(0, c.height), 0u);
        // show has already put the former bitmap back into its memory DC, so this one is no longer
        // selected when it is deleted.
        DeleteObject(bitmap);
        ReleaseDC(0, screen);
    }
}

// Each row is one index padded to four bytes, red stored first and green second. With a positive
// height red would be the bottom row; with -2 it must come out on top.
TEST_F(GdiTest, TopDownDibsKeepTheirRowOrder) {
    std::vector<uint8_t> dib = packed_dib(1, 2, 8, BI_RGB, {kRed, kGreen}, {0, 0, 0, 0, 1, 0, 0, 0});
    // Patched after building, because the sign changes the order in which rows are read and not
    // the bytes they take.
    reinterpret_cast<BITMAPINFOHEADER*>(dib.data())->biHeight = -2;
    HDC screen = GetDC(0);
    HBITMAP bitmap = from_dib(screen, dib, 2);
    show(bitmap, 1, 2);
    EXPECT_EQ(screen_rgb(0, 0), kRed);
    EXPECT_EQ(screen_rgb(0, 1), kGreen);
    DeleteObject(bitmap);
    ReleaseDC(0, screen);
}

TEST_F(GdiTest, HostileDibHeadersAreRefused) {
    // Lambdas without captures convert to this plain function pointer, so a new case can't use
    // local variables of the test.
    struct Case { const char* name; void (*damage)(BITMAPINFOHEADER&); };
    const Case cases[] = {
        {"zero width", [](BITMAPINFOHEADER& h) { h.biWidth = 0; }},
        {"huge width", [](BITMAPINFOHEADER& h) { h.biWidth = 1 << 20; }},
        {"zero height", [](BITMAPINFOHEADER& h) { h.biHeight = 0; }},
        {"odd bit count", [](BITMAPINFOHEADER& h) { h.biBitCount = 7; }},
        {"two planes", [](BITMAPINFOHEADER& h) { h.biPlanes = 2; }},
        {"RLE8 on 4 bits", [](BITMAPINFOHEADER& h) { h.biBitCount = 4; h.biCompression = BI_RLE8; }},
        {"unknown compression", [](BITMAPINFOHEADER& h) { h.biCompression = 9; }},
        {"RLE without a size", [](BITMAPINFOHEADER& h) { h.biCompression = BI_RLE8; h.biSizeImage = 0; }},
        {"top-down RLE", [](BITMAPINFOHEADER& h) { h.biCompression = BI_RLE8; h.biHeight = -1; }},
        {"short header", [](BITMAPINFOHEADER& h) { h.biSize = 20; }},
    };
    HDC screen = GetDC(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each case, or the damage would pile up from one case to the next.
        std::vector<uint8_t> dib = packed_dib(2, 1, 8, BI_RGB, {kRed}, {0, 0, 0, 1});
        c.damage(*reinterpret_cast<BITMAPINFOHEADER*>(dib.data()));
        // from_dib finds the rows by sizeof(BITMAPINFOHEADER) and not by biSize, so the short
        // header leaves the pixel pointer where it was.
        EXPECT_EQ(from_dib(screen, dib, 1), 0);
    }
    ReleaseDC(0, screen);
}

TEST_F(GdiTest, DibsMapToTheFixedColoursAndRgb565OfShallowerScreens) {
    struct Case { int depth; uint32_t asked, shown; };
    // At 16 bits 0x80 becomes level 16 of 31 for red and blue and level 32 of 63 for green. Scaled
    // back in whole numbers, 16 * 255 / 31 is 131 (0x83) and 32 * 255 / 63 is 129 (0x81), hence
    // 0x838183.
    const Case cases[] = {
        {4, 0xF00010, 0xFF0000}, {4, 0x7F7F7F, 0x808080}, {4, 0x101010, 0x000000},
        {16, 0xFF0000, 0xFF0000}, {16, 0x0000FF, 0x0000FF}, {16, 0x808080, 0x838183},
    };
    for (const Case& c : cases) {
        use_screen(16, 16, c.depth);
        HDC screen = GetDC(0);
        // The same colour goes in once through a one-entry table and once as a direct blue, green,
        // red pixel; both routes must show the same result.
        for (int bits : {8, 24}) {
            std::vector<uint8_t> rows = bits == 8 ? std::vector<uint8_t>{0, 0, 0, 0}
                                                  : std::vector<uint8_t>{uint8_t(c.asked), uint8_t(c.asked >> 8), uint8_t(c.asked >> 16), 0};
            std::vector<uint32_t> table = bits == 8 ? std::vector<uint32_t>{c.asked} : std::vector<uint32_t>{};
            HBITMAP bitmap = from_dib(screen, packed_dib(1, 1, bits, BI_RGB, table, rows), table.size());
            ASSERT_NE(bitmap, 0);
            show(bitmap, 1, 1);
            EXPECT_EQ(screen_rgb(0, 0), c.shown) << c.depth << " bits from " << bits << ": " << std::hex << c.asked;
            DeleteObject(bitmap);
        }
        ReleaseDC(0, screen);
    }
}

TEST_F(GdiTest, LoadBitmapConvertsAPackedDibResource) {
    // Static, like the tables below, because registration is handed bare pointers and these
    // objects must outlive the test body.
    static std::vector<uint8_t> dib = packed_dib(2, 1, 8, BI_RGB, {kRed, kBlue}, {1, 0, 0, 0});
    static const BinaryResource bitmaps[] = {{{140, nullptr}, dib.data(), static_cast<DWORD>(dib.size())}};
    static const ModuleResources module{"BITMAPTEST", "", nullptr, 0, nullptr, 0, bitmaps, 1, nullptr, 0};
    HINSTANCE instance = RegisterModuleResources(&module);
    HBITMAP bitmap = LoadBitmap(instance, MAKEINTRESOURCE(140));
    ASSERT_NE(bitmap, 0);
    show(bitmap, 2, 1);
    EXPECT_EQ(screen_rgb(0, 0), kBlue);
    EXPECT_EQ(screen_rgb(1, 0), kRed);
    DeleteObject(bitmap);
    EXPECT_EQ(LoadBitmap(instance, "#141"), 0);
    // A resource cut short inside its rows is refused, never read past.
    static std::vector<uint8_t> cut(dib.begin(), dib.end() - 2);
    // The whole DIB is 40 + 8 + 4 = 52 bytes and the cut one 50. Both pixel indices are still
    // there and just the row's padding is gone, yet the load must fail.
    static const BinaryResource short_bitmaps[] = {{{7, nullptr}, cut.data(), static_cast<DWORD>(cut.size())}};
    static const ModuleResources short_module{"SHORTTEST", "", nullptr, 0, nullptr, 0, short_bitmaps, 1, nullptr, 0};
    EXPECT_EQ(LoadBitmap(RegisterModuleResources(&short_module), MAKEINTRESOURCE(7)), 0);
}
