// A protected show in a real SDL window under Xvfb: it holds the keyboard and the pointer,
// a close request raises the prompt instead of ending it, the pointer shows over the prompt
// only, and the password typed through XTEST ends it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "password/password_storage.h"
#include "shell/settings.h"
#include "tests/support/headless.h"
#include "tests/support/temp_prefix.h"
#include "tests/support/x_server.h"

namespace {

TEST(ProtectedRealWindow, HoldsTheInputSurvivesACloseRequestAndEndsOnThePassword) {
    std::string xvfb = glim::testing::find_on_path("Xvfb");
    if (xvfb.empty() || glim::testing::find_on_path("xdotool").empty())
        GTEST_SKIP() << "Xvfb or xdotool is not installed";
    std::string probe = glim::testing::build_path("x_input_probe");
    ASSERT_TRUE(std::filesystem::exists(probe)) << "x_input_probe was not built";
    std::string cursor = glim::testing::build_path("cursor_probe");
    if (!std::filesystem::exists(cursor)) GTEST_SKIP() << "cursor_probe was not built (no XFixes)";
    glim::testing::Xvfb server(xvfb, "640x480x24");
    ASSERT_FALSE(server.display().empty()) << "Xvfb did not start";

    std::string prefix = glim::testing::use_fresh_prefix("password-x");
    ASSERT_FALSE(prefix.empty());
    std::filesystem::create_directories(prefix + "/drive_c/PICS");
    std::filesystem::copy_file(glim::testing::build_path("samples/pictures/sunset4.bmp"),
                               prefix + "/drive_c/PICS/SUNSET.BMP");
    WritePrivateProfileString(kSettingsSection, "Bmp", "C:\\PICS\\SUNSET.BMP", kSettingsFile);
    WritePrivateProfileString(kSettingsSection, "Vals", "[3,1,1,1]", kSettingsFile);
    ASSERT_EQ(WriteStoredPassword("Open Sesame"), 1);

    // Each stage echoes what it saw; the show must outlive the close request and the wrong
    // password, and end with 0 on the right one.
    std::string script =
        "GLIM_PREFIX='" + prefix + "' GLIM_DISPLAY=sdl:320x240 GLIM_LEAK_REPORT=1 '" +
        glim::testing::build_path("glimview") + "' & saver=$!\n"
        // kill -0 alone would count a saver that has ended but not been waited for.
        "alive() { kill -0 $saver 2>/dev/null && ! grep -q '^State:.*Z' /proc/$saver/status; }\n"
        "for i in $(seq 150); do id=$('" + probe + "' window glimview | head -1); [ -n \"$id\" ] && break; sleep 0.1; done\n"
        "[ -n \"$id\" ] || exit 3\n"
        "xdotool windowfocus --sync $id; sleep 1\n"
        // SDL takes the grab once the window has the focus: ask until it holds, for a while.
        "for i in $(seq 50); do grabs=$('" + probe + "' grab); "
        "[ \"$grabs\" = 'keyboard 1 pointer 1' ] && break; sleep 0.1; done\n"
        "echo \"grabs: $grabs\"\n"
        // Under load the saver may take a while to answer: wait up to 5 s for the cursor
        // to show (1) or hide (0), and print the count of its visible pixels.
        "await_cursor() { for i in $(seq 50); do n=$('" + cursor + "'); "
        "if [ $1 = 1 ]; then [ \"$n\" != 0 ] && break; else [ \"$n\" = 0 ] && break; fi; "
        "sleep 0.1; done; echo $n; }\n"
        "echo \"cursor over the show: $('" + cursor + "')\"\n"
        "'" + probe + "' close $id || exit 5\n"
        "echo \"cursor over the prompt: $(await_cursor 1)\"\n"
        "alive && echo 'alive after close'\n"
        "xdotool type --delay 30 'open sesam'; xdotool key Return; sleep 1.5\n"
        "alive && echo 'alive after a wrong password'\n"
        "echo \"cursor over the notice: $(await_cursor 1)\"\n"
        "xdotool key Return\n"
        "echo \"cursor over the show again: $(await_cursor 0)\"\n"
        "xdotool key a\n"
        "echo \"cursor over the second prompt: $(await_cursor 1)\"\n"
        "xdotool type --delay 30 'OPEN SESAME'; xdotool key Return\n"
        "for i in $(seq 50); do alive || break; sleep 0.1; done\n"
        "alive && { kill $saver; echo 'still running'; }\n"
        "wait $saver; echo \"saver exit $?\"\n";
    glim::testing::RunResult result = glim::testing::run_program(
        "/bin/bash", glim::testing::bash_script_on(server, prefix, script));
    const std::string& out = result.out;
    EXPECT_EQ(result.exit_code, 0) << out << result.err;
    // Another client can take neither the keyboard nor the pointer (1: AlreadyGrabbed).
    EXPECT_NE(out.find("grabs: keyboard 1 pointer 1"), std::string::npos) << out;
    EXPECT_NE(out.find("alive after close"), std::string::npos) << out << result.err;
    // The pointer shows over the prompt and the notice only (counts of visible cursor pixels).
    EXPECT_NE(out.find("cursor over the show: 0\n"), std::string::npos) << out;
    EXPECT_EQ(out.find("cursor over the prompt: 0\n"), std::string::npos) << out;
    EXPECT_NE(out.find("cursor over the prompt: "), std::string::npos) << out;
    EXPECT_EQ(out.find("cursor over the notice: 0\n"), std::string::npos) << out;
    EXPECT_NE(out.find("cursor over the notice: "), std::string::npos) << out;
    EXPECT_NE(out.find("cursor over the show again: 0\n"), std::string::npos) << out;
    EXPECT_NE(out.find("alive after a wrong password"), std::string::npos) << out;
    EXPECT_NE(out.find("saver exit 0"), std::string::npos) << out << result.err;
    EXPECT_EQ(result.err.find("leak:"), std::string::npos) << result.err;
    glim::testing::remove_prefix(prefix);
}

}  // namespace
