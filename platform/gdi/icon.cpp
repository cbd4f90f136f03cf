// Icons: the module's 32-bit packed DIBs (the fourth byte of each pixel is the mask) and the
// system's exclamation, hand, question, information and application icons, drawn here by code. DrawIcon writes
// only the opaque pixels.
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "gdi/colour.h"
#include "gdi/dib.h"
#include "gdi/objects.h"
#include "gdi/raster.h"
#include "kernel/module.h"

namespace glim::gdi {
namespace {

// Builds icons as 32-bit pixel arrays behind handles and draws them through a DC's clip. LoadIcon
// takes a packed DIB from the module when given an instance; otherwise it selects one of the
// built-in pictures, painted pixel by pixel on first request and then shared under a permanent
// handle. Both routes end in the same IconObject layout, so DrawIcon needs no knowledge of the
// source. Each successful load from a module makes a new handle, which DestroyIcon removes.
auto& table() { return core::handles(); }

struct IconObject : core::Object {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;  // 0xAARRGGBB, top row first; A is the mask
};

constexpr int kSize = 32;
constexpr uint32_t kOpaque = 0xFF000000;

using Painter = uint32_t (*)(int x, int y);  // 0 for transparent

uint32_t exclamation(int x, int y) {
    // A triangle whose half width grows from 0 at row 2 to 14.5 at row 29, so the top row covers
    // columns 15 and 16 and the bottom row 1 to 30. It is pure arithmetic, so the edge test may
    // ask about columns and rows outside the icon.
    auto inside = [](int px, int py) {
        if (py < 2 || py > 29) return false;
        double half = (py - 2) / 27.0 * 14.5;
        return std::abs(px + 0.5 - 16.0) <= half + 0.5;
    };
    if (!inside(x, y)) return 0;
    // A pixel inside with at least one of its four neighbours outside forms the black outline.
    bool edge = !inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1);
    bool mark = (x >= 14 && x <= 17 && ((y >= 9 && y <= 21) || (y >= 24 && y <= 26)));
    return kOpaque | ((edge || mark) ? 0x000000 : 0xFFFF00);
}

uint32_t hand(int x, int y) {
    // Distances run from the pixel's centre, hence the 0.5, to the icon's middle at 16, which
    // keeps the disc symmetric.
    double dx = x + 0.5 - 16, dy = y + 0.5 - 16, r = std::sqrt(dx * dx + dy * dy);
    if (r > 15.5) return 0;
    if (r > 14.0) return kOpaque | 0x800000;
    // Two diagonal bars limited to a box of 8 around the centre. Pixel (16, 16) has dx = dy = 0.5
    // and is white; (20, 16) has dx = 4.5 and dy = 0.5, giving 4 and 5, both over 2.5, and is red.
    bool cross = std::abs(dx) <= 8 && std::abs(dy) <= 8 && (std::abs(dx - dy) <= 2.5 || std::abs(dx + dy) <= 2.5);
    return kOpaque | (cross ? 0xFFFFFF : 0xFF0000);
}

// A blue disc with a white mark drawn by `mark`.
uint32_t blue_disc(int x, int y, bool (*mark)(double dx, double dy)) {
    double dx = x + 0.5 - 16, dy = y + 0.5 - 16, r = std::sqrt(dx * dx + dy * dy);
    if (r > 15.5) return 0;
    if (r > 14.0) return kOpaque | 0x000080;
    return kOpaque | (mark(dx, dy) ? 0xFFFFFF : 0x0000FF);
}

uint32_t question(int x, int y) {
    return blue_disc(x, y, [](double dx, double dy) {
        // An arc over the top and right, a short stem, a dot.
        double ax = dx, ay = dy + 5, ring = std::sqrt(ax * ax + ay * ay);
        // The ring is centred 5 above the disc's middle. Its lower left quarter is dropped and the
        // left end stops 2 above the ring's centre; the right side runs down to meet the stem.
        bool arc = ring >= 3.5 && ring <= 6.5 && (ay <= 0 || ax >= 0) && !(ax < 0 && ay > -2);
        bool stem = std::abs(dx) <= 1.6 && dy >= 1 && dy <= 4.5;
        bool dot = std::abs(dx) <= 1.6 && dy >= 7 && dy <= 10;
        return arc || stem || dot;
    });
}

// The picture is a letter i: a dot above a stem.
uint32_t asterisk(int x, int y) {
    return blue_disc(x, y, [](double dx, double dy) {
        bool dot = std::abs(dx) <= 1.6 && dy >= -9 && dy <= -6;
        bool stem = std::abs(dx) <= 1.6 && dy >= -3 && dy <= 9;
        return dot || stem;
    });
}

// A small window: black frame, dark blue strip in rows 5 to 8, white below.
uint32_t application(int x, int y) {
    if (x < 2 || x > 29 || y < 4 || y > 27) return 0;
    if (x == 2 || x == 29 || y == 4 || y == 27) return kOpaque;
    if (y <= 8) return kOpaque | 0x000080;
    return kOpaque | 0xFFFFFF;
}

HICON add_icon(std::unique_ptr<IconObject> icon, const char* label) {
    return table().add(Kind::Icon, std::move(icon), label);
}

HICON system_icon(LPCSTR name) {
    struct Entry { WORD id; Painter paint; const char* label; HICON handle; };
    static std::array<Entry, 5> entries = {{
        {LOWORD(reinterpret_cast<uintptr_t>(IDI_EXCLAMATION)), exclamation, "IDI_EXCLAMATION", 0},
        {LOWORD(reinterpret_cast<uintptr_t>(IDI_HAND)), hand, "IDI_HAND", 0},
        {LOWORD(reinterpret_cast<uintptr_t>(IDI_APPLICATION)), application, "IDI_APPLICATION", 0},
        {LOWORD(reinterpret_cast<uintptr_t>(IDI_QUESTION)), question, "IDI_QUESTION", 0},
        {LOWORD(reinterpret_cast<uintptr_t>(IDI_ASTERISK)), asterisk, "IDI_ASTERISK", 0},
    }};
    // Built-in icons go by number, so a pointer to a string name is refused before it is cut down
    // to 16 bits.
    if (!IS_INTRESOURCE(name)) return 0;
    WORD id = LOWORD(reinterpret_cast<uintptr_t>(name));
    for (Entry& entry : entries) {
        if (entry.id != id) continue;
        // The handle is looked up again on each call. It starts at 0, and if the table has dropped
        // its objects the old handle finds nothing, so the icon is painted anew.
        if (!table().find(entry.handle, Kind::Icon)) {
            auto icon = std::make_unique<IconObject>();
            icon->width = icon->height = kSize;
            for (int y = 0; y < kSize; ++y)
                for (int x = 0; x < kSize; ++x) icon->pixels.push_back(entry.paint(x, y));
            entry.handle = add_icon(std::move(icon), entry.label);
            table().set_permanent(entry.handle);
        }
        return entry.handle;
    }
    return 0;
}

HICON module_icon(HINSTANCE instance, LPCSTR name) {
    const BinaryResource* resource = kernel::find_icon(instance, name);
    if (!resource) return 0;
    DibParts parts;
    DibGeometry g;
    // The parse comes first because it supplies header_bytes and checks that the rows lie inside
    // the resource, which the copying loop relies on.
    if (!parse_packed_dib(resource->data, resource->size, parts) || !dib_geometry(parts.header_bytes, g) ||
        g.bit_count != 32 || g.compression != BI_RGB || g.width > 256 || g.height > 256)
        return 0;
    auto icon = std::make_unique<IconObject>();
    icon->width = g.width;
    icon->height = g.height;
    icon->pixels.resize(size_t(g.width) * g.height);
    for (int r = 0; r < g.height; ++r) {
        const uint8_t* row = parts.bits + size_t(r) * g.stride;
        // Bottom-up rows are flipped: with height 32, stored row 0 becomes row 31.
        int y = g.top_down ? r : g.height - 1 - r;
        for (int x = 0; x < g.width; ++x) {
            const uint8_t* p = row + 4 * x;
            // Stored bytes run blue, green, red, mask: 10 20 30 FF in hex becomes 0xFF302010.
            icon->pixels[size_t(y) * g.width + x] =
                uint32_t{p[3]} << 24 | uint32_t{p[2]} << 16 | uint32_t{p[1]} << 8 | p[0];
        }
    }
    return add_icon(std::move(icon), "icon");
}

}  // namespace
}  // namespace glim::gdi

using namespace glim::gdi;

HICON LoadIcon(HINSTANCE instance, LPCSTR name) {
    HICON icon = instance ? module_icon(instance, name) : system_icon(name);
    if (!icon) table().report("LoadIcon: no such icon");
    return icon;
}

BOOL DrawIcon(HDC dc, int x, int y, HICON handle) {
    DcObject* object = lookup_dc(dc, "DrawIcon");
    auto* icon = table().get<IconObject>(handle, Kind::Icon, "DrawIcon");
    if (!object || !icon) return FALSE;
    Canvas canvas;
    // Having nothing to draw on counts as success; only a bad DC or icon handle returns FALSE.
    if (!open_canvas(*object, canvas)) return TRUE;
    glim::display::Surface& s = *canvas.surface;
    Rect box{x + canvas.origin_x, y + canvas.origin_y, x + canvas.origin_x + icon->width,
             y + canvas.origin_y + icon->height};
    canvas.wrote(box);
    // No 24-bit colour equals ~0u, so the first opaque pixel is sure to be converted. After that a
    // run of one colour reuses the converted pixel.
    uint32_t last_rgb = ~0u, last_pixel = 0;
    for (const Rect& clip : canvas.clip) {
        Rect r = box.intersect(clip);
        for (int py = r.top; py < r.bottom; ++py) {
            for (int px = r.left; px < r.right; ++px) {
                uint32_t argb = icon->pixels[size_t(py - box.top) * icon->width + (px - box.left)];
                // The mask is a threshold, not a blend: 127 is skipped, 128 is written in full.
                if ((argb >> 24) < 128) continue;
                uint32_t rgb = argb & 0xFFFFFF;
                if (rgb != last_rgb) {
                    last_rgb = rgb;
                    last_pixel = dc_rgb_pixel(*object, s.depth, rgb);
                }
                write_pixel(s, px, py, last_pixel);
            }
        }
    }
    finish_drawing(canvas);
    return TRUE;
}

BOOL DestroyIcon(HICON icon) {
    if (!table().lookup(icon, Kind::Icon, "DestroyIcon")) return FALSE;
    table().remove(icon, Kind::Icon, "DestroyIcon");  // system icons are permanent and stay
    return TRUE;
}
