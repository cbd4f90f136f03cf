// The orientation a camera records in a JPEG's EXIF block (an APP1 marker).
#pragma once

#include <cstdint>

// Orientation 1 to 8 from the data of an APP1 marker ("Exif\0\0" and a TIFF structure);
// 1 (as stored) when the marker holds no orientation, or offsets that do not fit in it.
int16_t ExifOrientation(const uint8_t* data, uint32_t length);

// Orientations 5 to 8 turn the picture by a quarter: width and height trade places.
inline bool SwapsSides(int16_t orientation) { return orientation >= 5 && orientation <= 8; }
