// DIB conversion. Field rules follow the BITMAPINFOHEADER and RLE descriptions of the
// Windows 3.x bitmap format: rows padded to 4 bytes, bottom row first unless the height is
// negative, RLE streams walked by the one rule formats/bmp_rle.h holds.
#include "dib.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>
#include <vector>

#include "formats/bmp_rle.h"
#include "gdi/colour.h"
#include "gdi/pixel_store.h"
#include "gdi/row_bands.h"

namespace glim::gdi {
namespace {

// Copying avoids an unaligned read, since a header may start at any address. The bytes are taken
// in the machine's own order, which must be little-endian to match the format.
uint32_t read32(const uint8_t* p) { uint32_t v; std::memcpy(&v, p, 4); return v; }
uint16_t read16(const uint8_t* p) { uint16_t v; std::memcpy(&v, p, 2); return v; }

// Device pixels written at the surface's pixel size.
template <class Pixel>
void store_indexed(uint8_t* dest_row, const uint8_t* indices, int width, const uint32_t* lut) {
    // The indices come straight from the file and are not checked here, so lut must have an entry
    // for every value that can occur, up to 255.
    Pixel* d = reinterpret_cast<Pixel*>(dest_row);
    for (int x = 0; x < width; ++x) d[x] = static_cast<Pixel>(lut[indices[x]]);
}

void store_row(display::Surface& out, int y, const uint8_t* indices, const uint32_t* lut) {
    uint8_t* row = out.row(y);
    switch (out.bytes_per_pixel) {
    case 4: store_indexed<uint32_t>(row, indices, out.width, lut); break;
    case 2: store_indexed<uint16_t>(row, indices, out.width, lut); break;
    default: store_indexed<uint8_t>(row, indices, out.width, lut); break;
    }
}

void expand_indices(const uint8_t* source, int width, int bits, uint8_t* indices) {
    switch (bits) {
    case 8: std::memcpy(indices, source, width); break;
    case 4:
        // The left pixel sits in the high half: byte 0xA3 gives indices 10 and 3.
        for (int x = 0; x < width; ++x) indices[x] = (x & 1) ? (source[x >> 1] & 15) : (source[x >> 1] >> 4);
        break;
    default:
        // The leftmost pixel is the top bit, so pixel 0 shifts by 7 and pixel 7 by 0.
        for (int x = 0; x < width; ++x) indices[x] = (source[x >> 3] >> (7 - (x & 7))) & 1;
        break;
    }
}

// Direct colours: the row as 0x00RRGGBB, then to the device.
void direct_to_rgb(const uint8_t* s, int width, int bits, uint32_t* rgb) {
    if (bits == 24) {
        for (int x = 0; x < width; ++x, s += 3) rgb[x] = uint32_t{s[2]} << 16 | uint32_t{s[1]} << 8 | s[0];
    } else if (bits == 32) {
        // The fourth byte of each pixel is skipped, so alpha has no effect.
        for (int x = 0; x < width; ++x, s += 4) rgb[x] = uint32_t{s[2]} << 16 | uint32_t{s[1]} << 8 | s[0];
    } else {  // 16 bits, 5-5-5
        for (int x = 0; x < width; ++x) {
            uint32_t v = read16(s + 2 * x);
            uint32_t r = (v >> 10) & 31, g = (v >> 5) & 31, b = v & 31;
            // Repeating the top bits in the low ones reaches both ends of the range: 31 becomes
            // 248 | 7 = 255, 16 becomes 128 | 4 = 132 and 0 stays 0.
            rgb[x] = (r << 3 | r >> 2) << 16 | (g << 3 | g >> 2) << 8 | (b << 3 | b >> 2);
        }
    }
}

// Three bytes blue, green, red are the little-endian 0x00RRGGBB of a device pixel; four
// pixels are read as three words.
void bgr_to_device24(const uint8_t* s, int width, uint32_t* d) {
    int x = 0;
    // Four pixels fill exactly 12 bytes, so the word reads stay inside the row. The second pixel
    // straddles two words: its blue is the top byte of w0, its green and red the low half of w1.
    for (; x + 4 <= width; x += 4, s += 12) {
        uint32_t w0, w1, w2;
        std::memcpy(&w0, s, 4);
        std::memcpy(&w1, s + 4, 4);
        std::memcpy(&w2, s + 8, 4);
        d[x] = w0 & 0xFFFFFF;
        d[x + 1] = (w0 >> 24) | ((w1 & 0xFFFF) << 8);
        d[x + 2] = (w1 >> 16) | ((w2 & 0xFF) << 16);
        d[x + 3] = w2 >> 8;
    }
    for (; x < width; ++x, s += 3) d[x] = uint32_t{s[2]} << 16 | uint32_t{s[1]} << 8 | s[0];
}

// Converts one row of 16, 24 or 32 bit pixels. map must be set when the surface has 8 bits or
// less, where each pixel takes one byte; the other depths do not touch it.
void store_direct(display::Surface& out, int y, const uint8_t* source, int bits, NearestColourMap* map,
                  std::vector<uint32_t>& scratch) {
    int width = out.width;
    uint8_t* row = out.row(y);
    if (bits == 24 && out.depth == 24) {
        bgr_to_device24(source, width, reinterpret_cast<uint32_t*>(row));
        return;
    }
    if (bits == 24 && out.depth <= 8) {
        // Straight from the bytes through the cached nearest-colour cells.
        const uint8_t* s = source;
        for (int x = 0; x < width; ++x, s += 3) row[x] = map->quantised(s[2], s[1], s[0]);
        return;
    }
    // The buffer is reused from row to row within a band, so it normally allocates once. This can
    // throw, and convert_dib catches it.
    scratch.resize(width);
    direct_to_rgb(source, width, bits, scratch.data());
    const uint32_t* rgb = scratch.data();
    if (out.depth == 24) {
        std::memcpy(row, rgb, size_t(width) * 4);
    } else if (out.depth == 16) {
        uint16_t* d = reinterpret_cast<uint16_t*>(row);
        for (int x = 0; x < width; ++x) d[x] = static_cast<uint16_t>(rgb_pixel(16, rgb[x]));
    } else {
        for (int x = 0; x < width; ++x)
            row[x] = map->quantised(static_cast<uint8_t>(rgb[x] >> 16), static_cast<uint8_t>(rgb[x] >> 8),
                                   static_cast<uint8_t>(rgb[x]));
    }
}

// Decodes an RLE stream straight into the surface. Pixels the stream leaves unset show
// colour 0; a record that would leave the data or the bitmap ends the decode and what was
// decoded so far stays.
template <class Pixel>
void decode_rle_into(display::Surface& out, const uint8_t* in, size_t size, bool four_bit, const uint32_t* lut,
                     bool top_down) {
    const Pixel background = static_cast<Pixel>(lut[0]);
    // The whole surface is painted first because it was allocated without clearing and a stream
    // may skip pixels or stop early.
    for (int y = 0; y < out.height; ++y) {
        Pixel* row = reinterpret_cast<Pixel*>(out.row(y));
        for (int x = 0; x < out.width; ++x) row[x] = background;
    }
    // A row_y of -1 equals no row, so the first pixel always fetches its row pointer; later pixels
    // fetch one only when the row changes.
    int last = out.height - 1, row_y = -1;
    Pixel* row = nullptr;
    formats::walk_bmp_rle(in, size, four_bit, out.width, out.height, [&](int x, int y, uint8_t index) {
        // y counts from the first row of the stream, which is the bottom one: in a height of 10, y
        // = 0 goes to surface row 9.
        if (y != row_y) row_y = y, row = reinterpret_cast<Pixel*>(out.row(top_down ? y : last - y));
        row[x] = static_cast<Pixel>(lut[index]);
    });
}

void decode_rle(display::Surface& out, const uint8_t* in, size_t size, bool four_bit, const uint32_t* lut,
                bool top_down) {
    switch (out.bytes_per_pixel) {
    case 4: decode_rle_into<uint32_t>(out, in, size, four_bit, lut, top_down); break;
    case 2: decode_rle_into<uint16_t>(out, in, size, four_bit, lut, top_down); break;
    default: decode_rle_into<uint8_t>(out, in, size, four_bit, lut, top_down); break;
    }
}

}  // namespace

bool dib_geometry(const uint8_t* header_bytes, DibGeometry& g) {
    if (!header_bytes) return false;
    uint32_t size = read32(header_bytes);
    int64_t width, height;
    int planes;
    if (size == sizeof(BITMAPCOREHEADER)) {
        width = read16(header_bytes + 4);
        height = read16(header_bytes + 6);
        planes = read16(header_bytes + 8);
        g.bit_count = read16(header_bytes + 10);
        g.compression = BI_RGB;
    } else if (size >= sizeof(BITMAPINFOHEADER) && size <= 4096) {
        width = static_cast<int32_t>(read32(header_bytes + 4));
        height = static_cast<int32_t>(read32(header_bytes + 8));
        planes = read16(header_bytes + 12);
        g.bit_count = read16(header_bytes + 14);
        g.compression = read32(header_bytes + 16);
    } else {
        return false;
    }
    g.top_down = height < 0;
    if (height < 0) height = -height;
    if (width <= 0 || width > 32767 || height <= 0 || height > 32767 || planes != 1) return false;
    switch (g.bit_count) {
    case 1: case 4: case 8: case 16: case 24: case 32: break;
    default: return false;
    }
    if (g.compression == BI_RLE8 ? g.bit_count != 8
        : g.compression == BI_RLE4 ? g.bit_count != 4
        : g.compression != BI_RGB)
        return false;
    if (g.compression != BI_RGB && g.top_down) return false;
    g.width = static_cast<int>(width);
    g.height = static_cast<int>(height);
    g.stride = (size_t(g.width) * g.bit_count + 31) / 32 * 4;
    return true;
}

int dib_colour_count(const uint8_t* header_bytes, const DibGeometry& g) {
    if (g.bit_count > 8) return 0;
    int full = 1 << g.bit_count;
    if (read32(header_bytes) == sizeof(BITMAPCOREHEADER)) return full;
    // Zero means a full table, and a larger claim is capped: a 4-bit picture that claims 300
    // colours gets 16.
    uint32_t used = read32(header_bytes + 32);
    return used == 0 ? full : static_cast<int>(std::min<uint32_t>(used, full));
}

// Splits a block of header, colour table and pixels without copying. The pointers in parts lead
// into data, which must outlive them.
bool parse_packed_dib(const uint8_t* data, size_t size, DibParts& parts) {
    parts = {};
    DibGeometry g;
    if (!data || size < 4) return false;
    uint32_t header_size = read32(data);
    // This has to come before dib_geometry, which reads header fields without knowing the length.
    if (header_size > size || (header_size != 12 && header_size < 40)) return false;
    if (!dib_geometry(data, g)) return false;
    parts.header_bytes = data;
    parts.header = header_size >= 40 ? reinterpret_cast<const BITMAPINFOHEADER*>(data) : nullptr;
    parts.core_header = header_size == 12;
    parts.colour_count = dib_colour_count(data, g);
    // The short header is followed by 3-byte colours, the long one by 4-byte ones. The 64-bit type
    // keeps the sum below from wrapping.
    uint64_t table_bytes = uint64_t(parts.colour_count) * (parts.core_header ? 3 : 4);
    if (header_size + table_bytes > size) return false;
    parts.colours = data + header_size;
    parts.bits = data + header_size + table_bytes;
    parts.bits_size = size - header_size - static_cast<size_t>(table_bytes);
    // Only uncompressed rows have a size that can be known in advance; an RLE stream is checked as
    // it is walked.
    if (g.compression == BI_RGB && uint64_t(g.stride) * g.height > parts.bits_size) return false;
    return true;
}

DibConversion convert_dib(const DibParts& parts, DcObject& dc, int depth, BitmapObject& bitmap) {
    display::Surface& out = bitmap.surface;
    DibGeometry g;
    if (!parts.bits || !dib_geometry(parts.header_bytes, g)) return DibConversion::unsupported;
    if (g.compression == BI_RGB) {
        if (parts.bits_size != SIZE_MAX && uint64_t(g.stride) * g.height > parts.bits_size)
            return DibConversion::unsupported;
    } else if (parts.bits_size == SIZE_MAX || parts.bits_size == 0) {
        return DibConversion::unsupported;  // a compressed stream needs a known length
    }
    // Every pixel is written below, so a reused buffer need not be cleared first.
    if (!allocate_surface(bitmap, g.width, g.height, depth, false)) return DibConversion::out_of_memory;

    // Device pixels of the colour table; indices past a short table are black.
    uint32_t lut[256];
    if (g.bit_count <= 8) {
        NearestColourMap* map = depth <= 8 ? &dib_colour_map(dc, depth) : nullptr;
        auto to_device = [&](uint32_t rgb) { return map ? map->exact(rgb) : rgb_pixel(depth, rgb); };
        uint32_t black = to_device(0);
        for (int i = 0; i < 256; ++i) lut[i] = black;
        int step = parts.core_header ? 3 : 4;
        for (int i = 0; i < parts.colour_count && parts.colours; ++i) {
            const uint8_t* q = parts.colours + i * step;
            lut[i] = to_device(uint32_t{q[2]} << 16 | uint32_t{q[1]} << 8 | q[0]);
        }
    }

    auto dest_y = [&](int file_row) { return g.top_down ? file_row : g.height - 1 - file_row; };
    if (g.compression != BI_RGB) {
        decode_rle(out, parts.bits, parts.bits_size, g.compression == BI_RLE4, lut, g.top_down);
        return DibConversion::converted;
    }
    // Rows convert independently; the colour map is shared and safe to fill from several rows.
    NearestColourMap* map = depth <= 8 ? &dib_colour_map(dc, depth) : nullptr;
    // A band may run on a worker thread, where nothing may be thrown.
    std::atomic<bool> short_of_memory{false};
    for_row_bands(0, g.height, int64_t(g.width) * g.height, [&](int top, int bottom) {
        try {
            std::vector<uint8_t> indices(g.width);
            std::vector<uint32_t> scratch;
            for (int r = top; r < bottom; ++r) {
                const uint8_t* source = parts.bits + size_t(r) * g.stride;
                if (g.bit_count <= 8) {
                    expand_indices(source, g.width, g.bit_count, indices.data());
                    store_row(out, dest_y(r), indices.data(), lut);
                } else {
                    store_direct(out, dest_y(r), source, g.bit_count, map, scratch);
                }
            }
        } catch (const std::bad_alloc&) {
            short_of_memory = true;
        }
    });
    return short_of_memory ? DibConversion::out_of_memory : DibConversion::converted;
}

}  // namespace glim::gdi
