#include <set>

#include "gdi_fixture.h"

namespace {
// A palette of `count` colours that no static colour equals.
HPALETTE make_palette(int count, int shade) {
    std::vector<uint8_t> storage(sizeof(LOGPALETTE) + count * sizeof(PALETTEENTRY));
    auto* logical = reinterpret_cast<LOGPALETTE*>(storage.data());
    logical->palVersion = 0x300;
    logical->palNumEntries = static_cast<WORD>(count);
    for (int i = 0; i < count; ++i) logical->palPalEntry[i] = {BYTE(i), BYTE(shade), BYTE(255 - i), 0};
    return CreatePalette(logical);
}
uint32_t entry_rgb(int i, int shade) { return uint32_t(i) << 16 | uint32_t(shade) << 8 | uint32_t(255 - i); }

// Paints cell i (one pixel) in PALETTEINDEX(i) for every entry.
void paint_indices(HDC dc, int count) {
    for (int i = 0; i < count; ++i) {
        HBRUSH brush = CreateSolidBrush(PALETTEINDEX(i));
        RECT cell{static_cast<int16_t>(i % 64), static_cast<int16_t>(i / 64), static_cast<int16_t>(i % 64 + 1),
                  static_cast<int16_t>(i / 64 + 1)};
        FillRect(dc, &cell, brush);
        DeleteObject(brush);
    }
}
}  // namespace

TEST_F(GdiTest, ARealisedPaletteShowsExactlyItsColoursAndASecondOneRecoloursTheScreen) {
    use_screen(64, 48, 8);
    HDC dc = GetDC(0);
    HPALETTE first = make_palette(234, 7);
    HPALETTE former = SelectPalette(dc, first, FALSE);
    EXPECT_EQ(former, GetStockObject(DEFAULT_PALETTE));
    EXPECT_EQ(RealizePalette(dc), 234u);
    paint_indices(dc, 234);
    for (int i = 0; i < 234; ++i) ASSERT_EQ(screen_rgb(i % 64, i / 64), entry_rgb(i, 7)) << i;

    // Another DC realises a different palette in the foreground: the free entries are
    // replaced, and what the first palette drew now shows the second one's colours.
    HDC other = CreateCompatibleDC(dc);
    HPALETTE second = make_palette(234, 9);
    HPALETTE other_former = SelectPalette(other, second, FALSE);
    EXPECT_EQ(RealizePalette(other), 234u);
    for (int i = 0; i < 234; ++i) ASSERT_EQ(screen_rgb(i % 64, i / 64), entry_rgb(i, 9)) << i;
    PALETTEENTRY system[256];
    ASSERT_EQ(GetSystemPaletteEntries(dc, 0, 256, system), 256u);
    EXPECT_EQ(system[0].peRed, 0);
    EXPECT_EQ(system[255].peRed, 255);

    // Still selected: not deleted.
    EXPECT_FALSE(DeleteObject(first));
    SelectPalette(other, other_former, FALSE);
    SelectPalette(dc, former, FALSE);
    EXPECT_TRUE(DeleteObject(first));
    EXPECT_TRUE(DeleteObject(second));
    DeleteDC(other);
    ReleaseDC(0, dc);
}

TEST_F(GdiTest, RgbColoursMapToTheNearestColourThePaletteDisplayHolds) {
    use_screen(64, 48, 8);
    HDC dc = GetDC(0);
    struct Case { COLORREF asked; uint32_t shown; };
    const Case statics[] = {{RGB(250, 5, 0), 0xFF0000}, {RGB(190, 190, 200), 0xC0C0C0}, {RGB(3, 3, 3), 0}};
    for (const Case& c : statics) {
        HBRUSH brush = CreateSolidBrush(c.asked);
        RECT r{0, 0, 1, 1};
        FillRect(dc, &r, brush);
        EXPECT_EQ(screen_rgb(0, 0), c.shown) << std::hex << c.asked;
        EXPECT_EQ(GetNearestColor(dc, c.asked), RGB(c.shown >> 16, (c.shown >> 8) & 255, c.shown & 255));
        DeleteObject(brush);
    }
    // A realised palette does not change what an RGB brush paints: a background filled before
    // and after a picture's palette must look the same. Its colours are reached by index.
    HPALETTE palette = make_palette(100, 60);
    HPALETTE former = SelectPalette(dc, palette, FALSE);
    RealizePalette(dc);
    RECT r{0, 0, 1, 1};
    for (const Case& c : statics) {
        HBRUSH brush = CreateSolidBrush(c.asked);
        FillRect(dc, &r, brush);
        EXPECT_EQ(screen_rgb(0, 0), c.shown) << std::hex << c.asked;
        DeleteObject(brush);
    }
    HBRUSH brush = CreateSolidBrush(RGB(41, 61, 213));
    FillRect(dc, &r, brush);
    EXPECT_EQ(screen_rgb(0, 0), 0x0000FFu);
    DeleteObject(brush);
    brush = CreateSolidBrush(PALETTEINDEX(41));
    FillRect(dc, &r, brush);
    EXPECT_EQ(screen_rgb(0, 0), entry_rgb(41, 60));
    DeleteObject(brush);
    // A palette-relative colour (high byte 2) takes the nearest colour of the DC's palette:
    // the picture's own entry while it is selected; with the default palette back, a static
    // colour, although the system palette still holds the picture's colours.
    const uint32_t own = entry_rgb(41, 60);
    brush = CreateSolidBrush(0x02000000 | RGB(own >> 16, (own >> 8) & 255, own & 255));
    FillRect(dc, &r, brush);
    EXPECT_EQ(screen_rgb(0, 0), own);
    SelectPalette(dc, former, FALSE);
    FillRect(dc, &r, brush);
    COLORREF nearest_static = GetNearestColor(dc, RGB(own >> 16, (own >> 8) & 255, own & 255));
    EXPECT_EQ(screen_rgb(0, 0), uint32_t{GetRValue(nearest_static)} << 16 | uint32_t{GetGValue(nearest_static)} << 8 |
                                    GetBValue(nearest_static));
    EXPECT_NE(screen_rgb(0, 0), own);
    DeleteObject(brush);
    DeleteObject(palette);
    ReleaseDC(0, dc);
}

TEST_F(GdiTest, DibsOnAPaletteDisplayUseTheNearestColourOfTheDcPalette) {
    use_screen(64, 48, 8);
    HDC dc = GetDC(0);
    HPALETTE palette = make_palette(234, 7);
    HPALETTE former = SelectPalette(dc, palette, FALSE);
    RealizePalette(dc);
    // Colours 0-233 are the palette's; colour 234 lies next to colour 20 and far from any
    // static colour; a 24-bit DIB of palette colours keeps them.
    std::vector<uint32_t> table;
    for (int i = 0; i < 234; ++i) table.push_back(entry_rgb(i, 7));
    table.push_back(0x140BEB);
    std::vector<uint8_t> rows = {0, 100, 233, 234};
    std::vector<uint8_t> dib = packed_dib(4, 1, 8, BI_RGB, table, rows);
    HBITMAP bitmap = from_dib(dc, dib, table.size());
    ASSERT_NE(bitmap, 0);
    show(bitmap, 4, 1);
    EXPECT_EQ(screen_rgb(0, 0), entry_rgb(0, 7));
    EXPECT_EQ(screen_rgb(1, 0), entry_rgb(100, 7));
    EXPECT_EQ(screen_rgb(2, 0), entry_rgb(233, 7));
    EXPECT_EQ(screen_rgb(3, 0), entry_rgb(20, 7));
    DeleteObject(bitmap);

    std::vector<uint8_t> true_colour = packed_dib(2, 1, 24, BI_RGB, {}, {0xFF - 50, 7, 50, 0xFF - 77, 7, 77, 0, 0});
    bitmap = from_dib(dc, true_colour, 0);
    show(bitmap, 2, 1);
    // 5-5-5 cells may pick a neighbour, but always one of the palette's colours near it.
    std::set<uint32_t> colours;
    for (int i = 0; i < 234; ++i) colours.insert(entry_rgb(i, 7));
    for (int x = 0; x < 2; ++x) {
        uint32_t shown = screen_rgb(x, 0);
        EXPECT_TRUE(colours.count(shown)) << std::hex << shown;
        int red = int(shown >> 16), wanted = x == 0 ? 50 : 77;
        EXPECT_LE(std::abs(red - wanted), 8);
    }
    DeleteObject(bitmap);
    SelectPalette(dc, former, FALSE);
    DeleteObject(palette);
    ReleaseDC(0, dc);
}

TEST_F(GdiTest, PalettesChangeNothingOnTrueColourDisplays) {
    HDC dc = GetDC(0);
    HPALETTE palette = make_palette(10, 33);
    HPALETTE former = SelectPalette(dc, palette, FALSE);
    EXPECT_EQ(RealizePalette(dc), 0u);
    paint_indices(dc, 10);
    EXPECT_EQ(screen_rgb(4, 0), entry_rgb(4, 33));
    PALETTEENTRY entries[10];
    EXPECT_EQ(GetPaletteEntries(palette, 2, 20, entries), 8u);
    EXPECT_EQ(entries[0].peRed, 2);
    WORD count = 0;
    EXPECT_EQ(GetObject(palette, sizeof count, &count), 2);
    EXPECT_EQ(count, 10);
    SelectPalette(dc, former, FALSE);
    DeleteObject(palette);
    ReleaseDC(0, dc);
}
