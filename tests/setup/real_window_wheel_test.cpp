// The mouse wheel reaches the setup in a real window under Xvfb: X11 reports it as buttons 4
// and 5, which must scroll the file list as they do in memory.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "setup_run.h"
#include "tests/support/x_server.h"

namespace {

const int kFileList = 1120;

TEST(SetupRealWindow, TheWheelScrollsTheFileList) {
    std::string xvfb = glim::testing::find_on_path("Xvfb");
    if (xvfb.empty() || glim::testing::find_on_path("xdotool").empty())
        GTEST_SKIP() << "Xvfb or xdotool is not installed";
    const char* kSettings = "Bmp=C:\\PICS\\F000.BMP\n";
    // Where the file list's first row lies in the dialog, measured in memory.
    POINT row{0, 0};
    {
        setup_test::SetupRun run(24, kSettings);
        run.then([&](HWND dialog) {
            RECT r;
            GetWindowRect(dialog, &r);
            POINT first = run.row_centre(dialog, kFileList, 0);
            row = POINT{(int16_t)(first.x - r.left), (int16_t)(first.y - r.top)};
            run.platform.key(VK_ESCAPE);
        });
        run.run();
    }
    ASSERT_GT(row.y, 0);

    glim::testing::Xvfb server(xvfb, "1024x768x24");
    ASSERT_FALSE(server.display().empty()) << "Xvfb did not start";
    std::string prefix = glim::testing::make_temp_dir("glimview-wheel-x");
    std::filesystem::create_directories(prefix + "/drive_c/WINDOWS");
    std::filesystem::create_directories(prefix + "/drive_c/PICS");
    std::ofstream(prefix + "/drive_c/WINDOWS/CONTROL.INI") << "[Glimmerframes]\n" << kSettings;
    for (int i = 0; i < 500; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "/drive_c/PICS/F%03d.BMP", i);
        std::ofstream(prefix + name) << "x";
    }
    // Two notches towards the user, then the first row shown chosen and OK.
    std::ostringstream script;
    script << "GLIM_PREFIX='" << prefix << "' GLIM_DISPLAY=sdl '" << glim::testing::build_path("glimview")
           << "' /c & setup=$!\n"
           << "window=$(timeout 15 xdotool search --sync --onlyvisible --name '^Glimmerframes$' | head -1)\n"
           << "[ -n \"$window\" ] || exit 3\n"
           << "eval $(xdotool getwindowgeometry --shell $window)\n"
           << "xdotool mousemove $((X + " << row.x << ")) $((Y + " << row.y << ")); sleep 0.3\n"
           << "xdotool click 5; sleep 0.2; xdotool click 5; sleep 0.3\n"
           << "xdotool click 1; sleep 0.3; xdotool key Return\n"
           << "wait $setup; echo \"setup exit $?\"\n";
    glim::testing::RunOptions options;
    options.prefix = prefix;
    options.arguments = {"-c", script.str()};
    options.environment = {"WAYLAND_DISPLAY=", "DISPLAY=" + server.display()};
    options.timeout_seconds = 60;
    glim::testing::RunResult result = glim::testing::run_program("/bin/bash", options);
    EXPECT_NE(result.out.find("setup exit 0"), std::string::npos) << result.out << result.err;
    std::ifstream ini(prefix + "/drive_c/WINDOWS/CONTROL.INI");
    std::stringstream text;
    text << ini.rdbuf();
    EXPECT_NE(text.str().find("Bmp=C:\\PICS\\F006.BMP"), std::string::npos) << text.str();
    glim::testing::remove_tree(prefix);
}

}  // namespace
