// The GDI objects behind the handles: device contexts and what can be selected into them.
// DCs refer to their selected objects by handle, never by pointer, so that dropping every
// object at once (a process exit, a test reset) never follows a dangling reference.
#pragma once

#include <optional>
#include <vector>

#include "api.h"
#include "core/handles.h"
#include "display/surface.h"
#include "gdi/region.h"
#include "gdi/screen_blits.h"
#include "gdi/window_area.h"

namespace glim::gdi {

using core::Kind;

// Counts the DCs that hold the object, so that deleting it while selected is refused.
struct GdiObject : core::Object {
    int selected_count = 0;
};

struct BitmapObject : GdiObject {
    display::Surface surface;
    uint64_t budgeted = 0;  // bytes of the surface's pixels taken from the memory budget
    ~BitmapObject() override;
    HDC selected_in = 0;  // a bitmap lives in at most one memory DC
    bool shared = false;  // the 1x1 default bitmap every memory DC starts with
    uint64_t version = next_content_version();  // renewed whenever the pixels may change
};

struct PenObject : GdiObject {
    int style = PS_SOLID;
    int width = 1;
    COLORREF colour = 0;
};

struct BrushObject : GdiObject {
    bool hollow = false;
    COLORREF colour = 0;
};

struct PaletteObject : GdiObject {
    std::vector<PALETTEENTRY> entries;
    std::vector<uint8_t> mapping;  // system-palette index of each entry once realised
};

struct RegionObject : GdiObject {
    Region region;
};

struct FontFace;
struct FontObject : GdiObject {
    LOGFONT logfont{};
    FontFace* face = nullptr;  // owned by the face cache, shared between fonts
};

struct DcObject : core::Object {
    bool memory = false;
    HWND window = 0;  // window DCs; 0 with !memory is the whole screen
    bool whole_window = false;
    HBITMAP bitmap = 0;
    HPEN pen = 0;
    HBRUSH brush = 0;
    HFONT font = 0;
    HPALETTE palette = 0;
    bool palette_background = false;
    COLORREF text_colour = RGB(0, 0, 0);
    COLORREF bk_colour = RGB(255, 255, 255);
    int bk_mode = OPAQUE;
    int stretch_mode = BLACKONWHITE;
    int position_x = 0, position_y = 0;
    std::optional<Region> clip;  // logical coordinates
    // Window DCs: where the window lies, re-read when the window layout changes.
    unsigned layout_generation = ~0u;
    bool target_valid = false;
    WindowArea target;
};

// Where a DC's drawing lands: the pixels, the offset from logical to surface coordinates
// and the rectangles (surface coordinates) that may be written.
struct Canvas {
    display::Surface* surface = nullptr;
    int origin_x = 0, origin_y = 0;
    std::vector<Rect> clip;
    bool on_screen = false;
    Rect written;  // the box of what was drawn, in surface coordinates
    Rect bounds() const;  // the union box of the clip
    // Notes an area drawn into, so that only that part of the screen is presented again.
    void wrote(const Rect& area);
};

DcObject* lookup_dc(HDC dc, const char* call);
// False when the DC has nothing to draw on (a hidden window, an empty bitmap). Opening a
// memory DC's canvas for `writing` gives its bitmap a new content version.
bool open_canvas(DcObject& dc, Canvas& canvas, bool writing = true);
// The pixels a DC reads from as a blit source, with its origin; nullptr when none.
display::Surface* source_surface(DcObject& dc, int& origin_x, int& origin_y);
// The surface depth a DC draws at.
int dc_depth(DcObject& dc);
// After drawing: on the screen, the area written is presented at the next frame.
void finish_drawing(const Canvas& canvas);

// A new DC on a window (0: the whole screen), for GetDC and the painting calls; `call`
// names the entry point in reports.
HDC open_window_dc(HWND window, bool whole_window, const char* call);

// A DC (outside the handle table) for conversions made for the display as a whole.
DcObject& display_dc();

// Stock objects; created on first use, permanent.
HGDIOBJ stock_object(int index);
HBITMAP default_bitmap();

}  // namespace glim::gdi
