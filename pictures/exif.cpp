// EXIF orientation: "Exchangeable image file format for digital still cameras" (Exif 2.3),
// section 4.5 (TIFF structure in APP1) and tag 0x0112 of the 0th IFD. Every offset is
// checked against the marker's length before it is followed.
#include "pictures/exif.h"

#include <cstring>

namespace {

constexpr uint16_t kOrientationTag = 0x0112;
constexpr uint16_t kShortType = 3;

struct TiffReader {
    const uint8_t* tiff;
    uint32_t length;
    bool bigEndian;

    uint16_t Read16(uint32_t at) const {
        return bigEndian ? uint16_t(tiff[at] << 8 | tiff[at + 1]) : uint16_t(tiff[at] | tiff[at + 1] << 8);
    }
    uint32_t Read32(uint32_t at) const {
        uint32_t high = Read16(bigEndian ? at : at + 2), low = Read16(bigEndian ? at + 2 : at);
        return high << 16 | low;
    }
};

}  // namespace

int16_t ExifOrientation(const uint8_t* data, uint32_t length) {
    static const uint8_t kSignature[6] = {'E', 'x', 'i', 'f', 0, 0};
    if (!data || length < 6 + 8 || std::memcmp(data, kSignature, 6) != 0) return 1;
    TiffReader tiff{data + 6, length - 6, false};
    if (tiff.tiff[0] == 'M' && tiff.tiff[1] == 'M') tiff.bigEndian = true;
    else if (tiff.tiff[0] != 'I' || tiff.tiff[1] != 'I') return 1;
    if (tiff.Read16(2) != 42) return 1;

    uint32_t ifd = tiff.Read32(4);
    if (ifd > tiff.length || tiff.length - ifd < 2) return 1;
    uint32_t entries = tiff.Read16(ifd);
    if ((tiff.length - ifd - 2) / 12 < entries) return 1;
    for (uint32_t i = 0; i < entries; ++i) {
        uint32_t entry = ifd + 2 + 12 * i;
        if (tiff.Read16(entry) != kOrientationTag) continue;
        if (tiff.Read16(entry + 2) != kShortType || tiff.Read32(entry + 4) != 1) return 1;
        uint16_t value = tiff.Read16(entry + 8);
        return value >= 1 && value <= 8 ? int16_t(value) : int16_t(1);
    }
    return 1;
}
