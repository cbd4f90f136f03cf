/*
 * Reduces a full-colour image to a palette and one index byte per pixel, in two ways. median_cut
 * derives the palette from the picture itself, while dither takes a fixed one, such as vga16 or
 * black_and_white, and spreads the error of each choice to neighbouring pixels. Both pick entries
 * through the same weighted colour distance. As indices are single bytes, a palette may hold at
 * most 256 entries.
 */
#include "samples/quantize.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace samples {
namespace {

// Squared differences weighted 3, 4 and 2, so an error in green counts most. For byte-range values
// the largest result is 9 * 255 * 255 = 585225, well within an int.
int distance(const Rgb& a, int r, int g, int b) {
    int dr = a.red - r, dg = a.green - g, db = a.blue - b;
    return dr * dr * 3 + dg * dg * 4 + db * db * 2;
}

int nearest(const std::vector<Rgb>& palette, int r, int g, int b) {
    int best = 0, best_distance = std::numeric_limits<int>::max();
    for (size_t i = 0; i < palette.size(); ++i) {
        int d = distance(palette[i], r, g, b);
        if (d < best_distance) {
            best_distance = d;
            best = static_cast<int>(i);
        }
    }
    return best;
}

// A half-open range of the work vector in median_cut. The boxes together cover that vector without
// overlap, and it must not be resized while they exist.
struct Box {
    std::vector<Rgb>::iterator begin, end;
};

int channel(const Rgb& c, int axis) { return axis == 0 ? c.red : axis == 1 ? c.green : c.blue; }

}  // namespace

Indexed median_cut(const Image& image, int colours) {
    std::vector<Rgb> work = image.pixels;
    std::vector<Box> boxes = {{work.begin(), work.end()}};
    while (static_cast<int>(boxes.size()) < colours) {
        // Split the box with the widest spread along that axis.
        int best_box = -1, best_axis = 0, best_range = 0;
        for (size_t i = 0; i < boxes.size(); ++i) {
            // A single pixel cannot be split into two non-empty halves.
            if (boxes[i].end - boxes[i].begin < 2) continue;
            for (int axis = 0; axis < 3; ++axis) {
                auto [lo, hi] = std::minmax_element(
                    boxes[i].begin, boxes[i].end,
                    [axis](const Rgb& a, const Rgb& b) { return channel(a, axis) < channel(b, axis); });
                int range = channel(*hi, axis) - channel(*lo, axis);
                if (range > best_range) {
                    best_range = range;
                    best_box = static_cast<int>(i);
                    best_axis = axis;
                }
            }
        }
        // No box has any spread left, so the picture has fewer distinct colours than asked for and
        // the palette stays shorter.
        if (best_box < 0) break;
        Box box = boxes[best_box];
        auto middle = box.begin + (box.end - box.begin) / 2;
        // A partial sort is enough: nothing left of the middle exceeds it on the chosen axis. Five
        // pixels split into 2 and 3, so neither half is empty and the averages below have
        // something to divide by.
        std::nth_element(box.begin, middle, box.end, [best_axis](const Rgb& a, const Rgb& b) {
            return channel(a, best_axis) < channel(b, best_axis);
        });
        boxes[best_box] = {box.begin, middle};
        boxes.push_back({middle, box.end});
    }

    Indexed result;
    for (const Box& box : boxes) {
        double r = 0, g = 0, b = 0;
        for (auto it = box.begin; it != box.end; ++it) {
            r += it->red;
            g += it->green;
            b += it->blue;
        }
        double n = static_cast<double>(box.end - box.begin);
        result.palette.push_back({static_cast<uint8_t>(std::lround(r / n)),
                                  static_cast<uint8_t>(std::lround(g / n)),
                                  static_cast<uint8_t>(std::lround(b / n))});
    }
    // Nearest entry per colour, cached on 5 bits a channel.
    std::vector<int16_t> cache(32768, -1);
    result.indices.resize(image.pixels.size());
    for (size_t i = 0; i < image.pixels.size(); ++i) {
        const Rgb& c = image.pixels[i];
        // Colours that agree in the top five bits of each channel share a slot, and the first one
        // met decides the entry for the rest. (255, 128, 7) gives 31 << 10 | 16 << 5 | 0 = 32256.
        int key = (c.red >> 3) << 10 | (c.green >> 3) << 5 | (c.blue >> 3);
        if (cache[key] < 0)
            cache[key] = static_cast<int16_t>(nearest(result.palette, c.red, c.green, c.blue));
        result.indices[i] = static_cast<uint8_t>(cache[key]);
    }
    return result;
}

Indexed dither(const Image& image, const std::vector<Rgb>& palette) {
    Indexed result;
    result.palette = palette;
    result.indices.resize(image.pixels.size());
    int w = image.width;
    // Errors are kept in sixteenths. Pixel x owns slot x + 1, so its left and right neighbours
    // exist as slots even at the edges.
    std::vector<std::array<int, 3>> error_row(w + 2), next_row(w + 2);
    for (int y = 0; y < image.height; ++y) {
        std::fill(next_row.begin(), next_row.end(), std::array<int, 3>{0, 0, 0});
        for (int x = 0; x < w; ++x) {
            const Rgb& c = image.at(x, y);
            int want[3] = {c.red + error_row[x + 1][0] / 16, c.green + error_row[x + 1][1] / 16,
                           c.blue + error_row[x + 1][2] / 16};
            // Clamping before the error is taken keeps it from piling up where the palette cannot
            // reach a colour.
            for (int& v : want) v = std::clamp(v, 0, 255);
            int index = nearest(palette, want[0], want[1], want[2]);
            result.indices[static_cast<size_t>(y) * w + x] = static_cast<uint8_t>(index);
            const Rgb& got = palette[index];
            int err[3] = {want[0] - got.red, want[1] - got.green, want[2] - got.blue};
            for (int k = 0; k < 3; ++k) {
                // The shares 7, 3, 5 and 1 add up to 16. An error of 32 passes on 14 to the right,
                // and 6, 10 and 2 to the row below.
                error_row[x + 2][k] += err[k] * 7;
                next_row[x][k] += err[k] * 3;
                next_row[x + 1][k] += err[k] * 5;
                next_row[x + 2][k] += err[k];
            }
        }
        // The errors gathered for the row below become current; the old row is cleared at the top
        // of the loop.
        std::swap(error_row, next_row);
    }
    return result;
}

std::vector<Rgb> vga16() {
    return {{0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
            {0, 0, 128},     {128, 0, 128}, {0, 128, 128}, {192, 192, 192},
            {128, 128, 128}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
            {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
}

std::vector<Rgb> black_and_white() { return {{0, 0, 0}, {255, 255, 255}}; }

}  // namespace samples
