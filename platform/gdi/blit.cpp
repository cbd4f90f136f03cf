// BitBlt, StretchBlt, PatBlt and single pixels. Both blits map to device coordinates, cut
// the source rectangle to the source surface and the destination to the DC's clip, then
// run one loop per row; same-depth copies are row copies.
#include <algorithm>
#include <optional>
#include <vector>

#include "core/memory_short.h"
#include "gdi/colour.h"
#include "gdi/objects.h"
#include "gdi/raster.h"
#include "gdi/row_bands.h"
#include "gdi/screen_blits.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace glim::gdi {
namespace {

// Picks source pixels by column. Large destinations are written with streaming stores: the
// rows will not be read again soon, and skipping the cache halves the memory traffic.
void gather32(uint32_t* d, const uint32_t* s, const int* cols, int count, bool stream) {
#if defined(__SSE2__)
    if (stream) {
        int i = 0;
        for (; i < count && (reinterpret_cast<uintptr_t>(d + i) & 15); ++i) d[i] = s[cols[i]];
        for (; i + 4 <= count; i += 4) {
            __m128i v = _mm_set_epi32(int(s[cols[i + 3]]), int(s[cols[i + 2]]), int(s[cols[i + 1]]), int(s[cols[i]]));
            _mm_stream_si128(reinterpret_cast<__m128i*>(d + i), v);
        }
        for (; i < count; ++i) d[i] = s[cols[i]];
        return;
    }
#endif
    for (int i = 0; i < count; ++i) d[i] = s[cols[i]];
}

// A row copy with streaming stores, for large copies whose rows are not read back soon:
// the destination lines are not fetched into the cache before being overwritten.
void stream_copy(uint8_t* d, const uint8_t* s, size_t bytes) {
#if defined(__SSE2__)
    size_t head = (16 - (reinterpret_cast<uintptr_t>(d) & 15)) & 15;
    if (bytes >= head + 64) {
        std::memcpy(d, s, head);
        d += head, s += head, bytes -= head;
        for (; bytes >= 64; bytes -= 64, d += 64, s += 64) {
            __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
            __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 16));
            __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 32));
            __m128i e = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 48));
            _mm_stream_si128(reinterpret_cast<__m128i*>(d), a);
            _mm_stream_si128(reinterpret_cast<__m128i*>(d + 16), b);
            _mm_stream_si128(reinterpret_cast<__m128i*>(d + 32), c);
            _mm_stream_si128(reinterpret_cast<__m128i*>(d + 48), e);
        }
    }
#endif
    std::memcpy(d, s, bytes);
}

void end_streaming() {
#if defined(__SSE2__)
    _mm_sfence();
#endif
}


auto& table() { return core::handles(); }

// Source pixels in the destination's format. Monochrome to colour gives the destination
// DC's text colour for black and its background colour for white; colour to monochrome
// gives white where the source matches the source DC's background colour.
class SourceConverter {
public:
    SourceConverter(DcObject& source_dc, int source_depth, DcObject& dest_dc, int dest_depth)
        : source_depth_(source_depth), dest_depth_(dest_depth), dest_dc_(dest_dc) {
        same_ = source_depth == dest_depth;
        if (same_) return;
        if (source_depth == 1) {
            lut_[0] = colour_pixel(dest_dc, dest_depth, dest_dc.text_colour);
            lut_[1] = colour_pixel(dest_dc, dest_depth, dest_dc.bk_colour);
            use_lut_ = true;
        } else if (dest_depth == 1) {
            to_mono_ = true;
            source_bk_ = colour_pixel(source_dc, source_depth, source_dc.bk_colour);
        } else if (source_depth <= 8) {
            int n = source_depth == 8 ? 256 : 16;
            for (int i = 0; i < n; ++i) lut_[i] = convert_slow(static_cast<uint32_t>(i));
            use_lut_ = true;
        }
    }
    bool same() const { return same_; }
    uint32_t operator()(uint32_t p) {
        if (use_lut_) return lut_[p & 255];
        if (to_mono_) return p == source_bk_ ? 1u : 0u;
        return convert_slow(p);
    }

private:
    uint32_t convert_slow(uint32_t p) {
        uint32_t rgb = pixel_rgb(source_depth_, p);
        if (dest_depth_ == 8 || dest_depth_ == 4) {
            NearestColourMap& map = dib_colour_map(dest_dc_, dest_depth_);
            return map.quantised(uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb));
        }
        return rgb_pixel(dest_depth_, rgb);
    }
    int source_depth_, dest_depth_;
    DcObject& dest_dc_;
    bool same_ = false, use_lut_ = false, to_mono_ = false;
    uint32_t source_bk_ = 0;
    uint32_t lut_[256] = {};
};

struct BlitSetup {
    DcObject* dest = nullptr;
    DcObject* source = nullptr;
    Canvas canvas;
    display::Surface* source_surface = nullptr;
    int source_origin_x = 0, source_origin_y = 0;
    uint8_t rop = 0;
    uint32_t pattern = 0;
};

uint32_t brush_pixel(DcObject& dc, int depth) {
    auto* brush = static_cast<BrushObject*>(table().find(dc.brush, Kind::Brush));
    if (!brush || brush->hollow) return 0;
    return colour_pixel(dc, depth, brush->colour);
}

// Row-wise blit of `dest` (surface coordinates); column and row tables give the source
// coordinate of each destination column and row.
void run_blit(BlitSetup& b, const Rect& dest, const std::vector<int>& columns, const std::vector<int>& rows) {
    display::Surface& out = *b.canvas.surface;
    const display::Surface* in = b.source_surface;
    // A blit within one surface reads from a copy when source and destination may overlap.
    display::Surface copy;
    if (in == &out) {
        copy = out.owned_copy();
        in = &copy;
    }
    SourceConverter convert(*b.source, in->depth, *b.dest, out.depth);
    uint32_t mask = pixel_mask(out.depth);
    bool plain_copy = b.rop == 0xCC && convert.same();
    bool identity = true;
    for (size_t i = 1; i < columns.size(); ++i)
        if (columns[i] != columns[0] + int(i)) { identity = false; break; }
    int64_t area = int64_t(dest.right - dest.left) * (dest.bottom - dest.top);
    bool stream = area >= kParallelPixels;
    auto copy_rows = [&](const Rect& r, int top, int bottom) {
        int first = r.left - dest.left;
        int count = r.right - r.left;
        int bpp = out.bytes_per_pixel;
        const int* cols = columns.data() + first;
        for (int y = top; y < bottom; ++y) {
            const uint8_t* source_row = in->row(rows[y - dest.top]);
            uint8_t* dest_row = out.row(y);
            if (identity && stream) {
                stream_copy(dest_row + size_t(r.left) * bpp, source_row + size_t(cols[0]) * bpp, size_t(count) * bpp);
            } else if (identity) {
                std::memcpy(dest_row + size_t(r.left) * bpp, source_row + size_t(cols[0]) * bpp, size_t(count) * bpp);
            } else if (bpp == 4) {
                gather32(reinterpret_cast<uint32_t*>(dest_row) + r.left, reinterpret_cast<const uint32_t*>(source_row),
                         cols, count, stream);
            } else if (bpp == 2) {
                const uint16_t* s = reinterpret_cast<const uint16_t*>(source_row);
                uint16_t* d = reinterpret_cast<uint16_t*>(dest_row) + r.left;
                for (int i = 0; i < count; ++i) d[i] = s[cols[i]];
            } else {
                uint8_t* d = dest_row + r.left;
                for (int i = 0; i < count; ++i) d[i] = source_row[cols[i]];
            }
        }
        if (stream) end_streaming();
    };
    for (const Rect& clip : b.canvas.clip) {
        Rect r = dest.intersect(clip);
        if (r.empty()) continue;
        if (plain_copy) {
            // A copy onto the screen happens every frame and stays on this thread: sharing it
            // would cost more CPU time, not less. A large one-off copy into a bitmap (a
            // picture stretched to the screen's size) is shared with the worker pool.
            if (b.canvas.on_screen) {
                copy_rows(r, r.top, r.bottom);
                continue;
            }
            int64_t pixels = int64_t(r.right - r.left) * (r.bottom - r.top);
            for_row_bands(r.top, r.bottom, pixels, [&](int top, int bottom) { copy_rows(r, top, bottom); });
            continue;
        }
        int first = r.left - dest.left;
        int count = r.right - r.left;
        const int* cols = columns.data() + first;
        for (int y = r.top; y < r.bottom; ++y) {
            int sy = rows[y - dest.top];
            for (int i = 0; i < count; ++i) {
                uint32_t s = convert(read_pixel(*in, cols[i], sy));
                int x = r.left + i;
                uint32_t d = read_pixel(out, x, y);
                write_pixel(out, x, y, apply_rop(b.rop, b.pattern, s, d) & mask);
            }
        }
    }
}

// Maps `count` destination positions onto `source_count` source positions starting at
// `source_start`, nearest neighbour: whole source rows or columns are dropped or repeated.
// Positions that fall outside [0, limit) of the source surface are cut off the ends.
// Mirrored, the last destination position takes the first source position.
bool map_axis(int dest_start, int count, int source_start, int source_count, int limit, bool mirrored,
              int& cut_start, int& cut_count, std::vector<int>& table) {
    table.clear();
    auto source_at = [&](int i) {
        int step = mirrored ? count - 1 - i : i;
        return source_start + (int64_t(2 * step + 1) * source_count) / (int64_t(2) * count);
    };
    int first = -1, last = -1;
    for (int i = 0; i < count; ++i) {
        int64_t s = source_at(i);
        if (s >= 0 && s < limit) {
            if (first < 0) first = i;
            last = i;
        }
    }
    if (first < 0) return false;
    for (int i = first; i <= last; ++i) table.push_back(static_cast<int>(source_at(i)));
    cut_start = dest_start + first;
    cut_count = last - first + 1;
    return true;
}

bool blit(const char* call, HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy,
          int source_width, int source_height, DWORD rop) {
    BlitSetup b;
    b.dest = lookup_dc(dest, call);
    if (!b.dest) return false;
    b.rop = rop_index(rop);
    // A negative extent counts back from its edge; opposite signs mirror the picture.
    bool mirror_x = (width < 0) != (source_width < 0), mirror_y = (height < 0) != (source_height < 0);
    if (width < 0) x += width, width = -width;
    if (height < 0) y += height, height = -height;
    if (source_width < 0) sx += source_width, source_width = -source_width;
    if (source_height < 0) sy += source_height, source_height = -source_height;
    if (width <= 0 || height <= 0 || source_width <= 0 || source_height <= 0) return width == 0 || height == 0;
    if (!open_canvas(*b.dest, b.canvas)) return true;  // nothing visible: done
    int depth = b.canvas.surface->depth;
    b.pattern = rop_uses_pattern(b.rop) ? brush_pixel(*b.dest, depth) : 0;
    Rect dest_rect{x + b.canvas.origin_x, y + b.canvas.origin_y, x + b.canvas.origin_x + width,
                   y + b.canvas.origin_y + height};
    if (!rop_uses_source(b.rop)) {
        raster_rect(b.canvas, dest_rect, b.rop, b.pattern);
        finish_drawing(b.canvas);
        return true;
    }
    b.source = lookup_dc(source, call);
    if (!b.source) return false;
    b.source_surface = source_surface(*b.source, b.source_origin_x, b.source_origin_y);
    if (!b.source_surface) return false;
    // A same-depth copy of a bitmap onto the screen that repeats the last one, with nothing
    // written to the bitmap or the screen since, would change no pixel. Asked before the
    // position tables are made, since a still show repeats its copy at every frame.
    std::optional<ScreenCopy> copy;
    if (b.canvas.on_screen && b.rop == 0xCC && b.source->memory && b.source_surface->depth == depth &&
        !mirror_x && !mirror_y) {
        auto* bitmap = static_cast<BitmapObject*>(table().find(b.source->bitmap, Kind::Bitmap));
        copy = ScreenCopy{bitmap->version, dest_rect.left, dest_rect.top, width, height,
                          sx + b.source_origin_x, sy + b.source_origin_y, source_width, source_height,
                          b.canvas.clip};
        if (screen_copy_on_screen(*copy)) return true;
    }
    std::vector<int> columns, rows;
    int left, count_x, top, count_y;
    if (!map_axis(dest_rect.left, width, sx + b.source_origin_x, source_width, b.source_surface->width,
                  mirror_x, left, count_x, columns) ||
        !map_axis(dest_rect.top, height, sy + b.source_origin_y, source_height, b.source_surface->height,
                  mirror_y, top, count_y, rows))
        return true;
    Rect drawn{left, top, left + count_x, top + count_y};
    run_blit(b, drawn, columns, rows);
    b.canvas.wrote(drawn);
    finish_drawing(b.canvas);
    if (copy) record_screen_copy(std::move(*copy));
    return true;
}

}  // namespace
}  // namespace glim::gdi

using namespace glim::gdi;

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy, DWORD rop) {
    return glim::core::failing_when_memory_is_short<BOOL>(FALSE, [&]() -> BOOL {
        return blit("BitBlt", dest, x, y, width, height, source, sx, sy, width, height, rop);
    });
}

BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy, int source_width,
                int source_height, DWORD rop) {
    return glim::core::failing_when_memory_is_short<BOOL>(FALSE, [&]() -> BOOL {
        return blit("StretchBlt", dest, x, y, width, height, source, sx, sy, source_width, source_height, rop);
    });
}

BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop) {
    uint8_t index = rop_index(rop);
    if (rop_uses_source(index)) {
        table().report("PatBlt: the raster operation needs a source");
        return FALSE;
    }
    return blit("PatBlt", dc, x, y, width, height, 0, 0, 0, 1, 1, rop);
}

COLORREF GetPixel(HDC dc, int x, int y) {
    DcObject* object = lookup_dc(dc, "GetPixel");
    if (!object) return 0xFFFFFFFF;
    Canvas canvas;
    if (!open_canvas(*object, canvas, false)) return 0xFFFFFFFF;
    int px = x + canvas.origin_x, py = y + canvas.origin_y;
    for (const Rect& r : canvas.clip) {
        if (px >= r.left && px < r.right && py >= r.top && py < r.bottom) {
            uint32_t rgb = pixel_rgb(canvas.surface->depth, read_pixel(*canvas.surface, px, py));
            return RGB((rgb >> 16) & 255, (rgb >> 8) & 255, rgb & 255);
        }
    }
    return 0xFFFFFFFF;
}

COLORREF SetPixel(HDC dc, int x, int y, COLORREF colour) {
    DcObject* object = lookup_dc(dc, "SetPixel");
    if (!object) return 0xFFFFFFFF;
    Canvas canvas;
    if (!open_canvas(*object, canvas)) return 0xFFFFFFFF;
    int px = x + canvas.origin_x, py = y + canvas.origin_y;
    uint32_t pixel = colour_pixel(*object, canvas.surface->depth, colour);
    fill_rect(canvas, Rect{px, py, px + 1, py + 1}, pixel);
    finish_drawing(canvas);
    uint32_t rgb = pixel_rgb(canvas.surface->depth, pixel);
    return RGB((rgb >> 16) & 255, (rgb >> 8) & 255, rgb & 255);
}
