/*
 * Checks region membership, region combination and clipping at pixel level. Ellipses are compared
 * with the curve's equation, combined rectangles with points picked by hand, and clipping with
 * what a fill leaves on the screen. Rectangles are half-open throughout: the left and top edges
 * belong to them, the right and bottom edges don't.
 */
#include "gdi_fixture.h"

#include <cmath>

TEST_F(GdiTest, PtInRegionOnEllipsesFollowsPixelCentres) {
    struct Case { int left, top, right, bottom; };
    const Case cases[] = {{0, 0, 20, 10}, {5, 5, 6, 6}, {-7, 3, 8, 30}, {0, 0, 31, 31}};
    for (const Case& c : cases) {
        HRGN region = CreateEllipticRgn(c.left, c.top, c.right, c.bottom);
        double cx = (c.left + c.right) / 2.0, cy = (c.top + c.bottom) / 2.0;
        double rx = (c.right - c.left) / 2.0, ry = (c.bottom - c.top) / 2.0;
        for (int y = c.top - 2; y < c.bottom + 2; ++y)
            for (int x = c.left - 2; x < c.right + 2; ++x) {
                // A pixel counts by its centre, hence the 0.5. For (0,0)-(20,10) the centre is
                // (10, 5) and the radii are 10 and 5: pixel (0, 5) gives 0.9025 + 0.01 and is
                // inside, while (0, 0) gives 0.9025 + 0.81 and is outside.
                double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
                double d = dx * dx + dy * dy;
                if (std::abs(d - 1.0) < 1e-6) continue;  // exactly on the curve: either way
                ASSERT_EQ(bool(PtInRegion(region, x, y)), d < 1.0) << x << "," << y;
            }
        RECT box;
        EXPECT_NE(GetRgnBox(region, &box), NULLREGION);
        EXPECT_GE(box.left, c.left);
        EXPECT_LE(box.right, c.right);
        DeleteObject(region);
    }
}

TEST_F(GdiTest, CombineRgnModes) {
    struct Case { int mode; int result; RECT box; std::vector<std::pair<int, int>> inside, outside; };
    // a = (0,0)-(10,10), b = (5,5)-(15,15)
    const Case cases[] = {
        {RGN_AND, SIMPLEREGION, {5, 5, 10, 10}, {{5, 5}, {9, 9}}, {{4, 4}, {10, 10}}},
        {RGN_OR, COMPLEXREGION, {0, 0, 15, 15}, {{0, 0}, {14, 14}, {9, 12}}, {{12, 2}, {2, 12}}},
        {RGN_DIFF, COMPLEXREGION, {0, 0, 10, 10}, {{0, 0}, {9, 4}, {4, 9}}, {{5, 5}, {12, 12}}},
        {RGN_XOR, COMPLEXREGION, {0, 0, 15, 15}, {{0, 0}, {14, 14}}, {{7, 7}, {12, 2}}},
        {RGN_COPY, SIMPLEREGION, {0, 0, 10, 10}, {{0, 0}}, {{10, 10}}},
    };
    // CombineRgn writes into an existing region, so out starts empty and is overwritten by each
    // mode in turn.
    HRGN a = CreateRectRgn(0, 0, 10, 10), b = CreateRectRgn(5, 5, 15, 15), out = CreateRectRgn(0, 0, 0, 0);
    for (const Case& c : cases) {
        EXPECT_EQ(CombineRgn(out, a, b, c.mode), c.result) << c.mode;
        RECT box;
        GetRgnBox(out, &box);
        EXPECT_EQ(box.left, c.box.left);
        EXPECT_EQ(box.top, c.box.top);
        EXPECT_EQ(box.right, c.box.right);
        EXPECT_EQ(box.bottom, c.box.bottom);
        for (auto [x, y] : c.inside) EXPECT_TRUE(PtInRegion(out, x, y)) << c.mode << " " << x << "," << y;
        for (auto [x, y] : c.outside) EXPECT_FALSE(PtInRegion(out, x, y)) << c.mode << " " << x << "," << y;
    }
    // far shares no pixel with a, so the intersection is empty, which is a valid result and
    // distinct from the ERROR given for an unknown mode.
    HRGN far = CreateRectRgn(50, 50, 60, 60);
    EXPECT_EQ(CombineRgn(out, a, far, RGN_AND), NULLREGION);
    EXPECT_EQ(CombineRgn(out, a, far, 99), ERROR);
    for (HRGN r : {a, b, out, far}) DeleteObject(r);
}

TEST_F(GdiTest, ClipRectanglesLimitDrawingAndGetClipBoxReportsThem) {
    HDC dc = GetDC(0);
    RECT box;
    EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
    EXPECT_EQ(box.right, 64);
    EXPECT_EQ(box.bottom, 48);
    // Successive clips intersect: x 10-20 with 15-64 leaves 15-20, and y 10-20 with 0-48 stays
    // 10-20. Column 19 is therefore the last one painted.
    IntersectClipRect(dc, 10, 10, 20, 20);
    IntersectClipRect(dc, 15, 0, 64, 48);
    GetClipBox(dc, &box);
    EXPECT_EQ(box.left, 15);
    EXPECT_EQ(box.right, 20);
    RECT all{0, 0, 64, 48};
    FillRect(dc, &all, (HBRUSH)GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(screen_rgb(14, 12), 0u);
    EXPECT_EQ(screen_rgb(15, 12), 0xFFFFFFu);
    EXPECT_EQ(screen_rgb(19, 19), 0xFFFFFFu);
    EXPECT_EQ(screen_rgb(20, 19), 0u);
    // A null region removes the clip, so the same fill now reaches the corner.
    SelectClipRgn(dc, 0);
    FillRect(dc, &all, (HBRUSH)GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(screen_rgb(0, 0), 0xFFFFFFu);
    ReleaseDC(0, dc);
}
