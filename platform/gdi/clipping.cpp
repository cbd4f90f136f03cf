// Region objects and the clip region of a DC (kept as a copy in logical coordinates).
#include "gdi/objects.h"

namespace glim::gdi {
namespace {

auto& table() { return core::handles(); }

HRGN add_region(Region region) {
    auto object = std::make_unique<RegionObject>();
    object->region = std::move(region);
    return table().add(Kind::Region, std::move(object), "region");
}

// Puts the corners in order, so callers may give them either way round: (50, 10, 20, 40) becomes
// left 20, top 10, right 50, bottom 40.
Rect normalised(int left, int top, int right, int bottom) {
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    return {left, top, right, bottom};
}

// Stands for "no clip" where a region is needed to intersect with; it spans the signed 16-bit
// coordinate range.
const Rect kEverything{-32768, -32768, 32767, 32767};

}  // namespace
}  // namespace glim::gdi

using namespace glim::gdi;

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
    return add_region(Region::rectangle(normalised(left, top, right, bottom)));
}

HRGN CreateRectRgnIndirect(const RECT* rect) {
    if (!rect) return 0;
    return CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom);
}

HRGN CreateEllipticRgn(int left, int top, int right, int bottom) {
    return add_region(Region::ellipse(normalised(left, top, right, bottom)));
}

// The destination must be an existing region, and its old contents are replaced. It may also be
// one of the sources, as the result is worked out before it is assigned. On an error it keeps what
// it had.
int CombineRgn(HRGN dest, HRGN a, HRGN b, int mode) {
    auto* out = table().get<RegionObject>(dest, Kind::Region, "CombineRgn");
    auto* first = table().get<RegionObject>(a, Kind::Region, "CombineRgn");
    if (!out || !first) return ERROR;
    if (mode == RGN_COPY) {
        out->region = first->region;
        return out->region.complexity();
    }
    // Looked up only after RGN_COPY has returned, since a copy uses one source and its second
    // handle need not be valid.
    auto* second = table().get<RegionObject>(b, Kind::Region, "CombineRgn");
    if (!second) return ERROR;
    Region::Op op;
    switch (mode) {
    case RGN_AND: op = Region::Op::And; break;
    case RGN_OR: op = Region::Op::Or; break;
    case RGN_XOR: op = Region::Op::Xor; break;
    case RGN_DIFF: op = Region::Op::Diff; break;
    default: table().report("CombineRgn: unknown mode"); return ERROR;
    }
    out->region = Region::combine(first->region, second->region, op);
    return out->region.complexity();
}

BOOL PtInRegion(HRGN region, int x, int y) {
    auto* object = table().get<RegionObject>(region, Kind::Region, "PtInRegion");
    return object && object->region.contains(x, y);
}

int GetRgnBox(HRGN region, RECT* box) {
    auto* object = table().get<RegionObject>(region, Kind::Region, "GetRgnBox");
    if (!object || !box) return ERROR;
    Rect r = object->region.box();
    SetRect(box, r.left, r.top, r.right, r.bottom);
    return object->region.complexity();
}

int SelectClipRgn(HDC dc, HRGN region) {
    DcObject* object = lookup_dc(dc, "SelectClipRgn");
    if (!object) return ERROR;
    if (!region) {
        // No region means no clip at all. That differs from an empty region, which stays set as a
        // clip with nothing inside.
        object->clip.reset();
        return SIMPLEREGION;
    }
    auto* source = table().get<RegionObject>(region, Kind::Region, "SelectClipRgn");
    if (!source) return ERROR;
    // The DC gets its own copy, so the program can change or delete its region afterwards without
    // altering the clip.
    object->clip = source->region;
    return object->clip->complexity();
}

// Can only narrow the clip: 0..100 cut with 50..150 leaves 50..100. To widen it again,
// SelectClipRgn has to replace or remove it.
int IntersectClipRect(HDC dc, int left, int top, int right, int bottom) {
    DcObject* object = lookup_dc(dc, "IntersectClipRect");
    if (!object) return ERROR;
    Region current = object->clip ? *object->clip : Region::rectangle(kEverything);
    object->clip = Region::combine(current, Region::rectangle(normalised(left, top, right, bottom)), Region::Op::And);
    return object->clip->complexity();
}

int GetClipBox(HDC dc, RECT* box) {
    DcObject* object = lookup_dc(dc, "GetClipBox");
    if (!object || !box) return ERROR;
    Canvas canvas;
    if (!open_canvas(*object, canvas, false)) {
        SetRectEmpty(box);
        return NULLREGION;
    }
    // The canvas works in surface coordinates, which are logical ones plus the origin. Taking the
    // origin off gives the caller logical ones: with an origin of 100, a left edge at 120 is
    // returned as 20.
    Rect r = canvas.bounds().offset(-canvas.origin_x, -canvas.origin_y);
    SetRect(box, r.left, r.top, r.right, r.bottom);
    return canvas.clip.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}
