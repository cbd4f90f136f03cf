// The inner parts of the colour reduction. The median-cut boxes, over the list of occupied 5-bit colour cells.
// Each box keeps its cells as one contiguous range of the list: a split only ever divides a
// box's cells between the box and its new sibling, so the cells within a box's bounds are
// exactly the cells of its range, and every statistic scans only those.
#pragma once

#include <cstdint>

#include "platform/api.h"

struct ColorBox {
    uint8_t redUpper, redLower;
    uint8_t greenUpper, greenLower;
    uint8_t blueUpper, blueLower;
    uint8_t redCentre, greenCentre, blueCentre;
    uint32_t count;
};

// A colour code: red >> 3 in bits 0 to 4, green >> 3 in bits 5 to 9, blue >> 3 in bits 10 to 14.
inline uint8_t CodeRed(uint16_t code) { return code & 31; }
inline uint8_t CodeGreen(uint16_t code) { return (code >> 5) & 31; }
inline uint8_t CodeBlue(uint16_t code) { return (code >> 10) & 31; }

struct BoxSet {
    ColorBox boxes[256];
    uint16_t* codes;   // the occupied cells, permuted so that each box's cells are one range
    uint16_t* counts;  // their counts, permuted alike
    uint32_t first[256];  // range of box i: first[i] to end[i]
    uint32_t end[256];
};

// Builds the 256 boxes from k listed cells (codes ascending, with their counts).
void SplitBoxes(BoxSet& set, uint32_t k);
uint32_t CountBox(const BoxSet& set, int i);
void ShrinkBox(BoxSet& set, int i);
void MeanColor(BoxSet& set, int i);
// Writes each listed code's box index into `map` (indexed by colour code).
void AssignBoxes(const BoxSet& set, uint16_t* map);
// The box centres, one array per channel, so that all 256 distances are formed side by side.
struct BoxCentres {
    int16_t red[256], green[256], blue[256];
};
void GatherCentres(const ColorBox* boxes, BoxCentres& centres);
// The palette index whose box centre lies nearest to the code; the lowest index wins a tie.
uint16_t NearestEntry(const BoxCentres& centres, uint16_t code);

// The input looks of the two passes: PollUserInput for `window`, once per
// kPixelsPerInputLook pixels; none without a window.
struct InputWatch {
    HWND window = 0;
    uint64_t pixels = 0;
    // 1 when input has come, looked at after a row of `width` pixels.
    int16_t InputAfterRow(int32_t width);
};

// The two passes over the pixels, apart so that tests can reach them. Each returns 0 when
// input ended it.
// Adds one to each colour code's counter, stopping at 65535.
int16_t CountColours(const uint8_t* source, uint64_t stride, int32_t width, int32_t height, uint16_t* histogram,
                     InputWatch* watch = nullptr);
// Maps every 24-bit pixel through `map`, colour code to palette index (0 means not yet mapped:
// looked up with NearestEntry and stored), into `output`, diffusing each pixel's error into
// the source as it goes. 0 when its scratch row cannot be had (nothing changed then) and
// when input ended it (rows already mapped have changed the source).
int16_t MapPixels(uint8_t* source, uint64_t stride24, uint8_t* output, uint64_t stride8, int32_t width,
                  int32_t height, uint8_t* map, const ColorBox* boxes, InputWatch* watch = nullptr);
