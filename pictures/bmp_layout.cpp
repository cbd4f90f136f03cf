// After the reader has brought a BMP file into its block as stored, this step checks every
// header field against the block's size (in 64 bits) and brings the variants a user expects
// to see into the one layout the rest of the saver knows: headers longer or shorter than 40
// bytes, a gap before the rows (bfOffBits), rows stored top row first, and 16- and 32-bit
// pixels (converted to 24 bits). Field meanings: Windows BITMAPINFOHEADER / BITMAPV4HEADER /
// BITMAPV5HEADER and the OS/2 2.x BITMAPINFOHEADER2.
#include <algorithm>
#include <bit>
#include <cstring>

#include "pictures/bmp_layout.h"
#include "pictures/picture.h"

namespace {

constexpr uint32_t kBitFields = 3;

uint32_t Read32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }

uint64_t RowBytes(int64_t width, int bitCount) { return ((uint64_t(width) * bitCount + 31) / 32) * 4; }

bool IsWindowsHeaderSize(uint32_t size) {
    return size == 40 || size == 52 || size == 56 || size == 108 || size == 124;
}

// One channel of a 16- or 32-bit pixel, widened or narrowed to 8 bits.
struct Channel {
    int shift = 0;
    int bits = 0;
    uint32_t mask = 0;
    bool Set(uint32_t m) {
        mask = m;
        if (m == 0) return true;
        shift = std::countr_zero(m);
        bits = std::popcount(m);
        return (m >> shift) == (bits == 32 ? 0xFFFFFFFFu : (1u << bits) - 1);  // contiguous
    }
    uint8_t Value(uint32_t pixel) const {
        if (!mask) return 0;
        uint32_t v = (pixel & mask) >> shift;
        if (bits >= 8) return static_cast<uint8_t>(v >> (bits - 8));
        uint32_t top = (1u << bits) - 1;
        return static_cast<uint8_t>((v * 255 + top / 2) / top);
    }
};

uint8_t* Reject(uint8_t* block) {
    FreeLockedBlock(block);
    return nullptr;
}

uint8_t* NoRoom(uint8_t* block) {
    NoteLoadFailure(LoadFailure::kTooBig);
    return Reject(block);
}

// 16- and 32-bit rows become 24-bit rows in a new block, bottom row first.
uint8_t* ConvertToTrueColour(uint8_t* block, const BITMAPINFOHEADER& header, const uint8_t* pixels,
                             const Channel channels[3], bool topDown) {
    int64_t width = header.biWidth;
    int64_t height = topDown ? -int64_t(header.biHeight) : header.biHeight;
    uint64_t sourceStride = RowBytes(width, header.biBitCount);
    uint64_t stride = RowBytes(width, 24);
    uint8_t* out = AllocLockedBlock(40 + stride * height);
    if (!out) return NoRoom(block);
    BITMAPINFOHEADER converted = header;
    converted.biSize = 40;
    converted.biHeight = static_cast<LONG>(height);
    converted.biBitCount = 24;
    converted.biCompression = BI_RGB;
    converted.biSizeImage = static_cast<DWORD>(stride * height);
    converted.biClrUsed = 0;
    converted.biClrImportant = 0;
    std::memcpy(out, &converted, 40);
    int bytesPerPixel = header.biBitCount / 8;
    for (int64_t row = 0; row < height; ++row) {
        const uint8_t* from = pixels + sourceStride * (topDown ? height - 1 - row : row);
        uint8_t* to = out + 40 + stride * row;
        for (int64_t x = 0; x < width; ++x, from += bytesPerPixel, to += 3) {
            uint32_t pixel = bytesPerPixel == 2 ? uint32_t(from[0] | from[1] << 8) : Read32(from);
            to[0] = channels[2].Value(pixel);
            to[1] = channels[1].Value(pixel);
            to[2] = channels[0].Value(pixel);
        }
        std::memset(to, 0, stride - 3 * width);
    }
    FreeLockedBlock(block);
    return out;
}

void FlipRows(uint8_t* pixels, uint64_t stride, int64_t height) {
    uint8_t line[4096];
    for (int64_t top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
        uint8_t* a = pixels + stride * top;
        uint8_t* b = pixels + stride * bottom;
        for (uint64_t done = 0; done < stride; done += sizeof line) {
            size_t piece = static_cast<size_t>(std::min<uint64_t>(sizeof line, stride - done));
            std::memcpy(line, a + done, piece);
            std::memcpy(a + done, b + done, piece);
            std::memcpy(b + done, line, piece);
        }
    }
}

}  // namespace

uint8_t* NormaliseBmpBlock(uint8_t* block, uint64_t blockSize, uint64_t pixelOffset) {
    uint32_t headerSize = Read32(block);
    if (headerSize < 16 || headerSize > blockSize) return Reject(block);
    // A header shorter than 40 bytes has zero for the fields it lacks.
    BITMAPINFOHEADER header = {};
    std::memcpy(&header, block, std::min<uint32_t>(headerSize, 40));

    int64_t width = header.biWidth;
    int64_t height = header.biHeight;
    bool topDown = height < 0;
    if (topDown) height = -height;
    if (width < 1 || width > 32767 || height < 1 || height > 32767) return Reject(block);

    int bitCount = header.biBitCount;
    uint32_t compression = header.biCompression;
    bool trueColour = bitCount == 16 || bitCount == 32;
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 24 && !trueColour)
        return Reject(block);
    bool fieldsAfterHeader = false;
    switch (compression) {
    case BI_RGB: break;
    case BI_RLE8: if (bitCount != 8 || topDown) return Reject(block); break;
    case BI_RLE4: if (bitCount != 4 || topDown) return Reject(block); break;
    case kBitFields:  // in OS/2 2.x headers 3 means Huffman coding, which is not supported
        if (!trueColour || !IsWindowsHeaderSize(headerSize)) return Reject(block);
        fieldsAfterHeader = headerSize == 40;
        break;
    default: return Reject(block);
    }

    uint64_t colours = header.biClrUsed;
    if (colours == 0 && bitCount <= 8) colours = 1u << bitCount;
    if (colours > 256) return Reject(block);
    uint64_t tableOffset = uint64_t(headerSize) + (fieldsAfterHeader ? 12 : 0);
    uint64_t tableEnd = tableOffset + 4 * colours;
    if (tableEnd > blockSize) return Reject(block);
    if (pixelOffset < tableEnd) pixelOffset = tableEnd;
    if (pixelOffset >= blockSize) return Reject(block);
    uint64_t available = blockSize - pixelOffset;

    uint64_t stride = RowBytes(width, bitCount);
    uint64_t pixelBytes = stride * uint64_t(height);
    if (compression == BI_RLE8 || compression == BI_RLE4) {
        if (header.biSizeImage == 0) header.biSizeImage = static_cast<DWORD>(available);
        if (header.biSizeImage > available) return Reject(block);
        pixelBytes = header.biSizeImage;
        if (!CheckRunLengthData(block + pixelOffset, pixelBytes, static_cast<int32_t>(width),
                                static_cast<int32_t>(height), bitCount))
            return Reject(block);
    } else {
        // Some writers leave out the last row's padding, which then reads as 0; anything
        // shorter is cut short.
        uint64_t padding = stride - (uint64_t(width) * bitCount + 7) / 8;
        if (pixelBytes > available + padding) return Reject(block);
        if (pixelBytes > available) {
            block = GrowLockedBlock(block, pixelOffset + pixelBytes);
            if (!block) return NoRoom(nullptr);
            blockSize = pixelOffset + pixelBytes;
        }
        if (header.biSizeImage > available) header.biSizeImage = static_cast<DWORD>(pixelBytes);
    }

    if (trueColour) {
        Channel channels[3];  // red, green, blue
        uint32_t masks[3] = {0x7C00, 0x03E0, 0x001F};
        if (bitCount == 32) masks[0] = 0xFF0000, masks[1] = 0xFF00, masks[2] = 0xFF;
        if (compression == kBitFields)
            for (int c = 0; c < 3; ++c) masks[c] = Read32(block + 40 + 4 * c);
        for (int c = 0; c < 3; ++c)
            if (!channels[c].Set(masks[c] & (bitCount == 16 ? 0xFFFFu : 0xFFFFFFFFu))) return Reject(block);
        return ConvertToTrueColour(block, header, block + pixelOffset, channels, topDown);
    }

    header.biSize = 40;
    header.biHeight = static_cast<LONG>(height);
    uint8_t* out = block;
    if (headerSize < 40) {
        // The header grows: the table and rows move up, into a block of their own.
        out = AllocLockedBlock(40 + 4 * colours + pixelBytes);
        if (!out) return NoRoom(block);
        std::memcpy(out + 40, block + tableOffset, 4 * colours);
        std::memcpy(out + 40 + 4 * colours, block + pixelOffset, pixelBytes);
        FreeLockedBlock(block);
    } else {
        // Everything moves down or stays, so ascending moves never overwrite what is to come.
        if (tableOffset != 40) std::memmove(out + 40, out + tableOffset, 4 * colours);
        if (pixelOffset != 40 + 4 * colours)
            std::memmove(out + 40 + 4 * colours, out + pixelOffset, pixelBytes);
    }
    std::memcpy(out, &header, 40);
    if (topDown) FlipRows(out + 40 + 4 * colours, stride, height);
    return out;
}
