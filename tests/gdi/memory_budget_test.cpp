// Global blocks and device bitmaps draw on one budget of memory: what one holds the other
// cannot have, the pixels of deleted bitmaps kept for reuse are let go before a request
// fails, and GlobalCompact tells what is left.
#include "gdi_fixture.h"
#include "kernel/memory_budget.h"

namespace {

constexpr DWORD kMiB = 1u << 20;

class MemoryBudgetTest : public GdiTest {};

TEST_F(MemoryBudgetTest, BlocksAndBitmapsShareTheBudgetAndKeptPixelsGiveWay) {
    const DWORD left = GlobalCompact(0);
    ASSERT_GT(left, 64 * kMiB);
    HDC screen = GetDC(0);  // 24 bits: four bytes a pixel

    // A block that leaves 10 MiB: a 16 MiB bitmap no longer fits, and fails quietly.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, left - 10 * kMiB);
    ASSERT_NE(block, 0);
    EXPECT_EQ(GlobalCompact(0), 10 * kMiB);
    EXPECT_EQ(CreateCompatibleBitmap(screen, 2048, 2048), 0);
    EXPECT_EQ(problems(), 0u);
    // Growing the block past the budget fails and leaves it as it was.
    EXPECT_EQ(GlobalReAlloc(block, left + 1, GMEM_MOVEABLE), 0);
    EXPECT_EQ(GlobalSize(block), left - 10 * kMiB);
    EXPECT_EQ(GlobalFree(block), 0);

    // Now the bitmap fits, and while it lives the whole of the budget cannot be had.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 2048, 2048);
    ASSERT_NE(bitmap, 0);
    EXPECT_EQ(GlobalCompact(0), left - 16 * kMiB);
    EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE, left), 0);
    // Deleted, its pixels are kept for the next bitmap of that size: they stay counted while
    // less is asked of GlobalCompact than is free, yet give way to a block.
    DeleteObject(bitmap);
    EXPECT_EQ(GlobalCompact(0), left - 16 * kMiB);
    EXPECT_EQ(GlobalCompact(left - 16 * kMiB), left - 16 * kMiB);
    block = GlobalAlloc(GMEM_MOVEABLE, left);
    EXPECT_NE(block, 0);
    EXPECT_EQ(GlobalFree(block), 0);
    ReleaseDC(0, screen);
    EXPECT_EQ(GlobalCompact(0), left);
}

// A long show allocates, grows, reuses and frees blocks and big bitmaps over and over: once
// everything is gone the budget's figure is where it started, each time round.
TEST_F(MemoryBudgetTest, TheBudgetBalancesAfterManyLoads) {
    const DWORD start = GlobalCompact(0xFFFFFFFF);
    HDC screen = GetDC(0);
    // 1200 x 1000 at four bytes a pixel: big enough for its pixels to be kept for reuse.
    std::vector<uint8_t> dib = packed_dib(1200, 1, 8, BI_RGB, {0x336699}, {});
    auto* header = reinterpret_cast<BITMAPINFOHEADER*>(dib.data());
    header->biHeight = 1000;
    std::vector<uint8_t> rows(size_t(1200) * 1000, 0);
    const auto* info = reinterpret_cast<const BITMAPINFO*>(dib.data());
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, kMiB);
        ASSERT_NE(block, 0);
        void* locked = GlobalLock(block);
        ASSERT_NE(locked, nullptr);
        GlobalUnlock(block);
        ASSERT_EQ(GlobalReAlloc(block, 8 * kMiB, GMEM_MOVEABLE), block);       // grows: moves
        ASSERT_EQ(GlobalReAlloc(block, 2 * kMiB, GMEM_MOVEABLE), block);       // shrinks in place
        ASSERT_EQ(GlobalReAlloc(block, 12 * kMiB, GMEM_MOVEABLE | GMEM_ZEROINIT), block);
        EXPECT_EQ(GlobalCompact(0), start - 12 * kMiB);
        // The second bitmap of the round, and every one after the first round, is made on
        // pixels kept from the one deleted before it.
        for (int bitmapNumber = 0; bitmapNumber < 2; ++bitmapNumber) {
            HBITMAP bitmap = CreateDIBitmap(screen, header, CBM_INIT, rows.data(), info, DIB_RGB_COLORS);
            ASSERT_NE(bitmap, 0);
            EXPECT_LE(GlobalCompact(0), start - 12 * kMiB - 4800000);
            DeleteObject(bitmap);
        }
        EXPECT_EQ(GlobalFree(block), 0);
        EXPECT_EQ(GlobalCompact(0xFFFFFFFF), start);
    }
    // A bitmap on kept pixels that goes with the table (as at exit), not through
    // DeleteObject, gives back its share all the same.
    DeleteObject(CreateDIBitmap(screen, header, CBM_INIT, rows.data(), info, DIB_RGB_COLORS));
    ASSERT_NE(CreateDIBitmap(screen, header, CBM_INIT, rows.data(), info, DIB_RGB_COLORS), 0);
    ReleaseDC(0, screen);
    EXPECT_EQ(problems(), 0u);
    glim::core::handles().reset_for_test();
    EXPECT_EQ(GlobalCompact(0xFFFFFFFF), start);
}

TEST_F(MemoryBudgetTest, APictureBitmapTooBigForTheBudgetIsRefusedWithoutAReport) {
    HDC screen = GetDC(0);
    // 11585 x 11585 at one byte a pixel: its rows fit in the budget, its 512 MiB of device
    // pixels do not.
    std::vector<uint8_t> dib = packed_dib(11585, 1, 8, BI_RGB, {0x000000}, {});
    auto* header = reinterpret_cast<BITMAPINFOHEADER*>(dib.data());
    header->biHeight = 11585;
    std::vector<uint8_t> rows(size_t(11588) * 11585);
    HBITMAP bitmap = CreateDIBitmap(screen, header, CBM_INIT, rows.data(),
                                    reinterpret_cast<const BITMAPINFO*>(dib.data()), DIB_RGB_COLORS);
    EXPECT_EQ(bitmap, 0);
    EXPECT_EQ(problems(), 0u);
    ReleaseDC(0, screen);
}

}  // namespace
