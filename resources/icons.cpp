// glimview's two icons, drawn here at compile time: a framed landscape for the window class
// (139) and an attention sign for the message dialog and the wrong-password notice (142).
#include "platform/api/icon_image.h"
#include "resources/resource_ids.h"
#include "resources/tables.h"

namespace {

constexpr int kSide = kIconSide;

constexpr IconPixel FramedPicture(int x, int y) {
    if (x == 0 || y == 0 || x == kSide - 1 || y == kSide - 1) return kClearPixel;
    int edge = x < y ? x : y;
    int far = (kSide - 1 - x) < (kSide - 1 - y) ? (kSide - 1 - x) : (kSide - 1 - y);
    int border = edge < far ? edge : far;
    if (border == 1) return OpaquePixel(92, 52, 16);                   // outer edge
    if (border <= 3) return x + y < kSide ? OpaquePixel(214, 160, 72)  // lit side of the frame
                                          : OpaquePixel(160, 104, 36); // shaded side
    if (border == 4) return OpaquePixel(60, 36, 12);                   // inner edge
    int sunX = x - 21, sunY = y - 10;
    if (sunX * sunX + sunY * sunY <= 9) return OpaquePixel(255, 224, 64);
    int hill = x - 12;
    if (y * 10 >= 190 + hill * hill) return OpaquePixel(40, 150 - (y - 19) * 4, 48);
    return OpaquePixel(96 + y * 4, 160 + y * 3, 255);                  // sky, lighter below
}

// A triangle standing on its base, apex at the top centre; `inset` shrinks it evenly.
constexpr bool InTriangle(int x, int y, double inset) {
    double px = x + 0.5, py = y + 0.5;
    double top = 2.0 + inset * 2.2, bottom = 30.0 - inset;
    if (py < top || py > bottom) return false;
    double halfWidth = (py - top) * (14.5 - inset * 1.1) / (bottom - top);
    double dx = px - 16.0;
    return dx <= halfWidth && -dx <= halfWidth;
}

constexpr IconPixel AttentionSign(int x, int y) {
    if (!InTriangle(x, y, 0.0)) return kClearPixel;
    if (!InTriangle(x, y, 2.0)) return OpaquePixel(0, 0, 0);
    bool bar = x >= 15 && x <= 16 && y >= 10 && y <= 21;
    bool dot = x >= 15 && x <= 16 && y >= 24 && y <= 25;
    if (bar || dot) return OpaquePixel(0, 0, 0);
    return OpaquePixel(255, 204, 0);
}

constexpr IconImage kSaverIcon = MakeIconImage(FramedPicture);
constexpr IconImage kMessageIcon = MakeIconImage(AttentionSign);

}  // namespace

const BinaryResource kGlimviewIcons[] = {
    {{kIconSaver, nullptr}, kSaverIcon.data(), kIconBytes},
    {{kIconMessage, nullptr}, kMessageIcon.data(), kIconBytes},
};
const int kGlimviewIconCount = sizeof kGlimviewIcons / sizeof kGlimviewIcons[0];
