/*
 * Measures and draws text through GDI and judges the result by where the ink lies, since exact
 * glyph shapes depend on the fonts in use. Drawn text is boxed by a scan of the whole screen and
 * compared with the asked rectangle, the measured extent or an earlier case. Layout is checked
 * without drawing, by letting DrawText compute rectangles and comparing them with the font's line
 * height and word widths. Each test starts on a black 320x120 screen that the fixture sets up, and
 * a scan only means something if the old text was blackened first.
 */
#include "gdi_fixture.h"

#include <cstring>

#include "gdi/font.h"

namespace {
HFONT make_font(const char* face, int height) {
    LOGFONT font{};
    // A negative height asks for the height of the characters, a positive one for that of the
    // whole cell.
    font.lfHeight = static_cast<int16_t>(height);
    font.lfWeight = FW_NORMAL;
    // strncpy does not terminate a name that fills its count; the zeroed structure keeps a 0 in
    // the last place.
    std::strncpy(font.lfFaceName, face, LF_FACESIZE - 1);
    return CreateFontIndirect(&font);
}
// The box of every pixel differing from the background colour (empty when none).
RECT ink(uint32_t background) {
    // Starts inside out, so the first pixel found sets all four sides. With no ink, left stays
    // above right, which is how callers notice that nothing was drawn. Right and bottom are one
    // past the last pixel.
    RECT box{32767, 32767, -1, -1};
    auto& screen = glim::display::screen();
    for (int y = 0; y < screen.height(); ++y)
        for (int x = 0; x < screen.width(); ++x)
            if (screen.pixel_rgb(x, y) != background) {
                box.left = std::min<int16_t>(box.left, x);
                box.top = std::min<int16_t>(box.top, y);
                box.right = std::max<int16_t>(box.right, x + 1);
                box.bottom = std::max<int16_t>(box.bottom, y + 1);
            }
    return box;
}
}  // namespace

class TextTest : public GdiTest {
protected:
    void SetUp() override {
        GdiTest::SetUp();
        // Must follow the base SetUp, whose screen this replaces.
        use_screen(320, 120, 24);
    }
};

TEST_F(TextTest, FacesResolveToTheirStandInsAndMissingFacesToSans) {
    struct Case { const char* face; const char* family; };
    const Case cases[] = {{"Arial", "Liberation Sans"}, {"Times New Roman", "Liberation Serif"}};
    for (const Case& c : cases) EXPECT_EQ(glim::gdi::resolve_family(c.face, FW_NORMAL, false), c.family);
    std::string sans = glim::gdi::resolve_family("MS Sans Serif", FW_NORMAL, false);
    EXPECT_NE(sans.find("Sans"), std::string::npos) << sans;
    // The family behind "MS Sans Serif" is not fixed here, only that its name contains "Sans"; an
    // unknown face and "Helv" must then lead to the same one.
    EXPECT_EQ(glim::gdi::resolve_family("No Such Face At All", FW_NORMAL, false), sans);
    EXPECT_EQ(glim::gdi::resolve_family("Helv", FW_NORMAL, false), sans);
}

TEST_F(TextTest, DrawTextLandsInsideItsRectangleWithTheAskedAlignment) {
    struct Case { const char* face; UINT format; };
    const Case cases[] = {
        {"Arial", DT_SINGLELINE | DT_LEFT | DT_VCENTER},
        {"Times New Roman", DT_SINGLELINE | DT_CENTER | DT_VCENTER},
        {"No Such Face At All", DT_SINGLELINE | DT_RIGHT},
        {"MS Sans Serif", DT_WORDBREAK},
    };
    HDC dc = GetDC(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.face);
        RECT all{0, 0, 320, 120};
        FillRect(dc, &all, (HBRUSH)GetStockObject(BLACK_BRUSH));
        HFONT font = make_font(c.face, -14);
        ASSERT_NE(font, 0);
        HGDIOBJ former = SelectObject(dc, font);
        SetTextColor(dc, RGB(255, 255, 255));
        SetBkMode(dc, TRANSPARENT);
        RECT r{40, 20, 200, 80};
        const char* text = "Glimmerframes frames";
        int height = DrawText(dc, text, -1, &r, c.format);
        EXPECT_GT(height, 0);
        RECT box = ink(0);
        ASSERT_LT(box.left, box.right) << "nothing drawn";
        EXPECT_GE(box.left, r.left);
        EXPECT_LE(box.right, r.right);
        EXPECT_GE(box.top, r.top);
        EXPECT_LE(box.bottom, r.bottom);
        // The extent packs the width in the low word and the height in the high word. It includes
        // the blank margins of the outer glyphs, so ink may be narrower but not wider.
        int width = LOWORD(GetTextExtent(dc, text, -1));
        // Alignment places the text cell, not the ink, so each check allows a few pixels: the
        // centre must be within 3 of (40 + 200) / 2 = 120.
        if (c.format & DT_CENTER) { EXPECT_NEAR((box.left + box.right) / 2, (r.left + r.right) / 2, 3); }
        if (c.format & DT_RIGHT) { EXPECT_GE(box.right, r.right - 3); }
        if (c.format & DT_VCENTER) { EXPECT_NEAR((box.top + box.bottom) / 2, (r.top + r.bottom) / 2, 4); }
        if (!(c.format & DT_CENTER) && !(c.format & DT_RIGHT)) { EXPECT_LE(box.left, r.left + 2); }
        EXPECT_LE(box.right - box.left, width);
        SelectObject(dc, former);
        DeleteObject(font);
    }
    ReleaseDC(0, dc);
}

TEST_F(TextTest, LineBreaksWordBreaksAndCalcRect) {
    HDC dc = GetDC(0);
    HFONT font = make_font("Arial", -14);
    HGDIOBJ former = SelectObject(dc, font);
    TEXTMETRIC metrics{};
    ASSERT_TRUE(GetTextMetrics(dc, &metrics));
    // The cell holds the 14-pixel characters and may add room for accents.
    EXPECT_GE(metrics.tmHeight, 14);
    EXPECT_EQ(metrics.tmHeight, metrics.tmAscent + metrics.tmDescent);

    RECT r{0, 0, 300, 0};
    // DT_CALCRECT draws nothing; it sets the bottom from the line count and pulls the right side
    // in from 300 to the widest line, here "three".
    EXPECT_EQ(DrawText(dc, "one\ntwo\nthree", -1, &r, DT_CALCRECT), 3 * metrics.tmHeight);
    EXPECT_EQ(r.bottom, 3 * metrics.tmHeight);
    EXPECT_EQ(r.right, LOWORD(GetTextExtent(dc, "three", 5)));

    // A narrow rectangle breaks between words; a single line ignores "\n".
    int word = LOWORD(GetTextExtent(dc, "alpha beta", 10));
    // One pixel too narrow for "alpha beta", so these two words part, and "beta gamma" does not
    // fit either: three lines.
    RECT narrow{0, 0, static_cast<int16_t>(word - 1), 0};
    EXPECT_EQ(DrawText(dc, "alpha beta gamma", -1, &narrow, DT_CALCRECT | DT_WORDBREAK), 3 * metrics.tmHeight);
    // Blanks that open a paragraph stay, under word breaks too: messages indent with them.
    RECT indented{0, 0, 1, 0};
    // The lines are an empty one, the indented "alpha" and "beta". No word fits in one pixel, yet
    // words are not split; the rectangle widens to the longest line, 7 blanks and 5 letters.
    EXPECT_EQ(DrawText(dc, "\n       alpha beta", -1, &indented, DT_CALCRECT | DT_WORDBREAK), 3 * metrics.tmHeight);
    EXPECT_EQ(indented.right, LOWORD(GetTextExtent(dc, "       alpha", 12)));
    RECT single{0, 0, 300, 0};
    EXPECT_EQ(DrawText(dc, "a\nb", -1, &single, DT_CALCRECT | DT_SINGLELINE), metrics.tmHeight);

    // A mnemonic is underlined and its "&" not shown; DT_NOPREFIX shows the "&".
    RECT plain{0, 0, 300, 0}, prefixed{0, 0, 300, 0};
    DrawText(dc, "&File", -1, &prefixed, DT_CALCRECT);
    DrawText(dc, "&File", -1, &plain, DT_CALCRECT | DT_NOPREFIX);
    EXPECT_EQ(prefixed.right, LOWORD(GetTextExtent(dc, "File", 4)));
    EXPECT_GT(plain.right, prefixed.right);
    SelectObject(dc, former);
    DeleteObject(font);
    ReleaseDC(0, dc);
}

TEST_F(TextTest, OpaqueBackgroundFillsTheTextCellTransparentDoesNot) {
    HDC dc = GetDC(0);
    SetTextColor(dc, RGB(255, 255, 255));
    SetBkColor(dc, RGB(0, 0, 200));
    EXPECT_EQ(GetBkColor(dc), RGB(0, 0, 200));
    DWORD extent = GetTextExtent(dc, "Hi", 2);  // the default font
    EXPECT_GT(HIWORD(extent), 10);
    SetBkMode(dc, OPAQUE);
    TextOut(dc, 10, 10, "Hi", 2);
    // 0xC8 is 200, the blue set above. The cell is filled from its first corner to its last, and
    // the column just past its width stays black.
    EXPECT_EQ(screen_rgb(10, 10), 0x0000C8u);
    EXPECT_EQ(screen_rgb(10 + LOWORD(extent) - 1, 10 + HIWORD(extent) - 1), 0x0000C8u);
    EXPECT_EQ(screen_rgb(10 + LOWORD(extent), 10), 0u);
    EXPECT_EQ(GetBkMode(dc), OPAQUE);
    SetBkMode(dc, TRANSPARENT);
    TextOut(dc, 100, 10, "Hi", 2);
    EXPECT_EQ(screen_rgb(100, 10), 0u);
    // The box also takes in the blue cell of the first text, so only its right side tells about
    // the second.
    RECT box = ink(0);
    EXPECT_GE(box.right, 100);  // something of the second text was drawn
    ReleaseDC(0, dc);
}

TEST_F(TextTest, MonochromeGlyphsOnAPaletteDisplayUseOnlyTheTextColour) {
    use_screen(200, 60, 8);
    HDC dc = GetDC(0);
    SetTextColor(dc, RGB(255, 0, 0));
    SetBkMode(dc, TRANSPARENT);
    TextOut(dc, 5, 5, "Sample", 6);
    int red = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 200; ++x) {
            uint32_t p = screen_rgb(x, y);
            // Smoothed glyph edges would show darker reds between the two colours.
            ASSERT_TRUE(p == 0 || p == 0xFF0000) << std::hex << p;
            red += p != 0;
        }
    EXPECT_GT(red, 20);
    ReleaseDC(0, dc);
}

TEST_F(TextTest, MnemonicsAreUnderlinedUnlessPrefixesAreOff) {
    HDC dc = GetDC(0);
    SetTextColor(dc, RGB(255, 255, 255));
    SetBkMode(dc, TRANSPARENT);
    struct Case { const char* text; UINT format; bool underlined; };
    // Plain "File" has to come first: its lowest ink is the mark that the others are measured
    // against. An underline reaches below it; "&&" shows a single "&" and underlines nothing.
    const Case cases[] = {{"File", 0, false}, {"&File", 0, true}, {"&&File", 0, false}, {"&File", DT_NOPREFIX, false}};
    int plain_bottom = -1;
    for (const Case& c : cases) {
        RECT all{0, 0, 320, 120};
        FillRect(dc, &all, (HBRUSH)GetStockObject(BLACK_BRUSH));
        RECT r{10, 10, 300, 60};
        DrawText(dc, c.text, -1, &r, c.format | DT_SINGLELINE);
        RECT box = ink(0);
        if (plain_bottom < 0) plain_bottom = box.bottom;
        EXPECT_EQ(box.bottom > plain_bottom, c.underlined) << c.text;
    }
    ReleaseDC(0, dc);
}
