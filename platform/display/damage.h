// The parts of the screen written since the last present, so that a backend sends only
// those. Overlapping or touching areas are merged; past a handful the list becomes one
// bounding box, which costs less to send than many small pieces.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace glim::display {

// A rectangle of screen pixels, right and bottom exclusive.
struct Area {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool empty() const { return right <= left || bottom <= top; }
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    Area intersect(const Area& o) const {
        return {std::max(left, o.left), std::max(top, o.top), std::min(right, o.right), std::min(bottom, o.bottom)};
    }
    Area unite(const Area& o) const {
        return {std::min(left, o.left), std::min(top, o.top), std::max(right, o.right), std::max(bottom, o.bottom)};
    }
    bool operator==(const Area&) const = default;
};

class Damage {
public:
    static constexpr size_t kMostAreas = 8;

    // Adds `area` cut to the screen's `bounds`.
    void add(const Area& area, const Area& bounds);
    void clear() { areas_.clear(); }
    bool empty() const { return areas_.empty(); }
    const std::vector<Area>& areas() const { return areas_; }

private:
    std::vector<Area> areas_;
};

}  // namespace glim::display
