// A copy of a bitmap onto the screen that repeats the last one is left out only when its
// result is certainly on the screen already; every writer of the bitmap or the screen must
// make the next copy happen.
#include <functional>
#include <string>

#include "gdi/screen_blits.h"
#include "gdi_fixture.h"
#include "support/headless.h"

namespace {

// A COLORREF, with red in the low byte; on the screen it reads back as 0xC80000, since 200 is
// 0xC8.
constexpr COLORREF kRed = RGB(200, 0, 0);

// Every way of drawing on a DC; each must count as a change of what the DC draws on.
struct Writer {
    const char* name;
    // Gets the screen DC in one test and the memory DC in another, so it must not assume which of
    // the two it draws on.
    std::function<void(HDC)> draw;
};

// A new entry has to meet the demands of both tests that walk this list. It must visibly change a
// mid-grey screen, keep its damage to at most half of that screen, and free whatever it creates,
// since the fixture reports leftover handles.
const std::vector<Writer>& writers() {
    static const std::vector<Writer> all = {
        {"FillRect", [](HDC dc) { RECT r{2, 2, 6, 6}; FillRect(dc, &r, (HBRUSH)GetStockObject(WHITE_BRUSH)); }},
        {"FrameRect", [](HDC dc) { RECT r{2, 2, 6, 6}; FrameRect(dc, &r, (HBRUSH)GetStockObject(WHITE_BRUSH)); }},
        {"InvertRect", [](HDC dc) { RECT r{2, 2, 6, 6}; InvertRect(dc, &r); }},
        {"PatBlt", [](HDC dc) { PatBlt(dc, 1, 1, 3, 3, WHITENESS); }},
        {"SetPixel", [](HDC dc) { SetPixel(dc, 3, 3, RGB(1, 2, 3)); }},
        {"LineTo", [](HDC dc) { MoveTo(dc, 0, 0); LineTo(dc, 8, 8); }},
        {"Rectangle", [](HDC dc) { Rectangle(dc, 1, 1, 9, 9); }},
        {"Ellipse", [](HDC dc) { Ellipse(dc, 1, 1, 9, 9); }},
        {"TextOut", [](HDC dc) { TextOut(dc, 0, 0, "Wg", 2); }},
        {"DrawText", [](HDC dc) { RECT r{0, 0, 16, 16}; DrawText(dc, "Wg", -1, &r, DT_SINGLELINE); }},
        {"DrawIcon", [](HDC dc) { DrawIcon(dc, 0, 0, LoadIcon(0, IDI_HAND)); }},
        {"BitBlt", [](HDC dc) {
             // The source DC and bitmap are made here, so that the DC passed in is purely the
             // destination, and are released in reverse order before returning.
             HDC other = CreateCompatibleDC(dc);
             HBITMAP bits = CreateCompatibleBitmap(dc, 4, 4);
             HGDIOBJ former = SelectObject(other, bits);
             BitBlt(dc, 0, 0, 4, 4, other, 0, 0, SRCCOPY);
             SelectObject(other, former);
             DeleteObject(bits);
             DeleteDC(other);
         }},
        {"StretchBlt", [](HDC dc) {
             HDC other = CreateCompatibleDC(dc);
             HBITMAP bits = CreateCompatibleBitmap(dc, 2, 2);
             HGDIOBJ former = SelectObject(other, bits);
             StretchBlt(dc, 0, 0, 8, 8, other, 0, 0, 2, 2, SRCCOPY);
             SelectObject(other, former);
             DeleteObject(bits);
             DeleteDC(other);
         }},
    };
    return all;
}

// Holds a 16x16 red bitmap selected into a memory DC, ready to be copied to the screen. The tests
// call copy, do something in between, call copy again and compare the two counters to learn
// whether the second copy was drawn or left out.
class ScreenCopy : public GdiTest {
protected:
    void SetUp() override {
        // The base goes first: it resets the handle table and configures the screen, which would
        // invalidate a DC or bitmap made earlier.
        GdiTest::SetUp();
        screen = GetDC(0);
        memory = CreateCompatibleDC(screen);
        picture = CreateCompatibleBitmap(screen, 16, 16);
        former = SelectObject(memory, picture);
        fill(memory, kRed);
    }
    void TearDown() override {
        // The picture must leave the memory DC before it can be deleted, and all of this must
        // happen before the base class looks for live handles.
        SelectObject(memory, former);
        DeleteObject(picture);
        DeleteDC(memory);
        ReleaseDC(0, screen);
        GdiTest::TearDown();
    }

public:
    static void fill(HDC dc, COLORREF colour) {
        RECT all{0, 0, 16, 16};
        HBRUSH brush = CreateSolidBrush(colour);
        FillRect(dc, &all, brush);
        DeleteObject(brush);
    }
    // With the defaults the picture covers x and y 4 to 19 on the screen. The arguments are what a
    // repeated copy has to match.
    void copy(int x = 4, int y = 4, int sx = 0, int sy = 0) { BitBlt(screen, x, y, 16, 16, memory, sx, sy, SRCCOPY); }
    // A running total that isn't reset here, so tests compare it with a value read earlier and not
    // with zero.
    static uint64_t skipped() { return glim::gdi::skipped_screen_copies(); }
    static uint64_t generation() { return glim::display::screen().generation(); }

    // Public because the case lambdas reach these through a ScreenCopy reference from inside a
    // derived test class, where C++ refuses access to protected members.
    HDC screen = 0, memory = 0;
    HBITMAP picture = 0;
    HGDIOBJ former = 0;
};

TEST_F(ScreenCopy, TheSameStillCopyEveryFrameLeavesTheScreenAlone) {
    copy();
    // Read after the first copy, which has to draw; the five that follow must add five to the
    // skipped count and nothing to the generation.
    uint64_t before = skipped(), frame = generation();
    for (int step = 0; step < 5; ++step) copy();
    EXPECT_EQ(skipped(), before + 5);
    EXPECT_EQ(generation(), frame) << "nothing new to present";
    EXPECT_EQ(screen_rgb(4, 4), 0xC80000u);
    EXPECT_EQ(screen_rgb(19, 19), 0xC80000u);
    EXPECT_EQ(screen_rgb(20, 20), 0u);
    EXPECT_EQ(screen_rgb(3, 3), 0u);
}

// What reaches the real window is only the damage: every pixel a writer changed must lie in
// it, and a small drawing must not send the whole screen.
TEST_F(ScreenCopy, EveryScreenWriterMarksWhatItChangedAndLittleMore) {
    auto& shown = glim::display::screen();
    for (const Writer& writer : writers()) {
        // Mid-grey lets white, black and inverting writers all show. Inverting 128 gives 127, a
        // difference of one that the exact comparison still catches.
        HBRUSH grey = CreateSolidBrush(RGB(128, 128, 128));
        RECT all{0, 0, 64, 48};
        FillRect(screen, &all, grey);
        DeleteObject(grey);
        // Drops the damage left by the grey fill, which would otherwise cover the whole screen and
        // hide any pixel the writer failed to mark.
        shown.clear_damage();
        std::vector<uint32_t> before;
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x) before.push_back(screen_rgb(x, y));
        uint64_t frame = generation();
        writer.draw(screen);
        EXPECT_GT(generation(), frame) << writer.name;
        auto covered = [&](int x, int y) {
            for (const glim::display::Area& a : shown.damage())
                if (x >= a.left && x < a.right && y >= a.top && y < a.bottom) return true;
            return false;
        };
        int changed = 0, missed = 0;
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x)
                if (screen_rgb(x, y) != before[size_t(y) * 64 + x]) {
                    ++changed;
                    if (!covered(x, y)) ++missed;
                }
        // Areas are added up without removing overlaps, so a pixel covered twice counts twice
        // towards the limit of 1536.
        int sent = 0;
        for (const glim::display::Area& a : shown.damage()) sent += a.width() * a.height();
        EXPECT_GT(changed, 0) << writer.name << " drew nothing visible";
        EXPECT_EQ(missed, 0) << writer.name << ": changed pixels left out of the damage";
        EXPECT_LE(sent, 64 * 48 / 2) << writer.name << ": far more sent than drawn";
    }
}

TEST_F(ScreenCopy, EveryBitmapWriterMakesTheNextCopyHappen) {
    for (const Writer& writer : writers()) {
        // Brings the screen level with the bitmap, so that the later copy repeats this one exactly
        // and the writer is the one reason to draw it.
        copy();
        uint64_t before = skipped();
        writer.draw(memory);
        copy();
        EXPECT_EQ(skipped(), before) << writer.name;
        // What the writer drew is on the screen, exactly as in the bitmap.
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                // GetPixel returns red in the low byte while screen_rgb has it in the high one, so
                // the channels are swapped before comparing.
                COLORREF c = GetPixel(memory, x, y);
                uint32_t rgb = uint32_t(GetRValue(c)) << 16 | uint32_t(GetGValue(c)) << 8 | GetBValue(c);
                ASSERT_EQ(screen_rgb(4 + x, 4 + y), rgb) << writer.name << " at " << x << "," << y;
            }
        // Back to plain red, so that each writer starts from the same picture whatever the last
        // one drew.
        fill(memory, kRed);
    }
}

TEST_F(ScreenCopy, ACopyThatDiffersOrFollowsAChangeIsDrawn) {
    struct Case {
        const char* name;
        // May replace the fixture's bitmap, but must then store the new one in picture so that
        // TearDown deletes the right object.
        std::function<void(ScreenCopy&)> between;  // after the first copy
        std::function<void(ScreenCopy&)> again;    // the second copy
        int x, y;
        uint32_t rgb;  // the screen at x, y afterwards
    };
    auto same = [](ScreenCopy& t) { t.copy(); };
    // The sample points are chosen to tell the second copy from the first. A copy to (5, 5)
    // reaches pixel (20, 20), one past the first copy's edge at 19, and a fresh bitmap shows black
    // where the red one stood.
    const Case cases[] = {
        {"the screen was drawn over", [](ScreenCopy& t) { PatBlt(t.screen, 0, 0, 64, 48, BLACKNESS); }, same, 4, 4, 0xC80000},
        {"the screen was configured anew (cleared)",
         [](ScreenCopy&) { glim::display::screen().configure(64, 48, 24); }, same, 4, 4, 0xC80000},
        {"the clip changed", [](ScreenCopy& t) { IntersectClipRect(t.screen, 0, 0, 10, 10); }, same, 4, 4, 0xC80000},
        {"another destination", [](ScreenCopy&) {}, [](ScreenCopy& t) { t.copy(5, 5); }, 20, 20, 0xC80000},
        {"another source rectangle", [](ScreenCopy&) {}, [](ScreenCopy& t) { t.copy(4, 4, 1, 1); }, 4, 4, 0xC80000},
        {"another bitmap of the same size",
         [](ScreenCopy& t) {
             HBITMAP other = CreateCompatibleBitmap(t.screen, 16, 16);
             SelectObject(t.memory, other);
             DeleteObject(t.picture);
             t.picture = other;
         },
         same, 4, 4, 0},
        {"the bitmap remade in the deleted one's place",
         [](ScreenCopy& t) {
             // Deleted before the new one is created, so the new bitmap may take over the old
             // one's place; a matching handle alone must not pass for an unchanged picture.
             SelectObject(t.memory, t.former);
             DeleteObject(t.picture);
             t.picture = CreateCompatibleBitmap(t.screen, 16, 16);
             SelectObject(t.memory, t.picture);
         },
         same, 4, 4, 0},
    };
    for (const Case& c : cases) {
        PatBlt(screen, 0, 0, 64, 48, BLACKNESS);
        copy();
        c.between(*this);
        // Read after the step in between, because that step may itself raise the generation, as
        // blacking out the screen does.
        uint64_t before = skipped(), frame = generation();
        c.again(*this);
        EXPECT_EQ(skipped(), before) << c.name;
        EXPECT_GT(generation(), frame) << c.name;
        EXPECT_EQ(screen_rgb(c.x, c.y), c.rgb) << c.name;
        // Undoes the narrowed clip, and the refill turns a replaced bitmap red again, so the next
        // case's first copy starts from the usual state.
        SelectClipRgn(screen, 0);
        fill(memory, kRed);
    }
}

// On a palette display a realised palette changes what the screen shows; a copy after it is
// drawn again.
TEST_F(ScreenCopy, ARealisedPaletteMakesTheNextCopyHappen) {
    // The DC and bitmap from SetUp belong to the 24-bit screen, so they are replaced by ones made
    // at 8 bits. Storing them in the same fields lets TearDown release them.
    use_screen(64, 48, 8);
    ReleaseDC(0, screen);
    SelectObject(memory, former);
    DeleteObject(picture);
    screen = GetDC(0);
    picture = CreateCompatibleBitmap(screen, 16, 16);
    SelectObject(memory, picture);
    fill(memory, RGB(255, 0, 0));
    copy();

    // LOGPALETTE has room for one entry in the struct itself, so a one-colour palette needs no
    // extra storage.
    LOGPALETTE logical{0x300, 1, {{10, 200, 30, 0}}};
    HPALETTE palette = CreatePalette(&logical);
    HPALETTE former_palette = SelectPalette(screen, palette, FALSE);
    uint64_t before = skipped();
    EXPECT_EQ(RealizePalette(screen), 1u);
    copy();
    EXPECT_EQ(skipped(), before);
    EXPECT_EQ(screen_rgb(4, 4), 0xFF0000u);
    // A palette still selected into a DC can't be deleted, so the former one goes back first.
    SelectPalette(screen, former_palette, FALSE);
    DeleteObject(palette);
}

LRESULT plain_procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(window, message, wParam, lParam);
}

// A window moved over the picture hides part of it; the next copy must not draw over that
// window, and once it moves away the uncovered part is drawn again.
TEST(ScreenCopyWindows, AWindowMovedAboveOrAwayMakesTheNextCopyHappen) {
    // Uses its own 160x120 platform and not the fixture, since the case needs real windows that
    // can overlap.
    glim::testing::HeadlessPlatform platform{160, 120, 24};
    WNDCLASS wc{};
    wc.lpfnWndProc = plain_procedure;
    wc.lpszClassName = "GdiCopyPlain";
    ASSERT_TRUE(RegisterClass(&wc));
    HWND below = CreateWindow("GdiCopyPlain", "", WS_POPUP | WS_VISIBLE, 0, 0, 100, 80, 0, 0, 0, nullptr);
    // Starts at (120, 90), clear of the 100x80 window below, so the first copy is drawn
    // unobstructed.
    HWND above = CreateWindow("GdiCopyPlain", "", WS_POPUP | WS_VISIBLE, 120, 90, 20, 20, 0, 0, 0, nullptr);
    ASSERT_TRUE(below && above);
    HDC dc = GetDC(below);
    HDC memory = CreateCompatibleDC(dc);
    HBITMAP white = CreateCompatibleBitmap(dc, 100, 80);
    HGDIOBJ former = SelectObject(memory, white);
    RECT all{0, 0, 100, 80};
    FillRect(memory, &all, (HBRUSH)GetStockObject(WHITE_BRUSH));
    BitBlt(dc, 0, 0, 100, 80, memory, 0, 0, SRCCOPY);

    uint64_t before = glim::gdi::skipped_screen_copies();
    // The flags keep size and stacking order, so the zeros are ignored. The window now covers x 40
    // to 59 and y 30 to 49, which takes in the sample point (45, 35) but not (30, 20).
    SetWindowPos(above, 0, 40, 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    RECT cover{0, 0, 20, 20};
    HDC above_dc = GetDC(above);
    FillRect(above_dc, &cover, (HBRUSH)GetStockObject(BLACK_BRUSH));
    ReleaseDC(above, above_dc);
    BitBlt(dc, 0, 0, 100, 80, memory, 0, 0, SRCCOPY);
    EXPECT_EQ(glim::gdi::skipped_screen_copies(), before);
    EXPECT_EQ(platform.pixel(45, 35), 0u) << "the window above stays on top";
    EXPECT_EQ(platform.pixel(30, 20), 0xFFFFFFu);

    SetWindowPos(above, 0, 120, 90, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    BitBlt(dc, 0, 0, 100, 80, memory, 0, 0, SRCCOPY);
    // Still compared with the count from before the first move, so neither of the two later copies
    // may have been skipped.
    EXPECT_EQ(glim::gdi::skipped_screen_copies(), before);
    EXPECT_EQ(platform.pixel(45, 35), 0xFFFFFFu);

    SelectObject(memory, former);
    DeleteObject(white);
    DeleteDC(memory);
    ReleaseDC(below, dc);
    DestroyWindow(above);
    DestroyWindow(below);
}

}  // namespace
