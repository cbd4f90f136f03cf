/*
 * Keeps a list of changed areas in which no two overlap or touch, folding each new one into those
 * it meets.
 */
#include "damage.h"

namespace glim::display {

namespace {

bool overlap_or_touch(const Area& a, const Area& b) {
    // Right and bottom are exclusive, so equality means a shared edge or corner: 0-10 and 10-20
    // merge.
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

}  // namespace

void Damage::add(const Area& area, const Area& bounds) {
    Area merged = area.intersect(bounds);
    if (merged.empty()) return;
    // Whatever the new area meets is folded into it, again until nothing more meets it.
    for (bool grew = true; grew;) {
        grew = false;
        for (size_t i = 0; i < areas_.size();) {
            if (overlap_or_touch(areas_[i], merged)) {
                Area united = areas_[i].unite(merged);
                // Only a merged area that grew can reach areas already passed over, so only growth
                // asks for another round.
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
        for (const Area& a : areas_) box = box.unite(a);
        areas_.assign(1, box);
    }
}

}  // namespace glim::display
