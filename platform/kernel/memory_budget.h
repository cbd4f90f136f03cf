// The one budget for the memory that pictures take: every global block and every device
// bitmap's pixels count against it while they live, and a decoding library that allocates on
// its own is lent what is left (GlobalCompact). A request that would pass it fails as out of
// memory, the way a 16-bit program's global heap runs out, so no file, whatever size it
// declares, takes the process past what the budget and the program's own few megabytes add
// up to.
#pragma once

#include <cstdint>

namespace glim::kernel {

// Room for a 24-bit picture of 8000 x 6000 as a block (137 MiB) and as a full-size device
// bitmap at four bytes a pixel (183 MiB) at the same moment, and the screen-sized bitmaps
// beside them; the process's 400 MiB leaves the rest for code, fonts and the screen.
constexpr uint64_t kMemoryBudget = uint64_t{344} << 20;

// Takes `bytes` from the budget; false, with nothing taken, when they do not fit even once
// every discardable buffer has been let go.
bool take_memory(uint64_t bytes);
void give_back_memory(uint64_t bytes);
// What is free now; memory held for reuse stays counted as taken.
uint64_t memory_left();
// Lets go of the memory held for reuse when fewer than `wanted` bytes are free.
void make_room(uint64_t wanted);
uint64_t memory_taken();

// Memory held only for reuse (the device bitmaps' spare pixel buffers) stays counted; before
// a request fails, this is called to let it go.
void set_memory_discarder(void (*discard)());

}  // namespace glim::kernel
