// The real glimview on a prefix its user may read but not write, and on one that cannot be
// made at all: what can be read is read, and stderr names the directory and the reason. The
// runs are made as an unprivileged user, since root may write anywhere.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "png_image.h"
#include "tests/support/headless.h"

namespace {

namespace fs = std::filesystem;
using glim::testing::RunResult;

const int kWidth = 640, kHeight = 480;
const char kDenied[] = ": Permission denied";

// Everything the run's user must reach lies in one folder open to all: the program itself
// (copied, since the build tree may lie where that user cannot look), the pictures and the
// captures.
class UnwritablePrefix : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = glim::testing::make_temp_dir("unwritable");
        ASSERT_FALSE(root_.empty());
        fs::permissions(root_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                   fs::perms::others_read | fs::perms::others_exec);
        program_ = root_ + "/glimview";
        fs::copy_file(glim::testing::build_path("glimview"), program_);
        fs::create_directories(root_ + "/pictures");
        fs::copy_file(glim::testing::build_path("samples/pictures/sunset4.bmp"), root_ + "/pictures/STILL.BMP");
        fs::create_directories(root_ + "/captures");
        fs::permissions(root_ + "/captures", fs::perms::all);
    }
    void TearDown() override {
        // Writable again, so that a test run as an ordinary user can remove what it made.
        std::error_code ignored;
        for (const auto& entry : fs::recursive_directory_iterator(root_, ignored))
            if (entry.is_directory() && !entry.is_symlink()) fs::permissions(entry.path(), fs::perms::owner_all, ignored);
        glim::testing::remove_tree(root_);
    }

    // Takes away every write permission under `path`, the owner's too.
    static void MakeReadOnly(const std::string& path) {
        const fs::perms readable = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
        const fs::perms searchable = fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
        for (const auto& entry : fs::recursive_directory_iterator(path))
            fs::permissions(entry.path(), entry.is_directory() ? readable | searchable : readable);
        fs::permissions(path, readable | searchable);
    }

    RunResult Run(const std::string& prefix, const std::string& script, std::vector<std::string> arguments = {}) {
        glim::testing::RunOptions options;
        options.display = "headless:" + std::to_string(kWidth) + "x" + std::to_string(kHeight) + "x24";
        options.script = script;
        options.script_dir = root_;
        options.working_dir = root_;
        options.prefix = prefix;
        options.arguments = std::move(arguments);
        options.environment = {"GLIM_LEAK_REPORT=1"};
        options.unprivileged = true;
        return glim::testing::run_program(program_, options);
    }
    std::string Capture(const std::string& name) const { return root_ + "/captures/" + name; }
    // The picture as a path through Z:, the host's root.
    std::string PictureOnZ() const {
        std::string path = "Z:" + root_ + "/pictures/STILL.BMP";
        std::replace(path.begin(), path.end(), '/', '\\');
        return path;
    }

    std::string root_, program_;
};

#define SKIP_WITHOUT_UNPRIVILEGED_USER(result) \
    if ((result).exit_code == 125) GTEST_SKIP() << "no user \"nobody\" to run the program as"

// The bounds of what is not black.
struct Bounds {
    int left = kWidth, top = kHeight, right = 0, bottom = 0;
};
Bounds NotBlack(const PngImage& image) {
    Bounds b;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (image.pixel(x, y) != 0) {
                b.left = std::min(b.left, x), b.top = std::min(b.top, y);
                b.right = std::max(b.right, x + 1), b.bottom = std::max(b.bottom, y + 1);
            }
    return b;
}

TEST_F(UnwritablePrefix, AReadOnlyPrefixShowsItsSettingsAndSaysWhatItCannotMake) {
    const std::string prefix = root_ + "/prefix";
    fs::create_directories(prefix + "/drive_c/WINDOWS");
    fs::create_directories(prefix + "/drive_c/PICS");
    fs::copy_file(root_ + "/pictures/STILL.BMP", prefix + "/drive_c/PICS/STILL.BMP");
    std::ofstream(prefix + "/drive_c/WINDOWS/CONTROL.INI")
        << "[Glimmerframes]\nBmp=C:\\PICS\\STILL.BMP\nVals=[3,1,1,0]\nbCol=[0,0,0]\n";
    MakeReadOnly(prefix);

    RunResult result = Run(prefix, "500 capture " + Capture("read_only.png") + "\n600 end\n");
    SKIP_WITHOUT_UNPRIVILEGED_USER(result);
    EXPECT_EQ(result.exit_code, 124) << result.err;  // still showing when the script ended
    EXPECT_NE(result.err.find("cannot make the directory " + prefix + "/dosdevices" + kDenied), std::string::npos)
        << result.err;
    EXPECT_EQ(result.err.find("leak:"), std::string::npos) << result.err;

    // The still picture in the middle of the black background of "bCol", not a message at 0.4.
    PngImage image;
    ASSERT_TRUE(image.load(Capture("read_only.png")));
    EXPECT_EQ(image.pixel(0, 0), 0u);
    Bounds shown = NotBlack(image);
    EXPECT_GT(shown.right - shown.left, 200);
    EXPECT_LT(shown.right - shown.left, kWidth);
    EXPECT_EQ(shown.left, (kWidth - (shown.right - shown.left)) / 2);
    EXPECT_EQ(shown.top, (kHeight - (shown.bottom - shown.top)) / 2);
}

// The number of pixels of the MB_ICONHAND stop sign's red: nothing else of the setup is red.
int RedPixels(const PngImage& image) {
    int red = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const uint32_t p = image.pixel(x, y);
            red += (p >> 16) >= 0xC0 && ((p >> 8) & 0xFF) < 0x40 && (p & 0xFF) < 0x40;
        }
    return red;
}

// The setup's OK on the picture typed as a Z: path, a look at the screen, and Return on
// whatever box that brought up.
std::string ChooseOnZ(const std::string& picture, const std::string& capture) {
    return "300 text " + picture + "\n400 key Return\n800 capture " + capture + "\n900 key Return\n5000 end\n";
}

TEST_F(UnwritablePrefix, APrefixThatCannotBeMadeStillReachesZAndTheSetupSaysItDidNotSave) {
    const std::string locked = root_ + "/locked";
    fs::create_directories(locked);
    MakeReadOnly(locked);
    const std::string prefix = locked + "/prefix";

    // The file is found on Z:, the save fails, a message box says so and the setup ends once
    // it is closed.
    RunResult result = Run(prefix, ChooseOnZ(PictureOnZ(), Capture("not_made.png")), {"/c"});
    SKIP_WITHOUT_UNPRIVILEGED_USER(result);
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_NE(result.err.find("cannot make the directory " + prefix + kDenied), std::string::npos) << result.err;
    EXPECT_FALSE(fs::exists(prefix));
    PngImage image;
    ASSERT_TRUE(image.load(Capture("not_made.png")));
    EXPECT_GT(RedPixels(image), 200);
}

TEST_F(UnwritablePrefix, AWindowsDirectoryThatCannotBeWrittenIsNamedWhenTheSetupSaves) {
    const std::string prefix = root_ + "/prefix";
    fs::create_directories(prefix + "/dosdevices");
    fs::create_directories(prefix + "/drive_c/WINDOWS");
    fs::create_directory_symlink("../drive_c", prefix + "/dosdevices/c:");
    fs::create_directory_symlink("/", prefix + "/dosdevices/z:");
    MakeReadOnly(prefix);

    RunResult result = Run(prefix, ChooseOnZ(PictureOnZ(), Capture("not_written.png")), {"/c"});
    SKIP_WITHOUT_UNPRIVILEGED_USER(result);
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_NE(result.err.find("cannot write in " + prefix + "/dosdevices/c:/WINDOWS" + kDenied), std::string::npos)
        << result.err;
    PngImage image;
    ASSERT_TRUE(image.load(Capture("not_written.png")));
    EXPECT_GT(RedPixels(image), 200);
}

}  // namespace
