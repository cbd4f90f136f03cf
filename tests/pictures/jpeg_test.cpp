// The JPEG reader through LoadPicture, on files written here with libjpeg.
#include "bmp_builder.h"
#include "jpeg_fixture.h"
#include "pictures/exif.h"
#include "pictures/jpeg.h"
#include "samples/hollow_files.h"
#include "samples/jpeg_markers.h"

namespace {

using samples::encode_jpeg;
using samples::JpegColour;
using samples::JpegRecipe;

// The screen and mode set here decide the scale of each load. At 640 x 480 and mode 3 the small
// block pictures load at full size, so their block centres can be compared directly.
class JpegTest : public PictureTest {
protected:
    void SetUp() override {
        // The base class comes first: it puts gShell and gSettings back to their start values and
        // would wipe out what is set below.
        PictureTest::SetUp();
        gShell.screenWidth = 640;
        gShell.screenHeight = 480;
        gSettings.mode = 3;
    }
    int16_t Load(const Bytes& file) {
        Put("T.JPG", file);
        return LoadPicture(&gPicture, "T.JPG", 0);
    }
    // The reference points into the loaded block and is gone after ReleasePicture, so it is
    // fetched anew at each use.
    const BITMAPINFOHEADER& Header() const { return *reinterpret_cast<const BITMAPINFOHEADER*>(gPicture.header); }
    void ExpectFailure(const Bytes& file) { ExpectLoadFails("T.JPG", file); }
};

TEST_F(JpegTest, ColourPictureIsTwentyFourBitsOnDeepScreensAndIndexedOnPaletteDisplays) {
    samples::Image image = BlockPicture(4, 2);
    Bytes file = encode_jpeg(image, {});

    ASSERT_EQ(Load(file), 1);
    EXPECT_EQ(Header().biBitCount, 24);
    EXPECT_EQ(Header().biSize, 40u);
    EXPECT_EQ(Header().biClrUsed, 0u);
    EXPECT_EQ(gPicture.bits, gPicture.header + 40);
    // 64 pixels of 3 bytes make 192, already a multiple of four, so no padding is added.
    EXPECT_EQ(GlobalSize(gPicture.block), 40u + 64 * 3 * 32);
    // JPEG loses a little even in flat blocks, so colours are compared within a margin. The
    // indexed picture below gets a wider one, as reducing to 256 colours adds its own error.
    EXPECT_LE(WorstBlockDifference(image), 12);
    ReleasePicture(&gPicture);

    gShell.paletteDisplay = 1;
    ASSERT_EQ(Load(file), 1);
    EXPECT_EQ(Header().biBitCount, 8);
    EXPECT_EQ(gPicture.bits, gPicture.header + 1064);
    EXPECT_EQ(GlobalSize(gPicture.block), 1064u + 64 * 32);
    EXPECT_LE(WorstBlockDifference(image), 16);
    ReleasePicture(&gPicture);
}

TEST_F(JpegTest, GreyscalePictureGetsTheGreyRampOnEveryScreen) {
    samples::Image image = BlockPicture(3, 1);
    Bytes file = encode_jpeg(image, {.colour = JpegColour::kGrey});
    for (int16_t palette : {0, 1}) {
        SCOPED_TRACE(palette);
        gShell.paletteDisplay = palette;
        ASSERT_EQ(Load(file), 1);
        EXPECT_EQ(Header().biBitCount, 8);
        EXPECT_EQ(gPicture.bits, gPicture.header + 1064);
        // Entry i is grey level i, so an index can be read as a brightness without going through
        // the table.
        for (int i = 0; i < 256; ++i) {
            const uint8_t* entry = gPicture.header + 40 + 4 * i;
            ASSERT_EQ(Bytes(entry, entry + 4), (Bytes{uint8_t(i), uint8_t(i), uint8_t(i), 0})) << i;
        }
        for (int x = 8; x < image.width; x += 16) {
            const samples::Rgb& p = image.at(x, 8);
            // The weights add up to 256, which the shift divides out. The first block, {220, 30,
            // 30}, gives 22310 >> 8 = 87.
            int grey = (p.red * 77 + p.green * 150 + p.blue * 29) >> 8;
            // This reads the bottom stored row, while the colour comes from row 8. The picture is
            // one block high, so both rows have the same colours.
            EXPECT_NEAR(gPicture.bits[x], grey, 3) << x;
        }
        ReleasePicture(&gPicture);
    }
}

TEST_F(JpegTest, ScaleFollowsHowMuchLargerThanTheScreenThePictureIs) {
    // Pairs one pixel apart pin the limits. In mode 1 a width of 736, 1.15 times the screen's 640,
    // stays whole and 737 is halved; in mode 3 the same step lies between 1056 and 1057.
    struct Case {
        int width, height;
        int16_t mode, denominator;
    } cases[] = {
        // 2592 / 480 is 5.4 exactly, but its single-precision value lies just above.
        {2000, 1500, 1, 4}, {2000, 1500, 3, 2}, {700, 480, 1, 1}, {700, 480, 3, 1}, {700, 480, 9, 1},
        {736, 100, 1, 1},   {737, 100, 1, 2},   {1056, 100, 3, 1}, {1057, 100, 3, 2}, {100, 1633, 6, 4},
        {100, 2592, 8, 8},  {100, 2591, 8, 4},  {2849, 10, 2, 8},  {2848, 10, 4, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " mode " + std::to_string(c.mode));
        gSettings.mode = c.mode;
        EXPECT_EQ(ChooseJpegScale(c.width, c.height), c.denominator);
    }
    // The library then makes the picture that much smaller, rounding up.
    Bytes large = encode_jpeg(BlockPicture(125, 94), {.quality = 50});  // 2000 x 1504
    // Mode 1 picks a quarter, so 2000 x 1504 becomes 500 x 376; mode 3 picks a half.
    for (auto [mode, width, height] : {std::tuple{1, 500, 376}, {3, 1000, 752}}) {
        gSettings.mode = int16_t(mode);
        ASSERT_EQ(Load(large), 1);
        EXPECT_EQ(gPicture.width, width);
        EXPECT_EQ(gPicture.height, height);
        EXPECT_EQ(Header().biWidth, width);
        ReleasePicture(&gPicture);
    }
}

TEST_F(JpegTest, NarrowPictureRowsArePaddedToFourBytes) {
    samples::Image image = BlockPicture(1, 1);
    image.width = 3;
    // Width and pixel count have to change together, because pixels are addressed through the
    // width. What the resize keeps is overwritten on the next line.
    image.pixels.resize(3 * 16);
    for (auto& p : image.pixels) p = {200, 100, 50};
    ASSERT_EQ(Load(encode_jpeg(image, {})), 1);
    // Three pixels take 9 bytes and are padded to 12.
    EXPECT_EQ(GlobalSize(gPicture.block), 40u + 12 * 16);
    EXPECT_EQ(gPicture.width, 3);
    ReleasePicture(&gPicture);
}

TEST_F(JpegTest, CameraOrientationIsShownUpright) {
    // Eight blocks in eight different colours: no turn or mirroring maps the picture onto itself,
    // so a wrong one shows in the block differences.
    samples::Image upright = BlockPicture(4, 2);
    for (int orientation = 1; orientation <= 8; ++orientation) {
        SCOPED_TRACE(orientation);
        samples::Image stored = samples::stored_for_orientation(upright, orientation);
        ASSERT_EQ(Load(encode_jpeg(stored, {.orientation = orientation})), 1);
        EXPECT_EQ(gPicture.width, upright.width);
        EXPECT_EQ(gPicture.height, upright.height);
        EXPECT_LE(WorstBlockDifference(upright), 12);
        ReleasePicture(&gPicture);
    }
    // Turned a quarter, stored 1 wide and 2 high: the stored top row is the right side.
    samples::Image tall;
    tall.width = 16, tall.height = 32;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 16; ++x) tall.pixels.push_back(y < 16 ? samples::Rgb{0, 0, 255} : samples::Rgb{255, 0, 0});
    ASSERT_EQ(Load(encode_jpeg(tall, {.orientation = 6})), 1);
    EXPECT_EQ(gPicture.width, 32);
    // The stored bottom half, red, must end up on the left and the blue top half on the right. The
    // points sit away from the edge between the colours.
    EXPECT_GT(ShownColour(4, 8).red, 200);
    EXPECT_GT(ShownColour(28, 8).blue, 200);
    ReleasePicture(&gPicture);

    // The scale compares the picture as shown with the screen: 1400 x 480 shown is r = 2.19.
    gSettings.mode = 1;
    samples::Image sideways = BlockPicture(30, 88);  // 480 x 1408 as stored
    ASSERT_EQ(Load(encode_jpeg(sideways, {.quality = 40, .orientation = 8})), 1);
    // Shown 1408 wide, the picture is 2.2 times the screen's width and is halved. The stored 480 x
    // 1408 would compare as 1408 / 480 = 2.93 instead.
    EXPECT_EQ(gPicture.width, 704);
    EXPECT_EQ(gPicture.height, 240);
    ReleasePicture(&gPicture);
}

TEST_F(JpegTest, ExifBlocksThatLieAreIgnored) {
    Bytes good = samples::exif_orientation_block(6);
    // Overwrites bytes of a copy of the good block and keeps its length. In the layout used here
    // the TIFF part starts at byte 6, the directory offset is at 10, the entry count at 14, and
    // the entry's type, count and value at 18, 20 and 24.
    auto changed = [&](size_t at, std::initializer_list<uint8_t> bytes) {
        Bytes block = good;
        std::copy(bytes.begin(), bytes.end(), block.begin() + long(at));
        return block;
    };
    // Directory offsets count from the byte-order mark at byte 6, so the 8 here leads to the entry
    // count at byte 14.
    Bytes bigEndian = {'E', 'x', 'i', 'f', 0, 0, 'M', 'M', 0, 42, 0, 0, 0, 8, 0, 1,
                       0x01, 0x12, 0, 3, 0, 0, 0, 1, 0, 3, 0, 0, 0, 0, 0, 0};
    struct Case {
        const char* what;
        Bytes block;
        int16_t orientation;
    } cases[] = {
        {"little-endian", good, 6},
        {"big-endian", bigEndian, 3},
        {"IFD beyond the block", changed(10, {0xF0, 0xFF, 0xFF, 0x7F}), 1},
        {"IFD at the very end", changed(10, {26, 0, 0, 0}), 1},
        {"more entries than fit", changed(14, {0xFF, 0x0F}), 1},
        {"not a short", changed(18, {4}), 1},
        {"two values", changed(20, {2}), 1},
        {"orientation 9", changed(24, {9}), 1},
        {"orientation 0", changed(24, {0}), 1},
        {"no TIFF mark", changed(8, {43}), 1},
        {"cut short", Bytes(good.begin(), good.begin() + 20), 1},
        {"not EXIF", changed(0, {'X'}), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each block that cannot be believed must give 1, the upright orientation, rather than an
        // error.
        EXPECT_EQ(ExifOrientation(c.block.data(), uint32_t(c.block.size())), c.orientation);
    }
    // Through the reader: the picture shows as stored.
    samples::Image image = BlockPicture(2, 1);
    ASSERT_EQ(Load(encode_jpeg(image, {.app1 = changed(14, {0xFF, 0x0F})})), 1);
    // Obeying the block's orientation 6 would have turned the picture to 16 wide.
    EXPECT_EQ(gPicture.width, 32);
    EXPECT_LE(WorstBlockDifference(image), 12);
    ReleasePicture(&gPicture);
}

TEST_F(JpegTest, CmykFilesShowTheirColoursNotANegative) {
    samples::Image image = BlockPicture(4, 2);
    // The three kinds differ in how the inks are stored. Taking one for another would turn light
    // blocks dark: 240 inverted is 15, far outside the margin of 16.
    for (JpegColour colour : {JpegColour::kCmyk, JpegColour::kAdobeCmyk, JpegColour::kYcck}) {
        for (int16_t palette : {0, 1}) {
            SCOPED_TRACE(std::to_string(int(colour)) + (palette ? " on 8 bits" : " on 24 bits"));
            gShell.paletteDisplay = palette;
            ASSERT_EQ(Load(encode_jpeg(image, {.colour = colour})), 1);
            // Colours come as 24 bits; a palette display reduces them like any 24-bit picture.
            EXPECT_EQ(Header().biBitCount, 24);
            EXPECT_LE(WorstBlockDifference(image), 16);
            ReleasePicture(&gPicture);
        }
    }
}

TEST_F(JpegTest, ProgressiveAndArithmeticFilesDecode) {
    samples::Image image = BlockPicture(5, 3);
    // Both options change how the coefficients are stored, not their values, so the margin is the
    // same as for a plain file.
    for (JpegRecipe recipe : {JpegRecipe{.progressive = true}, JpegRecipe{.arithmetic = true},
                              JpegRecipe{.progressive = true, .arithmetic = true}}) {
        ASSERT_EQ(Load(encode_jpeg(image, recipe)), 1);
        EXPECT_LE(WorstBlockDifference(image), 12);
        ReleasePicture(&gPicture);
    }
}

// Every scan of a progressive file is a pass over its blocks: a file of thousands of (empty)
// scans is refused as damaged once it passes what encoders write, before those passes keep
// the decoder busy; up to that many it shows, in grey and in colour.
TEST_F(JpegTest, ProgressiveFilesOfUpToSixtyFourScansShowAndMoreAreRefused) {
    using samples::EmptyScansJpeg;
    struct Case {
        EmptyScansJpeg shape;
        bool shows;
    } cases[] = {
        {{.width = 40, .height = 24, .scans = 64}, true},
        {{.width = 40, .height = 24, .components = 3, .scans = 64}, true},
        {{.width = 40, .height = 24, .scans = 65}, false},
        {{.width = 12000, .height = 12000, .scans = 2000}, false},
        {{.width = 4096, .height = 4096, .scans = 10000}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.shape.width) + " x " + std::to_string(c.shape.height) + ", " +
                     std::to_string(c.shape.components) + " components, " + std::to_string(c.shape.scans) +
                     " scans");
        if (c.shows) {
            ASSERT_EQ(Load(samples::make_empty_scans_jpeg(c.shape)), 1);
            EXPECT_EQ(gPicture.width, c.shape.width);
            ReleasePicture(&gPicture);
        } else {
            ExpectFailure(samples::make_empty_scans_jpeg(c.shape));
            EXPECT_EQ(gLoadFailure, LoadFailure::kDamaged);
        }
    }
}

// Markers cost neither time nor memory: only the first EXIF block is read, the rest are
// skipped, and what comes before the picture is bounded, so a flood of them shows or is
// refused at once.
TEST_F(JpegTest, MarkersBeforeThePictureAreSkippedUpToABound) {
    samples::Image image = BlockPicture(2, 1);
    Bytes picture = encode_jpeg(image, {});
    struct Case {
        const char* what;
        uint32_t count;
        uint32_t length;
        bool shows;
    } cases[] = {
        {"300,000 markers of 8 bytes", 300000, 8, true},
        {"1,000,000 empty markers", 1000000, 4, true},
        {"240 markers of 64 KiB (15 MiB)", 240, 0x10001, true},
        {"280 markers of 64 KiB (17.5 MiB)", 280, 0x10001, false},
        {"10,000 markers of 64 KiB (655 MB)", 10000, 0x10001, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(samples::write_behind_markers(prefix_ + "/drive_c/pics/T.JPG", picture, c.count, c.length));
        ErrorState = kErrorNone;
        EXPECT_EQ(LoadPicture(&gPicture, "T.JPG", 0), c.shows);
        if (c.shows) {
            EXPECT_EQ(gPicture.width, 32);
            EXPECT_LE(WorstBlockDifference(image), 12);
            ReleasePicture(&gPicture);
        } else {
            EXPECT_EQ(gLoadFailure, LoadFailure::kDamaged);
        }
        EXPECT_TRUE(live().empty()) << LiveList();
    }

    // Only the first EXIF block gives the orientation; other APP1 blocks (XMP) before it do not
    // count, nor do EXIF blocks after it.
    const std::string xmp = "http://ns.adobe.com/xap/1.0/";
    Bytes file = encode_jpeg(samples::stored_for_orientation(image, 6), {.orientation = 6});
    Bytes later = encode_jpeg(image, {.orientation = 3});
    size_t exif = 2;
    while (!(file[exif] == 0xFF && file[exif + 1] == 0xE1)) ++exif;
    size_t laterExif = 2;
    while (!(later[laterExif] == 0xFF && later[laterExif + 1] == 0xE1)) ++laterExif;
    Bytes xmpMarker = {0xFF, 0xE1, 0, uint8_t(xmp.size() + 3)};
    xmpMarker.insert(xmpMarker.end(), xmp.begin(), xmp.end());
    xmpMarker.push_back(0);
    Bytes laterMarker(later.begin() + long(laterExif),
                      later.begin() + long(laterExif + 2 + (later[laterExif + 2] << 8 | later[laterExif + 3])));
    size_t afterExif = exif + 2 + size_t(file[exif + 2] << 8 | file[exif + 3]);
    file.insert(file.begin() + long(afterExif), laterMarker.begin(), laterMarker.end());
    file.insert(file.begin() + long(exif), xmpMarker.begin(), xmpMarker.end());
    ASSERT_EQ(Load(file), 1);
    EXPECT_EQ(gPicture.width, 32);
    EXPECT_EQ(gPicture.height, 16);
    EXPECT_LE(WorstBlockDifference(image), 12);
    ReleasePicture(&gPicture);
}

// 20 GB files (holes but for their first and last bytes) that start like a JPEG: one holds
// the rest of its picture only at its end, the other its whole picture but for the end
// marker at the start. Neither can be a picture of that size, and both are refused long
// before their end, before the frame and after it.
TEST_F(JpegTest, HugeFilesThatStartLikeAJpegAreRefusedEarly) {
    Bytes picture = encode_jpeg(BlockPicture(2, 1), {});
    const uint64_t size = uint64_t{20} << 30;
    const std::string path = prefix_ + "/drive_c/pics/T.JPG";
    struct Case {
        const char* what;
        Bytes start;
        Bytes end;
    } cases[] = {
        {"the picture after the hole", Bytes(picture.begin(), picture.begin() + 2), Bytes(picture.begin() + 2, picture.end())},
        {"the hole after the picture", Bytes(picture.begin(), picture.end() - 2), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!samples::write_with_hole(path, c.start, size, c.end))
            GTEST_SKIP() << "the file system holds no sparse file of 20 GB";
        ErrorState = kErrorNone;
        EXPECT_EQ(LoadPicture(&gPicture, "T.JPG", 0), 0);
        EXPECT_EQ(gLoadFailure, LoadFailure::kDamaged);
        EXPECT_EQ(ErrorState, kErrorPictureUnreadable);
        EXPECT_TRUE(live().empty()) << LiveList();
        std::filesystem::remove(path);
    }
}

// Offset of the frame header's height field.
size_t FrameSizeAt(const Bytes& file) {
    // Takes the first frame marker C0 to C2. Behind the two marker bytes come two of length and
    // one of sample precision, so the height is at i + 5 and the width at i + 7. A real result is
    // at least 7, which leaves 0 free to mean that none was found.
    for (size_t i = 2; i + 8 < file.size(); ++i)
        if (file[i] == 0xFF && file[i + 1] >= 0xC0 && file[i + 1] <= 0xC2) return i + 5;
    return 0;
}

TEST_F(JpegTest, BadFilesFailAndDamageTheLibraryPassesOverShowsWhatItDecoded) {
    Bytes file = encode_jpeg(BlockPicture(4, 4), {});
    Bytes twelveBit = file;
    twelveBit[FrameSizeAt(file) - 1] = 12;
    Bytes bmp = MakeBmp({});
    struct Case {
        const char* what;
        Bytes file;
    } cases[] = {
        {"empty", {}},
        {"not a JPEG", {'h', 'e', 'l', 'l', 'o'}},
        {"a BMP named .jpg", bmp},
        {"only the start marker", {0xFF, 0xD8}},
        {"12-bit samples", twelveBit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectFailure(c.file);
    }
    // Cut anywhere: before the scan the load fails; inside it the library fills in what is
    // missing and the picture shows. Either way nothing is printed and nothing is left.
    size_t scan = 0;
    for (size_t i = 0; i + 1 < file.size(); ++i)
        if (file[i] == 0xFF && file[i + 1] == 0xDA) scan = i;
    for (size_t cut = 0; cut < file.size(); cut += 7) {
        SCOPED_TRACE(cut);
        ErrorState = kErrorNone;
        testing::internal::CaptureStderr();
        int16_t loaded = Load(Bytes(file.begin(), file.begin() + long(cut)));
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        if (cut < scan + 4) {
            EXPECT_EQ(loaded, 0);
        }
        if (loaded) {
            EXPECT_EQ(gPicture.width, 64);
            ReleasePicture(&gPicture);
        } else {
            EXPECT_EQ(ErrorState, kErrorPictureUnreadable);
        }
        EXPECT_TRUE(live().empty()) << LiveList();
    }
}

}  // namespace
