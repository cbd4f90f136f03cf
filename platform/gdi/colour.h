// Colours on each display depth. Device pixels: 24 bits 0x00RRGGBB, 16 bits RGB565, 8 bits
// a system-palette index, 4 bits an index into the 16 fixed colours, 1 bit 0 black or 1
// white. On a palette display RGB colours go to the nearest colour the system palette holds,
// PALETTEINDEX colours through the mapping of the DC's realised logical palette.
#pragma once

#include <array>
#include <atomic>
#include <memory>
#include <cstdint>
#include <vector>

#include "gdi/objects.h"
#include "display/screen.h"

namespace glim::gdi {

inline uint32_t colourref_rgb(COLORREF c) {
    return (uint32_t{GetRValue(c)} << 16) | (uint32_t{GetGValue(c)} << 8) | GetBValue(c);
}
inline uint32_t pixel_mask(int depth) {
    switch (depth) {
    case 24: return 0xFFFFFF;
    case 16: return 0xFFFF;
    case 8: return 0xFF;
    case 4: return 0xF;
    default: return 1;
    }
}

// 0x00RRGGBB of a device pixel, through the current system palette on 8 bits.
uint32_t pixel_rgb(int depth, uint32_t pixel);
// The device pixel nearest to an 0x00RRGGBB colour.
uint32_t rgb_pixel(int depth, uint32_t rgb);
// The nearest system-palette index: among the 20 static colours, or every entry in use.
uint32_t nearest_system_pixel(uint32_t rgb, bool statics_only);
// Whether the DC holds the default palette, whose colours are the static ones only.
bool uses_default_palette(const DcObject& dc);
// An 0x00RRGGBB colour as the DC draws it: with the default palette on 8 bits, the
// nearest static colour.
uint32_t dc_rgb_pixel(DcObject& dc, int depth, uint32_t rgb);
// A COLORREF as the DC draws it on a surface of the given depth.
uint32_t colour_pixel(DcObject& dc, int depth, COLORREF colour);
// The logical palette selected into the DC (DEFAULT_PALETTE when none).
PaletteObject* dc_palette(DcObject& dc);

// What RealizePalette has done to the free system entries. Rebuilt when the screen
// resets its palette behind our back (a new configuration).
struct SystemPaletteState {
    std::array<bool, 256> in_use{};
    HPALETTE foreground = 0;
    std::array<display::PaletteColor, 256> snapshot{};
};
SystemPaletteState& system_palette_state();
// Records the screen's palette after a change and tells the backend.
void system_palette_changed();

// Maps colours to the nearest of a set of device pixels (1, 4 and 8 bits). Quantised look-ups
// use a lazily filled table of 5-5-5 cells, kept while the set does not change. Look-ups
// may run on several threads at once (a cell is filled with the same value by whoever
// needs it first); prepare may not.
class NearestColourMap {
public:
    struct Candidate {
        uint32_t rgb;
        uint8_t pixel;
        bool operator==(const Candidate&) const = default;
    };
    void prepare(std::vector<Candidate> candidates);
    uint8_t exact(uint32_t rgb) const;
    uint8_t quantised(uint8_t red, uint8_t green, uint8_t blue) {
        uint32_t cell = (uint32_t{red} >> 3) << 10 | (uint32_t{green} >> 3) << 5 | (blue >> 3);
        uint16_t found = table_[cell].load(std::memory_order_relaxed);
        if (found == kUnknown) found = fill(cell);
        return static_cast<uint8_t>(found);
    }

private:
    static constexpr uint16_t kUnknown = 0xFFFF;
    uint16_t fill(uint32_t cell);
    std::vector<Candidate> candidates_;
    std::unique_ptr<std::atomic<uint16_t>[]> table_;
};

// The map for bitmaps made through a DC at a depth of 8 bits or less: the DC's realised
// logical palette when it has one, else the colours the system palette holds.
NearestColourMap& dib_colour_map(DcObject& dc, int depth);

}  // namespace glim::gdi
