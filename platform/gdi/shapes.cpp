// Pens, brushes, lines and filled shapes. Lines step with Bresenham and leave out their end
// point; a pen wider than one pixel stamps a square centred on each point of the line.
// Rectangles keep the pen inside their bounds; right and bottom are exclusive.
#include <algorithm>
#include <cstdlib>

#include "gdi/colour.h"
#include "gdi/objects.h"
#include "gdi/raster.h"

namespace glim::gdi {
namespace {

auto& table() { return core::handles(); }

// Holds one drawing call's canvas and ends it with finish_drawing in the destructor, but only if
// it was opened. A null dc means the handle was not accepted; a set dc with ok false means there
// is no canvas to draw on. The calls below treat the second case as success without drawing.
struct Painter {
    DcObject* dc = nullptr;
    Canvas canvas;
    bool ok = false;
    Painter(HDC handle, const char* call) {
        dc = lookup_dc(handle, call);
        ok = dc && open_canvas(*dc, canvas);
    }
    ~Painter() {
        if (ok) finish_drawing(canvas);
    }
    // Needs ok to be true, since it reads the depth of the canvas's surface.
    uint32_t pixel(COLORREF colour) { return colour_pixel(*dc, canvas.surface->depth, colour); }
    Rect device(int left, int top, int right, int bottom) const {
        return {left + canvas.origin_x, top + canvas.origin_y, right + canvas.origin_x, bottom + canvas.origin_y};
    }
    void fill(const Region& region, uint32_t value) {
        for (const Rect& r : region.rectangles()) fill_rect(canvas, r, value);
    }
};

// The Kind passed to find is what the cast relies on. Callers test the result for null before
// using it.
PenObject* dc_pen(DcObject& dc) { return static_cast<PenObject*>(table().find(dc.pen, Kind::Pen)); }
BrushObject* dc_brush(DcObject& dc) { return static_cast<BrushObject*>(table().find(dc.brush, Kind::Brush)); }

// Draws from the first point up to, but not including, the second, so a line of zero length draws
// nothing.
void draw_line(Painter& p, const PenObject& pen, int x0, int y0, int x1, int y1) {
    if (pen.style == PS_NULL || (x0 == x1 && y0 == y1)) return;
    uint32_t value = p.pixel(pen.colour);
    int w = std::max(1, pen.width);
    // For width 3, a point at x covers x - 1 to x + 1; for width 2 it covers x - 1 and x, so even
    // widths lean left and up.
    int before = w / 2;
    auto stamp = [&](int left, int top, int right, int bottom) {  // inclusive points
        fill_rect(p.canvas, p.device(left - before, top - before, right - before + w, bottom - before + w), value);
    };
    // Straight lines need just one fill instead of one per point. Going right from 2 to 5 covers 2
    // to 4, and going left from 5 to 2 covers 3 to 5: the end point is left out either way.
    if (y0 == y1) {
        stamp(x1 > x0 ? x0 : x1 + 1, y0, x1 > x0 ? x1 - 1 : x0, y0);
        return;
    }
    if (x0 == x1) {
        stamp(x0, y1 > y0 ? y0 : y1 + 1, x0, y1 > y0 ? y1 - 1 : y0);
        return;
    }
    // dy is kept negative so that one error term serves all directions. From (0,0) to (3,1), dx =
    // 3, dy = -1 and error starts at 2; the points stamped are (0,0), (1,0) and (2,1).
    int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    int step_x = x0 < x1 ? 1 : -1, step_y = y0 < y1 ? 1 : -1;
    int error = dx + dy;
    int x = x0, y = y0;
    while (x != x1 || y != y1) {
        stamp(x, y, x, y);
        // Both tests must use the value from before either update, which lets x and y step
        // together on a diagonal.
        int twice = 2 * error;
        if (twice >= dy) { error += dy; x += step_x; }
        if (twice <= dx) { error += dx; y += step_y; }
    }
}

// Must run before the pen width is applied: insetting reversed edges would move them further
// apart.
void normalise(int& left, int& top, int& right, int& bottom) {
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
}

}  // namespace
}  // namespace glim::gdi

using namespace glim::gdi;

HPEN CreatePen(int style, int width, COLORREF colour) {
    // A range test is enough because the pen style constants are consecutive.
    if (style < PS_SOLID || style > PS_INSIDEFRAME) {
        table().report("CreatePen: unknown pen style");
        return 0;
    }
    auto pen = std::make_unique<PenObject>();
    pen->style = style;
    // Width 0 or less becomes a pen of one pixel.
    pen->width = std::max(1, width);
    pen->colour = colour;
    return table().add(Kind::Pen, std::move(pen), "pen");
}

HBRUSH CreateSolidBrush(COLORREF colour) {
    auto brush = std::make_unique<BrushObject>();
    brush->colour = colour;
    return table().add(Kind::Brush, std::move(brush), "brush");
}

// The former position is packed into 16 bits each, x in the low word and y in the high word, so
// larger coordinates lose their upper bits.
DWORD MoveTo(HDC dc, int x, int y) {
    DcObject* object = lookup_dc(dc, "MoveTo");
    if (!object) return 0;
    DWORD former = MAKELONG(object->position_x, object->position_y);
    object->position_x = x;
    object->position_y = y;
    return former;
}

BOOL MoveToEx(HDC dc, int x, int y, POINT* former) {
    DcObject* object = lookup_dc(dc, "MoveToEx");
    if (!object) return FALSE;
    // Must be filled in before the position is overwritten; callers that don't need it pass null.
    if (former) *former = {static_cast<int16_t>(object->position_x), static_cast<int16_t>(object->position_y)};
    object->position_x = x;
    object->position_y = y;
    return TRUE;
}

// The position moves to the new point even when no canvas or pen is available, so a chain of
// LineTo calls stays connected.
BOOL LineTo(HDC dc, int x, int y) {
    DcObject* object = lookup_dc(dc, "LineTo");
    if (!object) return FALSE;
    {
        // The inner scope makes the Painter finish drawing before the position changes.
        Painter p(dc, "LineTo");
        if (PenObject* pen = dc_pen(*object); p.ok && pen)
            draw_line(p, *pen, object->position_x, object->position_y, x, y);
    }
    object->position_x = x;
    object->position_y = y;
    return TRUE;
}

// The brush fills the box inset by the pen width, and the pen takes the remaining frame. With
// 0,0,10,10 and width 1, the brush covers 1 to 9 on both axes.
BOOL Rectangle(HDC dc, int left, int top, int right, int bottom) {
    Painter p(dc, "Rectangle");
    if (!p.dc) return FALSE;
    if (!p.ok) return TRUE;
    normalise(left, top, right, bottom);
    PenObject* pen = dc_pen(*p.dc);
    // Without a visible pen w is 0, so the brush fills the full box.
    int w = pen && pen->style != PS_NULL ? pen->width : 0;
    if (BrushObject* brush = dc_brush(*p.dc); brush && !brush->hollow)
        fill_rect(p.canvas, p.device(left + w, top + w, right - w, bottom - w), p.pixel(brush->colour));
    if (w > 0) {
        // If the pen is too wide for the box, the inner rectangle is empty and the difference is
        // the whole box: width 6 in a box of 10 gives inner edges 6 and 4.
        Region outline = Region::combine(Region::rectangle(p.device(left, top, right, bottom)),
                                         Region::rectangle(p.device(left + w, top + w, right - w, bottom - w)),
                                         Region::Op::Diff);
        p.fill(outline, p.pixel(pen->colour));
    }
    return TRUE;
}

BOOL Ellipse(HDC dc, int left, int top, int right, int bottom) {
    Painter p(dc, "Ellipse");
    if (!p.dc) return FALSE;
    if (!p.ok) return TRUE;
    normalise(left, top, right, bottom);
    PenObject* pen = dc_pen(*p.dc);
    int w = pen && pen->style != PS_NULL ? pen->width : 0;
    Region outer = Region::ellipse(p.device(left, top, right, bottom));
    // Uses a second ellipse in the inset box, so the pen ring is whatever lies between the two
    // curves. An empty inset box leaves the whole outer ellipse to the pen.
    Region inner = Region::ellipse(p.device(left + w, top + w, right - w, bottom - w));
    if (BrushObject* brush = dc_brush(*p.dc); brush && !brush->hollow) p.fill(inner, p.pixel(brush->colour));
    if (w > 0) p.fill(Region::combine(outer, inner, Region::Op::Diff), p.pixel(pen->colour));
    return TRUE;
}

// The rectangle is not normalised, so reversed edges draw nothing, yet the call still returns 1. A
// hollow brush is likewise a success without drawing.
int FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
    auto* fill = table().get<BrushObject>(brush, Kind::Brush, "FillRect");
    Painter p(dc, "FillRect");
    if (!p.dc || !fill || !rect) return 0;
    if (!p.ok || fill->hollow) return 1;
    fill_rect(p.canvas, p.device(rect->left, rect->top, rect->right, rect->bottom), p.pixel(fill->colour));
    return 1;
}

int FrameRect(HDC dc, const RECT* rect, HBRUSH brush) {
    auto* fill = table().get<BrushObject>(brush, Kind::Brush, "FrameRect");
    Painter p(dc, "FrameRect");
    if (!p.dc || !fill || !rect) return 0;
    if (!p.ok || fill->hollow) return 1;
    Rect outer = p.device(rect->left, rect->top, rect->right, rect->bottom);
    if (outer.empty()) return 1;
    // The frame is one pixel thick whatever pen is selected. A 3 by 3 rectangle leaves one pixel
    // inside; at 2 by 2 the inner rectangle is empty and everything is filled.
    Rect inner{outer.left + 1, outer.top + 1, outer.right - 1, outer.bottom - 1};
    p.fill(Region::combine(Region::rectangle(outer), Region::rectangle(inner), Region::Op::Diff), p.pixel(fill->colour));
    return 1;
}

void InvertRect(HDC dc, const RECT* rect) {
    Painter p(dc, "InvertRect");
    if (!p.ok || !rect) return;
    // Operation 0x55 inverts the destination and ignores the pattern, so a second call with the
    // same rectangle restores the pixels.
    raster_rect(p.canvas, p.device(rect->left, rect->top, rect->right, rect->bottom), 0x55, 0);
}
