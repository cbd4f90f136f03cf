// JPEG files written marker by marker, in shapes that no encoder makes but that a reader
// must survive: a frame of any declared size whose scans carry no data at all, progressive
// with as many scans as asked. The layout follows ITU-T T.81, annex B.
#pragma once

#include <cstdint>
#include <vector>

namespace samples {

struct EmptyScansJpeg {
    int width = 16;
    int height = 16;
    int components = 1;     // 1 (grey) or 3 (YCbCr, no subsampling)
    bool progressive = true;
    int scans = 1;          // progressive: a DC scan of every component, then AC scans of the first
};

std::vector<uint8_t> make_empty_scans_jpeg(const EmptyScansJpeg& shape);

}  // namespace samples
