// Device contexts. A window DC draws into the screen frame at the window's origin, clipped
// to the window's visible rectangles (re-read whenever the window layout changes) and to its
// clip region; a memory DC draws into its selected bitmap.
#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "core/memory_short.h"
#include "display/screen.h"
#include "gdi/colour.h"
#include "gdi/objects.h"
#include "gdi/pixel_store.h"

namespace glim::gdi {

namespace {

auto& table() { return core::handles(); }

// Finds an object of a kind that carries a selection count. Regions give null, since SelectObject
// passes them to SelectClipRgn instead of storing their handle in a slot.
GdiObject* selectable(HGDIOBJ handle) {
    Kind kind = table().kind_of(handle);
    if (kind == Kind::Pen || kind == Kind::Brush || kind == Kind::Font || kind == Kind::Palette ||
        kind == Kind::Bitmap)
        return static_cast<GdiObject*>(table().find(handle, kind));
    return nullptr;
}

// Each hold needs one matching let_go: DeleteObject refuses an object whose count is above zero,
// and the count sums the selections of all DCs.
void hold(HGDIOBJ handle) {
    if (GdiObject* object = selectable(handle)) ++object->selected_count;
}
void let_go(HGDIOBJ handle) {
    if (GdiObject* object = selectable(handle); object && object->selected_count > 0) --object->selected_count;
}

HDC make_dc(bool memory, HWND window, bool whole_window) {
    auto dc = std::make_unique<DcObject>();
    dc->memory = memory;
    dc->window = window;
    dc->whole_window = whole_window;
    dc->pen = stock_object(BLACK_PEN);
    dc->brush = stock_object(WHITE_BRUSH);
    dc->font = stock_object(SYSTEM_FONT);
    dc->palette = stock_object(DEFAULT_PALETTE);
    if (memory) dc->bitmap = default_bitmap();
    // The holds are taken before the object moves into the table, because dc is null after the
    // move.
    for (HGDIOBJ object : {dc->pen, dc->brush, dc->font, dc->palette, dc->bitmap}) hold(object);
    return table().add(Kind::DC, std::move(dc), memory ? "memory DC" : "window DC");
}

// Must run before the DC is removed from the table, while its handles can still be read. A bitmap
// whose selected_in kept naming this DC could not be selected into another one or deleted.
void release_selections(HDC handle, DcObject& dc) {
    for (HGDIOBJ object : {dc.pen, dc.brush, dc.font, dc.palette, dc.bitmap}) let_go(object);
    if (auto* bitmap = static_cast<BitmapObject*>(table().find(dc.bitmap, Kind::Bitmap));
        bitmap && bitmap->selected_in == handle)
        bitmap->selected_in = 0;
}

// Asks for the window's area again only when the layout generation has moved. A failure is cached
// like a success, so a vanished window stays invalid until the next layout change.
bool refresh_target(DcObject& dc) {
    unsigned generation = window_layout_generation();
    if (generation != dc.layout_generation) {
        dc.target_valid = window_area(dc.window, dc.whole_window, dc.target);
        dc.layout_generation = generation;
    }
    return dc.target_valid;
}

}  // namespace

// The smallest box around all clip rectangles; it can include pixels that none of them covers.
Rect Canvas::bounds() const {
    if (clip.empty()) return {};
    Rect box = clip.front();
    for (const Rect& r : clip) box = box.unite(r);
    return box;
}

// Grows one box over everything drawn: writes to 0,0-10,10 and 50,50-60,60 leave 0,0-60,60. The
// first area replaces the empty starting value.
void Canvas::wrote(const Rect& area) {
    if (area.empty()) return;
    written = written.empty() ? area : written.unite(area);
}

DcObject* lookup_dc(HDC dc, const char* call) { return table().get<DcObject>(dc, Kind::DC, call); }

// A memory DC has the depth of its bitmap, not of the screen; if the handle no longer finds a
// bitmap, it counts as 1 bit.
int dc_depth(DcObject& dc) {
    if (dc.memory) {
        auto* bitmap = static_cast<BitmapObject*>(table().find(dc.bitmap, Kind::Bitmap));
        return bitmap ? bitmap->surface.depth : 1;
    }
    return display::screen().depth();
}

// Gives the surface to read from and the offset to add to DC coordinates. No clipping is applied
// here, so the caller must keep its reads inside the surface. Null means the bitmap is gone or
// empty, or the window has no valid area.
display::Surface* source_surface(DcObject& dc, int& origin_x, int& origin_y) {
    origin_x = origin_y = 0;
    if (dc.memory) {
        auto* bitmap = static_cast<BitmapObject*>(table().find(dc.bitmap, Kind::Bitmap));
        return bitmap && !bitmap->surface.empty() ? &bitmap->surface : nullptr;
    }
    if (dc.window) {
        if (!refresh_target(dc)) return nullptr;
        origin_x = dc.target.origin_x;
        origin_y = dc.target.origin_y;
    }
    return &display::screen().frame();
}

// Builds the clip list in surface coordinates: first the drawable base rectangles, then their
// overlap with the DC's clip region. False means there is nothing to draw on, which includes a
// window that is completely hidden.
bool open_canvas(DcObject& dc, Canvas& canvas, bool writing) {
    canvas = {};
    std::vector<Rect> base;
    if (dc.memory) {
        auto* bitmap = static_cast<BitmapObject*>(table().find(dc.bitmap, Kind::Bitmap));
        if (!bitmap || bitmap->surface.empty()) return false;
        // A writer takes a new content version up front, even if the clip then turns out to be
        // empty.
        if (writing) bitmap->version = next_content_version();
        canvas.surface = &bitmap->surface;
        base.push_back({0, 0, bitmap->surface.width, bitmap->surface.height});
    } else {
        canvas.surface = &display::screen().frame();
        canvas.on_screen = true;
        Rect frame{0, 0, canvas.surface->width, canvas.surface->height};
        if (dc.window) {
            if (!refresh_target(dc)) return false;
            canvas.origin_x = dc.target.origin_x;
            canvas.origin_y = dc.target.origin_y;
            for (const Rect& r : dc.target.visible) {
                // Window parts beyond the screen are cut off so that drawing stays inside the
                // frame: 600 to 700 on a frame 640 wide becomes 600 to 640.
                Rect visible = r.intersect(frame);
                if (!visible.empty()) base.push_back(visible);
            }
        } else {
            base.push_back(frame);
        }
    }
    if (dc.clip) {
        // The DC's region is kept in DC coordinates, so a copy is shifted; shifting the original
        // would move it further on every call. With origin 100,50 a clip of 0,0-20,20 becomes
        // 100,50-120,70.
        Region clip = *dc.clip;
        clip.offset(canvas.origin_x, canvas.origin_y);
        for (const Rect& b : base) {
            for (const Rect& r : Region::combine(clip, Region::rectangle(b), Region::Op::And).rectangles())
                canvas.clip.push_back(r);
        }
    } else {
        canvas.clip = std::move(base);
    }
    return !canvas.clip.empty();
}

// Call it once drawing is done and wrote() has recorded the areas. Memory bitmaps need no refresh,
// and an area outside the clip's box marks nothing dirty.
void finish_drawing(const Canvas& canvas) {
    if (!canvas.on_screen) return;
    Rect area = canvas.written.intersect(canvas.bounds());
    if (!area.empty()) display::screen().mark_dirty(display::Area{area.left, area.top, area.right, area.bottom});
}

HDC open_window_dc(HWND window, bool whole_window, const char* call) {
    if (window) {
        // The area is fetched just to prove that the window exists; the DC reads its own through
        // refresh_target when first used. Window 0 skips the test and stands for the whole screen.
        WindowArea target;
        if (!window_area(window, whole_window, target)) {
            table().report(std::string(call) + ": not a window");
            return 0;
        }
    }
    return make_dc(false, window, whole_window);
}

}  // namespace glim::gdi

using namespace glim::gdi;

HDC GetDC(HWND window) { return open_window_dc(window, false, "GetDC"); }

int ReleaseDC(HWND window, HDC dc) {
    DcObject* object = lookup_dc(dc, "ReleaseDC");
    if (!object) return 0;
    if (object->memory) {
        table().report("ReleaseDC: a memory DC is deleted with DeleteDC");
        return 0;
    }
    release_selections(dc, *object);
    table().remove(dc, Kind::DC, "ReleaseDC");
    return 1;
}

HDC CreateCompatibleDC(HDC dc) {
    // The given DC is only checked. The new one starts with the default bitmap whatever the depth
    // of the given DC.
    if (dc && !lookup_dc(dc, "CreateCompatibleDC")) return 0;
    return glim::core::failing_when_memory_is_short<HDC>(0, [] { return make_dc(true, 0, false); });
}

BOOL DeleteDC(HDC dc) {
    DcObject* object = lookup_dc(dc, "DeleteDC");
    if (!object) return FALSE;
    release_selections(dc, *object);
    table().remove(dc, Kind::DC, "DeleteDC");
    return TRUE;
}

// Chooses the slot from the object's kind. Every refusal comes before the first change, so a
// failed call leaves both the DC and the bitmap marks as they were.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
    DcObject* target = lookup_dc(dc, "SelectObject");
    if (!target) return 0;
    Kind kind = table().kind_of(object);
    HGDIOBJ* slot = nullptr;
    switch (kind) {
    case Kind::Pen: slot = &target->pen; break;
    case Kind::Brush: slot = &target->brush; break;
    case Kind::Font: slot = &target->font; break;
    case Kind::Region: return static_cast<HGDIOBJ>(SelectClipRgn(dc, object));
    case Kind::Bitmap: {
        auto* bitmap = table().get<BitmapObject>(object, Kind::Bitmap, "SelectObject");
        if (!target->memory) {
            table().report("SelectObject: a bitmap goes only into a memory DC");
            return 0;
        }
        // A bitmap that is not shared belongs to one memory DC at a time; selecting it again into
        // the same DC is allowed.
        if (!bitmap->shared && bitmap->selected_in && bitmap->selected_in != dc) {
            table().report("SelectObject: the bitmap is already selected into another DC");
            return 0;
        }
        // The old mark is cleared before the new one is set. When the same bitmap is selected
        // again, the reverse order would end with selected_in at 0 although the bitmap is still
        // selected.
        if (auto* former = static_cast<BitmapObject*>(table().find(target->bitmap, Kind::Bitmap));
            former && former->selected_in == dc)
            former->selected_in = 0;
        if (!bitmap->shared) bitmap->selected_in = dc;
        slot = &target->bitmap;
        break;
    }
    default:
        // Palettes also end here and are refused, since no case above takes them.
        table().lookup(object, Kind::Pen, "SelectObject");  // reports the bad handle
        return 0;
    }
    HGDIOBJ former = *slot;
    // Selecting the current object again must not touch its count, because the DC still holds it
    // once.
    if (former == object) return former;
    hold(object);
    let_go(former);
    *slot = object;
    return former;
}

BOOL DeleteObject(HGDIOBJ object) {
    Kind kind = table().kind_of(object);
    if (kind != Kind::Pen && kind != Kind::Brush && kind != Kind::Font && kind != Kind::Palette &&
        kind != Kind::Bitmap && kind != Kind::Region) {
        table().lookup(object, Kind::Bitmap, "DeleteObject");
        return FALSE;
    }
    // Deleting a stock object is harmless and changes nothing, selected or not.
    if (object == default_bitmap()) return TRUE;
    for (int index = 0; index < 16; ++index)
        if (object == stock_object(index)) return TRUE;
    auto* gdi_object = static_cast<GdiObject*>(table().find(object, kind));
    bool selected = gdi_object->selected_count > 0;
    if (kind == Kind::Bitmap && static_cast<BitmapObject*>(gdi_object)->selected_in) selected = true;
    if (selected && !(kind == Kind::Bitmap && static_cast<BitmapObject*>(gdi_object)->shared)) {
        table().report("DeleteObject: " + std::string(glim::core::kind_name(kind)) +
                       " is still selected into a DC");
        return FALSE;
    }
    if (kind == Kind::Palette && system_palette_state().foreground == object) system_palette_state().foreground = 0;
    std::unique_ptr<glim::core::Object> removed = table().remove(object, kind, "DeleteObject");
    if (kind == Kind::Bitmap && removed) keep_pixels(static_cast<BitmapObject&>(*removed));
    return TRUE;
}

// With a null buffer the result is the size needed. Otherwise bitmaps and fonts copy as many bytes
// as fit, while a palette gives its entry count whole or not at all.
int GetObject(HGDIOBJ object, int size, void* buffer) {
    Kind kind = table().kind_of(object);
    if (kind == Kind::Bitmap) {
        auto* bitmap = table().get<BitmapObject>(object, Kind::Bitmap, "GetObject");
        BITMAP info{};
        const auto& s = bitmap->surface;
        info.bmWidth = static_cast<int16_t>(s.width);
        info.bmHeight = static_cast<int16_t>(s.height);
        // Rows are reported as padded to 16-bit words: 17 pixels of 1 bit give (17 + 15) / 16 * 2
        // = 4 bytes. This describes the packed form, not the surface's own row, which spends four
        // bytes on a 24-bit pixel.
        info.bmWidthBytes = static_cast<int16_t>((s.width * s.depth + 15) / 16 * 2);
        info.bmPlanes = 1;
        info.bmBitsPixel = static_cast<BYTE>(s.depth);
        if (!buffer) return sizeof info;
        int n = std::min<int>(size, sizeof info);
        if (n <= 0) return 0;
        std::memcpy(buffer, &info, n);
        return n;
    }
    if (kind == Kind::Palette) {
        auto* palette = table().get<PaletteObject>(object, Kind::Palette, "GetObject");
        WORD count = static_cast<WORD>(palette->entries.size());
        if (!buffer) return sizeof count;
        if (size < static_cast<int>(sizeof count)) return 0;
        std::memcpy(buffer, &count, sizeof count);
        return sizeof count;
    }
    if (kind == Kind::Font) {
        auto* font = table().get<FontObject>(object, Kind::Font, "GetObject");
        if (!buffer) return sizeof(LOGFONT);
        int n = std::min<int>(size, sizeof(LOGFONT));
        if (n <= 0) return 0;
        std::memcpy(buffer, &font->logfont, n);
        return n;
    }
    table().lookup(object, Kind::Bitmap, "GetObject");
    return 0;
}

// Depth and colour answers follow the DC's own target, so a memory DC reports its bitmap; width
// and height come from the screen for both kinds of DC.
int GetDeviceCaps(HDC dc, int index) {
    DcObject* object = lookup_dc(dc, "GetDeviceCaps");
    if (!object) return 0;
    int depth = dc_depth(*object);
    const auto& screen = glim::display::screen();
    switch (index) {
    case BITSPIXEL: return depth;
    case PLANES: return 1;
    case HORZRES: return screen.width();
    case VERTRES: return screen.height();
    // An 8-bit device reports just its 20 static colours, and deeper ones report -1 because they
    // have no colour table.
    case NUMCOLORS: return depth == 1 ? 2 : depth == 4 ? 16 : depth == 8 ? 20 : -1;
    case RASTERCAPS: return depth == 8 ? RC_PALETTE : 0;
    case SIZEPALETTE: return depth == 8 ? 256 : 0;
    case NUMRESERVED: return depth == 8 ? 20 : 0;
    default: return 0;
    }
}

COLORREF SetTextColor(HDC dc, COLORREF colour) {
    DcObject* object = lookup_dc(dc, "SetTextColor");
    if (!object) return 0;
    // The value is stored as given, and the former one is returned so that the caller can restore
    // it. The 0 for a bad DC looks the same as black.
    return std::exchange(object->text_colour, colour);
}
COLORREF GetTextColor(HDC dc) {
    DcObject* object = lookup_dc(dc, "GetTextColor");
    return object ? object->text_colour : 0;
}
COLORREF SetBkColor(HDC dc, COLORREF colour) {
    DcObject* object = lookup_dc(dc, "SetBkColor");
    if (!object) return 0;
    return std::exchange(object->bk_colour, colour);
}
COLORREF GetBkColor(HDC dc) {
    DcObject* object = lookup_dc(dc, "GetBkColor");
    return object ? object->bk_colour : 0;
}
int SetBkMode(HDC dc, int mode) {
    DcObject* object = lookup_dc(dc, "SetBkMode");
    if (!object || (mode != OPAQUE && mode != TRANSPARENT)) return 0;
    return std::exchange(object->bk_mode, mode);
}
int GetBkMode(HDC dc) {
    DcObject* object = lookup_dc(dc, "GetBkMode");
    return object ? object->bk_mode : 0;
}
int SetStretchBltMode(HDC dc, int mode) {
    DcObject* object = lookup_dc(dc, "SetStretchBltMode");
    // The range test relies on the stretch modes being consecutive values; a refused mode leaves
    // the current one in place.
    if (!object || mode < BLACKONWHITE || mode > COLORONCOLOR) return 0;
    return std::exchange(object->stretch_mode, mode);
}
int GetStretchBltMode(HDC dc) {
    DcObject* object = lookup_dc(dc, "GetStretchBltMode");
    return object ? object->stretch_mode : 0;
}
