// Activation on an X11 desktop between two windows of one program: the focus the window
// manager moves from one to the other hands the activation over, as on Windows; the program
// is not deactivated on the way (which would tell the window leaving that nothing takes over,
// and drop the keyboard focus in between).
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "support/headless.h"
#include "support/x_server.h"

namespace {

TEST(DesktopActivation, FocusMovedBetweenTheProgramsOwnWindowsHandsTheActivationOver) {
    for (const char* tool : {"Xvfb", "xdotool", "openbox"})
        if (glim::testing::find_on_path(tool).empty()) GTEST_SKIP() << tool << " is not installed";
    glim::testing::Xvfb server(glim::testing::find_on_path("Xvfb"), "1024x768x24");
    ASSERT_FALSE(server.display().empty()) << "Xvfb did not start";
    glim::testing::WindowManager openbox(server);
    ASSERT_TRUE(openbox.running()) << "openbox did not start";
    std::string prefix = glim::testing::make_temp_dir("activation");
    std::ostringstream script;
    script << glim::testing::desktop_script_functions() << glim::testing::desktop_shell_functions() << "GLIM_PREFIX='" << prefix << "' GLIM_DISPLAY=sdl '"
           << glim::testing::build_path("activation_probe") << "' >> '" << prefix << "/log' & probe=$!\n"
           << "await 'one=$(xdotool search --onlyvisible --name \"^one$\" | head -1); [ -n \"$one\" ]'\n"
           << "await 'two=$(xdotool search --onlyvisible --name \"^two$\" | head -1); [ -n \"$two\" ]'\n"
           << "activate $one; await 'tail -1 " << prefix << "/log | grep -q \"^one active\"'\n"
           << "echo moving >> '" << prefix << "/log'\n"
           << "activate $two; await 'tail -1 " << prefix << "/log | grep -q \"^two active\"'\n"
           << "activate $one; await 'tail -1 " << prefix << "/log | grep -q \"^one active\"'\n"
           << "cat '" << prefix << "/log'\n"
           << "again 'timeout 5 xdotool windowfocus --sync $one key Escape' '! running $probe'\n"
           << "finish $probe probe\n";
    glim::testing::RunResult result =
        glim::testing::run_program("/bin/bash", glim::testing::bash_script_on(server, prefix, script.str()));
    SCOPED_TRACE(result.out + result.err);
    EXPECT_EQ(result.out.find("timed out"), std::string::npos);
    std::string moves = result.out.substr(std::min(result.out.find("moving\n"), result.out.size()));
    ASSERT_NE(moves.find("two active"), std::string::npos) << "the second window was never activated";
    // Each window leaving names the one taking over, and each one taking over the one it
    // takes over from: nothing in between is nobody's.
    EXPECT_NE(moves.find("one inactive other=two\ntwo active other=one\n"), std::string::npos);
    EXPECT_NE(moves.find("two inactive other=one\none active other=two\n"), std::string::npos);
    EXPECT_EQ(moves.find("other=none"), std::string::npos);
    EXPECT_NE(result.out.find("probe exit 0"), std::string::npos);
    glim::testing::remove_tree(prefix);
}

}  // namespace
