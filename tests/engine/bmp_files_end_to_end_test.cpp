// BMP files as other programs write them, and hostile ones, through the real glimview: what
// the show puts on the screen, compared with what other decoders make of the same file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "samples/scenes.h"
#include "tests/engine/picture_files.h"
#include "tests/pictures/external_tools.h"
#include "tests/support/headless.h"
#include "tests/support/png_reader.h"

namespace engine_test {
namespace {

using glim::testing::RunOptions;
using glim::testing::RunResult;

class BmpFilesEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        prefix_ = glim::testing::make_temp_dir("bmp-e2e");
        std::filesystem::create_directories(Pics());
        std::filesystem::create_directories(prefix_ + "/drive_c/WINDOWS");
    }
    void TearDown() override { glim::testing::remove_tree(prefix_); }

    std::string Pics() const { return prefix_ + "/drive_c/PICS/"; }
    std::string Out(const std::string& name) const { return prefix_ + "/" + name; }

    // Mode 3, "Simple Viewer", on the picture; the show is captured at 500 ms and a key ends it.
    RunResult ShowStill(const std::string& name, int depth, const std::string& capture,
                        const std::string& wrapper = "") {
        std::ofstream(prefix_ + "/drive_c/WINDOWS/CONTROL.INI")
            << "[Glimmerframes]\r\nbCol=[30,60,90]\r\nVals=[3,3,1,0]\r\nBmp=C:\\PICS\\" << name << "\r\n";
        RunOptions options;
        options.display = "headless:640x480x" + std::to_string(depth);
        options.script = "500 capture " + Out(capture) + "\n600 key Return\n700 key Return\n5000 end\n";
        options.prefix = prefix_;
        options.environment = {"GLIM_LEAK_REPORT=1"};
        std::string glimview = glim::testing::build_path("glimview");
        if (wrapper.empty()) return glim::testing::run_program(glimview, options);
        options.arguments = {"-c", wrapper + " && exec \"$0\"", glimview};
        return glim::testing::run_program("/bin/sh", options);
    }
    static void ExpectCleanEnd(const RunResult& run) {
        EXPECT_FALSE(run.timed_out);
        EXPECT_EQ(run.exit_code, 0) << run.err;
        EXPECT_EQ(run.err.find("leak:"), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find("glim:"), std::string::npos) << run.err;
    }

    std::string prefix_;
};

// A picture of width x height shown centred at its own size on 640 x 480 matches `rule`
// up to the stretch from one pixel less, exactly in every colour.
::testing::AssertionResult ShowsCentred(const std::string& capturePath, int width, int height,
                                        const PixelRule& rule) {
    glim::testing::Image capture;
    if (!glim::testing::read_png(capturePath, capture)) return ::testing::AssertionFailure() << "no capture";
    int left = (640 - width) / 2, top = (480 - height) / 2;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint32_t shown = capture.pixels[size_t(top + y) * capture.width + left + x];
            if (!ShowsStretched(shown, rule, x, y, [](uint32_t a, uint32_t b) { return a == b; }))
                return ::testing::AssertionFailure() << "pixel " << x << "," << y << " shows " << std::hex << shown
                                                     << " for " << rule(x, y);
        }
    return ::testing::AssertionSuccess();
}

void Put32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = uint8_t(value >> 8 * i);
}

// A BMP file with a 40-byte header and `colours` table entries (0x00RRGGBB), compressed
// with RLE8 or RLE4 (`bitCount` 8 or 4) into `data`.
void WriteRleBmp(const std::string& path, int width, int height, int bitCount, const std::vector<uint32_t>& colours,
                 const std::vector<uint8_t>& data) {
    std::vector<uint8_t> file(14 + 40 + 4 * colours.size(), 0);
    file[0] = 'B', file[1] = 'M';
    Put32(file, 10, uint32_t(file.size()));
    Put32(file, 14, 40), Put32(file, 18, uint32_t(width)), Put32(file, 22, uint32_t(height));
    file[26] = 1, file[28] = uint8_t(bitCount);
    Put32(file, 30, bitCount == 8 ? 1 : 2), Put32(file, 34, uint32_t(data.size()));
    for (size_t i = 0; i < colours.size(); ++i) Put32(file, 54 + 4 * i, colours[i]);
    file.insert(file.end(), data.begin(), data.end());
    Put32(file, 2, uint32_t(file.size()));
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), file.size());
}

// Raw red, green, blue bytes, top row first, as a pixel rule.
PixelRule RuleOf(const std::vector<uint8_t>& rgb, int width) {
    return [rgb, width](int x, int y) {
        const uint8_t* p = rgb.data() + (size_t(y) * width + x) * 3;
        return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    };
}

// ImageMagick writes RLE8 runs into the row padding whenever the width is not a multiple
// of 4; such files show as ImageMagick itself decodes them.
TEST_F(BmpFilesEndToEnd, ImageMagickRle8ShowsAsImageMagickDecodesIt) {
    std::string convert = FindImageMagick();
    if (convert.empty()) GTEST_SKIP() << "needs ImageMagick's convert";
    for (int width : {301, 302, 303}) {
        SCOPED_TRACE(width);
        const int height = 97;
        std::string name = "W" + std::to_string(width) + ".BMP", file = Pics() + name;
        ASSERT_TRUE(WritePpm(Out("in.ppm"), samples::paint_flowers(width, height)));
        ASSERT_EQ(RunTool(convert, {Out("in.ppm"), "-colors", "200", "-type", "Palette", "-compress", "RLE",
                                    "BMP3:" + file}),
                  "");
        std::vector<uint8_t> written = ReadWholeFile(file);
        ASSERT_GT(written.size(), 54u);
        ASSERT_EQ(written[30], 1) << "ImageMagick wrote no RLE8";
        ASSERT_EQ(RunTool(convert, {file, "-depth", "8", "rgb:" + Out("theirs.rgb")}), "");
        std::vector<uint8_t> theirs = ReadWholeFile(Out("theirs.rgb"));
        ASSERT_EQ(theirs.size(), size_t(width) * height * 3);

        // glimdump loads it and writes what it loaded, which ImageMagick reads back the same.
        glim::testing::RunOptions dump;
        dump.arguments = {file, Out("dumped.bmp")};
        RunResult dumped = glim::testing::run_program(glim::testing::build_path("tools/glimdump"), dump);
        ASSERT_EQ(dumped.exit_code, 0) << dumped.out << dumped.err;
        ASSERT_EQ(RunTool(convert, {Out("dumped.bmp"), "-depth", "8", "rgb:" + Out("ours.rgb")}), "");
        EXPECT_TRUE(ReadWholeFile(Out("ours.rgb")) == theirs);

        // At most 234 colours: a palette display shows them exactly too.
        for (int depth : {24, 8}) {
            SCOPED_TRACE(depth);
            std::string capture = "w" + std::to_string(width) + "_" + std::to_string(depth) + ".png";
            ExpectCleanEnd(ShowStill(name, depth, capture));
            EXPECT_TRUE(ShowsCentred(Out(capture), width, height, RuleOf(theirs, width)));
        }
    }
}

// RLE4 encoders round an odd width up to whole bytes: the extra pixel of every record is
// dropped and the rest of the row, and of the picture, still shows.
TEST_F(BmpFilesEndToEnd, OddWidthRle4ShowsEveryPixel) {
    const int width = 7, height = 4;
    const std::vector<uint32_t> colours = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0x00FFFF,
                                           0xFF00FF, 0xFFFFFF, 0x800000, 0x008000, 0x000080, 0x808000,
                                           0x008080, 0x800080, 0xC0C0C0, 0x808080};
    // Bottom row first: two rows of runs of eight, two of absolute records of eight.
    WriteRleBmp(Pics() + "ODD.BMP", width, height, 4, colours,
                {8, 0x12, 0, 0,  8, 0x34, 0, 0,
                 0, 8, 0x56, 0x71, 0x23, 0x45, 0, 0,
                 0, 8, 0x76, 0x54, 0x32, 0x17, 0, 0,  0, 1});
    const uint8_t expected[height][width] = {  // top row first
        {7, 6, 5, 4, 3, 2, 1}, {5, 6, 7, 1, 2, 3, 4}, {3, 4, 3, 4, 3, 4, 3}, {1, 2, 1, 2, 1, 2, 1}};

    PixelRule rule = [&](int x, int y) { return colours[expected[y][x]]; };
    for (int depth : {24, 8}) {
        SCOPED_TRACE(depth);
        std::string capture = "odd_" + std::to_string(depth) + ".png";
        ExpectCleanEnd(ShowStill("ODD.BMP", depth, capture));
        EXPECT_TRUE(ShowsCentred(Out(capture), width, height, rule));
    }
}

// A tiny RLE file may declare a picture larger than the memory the program can get: the show
// ends with message 1602 ("Can't Create Process!"), nothing is left behind and the program
// exits normally.
TEST_F(BmpFilesEndToEnd, AHugeDeclaredRlePictureInLimitedMemoryShowsMessage1602) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer needs more address space than the limit leaves";
#endif
    std::vector<uint32_t> greys(256);
    for (int i = 0; i < 256; ++i) greys[i] = uint32_t(i) * 0x010101;
    auto writeRle = [&](const std::string& name, int side) {
        WriteRleBmp(Pics() + name, side, side, 8, greys, {0, 0, 0, 1});  // end of line, of bitmap
    };
    // 11000 x 11000 needs some 480 MB as a 24-bit bitmap; 300 MB of address space is ample
    // for everything else.
    writeRle("HUGE.BMP", 11000);
    ExpectCleanEnd(ShowStill("HUGE.BMP", 24, "huge.png", "ulimit -v 300000"));
    // A picture beyond what bitmaps may hold at all fails the same way, in any memory.
    writeRle("BEYOND.BMP", 16000);
    ExpectCleanEnd(ShowStill("BEYOND.BMP", 24, "beyond.png"));

    glim::testing::Image huge, reference;
    ASSERT_TRUE(glim::testing::read_png(Out("huge.png"), huge));
    ASSERT_TRUE(glim::testing::read_png(Out("beyond.png"), reference));
    EXPECT_FALSE(huge.all(0x1E3C5A)) << "a message stands on the background";
    EXPECT_TRUE(huge.pixels == reference.pixels) << "the same message";
}

}  // namespace
}  // namespace engine_test
