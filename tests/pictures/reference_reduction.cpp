/*
 * Reduces a 24-bit picture to 256 colours with a table and dithered 8-bit pixels. The picture is
 * first counted into a histogram of 15-bit colours, whose used entries become the lists in State;
 * Split then cuts the colour cube into 256 boxes over those lists. ReferenceReduce averages each
 * box into a table entry, maps colours to boxes and spreads each pixel's error to its neighbours.
 * The order of cuts, the ties and the integer rounding all decide the resulting bytes, so none may
 * be changed alone.
 */
#include "reference_reduction.h"

#include <algorithm>

namespace {

// Limits are inclusive and run from 0 to 31. U is the upper limit, L the lower and C the centre,
// later the average. Split fills the first box by position, so the field order matters.
struct Box {
    uint8_t rU, rL, gU, gL, bU, bL, rC, gC, bC;
    uint32_t count;
};

struct State {
    // The two lists run in parallel: counts[e] is the number of pixels of colour codes[e].
    std::vector<uint16_t> codes, counts;
    Box boxes[256];
};

int R(uint16_t c) { return c & 31; }
int G(uint16_t c) { return (c >> 5) & 31; }
int B(uint16_t c) { return (c >> 10) & 31; }

bool Inside(const Box& x, uint16_t c) {
    return x.rL <= R(c) && R(c) <= x.rU && x.gL <= G(c) && G(c) <= x.gU && x.bL <= B(c) && B(c) <= x.bU;
}

uint32_t CountBox(State& s, int i) {
    uint32_t sum = 0;
    for (size_t e = 0; e < s.codes.size(); ++e)
        if (Inside(s.boxes[i], s.codes[e])) sum += s.counts[e];
    return sum;
}

// Pulls the limits in to the colours really inside and sets the centre half-way, rounded down. A
// box without colours ends with lower 31 and upper 0, so Inside finds nothing in it.
void ShrinkBox(State& s, int i) {
    Box& x = s.boxes[i];
    if (x.rL == x.rU && x.gL == x.gU && x.bL == x.bU) {
        x.rC = x.rL, x.gC = x.gL, x.bC = x.bL;
        return;
    }
    int rl = 31, ru = 0, gl = 31, gu = 0, bl = 31, bu = 0;
    for (uint16_t c : s.codes) {
        if (!Inside(x, c)) continue;
        rl = std::min(rl, R(c)), ru = std::max(ru, R(c));
        gl = std::min(gl, G(c)), gu = std::max(gu, G(c));
        bl = std::min(bl, B(c)), bu = std::max(bu, B(c));
    }
    x.rL = uint8_t(rl), x.rU = uint8_t(ru), x.gL = uint8_t(gl), x.gU = uint8_t(gu), x.bL = uint8_t(bl), x.bU = uint8_t(bu);
    x.rC = uint8_t((ru + rl) / 2), x.gC = uint8_t((gu + gl) / 2), x.bC = uint8_t((bu + bl) / 2);
}

// The result wraps in a byte: an empty box's 0 - 31 gives 225.
uint8_t Ext(uint8_t u, uint8_t l) { return uint8_t(u - l); }

void Split(State& s) {
    s.boxes[0] = Box{31, 0, 31, 0, 31, 0, 0, 0, 0, 0};
    s.boxes[0].count = CountBox(s, 0);
    ShrinkBox(s, 0);
    for (int i = 1; i < 256; ++i) {
        int c = 0;
        uint32_t best = 0;
        for (int j = 0; j < i; ++j) {
            const Box& x = s.boxes[j];
            uint8_t er = Ext(x.rU, x.rL), eg = Ext(x.gU, x.gL), eb = Ext(x.bU, x.bL);
            if (er == 0 && eg == 0 && eb == 0) continue;
            // The first 127 cuts go to the box with the most pixels, the other 128 to the one with
            // the largest volume. On a tie the lower index wins, because only a greater value
            // replaces the best.
            uint32_t v = i < 128 ? x.count : (er + 1u) * (eg + 1u) * (eb + 1u);
            if (v > best) best = v, c = j;
        }
        s.boxes[i] = s.boxes[c];
        Box& p = s.boxes[c];
        Box& n = s.boxes[i];
        uint8_t er = Ext(p.rU, p.rL), eg = Ext(p.gU, p.gL), eb = Ext(p.bU, p.bL);
        // Cuts the longest side after its centre, with red before green before blue on ties. Red
        // limits 4 to 11 have centre 7, so the old box keeps 4 to 7 and the new one gets 8 to 11.
        if (er >= eg && er >= eb) n.rL = uint8_t(p.rC + 1), p.rU = p.rC;
        else if (eg >= eb) n.gL = uint8_t(p.gC + 1), p.gU = p.gC;
        else n.bL = uint8_t(p.bC + 1), p.bU = p.bC;
        n.count = CountBox(s, i);
        // The halves share no colour, so the old box's count is what the new one did not take.
        p.count -= n.count;
        ShrinkBox(s, i);
        ShrinkBox(s, c);
    }
}

int Clamp(int v) { return v < 0 ? 0 : v > 255 ? 255 : v; }

}  // namespace

ReferenceResult ReferenceReduce(std::vector<uint8_t> source, int width, int height) {
    size_t stride24 = (size_t(width) * 3 + 3) & ~size_t(3), stride8 = (size_t(width) + 3) & ~size_t(3);
    std::vector<uint16_t> histogram(32768, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint8_t* p = &source[y * stride24 + 3 * x];
            uint16_t code = uint16_t((p[2] >> 3) | (p[1] >> 3) << 5 | (p[0] >> 3) << 10);
            // Stops at 65535, since wrapping to 0 would drop the colour from the list.
            if (histogram[code] != 65535) ++histogram[code];
        }
    State s;
    for (int code = 0; code < 32768; ++code)
        if (histogram[code]) s.codes.push_back(uint16_t(code)), s.counts.push_back(histogram[code]);
    Split(s);
    for (int i = 0; i < 256; ++i) {
        uint32_t r = 0, g = 0, b = 0;
        for (size_t e = 0; e < s.codes.size(); ++e)
            if (Inside(s.boxes[i], s.codes[e])) r += s.counts[e] * R(s.codes[e]), g += s.counts[e] * G(s.codes[e]), b += s.counts[e] * B(s.codes[e]);
        // The average replaces the half-way centre, rounded down. The test avoids a division by
        // zero for empty boxes, which keep their centre.
        if (s.boxes[i].count) s.boxes[i].rC = uint8_t(r / s.boxes[i].count), s.boxes[i].gC = uint8_t(g / s.boxes[i].count), s.boxes[i].bC = uint8_t(b / s.boxes[i].count);
    }
    std::vector<uint16_t> map(32768, 0);
    for (uint16_t code : s.codes)
        for (int i = 0; i < 256; ++i)
            if (Inside(s.boxes[i], code)) {
                map[code] = uint16_t(i);
                break;
            }
    ReferenceResult result;
    for (int i = 0; i < 256; ++i)
        result.table.insert(result.table.end(), {uint8_t(s.boxes[i].bC * 8), uint8_t(s.boxes[i].gC * 8), uint8_t(s.boxes[i].rC * 8), 0});
    result.pixels.assign(stride8 * height, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* p = &source[y * stride24 + 3 * x];
            uint16_t code = uint16_t((p[2] >> 3) | (p[1] >> 3) << 5 | (p[0] >> 3) << 10);
            // Zero stands both for box 0 and for a colour not mapped yet, such as one that arises
            // only from spread errors. Both go through the nearest-entry search, so a colour
            // counted in box 0 may end up with another entry.
            if (map[code] == 0) {
                // The largest possible distance is 3 * 31 * 31 = 2883, so some entry is always
                // found below 3072. The early exits only save work, as the sum can only grow.
                int best = 3072, found = 0;
                for (int i = 0; i < 256; ++i) {
                    const Box& x2 = s.boxes[i];
                    int d = (R(code) - x2.rC) * (R(code) - x2.rC);
                    if (d >= best) continue;
                    d += (G(code) - x2.gC) * (G(code) - x2.gC);
                    if (d >= best) continue;
                    d += (B(code) - x2.bC) * (B(code) - x2.bC);
                    if (d < best) best = d, found = i;
                }
                map[code] = uint16_t(found);
            }
            int entry = map[code];
            result.pixels[y * stride8 + x] = uint8_t(entry);
            // The first and last columns and the last stored row pass no error on, as the steps
            // below write to the pixel on each side and to the next row.
            if (!(x > 0 && x < width - 1 && y < height - 1)) continue;
            const Box& box = s.boxes[entry];
            int16_t errors[3] = {int16_t(p[0] - 8 * box.bC), int16_t(p[1] - 8 * box.gC), int16_t(p[2] - 8 * box.rC)};
            for (int ch = 0; ch < 3; ++ch) {
                int e = errors[ch];
                if (!e) continue;
                uint8_t* up = p + stride24;
                // The shares are 7, 5, 1 and 3 sixteenths, each rounded down: an error of 10
                // passes on 4, 3, 0 and 1. The right-hand pixel is changed before its own code is
                // read.
                p[3 + ch] = uint8_t(Clamp(p[3 + ch] + ((7 * e) >> 4)));
                up[ch] = uint8_t(Clamp(up[ch] + ((5 * e) >> 4)));
                up[3 + ch] = uint8_t(Clamp(up[3 + ch] + (e >> 4)));
                up[ch - 3] = uint8_t(Clamp(up[ch - 3] + ((3 * e) >> 4)));
            }
        }
    return result;
}
