#include "pixel_store.h"

#include <algorithm>

#include "kernel/memory_budget.h"

namespace glim::gdi {
namespace {

constexpr size_t kSmallest = size_t{4} << 20;   // below this the allocator does well enough
constexpr size_t kMostKept = size_t{160} << 20;  // bytes held at most
constexpr size_t kBuffers = 3;

std::vector<display::PixelBuffer>& kept() {
    static std::vector<display::PixelBuffer> buffers;
    return buffers;
}

void drop_kept(std::vector<display::PixelBuffer>::iterator at) {
    kernel::give_back_memory(at->capacity());
    kept().erase(at);
}

void drop_every_kept() {
    while (!kept().empty()) drop_kept(kept().begin());
}

}  // namespace

BitmapObject::~BitmapObject() { kernel::give_back_memory(budgeted); }

bool allocate_surface(BitmapObject& bitmap, int width, int height, int depth, bool cleared) {
    display::Surface& surface = bitmap.surface;
    kernel::give_back_memory(bitmap.budgeted);
    bitmap.budgeted = 0;
    size_t needed = size_t(std::max(width, 0)) * size_t(std::max(height, 0)) * display::Surface::bytes_for_depth(depth);
    if (!cleared && needed >= kSmallest && width <= 32767 && height <= 32767) {
        auto& buffers = kept();
        auto best = buffers.end();
        for (auto it = buffers.begin(); it != buffers.end(); ++it) {
            // A fitting buffer not much larger than needed, so small bitmaps do not pin big ones.
            if (it->capacity() >= needed && it->capacity() <= needed * 2 &&
                (best == buffers.end() || it->capacity() < best->capacity()))
                best = it;
        }
        if (best != buffers.end()) {
            // The buffer's share of the budget goes with it.
            surface.pixels = std::move(*best);
            buffers.erase(best);
            bitmap.budgeted = surface.pixels.capacity();
            surface.pixels.resize(needed);
            surface.width = width;
            surface.height = height;
            surface.depth = depth;
            surface.bytes_per_pixel = display::Surface::bytes_for_depth(depth);
            surface.stride = width * surface.bytes_per_pixel;
            return true;
        }
    }
    if (!kernel::take_memory(needed)) return false;
    if (!surface.allocate(width, height, depth)) {
        kernel::give_back_memory(needed);
        return false;
    }
    bitmap.budgeted = needed;
    return true;
}

void keep_pixels(BitmapObject& bitmap) {
    display::PixelBuffer pixels = std::move(bitmap.surface.pixels);
    uint64_t budgeted = bitmap.budgeted;
    bitmap.budgeted = 0;
    if (pixels.capacity() < kSmallest || pixels.capacity() > kMostKept) {
        kernel::give_back_memory(budgeted);
        return;
    }
    kernel::set_memory_discarder(drop_every_kept);
    auto& buffers = kept();
    buffers.push_back(std::move(pixels));
    auto total = [&] {
        size_t sum = 0;
        for (const auto& b : buffers) sum += b.capacity();
        return sum;
    };
    while (buffers.size() > kBuffers || total() > kMostKept) drop_kept(buffers.begin());  // oldest first
}

}  // namespace glim::gdi
