// Logical palettes. On an 8-bit display RealizePalette places a palette's colours into the
// 236 free system entries (10-245): a foreground palette takes them over, so whatever an
// earlier palette drew is recoloured when the screen is shown; a background palette only
// uses what is left. Elsewhere palettes change nothing.
#include <algorithm>
#include <cstring>
#include <limits>

#include "core/memory_short.h"
#include "display/screen.h"
#include "gdi/colour.h"
#include "gdi/objects.h"

namespace glim::gdi {
namespace {

// Keeps logical palettes behind handles and, on a palette display, assigns their entries to system
// palette indices. SelectPalette only attaches a palette to a DC and notes whether it is a
// background one; RealizePalette then does the placing and records each entry's index in the
// palette's mapping. The system colours, the in-use flags and the current foreground handle are
// shared by all DCs, so realizing one palette affects what is left for the next. The remaining
// calls read entries back or report the colour a DC would really show.
auto& table() { return core::handles(); }

// Drops peFlags and gives the same 0xRRGGBB layout as system_rgb, so the two can be compared
// directly.
uint32_t entry_rgb(const PALETTEENTRY& e) {
    return (uint32_t{e.peRed} << 16) | (uint32_t{e.peGreen} << 8) | e.peBlue;
}
uint32_t system_rgb(int index) {
    const auto& c = display::screen().system_palette()[index];
    return (uint32_t{c.red} << 16) | (uint32_t{c.green} << 8) | c.blue;
}

int find_exact(uint32_t rgb, const SystemPaletteState& state, bool statics_only) {
    for (int i = 0; i < 256; ++i) {
        bool is_static = i < 10 || i >= 246;
        // A free entry may still hold an old colour, but it can be overwritten at any time, so it
        // does not count as a match.
        if ((statics_only && !is_static) || !state.in_use[i]) continue;
        if (system_rgb(i) == rgb) return i;
    }
    return -1;
}

// Claims the lowest free entry and stores the colour there; -1 when all 236 are taken.
int take_free(SystemPaletteState& state, uint32_t rgb) {
    for (int i = 10; i < 246; ++i) {
        if (state.in_use[i]) continue;
        state.in_use[i] = true;
        auto& entry = display::screen().system_palette()[i];
        entry = {static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8), static_cast<uint8_t>(rgb)};
        return i;
    }
    return -1;
}

UINT realize(HPALETTE handle, PaletteObject& palette, bool background) {
    SystemPaletteState& state = system_palette_state();
    // The palette is already in place. The size test matters because the mapping is empty until
    // the first realization.
    if (!background && state.foreground == handle && palette.mapping.size() == palette.entries.size())
        return 0;
    if (!background) {
        // Only the flags are cleared. The old colours remain until take_free overwrites them, and
        // the static entries keep their flags.
        for (int i = 10; i < 246; ++i) state.in_use[i] = false;
        state.foreground = handle;
    }
    palette.mapping.assign(palette.entries.size(), 0);
    UINT placed = 0;
    for (size_t i = 0; i < palette.entries.size(); ++i) {
        const PALETTEENTRY& entry = palette.entries[i];
        // For an explicit entry peRed is a system index, not a colour, so it uses up no free
        // entry.
        if (entry.peFlags & PC_EXPLICIT) {
            palette.mapping[i] = static_cast<uint8_t>(entry.peRed);
            continue;
        }
        uint32_t rgb = entry_rgb(entry);
        int index = -1;
        // Equal colours normally share an index: a palette listing the same red twice takes at
        // most one entry. PC_NOCOLLAPSE skips the search and claims an entry of its own while any
        // is free.
        if (!(entry.peFlags & PC_NOCOLLAPSE)) index = find_exact(rgb, state, false);
        if (index < 0) {
            index = take_free(state, rgb);
            if (index >= 0) ++placed;
        }
        // With the free entries exhausted, the colour takes the 8-bit pixel rgb_pixel gives. A
        // foreground palette of 256 distinct colours, none of them static, places 236 and sends
        // the last 20 this way.
        if (index < 0) index = static_cast<int>(rgb_pixel(8, rgb));
        palette.mapping[i] = static_cast<uint8_t>(index);
    }
    system_palette_changed();
    // A foreground palette reports all its entries, even those that matched existing colours; a
    // background one reports only those newly placed.
    return background ? placed : static_cast<UINT>(palette.entries.size());
}

}  // namespace
}  // namespace glim::gdi

using namespace glim::gdi;

HPALETTE CreatePalette(const LOGPALETTE* logical) {
    return glim::core::failing_when_memory_is_short<HPALETTE>(0, [&]() -> HPALETTE {
        // The null test must come first, since the others read through the pointer.
        if (!logical || logical->palVersion != 0x300 || logical->palNumEntries == 0 ||
            logical->palNumEntries > 1024) {
            table().report("CreatePalette: not a version 0x300 palette of 1 to 1024 entries");
            return 0;
        }
        auto palette = std::make_unique<PaletteObject>();
        // palPalEntry is declared with a single element, so the caller's block must really extend
        // to palNumEntries entries.
        palette->entries.assign(logical->palPalEntry, logical->palPalEntry + logical->palNumEntries);
        return table().add(Kind::Palette, std::move(palette), "palette");
    });
}

HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL background) {
    DcObject* object = lookup_dc(dc, "SelectPalette");
    auto* logical = table().get<PaletteObject>(palette, Kind::Palette, "SelectPalette");
    if (!object || !logical) return 0;
    HPALETTE former = object->palette;
    // Reselecting the same palette leaves the counts alone, but the background flag below is still
    // updated. The former palette may no longer exist, hence the check on `old`.
    if (former != palette) {
        ++logical->selected_count;
        if (auto* old = static_cast<PaletteObject*>(table().find(former, Kind::Palette));
            old && old->selected_count > 0)
            --old->selected_count;
        object->palette = palette;
    }
    object->palette_background = background != FALSE;
    return former;
}

UINT RealizePalette(HDC dc) {
    DcObject* object = lookup_dc(dc, "RealizePalette");
    if (!object) return 0;
    if (!glim::display::screen().is_palette_display()) return 0;
    if (object->palette == stock_object(DEFAULT_PALETTE)) return 0;
    auto* palette = table().get<PaletteObject>(object->palette, Kind::Palette, "RealizePalette");
    if (!palette) return 0;
    return realize(object->palette, *palette, object->palette_background);
}

UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, PALETTEENTRY* entries) {
    auto* logical = table().get<PaletteObject>(palette, Kind::Palette, "GetPaletteEntries");
    if (!logical) return 0;
    UINT size = static_cast<UINT>(logical->entries.size());
    if (!entries) return size;
    // Must precede the subtraction, which would wrap round in unsigned arithmetic. With 16
    // entries, start 10 and count 20, 6 are copied.
    if (start >= size) return 0;
    UINT n = std::min(count, size - start);
    std::copy_n(logical->entries.begin() + start, n, entries);
    return n;
}

UINT GetSystemPaletteEntries(HDC dc, UINT start, UINT count, PALETTEENTRY* entries) {
    if (!lookup_dc(dc, "GetSystemPaletteEntries")) return 0;
    if (!glim::display::screen().is_palette_display()) return 0;
    if (!entries) return 256;
    if (start >= 256) return 0;
    UINT n = std::min<UINT>(count, 256 - start);
    const auto& system = glim::display::screen().system_palette();
    for (UINT i = 0; i < n; ++i) {
        const auto& c = system[start + i];
        entries[i] = {c.red, c.green, c.blue, 0};
    }
    return n;
}

COLORREF GetNearestColor(HDC dc, COLORREF colour) {
    DcObject* object = lookup_dc(dc, "GetNearestColor");
    if (!object) return COLORREF{0xFFFFFFFF};
    int depth = dc_depth(*object);
    // Goes to a pixel at the DC's depth and back, so the result is what that depth can hold. RGB
    // puts red in the low byte: 0x112233 is returned as 0x332211.
    uint32_t rgb = pixel_rgb(depth, colour_pixel(*object, depth, colour));
    return RGB((rgb >> 16) & 255, (rgb >> 8) & 255, rgb & 255);
}
