/*
 * Divides the occupied colour cells into 256 boxes by median cut and finds the box centre nearest
 * to a colour. SplitBoxes puts the whole list in box 0, then 255 times lets ChooseBox pick a box,
 * cuts it at its centre, reorders its range of the list and has ShrinkBox tighten both halves. The
 * cuts use midpoints, so MeanColor, which replaces them by weighted means, has to run after the
 * last split. AssignBoxes reads the finished ranges, and GatherCentres copies the centres for
 * NearestEntry.
 */
#include "pictures/color_boxes.h"

#include <utility>

namespace {

// Wraps when the lower bound lies above the upper: the bounds 31 and 0 of an empty box give 225.
uint8_t Extent(uint8_t upper, uint8_t lower) { return static_cast<uint8_t>(upper - lower); }

// A box of one cell has no extent on any axis and cannot be divided further.
bool Qualifies(const ColorBox& box) {
    return Extent(box.redUpper, box.redLower) > 0 || Extent(box.greenUpper, box.greenLower) > 0 ||
           Extent(box.blueUpper, box.blueLower) > 0;
}

// Both bounds belong to the box, hence the + 1: red 4 to 9, green 3 to 3 and blue 3 to 4 make 6 x
// 1 x 2 = 12 cells.
uint32_t Volume(const ColorBox& box) {
    return (Extent(box.redUpper, box.redLower) + 1u) * (Extent(box.greenUpper, box.greenLower) + 1u) *
           (Extent(box.blueUpper, box.blueLower) + 1u);
}

int ChooseBox(const BoxSet& set, int i) {
    int chosen = 0;
    // Only a strictly larger value replaces the choice, so the lowest index wins a tie; when no
    // value exceeds 0 the answer is box 0.
    uint32_t best = 0;
    for (int j = 0; j < i; ++j) {
        const ColorBox& box = set.boxes[j];
        if (!Qualifies(box)) continue;
        // The first 127 splits go to the box with the highest count, later ones to the box
        // spanning the most cells.
        uint32_t value = i < 128 ? box.count : Volume(box);
        if (value > best) best = value, chosen = j;
    }
    return chosen;
}

}  // namespace

uint32_t CountBox(const BoxSet& set, int i) {
    uint32_t sum = 0;
    for (uint32_t e = set.first[i]; e < set.end[i]; ++e) sum += set.counts[e];
    return sum;
}

void ShrinkBox(BoxSet& set, int i) {
    ColorBox& box = set.boxes[i];
    if (box.redLower == box.redUpper && box.greenLower == box.greenUpper && box.blueLower == box.blueUpper) {
        box.redCentre = box.redLower;
        box.greenCentre = box.greenLower;
        box.blueCentre = box.blueLower;
        return;
    }
    // Reversed start values let the first cell set both bounds. An empty range keeps them, which
    // gives the centre 15.
    uint8_t redLow = 31, redHigh = 0, greenLow = 31, greenHigh = 0, blueLow = 31, blueHigh = 0;
    for (uint32_t e = set.first[i]; e < set.end[i]; ++e) {
        uint16_t code = set.codes[e];
        uint8_t r = CodeRed(code), g = CodeGreen(code), b = CodeBlue(code);
        if (r < redLow) redLow = r;
        if (r > redHigh) redHigh = r;
        if (g < greenLow) greenLow = g;
        if (g > greenHigh) greenHigh = g;
        if (b < blueLow) blueLow = b;
        if (b > blueHigh) blueHigh = b;
    }
    box.redLower = redLow, box.redUpper = redHigh;
    box.greenLower = greenLow, box.greenUpper = greenHigh;
    box.blueLower = blueLow, box.blueUpper = blueHigh;
    box.redCentre = static_cast<uint8_t>((redHigh + redLow) / 2);
    box.greenCentre = static_cast<uint8_t>((greenHigh + greenLow) / 2);
    box.blueCentre = static_cast<uint8_t>((blueHigh + blueLow) / 2);
}

void MeanColor(BoxSet& set, int i) {
    ColorBox& box = set.boxes[i];
    uint32_t red = 0, green = 0, blue = 0;  // wraps like the 32-bit sums it stands for
    for (uint32_t e = set.first[i]; e < set.end[i]; ++e) {
        uint16_t code = set.codes[e];
        uint32_t count = set.counts[e];
        red += count * CodeRed(code);
        green += count * CodeGreen(code);
        blue += count * CodeBlue(code);
    }
    // An empty box keeps the centre from ShrinkBox; dividing by its count would fail.
    if (box.count == 0) return;
    // Red 4 counted three times and red 9 once give 21 / 4 = 5, where the midpoint was 6.
    box.redCentre = static_cast<uint8_t>(red / box.count);
    box.greenCentre = static_cast<uint8_t>(green / box.count);
    box.blueCentre = static_cast<uint8_t>(blue / box.count);
}

void SplitBoxes(BoxSet& set, uint32_t k) {
    ColorBox& whole = set.boxes[0];
    whole = ColorBox{31, 0, 31, 0, 31, 0, 0, 0, 0, 0};
    set.first[0] = 0;
    set.end[0] = k;
    whole.count = CountBox(set, 0);
    ShrinkBox(set, 0);
    // Runs to the end even when there are fewer than 256 cells: once no box can be divided, new
    // boxes get an empty range and count 0.
    for (int i = 1; i < 256; ++i) {
        int c = ChooseBox(set, i);
        ColorBox& parent = set.boxes[c];
        ColorBox& child = set.boxes[i];
        child = parent;
        uint8_t red = Extent(parent.redUpper, parent.redLower);
        uint8_t green = Extent(parent.greenUpper, parent.greenLower);
        uint8_t blue = Extent(parent.blueUpper, parent.blueLower);
        // The child takes the cells above the middle along the split axis.
        int axis;
        uint8_t middle;
        // The longest axis is cut, red before green before blue on a tie. Bounds are tight, so red
        // 4 to 9 cut at 6 leaves 4 to 6 and 7 to 9, each with at least one cell.
        if (red >= green && red >= blue) {
            axis = 0, middle = parent.redCentre;
            child.redLower = static_cast<uint8_t>(middle + 1), parent.redUpper = middle;
        } else if (green >= blue) {
            axis = 1, middle = parent.greenCentre;
            child.greenLower = static_cast<uint8_t>(middle + 1), parent.greenUpper = middle;
        } else {
            axis = 2, middle = parent.blueCentre;
            child.blueLower = static_cast<uint8_t>(middle + 1), parent.blueUpper = middle;
        }
        uint32_t low = set.first[c], high = set.end[c];
        while (low < high) {
            uint16_t code = set.codes[low];
            uint8_t value = axis == 0 ? CodeRed(code) : axis == 1 ? CodeGreen(code) : CodeBlue(code);
            if (value <= middle) {
                ++low;
            } else {
                // low stays where it is, because the cell swapped in has not been tested yet.
                --high;
                std::swap(set.codes[low], set.codes[high]);
                std::swap(set.counts[low], set.counts[high]);
            }
        }
        // low is now the first cell above the middle. The child must take the parent's old end
        // before that is cut back.
        set.first[i] = low;
        set.end[i] = set.end[c];
        set.end[c] = low;
        child.count = CountBox(set, i);
        parent.count -= child.count;
        ShrinkBox(set, i);
        ShrinkBox(set, c);
    }
}

// Codes outside the list keep what the map held, so the caller has to clear it first.
void AssignBoxes(const BoxSet& set, uint16_t* map) {
    for (int i = 0; i < 256; ++i)
        for (uint32_t e = set.first[i]; e < set.end[i]; ++e) map[set.codes[e]] = static_cast<uint16_t>(i);
}

void GatherCentres(const ColorBox* boxes, BoxCentres& centres) {
    for (int i = 0; i < 256; ++i) {
        centres.red[i] = boxes[i].redCentre;
        centres.green[i] = boxes[i].greenCentre;
        centres.blue[i] = boxes[i].blueCentre;
    }
}

uint16_t NearestEntry(const BoxCentres& centres, uint16_t code) {
    // Every distance at once, then the first smallest: the same entry as walking the boxes
    // in order and keeping only strictly smaller distances. Distances stay below 3 x 31^2.
    const int16_t red = CodeRed(code), green = CodeGreen(code), blue = CodeBlue(code);
    int16_t distance[256];
    for (int i = 0; i < 256; ++i) {
        int16_t r = static_cast<int16_t>(red - centres.red[i]);
        int16_t g = static_cast<int16_t>(green - centres.green[i]);
        int16_t b = static_cast<int16_t>(blue - centres.blue[i]);
        distance[i] = static_cast<int16_t>(r * r + g * g + b * b);
    }
    // Above the largest possible distance, 3 x 961 = 2883, so the first entry always replaces it.
    int16_t best = 3072;
    for (int i = 0; i < 256; ++i) best = distance[i] < best ? distance[i] : best;
    for (int i = 0; i < 256; ++i)
        if (distance[i] == best) return static_cast<uint16_t>(i);
    return 0;
}
