/*
 * Gives a surface its pixel storage and makes copies that own theirs. allocate empties the surface
 * first and sets the size only once the storage exists, so a failed call leaves a width and height
 * of 0.
 */
#include "surface.h"

#include <new>

namespace glim::display {

bool Surface::allocate(int new_width, int new_height, int new_depth) {
    width = height = stride = 0;
    lent = nullptr;
    pixels.clear();
    if (new_width <= 0 || new_height <= 0 || new_width > 32767 || new_height > 32767) return false;
    depth = new_depth;
    bytes_per_pixel = bytes_for_depth(new_depth);
    size_t row_bytes = static_cast<size_t>(new_width) * bytes_per_pixel;
    try {
        // Fresh storage reads as zeros without being written here.
        PixelBuffer fresh;
        fresh.resize(row_bytes * static_cast<size_t>(new_height));
        pixels.swap(fresh);
    } catch (const std::bad_alloc&) {
        return false;
    }
    width = new_width;
    height = new_height;
    stride = static_cast<int>(row_bytes);
    return true;
}

Surface Surface::owned_copy() const {
    Surface copy = *this;
    if (lent) {
        // While memory is lent, the pixels are there and not in the buffer copied above. Clearing
        // lent then makes data() return the copy's own buffer.
        copy.pixels.assign(lent, lent + static_cast<size_t>(stride) * height);
        copy.lent = nullptr;
    }
    return copy;
}

}  // namespace glim::display
