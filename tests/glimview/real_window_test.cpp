// The saver in a real window under Xvfb: opening under the pointer does not end the show,
// a key does.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/headless.h"

namespace {

TEST(GlimviewRealWindow, OpensUnderThePointerAndEndsOnAKey) {
    if (std::system("command -v xvfb-run >/dev/null && command -v xdotool >/dev/null") != 0)
        GTEST_SKIP() << "xvfb-run or xdotool is not installed";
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
    glim::testing::RunOptions options;
    options.prefix = prefix;
    options.arguments = {"-a", "-s", "-screen 0 640x480x24", "bash", "-c", script};
    options.environment = glim::testing::leak_checked_sdl_environment();
    options.environment.push_back("WAYLAND_DISPLAY=");
    options.timeout_seconds = 60;
    glim::testing::RunResult result = glim::testing::run_program("/usr/bin/xvfb-run", options);
    EXPECT_EQ(result.exit_code, 0) << result.out << result.err;
    EXPECT_NE(result.out.find("saver exit 0"), std::string::npos) << result.out << result.err;
    EXPECT_EQ(result.err.find("leak:"), std::string::npos) << result.err;
    glim::testing::remove_tree(prefix);
}

}  // namespace
