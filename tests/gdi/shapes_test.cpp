/*
 * Draws lines, rectangles and ellipses through the GDI calls into the screen's device context,
 * then reads the screen's pixels back to check them one by one. Shapes are drawn in white, red or
 * blue on black, so a non-zero pixel counts as drawn. Loops over several cases blacken the 64x48
 * corner first, because the screen keeps what the previous case drew. Pens and brushes are
 * selected, used, swapped back for the former object and only then deleted. The last test needs no
 * screen and checks rectangle arithmetic alone.
 */
#include "gdi_fixture.h"

namespace {
struct Point { int x, y; };
// The set pixels of the screen's top-left 64x48 as a list, for comparison.
std::vector<std::pair<int, int>> lit() {
    std::vector<std::pair<int, int>> points;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            if (glim::display::screen().pixel_rgb(x, y) != 0) points.push_back({x, y});
    return points;
}
}  // namespace

TEST_F(GdiTest, LineToLeavesOutItsEndPoint) {
    struct Case { Point from, to; std::vector<std::pair<int, int>> expected; };
    // Direction matters: 2 to 6 lights columns 2 to 5, while 6 to 2 lights 3 to 6. The shallow
    // line to (6, 2) climbs a third of a row per column and rounds to the nearest: column 1 is at
    // 0.33, row 0; column 2 at 0.67, row 1; column 5 at 1.67, row 2. A line of no length draws
    // nothing.
    const Case cases[] = {
        {{2, 5}, {6, 5}, {{2, 5}, {3, 5}, {4, 5}, {5, 5}}},
        {{6, 5}, {2, 5}, {{3, 5}, {4, 5}, {5, 5}, {6, 5}}},
        {{3, 1}, {3, 4}, {{3, 1}, {3, 2}, {3, 3}}},
        {{1, 1}, {4, 4}, {{1, 1}, {2, 2}, {3, 3}}},
        {{4, 1}, {1, 4}, {{4, 1}, {3, 2}, {2, 3}}},
        {{0, 0}, {6, 2}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}, {5, 2}}},
        {{5, 5}, {5, 5}, {}},
    };
    HDC dc = GetDC(0);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
    HGDIOBJ former = SelectObject(dc, pen);
    for (const Case& c : cases) {
        RECT all{0, 0, 64, 48};
        FillRect(dc, &all, (HBRUSH)GetStockObject(BLACK_BRUSH));
        MoveTo(dc, c.from.x, c.from.y);
        LineTo(dc, c.to.x, c.to.y);
        auto points = lit();
        // By row, then by column, which is the order lit() collects in. Sorting both sides lets a
        // case list its pixels in drawing order.
        std::sort(points.begin(), points.end(), [](auto a, auto b) { return a.second != b.second ? a.second < b.second : a.first < b.first; });
        auto expected = c.expected;
        std::sort(expected.begin(), expected.end(), [](auto a, auto b) { return a.second != b.second ? a.second < b.second : a.first < b.first; });
        EXPECT_EQ(points, expected) << c.from.x << "," << c.from.y << " to " << c.to.x << "," << c.to.y;
        // The pen position is the end point: the next line starts there.
        EXPECT_EQ(MoveTo(dc, 0, 0), (DWORD)MAKELONG(c.to.x, c.to.y));
    }
    // A pen must be out of the device context before it is deleted.
    SelectObject(dc, former);
    DeleteObject(pen);
    ReleaseDC(0, dc);
}

TEST_F(GdiTest, WidePensAreCentredOnTheLine) {
    struct Case { int width; int first_row, last_row; };
    // A pen of width w starts w / 2 rows (rounded down) before the line and covers w rows. Width 5
    // gives 20 - 2 = 18 to 22; an even width puts its extra row before the line, so 2 gives 19 and
    // 20.
    const Case cases[] = {{1, 20, 20}, {2, 19, 20}, {5, 18, 22}, {10, 15, 24}};
    HDC dc = GetDC(0);
    for (const Case& c : cases) {
        RECT all{0, 0, 64, 48};
        FillRect(dc, &all, (HBRUSH)GetStockObject(BLACK_BRUSH));
        HPEN pen = CreatePen(PS_SOLID, c.width, RGB(255, 255, 255));
        HGDIOBJ former = SelectObject(dc, pen);
        MoveTo(dc, 20, 20);
        LineTo(dc, 40, 20);  // horizontal: rows across the width
        MoveTo(dc, 50, 5);
        LineTo(dc, 50, 40);  // vertical: columns across the width
        SelectObject(dc, former);
        DeleteObject(pen);
        // Column 30 and row 30 cross the lines well away from their ends, so the shape of the
        // pen's caps does not count. The vertical line is at x = 50 instead of 20, hence the + 30
        // below.
        for (int y = 10; y < 30; ++y)
            EXPECT_EQ(screen_rgb(30, y) != 0, y >= c.first_row && y <= c.last_row) << c.width << " row " << y;
        for (int x = 40; x < 60; ++x)
            EXPECT_EQ(screen_rgb(x, 30) != 0, x >= c.first_row + 30 && x <= c.last_row + 30) << c.width << " col " << x;
    }
    // A null pen moves without drawing.
    RECT all{0, 0, 64, 48};
    FillRect(dc, &all, (HBRUSH)GetStockObject(BLACK_BRUSH));
    HGDIOBJ former = SelectObject(dc, GetStockObject(NULL_PEN));
    MoveTo(dc, 0, 0);
    LineTo(dc, 30, 30);
    EXPECT_TRUE(lit().empty());
    SelectObject(dc, former);
    ReleaseDC(0, dc);
}

TEST_F(GdiTest, RectangleKeepsThePenInsideAndFillsTheRest) {
    HDC dc = GetDC(0);
    HBRUSH brush = CreateSolidBrush(RGB(0, 0, 255));
    HPEN pen = CreatePen(PS_SOLID, 2, RGB(255, 0, 0));
    HGDIOBJ former_brush = SelectObject(dc, brush);
    HGDIOBJ former_pen = SelectObject(dc, pen);
    Rectangle(dc, 10, 10, 20, 16);
    for (int y = 8; y < 18; ++y)
        for (int x = 8; x < 22; ++x) {
            // Right and bottom are exclusive: column 20 and row 16 stay black.
            bool inside = x >= 10 && x < 20 && y >= 10 && y < 16;
            // The 2-pixel pen takes columns 10, 11, 18, 19 and rows 10, 11, 14, 15, which leaves
            // the brush columns 12 to 17 of rows 12 and 13.
            bool border = inside && (x < 12 || x >= 18 || y < 12 || y >= 14);
            uint32_t expected = !inside ? 0 : border ? 0xFF0000 : 0x0000FF;
            ASSERT_EQ(screen_rgb(x, y), expected) << x << "," << y;
        }
    // Ellipse: filled centre, empty corners.
    SelectObject(dc, GetStockObject(NULL_PEN));
    // The blue brush is still selected, so it fills the ellipse. (49, 43) is the last pixel of the
    // bounding box.
    Ellipse(dc, 30, 30, 50, 44);
    EXPECT_EQ(screen_rgb(40, 37), 0x0000FFu);
    EXPECT_EQ(screen_rgb(30, 30), 0u);
    EXPECT_EQ(screen_rgb(49, 43), 0u);
    SelectObject(dc, former_brush);
    SelectObject(dc, former_pen);
    DeleteObject(brush);
    DeleteObject(pen);
    // FrameRect and InvertRect.
    RECT frame{0, 0, 4, 3};
    HBRUSH white = (HBRUSH)GetStockObject(WHITE_BRUSH);
    // The frame is one pixel thick, so in a 4x3 rectangle only (1, 1) and (2, 1) stay black.
    // Inverting then swaps the two colours.
    FrameRect(dc, &frame, white);
    EXPECT_EQ(screen_rgb(0, 0), 0xFFFFFFu);
    EXPECT_EQ(screen_rgb(3, 2), 0xFFFFFFu);
    EXPECT_EQ(screen_rgb(1, 1), 0u);
    InvertRect(dc, &frame);
    EXPECT_EQ(screen_rgb(0, 0), 0u);
    EXPECT_EQ(screen_rgb(1, 1), 0xFFFFFFu);
    ReleaseDC(0, dc);
}

TEST_F(GdiTest, RectHelpers) {
    RECT r;
    SetRect(&r, 1, 2, 5, 6);
    InflateRect(&r, 2, -1);
    EXPECT_EQ(r.left, -1);
    EXPECT_EQ(r.top, 3);
    EXPECT_EQ(r.right, 7);
    EXPECT_EQ(r.bottom, 5);
    // Now 0, 4, 8, 6, so the point (0, 4) is the top left corner, which counts as inside.
    OffsetRect(&r, 1, 1);
    EXPECT_TRUE(PtInRect(&r, POINT{0, 4}));
    EXPECT_FALSE(PtInRect(&r, POINT{8, 4}));  // right is exclusive
    RECT other{5, 0, 20, 20}, both;
    EXPECT_TRUE(IntersectRect(&both, &r, &other));
    EXPECT_EQ(both.left, 5);
    EXPECT_EQ(both.right, 8);
    RECT far{30, 30, 40, 40};
    // An empty result is written too: `both` still held the overlap from 5 to 8 before this call.
    EXPECT_FALSE(IntersectRect(&both, &r, &far));
    EXPECT_TRUE(IsRectEmpty(&both));
}
