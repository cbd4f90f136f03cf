/*
 * Converts between 0x00RRGGBB colours and device pixels: the 4 and 8 bit depths search for the
 * smallest squared RGB distance, while 16 and 24 bits just move bits. On 8 bits the search depends
 * on a shared record of the system entries in use, which resets itself when the screen's palette
 * differs from its snapshot. Drawing colours pass through colour_pixel, dc_rgb_pixel and
 * rgb_pixel, where the DC's palette narrows the choice. Bitmap conversion instead asks
 * dib_colour_map for one shared table, rebuilt when its candidates change.
 */
#include "colour.h"

#include <cstring>
#include <limits>

namespace glim::gdi {

namespace {

uint32_t palette_rgb(const display::PaletteColor& c) {
    return (uint32_t{c.red} << 16) | (uint32_t{c.green} << 8) | c.blue;
}

// The largest result is 3 * 255 * 255 = 195075, well inside an int; bits above 23 are ignored.
int distance(uint32_t a, uint32_t b) {
    int dr = int((a >> 16) & 255) - int((b >> 16) & 255);
    int dg = int((a >> 8) & 255) - int((b >> 8) & 255);
    int db = int(a & 255) - int(b & 255);
    return dr * dr + dg * dg + db * db;
}

bool is_static_entry(int index) { return index < 10 || index >= 246; }

}  // namespace

namespace {
// Hands out the state without the snapshot check, so that system_palette_changed can renew the
// snapshot without resetting in_use.
SystemPaletteState& palette_state_storage() {
    static SystemPaletteState state;
    return state;
}
}  // namespace

SystemPaletteState& system_palette_state() {
    SystemPaletteState& state = palette_state_storage();
    static bool started = false;
    const auto& current = display::screen().system_palette();
    // started is needed because the snapshot begins all zero: an all-black palette would match it
    // and leave in_use without a single entry.
    if (!started || std::memcmp(current.data(), state.snapshot.data(), sizeof state.snapshot) != 0) {
        // First use, or the screen was configured anew: only the static colours are in use.
        started = true;
        state.snapshot = current;
        state.foreground = 0;
        for (int i = 0; i < 256; ++i) state.in_use[i] = is_static_entry(i);
    }
    return state;
}

void system_palette_changed() {
    // The snapshot must follow each deliberate change; otherwise the next system_palette_state
    // call takes the change for a new configuration and drops in_use and foreground.
    palette_state_storage().snapshot = display::screen().system_palette();
    display::screen().mark_dirty();
}

uint32_t pixel_rgb(int depth, uint32_t pixel) {
    switch (depth) {
    case 24: return pixel & 0xFFFFFF;
    case 16: {
        uint32_t r = (pixel >> 11) & 31, g = (pixel >> 5) & 63, b = pixel & 31;
        return ((r * 255 / 31) << 16) | ((g * 255 / 63) << 8) | (b * 255 / 31);
    }
    case 8: return palette_rgb(display::screen().system_palette()[pixel & 255]);
    case 4: return palette_rgb(display::Screen::fixed16()[pixel & 15]);
    default: return (pixel & 1) ? 0xFFFFFF : 0;
    }
}

uint32_t nearest_system_pixel(uint32_t rgb, bool statics_only) {
    const auto& palette = display::screen().system_palette();
    const auto& state = system_palette_state();
    int best = 0, best_distance = std::numeric_limits<int>::max();
    for (int i = 0; i < 256; ++i) {
        if (statics_only ? !is_static_entry(i) : !state.in_use[i]) continue;
        int d = distance(rgb, palette_rgb(palette[i]));
        // The strict comparison gives ties to the lowest index; if no entry qualifies, the result
        // is 0.
        if (d < best_distance) best = i, best_distance = d;
    }
    return static_cast<uint32_t>(best);
}

uint32_t rgb_pixel(int depth, uint32_t rgb) {
    switch (depth) {
    case 24: return rgb & 0xFFFFFF;
    // Keeps the top 5, 6 and 5 bits: 0xFF8040 gives 0xF800 | 0x0400 | 0x0008 = 0xFC08.
    case 16: return ((rgb >> 8) & 0xF800) | ((rgb >> 5) & 0x07E0) | ((rgb >> 3) & 0x001F);
    case 8: return nearest_system_pixel(rgb, false);
    case 4: {
        const auto& colours = display::Screen::fixed16();
        int best = 0, best_distance = std::numeric_limits<int>::max();
        for (int i = 0; i < 16; ++i) {
            int d = distance(rgb, palette_rgb(colours[i]));
            if (d < best_distance) best = i, best_distance = d;
        }
        return static_cast<uint32_t>(best);
    }
    default: {
        // Nearer white than black.
        int sum = int((rgb >> 16) & 255) + int((rgb >> 8) & 255) + int(rgb & 255);
        return sum >= 384 ? 1u : 0u;
    }
    }
}

PaletteObject* dc_palette(DcObject& dc) {
    auto& table = core::handles();
    if (auto* palette = static_cast<PaletteObject*>(table.find(dc.palette, Kind::Palette))) return palette;
    return static_cast<PaletteObject*>(table.find(stock_object(DEFAULT_PALETTE), Kind::Palette));
}

bool uses_default_palette(const DcObject& dc) {
    return !dc.palette || dc.palette == stock_object(DEFAULT_PALETTE);
}

uint32_t dc_rgb_pixel(DcObject& dc, int depth, uint32_t rgb) {
    // The default palette holds the static colours only; whatever an earlier palette left in
    // the free entries may be recoloured by the next one realised.
    if (depth == 8 && uses_default_palette(dc)) return nearest_system_pixel(rgb, true);
    return rgb_pixel(depth, rgb);
}

uint32_t colour_pixel(DcObject& dc, int depth, COLORREF colour) {
    if ((colour >> 24) == 1) {
        PaletteObject* palette = dc_palette(dc);
        unsigned index = colour & 0xFFFF;
        if (!palette || index >= palette->entries.size()) index = 0;
        if (!palette) return 0;
        const PALETTEENTRY& entry = palette->entries[index];
        // mapping holds the system pixels chosen for the entries; where it does not reach this
        // index, the entry's own RGB is matched instead.
        if (depth == 8 && index < palette->mapping.size()) return palette->mapping[index];
        return dc_rgb_pixel(dc, depth, (uint32_t{entry.peRed} << 16) | (uint32_t{entry.peGreen} << 8) | entry.peBlue);
    }
    // A plain RGB colour on a palette display is one of the static colours whatever palette
    // the DC holds, so that a brush paints alike before and after a picture's palette.
    if (depth == 8 && (colour >> 24) == 0) return nearest_system_pixel(colourref_rgb(colour), true);
    return dc_rgb_pixel(dc, depth, colourref_rgb(colour));
}

void NearestColourMap::prepare(std::vector<Candidate> candidates) {
    // Keeps the filled cells when the same list comes again in the same order. The table_ test
    // matters on the first call, when an empty list would equal the empty member.
    if (candidates == candidates_ && table_) return;
    candidates_ = std::move(candidates);
    if (!table_) table_ = std::make_unique<std::atomic<uint16_t>[]>(32768);
    for (int i = 0; i < 32768; ++i) table_[i].store(kUnknown, std::memory_order_relaxed);
}

// Compares at full 8-bit precision and caches nothing; the first of equal candidates wins, and an
// empty set gives 0.
uint8_t NearestColourMap::exact(uint32_t rgb) const {
    uint8_t best = 0;
    int best_distance = std::numeric_limits<int>::max();
    for (const Candidate& c : candidates_) {
        int d = distance(rgb, c.rgb);
        if (d < best_distance) {
            best = c.pixel;
            best_distance = d;
            if (d == 0) break;
        }
    }
    return best;
}

uint16_t NearestColourMap::fill(uint32_t cell) {
    // The cell's middle colour answers for all 512 colours in it: component 31 covers 248 to 255
    // and becomes 252. A cached answer can therefore differ from exact() for the same colour.
    uint32_t rgb = ((((cell >> 10) & 31) << 3 | 4) << 16) | ((((cell >> 5) & 31) << 3 | 4) << 8) |
                   ((cell & 31) << 3 | 4);
    uint16_t found = exact(rgb);
    table_[cell].store(found, std::memory_order_relaxed);
    return found;
}

NearestColourMap& dib_colour_map(DcObject& dc, int depth) {
    // One map serves every DC, so a call for another palette or depth refills the table behind
    // references returned earlier.
    static NearestColourMap map;
    std::vector<NearestColourMap::Candidate> candidates;
    if (depth == 8) {
        PaletteObject* palette = dc_palette(dc);
        const auto& system = display::screen().system_palette();
        if (uses_default_palette(dc)) {
            for (int i = 0; i < 256; ++i)
                if (is_static_entry(i)) candidates.push_back({palette_rgb(system[i]), static_cast<uint8_t>(i)});
        } else if (palette && palette->mapping.size() == palette->entries.size()) {
            // A mapping as long as the entries gives each of them a system pixel. The candidate
            // colour is what that pixel shows now, which may differ from the entry's own.
            for (size_t i = 0; i < palette->entries.size(); ++i)
                candidates.push_back({palette_rgb(system[palette->mapping[i]]), palette->mapping[i]});
        } else {
            const auto& state = system_palette_state();
            for (int i = 0; i < 256; ++i)
                if (state.in_use[i]) candidates.push_back({palette_rgb(system[i]), static_cast<uint8_t>(i)});
        }
    } else if (depth == 4) {
        const auto& colours = display::Screen::fixed16();
        for (int i = 0; i < 16; ++i) candidates.push_back({palette_rgb(colours[i]), static_cast<uint8_t>(i)});
    } else {
        candidates = {{0x000000, 0}, {0xFFFFFF, 1}};
    }
    map.prepare(std::move(candidates));
    return map;
}

}  // namespace glim::gdi
