// The GIF variant of LZW: codes of 3 to 12 bits, least significant bit first, packed into
// data sub-blocks of up to 255 bytes; a clear code resets the code size, an end code ends
// the image. Strings are rebuilt backwards through the prefix and suffix tables onto an
// explicit stack, so no memory per pixel is needed beyond the picture. "Graphics
// Interchange Format, Version 89a", section 22 and appendix F.
#include <cstdlib>
#include <cstring>

#include "pictures/gif_decoder.h"
#include "pictures/picture.h"

namespace {

constexpr uint16_t kCodeMask[13] = {0,     0x1,   0x3,   0x7,   0xF,   0x1F,  0x3F,
                                    0x7F,  0xFF,  0x1FF, 0x3FF, 0x7FF, 0xFFF};
constexpr uint16_t kLargestCodeSize = 12;
// About a millisecond of decoding between looks at the queue, as the BMP reader reads.
constexpr uint32_t kPollEvery = 1u << 20;

// The data ran out: a file that ends is an error; a block terminator (a sub-block of size
// 0) before the end code ends the image when every row is there, as some encoders leave
// the end code out, and is damage otherwise.
int16_t DataEnded(const GifDecoder& d, bool fileEnded) {
    if (fileEnded) return kGifFileEnded;
    return AllGifRowsPlaced(&d) ? static_cast<int16_t>(d.endCode) : int16_t(kGifDamaged);
}

// Starts the next sub-block; false when there is none (see DataEnded).
bool NextSubBlock(GifDecoder& d, bool& fileEnded) {
    int size = getc(d.file);
    fileEnded = size == EOF;
    if (size == EOF || size == 0) return false;
    if (std::fread(d.subBlock, 1, size_t(size), d.file) != size_t(size)) {
        fileEnded = true;
        return false;
    }
    d.readPosition = 0;
    d.bytesLeft = static_cast<int16_t>(size);
    return true;
}

}  // namespace

int16_t NextLzwCode(GifDecoder* decoder) {
    GifDecoder& d = *decoder;
    bool fileEnded = false;
    if (d.bitsLeft == 0) {
        if (d.bytesLeft <= 0 && !NextSubBlock(d, fileEnded)) return DataEnded(d, fileEnded);
        d.currentByte = d.subBlock[d.readPosition++];
        d.bitsLeft = 8;
        --d.bytesLeft;
    }
    uint32_t value = uint32_t(d.currentByte) >> (8 - d.bitsLeft);
    while (d.codeSize > d.bitsLeft) {
        if (d.bytesLeft <= 0 && !NextSubBlock(d, fileEnded)) return DataEnded(d, fileEnded);
        d.currentByte = d.subBlock[d.readPosition++];
        value |= uint32_t(d.currentByte) << d.bitsLeft;
        d.bitsLeft = static_cast<int16_t>(d.bitsLeft + 8);
        --d.bytesLeft;
    }
    d.bitsLeft = static_cast<int16_t>(d.bitsLeft - d.codeSize);
    return static_cast<int16_t>(value & kCodeMask[d.codeSize]);
}

int16_t DecodeGifImage(GifDecoder* decoder) {
    GifDecoder& d = *decoder;
    int minimum = getc(d.file);
    if (minimum == EOF) return kGifFileEnded;
    if (minimum < 2 || minimum > 9) return kGifBadCodeSize;

    const uint16_t resetCodeSize = static_cast<uint16_t>(minimum + 1);
    const uint16_t resetLimit = static_cast<uint16_t>(1u << (minimum + 1));
    d.clearCode = static_cast<uint16_t>(1u << minimum);
    d.endCode = static_cast<uint16_t>(d.clearCode + 1);
    d.firstFreeCode = d.nextFreeCode = static_cast<uint16_t>(d.clearCode + 2);
    d.codeSize = resetCodeSize;
    d.codeLimit = resetLimit;
    d.bytesLeft = d.bitsLeft = 0;
    d.row = 0;
    d.pass = 0;
    d.position = d.blockSize;

    // A stream need not begin with a clear code; its first code then defines an entry with
    // prefix 0 like any later one.
    uint16_t oldCode = 0;
    uint8_t firstPixel = 0;
    d.rowBuffer = static_cast<uint8_t*>(std::calloc(size_t(d.width) + 1, 1));
    if (!d.rowBuffer) return kGifNoRowBuffer;
    uint8_t* row = d.rowBuffer;
    const int width = d.width;
    int filled = 0;
    int16_t result = kGifDecoded;

    for (;;) {
        int16_t k = NextLzwCode(&d);
        if (k < 0) {
            result = k;
            break;
        }
        if (k == d.endCode) break;
        int depth = 0;
        if (k == d.clearCode) {
            d.codeSize = resetCodeSize;
            d.nextFreeCode = d.firstFreeCode;
            d.codeLimit = resetLimit;
            do k = NextLzwCode(&d);
            while (k == d.clearCode);
            if (k < 0) {
                result = k;
                break;
            }
            if (k == d.endCode) break;
            // Right after a clear code only pixel values are defined: a code from the next
            // free one up has no string yet, is read as colour 0, and the decoding goes on.
            if (k >= d.nextFreeCode) k = 0;
            oldCode = uint16_t(k);
            firstPixel = uint8_t(k);
            d.stack[depth++] = uint8_t(k);
        } else {
            int code = k;
            // A code beyond the one being defined has no string: the data is damaged.
            if (code > d.nextFreeCode) {
                result = kGifDamaged;
                break;
            }
            if (code == d.nextFreeCode) {
                code = oldCode;
                d.stack[depth++] = firstPixel;
            }
            // Every entry's prefix is a smaller code, so the walk ends within the table.
            while (code >= d.firstFreeCode) {
                d.stack[depth++] = d.suffix[code];
                code = d.prefix[code];
            }
            d.stack[depth++] = uint8_t(code);
            if (d.nextFreeCode < d.codeLimit) {
                firstPixel = uint8_t(code);
                d.suffix[d.nextFreeCode] = firstPixel;
                d.prefix[d.nextFreeCode] = oldCode;
                ++d.nextFreeCode;
                oldCode = uint16_t(k);
            }
            // A full table (4096 entries at 12 bits) takes no more entries until a clear code.
            if (d.nextFreeCode >= d.codeLimit && d.codeSize < kLargestCodeSize) {
                d.codeLimit = static_cast<uint16_t>(d.codeLimit * 2);
                ++d.codeSize;
            }
        }
        while (depth > 0) {
            int count = depth < width - filled ? depth : width - filled;
            for (int i = 0; i < count; ++i) row[filled++] = d.stack[--depth];
            if (filled == width) {
                PutGifRow(row, &d);
                filled = 0;
                d.bytesSincePoll += d.stride;
            }
        }
        if (d.bytesSincePoll >= kPollEvery) {
            d.bytesSincePoll = 0;
            if (PollUserInput(d.window)) {
                result = kGifStoppedByInput;
                break;
            }
        }
    }
    if (result == kGifDecoded) {
        // A last row that the end code cuts short, and the rows the data never reaches,
        // show colour 0 rather than whatever the memory held.
        if (filled > 0) {
            std::memset(row + filled, 0, size_t(width - filled));
            PutGifRow(row, &d);
        }
        std::memset(row, 0, size_t(width));
        while (!AllGifRowsPlaced(&d)) PutGifRow(row, &d);
    }
    std::free(d.rowBuffer);
    d.rowBuffer = nullptr;
    return result;
}
