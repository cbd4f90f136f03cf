/*
 * Paints the sample scenes from formulas. Each scene gives paint a function from relative
 * coordinates to a colour, and paint calls it for each pixel and rounds the result to bytes.
 * Inside such a function the layers run from back to front, a later mix or assignment covering
 * what came before; paint_flowers also stamps its blossoms directly in pixel coordinates. The
 * texture comes from hash, which depends only on its arguments, so the same size gives the same
 * picture again.
 */
#include "samples/scenes.h"

#include <algorithm>
#include <cmath>

namespace samples {
namespace {

// Channels on the 0 to 255 scale, kept as doubles so that several mixes can follow each other
// without rounding until to_rgb.
struct Colour {
    double red, green, blue;
};

// Because t is clamped, callers can pass plain ramps that run past the ends: a sky factor of v /
// 0.6 is 1.5 at v = 0.9 and simply gives b.
Colour mix(Colour a, Colour b, double t) {
    t = std::clamp(t, 0.0, 1.0);
    return {a.red + (b.red - a.red) * t, a.green + (b.green - a.green) * t,
            a.blue + (b.blue - a.blue) * t};
}

Rgb to_rgb(Colour c) {
    auto channel = [](double v) {
        return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L));
    };
    return {channel(c.red), channel(c.green), channel(c.blue)};
}

// Smooth value noise, for textures that do not repeat visibly.
double hash(int x, int y) {
    // Unsigned arithmetic wraps by definition, so large products and negative coordinates are fine
    // here.
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    // Sixteen bits divided by 65535 give 0 to 1 with both ends possible, which matters where the
    // result picks an array index.
    return ((h ^ (h >> 16)) & 0xFFFF) / 65535.0;
}

// Blends the hashes of the four surrounding lattice points. The curve 3f^2 - 2f^3 has zero slope
// at 0 and 1, so no creases show at the cell borders; floor rather than a cast keeps negative
// coordinates in the right cell.
double noise(double x, double y) {
    int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
    double fx = x - ix, fy = y - iy;
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    double top = hash(ix, iy) + (hash(ix + 1, iy) - hash(ix, iy)) * fx;
    double bottom = hash(ix, iy + 1) + (hash(ix + 1, iy + 1) - hash(ix, iy + 1)) * fx;
    return top + (bottom - top) * fy;
}

double fractal(double x, double y, int octaves) {
    double sum = 0, amplitude = 0.5;
    for (int i = 0; i < octaves; ++i) {
        sum += amplitude * noise(x, y);
        x *= 2.03;
        y *= 2.03;
        amplitude *= 0.5;
    }
    return sum;
}

// paint_pixel receives u and v from 0 up to but not including 1, with v growing downwards, and the
// aspect width / height.
template <class Paint>
Image paint(int width, int height, Paint paint_pixel) {
    Image image;
    image.width = width;
    image.height = height;
    image.pixels.resize(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.at(x, y) = to_rgb(paint_pixel(x / double(width), y / double(height),
                                                double(width) / height));
    return image;
}

// A disc with a soft glow around it; returns how much of the disc covers the point.
double disc(double u, double v, double cu, double cv, double radius, double aspect) {
    // Scaling by the aspect measures both directions in picture heights, so the disc stays round:
    // at 480 by 320 a radius of 0.07 is 22.4 pixels either way. Coverage falls from 1 to 0 over
    // the outermost 0.005, which softens the edge.
    double du = (u - cu) * aspect, dv = v - cv;
    double d = std::sqrt(du * du + dv * dv);
    return std::clamp((radius - d) * 200.0, 0.0, 1.0);
}

// Full strength within the radius, then exponential decay: 0.1 beyond it about 0.41 remains.
double glow(double u, double v, double cu, double cv, double radius, double aspect) {
    double du = (u - cu) * aspect, dv = v - cv;
    double d = std::sqrt(du * du + dv * dv);
    return std::exp(-std::max(0.0, d - radius) * 9.0);
}

}  // namespace

Image paint_hills(int width, int height) {
    return paint(width, height, [](double u, double v, double aspect) {
        Colour sky = mix({70, 130, 220}, {205, 230, 250}, v / 0.6);
        double cloud = std::clamp((fractal(u * 6, v * 14, 4) - 0.52) * 4.0, 0.0, 0.8);
        // The clouds thin out towards v = 0.6; below that the factor turns negative and mix clamps
        // it to none.
        Colour c = mix(sky, {250, 250, 252}, cloud * (1.0 - v / 0.6));
        c = mix(c, {255, 244, 200}, 0.5 * glow(u, v, 0.75, 0.2, 0.07, aspect));
        c = mix(c, {255, 236, 120}, disc(u, v, 0.75, 0.2, 0.07, aspect));
        // As v grows downwards, a point belongs to the hill when v exceeds this line. The fixed
        // second argument of fractal makes the noise vary along the ridge only.
        double far = 0.55 + 0.06 * std::sin(u * 7.0 + 1.0) + 0.03 * fractal(u * 8, 3, 3);
        if (v > far) c = mix({110, 150, 120}, {90, 135, 95}, (v - far) * 8);
        double near = 0.68 + 0.08 * std::sin(u * 4.2 - 0.5) + 0.04 * std::sin(u * 13.0);
        if (v > near) {
            double grass = fractal(u * 40, v * 60, 3);
            c = mix({70, 150, 50}, {40, 105, 30}, (v - near) * 2.5 + (grass - 0.5) * 0.6);
        }
        // A path winding down the near hill.
        double path = std::abs(u - 0.35 - 0.12 * std::sin(v * 9.0));
        // The half-width starts at 0.012 and grows with the distance below the ridge, so the path
        // widens towards the viewer: 0.25 below it is 0.032.
        if (v > near + 0.02 && path < 0.012 + (v - near) * 0.08)
            c = mix({200, 180, 130}, {170, 150, 105}, fractal(u * 80, v * 80, 2));
        return c;
    });
}

Image paint_flowers(int width, int height) {
    const double horizon = 0.35;
    Image image = paint(width, height, [&](double u, double v, double aspect) {
        Colour c = mix({150, 195, 235}, {225, 235, 240}, v / horizon);
        double edge = horizon + 0.02 * std::sin(u * 11.0);
        if (v <= edge) return c;
        double depth = (v - edge) / (1.0 - edge);
        return mix(Colour{120, 170, 80}, Colour{45, 110, 35},
                   depth + (fractal(u * 50, v * 30, 3) - 0.5) * 0.5);
    });
    // Flowers stamped from the back to the front, larger as they come nearer.
    static const Colour kPetals[] = {
        {230, 60, 70}, {250, 210, 60}, {245, 245, 240}, {180, 90, 200}, {250, 140, 40}};
    const int count = 420;
    for (int i = 0; i < count; ++i) {
        // Depth does not decrease with i, so nearer flowers are stamped later and cover those
        // behind.
        double depth = (i + hash(i, 1)) / count;
        double cv = (horizon + 0.03 + depth * 0.72) * height;
        double cu = hash(i, 2) * width;
        // In a picture 300 high the radius grows from 2.2 pixels at the back to 15.7 at the front.
        double radius = (0.004 + 0.045 * depth * depth) * height + 1.0;
        // hash can return exactly 1; the factor 4.99 keeps the index at 4 or below.
        Colour petal = kPetals[static_cast<int>(hash(i, 3) * 4.99)];
        double turn = hash(i, 4) * 6.283;
        int x0 = static_cast<int>(cu - radius) - 1, x1 = static_cast<int>(cu + radius) + 1;
        // The area reaches three radii down to make room for the stem; the loops clip it to the
        // image, as flowers near the edges stick out.
        int y0 = static_cast<int>(cv - radius) - 1, y1 = static_cast<int>(cv + radius * 3);
        for (int y = std::max(0, y0); y < std::min(height, y1); ++y) {
            for (int x = std::max(0, x0); x < std::min(width, x1); ++x) {
                double du = (x - cu) / radius, dv = (y - cv) / radius;
                double r = std::sqrt(du * du + dv * dv);
                // Five cosine waves around the centre make five petals, with the edge between 0.5
                // and 1 radius; turn rotates them.
                double petal_edge = 0.75 + 0.25 * std::cos(std::atan2(dv, du) * 5.0 + turn);
                Colour c;
                // The order of the tests puts the centre over the petals and the petals over the
                // stem; other points keep the meadow. The 0.5 / radius adds half a pixel to the
                // stem's half-width, so that small flowers keep a visible one.
                if (r < 0.28)
                    c = mix(Colour{250, 200, 40}, Colour{190, 110, 20}, r / 0.28);
                else if (r < petal_edge)
                    c = mix(petal, {255, 255, 255}, 0.3 * (1.0 - r / petal_edge));
                else if (dv > 0.5 && std::abs(du) < 0.09 + 0.5 / radius)
                    c = {40, 110, 40};
                else
                    continue;
                image.at(x, y) = to_rgb(c);
            }
        }
    }
    return image;
}

Image paint_sunset(int width, int height) {
    return paint(width, height, [](double u, double v, double aspect) {
        const double horizon = 0.6;
        // The sun reaches down to 0.55 + 0.09 = 0.64, so this branch makes the horizon at 0.6 cut
        // it off.
        if (v < horizon) {
            Colour c = mix({40, 30, 90}, {250, 120, 50}, std::pow(v / horizon, 1.4));
            c = mix(c, {255, 200, 90}, 0.7 * glow(u, v, 0.5, 0.55, 0.09, aspect));
            c = mix(c, {255, 225, 130}, disc(u, v, 0.5, 0.55, 0.09, aspect));
            double cloud = std::clamp((fractal(u * 3, v * 18, 4) - 0.55) * 5, 0.0, 1.0);
            return mix(c, {120, 50, 80}, cloud * 0.8);
        }
        double d = (v - horizon) / (1 - horizon);
        Colour sea = mix({200, 90, 60}, {20, 25, 60}, d * 1.3);
        double wave = std::sin((u * 60 + std::sin(v * 90) * 2) + v * 300 * (1 - d));
        // A bell curve around the sun's column, widening from 0.06 at the horizon to 0.26 at the
        // bottom. Only the positive half of the wave lights it below, which breaks the streak into
        // glints.
        double reflection = std::exp(-std::pow((u - 0.5) * aspect / (0.06 + 0.2 * d), 2));
        sea = mix(sea, {255, 200, 100}, reflection * std::clamp(wave, 0.0, 1.0) * 0.9);
        return sea;
    });
}

Image paint_winter(int width, int height) {
    return paint(width, height, [](double u, double v, double aspect) {
        Colour c = mix({150, 170, 210}, {235, 240, 250}, v / 0.5);
        double ridge = 0.45 - 0.25 * std::abs(std::sin(u * 3.3 + 0.4)) -
                       0.08 * fractal(u * 10, 1, 4);
        if (v > ridge) {
            // The slopes that face right lie in shadow.
            double phase = u * 3.3 + 0.4;
            // This is the slope of the |sin| used for the ridge. It is negative where the ridge
            // falls to the right, which raises shade from 0.3 to as much as 0.55 before the noise.
            double facing = std::cos(phase) * (std::sin(phase) < 0 ? -1.0 : 1.0);
            double shade = 0.3 - 0.25 * facing + (fractal(u * 25, v * 25, 3) - 0.5) * 0.4;
            c = mix({245, 248, 255}, {150, 160, 185}, shade);
        }
        // Pines along the foot of the mountains.
        double base = 0.78 + 0.03 * std::sin(u * 20);
        // The width is divided into 18 cells with one pine each; the cell number seeds its height
        // and width, and offset runs from -0.5 to 0.5 across it.
        double cell = u * 18;
        int tree = static_cast<int>(cell);
        double offset = cell - tree - 0.5;
        double top = base - 0.15 - 0.1 * hash(tree, 5);
        // The allowed half-width grows with the distance below the top, which gives a triangle.
        // Returning here keeps the snow below from covering the foot of the tree.
        if (v > top && v < base + 0.05 &&
            std::abs(offset) * aspect < (v - top) * 2.2 * (0.8 + 0.4 * hash(tree, 9)))
            return mix(Colour{30, 60, 40}, Colour{10, 30, 20}, (v - top) * 4);
        if (v > base) c = mix({250, 250, 255}, {200, 210, 230}, fractal(u * 30, v * 10, 3));
        return c;
    });
}

Image paint_lake(int width, int height) {
    return paint(width, height, [](double u, double v, double aspect) {
        const double shore = 0.55;
        // Takes its own height vv, so that the water can sample the same scenery upside down.
        auto land = [&](double vv) {
            Colour c = mix({100, 150, 215}, {210, 225, 240}, vv / 0.5);
            double peak = 0.3 + 0.15 * std::abs(std::sin(u * 2.6 + 1.2)) +
                          0.08 * fractal(u * 9, 2, 4);
            if (vv > peak) {
                // Snow is full down to about 0.027 below the ridge line and gone at 0.06.
                double snow = std::clamp((peak + 0.06 - vv) * 30, 0.0, 1.0);
                c = mix({80, 95, 110}, {245, 245, 250}, snow);
            }
            double forest = 0.47 + 0.02 * fractal(u * 60, 4, 2);
            if (vv > forest) c = mix({40, 80, 50}, {25, 55, 35}, (vv - forest) * 12);
            return c;
        };
        if (v < shore) return land(v);
        double ripple = 0.004 * std::sin(v * 400 + std::sin(u * 30) * 3);
        // Mirrors about the shore: v = 0.65 shows the land at 0.45, shifted slightly by the
        // ripple. The clamp keeps the ripple from reaching past the shore line.
        Colour mirrored = land(std::clamp(2 * shore - v + ripple, 0.0, shore - 0.001));
        return mix(mirrored, {30, 60, 90}, 0.35 + (v - shore));
    });
}

Image paint_tulips(int width, int height) {
    return paint(width, height, [](double u, double v, double aspect) {
        // Flat areas, as a poster would have them, so the picture packs well.
        Colour c = v < 0.5 ? Colour{250, 235, 200} : Colour{120, 180, 90};
        if (v > 0.5 && std::fmod(u * 12 + v * 3, 1.0) < 0.5) c = {100, 160, 70};
        static const Colour kTulips[] = {{220, 40, 60}, {250, 200, 40}, {230, 110, 170}};
        for (int i = 0; i < 5; ++i) {
            double cu = 0.12 + i * 0.19, top = 0.25 + 0.08 * (i % 2);
            double du = (u - cu) * aspect, dv = v - top;
            // The stem starts at 0.1, the lowest point the cup can reach, so the two do not
            // overlap.
            if (std::abs(du) < 0.008 && dv > 0.1) return Colour{40, 120, 40};
            // A cup: round below, three pointed petals above.
            double bottom = 0.1 - 0.1 * (du / 0.06) * (du / 0.06);
            // The crown is zero, its highest point, at the middle and about 0.04 to either side,
            // which makes the three tips. The bottom is a parabola, 0.1 deep at the centre and 0
            // at a distance of 0.06.
            double crown = 0.025 * std::abs(std::sin(du / 0.06 * 4.7));
            if (std::abs(du) < 0.06 && dv > crown && dv < bottom)
                return mix(kTulips[i % 3], {255, 255, 255}, 0.3 * (1 - dv / 0.1));
        }
        return c;
    });
}

}  // namespace samples
