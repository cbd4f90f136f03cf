// The state of one GIF decode and the steps that share it: the reader (gif.cpp) walks the
// file's blocks and places rows; the LZW decoder (lzw.cpp) turns the image data into rows.
#pragma once

#include <cstdio>

#include "platform/api.h"

// Results of DecodeGifImage.
enum : int16_t {
    kGifDecoded = 0,
    kGifFileEnded = -1,      // inside the image data, or where the minimum code size should be
    kGifDamaged = -2,        // a code beyond the table, or the data ending before every row
    kGifStoppedByInput = -3, // user input (ErrorState 10)
    kGifNoRowBuffer = -10,
    kGifBadCodeSize = -20,   // minimum code size outside 2 to 9
};

constexpr int kGifTableSize = 4096;
constexpr uint32_t kGifPixelOffset = 1064;  // header and 256 colour entries

struct GifDecoder {
    int16_t width = 0;
    int16_t height = 0;
    uint16_t stride = 0;  // up to 32768, for widths up to 32767
    int16_t row = 0;  // not interlaced: rows placed; interlaced: the picture row (0 = top) next
    uint32_t blockSize = 0;
    uint8_t colours[256][3] = {};  // the global colour table: red, green, blue
    int16_t colourCount = 0;
    FILE* file = nullptr;
    uint8_t* block = nullptr;
    HWND window = 0;               // looked at for user input while rows come
    uint32_t bytesSincePoll = 0;
    bool interlaced = false;

    uint16_t codeSize = 0;
    uint16_t clearCode = 0;
    uint16_t endCode = 0;
    uint16_t firstFreeCode = 0;
    uint16_t nextFreeCode = 0;
    uint16_t codeLimit = 0;
    int16_t bytesLeft = 0;
    int16_t bitsLeft = 0;

    uint8_t suffix[kGifTableSize] = {};
    uint16_t prefix[kGifTableSize] = {};
    uint8_t stack[kGifTableSize] = {};
    uint8_t subBlock[257] = {};
    uint16_t readPosition = 0;
    uint8_t currentByte = 0;
    uint8_t* rowBuffer = nullptr;
    uint32_t position = 0;  // offset into the block of the row placed last
    int16_t pass = 0;       // interlace pass, 0 to 3; 4 once every pass is done
};

int16_t SkipGifExtension(GifDecoder* decoder);
int16_t DecodeGifImage(GifDecoder* decoder);
// The next code (0 to 4095), or a negative value when the data ends (see kGif* above).
int16_t NextLzwCode(GifDecoder* decoder);
// Places one row of width pixels; rows beyond the picture are dropped.
void PutGifRow(const uint8_t* pixels, GifDecoder* decoder);
// Every row of the picture has been placed.
bool AllGifRowsPlaced(const GifDecoder* decoder);
