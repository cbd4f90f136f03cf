// The one virtual screen: a framebuffer of the configured size and depth with the system
// palette of a palette display. Our window manager draws every top-level window into it;
// backends only show it (through to_rgb) and feed input.
#pragma once

#include <array>
#include <cstdint>

#include "damage.h"
#include "surface.h"

namespace glim::display {

struct PaletteColor {
    uint8_t red, green, blue;
};

class Screen {
public:
    static Screen& instance();

    // Sets the size and depth (4, 8, 16 or 24) and clears to black; resets the system
    // palette to its 20 static colours.
    bool configure(int width, int height, int depth);

    int width() const { return frame_.width; }
    int height() const { return frame_.height; }
    int depth() const { return frame_.depth; }
    bool is_palette_display() const { return frame_.depth == 8; }

    Surface& frame() { return frame_; }
    const Surface& frame() const { return frame_; }

    // The system palette (8 bits): entries 0-9 and 246-255 are static, 10-245 free.
    std::array<PaletteColor, 256>& system_palette() { return system_palette_; }
    const std::array<PaletteColor, 256>& system_palette() const { return system_palette_; }
    static const std::array<PaletteColor, 16>& fixed16();
    static const std::array<PaletteColor, 20>& static20();
    void reset_system_palette();

    // A change that should reach the backend at the next frame boundary: the whole screen
    // (a new palette recolours all of it), or the area written.
    void mark_dirty();
    void mark_dirty(const Area& area);
    uint64_t generation() const { return generation_; }
    // What was written since the last present, and forgetting it once presented.
    const std::vector<Area>& damage() const { return damage_.areas(); }
    void clear_damage() { damage_.clear(); }

    // Moves the frame's pixels into memory the display lends (a window's own image of
    // 0x00RRGGBB rows `stride` bytes apart), where drawing then lands, so that presenting
    // needs no copy. Only a 24-bit frame of that stride can move; false otherwise.
    bool lend_frame(uint8_t* memory, int stride);
    // Moves them back, before the lender lets its memory go.
    void return_frame();

    // The visible colours of an area as 0x00RRGGBB, rows `stride` pixels apart, through the
    // current system palette on palette displays (so realising a palette recolours what is
    // shown). The whole frame without an area.
    void to_rgb(const Area& area, uint32_t* out, size_t stride) const;
    void to_rgb(uint32_t* out) const;
    uint32_t pixel_rgb(int x, int y) const;

private:
    Surface frame_;
    std::array<PaletteColor, 256> system_palette_{};
    uint64_t generation_ = 0;
    Damage damage_;
};

inline Screen& screen() { return Screen::instance(); }

}  // namespace glim::display
