// Checks and normalisation of a BMP file's block after it has been read: what the reader
// keeps as stored is checked against the block's size before anything downstream trusts it,
// and turned into the one layout the presentation expects (40-byte header, colour table,
// bottom-up rows of 1, 4, 8 or 24 bits, RLE data bounded by biSizeImage).
#pragma once

#include <cstdint>

// Converts a 12-byte OS/2 core header in place (Picture block layout); 0 when its bit count
// has no colour rule or the block is too small for the converted table.
int16_t ConvertCoreHeader(uint8_t* block);

// `block` holds `blockSize` bytes: a header of at least 16 bytes whose size is in its first
// four bytes, its colour table right after it, and the pixel data at `pixelOffset`. Returns
// the block in the normal layout (the same or a new one) or nullptr, with every block freed.
uint8_t* NormaliseBmpBlock(uint8_t* block, uint64_t blockSize, uint64_t pixelOffset);

// Walks RLE8 (`bitCount` 8) or RLE4 (4) data of `size` bytes for a picture of width x height;
// 1 when every code stays within the data and the picture (runs past a row's end are
// clipped at the width, as the decoder shows them), 0 otherwise.
int16_t CheckRunLengthData(const uint8_t* data, uint64_t size, int32_t width, int32_t height,
                           int bitCount);
