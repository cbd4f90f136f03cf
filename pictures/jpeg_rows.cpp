#include "pictures/jpeg_rows.h"

#include <cstddef>
#include <cstring>

#include "pictures/exif.h"

namespace {

// Where pixel 0 of decoded row y lands and how far each next pixel of the row is from the
// one before. The block stores the bottom row first, so "down" in the picture is -stride.
struct RowPath {
    uint8_t* first;
    ptrdiff_t step;
};

RowPath PathOf(const JpegRowLayout& layout, int16_t y, int bytesPerPixel) {
    const ptrdiff_t stride = ptrdiff_t(layout.stride), pixel = bytesPerPixel;
    const int w = layout.decodedWidth, h = layout.decodedHeight;
    const int shownHeight = ShownHeight(layout);
    // The start of shown row r (0 = top), and of column c within a row.
    auto at = [&](int column, int row) { return layout.pixels + (shownHeight - 1 - row) * stride + column * pixel; };
    switch (layout.orientation) {
    case 2: return {at(w - 1, y), -pixel};               // mirrored left to right
    case 3: return {at(w - 1, h - 1 - y), -pixel};       // turned half round
    case 4: return {at(0, h - 1 - y), pixel};            // mirrored top to bottom
    case 5: return {at(y, 0), -stride};                  // mirrored along the diagonal
    case 6: return {at(h - 1 - y, 0), -stride};          // turned a quarter clockwise
    case 7: return {at(h - 1 - y, w - 1), stride};       // mirrored along the other diagonal
    case 8: return {at(y, w - 1), stride};               // turned a quarter anticlockwise
    default: return {at(0, y), pixel};
    }
}

uint8_t Ink(unsigned a, unsigned b) { return uint8_t((a * b + 127) / 255); }

}  // namespace

int16_t ShownWidth(const JpegRowLayout& layout) {
    return SwapsSides(layout.orientation) ? layout.decodedHeight : layout.decodedWidth;
}

int16_t ShownHeight(const JpegRowLayout& layout) {
    return SwapsSides(layout.orientation) ? layout.decodedWidth : layout.decodedHeight;
}

void PlaceJpegRow(const JpegRowLayout& layout, const uint8_t* samples, int16_t y) {
    const int w = layout.decodedWidth;
    const bool indices = layout.samples == JpegSamples::kIndices;
    RowPath path = PathOf(layout, y, indices ? 1 : 3);
    if (layout.orientation == 1 && indices) {
        std::memcpy(path.first, samples, size_t(w));
        return;
    }
    uint8_t* out = path.first;
    switch (layout.samples) {
    case JpegSamples::kIndices:
        for (int x = 0; x < w; ++x, out += path.step) *out = samples[x];
        break;
    case JpegSamples::kRgb:
        for (int x = 0; x < w; ++x, out += path.step, samples += 3) {
            out[0] = samples[2];
            out[1] = samples[1];
            out[2] = samples[0];
        }
        break;
    case JpegSamples::kCmyk:
        for (int x = 0; x < w; ++x, out += path.step, samples += 4) {
            unsigned white = 255u - samples[3];
            out[0] = Ink(255u - samples[2], white);
            out[1] = Ink(255u - samples[1], white);
            out[2] = Ink(255u - samples[0], white);
        }
        break;
    case JpegSamples::kInvertedCmyk:
        for (int x = 0; x < w; ++x, out += path.step, samples += 4) {
            out[0] = Ink(samples[2], samples[3]);
            out[1] = Ink(samples[1], samples[3]);
            out[2] = Ink(samples[0], samples[3]);
        }
        break;
    }
}
