// The saver in a real window under Xvfb: opening under the pointer does not end the show,
// a key does; the pointer shows over the saver's message.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/headless.h"
#include "tests/support/x_server.h"

namespace {

TEST(GlimviewRealWindow, OpensUnderThePointerAndEndsOnAKey) {
    std::string xvfb = glim::testing::find_on_path("Xvfb");
    if (xvfb.empty() || glim::testing::find_on_path("xdotool").empty())
        GTEST_SKIP() << "Xvfb or xdotool is not installed";
    // A display number the server picks itself: no race with other servers starting.
    glim::testing::Xvfb server(xvfb, "640x480x24");
    ASSERT_FALSE(server.display().empty()) << "Xvfb did not start";
    std::string prefix = glim::testing::make_temp_dir("glimview-x");
    std::filesystem::create_directories(prefix + "/drive_c/WINDOWS");
    std::filesystem::create_directories(prefix + "/drive_c/PICS");
    std::filesystem::copy_file(glim::testing::build_path("samples/pictures/sunset4.bmp"),
                               prefix + "/drive_c/PICS/SUNSET.BMP");
    std::ofstream(prefix + "/drive_c/WINDOWS/CONTROL.INI")
        << "[Glimmerframes]\nBmp=C:\\PICS\\SUNSET.BMP\nVals=[3,1,1,0]\n";

    // The window opens in the middle of the X screen, where its pointer rests. The show must
    // still be running a second after the window has appeared; then a key ends it.
    std::string script =
        "GLIM_PREFIX='" + prefix + "' GLIM_DISPLAY=sdl:320x240 GLIM_LEAK_REPORT=1 '" +
        glim::testing::build_path("glimview") + "' & saver=$!\n"
        "timeout 15 xdotool search --sync --name '^Glimmerframes$' >/dev/null || exit 3\n"
        "sleep 1\n"
        "kill -0 $saver 2>/dev/null || { wait $saver; echo \"ended early: $?\"; exit 4; }\n"
        "xdotool search --name '^Glimmerframes$' windowfocus --sync key a\n"
        "wait $saver; echo \"saver exit $?\"\n";
    glim::testing::RunResult result = glim::testing::run_program(
        "/bin/bash", glim::testing::bash_script_on(server, prefix, script));
    EXPECT_EQ(result.exit_code, 0) << result.out << result.err;
    EXPECT_NE(result.out.find("saver exit 0"), std::string::npos) << result.out << result.err;
    EXPECT_EQ(result.err.find("leak:"), std::string::npos) << result.err;
    glim::testing::remove_tree(prefix);
}

// Unconfigured, the saver hides the cursor and then shows message 1604 under the resting
// pointer (the middle of the screen): the pointer must show over it without moving.
TEST(GlimviewRealWindow, ThePointerShowsOverTheMessage) {
    std::string xvfb = glim::testing::find_on_path("Xvfb");
    std::string probe = glim::testing::build_path("cursor_probe");
    if (xvfb.empty() || glim::testing::find_on_path("xdotool").empty())
        GTEST_SKIP() << "Xvfb or xdotool is not installed";
    if (!std::filesystem::exists(probe)) GTEST_SKIP() << "cursor_probe was not built (no XFixes)";
    glim::testing::Xvfb server(xvfb, "640x480x24");
    ASSERT_FALSE(server.display().empty()) << "Xvfb did not start";
    std::string prefix = glim::testing::make_temp_dir("glimview-x");
    std::string script =
        "GLIM_PREFIX='" + prefix + "' GLIM_DISPLAY=sdl GLIM_LEAK_REPORT=1 '" +
        glim::testing::build_path("glimview") + "' & saver=$!\n"
        "timeout 15 xdotool search --sync --name '^Glimmerframes$' >/dev/null || exit 3\n"
        "for i in $(seq 100); do seen=$('" + probe + "'); [ \"$seen\" != 0 ] && break; sleep 0.1; done\n"
        "echo \"cursor pixels $seen\"\n"
        "xdotool search --name '^Glimmerframes$' windowfocus --sync key Return\n"
        "wait $saver; echo \"saver exit $?\"\n";
    glim::testing::RunResult result = glim::testing::run_program(
        "/bin/bash", glim::testing::bash_script_on(server, prefix, script));
    EXPECT_EQ(result.exit_code, 0) << result.out << result.err;
    EXPECT_EQ(result.out.find("cursor pixels 0"), std::string::npos) << result.out << result.err;
    EXPECT_NE(result.out.find("cursor pixels "), std::string::npos) << result.out << result.err;
    EXPECT_NE(result.out.find("saver exit 0"), std::string::npos) << result.out << result.err;
    EXPECT_EQ(result.err.find("leak:"), std::string::npos) << result.err;
    glim::testing::remove_tree(prefix);
}

}  // namespace
