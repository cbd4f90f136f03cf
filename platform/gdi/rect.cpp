// Rectangle helpers on 16-bit RECTs: right and bottom are exclusive.
#include <algorithm>

#include "api.h"

// The casts keep the low 16 bits, so 40000 is stored as -25536.
void SetRect(RECT* rect, int left, int top, int right, int bottom) {
    if (!rect) return;
    *rect = {static_cast<int16_t>(left), static_cast<int16_t>(top), static_cast<int16_t>(right),
             static_cast<int16_t>(bottom)};
}

void SetRectEmpty(RECT* rect) { SetRect(rect, 0, 0, 0, 0); }

// A negative dx or dy shrinks the rectangle, possibly past empty, since the edges are not
// reordered.
void InflateRect(RECT* rect, int dx, int dy) {
    if (!rect) return;
    SetRect(rect, rect->left - dx, rect->top - dy, rect->right + dx, rect->bottom + dy);
}

void OffsetRect(RECT* rect, int dx, int dy) {
    if (!rect) return;
    SetRect(rect, rect->left + dx, rect->top + dy, rect->right + dx, rect->bottom + dy);
}

// A null pointer counts as empty, and so do reversed edges.
BOOL IsRectEmpty(const RECT* rect) { return !rect || rect->right <= rect->left || rect->bottom <= rect->top; }

BOOL PtInRect(const RECT* rect, POINT point) {
    return rect && point.x >= rect->left && point.x < rect->right && point.y >= rect->top && point.y < rect->bottom;
}

// The overlap is built in a local first, so result may point to a or b. Rectangles that merely
// touch, such as right 10 against left 10, do not intersect and leave result all zero.
BOOL IntersectRect(RECT* result, const RECT* a, const RECT* b) {
    if (!result || !a || !b) return FALSE;
    RECT r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
           std::min(a->bottom, b->bottom)};
    if (IsRectEmpty(&r)) {
        SetRectEmpty(result);
        return FALSE;
    }
    *result = r;
    return TRUE;
}
