// Stock objects are made once, on first use, and are permanent in the handle table.
#include <array>

#include "gdi/font.h"
#include "gdi/objects.h"
#include "display/screen.h"

namespace glim::gdi {

namespace {

// Takes ownership of the object and hands it to the handle table, then marks the new handle
// permanent. The makers below and the default bitmap all go through here.
uint16_t add_permanent(Kind kind, std::unique_ptr<core::Object> object, const char* label) {
    uint16_t handle = core::handles().add(kind, std::move(object), label);
    core::handles().set_permanent(handle);
    return handle;
}

uint16_t make_brush(COLORREF colour, bool hollow, const char* label) {
    auto brush = std::make_unique<BrushObject>();
    brush->colour = colour;
    brush->hollow = hollow;
    return add_permanent(Kind::Brush, std::move(brush), label);
}

uint16_t make_pen(int style, COLORREF colour, const char* label) {
    auto pen = std::make_unique<PenObject>();
    pen->style = style;
    pen->colour = colour;
    return add_permanent(Kind::Pen, std::move(pen), label);
}

// The zeroed LOGFONT leaves the unset fields at their defaults, and snprintf cuts a long face name
// while still ending it with a zero. A positive height is the cell height, a negative one the
// character height.
uint16_t make_font(const char* face, int height, const char* label) {
    LOGFONT font{};
    font.lfHeight = static_cast<int16_t>(height);
    font.lfWeight = FW_NORMAL;
    std::snprintf(font.lfFaceName, sizeof font.lfFaceName, "%s", face);
    return add_permanent(Kind::Font, make_font_object(font), label);
}

uint16_t make_default_palette() {
    auto palette = std::make_unique<PaletteObject>();
    const auto& statics = display::Screen::static20();
    for (int i = 0; i < 20; ++i) {
        palette->entries.push_back({statics[i].red, statics[i].green, statics[i].blue, 0});
        // The twenty static colours sit at both ends of a 256-entry palette: entries 0 to 9 map to
        // themselves, while 10 maps to 246 and 19 to 255.
        palette->mapping.push_back(static_cast<uint8_t>(i < 10 ? i : 236 + i));
    }
    return add_permanent(Kind::Palette, std::move(palette), "DEFAULT_PALETTE");
}

struct StockTable {
    // Indexed by the stock constants. Slots the constructor does not fill stay 0, which
    // stock_object passes on as no object.
    std::array<uint16_t, 16> objects{};
    uint16_t default_bitmap = 0;
    StockTable() {
        objects[WHITE_BRUSH] = make_brush(RGB(255, 255, 255), false, "WHITE_BRUSH");
        objects[LTGRAY_BRUSH] = make_brush(RGB(192, 192, 192), false, "LTGRAY_BRUSH");
        objects[GRAY_BRUSH] = make_brush(RGB(128, 128, 128), false, "GRAY_BRUSH");
        objects[DKGRAY_BRUSH] = make_brush(RGB(64, 64, 64), false, "DKGRAY_BRUSH");
        objects[BLACK_BRUSH] = make_brush(RGB(0, 0, 0), false, "BLACK_BRUSH");
        // The colour does not matter here, because the shape calls test hollow before using a
        // brush's colour.
        objects[NULL_BRUSH] = make_brush(0, true, "NULL_BRUSH");
        objects[WHITE_PEN] = make_pen(PS_SOLID, RGB(255, 255, 255), "WHITE_PEN");
        objects[BLACK_PEN] = make_pen(PS_SOLID, RGB(0, 0, 0), "BLACK_PEN");
        objects[NULL_PEN] = make_pen(PS_NULL, 0, "NULL_PEN");
        objects[SYSTEM_FONT] = make_font("System", 16, "SYSTEM_FONT");
        objects[ANSI_VAR_FONT] = make_font("MS Sans Serif", -12, "ANSI_VAR_FONT");
        objects[DEFAULT_PALETTE] = make_default_palette();
        // This bitmap has no stock index, so it is kept outside the array and reached through
        // default_bitmap.
        auto bitmap = std::make_unique<BitmapObject>();
        bitmap->surface.allocate(1, 1, 1);
        bitmap->shared = true;
        default_bitmap = add_permanent(Kind::Bitmap, std::move(bitmap), "default 1x1 bitmap");
    }
};

// The static local runs the constructor on the first call from either accessor, so all the objects
// are created together.
StockTable& stock() {
    static StockTable table;
    return table;
}

}  // namespace

// The bound of 16 is the array size; an index outside it gives 0, just like an unfilled slot.
HGDIOBJ stock_object(int index) {
    if (index < 0 || index >= 16) return 0;
    return stock().objects[index];
}

HBITMAP default_bitmap() { return stock().default_bitmap; }

}  // namespace glim::gdi

HGDIOBJ GetStockObject(int index) {
    HGDIOBJ object = glim::gdi::stock_object(index);
    // Both a bad index and an unfilled slot are reported here, while direct callers of
    // stock_object get 0 without a report.
    if (!object) glim::core::handles().report("GetStockObject: no stock object " + std::to_string(index));
    return object;
}
