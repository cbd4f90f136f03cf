/*
 * Reads the saver's settings from a CONTROL.INI and compares the global gSettings with what its
 * lists should give. The fixture gives each test its own prefix directory; the test writes the
 * file where it wants one, and ReadAndCheck runs both readers before comparing. gSettings is not
 * cleared between the cases of one test, so a reader that skipped a field would let the previous
 * case's value show.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/kernel/paths.h"
#include "shell/settings.h"
#include "tests/support/temp_prefix.h"

namespace {

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        prefix_ = glim::testing::use_fresh_prefix("settings");
        ASSERT_FALSE(prefix_.empty());
        gSettings = SaverSettings{};
        // No case expects -1, so a field that the readers leave alone fails the comparison.
        gSettings.mode = gSettings.value = gSettings.fileType = -1;
        gSettings.red = gSettings.green = gSettings.blue = -1;
    }
    void TearDown() override { glim::testing::remove_prefix(prefix_); }
    void WriteControlIni(const std::string& lines) {
        // Opening truncates the file and the stream's destruction flushes it, so each call
        // replaces the whole file before the readers look.
        std::ofstream(glim::kernel::windows_directory_host() + "/CONTROL.INI") << lines;
    }
    std::string prefix_;
};

struct Expected {
    int16_t mode, value, fileType, isProtected, random;
    COLORREF colour;
};

void ReadAndCheck(const Expected& e, const std::string& what) {
    ReadDisplaySettings();
    ReadBackgroundColour();
    EXPECT_EQ(gSettings.mode, e.mode) << what;
    EXPECT_EQ(gSettings.value, e.value) << what;
    EXPECT_EQ(gSettings.fileType, e.fileType) << what;
    EXPECT_EQ(gSettings.isProtected, e.isProtected) << what;
    EXPECT_EQ(gSettings.random, e.random) << what;
    EXPECT_EQ(BackgroundColour(), e.colour) << what;
}

const Expected kDefaults = {7, 3, 4, 0, 0, RGB(3, 58, 255)};

TEST_F(SettingsTest, NoControlIniGivesTheDefaults) { ReadAndCheck(kDefaults, "no file"); }

TEST_F(SettingsTest, ReadsValsAndBCol) {
    // The last number of Vals holds flags: bit 0 is isProtected and bit 1 random, so 3 gives 1,1
    // and 2 gives 0,1.
    const struct {
        const char* section;
        Expected expected;
    } cases[] = {
        {"Vals=[5,2,1,3]\nbCol=[10,20,30]\n", {5, 2, 1, 1, 1, RGB(10, 20, 30)}},
        {"Vals=[5,2,1,4]\n", {5, 2, 1, 0, 0, RGB(3, 58, 255)}},  // bit 2 is ignored
        {"Vals=[9,60,2,2]\n", {9, 60, 2, 0, 1, RGB(3, 58, 255)}},
        {"bCol=[256,0,511]\n", {7, 3, 4, 0, 0, RGB(0, 0, 255)}},  // low 8 bits only
        {"bCol=[ 1, 2, 3]\n", {7, 3, 4, 0, 0, RGB(1, 2, 3)}},
        // Fields the list lacks keep their defaults; an empty value lacks them all.
        {"Vals=[2]\nbCol=[10,20]\n", {2, 3, 4, 0, 0, RGB(10, 20, 255)}},
        {"Vals=\nbCol=\n", kDefaults},
        // Only 29 characters of a list are read: the flags field is cut to "0000".
        {"Vals=[0000005,0000002,0000001,0000003]\n", {5, 2, 1, 0, 0, RGB(3, 58, 255)}},
        // Another section's keys are not ours.
        {"Vals=[1,1,1,1]\n[Other]\n", {1, 1, 1, 1, 0, RGB(3, 58, 255)}},
    };
    for (const auto& c : cases) {
        WriteControlIni(std::string("[Glimmerframes]\n") + c.section);
        ReadAndCheck(c.expected, c.section);
    }
    WriteControlIni("[Other]\nVals=[1,1,1,1]\nbCol=[1,1,1]\n");
    ReadAndCheck(kDefaults, "keys in another section");
}

}  // namespace
