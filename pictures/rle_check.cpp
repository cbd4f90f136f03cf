// A walk over BMP run-length data (RLE8 and RLE4 as the Windows 3.x DIB format defines them)
// that decodes nothing but proves every code stays inside the data and the picture.
#include "pictures/bmp_layout.h"

int16_t CheckRunLengthData(const uint8_t* data, uint64_t size, int32_t width, int32_t height,
                           int bitCount) {
    // RLE4 encoders round runs up to whole bytes, so an odd width may get one pixel more.
    int64_t rowLimit = width + (bitCount == 4 ? (width & 1) : 0);
    int64_t x = 0, y = 0;
    uint64_t i = 0;
    while (i + 2 <= size) {
        uint8_t first = data[i], second = data[i + 1];
        i += 2;
        if (first > 0) {
            if (y >= height || x + first > rowLimit) return 0;
            x += first;
            continue;
        }
        switch (second) {
        case 0:  // end of line
            x = 0;
            if (++y > height) return 0;
            break;
        case 1:  // end of bitmap
            return 1;
        case 2:  // delta
            if (i + 2 > size) return 0;
            x += data[i];
            y += data[i + 1];
            i += 2;
            if (x > rowLimit || y > height) return 0;
            break;
        default: {  // absolute run, padded to a 16-bit boundary
            uint64_t bytes = bitCount == 8 ? second : (second + 1u) / 2;
            if (i + bytes > size || y >= height || x + second > rowLimit) return 0;
            x += second;
            i += bytes + (bytes & 1);
            if (i > size) i = size;
            break;
        }
        }
    }
    // Data that simply ends leaves the rest of the picture unset, which is harmless.
    return 1;
}
