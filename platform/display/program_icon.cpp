#include "program_icon.h"

namespace glim::display {

namespace {

ProgramIcon& remembered() {
    static ProgramIcon icon;
    return icon;
}

int32_t little_endian(const unsigned char* at, int bytes) {
    uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) value = value << 8 | at[i];
    return bytes == 2 ? int16_t(value) : int32_t(value);
}

}  // namespace

void remember_program_icon(const BinaryResource* dib) {
    ProgramIcon& icon = remembered();
    icon = ProgramIcon{};
    if (!dib || !dib->data || dib->size < 40) return;
    const unsigned char* header = dib->data;
    const int32_t header_size = little_endian(header, 4), width = little_endian(header + 4, 4),
                  height = little_endian(header + 8, 4), bit_count = little_endian(header + 14, 2),
                  compression = little_endian(header + 16, 4);
    // Only the uncompressed 24-bit rows a logo is stored in, bottom row first.
    if (header_size != 40 || width <= 0 || width > 1024 || height <= 0 || height > 1024 || bit_count != 24 ||
        compression != 0)
        return;
    const size_t stride = (size_t(width) * 3 + 3) & ~size_t(3);
    if (dib->size < 40 + stride * size_t(height)) return;
    icon.width = width, icon.height = height;
    icon.argb.reserve(size_t(width) * height);
    for (int y = 0; y < height; ++y) {
        const unsigned char* row = header + 40 + stride * size_t(height - 1 - y);
        for (int x = 0; x < width; ++x, row += 3)
            icon.argb.push_back(0xFF000000u | uint32_t(row[2]) << 16 | uint32_t(row[1]) << 8 | row[0]);
    }
}

const ProgramIcon& program_icon() { return remembered(); }

}  // namespace glim::display
