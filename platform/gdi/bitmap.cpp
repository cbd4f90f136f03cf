// Device bitmaps: surfaces at a DC's depth (monochrome ones at depth 1).
#include <cstring>

#include "core/memory_short.h"
#include "display/screen.h"
#include "gdi/colour.h"
#include "gdi/dib.h"
#include "gdi/objects.h"
#include "gdi/pixel_store.h"
#include "kernel/module.h"

namespace glim::gdi {
namespace {

auto& table() { return core::handles(); }

HBITMAP add_bitmap(std::unique_ptr<BitmapObject> bitmap) {
    return table().add(Kind::Bitmap, std::move(bitmap), "bitmap");
}

HBITMAP make_bitmap(int width, int height, int depth, const char* call) {
    if (width <= 0 || height <= 0 || width > 32767 || height > 32767) {
        table().report(std::string(call) + ": cannot make a " + std::to_string(width) + "x" +
                       std::to_string(height) + " bitmap");
        return 0;
    }
    auto bitmap = std::make_unique<BitmapObject>();
    // Memory running short is no fault of the caller's: the call fails quietly.
    if (!allocate_surface(*bitmap, width, height, depth)) return 0;
    return add_bitmap(std::move(bitmap));
}

}  // namespace

// One DC shared by all callers, for conversions where the program gave none. The palette is set
// again at each call, so a change left in the static object does not last.
DcObject& display_dc() {
    static DcObject dc;
    dc.palette = stock_object(DEFAULT_PALETTE);
    return dc;
}

HBITMAP bitmap_from_dib(const DibParts& parts, DcObject& dc, int depth, const char* call) {
    auto bitmap = std::make_unique<BitmapObject>();
    switch (convert_dib(parts, dc, depth, *bitmap)) {
    case DibConversion::converted: return add_bitmap(std::move(bitmap));
    case DibConversion::out_of_memory: return 0;
    case DibConversion::unsupported: break;
    }
    table().report(std::string(call) + ": not a DIB this platform can convert");
    return 0;
}

}  // namespace glim::gdi

using namespace glim::gdi;

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height) {
    return glim::core::failing_when_memory_is_short<HBITMAP>(0, [&]() -> HBITMAP {
        DcObject* object = lookup_dc(dc, "CreateCompatibleBitmap");
        if (!object) return 0;
        // A zero side gives a 1x1 monochrome bitmap instead of a failure: 0x50 becomes 1x1 at
        // depth 1. A negative side goes on to make_bitmap, which reports it.
        if (width == 0 || height == 0) return make_bitmap(1, 1, 1, "CreateCompatibleBitmap");
        return make_bitmap(width, height, dc_depth(*object), "CreateCompatibleBitmap");
    });
}

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bits_per_pixel, const void* bits) {
    return glim::core::failing_when_memory_is_short<HBITMAP>(0, [&]() -> HBITMAP {
        int depth = static_cast<int>(planes * bits_per_pixel);
        // Surfaces have no 32-bit depth: such pixels are stored at depth 24, which also takes four
        // bytes each.
        if (depth == 32) depth = 24;
        if (depth != 1 && depth != 4 && depth != 8 && depth != 16 && depth != 24) {
            table().report("CreateBitmap: unsupported format");
            return 0;
        }
        HBITMAP handle = make_bitmap(width, height, depth, "CreateBitmap");
        if (!handle || !bits) return handle;
        // Device-dependent rows, each padded to 16 bits, pixels in the device format.
        auto* bitmap = table().get<BitmapObject>(handle, Kind::Bitmap, "CreateBitmap");
        auto& s = bitmap->surface;
        // Worked out again because depth may have turned 32 into 24, while the caller's rows still
        // hold four bytes per pixel.
        int source_bits = static_cast<int>(planes * bits_per_pixel);
        // Rounds the row's bits up to whole 16-bit words, then counts bytes: 10 pixels at 1 bit
        // give 25 / 16 * 2 = 2 bytes, and 3 pixels at 24 bits give 87 / 16 * 2 = 10, one of them
        // padding.
        size_t stride = (size_t(width) * source_bits + 15) / 16 * 2;
        const uint8_t* in = static_cast<const uint8_t*>(bits);
        for (int y = 0; y < height; ++y) {
            const uint8_t* r = in + stride * y;
            uint8_t* out = s.row(y);
            for (int x = 0; x < width; ++x) {
                switch (source_bits) {
                // The leftmost pixel is the highest bit: x = 10 reads byte 1 shifted right by 5.
                // Each bit becomes a whole byte in the surface.
                case 1: out[x] = (r[x >> 3] >> (7 - (x & 7))) & 1; break;
                // Even columns are in the high half of a byte: x = 4 takes the high half of byte
                // 2, x = 5 its low half.
                case 4: out[x] = (x & 1) ? (r[x >> 1] & 15) : (r[x >> 1] >> 4); break;
                case 8: out[x] = r[x]; break;
                case 16: std::memcpy(out + 2 * x, r + 2 * x, 2); break;
                case 24: {
                    // The bytes come blue, green, red, so 10 20 30 in hex becomes 0x00302010.
                    uint32_t v = uint32_t{r[3 * x + 2]} << 16 | uint32_t{r[3 * x + 1]} << 8 | r[3 * x];
                    std::memcpy(out + 4 * x, &v, 4);
                    break;
                }
                // Only 32 bits gets here. The fourth byte is dropped, which keeps the top byte of
                // the stored pixel zero.
                default: {
                    uint32_t v = uint32_t{r[4 * x + 2]} << 16 | uint32_t{r[4 * x + 1]} << 8 | r[4 * x];
                    std::memcpy(out + 4 * x, &v, 4);
                    break;
                }
                }
            }
        }
        return handle;
    });
}

HBITMAP CreateDIBitmap(HDC dc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                       const BITMAPINFO* info, UINT usage) {
    return glim::core::failing_when_memory_is_short<HBITMAP>(0, [&]() -> HBITMAP {
        DcObject* object = lookup_dc(dc, "CreateDIBitmap");
        if (!object) return 0;
        DibGeometry geometry;
        if (!header || !dib_geometry(reinterpret_cast<const uint8_t*>(header), geometry)) {
            table().report("CreateDIBitmap: bad header");
            return 0;
        }
        int depth = dc_depth(*object);
        if (!(init & CBM_INIT)) return make_bitmap(geometry.width, geometry.height, depth, "CreateDIBitmap");
        if (!bits || !info || usage != DIB_RGB_COLORS) {
            table().report("CreateDIBitmap: CBM_INIT needs bits and an RGB colour table");
            return 0;
        }
        const uint8_t* info_bytes = reinterpret_cast<const uint8_t*>(info);
        DibParts parts;
        parts.header_bytes = reinterpret_cast<const uint8_t*>(header);
        parts.header = header;
        uint32_t info_size = info->bmiHeader.biSize;
        parts.core_header = info_size == sizeof(BITMAPCOREHEADER);
        if (info_size != sizeof(BITMAPCOREHEADER) && (info_size < sizeof(BITMAPINFOHEADER) || info_size > 4096)) {
            table().report("CreateDIBitmap: bad colour table header");
            return 0;
        }
        parts.colours = info_bytes + info_size;
        parts.colour_count = dib_colour_count(reinterpret_cast<const uint8_t*>(header), geometry);
        parts.bits = static_cast<const uint8_t*>(bits);
        // Compressed data is bounded by the size the header gives; rows by the geometry.
        parts.bits_size = geometry.compression == BI_RGB ? SIZE_MAX : header->biSizeImage;
        return bitmap_from_dib(parts, *object, depth, "CreateDIBitmap");
    });
}

// There is no DC here to give a depth or palette, so the resource is converted to the screen's
// depth with display_dc, whose palette is the default one.
HBITMAP LoadBitmap(HINSTANCE instance, LPCSTR name) {
    return glim::core::failing_when_memory_is_short<HBITMAP>(0, [&]() -> HBITMAP {
        const BinaryResource* resource = glim::kernel::find_bitmap(instance, name);
        if (!resource) {
            table().report("LoadBitmap: no such bitmap resource");
            return 0;
        }
        DibParts parts;
        if (!parse_packed_dib(resource->data, resource->size, parts)) {
            table().report("LoadBitmap: the resource is not a packed DIB");
            return 0;
        }
        return bitmap_from_dib(parts, display_dc(), glim::display::screen().depth(), "LoadBitmap");
    });
}
