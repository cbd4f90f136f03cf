#include "damage.h"

#include <algorithm>

namespace glim::display {

namespace {

Area intersect(const Area& a, const Area& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}

Area unite(const Area& a, const Area& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

bool overlap_or_touch(const Area& a, const Area& b) {
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

}  // namespace

void Damage::add(const Area& area, const Area& bounds) {
    Area merged = intersect(area, bounds);
    if (merged.empty()) return;
    // Whatever the new area meets is folded into it, again until nothing more meets it.
    for (bool grew = true; grew;) {
        grew = false;
        for (size_t i = 0; i < areas_.size();) {
            if (overlap_or_touch(areas_[i], merged)) {
                Area united = unite(areas_[i], merged);
                grew = grew || !(united == merged);
                merged = united;
                areas_.erase(areas_.begin() + static_cast<long>(i));
            } else {
                ++i;
            }
        }
    }
    areas_.push_back(merged);
    if (areas_.size() > kMostAreas) {
        Area box = areas_.front();
        for (const Area& a : areas_) box = unite(box, a);
        areas_.assign(1, box);
    }
}

}  // namespace glim::display
