// Movable global and local memory blocks. A block lives in the handle table; its bytes
// never move while the block exists, except through GlobalReAlloc, so every address a lock
// handed out stays valid until the block is reallocated or freed. Blocks that are not
// zero-initialised are filled with a pattern, so a reader that forgets to initialise one
// sees garbage here as it would on Windows. Global blocks count against the memory budget
// (memory_budget.h) for as long as their bytes exist; local ones live in the 64 KiB heap.
#include <cstring>
#include <map>
#include <memory>
#include <new>

#include "api.h"
#include "core/handles.h"
#include "core/memory_short.h"
#include "memory_budget.h"

namespace glim::kernel {

namespace {

using core::handles;
using core::Kind;

// The local heap of a 16-bit program is one 64 KiB segment.
constexpr DWORD kMaxLocalBytes = 0x10000;
constexpr unsigned char kFillPattern = 0xCD;
constexpr size_t kLargestFilledBlock = 1u << 20;

struct MemoryBlock;

// Start address of every live global block's bytes, for GlobalHandle.
std::map<const unsigned char*, MemoryBlock*>& block_addresses() {
    // Never destroyed: blocks still in the handle table at exit unlist themselves late.
    static auto* addresses = new std::map<const unsigned char*, MemoryBlock*>;
    return *addresses;
}

struct MemoryBlock : core::Object {
    std::unique_ptr<unsigned char[]> bytes;
    DWORD size = 0;
    DWORD capacity = 0;
    int locks = 0;
    uint16_t handle = 0;  // set for global blocks, which GlobalHandle can find
    uint64_t budgeted = 0;  // bytes taken from the memory budget for it

    // A block may also go when the table drops everything (tests), so it unlists itself.
    ~MemoryBlock() override {
        if (handle) block_addresses().erase(bytes.get());
        give_back_memory(budgeted);
    }
};

// Bytes of a global block as the budget counts them: at least one, as allocated.
uint64_t budgeted_size(DWORD size) { return size ? size : 1; }

std::unique_ptr<unsigned char[]> allocate_bytes(DWORD size, bool zero) {
    // Room for at least one byte, so a zero-sized block still has an address of its own.
    const size_t room = size ? size : 1;
    std::unique_ptr<unsigned char[]> bytes(new (std::nothrow) unsigned char[room]);
    // Large blocks (whole pictures) are written by their reader straight away; filling them
    // first would double the cost of a load.
    if (bytes && (zero || room <= kLargestFilledBlock)) std::memset(bytes.get(), zero ? 0 : kFillPattern, room);
    return bytes;
}

uint16_t allocate_block(Kind kind, UINT flags, DWORD size, const char* label) {
    if (kind == Kind::LocalBlock && size > kMaxLocalBytes) return 0;
    auto block = std::make_unique<MemoryBlock>();
    if (kind == Kind::GlobalBlock) {
        if (!take_memory(budgeted_size(size))) return 0;
        block->budgeted = budgeted_size(size);
    }
    block->bytes = allocate_bytes(size, (flags & GMEM_ZEROINIT) != 0);
    if (!block->bytes) return 0;
    block->size = size;
    block->capacity = size ? size : 1;
    const unsigned char* start = block->bytes.get();
    MemoryBlock* listed = block.get();
    uint16_t handle = handles().add(kind, std::move(block), label);
    if (handle && kind == Kind::GlobalBlock) {
        listed->handle = handle;
        block_addresses()[start] = listed;
    }
    return handle;
}

void* lock_block(uint16_t handle, Kind kind, const char* call) {
    auto* block = handles().get<MemoryBlock>(handle, kind, call);
    if (!block) return nullptr;
    ++block->locks;
    return block->bytes.get();
}

BOOL unlock_block(uint16_t handle, Kind kind, const char* call) {
    auto* block = handles().get<MemoryBlock>(handle, kind, call);
    if (!block) return FALSE;
    if (block->locks > 0) --block->locks;
    return block->locks > 0;
}

uint16_t free_block(uint16_t handle, Kind kind, const char* call) {
    // Freeing a locked block is allowed, as on Windows; the lock simply ends with it.
    auto* block = handles().get<MemoryBlock>(handle, kind, call);
    if (!block) return handle;
    handles().remove(handle, kind, call);
    return 0;
}

}  // namespace

}  // namespace glim::kernel

using namespace glim::kernel;
using glim::core::handles;
using glim::core::Kind;

HGLOBAL GlobalAlloc(UINT flags, DWORD bytes) {
    return glim::core::failing_when_memory_is_short<HGLOBAL>(0, [&]() -> HGLOBAL {
        return allocate_block(Kind::GlobalBlock, flags, bytes, "GlobalAlloc");
    });
}

void* GlobalLock(HGLOBAL block) { return lock_block(block, Kind::GlobalBlock, "GlobalLock"); }

BOOL GlobalUnlock(HGLOBAL block) { return unlock_block(block, Kind::GlobalBlock, "GlobalUnlock"); }

HGLOBAL GlobalFree(HGLOBAL block) { return free_block(block, Kind::GlobalBlock, "GlobalFree"); }

HGLOBAL GlobalHandle(const void* address) {
    auto& addresses = block_addresses();
    const auto* wanted = static_cast<const unsigned char*>(address);
    auto after = addresses.upper_bound(wanted);
    if (address && after != addresses.begin()) {
        auto at = std::prev(after);
        if (wanted < at->first + at->second->capacity) return at->second->handle;
    }
    handles().report("GlobalHandle: address is in no global block");
    return 0;
}

DWORD GlobalSize(HGLOBAL block) {
    auto* found = handles().get<MemoryBlock>(block, Kind::GlobalBlock, "GlobalSize");
    return found ? found->size : 0;
}

HGLOBAL GlobalReAlloc(HGLOBAL handle, DWORD bytes, UINT flags) {
    return glim::core::failing_when_memory_is_short<HGLOBAL>(0, [&]() -> HGLOBAL {
        auto* block = handles().get<MemoryBlock>(handle, Kind::GlobalBlock, "GlobalReAlloc");
        if (!block) return 0;
        const bool zero = (flags & GMEM_ZEROINIT) != 0;
        if (bytes <= block->capacity) {
            if (zero && bytes > block->size) std::memset(block->bytes.get() + block->size, 0, bytes - block->size);
            block->size = bytes;
            return handle;
        }
        // Growing moves the bytes; a locked block may only move when the caller allows it.
        if (block->locks > 0 && !(flags & GMEM_MOVEABLE)) return 0;
        // The old bytes and the new ones live side by side for the copy.
        if (!take_memory(bytes)) return 0;
        auto bytes_now = allocate_bytes(bytes, zero);
        if (!bytes_now) {
            give_back_memory(bytes);
            return 0;
        }
        std::memcpy(bytes_now.get(), block->bytes.get(), block->size);
        // Listed at its new address first, so running short here leaves the block as it was.
        try {
            block_addresses()[bytes_now.get()] = block;
        } catch (const std::bad_alloc&) {
            give_back_memory(bytes);
            throw;
        }
        block_addresses().erase(block->bytes.get());
        block->bytes = std::move(bytes_now);
        block->size = bytes;
        block->capacity = bytes;
        give_back_memory(block->budgeted);
        block->budgeted = bytes;
        return handle;
    });
}

// As on Windows, what is discardable goes only when less than `minimum_free` is free.
DWORD GlobalCompact(DWORD minimum_free) {
    make_room(minimum_free);
    uint64_t left = memory_left();
    return left > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<DWORD>(left);
}

HLOCAL LocalAlloc(UINT flags, UINT bytes) {
    return glim::core::failing_when_memory_is_short<HLOCAL>(0, [&]() -> HLOCAL {
        return allocate_block(Kind::LocalBlock, flags, bytes, "LocalAlloc");
    });
}

void* LocalLock(HLOCAL block) { return lock_block(block, Kind::LocalBlock, "LocalLock"); }

BOOL LocalUnlock(HLOCAL block) { return unlock_block(block, Kind::LocalBlock, "LocalUnlock"); }

HLOCAL LocalFree(HLOCAL block) { return free_block(block, Kind::LocalBlock, "LocalFree"); }
