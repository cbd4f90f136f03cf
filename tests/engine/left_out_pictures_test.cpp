// A protected show that meets an error: the message, once for each picture that failed,
// and then the show goes on with the other pictures, or keeps the background colour where
// there is none, until the directory changes. It never asks its window to close.
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/left_out_pictures.h"
#include "tests/engine/show_fixture.h"

namespace engine_test {
namespace {

const uint32_t kRed = 0xFF0000, kGreen = 0x00FF00;
const char kCantCreate[] = "\n\n       Can't Create Process!";
const char kNotConfigured[] =
    "\nGLF is not yet configured!\n\nPlease choose a specific image file via the SetUp dialog box.";

std::string CantRead(const char* name) {
    return std::string("\n\nCan't read file ") + name +
           "--\n\nFile Name, Location or Integrity Error.";
}

enum Failure { kDamaged, kMissing, kTooBigToShow };

class LeftOutPictures : public ShowTest {
protected:
    // C:\PICS\<name> as a picture that fails the way `failure` says.
    void Failing(const std::string& name, Failure failure) {
        const std::string path = OnC("PICS/" + name);
        switch (failure) {
        case kDamaged:
            Flat(name, 64, 48, kRed);
            std::filesystem::resize_file(path, 300);  // its rows are cut short
            break;
        case kMissing:
            std::filesystem::create_directories(OnC("PICS"));
            std::filesystem::remove(path);
            break;
        case kTooBigToShow: {
            // One bit per pixel reads in 16 MB, but as a bitmap of the screen it has more
            // pixels than a device bitmap may have.
            const int32_t width = 32767, height = 4097;
            const uint32_t stride = 4096, offBits = 14 + 40 + 8;
            uint8_t header[offBits] = {'B', 'M'};
            auto put = [&header](int at, uint32_t v, int bytes) {
                for (int i = 0; i < bytes; ++i) header[at + i] = (v >> (8 * i)) & 0xFF;
            };
            put(2, offBits + stride * height, 4);
            put(10, offBits, 4);
            put(14, 40, 4);
            put(18, width, 4);
            put(22, height, 4);
            put(26, 1, 2);
            put(28, 1, 2);
            put(58, 0xFFFFFF, 4);  // colour 1 white, colour 0 black
            std::filesystem::create_directories(OnC("PICS"));
            std::ofstream(path, std::ios::binary).write(reinterpret_cast<char*>(header), offBits);
            std::filesystem::resize_file(path, offBits + uint64_t(stride) * height);
            break;
        }
        }
    }
    // Steps of 20 virtual milliseconds until `done` holds or `seconds` have passed.
    template <class Done>
    void StepUntil(int seconds, Done done) {
        for (int i = 0; i < seconds * 50 && IsWindow(window_) && !done(); ++i) {
            StepAfter(20);
            Pump();
        }
    }
    void ExpectTheShowGoesOn() {
        EXPECT_TRUE(IsWindow(window_));
        EXPECT_FALSE(ClosePosted());
        EXPECT_EQ(ErrorState, kErrorNone);
    }
};

TEST_F(LeftOutPictures, TheShowGoesOnWithThePicturesThatDidNotFail) {
    const struct {
        int mode, flags;  // flags: 1 protected, 3 protected and at random
        Failure failure;
    } cases[] = {
        {4, 1, kDamaged}, {5, 1, kDamaged}, {6, 1, kDamaged}, {7, 1, kDamaged},
        {8, 1, kDamaged}, {9, 1, kDamaged}, {6, 3, kDamaged}, {6, 1, kMissing},
        {5, 1, kTooBigToShow},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " flags " << c.flags
                                        << " failure " << c.failure);
        Stop();
        Start(640, 480, 24);
        Flat("A.BMP", 64, 48, kRed);
        Failing("B.BMP", c.failure);
        Flat("C.BMP", 64, 48, kGreen);
        Settings(c.mode, c.mode == 6 || c.mode == 7 || c.mode == 9 ? 1 : 5, c.flags,
                 "C:\\PICS\\B.BMP");
        // Long enough for every mode to come round to the failed picture more than once.
        bool red = false, green = false;
        StepUntil(30, [&] {
            red = red || Sampled(kRed) > 0;
            green = green || Sampled(kGreen) > 0;
            return false;
        });
        EXPECT_TRUE(red);
        EXPECT_TRUE(green);
        // The one that failed was named once, though the walk came round to it again.
        EXPECT_EQ(gLog.messageTexts,
                  std::vector<std::string>{c.failure == kTooBigToShow ? kCantCreate : CantRead("B.BMP")});
        ExpectTheShowGoesOn();
    }
}

TEST_F(LeftOutPictures, WithNothingLeftToShowTheBackgroundStays) {
    const struct {
        const char* what;
        int mode;
        const char* bmp;  // null: not configured
        std::vector<std::pair<std::string, Failure>> failing;
        std::vector<std::string> messages;
    } cases[] = {
        {"the one picture of a single-picture mode", 3, "C:\\PICS\\B.BMP", {{"B.BMP", kDamaged}},
         {CantRead("B.BMP")}},
        {"its file missing", 1, "C:\\PICS\\B.BMP", {{"B.BMP", kMissing}}, {CantRead("B.BMP")}},
        {"every picture of the directory", 6, "C:\\PICS\\B.BMP",
         {{"A.BMP", kDamaged}, {"B.BMP", kDamaged}, {"C.BMP", kDamaged}},
         {CantRead("B.BMP"), CantRead("A.BMP"), CantRead("C.BMP")}},
        {"not configured", 7, nullptr, {}, {kNotConfigured}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Stop();
        Start(640, 480, 24);
        for (const char* name : {"A.BMP", "B.BMP", "C.BMP"}) Flat(name, 64, 48, kGreen);
        for (const auto& [name, failure] : c.failing) Failing(name, failure);
        Settings(c.mode, 1, 1, c.bmp);
        StepUntil(10, [] { return false; });
        EXPECT_EQ(gLog.messageTexts, c.messages);
        EXPECT_TRUE(AreaIs(0, 0, 640, 480, kBackgroundRgb));
        ExpectTheShowGoesOn();
    }
}

// Mode 5 carries its right-hand picture over to the left at each new cycle; when that fails
// for want of memory, no picture is at fault: none is left out, and once memory is back
// both pictures show again.
TEST_F(LeftOutPictures, AFailedCarryOverLeavesNoPictureOut) {
    Start(640, 480, 24);
    // The carried picture is larger than the one whose bitmap it replaces.
    Flat("A.BMP", 64, 48, kRed);
    Flat("C.BMP", 200, 150, kGreen);
    Settings(5, 5, 1, "C:\\PICS\\A.BMP");
    StepUntil(5, [] { return gShow.pending != 0; });
    ASSERT_NE(gShow.pending, 0);
    // What is left cannot hold the carried picture's bitmap.
    HGLOBAL filler = GlobalAlloc(GMEM_MOVEABLE, GlobalCompact(0xFFFFFFFF) - 1000);
    ASSERT_NE(filler, 0);
    StepUntil(30, [] { return !gLog.messageTexts.empty(); });
    GlobalFree(filler);
    EXPECT_EQ(gLog.messageTexts, std::vector<std::string>{kCantCreate});
    EXPECT_EQ(IsLeftOut("A.BMP"), 0);
    EXPECT_EQ(IsLeftOut("C.BMP"), 0);
    bool red = false, green = false;
    StepUntil(30, [&] {
        red = red || Sampled(kRed) > 0;
        green = green || Sampled(kGreen) > 0;
        return red && green;
    });
    EXPECT_TRUE(red && green);
    ExpectTheShowGoesOn();
}

// Once the directory changes, every picture is tried again: one rewritten whole is shown,
// and beside a new one the damaged picture is named once more before the new one shows.
TEST_F(LeftOutPictures, AChangedDirectoryTriesEveryPictureAgain) {
    const struct {
        const char* what;
        const char* goodName;
        bool sameSize;  // damaged in its header, rewritten at the same size with a later time
        size_t messages;
    } cases[] = {{"the damaged picture rewritten", "B.BMP", false, 1},
                 {"the damaged picture rewritten at its size", "B.BMP", true, 1},
                 {"a picture added", "D.BMP", false, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Stop();
        Start(640, 480, 24);
        const std::string path = OnC("PICS/B.BMP");
        if (c.sameSize) {
            Flat("B.BMP", 64, 48, kGreen);
            std::fstream(path, std::ios::binary | std::ios::in | std::ios::out).seekp(28).put(7);  // 7 bits a pixel
        } else {
            Failing("B.BMP", kDamaged);
        }
        const auto damagedAt = std::filesystem::last_write_time(path);
        Settings(6, 1, 1, "C:\\PICS\\B.BMP");
        StepUntil(3, [] { return false; });
        ASSERT_EQ(gLog.messageTexts.size(), 1u);
        ASSERT_TRUE(AreaIs(0, 0, 640, 480, kBackgroundRgb));

        Flat(c.goodName, 64, 48, kGreen);
        // DOS times count in two seconds.
        if (c.sameSize) std::filesystem::last_write_time(path, damagedAt + std::chrono::seconds(4));
        StepUntil(5, [this] { return Sampled(kGreen) > 0; });
        EXPECT_GT(Sampled(kGreen), 0);
        EXPECT_EQ(gLog.messageTexts.size(), c.messages);
        ExpectTheShowGoesOn();
    }
}

}  // namespace
}  // namespace engine_test
