// cmake --install puts the program, its help file and the xscreensaver configuration file
// in their places under the prefix, and the installed program runs from there.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "desktop_show.h"
#include "tests/support/headless.h"
#include "tests/support/png_reader.h"

namespace desktop_test {
namespace {

using namespace glim::testing;

// A file that cannot be opened gives an empty string and raises no error, so a missing
// configuration file shows up as a failed search in its text.
std::string FileText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(Install, PutsTheFilesInPlaceAndTheInstalledProgramRuns) {
    std::string prefix = make_temp_dir("install");
    RunOptions install;
    // The prefix given here overrides the one the build was configured with, so the files land in
    // the temporary directory.
    install.arguments = {"--install", build_path(""), "--prefix", prefix};
    RunResult installed = run_program(GLIM_CMAKE_COMMAND, install);
    ASSERT_EQ(installed.exit_code, 0) << installed.out << installed.err;

    EXPECT_TRUE(std::filesystem::is_regular_file(prefix + "/bin/glimview"));
    EXPECT_EQ(FileText(prefix + "/share/glimmerframes/glimhelp.hlp"), FileText(source_path("resources/glimhelp.hlp")));
    std::string config = FileText(prefix + "/share/xscreensaver/config/glimview.xml");
    EXPECT_NE(config.find("<screensaver name=\"glimview\" _label=\"Glimmerframes\">"), std::string::npos) << config;
    EXPECT_NE(config.find("<command arg=\"--root\"/>"), std::string::npos) << config;

    // The installed copy, started away from the build, shows the configured picture.
    std::string show_prefix = make_temp_dir("install-show");
    WriteShow(show_prefix, 3);
    RunOptions show;
    show.prefix = show_prefix;
    // The capture has to come before the key, because a key ends the show. WriteShow sets the last
    // number of Vals to 0, so no password prompt comes between.
    show.script = "300 capture " + show_prefix + "/shown.png\n400 key Space\n";
    show.environment = {"GLIM_LEAK_REPORT=1"};
    RunResult shown = run_program(prefix + "/bin/glimview", show);
    EXPECT_EQ(shown.exit_code, 0) << shown.err;
    EXPECT_EQ(shown.err.find("leak:"), std::string::npos) << shown.err;
    Image capture;
    ASSERT_TRUE(read_png(show_prefix + "/shown.png", capture)) << shown.err;
    // The indexes below are y * 640 + x, so another width must stop the test here.
    ASSERT_EQ(capture.width, 640);
    EXPECT_EQ(capture.pixels[2 * 640 + 2], kBackground);
    // The 200 x 100 picture is centred on 640 x 480, so its corner is at (640 - 200) / 2 = 220 and
    // (480 - 100) / 2 = 190. Picture point 72,40 is the middle of a 16-pixel cell, away from its
    // edges.
    EXPECT_EQ(capture.pixels[(190 + 40) * 640 + 220 + 72], Cells(72, 40));
    if (!HasFailure()) {
        remove_tree(prefix);
        remove_tree(show_prefix);
    }
}

}  // namespace
}  // namespace desktop_test
