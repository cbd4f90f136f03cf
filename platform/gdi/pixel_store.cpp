/*
 * Recycles large pixel buffers between surfaces. keep_pixels moves a dying surface's buffer into
 * one shared list, and allocate_surface moves the tightest acceptable one out again, so a buffer
 * has one owner at a time. Requests under kSmallest, and those with no match, go straight to
 * Surface::allocate.
 */
#include "pixel_store.h"

#include <algorithm>

namespace glim::gdi {
namespace {

constexpr size_t kSmallest = size_t{4} << 20;   // below this the allocator does well enough
constexpr size_t kMostKept = size_t{160} << 20;  // bytes held at most
constexpr size_t kBuffers = 3;

std::vector<display::PixelBuffer>& kept() {
    static std::vector<display::PixelBuffer> buffers;
    return buffers;
}

}  // namespace

bool allocate_surface(display::Surface& surface, int width, int height, int depth, bool cleared) {
    // Negative sizes count as 0, so needed becomes 0 and the list is not searched. For a 6 MiB
    // request, buffers of 6 to 12 MiB qualify and the smallest wins.
    size_t needed = size_t(std::max(width, 0)) * size_t(std::max(height, 0)) * display::Surface::bytes_for_depth(depth);
    if (needed >= kSmallest) {
        auto& buffers = kept();
        auto best = buffers.end();
        for (auto it = buffers.begin(); it != buffers.end(); ++it) {
            // A fitting buffer not much larger than needed, so small bitmaps do not pin big ones.
            if (it->capacity() >= needed && it->capacity() <= needed * 2 &&
                (best == buffers.end() || it->capacity() < best->capacity()))
                best = it;
        }
        if (best != buffers.end()) {
            surface.pixels = std::move(*best);
            buffers.erase(best);
            // Otherwise the buffer stays in surface.pixels and allocate below sets up the surface.
            if (!cleared && width <= 32767 && height <= 32767) {
                surface.pixels.resize(needed);
                surface.width = width;
                surface.height = height;
                surface.depth = depth;
                surface.bytes_per_pixel = display::Surface::bytes_for_depth(depth);
                surface.stride = width * surface.bytes_per_pixel;
                return true;
            }
        }
    }
    return surface.allocate(width, height, depth);
}

void keep_pixels(display::PixelBuffer&& pixels) {
    // A rejected buffer is not moved from, so it stays with the caller. The upper limit also
    // guarantees that the trimming loop can stop with the newest buffer still kept.
    if (pixels.capacity() < kSmallest || pixels.capacity() > kMostKept) return;
    auto& buffers = kept();
    buffers.push_back(std::move(pixels));
    auto total = [&] {
        size_t sum = 0;
        for (const auto& b : buffers) sum += b.capacity();
        return sum;
    };
    while (buffers.size() > kBuffers || total() > kMostKept) buffers.erase(buffers.begin());  // oldest first
}

}  // namespace glim::gdi
