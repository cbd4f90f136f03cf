// The GIF reader: the first image of a GIF87a or GIF89a file, in the file's global colour
// table, as an 8-bit packed DIB with 256 colour entries. Extensions are skipped unread (no
// transparency, no animation). Layout: "Graphics Interchange Format, Version 89a",
// sections 17 to 24; interlaced rows: appendix E.
#include <cstdlib>
#include <cstring>

#include "pictures/gif_decoder.h"
#include "pictures/picture.h"

namespace {

constexpr int16_t kRowStep[4] = {8, 8, 4, 2};
constexpr int16_t kNextPassFirstRow[3] = {4, 2, 1};
constexpr int kLastPass = 3;

// Only one decode runs at a time: the saver has a single thread.
GifDecoder gDecoder;

bool Skip(FILE* file, int count) {
    for (int i = 0; i < count; ++i)
        if (getc(file) == EOF) return false;
    return true;
}

// A 16-bit value, low byte first; -1 at the end of the file.
int32_t ReadWord(FILE* file) {
    int low = getc(file);
    int high = getc(file);
    if (low == EOF || high == EOF) return -1;
    return low | high << 8;
}

// One row at the output position, its padding cleared.
void PlaceRow(GifDecoder& d, const uint8_t* pixels) {
    std::memcpy(d.block + d.position, pixels, size_t(d.width));
    std::memset(d.block + d.position + d.width, 0, size_t(d.stride - d.width));
}

uint8_t* Fail(FILE* file, uint8_t* block) {
    std::fclose(file);
    FreeLockedBlock(block);
    return nullptr;
}

}  // namespace

int16_t SkipGifExtension(GifDecoder* decoder) {
    int label = getc(decoder->file);
    if (label != 0x01 && label != 0xF9 && label != 0xFE && label != 0xFF) return -1;
    for (;;) {
        int size = getc(decoder->file);
        if (size == EOF) return -1;
        if (size == 0) return 0;
        if (!Skip(decoder->file, size)) return -1;
    }
}

void PutGifRow(const uint8_t* pixels, GifDecoder* decoder) {
    GifDecoder& d = *decoder;
    if (!d.interlaced) {
        if (d.row >= d.height) return;
        // The first row of the file is the top of the picture: the last stored row.
        d.position -= uint32_t(d.stride);
        PlaceRow(d, pixels);
        ++d.row;
        return;
    }
    if (d.pass > kLastPass) return;
    d.position = uint32_t(d.stride) * uint32_t(d.height - 1 - d.row) + kGifPixelOffset;
    PlaceRow(d, pixels);
    d.row = static_cast<int16_t>(d.row + kRowStep[d.pass]);
    // A pass whose first row lies beyond the picture is passed over.
    while (d.row >= d.height) {
        if (d.pass == kLastPass) {
            d.pass = kLastPass + 1;
            return;
        }
        d.row = kNextPassFirstRow[d.pass];
        ++d.pass;
    }
}

bool AllGifRowsPlaced(const GifDecoder* decoder) {
    return decoder->interlaced ? decoder->pass > kLastPass : decoder->row >= decoder->height;
}

uint8_t* ReadGifFile(const char* name, int16_t* width, int16_t* height, HWND window) {
    FILE* file = DosOpenForReading(name);
    if (!file) {
        NoteLoadFailure(LoadFailure::kNotFound);
        return nullptr;
    }
    GifDecoder& d = gDecoder;
    d = GifDecoder{};
    d.file = file;
    d.window = window;

    char signature[6];
    if (std::fread(signature, 1, 6, file) != 6 ||
        (std::memcmp(signature, "GIF87a", 6) != 0 && std::memcmp(signature, "GIF89a", 6) != 0)) {
        NoteLoadFailure(LoadFailure::kNotAPicture);
        return Fail(file, nullptr);
    }
    if (!Skip(file, 4)) return Fail(file, nullptr);  // logical screen size, not used
    int flags = getc(file);
    if (flags == EOF || !(flags & 0x80)) return Fail(file, nullptr);
    d.colourCount = static_cast<int16_t>(2 << (flags & 7));
    if (!Skip(file, 2)) return Fail(file, nullptr);  // background colour, aspect ratio
    if (std::fread(d.colours, 3, size_t(d.colourCount), file) != size_t(d.colourCount))
        return Fail(file, nullptr);

    for (;;) {
        int introducer = getc(file);
        if (introducer == 0x2C) break;
        if (introducer != 0x21 || SkipGifExtension(&d) != 0) return Fail(file, nullptr);
    }

    if (!Skip(file, 4)) return Fail(file, nullptr);  // the image's position, not used
    int32_t imageWidth = ReadWord(file);
    int32_t imageHeight = ReadWord(file);
    // Sizes of 0 or beyond 16 signed bits have no picture to make.
    if (imageWidth <= 0 || imageHeight <= 0 || imageWidth > 32767 || imageHeight > 32767)
        return Fail(file, nullptr);
    d.width = static_cast<int16_t>(imageWidth);
    d.height = static_cast<int16_t>(imageHeight);
    *width = d.width;
    *height = d.height;

    d.stride = static_cast<uint16_t>((imageWidth + 3) & ~3);
    uint64_t blockSize = uint64_t(d.stride) * uint64_t(imageHeight) + kGifPixelOffset;
    d.block = AllocLockedBlock(blockSize);
    if (!d.block) {
        NoteLoadFailure(LoadFailure::kTooBig);
        return Fail(file, nullptr);
    }
    d.blockSize = static_cast<uint32_t>(blockSize);

    int imageFlags = getc(file);
    if (imageFlags == EOF || (imageFlags & 0x80)) return Fail(file, d.block);
    d.interlaced = (imageFlags & 0x40) != 0;

    std::memset(d.block, 0, kGifPixelOffset);
    d.block[14] = 8;
    for (int i = 0; i < d.colourCount; ++i) {
        uint8_t* entry = d.block + 40 + 4 * i;
        entry[0] = d.colours[i][2];
        entry[1] = d.colours[i][1];
        entry[2] = d.colours[i][0];
    }
    int16_t decoded = DecodeGifImage(&d);
    if (decoded < 0) {
        if (decoded == kGifNoRowBuffer) NoteLoadFailure(LoadFailure::kTooBig);
        return Fail(file, d.block);
    }
    getc(file);  // the block terminator; not examined
    std::fclose(file);
    return d.block;
}
