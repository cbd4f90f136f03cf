/*
 * Builds pixel regions and combines them with boolean operations. Shapes are assembled from top to
 * bottom as bands, and combine cuts both operands at all their band edges, then merges the x-spans
 * within each slice. The queries rely on bands and spans being sorted and on no band having an
 * empty span list, which rectangle and append ensure.
 */
#include "region.h"

#include <algorithm>
#include <cmath>

namespace glim::gdi {

Rect Rect::intersect(const Rect& other) const {
    Rect result{std::max(left, other.left), std::max(top, other.top),
                std::min(right, other.right), std::min(bottom, other.bottom)};
    // Disjoint inputs would give reversed edges; they are replaced by the all-zero rectangle.
    if (result.empty()) return {};
    return result;
}

Region Region::rectangle(const Rect& rect) {
    Region region;
    if (!rect.empty()) region.bands_.push_back({rect.top, rect.bottom, {{rect.left, rect.right}}});
    return region;
}

// Each row is tested at its centre, y + 0.5, and yields at most one span. For the box 0,0,4,4 the
// top row has dy = -0.75 and half about 1.32, which gives [1, 3). The two middle rows both give
// [0, 4) and append joins them into one band.
Region Region::ellipse(const Rect& box) {
    Region region;
    if (box.empty()) return region;
    double cx = (box.left + box.right) / 2.0, cy = (box.top + box.bottom) / 2.0;
    double rx = (box.right - box.left) / 2.0, ry = (box.bottom - box.top) / 2.0;
    for (int y = box.top; y < box.bottom; ++y) {
        double dy = (y + 0.5 - cy) / ry;
        if (dy * dy >= 1.0) continue;
        double half = rx * std::sqrt(1.0 - dy * dy);
        // Pixel x has its centre at x + 0.5, hence the shift by 0.5 before rounding inward; the +
        // 1 makes right exclusive.
        int left = static_cast<int>(std::ceil(cx - half - 0.5));
        int right = static_cast<int>(std::floor(cx + half - 0.5)) + 1;
        left = std::max(left, box.left);
        right = std::min(right, box.right);
        if (left < right) region.append(y, y + 1, {{left, right}});
    }
    return region;
}

// Calls must come in ascending row order. Joining a band to an identical one directly above keeps
// the form minimal, so two stacked halves of a rectangle become one band again and complexity
// reports 2 for them.
void Region::append(int top, int bottom, std::vector<Span> spans) {
    if (spans.empty() || top >= bottom) return;
    if (!bands_.empty() && bands_.back().bottom == top && bands_.back().spans == spans) {
        bands_.back().bottom = bottom;
        return;
    }
    bands_.push_back({top, bottom, std::move(spans)});
}

namespace {

bool apply(Region::Op op, bool a, bool b) {
    switch (op) {
    case Region::Op::And: return a && b;
    case Region::Op::Or: return a || b;
    case Region::Op::Xor: return a != b;
    case Region::Op::Diff: return a && !b;
    }
    return false;
}

// The index only moves forward, so x must not decrease between calls and each span list needs its
// own index. A null list stands for an operand with no band in these rows.
bool covers(const std::vector<Region::Span>* spans, size_t& index, int x) {
    if (!spans) return false;
    while (index < spans->size() && (*spans)[index].right <= x) ++index;
    return index < spans->size() && (*spans)[index].left <= x;
}

// Between two neighbouring edges neither operand changes, so testing the left edge decides the
// whole interval. For Diff of [0, 10) and [4, 6) the edges are 0, 4, 6, 10 and the result is [0,
// 4) and [6, 10).
std::vector<Region::Span> combine_spans(const std::vector<Region::Span>* a,
                                        const std::vector<Region::Span>* b, Region::Op op) {
    std::vector<int> edges;
    for (const auto* spans : {a, b}) {
        if (!spans) continue;
        for (const auto& span : *spans) {
            edges.push_back(span.left);
            edges.push_back(span.right);
        }
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    std::vector<Region::Span> result;
    size_t ia = 0, ib = 0;
    for (size_t k = 0; k + 1 < edges.size(); ++k) {
        int x = edges[k];
        bool in_a = covers(a, ia, x), in_b = covers(b, ib, x);
        if (!apply(op, in_a, in_b)) continue;
        // Intervals that touch are joined. Without this, equal rows could have different span
        // lists and append would not merge them.
        if (!result.empty() && result.back().right == x) result.back().right = edges[k + 1];
        else result.push_back({x, edges[k + 1]});
    }
    return result;
}

// The spans of the band covering [y, ...), advancing a cursor through sorted bands.
const std::vector<Region::Span>* band_at(const std::vector<Region::Band>& bands, size_t& index,
                                         int y) {
    while (index < bands.size() && bands[index].bottom <= y) ++index;
    if (index < bands.size() && bands[index].top <= y) return &bands[index].spans;
    return nullptr;
}

}  // namespace

// Applies the sweep of combine_spans to rows: within a slice between neighbouring band edges each
// operand has one fixed span list or none. Neither operand is changed.
Region Region::combine(const Region& a, const Region& b, Op op) {
    std::vector<int> ys;
    for (const Region* region : {&a, &b}) {
        for (const Band& band : region->bands_) {
            ys.push_back(band.top);
            ys.push_back(band.bottom);
        }
    }
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    Region result;
    size_t ia = 0, ib = 0;
    for (size_t k = 0; k + 1 < ys.size(); ++k) {
        const auto* spans_a = band_at(a.bands_, ia, ys[k]);
        const auto* spans_b = band_at(b.bands_, ib, ys[k]);
        // Every operation gives false where both operands are absent, so gaps need no work. A
        // slice whose combined spans are empty is dropped by append.
        if (!spans_a && !spans_b) continue;
        result.append(ys[k], ys[k + 1], combine_spans(spans_a, spans_b, op));
    }
    return result;
}

// The sort order allows the early exits: once y lies above a band, or x left of a span, nothing
// later can match.
bool Region::contains(int x, int y) const {
    for (const Band& band : bands_) {
        if (y < band.top) return false;
        if (y >= band.bottom) continue;
        for (const Span& span : band.spans) {
            if (x < span.left) return false;
            if (x < span.right) return true;
        }
        return false;
    }
    return false;
}

Rect Region::box() const {
    if (bands_.empty()) return {};
    // The first and last bands fix top and bottom, but the widest row can be in any band, so left
    // and right need the loop.
    Rect box{bands_.front().spans.front().left, bands_.front().top,
             bands_.front().spans.back().right, bands_.back().bottom};
    for (const Band& band : bands_) {
        box.left = std::min(box.left, band.spans.front().left);
        box.right = std::max(box.right, band.spans.back().right);
    }
    return box;
}

int Region::complexity() const {
    if (bands_.empty()) return 1;
    return bands_.size() == 1 && bands_[0].spans.size() == 1 ? 2 : 3;
}

// Everything moves by the same amount, which preserves order, gaps and merged bands.
void Region::offset(int dx, int dy) {
    for (Band& band : bands_) {
        band.top += dy;
        band.bottom += dy;
        for (Span& span : band.spans) {
            span.left += dx;
            span.right += dx;
        }
    }
}

std::vector<Rect> Region::rectangles() const {
    std::vector<Rect> result;
    for (const Band& band : bands_)
        for (const Span& span : band.spans) result.push_back({span.left, band.top, span.right, band.bottom});
    return result;
}

}  // namespace glim::gdi
