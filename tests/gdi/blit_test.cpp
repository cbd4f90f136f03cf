/*
 * Checks BitBlt and StretchBlt by copying to the screen and reading single pixels back. Most tests
 * build a Source, which is both ends of the copy: its memory DC supplies the pixels and its screen
 * DC receives them, so brush, stretch mode and clip region are set on the latter. Where geometry
 * matters, the source colours encode their own column and row, and a pixel read back tells where
 * it came from. Colours go in as COLORREF, red in the low byte, and come back from screen_rgb as
 * 0xRRGGBB.
 */
#include "gdi_fixture.h"

namespace {
// A memory DC holding a bitmap of the screen's format filled by a rule.
struct Source {
    HDC screen, dc;
    HBITMAP bitmap;
    HGDIOBJ former;
    Source(int width, int height, COLORREF (*rule)(int, int)) {
        screen = GetDC(0);
        dc = CreateCompatibleDC(screen);
        // Made from the screen DC for its colour format; the new memory DC still holds a
        // monochrome bitmap and would give a monochrome one.
        bitmap = CreateCompatibleBitmap(screen, width, height);
        former = SelectObject(dc, bitmap);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) SetPixel(dc, x, y, rule(x, y));
    }
    ~Source() {
        // A selected bitmap cannot be deleted, so the former one goes back first.
        SelectObject(dc, former);
        DeleteObject(bitmap);
        DeleteDC(dc);
        ReleaseDC(0, screen);
    }
};
// Red holds the column and green the row, so both must stay below 256. The constant blue tells
// even pixel (0, 0) from a black screen: (3, 2) reads back as 0x030264.
COLORREF coordinates(int x, int y) { return RGB(x, y, 100); }
}  // namespace

TEST_F(GdiTest, BitBltRasterOperationsCombineSourceAndScreen) {
    struct Case { DWORD rop; uint32_t expected; };
    // Screen 0x0F0F0F, source 0x3355AA, brush 0x102030.
    const Case cases[] = {
        {SRCCOPY, 0x3355AA},   {SRCAND, 0x3355AA & 0x0F0F0F}, {SRCPAINT, 0x3355AA | 0x0F0F0F},
        {SRCINVERT, 0x3355AA ^ 0x0F0F0F}, {NOTSRCCOPY, ~0x3355AAu & 0xFFFFFF}, {PATCOPY, 0x102030},
        {BLACKNESS, 0}, {WHITENESS, 0xFFFFFF},
    };
    Source source(4, 4, [](int, int) { return RGB(0x33, 0x55, 0xAA); });
    HBRUSH brush = CreateSolidBrush(RGB(0x10, 0x20, 0x30));
    HBRUSH background = CreateSolidBrush(RGB(15, 15, 15));
    // PATCOPY paints with the brush selected in the destination DC; the refill below is handed its
    // own brush.
    HGDIOBJ former_brush = SelectObject(source.screen, brush);
    for (const Case& c : cases) {
        RECT all{0, 0, 64, 48};
        // SRCAND, SRCPAINT and SRCINVERT mix in what the screen already holds, so each case needs
        // the same background again.
        FillRect(source.screen, &all, background);
        EXPECT_TRUE(BitBlt(source.screen, 10, 10, 4, 4, source.dc, 0, 0, c.rop));
        EXPECT_EQ(screen_rgb(10, 10), c.expected) << std::hex << c.rop;
        EXPECT_EQ(screen_rgb(13, 13), c.expected) << std::hex << c.rop;
        EXPECT_EQ(screen_rgb(14, 13), 0x0F0F0Fu);
    }
    SelectObject(source.screen, former_brush);
    DeleteObject(brush);
    DeleteObject(background);
}

TEST_F(GdiTest, MonochromeAndColourConvertThroughTextAndBackgroundColours) {
    HDC screen = GetDC(0);
    HDC mono = CreateCompatibleDC(screen);
    HBITMAP bits = CreateCompatibleBitmap(mono, 2, 1);  // monochrome
    HGDIOBJ former = SelectObject(mono, bits);
    SetPixel(mono, 0, 0, RGB(0, 0, 0));
    SetPixel(mono, 1, 0, RGB(255, 255, 255));
    SetTextColor(screen, RGB(200, 0, 0));
    SetBkColor(screen, RGB(0, 0, 200));
    BitBlt(screen, 0, 0, 2, 1, mono, 0, 0, SRCCOPY);
    EXPECT_EQ(screen_rgb(0, 0), 0xC80000u);
    EXPECT_EQ(screen_rgb(1, 0), 0x0000C8u);
    // Colour to monochrome: the source's background colour becomes white, the rest black.
    SetBkColor(screen, RGB(0, 0, 200));
    // The source is what the first copy left on the screen: red 200, then blue 200. Only the
    // second equals the background colour.
    BitBlt(mono, 0, 0, 2, 1, screen, 0, 0, SRCCOPY);
    EXPECT_EQ(GetPixel(mono, 0, 0), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(mono, 1, 0), RGB(255, 255, 255));
    SelectObject(mono, former);
    DeleteObject(bits);
    DeleteDC(mono);
    ReleaseDC(0, screen);
}

TEST_F(GdiTest, StretchBltDropsOrRepeatsWholeRowsAndColumns) {
    struct Case { int source_w, source_h, dest_w, dest_h; };
    const Case cases[] = {{8, 6, 4, 3}, {8, 6, 16, 12}, {5, 5, 13, 2}, {7, 3, 3, 9}, {6, 6, 6, 6}};
    Source source(8, 6, coordinates);
    for (const Case& c : cases) {
        RECT all{0, 0, 64, 48};
        FillRect(source.screen, &all, (HBRUSH)GetStockObject(BLACK_BRUSH));
        SetStretchBltMode(source.screen, COLORONCOLOR);
        ASSERT_TRUE(StretchBlt(source.screen, 1, 2, c.dest_w, c.dest_h, source.dc, 0, 0, c.source_w, c.source_h, SRCCOPY));
        std::vector<int> columns, rows;
        for (int x = 0; x < c.dest_w; ++x) {
            uint32_t p = screen_rgb(1 + x, 2);
            ASSERT_EQ(p & 0xFF, 100u);  // every pixel is a whole source pixel
            columns.push_back(int(p >> 16));
        }
        for (int y = 0; y < c.dest_h; ++y) rows.push_back(int((screen_rgb(1, 2 + y) >> 8) & 0xFF));
        // Monotonic, spanning the source, steps of whole pixels no larger than the ratio.
        for (const auto& [axis, source_size, dest_size] :
             {std::tuple{&columns, c.source_w, c.dest_w}, std::tuple{&rows, c.source_h, c.dest_h}}) {
            const auto& v = *axis;
            for (size_t i = 1; i < v.size(); ++i) {
                EXPECT_GE(v[i], v[i - 1]);
                // The bound is the ratio rounded up: 8 columns into 4 may advance by 2, 5 rows
                // into 2 by 3.
                EXPECT_LE(v[i] - v[i - 1], (source_size + dest_size - 1) / dest_size);
            }
            // The bitmap is 8 x 6 even when a case uses less of it, so a read beyond the requested
            // part would show up here.
            EXPECT_LT(v.back(), source_size);
            // Shrinking may skip the first or last source pixel; at equal size or larger both must
            // appear.
            if (dest_size >= source_size) {
                EXPECT_EQ(v.front(), 0);
                EXPECT_EQ(v.back(), source_size - 1);
            }
        }
        // Every destination row is the same sequence of columns.
        for (int y = 0; y < c.dest_h; ++y)
            for (int x = 0; x < c.dest_w; ++x)
                ASSERT_EQ(int(screen_rgb(1 + x, 2 + y) >> 16), columns[x]);
        EXPECT_EQ(screen_rgb(1 + c.dest_w, 2), 0u);
        EXPECT_EQ(screen_rgb(1, 2 + c.dest_h), 0u);
    }
}

TEST_F(GdiTest, StretchBltWithANegativeExtentMirrorsAcrossThatEdge) {
    // Source 4x3; each case names where source column/row 0 lands and which way it runs.
    struct Case { int x, y, w, h, sx, sy, sw, sh, first_x, step_x, first_y, step_y; };
    // In the first case, width -4 from x = 10 covers columns 6 to 9 and source column 0 lands at
    // 9. Source column 3, row 2 is then expected at (9 - 3, 10 + 2) = (6, 12).
    const Case cases[] = {
        {10, 10, -4, 3, 0, 0, 4, 3, 9, -1, 10, 1},   // dest width negative: ends at x - 1
        {6, 12, 4, -3, 0, 0, 4, 3, 6, 1, 11, -1},    // dest height negative
        {6, 10, 4, 3, 4, 0, -4, 3, 9, -1, 10, 1},    // source width negative
        {10, 12, -4, -3, 4, 3, -4, -3, 6, 1, 9, 1},  // both negative on both axes: upright
    };
    Source source(4, 3, coordinates);
    for (const Case& c : cases) {
        RECT all{0, 0, 64, 48};
        FillRect(source.screen, &all, (HBRUSH)GetStockObject(BLACK_BRUSH));
        ASSERT_TRUE(StretchBlt(source.screen, c.x, c.y, c.w, c.h, source.dc, c.sx, c.sy, c.sw, c.sh, SRCCOPY));
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 4; ++column)
                ASSERT_EQ(screen_rgb(c.first_x + c.step_x * column, c.first_y + c.step_y * row),
                          (uint32_t(column) << 16) | (uint32_t(row) << 8) | 100)
                    << c.x << "," << c.y << " " << c.w << "x" << c.h << " column " << column << " row " << row;
    }
}

TEST_F(GdiTest, BlitsAreCutToTheSourceSurface) {
    Source source(4, 4, coordinates);
    // Source (0, 0) lands at (2, 2) and source (3, 3) at (5, 5); pixels outside that square have
    // no source and stay as they were.
    BitBlt(source.screen, 0, 0, 10, 10, source.dc, -2, -2, SRCCOPY);
    EXPECT_EQ(screen_rgb(1, 1), 0u);
    EXPECT_EQ(screen_rgb(2, 2), (0u << 16) | (0u << 8) | 100);
    EXPECT_EQ(screen_rgb(5, 5), (3u << 16) | (3u << 8) | 100);
    EXPECT_EQ(screen_rgb(6, 6), 0u);
}

TEST_F(GdiTest, BitBltIsClippedByAnEllipticRegion) {
    Source source(40, 30, [](int, int) { return RGB(255, 255, 255); });
    HRGN ellipse = CreateEllipticRgn(10, 5, 50, 35);
    HRGN box = CreateRectRgn(0, 0, 30, 48);
    EXPECT_EQ(CombineRgn(ellipse, ellipse, box, RGN_AND), COMPLEXREGION);
    SelectClipRgn(source.screen, ellipse);
    // The copy covers columns 5 to 44 and rows 5 to 34, which holds the whole region, so the white
    // pixels must be exactly the region's.
    BitBlt(source.screen, 5, 5, 40, 30, source.dc, 0, 0, SRCCOPY);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            ASSERT_EQ(screen_rgb(x, y) == 0xFFFFFFu, bool(PtInRegion(ellipse, x, y))) << x << "," << y;
    SelectClipRgn(source.screen, 0);
    DeleteObject(ellipse);
    DeleteObject(box);
    // The DC kept a copy; with it removed the whole bitmap lands.
    BitBlt(source.screen, 5, 5, 40, 30, source.dc, 0, 0, SRCCOPY);
    EXPECT_EQ(screen_rgb(5, 5), 0xFFFFFFu);
}

// Large copies take a streaming path; at every pixel size and at odd offsets they must give
// what the same copy made in small pieces gives.
TEST_F(GdiTest, LargeCopiesMatchTheSameCopyInSmallPieces) {
    // 3300 bytes a row is a multiple of 4, so the 24-bit rows need no padding.
    constexpr int kWidth = 1100, kHeight = 1000;
    std::vector<uint8_t> rows(size_t(kWidth) * 3 * kHeight);
    // Without the second term row 64 would repeat row 0, since 64 x 3300 x 7 is a multiple of 256,
    // and a copy off by that many rows would go unseen.
    for (size_t i = 0; i < rows.size(); ++i) rows[i] = uint8_t(i * 7 + i / 3301);
    std::vector<uint8_t> dib = packed_dib(kWidth, kHeight, 24, BI_RGB, {}, rows);
    for (int depth : {24, 16, 8}) {
        use_screen(kWidth, kHeight, depth);
        HDC screen = GetDC(0);
        HDC memory = CreateCompatibleDC(screen);
        HBITMAP picture = from_dib(screen, dib, 0);
        HGDIOBJ former = SelectObject(memory, picture);
        for (int offset : {0, 1, 3}) {
            PatBlt(screen, 0, 0, kWidth, kHeight, BLACKNESS);
            // The source starts at column 5, 4 or 2 and the destination at 0, 1 or 3, so their
            // alignments differ. The 1095 columns fit in both surfaces: at offset 0 the source
            // ends at column 1099, the last.
            BitBlt(screen, offset, 1, kWidth - 5, kHeight - 1, memory, 5 - offset, 0, SRCCOPY);
            glim::display::PixelBuffer whole = glim::display::screen().frame().pixels;
            // Black again, so that a row the strips miss shows as a difference. They start at rows
            // 1, 101 and so on to 901; the last has 99 rows, which makes up the same 999.
            PatBlt(screen, 0, 0, kWidth, kHeight, BLACKNESS);
            for (int y = 1; y < kHeight; y += 100)
                BitBlt(screen, offset, y, kWidth - 5, std::min(100, kHeight - y), memory, 5 - offset, y - 1, SRCCOPY);
            EXPECT_TRUE(whole == glim::display::screen().frame().pixels) << depth << " bits, offset " << offset;
        }
        SelectObject(memory, former);
        DeleteObject(picture);
        DeleteDC(memory);
        ReleaseDC(0, screen);
    }
}
