// Draws the saver's logo, a gilt picture frame around a small evening landscape with a
// sparkle, and writes it as the two packed DIBs the module embeds: 24 bits (bitmap 140) and
// 8 bits with a 256-entry table whose pixels use indices 1 to 230 only (bitmap 141).
// Usage: make_logo LOGO24.dib LOGO8.dib
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

constexpr int kWidth = 66;
constexpr int kHeight = 67;

struct Rgb {
    double r, g, b;
};

Rgb Mix(Rgb a, Rgb b, double t) {
    t = std::clamp(t, 0.0, 1.0);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// y grows downwards here; the files store the bottom row first.
Rgb Paint(int x, int y) {
    const int frame = 6;
    if (x < frame || y < frame || x >= kWidth - frame || y >= kHeight - frame) {
        int inner = std::min({x, y, kWidth - 1 - x, kHeight - 1 - y});
        bool lit = x + y < kWidth - 1 - x + kHeight - 1 - y;  // upper left lies in the light
        double shine = lit ? 1.0 : 0.55;
        double bevel = 0.75 + 0.25 * std::cos((inner + 0.5) / frame * 3.14159);
        Rgb gold{236, 190, 84};
        Rgb base{gold.r * shine * bevel, gold.g * shine * bevel, gold.b * shine * bevel};
        if (inner == frame - 1) base = {92, 60, 22};  // the shadow line against the picture
        return base;
    }
    double u = (x - frame) / double(kWidth - 2 * frame - 1);
    double v = (y - frame) / double(kHeight - 2 * frame - 1);
    Rgb sky = v < 0.62 ? Mix({34, 46, 120}, {246, 164, 112}, v / 0.62) : Rgb{246, 164, 112};
    Rgb colour = sky;
    double hill = 0.70 + 0.08 * std::sin(u * 5.5 + 0.6) - 0.05 * u;
    double nearHill = 0.82 + 0.06 * std::cos(u * 4.0 - 1.2);
    if (v > hill) colour = Mix({74, 118, 70}, {40, 78, 46}, (v - hill) * 4);
    if (v > nearHill) colour = Mix({38, 92, 40}, {20, 52, 26}, (v - nearHill) * 5);
    // The sparkle: a four-pointed star with a soft glow.
    auto star = [&](double cx, double cy, double size, double strength) {
        double dx = std::abs(u - cx) * (kWidth - 2 * frame), dy = std::abs(v - cy) * (kHeight - 2 * frame);
        double ray = std::max(0.0, 1.0 - (dx * dy * 1.6 + std::min(dx, dy) * 1.2) / size) *
                     std::max(0.0, 1.0 - std::max(dx, dy) / (2.4 * size));
        double glow = std::exp(-(dx * dx + dy * dy) / (size * 1.3));
        double light = std::clamp(strength * std::max(ray, glow * 0.8), 0.0, 1.0);
        colour = Mix(colour, {255, 250, 222}, light);
    };
    star(0.68, 0.28, 7.0, 1.0);
    star(0.30, 0.16, 2.4, 0.9);
    star(0.86, 0.52, 1.8, 0.8);
    return colour;
}

uint8_t Byte(double value) { return static_cast<uint8_t>(std::clamp(std::lround(value), 0L, 255L)); }

void PutHeader(std::vector<uint8_t>& out, int bits) {
    auto put32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> 8 * i)); };
    auto put16 = [&](uint16_t v) { out.push_back(uint8_t(v)), out.push_back(uint8_t(v >> 8)); };
    put32(40), put32(kWidth), put32(kHeight), put16(1), put16(bits);
    for (int i = 0; i < 6; ++i) put32(0);
}

// Palette of the 8-bit logo: a 6 x 6 x 6 cube at 1 to 216 and 14 greys at 217 to 230; the
// pixels use only these.
std::vector<Rgb> LogoPalette() {
    std::vector<Rgb> palette(256, Rgb{0, 0, 0});
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b) palette[1 + r * 36 + g * 6 + b] = {r * 51.0, g * 51.0, b * 51.0};
    for (int i = 0; i < 14; ++i) palette[217 + i] = {(i + 1) * 17.0, (i + 1) * 17.0, (i + 1) * 17.0};
    // 231 is the setup dialog's highlight: the saver changes its red and green, keeping this blue.
    palette[231] = {255, 255, 255};
    return palette;
}

bool Write(const char* path, const std::vector<uint8_t>& data) {
    FILE* file = std::fopen(path, "wb");
    if (!file) return false;
    bool ok = std::fwrite(data.data(), 1, data.size(), file) == data.size();
    return std::fclose(file) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_logo LOGO24.dib LOGO8.dib\n");
        return 2;
    }
    std::vector<uint8_t> true24, indexed;
    PutHeader(true24, 24);
    PutHeader(indexed, 8);
    std::vector<Rgb> palette = LogoPalette();
    for (const Rgb& entry : palette)
        indexed.insert(indexed.end(), {Byte(entry.b), Byte(entry.g), Byte(entry.r), 0});
    int stride24 = (kWidth * 3 + 3) & ~3, stride8 = (kWidth + 3) & ~3;
    for (int row = 0; row < kHeight; ++row) {
        int y = kHeight - 1 - row;
        for (int x = 0; x < kWidth; ++x) {
            Rgb c = Paint(x, y);
            true24.insert(true24.end(), {Byte(c.b), Byte(c.g), Byte(c.r)});
            // An ordered dither keeps the sky's gradient from banding in 230 colours.
            static const int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
            double offset = (kBayer[y & 3][x & 3] - 7.5) * 3.2;
            c = {c.r + offset, c.g + offset, c.b + offset};
            int best = 1;
            double bestDistance = 1e9;
            for (int i = 1; i <= 230; ++i) {
                double d = std::pow(c.r - palette[i].r, 2) + std::pow(c.g - palette[i].g, 2) +
                           std::pow(c.b - palette[i].b, 2);
                if (d < bestDistance) bestDistance = d, best = i;
            }
            indexed.push_back(uint8_t(best));
        }
        true24.resize(true24.size() + stride24 - kWidth * 3, 0);
        indexed.resize(indexed.size() + stride8 - kWidth, 0);
    }
    if (!Write(argv[1], true24) || !Write(argv[2], indexed)) {
        std::perror("make_logo");
        return 1;
    }
    return 0;
}
