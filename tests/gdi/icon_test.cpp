/*
 * Checks that icons paint their opaque pixels and leave the background alone, for the system's
 * icons and for one supplied by a module. Each test fills the screen with a colour that the icon's
 * checked pixels don't use, draws the icon and reads the screen back. The tests also pin down
 * ownership: a system icon survives DestroyIcon, while a module's icon is gone after the first
 * call.
 */
#include "gdi_fixture.h"

namespace {
// A 32x32 icon: a 4-pixel opaque green square in the top-left corner, the rest transparent.
std::vector<uint8_t> icon_dib() {
    std::vector<uint8_t> rows(32 * 32 * 4, 0);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            // Picture row 0 is stored as row 31, at byte 31 * 32 * 4 = 3968, because the height is
            // positive.
            uint8_t* p = rows.data() + ((31 - y) * 32 + x) * 4;  // bottom-up
            p[1] = 255;
            p[3] = 255;
        }
    return GdiTest::packed_dib(32, 32, 32, BI_RGB, {}, rows);
}
}  // namespace

TEST_F(GdiTest, SystemIconsDrawOnlyTheirOpaquePixels) {
    struct Case { LPCSTR name; uint32_t centre_colours[2]; };
    const Case cases[] = {
        {IDI_EXCLAMATION, {0xFFFF00, 0x000000}},
        {IDI_HAND, {0xFF0000, 0xFFFFFF}},
        {IDI_APPLICATION, {0xFFFFFF, 0x000080}},
        {IDI_QUESTION, {0x0000FF, 0xFFFFFF}},
        {IDI_ASTERISK, {0x0000FF, 0xFFFFFF}},
    };
    HDC dc = GetDC(0);
    for (const Case& c : cases) {
        RECT all{0, 0, 64, 48};
        // Grey is not among the colours counted below, so background showing through can't raise
        // either count.
        FillRect(dc, &all, (HBRUSH)GetStockObject(GRAY_BRUSH));
        HICON icon = LoadIcon(0, c.name);
        ASSERT_NE(icon, 0);
        EXPECT_EQ(LoadIcon(0, c.name), icon);
        ASSERT_TRUE(DrawIcon(dc, 10, 5, icon));
        EXPECT_EQ(screen_rgb(10, 5), 0x808080u);  // the corner is transparent
        EXPECT_EQ(screen_rgb(9, 20), 0x808080u);
        int seen[2] = {0, 0};
        // The 32x32 icon drawn at (10, 5) covers x 10 to 41 and y 5 to 36.
        for (int y = 5; y < 37; ++y)
            for (int x = 10; x < 42; ++x)
                for (int k = 0; k < 2; ++k) seen[k] += screen_rgb(x, y) == c.centre_colours[k];
        EXPECT_GT(seen[0], 100);
        EXPECT_GT(seen[1], 10);
        EXPECT_TRUE(DestroyIcon(icon));
        EXPECT_EQ(LoadIcon(0, c.name), icon);  // system icons stay
    }
    ReleaseDC(0, dc);
}

TEST_F(GdiTest, ModuleIconsUseTheirFourthByteAsTheMask) {
    static std::vector<uint8_t> dib = icon_dib();
    static const BinaryResource icons[] = {{{142, nullptr}, dib.data(), static_cast<DWORD>(dib.size())}};
    static const ModuleResources module{"ICONTEST", "", nullptr, 0, nullptr, 0, nullptr, 0, icons, 1};
    HINSTANCE instance = RegisterModuleResources(&module);
    HICON icon = LoadIcon(instance, "#142");
    ASSERT_NE(icon, 0);
    HDC dc = GetDC(0);
    RECT all{0, 0, 64, 48};
    FillRect(dc, &all, (HBRUSH)GetStockObject(WHITE_BRUSH));
    DrawIcon(dc, 2, 3, icon);
    // Drawn at (2, 3), the square covers x 2 to 5 and y 3 to 6, so (5, 6) is its last pixel and
    // the next two checks lie just outside.
    EXPECT_EQ(screen_rgb(2, 3), 0x00FF00u);
    EXPECT_EQ(screen_rgb(5, 6), 0x00FF00u);
    EXPECT_EQ(screen_rgb(6, 6), 0xFFFFFFu);
    EXPECT_EQ(screen_rgb(2, 7), 0xFFFFFFu);
    EXPECT_TRUE(DestroyIcon(icon));
    EXPECT_FALSE(DestroyIcon(icon));
    EXPECT_EQ(LoadIcon(instance, "#999"), 0);
    ReleaseDC(0, dc);
}
