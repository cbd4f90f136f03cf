// Large pixel buffers are kept for reuse when their bitmap is deleted: the programs make and
// delete full-size picture bitmaps over and over, and a fresh mapping of tens of megabytes
// costs more in page faults than converting the picture into it.
#pragma once

#include <cstdint>
#include <vector>

#include "display/surface.h"

namespace glim::gdi {

// Surface::allocate, on a kept buffer when one of a fitting size is there. With `cleared`
// false the caller writes every pixel itself and a reused buffer keeps its old contents.
bool allocate_surface(display::Surface& surface, int width, int height, int depth, bool cleared = true);
// Takes the pixels of a surface that is going away.
void keep_pixels(display::PixelBuffer&& pixels);

}  // namespace glim::gdi
