// GIF and JPEG pictures through the real glimview: the logo while a JPEG loads, and the
// sample photo a camera stored on its side shown upright.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "samples/jpeg_writer.h"
#include "tests/support/headless.h"
#include "tests/support/png_reader.h"

namespace engine_test {
namespace {

using glim::testing::RunOptions;
using glim::testing::RunResult;

class GifJpegFilesEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        prefix_ = glim::testing::make_temp_dir("gif-jpeg-e2e");
        std::filesystem::create_directories(prefix_ + "/drive_c/PICS");
        std::filesystem::create_directories(prefix_ + "/drive_c/WINDOWS");
    }
    void TearDown() override { glim::testing::remove_tree(prefix_); }

    std::string Out(const std::string& name) const { return prefix_ + "/" + name; }

    // Mode 3 on C:\PICS\<name>, with the script's captures; a key ends the show.
    void Show(const std::string& name, int depth, const std::string& captures) {
        std::ofstream(prefix_ + "/drive_c/WINDOWS/CONTROL.INI")
            << "[Glimmerframes]\r\nbCol=[30,60,90]\r\nVals=[3,3,4,0]\r\nBmp=C:\\PICS\\" << name << "\r\n";
        RunOptions options;
        options.display = "headless:640x480x" + std::to_string(depth);
        options.script = captures + "5000 key Return\n5100 key Return\n9000 end\n";
        options.prefix = prefix_;
        options.environment = {"GLIM_LEAK_REPORT=1"};
        RunResult run = glim::testing::run_program(glim::testing::build_path("glimview"), options);
        EXPECT_FALSE(run.timed_out);
        EXPECT_EQ(run.exit_code, 0) << run.err;
        EXPECT_EQ(run.err.find("leak:"), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find("glim:"), std::string::npos) << run.err;
    }
    static glim::testing::Image Capture(const std::string& path) {
        glim::testing::Image image;
        EXPECT_TRUE(glim::testing::read_png(path, image)) << path;
        return image;
    }
    static uint32_t At(const glim::testing::Image& image, int x, int y) {
        return image.pixels[size_t(y) * image.width + x];
    }
    // Pixels of the rectangle that are not the background (as the top-left corner shows it;
    // a palette display shows bCol [30,60,90] in its nearest colour).
    static int Painted(const glim::testing::Image& image, int left, int top, int right, int bottom) {
        int painted = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) painted += At(image, x, y) != At(image, 0, 0);
        return painted;
    }

    std::string prefix_;
};

TEST_F(GifJpegFilesEndToEnd, LogoShowsWhileAJpegLoadsThenThePicture) {
    samples::Image photo;
    photo.width = 640, photo.height = 400;
    photo.pixels.assign(size_t(640) * 400, samples::Rgb{200, 40, 40});
    // 400 looks for input between rows of 3 ms each: the load lasts over a virtual second.
    std::vector<uint8_t> file = samples::encode_jpeg(photo, {});
    // The Linux spelling of the name is a JPEG as much as the DOS one.
    for (const char* name : {"RED.JPG", "red.jpeg"}) {
        std::ofstream(prefix_ + "/drive_c/PICS/" + name, std::ios::binary)
            .write(reinterpret_cast<const char*>(file.data()), long(file.size()));
    }
    for (auto [name, depth] : {std::pair{"RED.JPG", 24}, std::pair{"RED.JPG", 8}, std::pair{"red.jpeg", 24}}) {
        SCOPED_TRACE(std::string(name) + " at " + std::to_string(depth));
        // Every look for input moves the virtual clock on, so the load takes virtual time.
        Show(name, depth, "300 capture " + Out("during.png") + "\n4000 capture " + Out("after.png") + "\n");
        glim::testing::Image during = Capture(Out("during.png"));
        ASSERT_EQ(during.width, 640);
        // The 66 x 67 logo in the middle, nothing else.
        EXPECT_GT(Painted(during, 287, 206, 287 + 66, 206 + 67), 66 * 67 / 2);
        EXPECT_EQ(Painted(during, 0, 0, 640, 480), Painted(during, 287, 206, 287 + 66, 206 + 67));
        glim::testing::Image after = Capture(Out("after.png"));
        uint32_t middle = At(after, 320, 240);
        EXPECT_GT(middle >> 16, 170u) << std::hex << middle;
        EXPECT_LT(middle & 0xFF, 80u) << std::hex << middle;
        EXPECT_EQ(Painted(after, 0, 40, 640, 440), 640 * 400);
    }
}

TEST_F(GifJpegFilesEndToEnd, PhotoTurnedInTheCameraShowsUpright) {
    std::filesystem::copy_file(glim::testing::build_path("samples/pictures/tulipsx6.jpg"),
                               prefix_ + "/drive_c/PICS/TULIPSX6.JPG");
    Show("TULIPSX6.JPG", 24, "4000 capture " + Out("tulips.png") + "\n");
    glim::testing::Image shown = Capture(Out("tulips.png"));
    // 420 x 300 centred: a pale sky over green grass, not the picture on its side.
    EXPECT_EQ(Painted(shown, 110, 90, 530, 390), 420 * 300);
    EXPECT_EQ(Painted(shown, 0, 0, 640, 480), 420 * 300);
    uint32_t sky = At(shown, 130, 100), grass = At(shown, 130, 380);
    EXPECT_GT(sky >> 16 & 0xFF, 200u) << std::hex << sky;
    EXPECT_GT(sky & 0xFF, 150u) << std::hex << sky;
    EXPECT_GT(grass >> 8 & 0xFF, grass >> 16 & 0xFF) << std::hex << grass;
}

}  // namespace
}  // namespace engine_test
