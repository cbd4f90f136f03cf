/*
 * Holds the one screen: its frame of pixels, the system palette, and the damage since the last
 * clearing. configure sets all of these up for a size and depth, and must succeed before pixels
 * are read. Writers report what they changed through mark_dirty, and to_rgb turns the frame into
 * 0x00RRGGBB pixels whatever its depth. The frame's pixels can also be lent to outside memory and
 * copied back later.
 */
#include "screen.h"

#include <cstring>

namespace glim::display {

Screen& Screen::instance() {
    static Screen screen;
    return screen;
}

const std::array<PaletteColor, 16>& Screen::fixed16() {
    static const std::array<PaletteColor, 16> colours = {{
        {0, 0, 0}, {128, 0, 0}, {0, 128, 0}, {128, 128, 0},
        {0, 0, 128}, {128, 0, 128}, {0, 128, 128}, {192, 192, 192},
        {128, 128, 128}, {255, 0, 0}, {0, 255, 0}, {255, 255, 0},
        {0, 0, 255}, {255, 0, 255}, {0, 255, 255}, {255, 255, 255},
    }};
    return colours;
}

const std::array<PaletteColor, 20>& Screen::static20() {
    // The first ten go to entries 0-9, the last ten to 246-255.
    static const std::array<PaletteColor, 20> colours = {{
        {0, 0, 0}, {128, 0, 0}, {0, 128, 0}, {128, 128, 0}, {0, 0, 128},
        {128, 0, 128}, {0, 128, 128}, {192, 192, 192}, {192, 220, 192}, {166, 202, 240},
        {255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0}, {0, 255, 0},
        {255, 255, 0}, {0, 0, 255}, {255, 0, 255}, {0, 255, 255}, {255, 255, 255},
    }};
    return colours;
}

void Screen::reset_system_palette() {
    // Entries 10 to 245 stay black until something else sets them.
    system_palette_.fill({0, 0, 0});
    const auto& statics = static20();
    for (int i = 0; i < 10; ++i) {
        system_palette_[i] = statics[i];
        system_palette_[246 + i] = statics[10 + i];
    }
}

bool Screen::configure(int width, int height, int depth) {
    if (depth != 4 && depth != 8 && depth != 16 && depth != 24) return false;
    // The frame comes first because mark_dirty takes the screen's bounds from it. Old damage is
    // dropped, as its areas belong to the former size, and the whole new screen is then marked.
    if (!frame_.allocate(width, height, depth)) return false;
    reset_system_palette();
    damage_.clear();
    mark_dirty();
    return true;
}

uint32_t Screen::pixel_rgb(int x, int y) const {
    const uint8_t* row = frame_.row(y);
    auto rgb = [](const PaletteColor& c) {
        return (uint32_t{c.red} << 16) | (uint32_t{c.green} << 8) | c.blue;
    };
    switch (frame_.depth) {
    case 24: return reinterpret_cast<const uint32_t*>(row)[x] & 0xFFFFFF;
    case 16: {
        uint16_t v = reinterpret_cast<const uint16_t*>(row)[x];
        // Five bits of red, six of green, five of blue, scaled so that full stays full: red 31
        // gives 255, and red 16 gives 16 * 255 / 31 = 131.
        uint32_t r = (v >> 11) & 31, g = (v >> 5) & 63, b = v & 31;
        return ((r * 255 / 31) << 16) | ((g * 255 / 63) << 8) | (b * 255 / 31);
    }
    case 8: return rgb(system_palette_[row[x]]);
    // At depth 4 a pixel still takes a whole byte, of which the low four bits are the colour
    // index.
    default: return rgb(fixed16()[row[x] & 15]);
    }
}

void Screen::mark_dirty() { mark_dirty(Area{0, 0, frame_.width, frame_.height}); }

void Screen::mark_dirty(const Area& area) {
    // Counts each call, even when the area lies off the screen and adds no damage.
    ++generation_;
    damage_.add(area, Area{0, 0, frame_.width, frame_.height});
}

bool Screen::lend_frame(uint8_t* memory, int stride) {
    // The strides must match because all rows are copied as one block. A second loan is refused
    // until the first is returned.
    if (frame_.lent || frame_.depth != 24 || stride != frame_.stride || frame_.empty()) return false;
    std::memcpy(memory, frame_.pixels.data(), frame_.pixels.size());
    frame_.lent = memory;
    return true;
}

void Screen::return_frame() {
    if (!frame_.lent) return;
    // The lent memory must still be valid here, since what it holds becomes the frame's own pixels
    // again.
    std::memcpy(frame_.pixels.data(), frame_.lent, frame_.pixels.size());
    frame_.lent = nullptr;
}

void Screen::to_rgb(uint32_t* out) const {
    to_rgb(Area{0, 0, frame_.width, frame_.height}, out, static_cast<size_t>(frame_.width));
}

void Screen::to_rgb(const Area& area, uint32_t* out, size_t stride) const {
    // Filled and used at depth 8 only, so that each pixel costs one lookup in the palette as it
    // stands at this call.
    uint32_t lookup[256];
    if (frame_.depth == 8) {
        for (int i = 0; i < 256; ++i) {
            const PaletteColor& c = system_palette_[i];
            lookup[i] = (uint32_t{c.red} << 16) | (uint32_t{c.green} << 8) | c.blue;
        }
    }
    // The area is not cut to the frame here, so the caller must pass one that lies within it.
    for (int y = area.top; y < area.bottom; ++y) {
        // The area's top left pixel lands at out[0], and stride counts pixels, not bytes: for an
        // area with top 5, row 6 starts at out + stride.
        uint32_t* dest = out + static_cast<size_t>(y - area.top) * stride;
        const uint8_t* row = frame_.row(y);
        if (frame_.depth == 24) {
            // 24-bit pixels are stored as 0x00RRGGBB already.
            std::memcpy(dest, reinterpret_cast<const uint32_t*>(row) + area.left, static_cast<size_t>(area.width()) * 4);
        } else if (frame_.depth == 8) {
            for (int x = area.left; x < area.right; ++x) *dest++ = lookup[row[x]];
        } else {
            for (int x = area.left; x < area.right; ++x) *dest++ = pixel_rgb(x, y);
        }
    }
}

}  // namespace glim::display
