// The setup in a real window under Xvfb, with the mouse wheel (which X11 reports as buttons
// 4 and 5) scrolling its file list both on a bare X server and under openbox; under openbox
// also as a desktop user meets it: its window is marked as a dialog of fixed size (neither
// maximised nor resized) and the click that brings it back from another program's window
// also acts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "dialog_layout.h"
#include "tests/support/x_server.h"

namespace {

const char kSettings[] = "Bmp=C:\\PICS\\F000.BMP\n";

// A prefix whose settings choose the first of 500 pictures in C:\PICS.
std::string PrefixWithManyPictures(const char* tag) {
    std::string prefix = glim::testing::make_temp_dir(tag);
    std::filesystem::create_directories(prefix + "/drive_c/WINDOWS");
    std::filesystem::create_directories(prefix + "/drive_c/PICS");
    std::ofstream(prefix + "/drive_c/WINDOWS/CONTROL.INI") << "[Glimmerframes]\n" << kSettings;
    for (int i = 0; i < 500; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "/drive_c/PICS/F%03d.BMP", i);
        std::ofstream(prefix + name) << "x";
    }
    return prefix;
}

std::string ChosenSettings(const std::string& prefix) {
    std::ifstream ini(prefix + "/drive_c/WINDOWS/CONTROL.INI");
    std::stringstream text;
    text << ini.rdbuf();
    return text.str();
}

TEST(SetupRealWindow, TheWheelScrollsTheFileList) {
    for (const char* tool : {"Xvfb", "xdotool"})
        if (glim::testing::find_on_path(tool).empty()) GTEST_SKIP() << tool << " is not installed";
    setup_test::DialogLayout layout = setup_test::MeasureDialog();
    ASSERT_GT(layout.width, 0);
    glim::testing::Xvfb server(glim::testing::find_on_path("Xvfb"), "1024x768x24");
    ASSERT_FALSE(server.display().empty()) << "Xvfb did not start";
    std::string prefix = PrefixWithManyPictures("glimview-wheel-x");
    // Without a window manager the window shows the whole dialog, caption bar included.
    std::ostringstream script;
    script << "GLIM_PREFIX='" << prefix << "' GLIM_DISPLAY=sdl '" << glim::testing::build_path("glimview")
           << "' /c & setup=$!\n"
           << "window=$(timeout 15 xdotool search --sync --onlyvisible --name '^Glimmerframes$' | head -1)\n"
           << "[ -n \"$window\" ] || exit 3\n"
           << "eval $(xdotool getwindowgeometry --shell $window)\n"
           << "xdotool mousemove $((X + " << layout.first_row.x << ")) $((Y + " << layout.first_row.y
           << ")); sleep 0.3\n"
           << "xdotool click 5; sleep 0.2; xdotool click 5; sleep 0.3\n"
           << "xdotool click 1; sleep 0.3; xdotool key Return\n"
           << "wait $setup; echo \"setup exit $?\"\n";
    glim::testing::RunResult result =
        glim::testing::run_program("/bin/bash", glim::testing::bash_script_on(server, prefix, script.str()));
    EXPECT_NE(result.out.find("setup exit 0"), std::string::npos) << result.out << result.err;
    // Two notches down, six rows.
    EXPECT_NE(ChosenSettings(prefix).find("Bmp=C:\\PICS\\F006.BMP"), std::string::npos) << ChosenSettings(prefix);
    glim::testing::remove_tree(prefix);
}

TEST(SetupOnADesktop, ADialogOfFixedSizeWhoseActivatingClickActsAndWhoseListsTakeTheWheel) {
    for (const char* tool : {"Xvfb", "xdotool", "xprop", "xwininfo", "openbox", "xmessage"})
        if (glim::testing::find_on_path(tool).empty()) GTEST_SKIP() << tool << " is not installed";
    setup_test::DialogLayout layout = setup_test::MeasureDialog();
    ASSERT_GT(layout.width, 0);
    glim::testing::Xvfb server(glim::testing::find_on_path("Xvfb"), "1024x768x24");
    ASSERT_FALSE(server.display().empty()) << "Xvfb did not start";
    glim::testing::WindowManager openbox(server);
    ASSERT_TRUE(openbox.running()) << "openbox did not start";
    std::string prefix = PrefixWithManyPictures("glimview-setup-dialog");
    auto at = [&](POINT p) {
        return "$((SX + " + std::to_string(p.x) + ")) $((SY + " + std::to_string(p.y - layout.caption) + "))";
    };
    const std::string inside = std::to_string(layout.width) + " by " + std::to_string(layout.height - layout.caption);
    std::ostringstream script;
    script << glim::testing::desktop_shell_functions() << "GLIM_PREFIX='" << prefix << "' GLIM_DISPLAY=sdl '"
           << glim::testing::build_path("glimview") << "' /c & setup=$!\n"
           << "id=$(timeout 20 xdotool search --sync --onlyvisible --name '^Glimmerframes SetUp$' | head -1)\n"
           << "[ -n \"$id\" ] || exit 3\n"
           << "await '[ \"$(managed)\" = $id ]'\n"
           << "settled() { p=$(geometry $id); sleep 0.5; [ \"$p\" = \"$(geometry $id)\" ]; }\n"
           << "await settled\n"
           << "place=$(geometry $id); SX=${place%%,*}; SY=${place#*,}; SY=${SY%% *}\n"
           << "echo \"type $(xprop -id $id _NET_WM_WINDOW_TYPE | grep -o '_NET_WM_WINDOW_TYPE_[A-Z]*')\"\n"
           << "xprop -id $id WM_NORMAL_HINTS | grep -E 'minimum size|maximum size' | sed 's/^ *//'\n"
           << "actions=$(xprop -id $id _NET_WM_ALLOWED_ACTIONS)\n"
           << "for a in MAXIMIZE_HORZ RESIZE CLOSE; do echo \"$a $(echo \"$actions\" | grep -c _NET_WM_ACTION_$a)\"; "
              "done\n"
           // Another program's window takes the focus with a click.
           << "xmessage -geometry +0+0 other & other=$!\n"
           << "await 'o=$(xdotool search --onlyvisible --name \"^xmessage$\" | head -1); [ -n \"$o\" ]'\n"
           << "xdotool mousemove 40 40 click 1\n"  // its text, below the title bar and its menu button
           << "await '[ \"$(xdotool getactivewindow)\" = $o ]' && echo 'other active'\n"
           // One click on the check box, then the wheel over the file list and its first row.
           << "xdotool mousemove " << at(layout.protect) << " click 1\n"
           << "await '[ \"$(xdotool getactivewindow)\" = $id ]' && echo 'setup active'\n"
           << "xdotool mousemove " << at(layout.first_row) << "; sleep 0.3\n"
           << "xdotool click 5; sleep 0.2; xdotool click 5; sleep 0.3; xdotool click 1; sleep 0.3\n"
           << "xdotool key Return\n"
           << "wait $setup; echo \"setup exit $?\"; kill $other\n";
    glim::testing::RunResult result =
        glim::testing::run_program("/bin/bash", glim::testing::bash_script_on(server, prefix, script.str()));
    const std::string& out = result.out;
    SCOPED_TRACE(out + result.err);
    EXPECT_EQ(out.find("timed out"), std::string::npos);
    EXPECT_NE(out.find("type _NET_WM_WINDOW_TYPE_DIALOG\n"), std::string::npos);
    EXPECT_NE(out.find("program specified minimum size: " + inside + "\n"), std::string::npos);
    EXPECT_NE(out.find("program specified maximum size: " + inside + "\n"), std::string::npos);
    // (openbox leaves every window that is no other's transient its minimise button.)
    EXPECT_NE(out.find("MAXIMIZE_HORZ 0\nRESIZE 0\nCLOSE 1\n"), std::string::npos);
    EXPECT_NE(out.find("other active\nsetup active\n"), std::string::npos);
    EXPECT_NE(out.find("setup exit 0"), std::string::npos);
    // The file six rows down (two notches), and the protection the activating click set.
    const std::string settings = ChosenSettings(prefix);
    EXPECT_NE(settings.find("Bmp=C:\\PICS\\F006.BMP"), std::string::npos) << settings;
    EXPECT_NE(settings.find("Vals=[7,3,4,1]"), std::string::npos) << settings;
    glim::testing::remove_tree(prefix);
}

}  // namespace
