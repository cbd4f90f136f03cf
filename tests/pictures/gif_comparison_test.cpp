// GIF files that ImageMagick writes decode to the same colours as giflib decodes them.
#include "external_tools.h"
#include "picture_fixture.h"

namespace {

class GifComparisonTest : public PictureTest {};

// The loaded 8-bit picture's colours, top row first, red, green, blue.
Bytes LoadedColours() {
    // Rows are padded to four bytes: a width of 257 takes 260.
    int stride = (gPicture.width + 3) & ~3;
    Bytes rgb;
    for (int y = 0; y < gPicture.height; ++y) {
        // The bottom row is stored first, so y = 0 reads the last stored row.
        const uint8_t* row = gPicture.bits + size_t(stride) * (gPicture.height - 1 - y);
        for (int x = 0; x < gPicture.width; ++x) {
            // A pixel is an index into the palette behind the 40-byte header. Its entries run
            // blue, green, red, so they are turned round here.
            const uint8_t* entry = gPicture.header + 40 + 4 * row[x];
            rgb.insert(rgb.end(), {entry[2], entry[1], entry[0]});
        }
    }
    return rgb;
}

TEST_F(GifComparisonTest, ImageMagickFilesDecodeAsGiflibDecodesThem) {
    std::string convert = FindImageMagick(), gif2rgb = FindTool("gif2rgb");
    if (convert.empty() || gif2rgb.empty())
        GTEST_SKIP() << "needs ImageMagick's convert and giflib's gif2rgb (giflib-tools)";
    // The options vary the palette from 2 to 256 colours and interlace two of the files; the last
    // two pictures are one pixel wide and one pixel high.
    struct Case {
        const char* name;
        samples::Image image;
        std::vector<std::string> options;
    } cases[] = {
        {"HILLS.GIF", samples::paint_hills(301, 203), {"-colors", "256"}},
        {"LACED.GIF", samples::paint_flowers(257, 190), {"-colors", "256", "-interlace", "GIF"}},
        {"FEW.GIF", samples::paint_sunset(99, 61), {"-colors", "16", "-interlace", "GIF"}},
        {"TWO.GIF", samples::paint_winter(64, 47), {"-monochrome"}},
        {"PLAIN.GIF", samples::paint_lake(180, 120), {"+dither", "-colors", "60"}},
        {"THIN.GIF", samples::paint_tulips(1, 90), {"-colors", "7"}},
        {"FLAT.GIF", samples::paint_tulips(333, 1), {"-colors", "128"}},
    };
    // LoadPicture gets only the bare name, so the files must be written to the directory in which
    // it looks.
    const std::string dir = prefix_ + "/drive_c/pics/";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(WritePpm(dir + "in.ppm", c.image));
        std::vector<std::string> arguments = {dir + "in.ppm"};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        arguments.push_back(dir + c.name);
        ASSERT_EQ(RunTool(convert, arguments), "");
        // With -1 gif2rgb writes a single file of red, green, blue triples, the layout that
        // LoadedColours builds.
        ASSERT_EQ(RunTool(gif2rgb, {"-1", "-o", dir + "theirs.rgb", dir + c.name}), "");

        ASSERT_EQ(LoadPicture(&gPicture, c.name, 0), 1);
        EXPECT_EQ(gPicture.width, c.image.width);
        EXPECT_EQ(gPicture.height, c.image.height);
        // The yardstick is giflib's decoding and not c.image, because reducing the colours for the
        // GIF has already changed the pixels.
        EXPECT_TRUE(LoadedColours() == ReadWholeFile(dir + "theirs.rgb"));
        ReleasePicture(&gPicture);
    }
}

}  // namespace
