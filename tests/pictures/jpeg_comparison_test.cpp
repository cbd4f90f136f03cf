// JPEG files that cjpeg writes decode to the same pixels as djpeg gives with the same scale,
// and colour files on a palette display the same as djpeg -colors 256 (the library's
// two-pass quantizer). Grey files are exact grey levels on every screen.
#include "external_tools.h"
#include "picture_fixture.h"
#include "pictures/jpeg.h"

namespace {

// Brings both sides to one form, plain red, green, blue bytes from the top row down without
// padding, so that pictures of different storage can be compared byte for byte.
class JpegComparisonTest : public PictureTest {
protected:
    // The loaded picture's colours, top row first, red, green, blue.
    static Bytes LoadedColours() {
        const auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(gPicture.header);
        int bytes = header->biBitCount / 8;
        // A row is padded to four bytes: 301 pixels of 3 bytes are 903, stored as 904.
        int stride = (gPicture.width * bytes + 3) & ~3;
        Bytes rgb;
        for (int y = 0; y < gPicture.height; ++y) {
            const uint8_t* row = gPicture.bits + size_t(stride) * (gPicture.height - 1 - y);
            for (int x = 0; x < gPicture.width; ++x) {
                // Table entries and 24-bit pixels both keep blue first, so one pointer serves both
                // and is read backwards.
                const uint8_t* p = bytes == 1 ? gPicture.header + 40 + 4 * row[x] : row + 3 * x;
                rgb.insert(rgb.end(), {p[2], p[1], p[0]});
            }
        }
        return rgb;
    }
    // The colours of a binary PPM (P6) or PGM (P5) file as red, green, blue.
    static Bytes PnmColours(const std::string& path, int& width, int& height) {
        Bytes file = ReadWholeFile(path);
        std::string text(file.begin(), file.end());
        std::istringstream in(text);
        std::string magic;
        int maximum = 0;
        in >> magic >> width >> height >> maximum;
        // Reading the maximum stops right behind its last digit. Exactly one white-space byte
        // follows before the samples; skipping more could swallow a sample that looks like a
        // space. The header must hold no comment line, which would stop the number reads.
        size_t start = size_t(in.tellg()) + 1;
        Bytes rgb;
        for (size_t i = start; i < file.size(); ++i)
            if (magic == "P5") rgb.insert(rgb.end(), {file[i], file[i], file[i]});
            else rgb.push_back(file[i]);
        return rgb;
    }
};

TEST_F(JpegComparisonTest, CjpegFilesDecodeAsDjpegDecodesThem) {
    std::string cjpeg = FindTool("cjpeg"), djpeg = FindTool("djpeg");
    if (cjpeg.empty() || djpeg.empty()) GTEST_SKIP() << "needs cjpeg and djpeg (libjpeg-turbo-progs)";
    gShell.screenWidth = 640, gShell.screenHeight = 480;
    struct Case {
        const char* name;
        samples::Image image;
        std::vector<std::string> options;
        int16_t mode;
    } cases[] = {
        {"PLAIN.JPG", samples::paint_hills(301, 203), {}, 3},
        {"GREY.JPG", samples::paint_winter(250, 170), {"-grayscale"}, 3},
        {"PROG.JPG", samples::paint_flowers(1500, 1000), {"-progressive"}, 1},
        {"ARITH.JPG", samples::paint_lake(900, 700), {"-arithmetic", "-quality", "60"}, 3},
        {"FULL.JPG", samples::paint_sunset(1300, 300), {"-sample", "1x1", "-restart", "1"}, 3},
        {"ODD.JPG", samples::paint_tulips(1, 97), {"-quality", "30"}, 1},
        // 29 scans: successive approximation of the DC, eight bands of each component's AC.
        {"SCANS.JPG", samples::paint_lake(640, 480), {"-scans", prefix_ + "/drive_c/pics/scans.txt"}, 3},
    };
    const std::string dir = prefix_ + "/drive_c/pics/";
    {
        std::ofstream script(dir + "scans.txt");
        script << "0,1,2: 0-0, 0, 1;\n0,1,2: 0-0, 1, 0;\n";
        for (int component = 0; component < 3; ++component) {
            for (const char* band : {"1-2", "3-5", "6-9", "10-14", "15-20", "21-27", "28-35", "36-63"})
                script << component << ": " << band << ", 0, 1;\n";
            script << component << ": 1-63, 1, 0;\n";
        }
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gSettings.mode = c.mode;
        ASSERT_TRUE(WritePpm(dir + "in.ppm", c.image));
        std::vector<std::string> arguments = c.options;
        arguments.insert(arguments.end(), {"-outfile", dir + c.name, dir + "in.ppm"});
        ASSERT_EQ(RunTool(cjpeg, arguments), "");
        const std::string scale = "1/" + std::to_string(ChooseJpegScale(c.image.width, c.image.height));

        for (int16_t palette : {0, 1}) {
            SCOPED_TRACE(palette ? "palette display" : "true colour");
            gShell.paletteDisplay = palette;
            ASSERT_EQ(LoadPicture(&gPicture, c.name, 0), 1);
            Bytes ours = LoadedColours();
            int16_t width = gPicture.width, height = gPicture.height;
            ReleasePicture(&gPicture);

            Bytes theirs;
            int theirWidth = 0, theirHeight = 0;
            if (!palette || c.options == std::vector<std::string>{"-grayscale"}) {
                ASSERT_EQ(RunTool(djpeg, {"-scale", scale, "-pnm", "-outfile", dir + "out.pnm", dir + c.name}), "");
                theirs = PnmColours(dir + "out.pnm", theirWidth, theirHeight);
            } else {
                // Our own BMP reader brings djpeg's colour-mapped picture back.
                ASSERT_EQ(RunTool(djpeg, {"-scale", scale, "-colors", "256", "-bmp", "-outfile", dir + "OUT.BMP",
                                          dir + c.name}),
                          "");
                ASSERT_EQ(LoadPicture(&gPicture, "OUT.BMP", 0), 1);
                theirs = LoadedColours();
                theirWidth = gPicture.width, theirHeight = gPicture.height;
                ReleasePicture(&gPicture);
            }
            EXPECT_EQ(width, theirWidth);
            EXPECT_EQ(height, theirHeight);
            EXPECT_TRUE(ours == theirs);
        }
    }
}

}  // namespace
