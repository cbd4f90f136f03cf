// The real glimview started with /c, headless under scripts: the captures of the setup
// dialog, the colour dialog and the About box at 24 and 8 bits, and a typed path written.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "resources/resource_ids.h"
#include "setup_run.h"
#include "tests/support/png_reader.h"
#include "tests/support/depth_names.h"

namespace {

using glim::testing::Image;

// The same colour, 214, 253, 255, that the logo test expects in palette entry 231.
const uint32_t kHighlight = 0xD6FDFF;

// Owns a temporary directory that serves as the program's drive and is removed with the object, so
// control_ini has to be read while the run is still in scope.
struct BinaryRun {
    std::string prefix = glim::testing::make_temp_dir("glimview_setup");
    ~BinaryRun() { glim::testing::remove_tree(prefix); }

    glim::testing::RunResult start(int depth, const std::string& script) {
        std::filesystem::create_directories(prefix + "/drive_c/WINDOWS");
        glim::testing::RunOptions options;
        options.display = "headless:640x480x" + std::to_string(depth);
        options.script = script;
        options.prefix = prefix;
        options.arguments = {"/c"};
        options.environment = {"GLIM_LEAK_REPORT=1"};
        glim::testing::RunResult result = glim::testing::run_program(glim::testing::build_path("glimview"), options);
        EXPECT_EQ(result.exit_code, 0) << result.err;
        // Leaks and platform messages are looked for in the error output, because the program can
        // end with code 0 in spite of them.
        EXPECT_EQ(result.err.find("leak:"), std::string::npos) << result.err;
        EXPECT_EQ(result.err.find("glim:"), std::string::npos) << result.err;
        return result;
    }
    std::string control_ini() const {
        std::ifstream file(prefix + "/drive_c/WINDOWS/CONTROL.INI");
        std::stringstream text;
        // When the file was never written nothing is copied and the result is an empty string,
        // which the tests take as "nothing saved".
        text << file.rdbuf();
        return text.str();
    }
};

// Where the logo's marking control lies, measured on the same screen in-process.
RECT LogoMark(int depth) {
    // The program runs as a separate process whose windows cannot be asked for their place, so the
    // same dialog is opened here at the same depth and closed with Escape.
    RECT mark = {};
    setup_test::SetupRun run(depth, nullptr);
    run.then([&](HWND dialog) {
        GetWindowRect(GetDlgItem(dialog, kSetupLogoMark), &mark);
        run.platform.key(VK_ESCAPE);
    });
    run.run();
    return mark;
}

// The right and bottom edges are exclusive, as usual for a RECT. Nothing is clipped, so the area
// must lie within the image.
int CountOf(const Image& image, uint32_t rgb, RECT area) {
    int count = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) count += image.pixels[y * image.width + x] == rgb;
    return count;
}

class GlimviewSetup : public ::testing::TestWithParam<int> {};

TEST_P(GlimviewSetup, ShowsTheSetupTheColourDialogAndTheAboutBox) {
    const int depth = GetParam();
    RECT mark = LogoMark(depth);
    std::string captures = glim::testing::build_path("tests/setup/captures");
    std::filesystem::create_directories(captures);
    std::string suffix = "_" + std::to_string(depth) + ".png";
    std::string setup = captures + "/setup" + suffix, colours = captures + "/colours" + suffix,
                about = captures + "/about" + suffix;
    std::ostringstream script;
    // Each capture comes 300 ms after the start or the action that opens its window, to let it be
    // drawn. The click falls 30 pixels inside the logo's mark, and the last two Escapes close the
    // About box and then the setup.
    script << "300 capture " << setup << "\n"
           << "400 key Alt+C\n700 capture " << colours << "\n800 key Escape\n"
           << "1000 click " << mark.left + 30 << " " << mark.top + 30 << "\n"
           << "1300 capture " << about << "\n1400 key Escape\n"
           << "1600 key Escape\n5000 end\n";
    BinaryRun run;
    run.start(depth, script.str());
    EXPECT_EQ(run.control_ini(), "");

    Image image;
    ASSERT_TRUE(glim::testing::read_png(setup, image));
    // The point lies one row above the mark; 640 is the width of the screen and so of the capture.
    EXPECT_EQ(image.pixels[(mark.top - 1) * 640 + mark.left + 10], kHighlight);  // the raised logo
    EXPECT_GT(CountOf(image, 0xC0C0C0, RECT{0, 0, 640, 480}), 20000);  // the grey dialog
    ASSERT_TRUE(glim::testing::read_png(colours, image));
    // Only checked at 24 bits, since a palette display need not show this exact colour.
    if (depth == 24) { EXPECT_GT(CountOf(image, 0x033AFF, RECT{0, 0, 640, 480}), 20 * 20); }  // the sample
    ASSERT_TRUE(glim::testing::read_png(about, image));
    // The rectangle holds 183 * 123 = 22509 pixels, so nearly half of them must have the ground's
    // colour.
    EXPECT_GT(CountOf(image, kHighlight, RECT{377, 297, 560, 420}), 10000);  // the About box's ground
}

INSTANTIATE_TEST_SUITE_P(Captures, GlimviewSetup, ::testing::Values(24, 8), glim::testing::DepthName);

TEST(GlimviewSetupKeyboard, ATypedPathIsWrittenAndAMissingOneRefused) {
    BinaryRun run;
    std::filesystem::create_directories(run.prefix + "/drive_c/PICS");
    // One byte is enough, as the setup asks only that the file exists.
    std::ofstream(run.prefix + "/drive_c/PICS/CAT.JPG") << "x";
    // The second Return answers the refusal of the missing file; the path typed after it replaces
    // the refused one.
    run.start(24, "300 text C:\\PICS\\NONE.JPG\n400 key Return\n600 key Return\n"
                  "800 text C:\\PICS\\CAT.JPG\n900 key Return\n3000 end\n");
    std::string ini = run.control_ini();
    // Carriage returns are dropped so that the text compares with plain line ends. The values and
    // the colour are written too, though nobody changed them.
    std::erase(ini, '\r');
    EXPECT_EQ(ini, "[Glimmerframes]\nBmp=C:\\PICS\\CAT.JPG\nVals=[7,3,4,0]\nbCol=[3,58,255]\n");
}

TEST(GlimviewSetupKeyboard, ClosingTheWindowIsCancel) {
    BinaryRun run;
    // 0xF060 is SC_CLOSE, the command a window gets from its close box. The path typed before it
    // must not be saved.
    run.start(24, "300 text C:\\X.BMP\n400 syscommand 0xF060\n3000 end\n");
    EXPECT_EQ(run.control_ini(), "");
}

}  // namespace
