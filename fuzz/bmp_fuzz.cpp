// BMP files from outside, through LoadPicture (see picture_harness.h).
#include <cstdint>
#include <cstring>
#include <vector>

#include "picture_harness.h"
#include "platform/api.h"

namespace {

// Writes in place, low byte first, so `out` must already reach past at + 1; a negative number cast
// to uint32_t keeps its two's complement bits.
void Put16(std::vector<uint8_t>& out, size_t at, uint32_t v) { out[at] = uint8_t(v), out[at + 1] = uint8_t(v >> 8); }
void Put32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + i] = uint8_t(v >> 8 * i);
}

// A Windows (40) or OS/2 (12) BMP with a full colour table and patterned rows.
std::vector<uint8_t> Seed(uint32_t headerSize, int width, int height, int bits, uint32_t compression,
                          const std::vector<uint8_t>& rle = {}) {
    // Up to 8 bits the colour table is full, so 4 bits give 16 entries; deeper pixels have none.
    // OS/2 entries take 3 bytes, Windows ones 4.
    uint32_t entries = bits <= 8 ? 1u << bits : 0, entrySize = headerSize == 12 ? 3 : 4;
    // Rows are padded to 4 bytes: 5 pixels of 8 bits make 40 bits, rounded up to 64 bits or 8
    // bytes.
    uint32_t stride = ((uint32_t(width) * bits + 31) / 32) * 4;
    uint32_t pixelBytes = rle.empty() ? stride * uint32_t(height < 0 ? -height : height) : uint32_t(rle.size());
    uint32_t offBits = 14 + headerSize + entries * entrySize;
    std::vector<uint8_t> out(offBits + pixelBytes, 0);
    out[0] = 'B', out[1] = 'M';
    Put32(out, 2, uint32_t(out.size()));
    Put32(out, 10, offBits);
    Put32(out, 14, headerSize);
    if (headerSize == 12) {
        Put16(out, 18, uint32_t(width)), Put16(out, 20, uint32_t(height)), Put16(out, 22, 1), Put16(out, 24, uint32_t(bits));
    } else {
        Put32(out, 18, uint32_t(width)), Put32(out, 22, uint32_t(height)), Put16(out, 26, 1), Put16(out, 28, uint32_t(bits));
        Put32(out, 30, compression), Put32(out, 34, rle.empty() ? 0 : pixelBytes);
    }
    // Fills colour table and pixels alike and leaves the header as set. The RLE stream has to be
    // copied in afterwards, or the pattern would overwrite it.
    for (size_t i = 14 + headerSize; i < out.size(); ++i) out[i] = uint8_t(i * 13);
    if (!rle.empty()) std::memcpy(out.data() + offBits, rle.data(), rle.size());
    return out;
}

}  // namespace

// The negative height makes a top-down picture. In the RLE8 seed the second row is 1 1, one pixel
// skipped by the delta, then 9 9, so it also ends one pixel short of the width.
std::vector<std::vector<uint8_t>> FuzzSeeds() {
    return {
        Seed(40, 5, 3, 8, BI_RGB),
        Seed(40, 7, 4, 24, BI_RGB),
        Seed(40, 9, 2, 1, BI_RGB),
        Seed(40, 6, -3, 4, BI_RGB),
        Seed(12, 7, 2, 4, BI_RGB),
        Seed(12, 3, 3, 24, BI_RGB),
        Seed(40, 4, 3, 16, BI_RGB),
        Seed(124, 3, 3, 32, BI_RGB),
        Seed(40, 6, 3, 8, BI_RLE8, {3, 1, 0, 3, 5, 6, 7, 0, 0, 0, 2, 1, 0, 2, 1, 0, 2, 9, 0, 0, 6, 4, 0, 1}),
        Seed(40, 6, 2, 4, BI_RLE4, {4, 0x12, 0, 0, 6, 0x34, 0, 1}),
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzPictureFile(data, size, "FUZZ.BMP", 24);
    return 0;
}
