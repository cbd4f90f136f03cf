/*
 * Runs the built glimdump tool as its own process on a 24-bit BMP and checks the exit code and the
 * printed line. The file it wrote then goes back through LoadPicture, which must find an 8-bit
 * picture. A second run names a missing input and expects exit code 1 and an error line on
 * standard output.
 */
#include "bmp_builder.h"
#include "support/headless.h"

namespace {

class GlimdumpTest : public PictureTest {};

TEST_F(GlimdumpTest, WritesTheLoadedPictureAsABmpFile) {
    Put("SCENE.BMP", MakeBmp({.width = 5, .height = 4, .bitCount = 24}));
    std::string input = prefix_ + "/drive_c/pics/SCENE.BMP", output = prefix_ + "/drive_c/pics/OUT.BMP";
    glim::testing::RunOptions options;
    options.arguments = {"--depth", "8", "--screen", "800x600", "--reduce", input, output};
    glim::testing::RunResult run = glim::testing::run_program(glim::testing::build_path("tools/glimdump"), options);
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.out, "5x4 8\n");
    // The written file loads again as the reduced picture, rows at 1064 behind the header.
    ASSERT_EQ(LoadPicture(&gPicture, "OUT.BMP", 0), 1);
    EXPECT_EQ(gPicture.bits - gPicture.header, 1064);
    EXPECT_EQ(reinterpret_cast<const BITMAPINFOHEADER*>(gPicture.header)->biBitCount, 8);
    // Rows of 5 one-byte pixels are padded to 8.
    EXPECT_EQ(GlobalSize(gPicture.block), 1064u + 8 * 4);
    ReleasePicture(&gPicture);

    options.arguments = {prefix_ + "/drive_c/pics/GONE.BMP", output};
    run = glim::testing::run_program(glim::testing::build_path("tools/glimdump"), options);
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.out, "error 1: GONE.BMP\n");
}

}  // namespace
