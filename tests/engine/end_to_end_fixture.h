// The real glimview, headless under scripts, with a directory of pictures the test writes:
// the run, its captures read back, and pixel rules that hold at 24 and at 8 bits.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "tests/engine/picture_files.h"
#include "tests/support/headless.h"
#include "tests/support/png_reader.h"

namespace engine_test {

using glim::testing::RunOptions;
using glim::testing::RunResult;

// A capture, read back.
struct Capture {
    glim::testing::Image image;
    int width = 0, height = 0;
    bool ok() const { return width > 0; }
    uint32_t at(int x, int y) const { return image.pixels[static_cast<size_t>(y) * width + x]; }
    int count(uint32_t colour) const {
        int n = 0;
        for (uint32_t p : image.pixels) n += p == colour;
        return n;
    }
};

inline Capture ReadCapture(const std::string& path) {
    Capture capture;
    if (glim::testing::read_png(path, capture.image)) {
        capture.width = capture.image.width;
        capture.height = capture.image.height;
    }
    return capture;
}

inline const uint32_t kBackground = 0x1E3C5A;  // bCol [30,60,90]


class ShowEndToEnd : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override { prefix_ = glim::testing::make_temp_dir("engine-e2e"); }
    void TearDown() override { glim::testing::remove_tree(prefix_); }

    int depth() const { return GetParam(); }
    std::string OnC(const std::string& relative) const { return prefix_ + "/drive_c/" + relative; }
    std::string Out(const std::string& name) const { return prefix_ + "/" + name; }

    void Settings(const std::string& vals, const std::string& bmp) {
        std::filesystem::create_directories(OnC("WINDOWS"));
        std::ofstream ini(OnC("WINDOWS/CONTROL.INI"));
        ini << "[Glimmerframes]\r\nbCol=[30,60,90]\r\nVals=" << vals << "\r\n";
        if (!bmp.empty()) ini << "Bmp=" << bmp << "\r\n";
    }

    // Runs the show under `script`; the program must end by itself (exit code 0, no "end"
    // reached) with nothing left alive.
    RunResult Show(const std::string& script, int width = 640, int height = 480) {
        RunOptions options;
        options.display = "headless:" + std::to_string(width) + "x" + std::to_string(height) +
                          "x" + std::to_string(depth());
        options.script = script;
        options.prefix = prefix_;
        options.environment = {"GLIM_LEAK_REPORT=1"};
        if (!clockStart_.empty()) options.environment.push_back("GLIM_CLOCK_START=" + clockStart_);
        RunResult result = glim::testing::run_program(glim::testing::build_path("glimview"), options);
        EXPECT_FALSE(result.timed_out);
        EXPECT_EQ(result.exit_code, 0) << result.err;
        EXPECT_EQ(result.err.find("leak:"), std::string::npos) << result.err;
        return result;
    }

    // The background as the display shows it: on 8 bits the nearest colour it has, which
    // is the colour most of the screen shows.
    uint32_t Background(const Capture& capture) const {
        if (depth() == 24) return kBackground;
        std::map<uint32_t, int> counts;
        for (int y = 0; y < capture.height; y += 4)
            for (int x = 0; x < capture.width; x += 4) ++counts[capture.at(x, y)];
        auto most = std::max_element(counts.begin(), counts.end(),
                                     [](const auto& a, const auto& b) { return a.second < b.second; });
        return most->first;
    }

    // The capture shows `rule` at (x, y): exactly on 24 bits, within a small distance where
    // a palette display had to reduce the colours.
    ::testing::AssertionResult Shows(const Capture& capture, int x, int y, int width, int height,
                                     const PixelRule& rule) const {
        auto near = [this](uint32_t a, uint32_t b) { return Near(a, b); };
        for (int py = 0; py < height; ++py)
            for (int px = 0; px < width; ++px)
                if (!ShowsStretched(capture.at(x + px, y + py), rule, px, py, near))
                    return ::testing::AssertionFailure()
                           << "pixel " << px << "," << py << " shows " << std::hex
                           << capture.at(x + px, y + py) << " for " << rule(px, py);
        return ::testing::AssertionSuccess();
    }
    bool Near(uint32_t a, uint32_t b) const {
        if (depth() == 24) return a == b;
        for (int shift : {0, 8, 16}) {
            int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
            if (d < -24 || d > 24) return false;
        }
        return true;
    }

    std::string prefix_;
    std::string clockStart_;  // GLIM_CLOCK_START of the next runs, when not empty
};

// The bounding box of everything that is not the background. On a palette display the
// first picture's palette comes with a background rectangle drawn with the black pen, so
// black on the screen's border counts as background there.
struct Box {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
};
inline Box Drawn(const Capture& capture, uint32_t background, bool blackBorder) {
    Box box;
    for (int y = 0; y < capture.height; ++y)
        for (int x = 0; x < capture.width; ++x) {
            uint32_t p = capture.at(x, y);
            bool border = x == 0 || y == 0 || x == capture.width - 1 || y == capture.height - 1;
            if (p == background || (blackBorder && border && p == 0)) continue;
            box.left = std::min(box.left, x);
            box.top = std::min(box.top, y);
            box.right = std::max(box.right, x + 1);
            box.bottom = std::max(box.bottom, y + 1);
        }
    return box;
}

}  // namespace engine_test
