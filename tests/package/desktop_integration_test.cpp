// What makes the unpacked package a desktop program: its desktop entries, naming the
// commands MATE and the menus run, xscreensaver's description, and the icons.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <png.h>

#include "tests/support/x_server.h"
#include "unpacked.h"

namespace package_test {
namespace {

using namespace glim::testing;

struct Icon {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;  // 0xAARRGGBB
};

bool ReadIcon(const std::string& path, Icon& icon) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    image.format = PNG_FORMAT_BGRA;  // a uint32_t 0xAARRGGBB in little-endian memory
    icon.width = int(image.width), icon.height = int(image.height);
    icon.pixels.assign(size_t(icon.width) * icon.height, 0);
    return png_image_finish_read(&image, nullptr, icon.pixels.data(), 0, nullptr) != 0;
}

// MATE runs a saver only from its hack directories: the entry names the link there by its
// full path, and that link leads to the program.
TEST_F(Unpacked, DesktopEntriesAreValidAndNameTheirCommands) {
    if (find_on_path("desktop-file-validate").empty())
        FAIL() << "desktop-file-validate is missing (tools/install-deps.sh installs desktop-file-utils)";
    struct Entry {
        std::string path;
        std::vector<std::string> lines;
    };
    const Entry entries[] = {
        {"/usr/share/applications/glimmerframes-settings.desktop",
         {"Name=Glimmerframes Settings", "Exec=glimview /c", "TryExec=glimview", "Icon=glimmerframes",
          "Type=Application", "StartupWMClass=glimview"}},
        {"/usr/share/applications/screensavers/glimmerframes.desktop",
         {"Name=Glimmerframes", "Exec=/usr/libexec/xscreensaver/glimview --root",
          "TryExec=/usr/libexec/xscreensaver/glimview", "Categories=Screensaver;", "OnlyShowIn=MATE;"}},
    };
    for (const Entry& entry : entries) {
        RunResult valid = Shell("desktop-file-validate " + Quoted(Path(entry.path)) + " 2>&1");
        EXPECT_EQ(valid.exit_code, 0) << entry.path << ": " << valid.out;
        std::vector<std::string> lines = Lines(ReadFile(Path(entry.path)));
        for (const std::string& wanted : entry.lines)
            EXPECT_NE(std::find(lines.begin(), lines.end(), wanted), lines.end()) << wanted << " in " << entry.path;
    }
    std::error_code failed;
    EXPECT_TRUE(std::filesystem::equivalent(Path("/usr/libexec/xscreensaver/glimview"), Path("/usr/bin/glimview"), failed))
        << failed.message();
}

// xscreensaver's settings offer to look for a newer version of a hack that carries this.
TEST_F(Unpacked, XscreensaverDescriptionNamesTheHackAndItsUpdater) {
    std::string description = ReadFile(Path("/usr/share/xscreensaver/config/glimview.xml"));
    for (const char* wanted : {"<screensaver name=\"glimview\" _label=\"Glimmerframes\">", "<command arg=\"--root\"/>",
                               "<xscreensaver-updater />"})
        EXPECT_NE(description.find(wanted), std::string::npos) << wanted << " in " << description;
}

struct Logo {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;  // 0x00RRGGBB, top row first
    uint32_t at(int x, int y) const { return pixels[size_t(y) * width + x]; }
};

// Bitmap 140, a 24-bit DIB stored bottom row first.
Logo ReadLogo() {
    std::string dib = ReadFile(source_path("resources/logo/logo140.dib"));
    Logo logo;
    if (dib.size() < 40) return logo;
    auto byte = [&](size_t i) { return uint32_t(uint8_t(dib[i])); };
    logo.width = int(byte(4) | byte(5) << 8), logo.height = int(byte(8) | byte(9) << 8);
    const size_t stride = (size_t(logo.width) * 3 + 3) & ~size_t(3);
    if (dib.size() != 40 + stride * logo.height) return Logo{};
    for (int y = 0; y < logo.height; ++y)
        for (int x = 0; x < logo.width; ++x) {
            size_t at = 40 + size_t(logo.height - 1 - y) * stride + size_t(x) * 3;
            logo.pixels.push_back(byte(at + 2) << 16 | byte(at + 1) << 8 | byte(at));
        }
    return logo;
}

// The mean colour of a rectangle of an RGB image; `pixel` gives 0x00RRGGBB at (x, y).
template <typename Pixel>
std::vector<double> MeanColour(Pixel pixel, int x0, int y0, int x1, int y1) {
    std::vector<double> sum(3, 0);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            uint32_t rgb = pixel(x, y);
            sum[0] += rgb >> 16 & 0xFF, sum[1] += rgb >> 8 & 0xFF, sum[2] += rgb & 0xFF;
        }
    for (double& channel : sum) channel /= double(x1 - x0) * (y1 - y0);
    return sum;
}

// Each icon is the logo at its size: the same colours in each cell of a 4 x 4 grid. The
// icons larger than the logo are sharp: each of their pixels is one pixel of the logo
// (or the transparent margin that squares it), none a blend of neighbours.
TEST_F(Unpacked, IconsAreTheLogoAtTheThemesSizesSharpWhenEnlarged) {
    const Logo logo = ReadLogo();
    ASSERT_GT(logo.width, 0) << "logo140.dib unreadable";
    const std::set<uint32_t> logo_colours(logo.pixels.begin(), logo.pixels.end());
    for (int size : {48, 64, 128, 256}) {
        std::string name = std::to_string(size) + "x" + std::to_string(size);
        SCOPED_TRACE(name);
        Icon icon;
        ASSERT_TRUE(ReadIcon(Path("/usr/share/icons/hicolor/" + name + "/apps/glimmerframes.png"), icon));
        ASSERT_EQ(icon.width, size);
        ASSERT_EQ(icon.height, size);
        auto iconPixel = [&](int x, int y) { return icon.pixels[size_t(y) * size + x] & 0xFFFFFF; };
        double worst = 0;
        std::string where;
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 4; ++column) {
                std::vector<double> want =
                    MeanColour([&](int x, int y) { return logo.at(x, y); }, column * logo.width / 4,
                               row * logo.height / 4, (column + 1) * logo.width / 4, (row + 1) * logo.height / 4);
                std::vector<double> got = MeanColour(iconPixel, column * size / 4, row * size / 4,
                                                     (column + 1) * size / 4, (row + 1) * size / 4);
                for (int channel = 0; channel < 3; ++channel)
                    if (std::abs(got[channel] - want[channel]) > worst) {
                        worst = std::abs(got[channel] - want[channel]);
                        where = "cell " + std::to_string(column) + "," + std::to_string(row);
                    }
            }
        EXPECT_LT(worst, 24) << where;
        if (size <= logo.height) continue;
        int blended = 0;
        for (uint32_t pixel : icon.pixels) {
            const uint32_t alpha = pixel >> 24;
            blended += alpha == 0 ? 0 : alpha != 0xFF || !logo_colours.count(pixel & 0xFFFFFF);
        }
        EXPECT_EQ(blended, 0) << "pixels that are no colour of the logo";
    }
}

}  // namespace
}  // namespace package_test
