/*
 * Checks the bookkeeping around DCs and GDI objects: what filling, selecting, deleting and
 * capability queries return, and which misuse is refused. SelectObject hands back the former
 * object, and that has to be selected again before the test's own object can be deleted.
 * problems() counts reports, so it is read before the calls in question and compared afterwards.
 */
#include "gdi_fixture.h"

TEST_F(GdiTest, FillRectOnTheScreenExcludesRightAndBottom) {
    HDC dc = GetDC(0);
    HBRUSH brush = CreateSolidBrush(RGB(10, 20, 30));
    // Covers columns 5 to 8 and rows 6 to 7, eight pixels in all.
    RECT r{5, 6, 9, 8};
    EXPECT_EQ(FillRect(dc, &r, brush), 1);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) {
            bool inside = x >= 5 && x < 9 && y >= 6 && y < 8;
            ASSERT_EQ(screen_rgb(x, y), inside ? 0x0A141Eu : 0u) << x << "," << y;
        }
    EXPECT_TRUE(DeleteObject(brush));
    ReleaseDC(0, dc);
}

TEST_F(GdiTest, MemoryDcStartsWithAMonochromeBitmapAndSelectObjectReturnsTheFormer) {
    HDC screen = GetDC(0);
    HDC memory = CreateCompatibleDC(screen);
    // CreateCompatibleBitmap takes the format of the bitmap selected in the DC, so this reveals
    // what a new memory DC holds.
    HBITMAP mono = CreateCompatibleBitmap(memory, 8, 8);
    HBITMAP colour = CreateCompatibleBitmap(screen, 8, 8);
    BITMAP info{};
    ASSERT_EQ(GetObject(mono, sizeof info, &info), (int)sizeof info);
    EXPECT_EQ(info.bmBitsPixel, 1);
    ASSERT_EQ(GetObject(colour, sizeof info, &info), (int)sizeof info);
    EXPECT_EQ(info.bmBitsPixel, 24);
    EXPECT_EQ(info.bmWidth, 8);
    EXPECT_EQ(info.bmHeight, 8);

    HGDIOBJ original = SelectObject(memory, colour);
    EXPECT_NE(original, 0);
    // colour leaves the DC here, so its refusal by the screen DC below cannot come from being
    // selected elsewhere.
    EXPECT_EQ(SelectObject(memory, mono), colour);
    // A bitmap lives in one DC at a time; and never in a window DC.
    HDC other = CreateCompatibleDC(screen);
    EXPECT_EQ(SelectObject(other, mono), 0);
    EXPECT_EQ(SelectObject(screen, colour), 0);
    // Deleting a selected object is refused and reported.
    size_t before = problems();
    // mono is still selected in memory. The refusal leaves the handle valid, and the delete
    // succeeds once original is back.
    EXPECT_FALSE(DeleteObject(mono));
    EXPECT_GT(problems(), before);
    EXPECT_EQ(SelectObject(memory, original), mono);
    EXPECT_TRUE(DeleteObject(mono));
    EXPECT_TRUE(DeleteObject(colour));

    HPEN pen = CreatePen(PS_SOLID, 1, RGB(1, 2, 3));
    EXPECT_EQ(SelectObject(other, pen), GetStockObject(BLACK_PEN));
    EXPECT_FALSE(DeleteObject(pen));
    EXPECT_EQ(SelectObject(other, GetStockObject(BLACK_PEN)), pen);
    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_TRUE(DeleteDC(other));
    EXPECT_TRUE(DeleteDC(memory));
    ReleaseDC(0, screen);
}

TEST_F(GdiTest, BadAndStaleHandlesFailAndAreReported) {
    HBRUSH brush = CreateSolidBrush(0);
    ASSERT_TRUE(DeleteObject(brush));
    // Read after the first, valid delete, so the three failing calls below must add exactly one
    // report each.
    size_t before = problems();
    EXPECT_FALSE(DeleteObject(brush));  // second delete
    RECT r{0, 0, 1, 1};
    HDC dc = GetDC(0);
    EXPECT_EQ(FillRect(dc, &r, brush), 0);
    EXPECT_EQ(FillRect(brush, &r, GetStockObject(WHITE_BRUSH)), 0);  // not a DC
    EXPECT_EQ(problems(), before + 3);
    ReleaseDC(0, dc);
}

TEST_F(GdiTest, DeviceCapsFollowTheScreenDepth) {
    struct Case { int depth, bits, raster, size_palette, reserved; };
    // Only the 8-bit screen has a palette: 256 entries, 20 of them reserved for system colours.
    const Case cases[] = {{24, 24, 0, 0, 0}, {16, 16, 0, 0, 0}, {8, 8, RC_PALETTE, 256, 20}, {4, 4, 0, 0, 0}};
    for (const Case& c : cases) {
        use_screen(320, 200, c.depth);
        HDC dc = GetDC(0);
        EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), c.bits);
        EXPECT_EQ(GetDeviceCaps(dc, PLANES), 1);
        EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 320);
        EXPECT_EQ(GetDeviceCaps(dc, VERTRES), 200);
        EXPECT_EQ(GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE, c.raster);
        EXPECT_EQ(GetDeviceCaps(dc, SIZEPALETTE), c.size_palette);
        EXPECT_EQ(GetDeviceCaps(dc, NUMRESERVED), c.reserved);
        ReleaseDC(0, dc);
    }
}

TEST_F(GdiTest, DeletingStockObjectsIsHarmlessEvenWhileSelected) {
    HDC dc = GetDC(0);
    size_t before = problems();
    // DeleteObject returns TRUE for a stock object but leaves it alone, which the white fill below
    // confirms.
    for (int index : {BLACK_PEN, WHITE_BRUSH, SYSTEM_FONT, DEFAULT_PALETTE}) EXPECT_TRUE(DeleteObject(GetStockObject(index)));
    EXPECT_EQ(problems(), before);
    RECT r{0, 0, 2, 2};
    EXPECT_EQ(FillRect(dc, &r, (HBRUSH)GetStockObject(WHITE_BRUSH)), 1);
    EXPECT_EQ(screen_rgb(1, 1), 0xFFFFFFu);
    ReleaseDC(0, dc);
}
