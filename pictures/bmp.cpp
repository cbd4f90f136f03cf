// The BMP reader: the whole file from offset 14 in one block sized beforehand from the
// directory entry, read in pieces of at most 32768 bytes, looking for user input after every
// megabyte so that a big file does not keep the user waiting; OS/2 core headers are converted
// in place. Layout: "BMP file format" as documented for the Windows 3.x DIB and OS/2 1.x.
#include <cstring>

#include "pictures/bmp_layout.h"
#include "pictures/picture.h"

namespace {

constexpr uint32_t kReadPiece = 32768;
// About a millisecond of reading between looks at the queue: often enough to answer the user
// at once, seldom enough to cost nothing.
constexpr uint64_t kPollEvery = 1 << 20;

uint32_t Read32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }
uint16_t Read16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

// Reads `count` bytes to block + at in pieces; 0 when the file runs short, the block has no
// room for them or user input cuts the load short (ErrorState is then 10).
int ReadInto(HFILE file, uint8_t* block, uint64_t blockSize, uint64_t at, uint64_t count,
             HWND window) {
    if (at > blockSize || count > blockSize - at) return 0;
    uint64_t sincePoll = 0;
    while (count) {
        UINT piece = static_cast<UINT>(count < kReadPiece ? count : kReadPiece);
        if (_lread(file, block + at, piece) != piece) return 0;
        at += piece;
        count -= piece;
        sincePoll += piece;
        if (sincePoll >= kPollEvery) {
            sincePoll = 0;
            if (PollUserInput(window) == 1) return 0;
        }
    }
    return 1;
}

uint8_t* Fail(HFILE file, uint8_t* block) {
    if (file != HFILE_ERROR) _lclose(file);
    FreeLockedBlock(block);
    return nullptr;
}

}  // namespace

int16_t ConvertCoreHeader(uint8_t* block) {
    uint16_t bitCount = Read16(block + 10);
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 24) return 0;
    uint32_t n = bitCount == 24 ? 0 : 1u << bitCount;
    uint8_t entries[256 * 3];
    std::memcpy(entries, block + 12, 3 * n);
    BITMAPINFOHEADER header = {};
    header.biSize = 40;
    header.biWidth = static_cast<int16_t>(Read16(block + 4));
    header.biHeight = static_cast<int16_t>(Read16(block + 6));
    header.biPlanes = Read16(block + 8);
    header.biBitCount = bitCount;
    std::memcpy(block, &header, sizeof header);
    for (uint32_t i = 0; i < n; ++i) {
        block[40 + 4 * i] = entries[3 * i];
        block[41 + 4 * i] = entries[3 * i + 1];
        block[42 + 4 * i] = entries[3 * i + 2];
        block[43 + 4 * i] = 0;
    }
    return 1;
}

uint8_t* ReadBmpFile(const char* name, int16_t* width, int16_t* height, HWND window) {
    HFILE file = _lopen(name, OF_READ | OF_SHARE_DENY_WRITE);
    if (file == HFILE_ERROR) {
        NoteLoadFailure(LoadFailure::kNotFound);
        return nullptr;
    }
    uint8_t fileHeader[14];
    if (_lread(file, fileHeader, 14) != 14 || Read16(fileHeader) != 0x4D42) {
        NoteLoadFailure(LoadFailure::kNotAPicture);
        return Fail(file, nullptr);
    }
    uint8_t sizeField[4];
    if (_lread(file, sizeField, 4) != 4) return Fail(file, nullptr);
    uint32_t headerSize = Read32(sizeField);
    uint32_t offBits = Read32(fileHeader + 10);
    uint16_t offBits16 = static_cast<uint16_t>(offBits);

    FindData entry = {};
    if (DosFindFirst(name, 0, &entry) != DOS_OK || entry.size < 18) return Fail(file, nullptr);
    uint32_t remaining = entry.size - 14;

    uint16_t extra = 0;
    if (headerSize == 12) {
        // The rest of the core header and its colour entries must lie before the rows.
        if (offBits16 < 26) return Fail(file, nullptr);
        extra = static_cast<uint16_t>(static_cast<uint16_t>(offBits16 - 26) / 3 + 28);
    }
    uint64_t blockSize = uint64_t(extra) + remaining;
    uint8_t* block = AllocLockedBlock(blockSize);
    if (!block) {
        NoteLoadFailure(LoadFailure::kTooBig);
        return Fail(file, nullptr);
    }

    uint64_t p = 4;
    remaining -= 4;
    if (headerSize == 12) {
        uint32_t coreBytes = offBits16 - 18u;
        if (coreBytes > remaining || !ReadInto(file, block, blockSize, 4, coreBytes, window))
            return Fail(file, block);
        remaining -= coreBytes;
        p = uint64_t(offBits16) - 14 + extra;
    }
    if (!ReadInto(file, block, blockSize, p, remaining, window)) return Fail(file, block);
    _lclose(file);
    std::memcpy(block, sizeField, 4);

    if (headerSize < 12 || (headerSize > 12 && headerSize < 16)) return Fail(HFILE_ERROR, block);
    uint64_t pixelOffset;
    if (headerSize == 12) {
        // The core colour entries must all have been read before the rows.
        uint16_t bitCount = static_cast<uint16_t>(block[10] | block[11] << 8);
        uint32_t entries = bitCount == 24 ? 0 : bitCount <= 8 ? 1u << bitCount : 0;
        if (offBits16 < 26 + 3 * entries || !ConvertCoreHeader(block)) return Fail(HFILE_ERROR, block);
        pixelOffset = uint64_t(offBits16) - 14 + extra;
    } else {
        // Rows at bfOffBits when it points past the colour table, otherwise right after it
        // (NormaliseBmpBlock finds the table's end from the header).
        pixelOffset = offBits >= 14 ? uint64_t(offBits) - 14 : 0;
    }
    block = NormaliseBmpBlock(block, blockSize, pixelOffset);
    if (!block) return nullptr;

    const auto* info = reinterpret_cast<const BITMAPINFOHEADER*>(block);
    *width = static_cast<int16_t>(info->biWidth);
    *height = static_cast<int16_t>(info->biHeight);
    return block;
}
