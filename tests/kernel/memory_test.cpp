#include <cstring>

#include "kernel_fixture.h"
#include "platform/kernel/memory_budget.h"
#include "platform/kernel/proc_instances.h"

using MemoryTest = KernelTest;

TEST_F(MemoryTest, GlobalBlockLifeCycle) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 100000);
    ASSERT_NE(block, 0);
    EXPECT_EQ(GlobalSize(block), 100000u);
    auto* bytes = static_cast<unsigned char*>(GlobalLock(block));
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(bytes[0], 0);
    EXPECT_EQ(bytes[99999], 0);
    // The address of any byte of the block leads back to it.
    EXPECT_EQ(GlobalHandle(bytes), block);
    EXPECT_EQ(GlobalHandle(bytes + 99999), block);

    // Locks are counted and the address does not change between them, so two locks need two
    // unlocks.
    EXPECT_EQ(GlobalLock(block), bytes);
    EXPECT_NE(GlobalUnlock(block), FALSE);  // still locked once
    EXPECT_EQ(GlobalUnlock(block), FALSE);  // now unlocked
    EXPECT_EQ(GlobalFree(GlobalHandle(bytes)), 0);
    EXPECT_TRUE(glim::core::handles().live().empty());
    EXPECT_TRUE(problems().empty());
}

TEST_F(MemoryTest, MisuseIsReportedAndFails) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 16);
    HLOCAL local = LocalAlloc(LMEM_FIXED, 16);
    ASSERT_NE(block, 0);
    ASSERT_NE(local, 0);
    EXPECT_EQ(GlobalLock(local), nullptr);  // a local block is not a global one
    ASSERT_EQ(problems().size(), 1u);

    void* bytes = GlobalLock(block);
    EXPECT_EQ(GlobalFree(block), 0);  // freeing a locked block is allowed
    EXPECT_EQ(GlobalFree(block), block);
    EXPECT_EQ(GlobalLock(block), nullptr);
    EXPECT_EQ(GlobalHandle(bytes), 0);  // the address died with the block
    // The four are locking the local block, the second free, the lock after it and the lookup of
    // the dead address. Freeing while locked adds none, so entry 1 belongs to the second free.
    EXPECT_EQ(problems().size(), 4u);
    EXPECT_NE(problems()[1].find("stale"), std::string::npos) << problems()[1];

    EXPECT_EQ(LocalFree(local), 0);
    EXPECT_EQ(LocalFree(local), local);
}

TEST_F(MemoryTest, OversizedRequestsFailCleanly) {
    EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE, 0xFFFFFFFFu), 0);
    EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE, DWORD(glim::kernel::kMemoryBudget) + 1), 0);
    EXPECT_EQ(LocalAlloc(LMEM_FIXED, 0x10001), 0);
    EXPECT_TRUE(glim::core::handles().live().empty());
}

TEST_F(MemoryTest, ReAllocKeepsContentsAndMovesOnlyWhenAllowed) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 8);
    auto* bytes = static_cast<char*>(GlobalLock(block));
    std::memcpy(bytes, "abcdefgh", 8);
    // Locked, growing without GMEM_MOVEABLE would move it: refused.
    EXPECT_EQ(GlobalReAlloc(block, 4096, 0), 0);
    EXPECT_EQ(GlobalReAlloc(block, 4, 0), block);  // shrinking stays in place
    EXPECT_EQ(GlobalSize(block), 4u);
    GlobalUnlock(block);

    // The handle stays the same though the memory may move, so the old pointer is dropped and the
    // block locked again. Only "abcd" outlived the shrink to 4 bytes; GMEM_ZEROINIT must clear
    // from byte 4 on, so "efgh" cannot reappear.
    ASSERT_EQ(GlobalReAlloc(block, 4096, GMEM_MOVEABLE | GMEM_ZEROINIT), block);
    auto* moved = static_cast<char*>(GlobalLock(block));
    EXPECT_EQ(std::string(moved, 4), "abcd");
    EXPECT_EQ(moved[4], 0);
    EXPECT_EQ(moved[4095], 0);
    EXPECT_EQ(GlobalHandle(moved + 100), block);
    GlobalUnlock(block);
    EXPECT_EQ(GlobalFree(block), 0);
}

TEST_F(MemoryTest, ProcInstancesAreReleasedOnce) {
    // Only the address matters; nothing calls through it.
    static int marker;
    FARPROC procedure = &marker;
    FARPROC first = MakeProcInstance(procedure, 1);
    FARPROC second = MakeProcInstance(procedure, 1);
    EXPECT_EQ(first, procedure);
    // Two calls with the same procedure count as two instances, so each needs its own
    // FreeProcInstance. The third free below finds none left and is reported.
    EXPECT_EQ(glim::kernel::live_proc_instances().size(), 2u);
    FreeProcInstance(first);
    FreeProcInstance(second);
    EXPECT_TRUE(glim::kernel::live_proc_instances().empty());
    EXPECT_TRUE(problems().empty());
    FreeProcInstance(first);
    EXPECT_EQ(problems().size(), 1u);
}
