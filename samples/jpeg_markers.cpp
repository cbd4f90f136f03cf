// Markers of ITU-T T.81, annex B: SOI, DQT (B.2.4.1), SOF0/SOF2 (B.2.2), DHT (B.2.4.2),
// SOS (B.2.3), EOI. Each scan is followed directly by the next marker, so it has no
// entropy-coded data: a decoder meets the marker at once and fills the scan with zeros.
#include "samples/jpeg_markers.h"

#include <cstddef>

namespace samples {

namespace {

void Put(std::vector<uint8_t>& out, uint8_t code, const std::vector<uint8_t>& body) {
    const size_t length = body.size() + 2;
    out.insert(out.end(), {uint8_t(0xFF), code, uint8_t(length >> 8), uint8_t(length)});
    out.insert(out.end(), body.begin(), body.end());
}

}  // namespace

std::vector<uint8_t> make_empty_scans_jpeg(const EmptyScansJpeg& shape) {
    const int n = shape.components;
    std::vector<uint8_t> out = {0xFF, 0xD8};
    std::vector<uint8_t> quantization(65, 1);
    quantization[0] = 0;  // 8-bit table 0
    Put(out, 0xDB, quantization);
    std::vector<uint8_t> frame = {8, uint8_t(shape.height >> 8), uint8_t(shape.height), uint8_t(shape.width >> 8),
                                  uint8_t(shape.width), uint8_t(n)};
    for (int c = 1; c <= n; ++c) frame.insert(frame.end(), {uint8_t(c), 0x11, 0});
    Put(out, shape.progressive ? 0xC2 : 0xC0, frame);
    // One code of one bit in each table: DC difference 0, and end of block.
    std::vector<uint8_t> tables;
    for (uint8_t table_class : {0x00, 0x10}) {
        tables.push_back(table_class);
        std::vector<uint8_t> counts(16, 0);
        counts[0] = 1;
        tables.insert(tables.end(), counts.begin(), counts.end());
        tables.push_back(0);
    }
    Put(out, 0xC4, tables);
    for (int scan = 0; scan < shape.scans; ++scan) {
        if (scan == 0 || !shape.progressive) {
            std::vector<uint8_t> all = {uint8_t(n)};
            for (int c = 1; c <= n; ++c) all.insert(all.end(), {uint8_t(c), 0x00});
            all.insert(all.end(), {0, uint8_t(shape.progressive ? 0 : 63), 0});
            Put(out, 0xDA, all);
        } else {
            Put(out, 0xDA, {1, 1, 0x00, 1, 63, 0});
        }
    }
    out.insert(out.end(), {0xFF, 0xD9});
    return out;
}

}  // namespace samples
