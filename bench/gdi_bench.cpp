// Drawing: full-screen blits, stretching, and DIB conversion on true-colour and palette
// displays, each against a plain peer doing the same amount of pixel work.
#include <pixman.h>

#include <cstdint>
#include <cstring>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "api.h"
#include "display/screen.h"
#include "gdi/row_bands.h"
#include "registry.h"

namespace {

using glim::bench::median_cpu_ms;
using glim::bench::median_ms;
using glim::bench::report;

// Six benchmarks set up the screen, make device contexts and bitmaps for it, and print median
// times beside a peer's. The screen's depth and the drawing thread count stay as a body leaves
// them. So a body configures the screen before it asks for a device context, and code that lowers
// the thread count puts the old value back for whatever runs next. The DIB builders draw their
// pixels from fixed seeds, so figures from different runs of the program come from the same
// pictures.
constexpr int kRuns = 9;

// Each figure of ours is measured with the drawing layer's worker pool and with one thread,
// in wall time and in CPU time of all threads (getrusage); the peers run on one thread.
template <class Body>
void compare(const std::string& figure, Body body, const std::string& peer, double peer_ms, const std::string& goal,
             const std::function<void()>& setup = {}) {
    // Kept as a copy, because drawing_threads() hands out the setting itself and the one-thread
    // measurement below overwrites it.
    unsigned threads = glim::gdi::drawing_threads();
    std::string pool = " (pool of " + std::to_string(threads) + ")";
    report(figure + pool, median_ms(kRuns, body, setup), peer, peer_ms, goal);
    // Shows what the pool's speed costs: four threads busy for 5 ms each take 5 ms of wall time
    // but 20 ms of CPU time.
    report(figure + pool + " CPU", median_cpu_ms(kRuns, body, setup), peer, peer_ms, goal);
    glim::gdi::drawing_threads() = 1;
    report(figure + " (1 thread)", median_ms(kRuns, body, setup), peer, peer_ms, goal);
    glim::gdi::drawing_threads() = threads;
}

// A packed 24-bit DIB with many colours.
std::vector<uint8_t> make_dib24(int width, int height) {
    // DIB rows are padded to a multiple of four bytes: a width of 1921 needs 5763 bytes and gets
    // 5764, while 1920 needs 5760 and gets no padding.
    size_t stride = (size_t(width) * 3 + 3) & ~size_t{3};
    std::vector<uint8_t> dib(sizeof(BITMAPINFOHEADER) + stride * height);
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = 24;
    std::memcpy(dib.data(), &header, sizeof header);
    uint32_t seed = 12345;
    for (int y = 0; y < height; ++y) {
        uint8_t* row = dib.data() + sizeof header + stride * y;
        for (int x = 0; x < width; ++x) {
            // Unsigned arithmetic wraps by definition, so the sequence is the same everywhere. The
            // pixels take the top bits, as the low bits of such a generator repeat after short
            // periods.
            seed = seed * 1103515245 + 12345;
            // Bytes go blue, green, red. The cast wraps instead of clamping: at x = 1919 of 1920
            // the ramp gives 254, and noise of 15 makes 269, stored as 13.
            row[3 * x] = uint8_t(x * 255 / width + (seed >> 28));
            row[3 * x + 1] = uint8_t(y * 255 / height);
            row[3 * x + 2] = uint8_t((x + y) + (seed >> 24));
        }
    }
    return dib;
}

// Takes 24-bit DIBs without a colour table, whose pixels start right behind the header. The caller
// owns the bitmap and has to delete it.
HBITMAP convert(HDC dc, const std::vector<uint8_t>& dib) {
    auto* info = reinterpret_cast<const BITMAPINFO*>(dib.data());
    return CreateDIBitmap(dc, &info->bmiHeader, CBM_INIT, dib.data() + sizeof(BITMAPINFOHEADER), info, DIB_RGB_COLORS);
}

double memcpy_ms(size_t bytes) {
    // Filling both vectors touches their memory before the clock starts, so the figure is for
    // copying alone and not for the first use of fresh pages.
    std::vector<uint8_t> from(bytes, 1), to(bytes, 0);
    return median_ms(kRuns, [&] { std::memcpy(to.data(), from.data(), bytes); });
}

glim::bench::Registrar blit("gdi.bitblt_1920x1080x24", [] {
    glim::display::screen().configure(1920, 1080, 24);
    HDC screen = GetDC(0);
    HDC memory = CreateCompatibleDC(screen);
    // Made compatible with the screen, not with the memory DC: a new memory DC holds a 1x1
    // monochrome bitmap, and a bitmap made from it would be monochrome too.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 1920, 1080);
    HGDIOBJ former = SelectObject(memory, bitmap);
    // Copies onto the screen always run on one thread. The bitmap is touched before each
    // copy (untimed) so that the copy is really made, not left out as a repeat.
    int touch = 0;
    // The blue value steps 1, 2, 3 and so on, wrapping to 0 after 255, so the pixel differs from
    // the one of the run before.
    auto changed = [&] { SetPixel(memory, 0, 0, RGB(0, 0, ++touch & 255)); };
    double peer = memcpy_ms(size_t(1920) * 1080 * 4);
    report("BitBlt 1920x1080 24 bits to the screen (1 thread)",
           median_ms(kRuns, [&] { BitBlt(screen, 0, 0, 1920, 1080, memory, 0, 0, SRCCOPY); }, changed),
           "memcpy of the frame", peer, "<= 2");
    // Brings the screen up to date outside the clock. The measurement below passes no setup, so
    // the bitmap stays unchanged and even its first run is a repeat.
    BitBlt(screen, 0, 0, 1920, 1080, memory, 0, 0, SRCCOPY);
    report("BitBlt 1920x1080 24 bits, a repeat (left out)",
           median_ms(kRuns, [&] { BitBlt(screen, 0, 0, 1920, 1080, memory, 0, 0, SRCCOPY); }), "memcpy of the frame",
           peer, "-");
    HDC copy_dc = CreateCompatibleDC(screen);
    HBITMAP copy_bitmap = CreateCompatibleBitmap(screen, 1920, 1080);
    HGDIOBJ former_copy = SelectObject(copy_dc, copy_bitmap);
    compare("BitBlt 1920x1080 24 bits to a bitmap",
            [&] { BitBlt(copy_dc, 0, 0, 1920, 1080, memory, 0, 0, SRCCOPY); }, "memcpy of the frame", peer, "<= 2");
    // A bitmap has to be out of its DC before it can be deleted, hence the former one goes back in
    // first.
    SelectObject(copy_dc, former_copy);
    DeleteObject(copy_bitmap);
    DeleteDC(copy_dc);
    SelectObject(memory, former);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(0, screen);
});

glim::bench::Registrar stretch("gdi.stretchblt_4000x3000_to_1920x1080x24", [] {
    glim::display::screen().configure(1920, 1080, 24);
    HDC screen = GetDC(0);
    HDC source = CreateCompatibleDC(screen), dest = CreateCompatibleDC(screen);
    HBITMAP big = CreateCompatibleBitmap(screen, 4000, 3000), small = CreateCompatibleBitmap(screen, 1920, 1080);
    HGDIOBJ former_source = SelectObject(source, big), former_dest = SelectObject(dest, small);
    // This mode drops surplus pixels instead of blending them, which makes pixman's nearest filter
    // below a like-for-like peer.
    SetStretchBltMode(dest, COLORONCOLOR);

    std::vector<uint32_t> from(size_t(4000) * 3000, 0x123456), to(size_t(1920) * 1080);
    pixman_image_t* in = pixman_image_create_bits(PIXMAN_x8r8g8b8, 4000, 3000, from.data(), 4000 * 4);
    pixman_image_t* out = pixman_image_create_bits(PIXMAN_x8r8g8b8, 1920, 1080, to.data(), 1920 * 4);
    pixman_transform_t transform;
    // The transform leads from destination to source, so shrinking needs factors above 1: 4000 /
    // 1920 = 2.083 across and 3000 / 1080 = 2.778 down.
    pixman_transform_init_scale(&transform, pixman_double_to_fixed(4000.0 / 1920), pixman_double_to_fixed(3000.0 / 1080));
    pixman_image_set_transform(in, &transform);
    pixman_image_set_filter(in, PIXMAN_FILTER_NEAREST, nullptr, 0);
    double peer = median_ms(kRuns, [&] { pixman_image_composite32(PIXMAN_OP_SRC, in, nullptr, out, 0, 0, 0, 0, 0, 0, 1920, 1080); });
    // Frees only the image objects; the pixels belong to the two vectors, which must outlive them.
    pixman_image_unref(in);
    pixman_image_unref(out);
    compare("StretchBlt 4000x3000 -> 1920x1080 24 bits",
            [&] { StretchBlt(dest, 0, 0, 1920, 1080, source, 0, 0, 4000, 3000, SRCCOPY); }, "pixman nearest (1 thr)", peer,
            "<= 0.8");

    SelectObject(source, former_source);
    SelectObject(dest, former_dest);
    DeleteObject(big);
    DeleteObject(small);
    DeleteDC(source);
    DeleteDC(dest);
    ReleaseDC(0, screen);
});

glim::bench::Registrar dib_large("gdi.createdibitmap_4000x3000x24", [] {
    glim::display::screen().configure(640, 480, 24);
    std::vector<uint8_t> dib = make_dib24(4000, 3000);
    HDC screen = GetDC(0);
    // Each run deletes its bitmap, so the results don't pile up, and the deletion is part of the
    // time. The 40 bytes taken off the peer's size are the header.
    compare("CreateDIBitmap 4000x3000 24 on 24 bits", [&] { DeleteObject(convert(screen, dib)); },
            "memcpy of the pixels", memcpy_ms(dib.size() - 40), "<= 2");
    ReleaseDC(0, screen);
});

// A bitmap too big for the pixel store: each one lands in memory never touched before, as a
// big photo's does in the show. Deleting it is timed too.
glim::bench::Registrar dib_fresh("gdi.createdibitmap_8000x6000x24_fresh", [] {
    glim::display::screen().configure(640, 480, 24);
    std::vector<uint8_t> dib = make_dib24(8000, 6000);
    size_t bytes = size_t(8000) * 6000 * 4;
    double fresh_copy_ms = median_ms(kRuns, [&] {
        // new[] without an initialiser leaves the bytes unwritten, so the first touch of each page
        // falls into the timed copy. A vector would write the block twice.
        std::unique_ptr<uint8_t[]> to(new uint8_t[bytes]);
        std::memcpy(to.get(), dib.data() + 40, dib.size() - 40);
        // The 24-bit source fills 144,000,000 of the 192,000,000 bytes; zeroing the other
        // 48,000,000 makes the peer touch the whole block.
        std::memset(to.get() + dib.size() - 40, 0, bytes - (dib.size() - 40));
        asm volatile("" : : "r"(to.get()) : "memory");  // the copy must happen
    });
    HDC screen = GetDC(0);
    compare("CreateDIBitmap 8000x6000 24 on 24 bits, fresh", [&] { DeleteObject(convert(screen, dib)); },
            "new[] of its size, filled", fresh_copy_ms, "-");
    ReleaseDC(0, screen);
});

// The same 8-bit picture of short runs, once as RLE8 (with biSizeImage) and once as plain
// rows, both with a 256-entry grey table.
std::vector<uint8_t> make_dib8(int width, int height, bool rle) {
    size_t stride = (size_t(width) + 3) & ~size_t{3};
    // Both forms are built in one pass whichever is asked for, so the two calls for one size
    // describe identical pixels.
    std::vector<uint8_t> rows, data;
    uint32_t seed = 777;
    for (int y = 0; y < height; ++y) {
        std::vector<uint8_t> row;
        for (int x = 0; x < width;) {
            seed = seed * 1103515245 + 12345;
            // Runs are 1 to 16 pixels long and cut at the right edge. They can't be 0, which RLE8
            // reserves for escape codes.
            int run = std::min(width - x, int(1 + (seed >> 28)));
            // Uses bits 20 to 27 of the seed, apart from the top four that set the run length.
            uint8_t value = uint8_t(seed >> 20);
            row.insert(row.end(), size_t(run), value);
            data.insert(data.end(), {uint8_t(run), value});
            x += run;
        }
        row.resize(stride, 0);
        rows.insert(rows.end(), row.begin(), row.end());
        // The pair 0, 0 ends a line in RLE8, and the 0, 1 after the last row ends the bitmap.
        data.insert(data.end(), {0, 0});
    }
    data.insert(data.end(), {0, 1});
    const std::vector<uint8_t>& pixels = rle ? data : rows;
    std::vector<uint8_t> dib(sizeof(BITMAPINFOHEADER) + 1024);
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = 8;
    header.biCompression = rle ? BI_RLE8 : BI_RGB;
    header.biSizeImage = DWORD(pixels.size());
    std::memcpy(dib.data(), &header, sizeof header);
    // Sets blue, green and red of an entry to its index and leaves the fourth, reserved byte 0:
    // entry 5 becomes 5, 5, 5, 0.
    for (int i = 0; i < 256; ++i) std::memset(dib.data() + sizeof header + 4 * i, i, 3);
    dib.insert(dib.end(), pixels.begin(), pixels.end());
    return dib;
}

HBITMAP convert8(HDC dc, const std::vector<uint8_t>& dib) {
    auto* info = reinterpret_cast<const BITMAPINFO*>(dib.data());
    // The pixels or the run-length stream start behind the header and 256 colour entries of four
    // bytes, at offset 40 + 1024 = 1064.
    return CreateDIBitmap(dc, &info->bmiHeader, CBM_INIT, dib.data() + sizeof(BITMAPINFOHEADER) + 1024, info,
                          DIB_RGB_COLORS);
}

glim::bench::Registrar dib_rle("gdi.createdibitmap_4000x3000_rle8", [] {
    glim::display::screen().configure(640, 480, 24);
    std::vector<uint8_t> plain = make_dib8(4000, 3000, false), rle = make_dib8(4000, 3000, true);
    HDC screen = GetDC(0);
    unsigned threads = glim::gdi::drawing_threads();
    glim::gdi::drawing_threads() = 1;  // the decode of a run-length stream is one pass
    // The peer converts the same pixels through the same call, so the ratio isolates the price of
    // the run-length form.
    double peer = median_ms(kRuns, [&] { DeleteObject(convert8(screen, plain)); });
    report("CreateDIBitmap 4000x3000 RLE8 on 24 bits (1 thread)", median_ms(kRuns, [&] { DeleteObject(convert8(screen, rle)); }),
           "the same rows uncompressed (1 thread)", peer, "-");
    glim::gdi::drawing_threads() = threads;
    ReleaseDC(0, screen);
});

glim::bench::Registrar dib_palette("gdi.createdibitmap_1920x1080_on_8_bits", [] {
    std::vector<uint8_t> dib = make_dib24(1920, 1080);
    glim::display::screen().configure(1920, 1080, 24);
    HDC screen = GetDC(0);
    // Both sides on one thread, then both with the default threads.
    unsigned threads = glim::gdi::drawing_threads();
    double true_colour[2];
    for (int pass = 0; pass < 2; ++pass) {
        // Pass 0 uses the pool and pass 1 one thread. The 8-bit loop below must keep this order,
        // since it pairs its results with true_colour by pass number.
        glim::gdi::drawing_threads() = pass == 0 ? threads : 1;
        true_colour[pass] = median_ms(kRuns, [&] { DeleteObject(convert(screen, dib)); });
    }
    ReleaseDC(0, screen);

    glim::display::screen().configure(1920, 1080, 8);
    screen = GetDC(0);
    // LOGPALETTE already contains one entry, so this has room for 235, one more than is used.
    std::vector<uint8_t> storage(sizeof(LOGPALETTE) + 234 * sizeof(PALETTEENTRY));
    auto* logical = reinterpret_cast<LOGPALETTE*>(storage.data());
    logical->palVersion = 0x300;
    logical->palNumEntries = 234;
    for (int i = 0; i < 234; ++i)
        logical->palPalEntry[i] = {BYTE((i % 6) * 51), BYTE((i / 6 % 6) * 51), BYTE((i / 36) * 42), 0};
    HPALETTE palette = CreatePalette(logical);
    HPALETTE former = SelectPalette(screen, palette, FALSE);
    // Selected and realized before the clock starts, so the timed conversions don't include
    // setting up the palette.
    RealizePalette(screen);
    for (int pass = 0; pass < 2; ++pass) {
        glim::gdi::drawing_threads() = pass == 0 ? threads : 1;
        double palette_display = median_ms(kRuns, [&] { DeleteObject(convert(screen, dib)); });
        report(pass == 0 ? "CreateDIBitmap 1920x1080 24 on 8 bits (pool)" : "CreateDIBitmap 1920x1080 24 on 8 bits (1 thread)",
               palette_display, "the same on 24 bits", true_colour[pass], "< 3");
    }
    glim::gdi::drawing_threads() = threads;
    // The palette must leave the DC before it is deleted.
    SelectPalette(screen, former, FALSE);
    DeleteObject(palette);
    ReleaseDC(0, screen);
});

}  // namespace
