// The screen's frame may live in memory the display lends (a window's own image): drawing
// lands there, a copy within the screen still reads what was there before, and the pixels
// stay when the frame moves back.
#include <vector>

#include "gdi_fixture.h"

namespace {

class LentFrame : public GdiTest {};

uint32_t ColumnColour(int x) { return uint32_t(x * 4) << 16 | uint32_t(255 - x * 4); }

TEST_F(LentFrame, DrawingLandsInTheLentMemoryAndStaysWhenItIsReturned) {
    auto& screen = glim::display::screen();
    HDC dc = GetDC(0);
    for (int x = 0; x < 64; ++x) {
        uint32_t c = ColumnColour(x);
        HBRUSH brush = CreateSolidBrush(RGB(c >> 16, (c >> 8) & 255, c & 255));
        RECT column{int16_t(x), 0, int16_t(x + 1), 48};
        FillRect(dc, &column, brush);
        DeleteObject(brush);
    }
    std::vector<uint32_t> memory(64 * 48, 0xDEADBEEF);
    EXPECT_FALSE(screen.lend_frame(reinterpret_cast<uint8_t*>(memory.data()), 64 * 4 + 4)) << "another stride";
    ASSERT_TRUE(screen.lend_frame(reinterpret_cast<uint8_t*>(memory.data()), 64 * 4));
    EXPECT_EQ(memory[5 * 64 + 10], ColumnColour(10)) << "the pixels moved into the lent memory";

    // Twice the size, within the screen: every pixel from what stood at half its place.
    StretchBlt(dc, 0, 0, 64, 48, dc, 0, 0, 32, 24, SRCCOPY);
    int wrong = 0;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            if (memory[size_t(y) * 64 + x] != ColumnColour(x / 2)) ++wrong;
    EXPECT_EQ(wrong, 0);

    screen.return_frame();
    memory.assign(memory.size(), 0);  // the lender's memory is gone
    EXPECT_EQ(screen_rgb(63, 47), ColumnColour(31));
    EXPECT_EQ(screen_rgb(0, 0), ColumnColour(0));
    ReleaseDC(0, dc);

    use_screen(64, 48, 8);
    std::vector<uint8_t> bytes(64 * 48);
    EXPECT_FALSE(screen.lend_frame(bytes.data(), 64)) << "only a 24-bit frame moves";
}

}  // namespace
