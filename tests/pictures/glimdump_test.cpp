#include "bmp_builder.h"
#include "samples/jpeg_markers.h"
#include "samples/jpeg_writer.h"
#include "support/headless.h"

namespace {

class GlimdumpTest : public PictureTest {
protected:
    glim::testing::RunResult Dump(std::vector<std::string> arguments) const {
        glim::testing::RunOptions options;
        options.arguments = std::move(arguments);
        return glim::testing::run_program(glim::testing::build_path("tools/glimdump"), options);
    }
    std::string Pics(const std::string& name) const { return prefix_ + "/drive_c/pics/" + name; }
};

TEST_F(GlimdumpTest, WritesTheLoadedPictureAsABmpFile) {
    Put("SCENE.BMP", MakeBmp({.width = 5, .height = 4, .bitCount = 24}));
    glim::testing::RunResult run =
        Dump({"--depth", "8", "--screen", "800x600", "--reduce", Pics("SCENE.BMP"), Pics("OUT.BMP")});
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.out, "5x4 8\n");
    EXPECT_EQ(run.err, "");
    // The written file loads again as the reduced picture, rows at 1064 behind the header.
    ASSERT_EQ(LoadPicture(&gPicture, "OUT.BMP", 0), 1);
    EXPECT_EQ(gPicture.bits - gPicture.header, 1064);
    EXPECT_EQ(reinterpret_cast<const BITMAPINFOHEADER*>(gPicture.header)->biBitCount, 8);
    EXPECT_EQ(GlobalSize(gPicture.block), 1064u + 8 * 4);
    ReleasePicture(&gPicture);
}

// Every failure gives the state and name the saver would record, and says on stderr what
// went wrong.
TEST_F(GlimdumpTest, AFailedLoadSaysWhatWentWrong) {
    Put("NOTES.TXT", {'h', 'i'});
    Put("PHOTO.GIF", MakeBmp({}));
    Bytes cut = MakeBmp({.width = 40, .height = 40});
    cut.resize(cut.size() / 2);
    Put("CUT.BMP", cut);
    // A text file named as a JPEG is no picture; a JPEG that stops in its rows is damaged.
    const std::string text = "Pictures of the summer, 1993\r\n";
    Put("X.JPG", Bytes(text.begin(), text.end()));
    samples::Image grey{16, 16, std::vector<samples::Rgb>(256, {90, 90, 90})};
    Bytes jpeg = samples::encode_jpeg(grey, {});
    jpeg.resize(jpeg.size() - 40);
    Put("CUT.JPG", jpeg);
    Put("HUGE.JPG", samples::make_empty_scans_jpeg({.width = 65500, .height = 65500, .components = 3, .scans = 2}));
    struct Case {
        const char* name;
        const char* out;
        const char* says;
    } cases[] = {
        {"GONE.BMP", "error 1: GONE.BMP\n", "no such file"},
        {"NOTES.TXT", "error 1: NOTES.TXT\n", "not a BMP, GIF or JPEG picture"},
        {"PHOTO.GIF", "error 1: PHOTO.GIF\n", "not a BMP, GIF or JPEG picture"},
        {"CUT.BMP", "error 1: CUT.BMP\n", "damaged"},
        {"X.JPG", "error 1: X.JPG\n", "not a BMP, GIF or JPEG picture"},
        {"CUT.JPG", "error 1: CUT.JPG\n", "damaged"},
        {"HUGE.JPG", "error 2: HUGE.JPG\n", "too big for memory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        glim::testing::RunResult run = Dump({Pics(c.name), Pics("OUT.BMP")});
        EXPECT_EQ(run.exit_code, 1);
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(run.err.rfind("glimdump: " + Pics(c.name) + ": ", 0), 0u) << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    }
}

}  // namespace
