// Device bitmaps' pixels and the memory budget (kernel/memory_budget.h): every bitmap's
// pixels count against it while they exist. Large buffers are kept for reuse when their
// bitmap is deleted: the programs make and delete full-size picture bitmaps over and over,
// and a fresh mapping of tens of megabytes costs more in page faults than converting the
// picture into it. Kept buffers still count, and are let go as soon as a request for
// memory would not fit otherwise.
#pragma once

#include <cstdint>
#include <vector>

#include "gdi/objects.h"

namespace glim::gdi {

// Surface::allocate for the bitmap's surface, on a kept buffer when one of a fitting size is
// there; false when the memory budget or the host has no room. With `cleared` false the
// caller writes every pixel itself and a reused buffer keeps its old contents.
bool allocate_surface(BitmapObject& bitmap, int width, int height, int depth, bool cleared = true);
// Takes the pixels of a bitmap that is going away.
void keep_pixels(BitmapObject& bitmap);

}  // namespace glim::gdi
