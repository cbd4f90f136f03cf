// Regions as bands of rows sharing the same sorted, disjoint x-spans (right and bottom
// exclusive). Boolean combinations sweep the band boundaries of both operands, so
// ellipses and their intersections with rectangles stay exact.
#pragma once

#include <algorithm>
#include <vector>

namespace glim::gdi {

struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool empty() const { return right <= left || bottom <= top; }
    Rect intersect(const Rect& other) const;
    // The box around both.
    Rect unite(const Rect& other) const {
        return {std::min(left, other.left), std::min(top, other.top), std::max(right, other.right),
                std::max(bottom, other.bottom)};
    }
    Rect offset(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
    bool operator==(const Rect&) const = default;
};

class Region {
public:
    struct Span {
        int left, right;
        bool operator==(const Span&) const = default;
    };
    struct Band {
        int top, bottom;
        std::vector<Span> spans;
    };
    enum class Op { And, Or, Xor, Diff };

    Region() = default;
    static Region rectangle(const Rect& rect);
    // The pixels whose centres lie inside the ellipse inscribed in the box.
    static Region ellipse(const Rect& box);
    static Region combine(const Region& a, const Region& b, Op op);

    bool empty() const { return bands_.empty(); }
    bool contains(int x, int y) const;
    Rect box() const;
    // 1 empty, 2 one rectangle, 3 anything else (the values of NULLREGION and friends).
    int complexity() const;
    void offset(int dx, int dy);
    std::vector<Rect> rectangles() const;
    const std::vector<Band>& bands() const { return bands_; }

private:
    void append(int top, int bottom, std::vector<Span> spans);
    std::vector<Band> bands_;
};

}  // namespace glim::gdi
