// glimview's two icons, drawn here at compile time: a framed landscape for the window class
// (139) and an attention sign for the message dialog and the wrong-password notice (142).
// Each is a packed DIB of 32 x 32 pixels at 32 bits, bottom row first, bytes blue, green,
// red and the mask (0 transparent, 255 opaque).
#include <array>
#include <cstdint>

#include "resources/resource_ids.h"
#include "resources/tables.h"

namespace {

constexpr int kSide = 32;
constexpr int kHeaderBytes = 40;
constexpr int kIconBytes = kHeaderBytes + kSide * kSide * 4;
using IconBytes = std::array<unsigned char, kIconBytes>;

struct Pixel {
    uint8_t red, green, blue, alpha;
};
constexpr Pixel kClear = {0, 0, 0, 0};
constexpr Pixel Opaque(uint8_t red, uint8_t green, uint8_t blue) {
    return {red, green, blue, 255};
}

constexpr void Put32(IconBytes& bytes, int offset, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<unsigned char>(value >> (8 * i));
}

// `paint(x, y)` gives the pixel at column x of row y, row 0 at the top.
template <class Paint>
constexpr IconBytes MakeIcon(Paint paint) {
    IconBytes bytes{};
    Put32(bytes, 0, kHeaderBytes);
    Put32(bytes, 4, kSide);
    Put32(bytes, 8, kSide);
    Put32(bytes, 12, 1 | (32u << 16));  // one plane, 32 bits per pixel
    Put32(bytes, 20, kSide * kSide * 4);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            Pixel p = paint(x, y);
            int offset = kHeaderBytes + ((kSide - 1 - y) * kSide + x) * 4;
            bytes[offset + 0] = p.blue;
            bytes[offset + 1] = p.green;
            bytes[offset + 2] = p.red;
            bytes[offset + 3] = p.alpha;
        }
    }
    return bytes;
}

constexpr Pixel FramedPicture(int x, int y) {
    if (x == 0 || y == 0 || x == kSide - 1 || y == kSide - 1) return kClear;
    int edge = x < y ? x : y;
    int far = (kSide - 1 - x) < (kSide - 1 - y) ? (kSide - 1 - x) : (kSide - 1 - y);
    int border = edge < far ? edge : far;
    if (border == 1) return Opaque(92, 52, 16);                        // outer edge
    if (border <= 3) return x + y < kSide ? Opaque(214, 160, 72)       // lit side of the frame
                                          : Opaque(160, 104, 36);      // shaded side
    if (border == 4) return Opaque(60, 36, 12);                        // inner edge
    int sunX = x - 21, sunY = y - 10;
    if (sunX * sunX + sunY * sunY <= 9) return Opaque(255, 224, 64);
    int hill = x - 12;
    if (y * 10 >= 190 + hill * hill) return Opaque(40, 150 - (y - 19) * 4, 48);
    return Opaque(96 + y * 4, 160 + y * 3, 255);                       // sky, lighter below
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

constexpr Pixel AttentionSign(int x, int y) {
    if (!InTriangle(x, y, 0.0)) return kClear;
    if (!InTriangle(x, y, 2.0)) return Opaque(0, 0, 0);
    bool bar = x >= 15 && x <= 16 && y >= 10 && y <= 21;
    bool dot = x >= 15 && x <= 16 && y >= 24 && y <= 25;
    if (bar || dot) return Opaque(0, 0, 0);
    return Opaque(255, 204, 0);
}

constexpr IconBytes kSaverIcon = MakeIcon(FramedPicture);
constexpr IconBytes kMessageIcon = MakeIcon(AttentionSign);

}  // namespace

const BinaryResource kGlimviewIcons[] = {
    {{kIconSaver, nullptr}, kSaverIcon.data(), kIconBytes},
    {{kIconMessage, nullptr}, kMessageIcon.data(), kIconBytes},
};
const int kGlimviewIconCount = sizeof kGlimviewIcons / sizeof kGlimviewIcons[0];
