// Cutting rectangles out of rectangles: what of an area the windows above leave to be seen.
// Both the window manager's clipping and the desktop backends' windows apart cut this way;
// any rectangle type with left, top, right, bottom, intersect() and empty() will do.
#pragma once

#include <utility>
#include <vector>

#include "damage.h"

namespace glim::display {

// Replaces `pieces` by what of them `hole` leaves: for each piece it meets, the bands above
// and below the hole, then the parts beside it.
template <class Rect>
void cut_out(std::vector<Rect>& pieces, const Rect& hole) {
    if (hole.empty()) return;
    std::vector<Rect> left;
    left.reserve(pieces.size() + 4);
    for (const Rect& piece : pieces) {
        Rect overlap = piece.intersect(hole);
        if (overlap.empty()) {
            left.push_back(piece);
            continue;
        }
        if (piece.top < overlap.top) left.push_back({piece.left, piece.top, piece.right, overlap.top});
        if (overlap.bottom < piece.bottom) left.push_back({piece.left, overlap.bottom, piece.right, piece.bottom});
        if (piece.left < overlap.left) left.push_back({piece.left, overlap.top, overlap.left, overlap.bottom});
        if (overlap.right < piece.right) left.push_back({overlap.right, overlap.top, piece.right, overlap.bottom});
    }
    pieces = std::move(left);
}

// The pieces of `area` that none of `holes` covers.
inline std::vector<Area> uncovered(const Area& area, const std::vector<Area>& holes) {
    std::vector<Area> pieces;
    if (!area.empty()) pieces.push_back(area);
    for (const Area& hole : holes) cut_out(pieces, hole);
    return pieces;
}

}  // namespace glim::display
