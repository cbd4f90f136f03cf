/*
 * Builds BMP files in memory and writes each out in one go: 24-bit, indexed, OS/2 8-bit and RLE8.
 * Every writer appends the headers, any colour table and then the pixels to one buffer, and finish
 * patches in the sizes that are known only at the end. That order is fixed, because the patches go
 * to set offsets from the start. Indexed pictures need one byte per pixel, width times height of
 * them, top row first; the file gets the bottom row first.
 */
#include "samples/bmp_writer.h"

#include <cstdint>
#include <fstream>
#include <vector>

namespace samples {
namespace {

class Bytes {
public:
    void u8(unsigned v) { data.push_back(static_cast<uint8_t>(v)); }
    // Low byte first whatever the host's order, so 0x4D42 comes out as the letters BM.
    void u16(unsigned v) { u8(v & 0xFF); u8(v >> 8 & 0xFF); }
    void u32(uint32_t v) { u16(v & 0xFFFF); u16(v >> 16); }
    // Pads what was written since `start` to a multiple of `multiple` bytes.
    void pad_from(size_t start, size_t multiple) {
        while ((data.size() - start) % multiple) u8(0);
    }
    // Overwrites four bytes that must already be there; it does not grow the buffer.
    void put32(size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) data[at + i] = static_cast<uint8_t>(v >> (8 * i));
    }
    std::vector<uint8_t> data;
};

void file_header(Bytes& out) {
    out.u16(0x4D42);
    out.u32(0);  // file size, patched in finish
    out.u32(0);
    out.u32(0);  // pixel offset, patched in finish
}

void info_header(Bytes& out, int width, int height, int bits, uint32_t compression,
                 uint32_t colours) {
    out.u32(40);
    out.u32(static_cast<uint32_t>(width));
    out.u32(static_cast<uint32_t>(height));
    out.u16(1);
    out.u16(bits);
    out.u32(compression);
    out.u32(0);  // image size, patched in finish
    out.u32(2835);  // 72 dots per inch
    out.u32(2835);
    out.u32(colours);
    out.u32(0);
}

void colour_table(Bytes& out, const std::vector<Rgb>& palette) {
    for (const Rgb& c : palette) {
        out.u8(c.blue);
        out.u8(c.green);
        out.u8(c.red);
        out.u8(0);
    }
}

// Offset 2 follows the two signature bytes, 10 is the last field of the 14-byte file header, and
// 34 is 20 bytes into the info header. With the short OS/2 header, 34 would fall inside the colour
// table, hence the flag.
bool finish(const std::string& path, Bytes& out, size_t pixel_offset, bool has_image_size) {
    out.put32(2, static_cast<uint32_t>(out.data.size()));
    out.put32(10, static_cast<uint32_t>(pixel_offset));
    if (has_image_size) out.put32(34, static_cast<uint32_t>(out.data.size() - pixel_offset));
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(out.data.data()),
               static_cast<std::streamsize>(out.data.size()));
    // Also false if the file could not be opened, since the stream is then already in a failed
    // state.
    return static_cast<bool>(file);
}

// Rows bottom first, packed at `bits` per pixel, each padded to four bytes.
void packed_rows(Bytes& out, int width, int height, int bits, const std::vector<uint8_t>& indices) {
    for (int y = height - 1; y >= 0; --y) {
        const uint8_t* row = indices.data() + static_cast<size_t>(y) * width;
        size_t start = out.data.size();
        unsigned accumulator = 0;
        int filled = 0;
        for (int x = 0; x < width; ++x) {
            // The leftmost pixel ends up in the highest bits. `bits` must divide 8, or `filled`
            // would step past the test below, and an index must fit in `bits` or it spills into
            // its neighbour. At 4 bits, 1, 2, 3 give 0x12 and 0x30, then two bytes of padding.
            accumulator = accumulator << bits | row[x];
            filled += bits;
            if (filled == 8) {
                out.u8(accumulator);
                accumulator = 0;
                filled = 0;
            }
        }
        // Shifts a last, partly filled byte up so its pixels sit at the high end.
        if (filled) out.u8(accumulator << (8 - filled));
        out.pad_from(start, 4);
    }
}

}  // namespace

bool write_bmp24(const std::string& path, const Image& image) {
    Bytes out;
    file_header(out);
    info_header(out, image.width, image.height, 24, 0, 0);
    size_t offset = out.data.size();
    for (int y = image.height - 1; y >= 0; --y) {
        size_t start = out.data.size();
        for (int x = 0; x < image.width; ++x) {
            const Rgb& c = image.at(x, y);
            out.u8(c.blue);
            out.u8(c.green);
            out.u8(c.red);
        }
        // Three pixels make 9 bytes and are padded to 12.
        out.pad_from(start, 4);
    }
    return finish(path, out, offset, true);
}

bool write_indexed(const std::string& path, int width, int height, int bits,
                   const Indexed& picture) {
    Bytes out;
    file_header(out);
    // States the real palette size, so fewer than 2^bits colours will do.
    info_header(out, width, height, bits, 0, static_cast<uint32_t>(picture.palette.size()));
    colour_table(out, picture.palette);
    size_t offset = out.data.size();
    packed_rows(out, width, height, bits, picture.indices);
    return finish(path, out, offset, true);
}

bool write_os2_8(const std::string& path, int width, int height, const Indexed& picture) {
    Bytes out;
    file_header(out);
    // The 12-byte core header has 16-bit dimensions and no compression or size fields; its colours
    // take three bytes, not four.
    out.u32(12);
    out.u16(width);
    out.u16(height);
    out.u16(1);
    out.u16(8);
    // The core format always carries 2^bits entries.
    for (int i = 0; i < 256; ++i) {
        // Entries beyond the palette are filled with black.
        Rgb c = i < static_cast<int>(picture.palette.size()) ? picture.palette[i] : Rgb{0, 0, 0};
        out.u8(c.blue);
        out.u8(c.green);
        out.u8(c.red);
    }
    size_t offset = out.data.size();
    packed_rows(out, width, height, 8, picture.indices);
    return finish(path, out, offset, false);
}

// Runs of three or more become a count and a value, other stretches are stored literally. The row
// 5 5 5 5 1 2 3 gives 4 5, then 0 3 1 2 3 and a padding 0, then the 0 0 that ends the line.
bool write_rle8(const std::string& path, int width, int height, const Indexed& picture) {
    Bytes out;
    file_header(out);
    info_header(out, width, height, 8, 1, static_cast<uint32_t>(picture.palette.size()));
    colour_table(out, picture.palette);
    size_t offset = out.data.size();
    for (int y = height - 1; y >= 0; --y) {
        const uint8_t* row = picture.indices.data() + static_cast<size_t>(y) * width;
        int x = 0;
        while (x < width) {
            int run = 1;
            while (x + run < width && run < 255 && row[x + run] == row[x]) ++run;
            if (run >= 3) {
                out.u8(run);
                out.u8(row[x]);
                x += run;
                continue;
            }
            // Absolute mode for a stretch without runs of three; it needs three or more.
            int length = 0;
            // Stops where three equal pixels begin, leaving them to the run branch. No such run
            // starts at x itself, so length reaches at least 1 and the outer loop moves on.
            while (x + length < width && length < 255) {
                int ahead = 1;
                while (x + length + ahead < width && ahead < 3 &&
                       row[x + length + ahead] == row[x + length])
                    ++ahead;
                if (ahead >= 3) break;
                ++length;
            }
            // After a zero, the counts 0, 1 and 2 are escape codes, so one or two pixels go out as
            // runs of one.
            if (length < 3) {
                for (int i = 0; i < length; ++i) {
                    out.u8(1);
                    out.u8(row[x + i]);
                }
            } else {
                out.u8(0);
                out.u8(length);
                size_t start = out.data.size();
                for (int i = 0; i < length; ++i) out.u8(row[x + i]);
                // Literal stretches must end on an even byte count.
                out.pad_from(start, 2);
            }
            x += length;
        }
        out.u8(0);
        out.u8(0);  // end of line
    }
    out.u8(0);
    out.u8(1);  // end of bitmap
    return finish(path, out, offset, true);
}

}  // namespace samples
