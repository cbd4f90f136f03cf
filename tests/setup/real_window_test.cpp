// glimview /c in a real window under Xvfb. On a bare X server: an ordinary window of the
// setup dialog's size, centred on the X screen, with the pointer showing, growing to take in
// the About box while it is open; a click on Cancel ends it with 0. Under a window manager:
// each dialog a managed window of its own with the window manager's title bar alone, owned
// ones transient for the setup's, a dropped list unmanaged at its place; at GLIM_SCALE=2 all
// of them twice the size, their places to one another twice as far.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/png_reader.h"

#include "dialog_layout.h"
#include "resources/resource_ids.h"
#include "setup_run.h"
#include "tests/support/x_server.h"

namespace {

using setup_test::DialogLayout;
using setup_test::MeasureDialog;

TEST(SetupRealWindow, IsADesktopWindowOfTheDialogsSizeAndCancelEndsIt) {
    std::string xvfb = glim::testing::find_on_path("Xvfb");
    std::string probe = glim::testing::build_path("cursor_probe");
    if (xvfb.empty() || glim::testing::find_on_path("xdotool").empty())
        GTEST_SKIP() << "Xvfb or xdotool is not installed";
    if (!std::filesystem::exists(probe)) GTEST_SKIP() << "cursor_probe was not built (no XFixes)";
    DialogLayout layout = MeasureDialog();
    ASSERT_GT(layout.width, 0);
    glim::testing::Xvfb server(xvfb, "1024x768x24");
    ASSERT_FALSE(server.display().empty()) << "Xvfb did not start";
    std::string prefix = glim::testing::make_temp_dir("glimview-setup-x");
    std::filesystem::create_directories(prefix + "/drive_c/WINDOWS");
    std::ostringstream script;
    script << glim::testing::desktop_shell_functions() << "GLIM_PREFIX='" << prefix << "' GLIM_DISPLAY=sdl GLIM_LEAK_REPORT=1 '"
           << glim::testing::build_path("glimview") << "' /c & setup=$!\n"
           << "window=$(timeout 15 xdotool search --sync --onlyvisible --name '^Glimmerframes$' | head -1)\n"
           << "[ -n \"$window\" ] || exit 3\n"
           << "eval $(xdotool getwindowgeometry --shell $window)\n"
           << "echo \"window $X,$Y ${WIDTH}x$HEIGHT\"\n"
           // The pointer rests in the middle of the X screen, over the dialog.
           << "for i in $(seq 100); do seen=$('" << probe << "'); [ \"$seen\" != 0 ] && break; sleep 0.1; done\n"
           << "echo \"cursor pixels $seen\"\n"
           // The About box opens below and right of the dialog: the window grows to hold both.
           << "xdotool mousemove $((X + " << layout.logo.x << ")) $((Y + " << layout.logo.y << ")) click 1\n"
           << "sleep 0.5; eval $(xdotool getwindowgeometry --shell $window | sed s/^/ABOUT_/)\n"
           << "echo \"with About $ABOUT_X,$ABOUT_Y grew $((ABOUT_WIDTH > WIDTH && ABOUT_HEIGHT > HEIGHT))\"\n"
           << "xdotool key Escape; sleep 0.5\n"
           << "eval $(xdotool getwindowgeometry --shell $window)\n"
           << "echo \"back to ${WIDTH}x$HEIGHT\"\n"
           << "xdotool mousemove $((X + " << layout.cancel.x << ")) $((Y + " << layout.cancel.y << "))\n"
           << "xdotool click 1\n"
           << "finish $setup setup\n";
    glim::testing::RunOptions options;
    options.prefix = prefix;
    options.arguments = {"-c", script.str()};
    options.environment = {"WAYLAND_DISPLAY=", "DISPLAY=" + server.display()};
    options.timeout_seconds = 60;
    glim::testing::RunResult result = glim::testing::run_program("/bin/bash", options);
    std::ostringstream expected;
    expected << "window " << (1024 - layout.width) / 2 << "," << (768 - layout.height) / 2 << " " << layout.width
             << "x" << layout.height << "\n";
    EXPECT_NE(result.out.find(expected.str()), std::string::npos) << result.out << result.err;
    std::ostringstream grown;
    grown << "with About " << (1024 - layout.width) / 2 << "," << (768 - layout.height) / 2 << " grew 1\n"
          << "back to " << layout.width << "x" << layout.height << "\n";
    EXPECT_NE(result.out.find(grown.str()), std::string::npos) << result.out << result.err;
    EXPECT_EQ(result.out.find("cursor pixels 0"), std::string::npos) << result.out << result.err;
    EXPECT_NE(result.out.find("setup exit 0"), std::string::npos) << result.out << result.err;
    EXPECT_EQ(result.err.find("leak:"), std::string::npos) << result.err;
    EXPECT_FALSE(std::filesystem::exists(prefix + "/drive_c/WINDOWS/CONTROL.INI"));
    glim::testing::remove_tree(prefix);
}

}  // namespace

namespace {

// The rows and columns of a window's part of a screenshot, inside its one-pixel border:
// none may be all black (the screen showing nothing there) or all in a caption colour (a
// caption bar of our own under the window manager's).
void ExpectWindowFilled(const glim::testing::Image& image, const std::string& name, int left, int top, int width,
                        int height) {
    SCOPED_TRACE(name);
    ASSERT_LE(left + width, image.width);
    ASSERT_LE(top + height, image.height);
    auto at = [&](int x, int y) { return image.pixels[y * image.width + x]; };
    auto uniform = [&](int x0, int y0, int dx, int dy, int count) {
        uint32_t first = at(x0, y0);
        for (int i = 1; i < count; ++i)
            if (at(x0 + i * dx, y0 + i * dy) != first) return false;
        return first == 0x000000 || first == 0x000080 || first == 0xFFFFFF;
    };
    int bad_rows = 0, bad_columns = 0;
    for (int y = top + 1; y < top + height - 1; ++y) bad_rows += uniform(left + 1, y, 1, 0, width - 2);
    for (int x = left + 1; x < left + width - 1; ++x) bad_columns += uniform(x, top + 1, 0, 1, height - 2);
    EXPECT_EQ(bad_rows, 0);
    EXPECT_EQ(bad_columns, 0);
}

TEST(SetupOnADesktop, EachDialogIsAWindowOfItsOwnWithOneTitleBar) {
    std::string xvfb = glim::testing::find_on_path("Xvfb");
    for (const char* tool : {"xdotool", "xprop", "xwininfo", "openbox", "import", "convert"})
        if (glim::testing::find_on_path(tool).empty()) GTEST_SKIP() << tool << " is not installed";
    if (xvfb.empty()) GTEST_SKIP() << "Xvfb is not installed";
    DialogLayout layout = MeasureDialog();
    ASSERT_GT(layout.width, 0);
    glim::testing::Xvfb server(xvfb, "1024x768x24");
    ASSERT_FALSE(server.display().empty()) << "Xvfb did not start";
    glim::testing::WindowManager openbox(server);
    ASSERT_TRUE(openbox.running()) << "openbox did not start";
    std::string prefix = glim::testing::make_temp_dir("glimview-setup-desktop");
    std::filesystem::create_directories(prefix + "/drive_c/WINDOWS");
    std::filesystem::create_directories(prefix + "/drive_c/PICS");
    std::filesystem::copy_file(glim::testing::source_path("resources/glimhelp.hlp"),
                               prefix + "/drive_c/WINDOWS/glimhelp.hlp");
    std::ofstream(prefix + "/drive_c/PICS/CAT.JPG") << "x";
    const std::string screenshot = prefix + "/colours.png";
    // A point of the setup dialog, on the X screen, from the top-left corner of its window.
    auto at = [&](POINT p) {
        return "$((SX + " + std::to_string(p.x) + ")) $((SY + " + std::to_string(p.y - layout.caption) + "))";
    };
    const int arrow_x = layout.mode.right - 6, arrow_y = (layout.mode.top + layout.mode.bottom) / 2;
    // Where the setup's window stands, centred: the title bar in the caption bar's place.
    const std::string centred = std::to_string((1024 - layout.width) / 2) + "," +
                                std::to_string((768 - layout.height) / 2 + layout.caption) + " " +
                                std::to_string(layout.width) + "x" + std::to_string(layout.height - layout.caption);
    std::ostringstream script;
    script << glim::testing::desktop_shell_functions() << "GLIM_PREFIX='" << prefix << "' GLIM_DISPLAY=sdl GLIM_LEAK_REPORT=1 '"
           << glim::testing::build_path("glimview") << "' /c & setup=$!\n"
           << "id=$(timeout 20 xdotool search --sync --onlyvisible --name '^Glimmerframes SetUp$' | head -1)\n"
           << "[ -n \"$id\" ] || exit 3\n"
           << "await '[ \"$(managed)\" = $id ]'\n"
           // The window manager first places the window by its frame; the program puts it back.
           << "await '[ \"$(geometry $id)\" = \"" << centred << "\" ]'\n"
           << "place=$(geometry $id); echo \"setup $place title bar $(title_bar $id)\"\n"
           << "SX=${place%%,*}; SY=${place#*,}; SY=${SY%% *}\n"
           // A missing file is refused with a message box, a transient of the setup's window.
           << "focus $id; xdotool type 'C:\\PICS\\NONE.JPG'; xdotool key Return\n"
           << "await '[ $(managed | wc -l) = 2 ]'\n"
           << "box=$(managed | grep -v \"^$id\\$\"); echo \"message transient $(( $(transient_for $box) == id ))\"\n"
           << "xdotool key Return\n"
           << "await '[ \"$(managed)\" = $id ]'\n"
           // The colour dialog, a transient of the setup's window, which stays as it was.
           << "colour_open() { colour=$(xdotool search --onlyvisible --name '^Choose Background Color$' | head -1); "
              "[ -n \"$colour\" ]; }\n"
           << "again 'xdotool key alt+c' colour_open\n"
           << "await '[ $(managed | wc -l) = 2 ]'\n"
           << "echo \"managed with colours $(managed | wc -l), transient $(( $(transient_for $colour) == id ))\"\n"
           << "echo \"setup with colours $(geometry $id)\"\n"
           << "settled() { p=$(geometry $colour); sleep 0.5; [ \"$p\" = \"$(geometry $colour)\" ]; }\n"
           << "await settled\n"
           << "cplace=$(geometry $colour); echo \"colours $cplace title bar $(title_bar $colour)\"\n"
           << "CX=${cplace%%,*}; CY=${cplace#*,}; CY=${CY%% *}\n"
           // Shot once the colour dialog shows its grey face.
           << "painted() { import -window root '" << screenshot << "' && [ \"$(convert '" << screenshot
           << "' -format \"%[pixel:p{$((CX + 10)),$((CY + 10))}]\" info:)\" != 'srgb(0,0,0)' ]; }\n"
           << "await painted\n"
           << "xdotool key Escape\n"
           << "await '[ \"$(managed)\" = $id ]' && echo \"after Escape $(geometry $id)\"\n"
           // Moved by the user, the dialog answers at its new place.
           << "xdotool windowmove $id $((SX - 150)) $((SY - 100))\n"
           << "await '[ \"$(geometry $id)\" != \"$place\" ]'\n"
           << "place=$(geometry $id); SX=${place%%,*}; SY=${place#*,}; SY=${SY%% *}\n"
           << "again 'xdotool mousemove " << at(layout.colours) << " click 1' colour_open && echo 'moved: colours open'\n"
           << "xdotool key Escape\n"
           << "await '[ \"$(managed)\" = $id ]'\n"
           // A dropped list is an unmanaged pop-up below its combo box; a click closes it.
           << "drop() { again 'xdotool mousemove " << at(POINT{(int16_t)arrow_x, (int16_t)arrow_y})
           << " click 1' '[ -n \"$(popups $setup)\" ]'; }\n"
           << "drop\n"
           << "lp=$(geometry $(popups $setup)); LX=${lp%%,*}; LY=${lp#*,}; LY=${LY%% *}; LW=${lp##* }\n"
           << "echo \"list at $((LX - SX)),$((LY - SY)) ${LW%x*} wide, setup kept $([ \"$(geometry $id)\" = \"$place\" ]"
              " && echo 1), managed $(managed | wc -l)\"\n"
           << "xdotool click 1\n"
           << "await '[ -z \"$(popups $setup)\" ]' && echo 'list closed'\n"
           // The desktop's focus moved from the help window back to the setup's reaches the
           // program: Alt+C goes to the setup dialog again.
           << "xdotool key alt+h\n"
           << "await 'help=$(xdotool search --onlyvisible --name \"^Help - \" | head -1); [ -n \"$help\" ]'\n"
           << "activate $id\n"
           << "again 'xdotool key alt+c' colour_open && echo 'focus followed: colours open'\n"
           << "xdotool key Escape\n"
           << "await '! colour_open'\n"
           << "drop; xdotool click 1; await '[ -z \"$(popups $setup)\" ]'\n"
           << "xdotool key alt+i; xdotool type 'C:\\PICS\\CAT.JPG'; xdotool key Return\n"
           << "finish $setup setup\n";
    glim::testing::RunResult result =
        glim::testing::run_program("/bin/bash", glim::testing::bash_script_on(server, prefix, script.str()));
    const std::string& out = result.out;
    SCOPED_TRACE(out + result.err);
    EXPECT_EQ(out.find("timed out"), std::string::npos);

    // The setup's window: the dialog's size without its caption bar, under a title bar of the
    // window manager's.
    std::istringstream lines(out);
    int sx = 0, sy = 0, sw = 0, sh = 0, cx = 0, cy = 0, cw = 0, ch = 0, title = 0, colour_title = 0;
    for (std::string line; std::getline(lines, line);) {
        std::sscanf(line.c_str(), "setup %d,%d %dx%d title bar %d", &sx, &sy, &sw, &sh, &title);
        std::sscanf(line.c_str(), "colours %d,%d %dx%d title bar %d", &cx, &cy, &cw, &ch, &colour_title);
    }
    EXPECT_EQ(sw, layout.width);
    EXPECT_EQ(sh, layout.height - layout.caption);
    // Where the dialog is, centred: the title bar stands in the caption bar's place.
    EXPECT_EQ(sx, (1024 - layout.width) / 2);
    EXPECT_EQ(sy, (768 - layout.height) / 2 + layout.caption);
    EXPECT_GT(title, 0);
    EXPECT_GT(colour_title, 0);
    std::ostringstream setup_place;
    setup_place << sx << "," << sy << " " << sw << "x" << sh;
    EXPECT_NE(out.find("managed with colours 2, transient 1\n"), std::string::npos);
    EXPECT_NE(out.find("setup with colours " + setup_place.str() + "\n"), std::string::npos);
    EXPECT_NE(out.find("after Escape " + setup_place.str() + "\n"), std::string::npos);

    std::ostringstream list;
    list << "list at " << layout.mode.left << "," << layout.mode.bottom - layout.caption << " "
         << layout.mode.right - layout.mode.left << " wide, setup kept 1, managed 1\n";
    EXPECT_NE(out.find(list.str()), std::string::npos);
    EXPECT_NE(out.find("list closed"), std::string::npos);
    EXPECT_NE(out.find("focus followed: colours open"), std::string::npos);
    EXPECT_NE(out.find("moved: colours open"), std::string::npos);
    EXPECT_NE(out.find("message transient 1\n"), std::string::npos);
    EXPECT_NE(out.find("setup exit 0"), std::string::npos);
    EXPECT_EQ(result.err.find("leak:"), std::string::npos);

    std::ifstream ini(prefix + "/drive_c/WINDOWS/CONTROL.INI");
    std::string settings((std::istreambuf_iterator<char>(ini)), std::istreambuf_iterator<char>());
    std::erase(settings, '\r');
    EXPECT_EQ(settings, "[Glimmerframes]\nBmp=C:\\PICS\\CAT.JPG\nVals=[7,3,4,0]\nbCol=[3,58,255]\n");

    glim::testing::Image image;
    ASSERT_TRUE(glim::testing::read_png(screenshot, image));
    ExpectWindowFilled(image, "setup", sx, sy, sw, sh);
    ExpectWindowFilled(image, "colours", cx, cy, cw, ch);
    if (!HasFailure()) glim::testing::remove_tree(prefix);
}

}  // namespace

namespace {

constexpr int kWideWidth = 1920, kWideHeight = 1080;

// What a run of the setup on a desktop at one scale showed.
struct ScaledRun {
    std::string setup;                  // the setup's window, "X,Y WxH"
    int cw = 0, ch = 0, transient = 0;  // the colour dialog's window
    int lx = 0, ly = 0, lw = 0;         // the dropped list, from the moved setup's corner
    glim::testing::Image shot;          // the setup's window
    std::string ini;
    std::string out;
};

// The part below its caption bar of the message box that a missing file brings up on that
// screen, measured in-process: it is centred on the screen, not on the dialog.
RECT MeasureMessageBox() {
    RECT shown = {0, 0, 0, 0};
    setup_test::SetupRun run(24, nullptr, kWideWidth, kWideHeight);
    run.make_file("PICS/CAT.JPG");  // the folder there, as in the runs on the desktop
    run.then([&](HWND dialog) {
        run.click(dialog, kSetupFileName);
        SetDlgItemText(dialog, kSetupFileName, "C:\\PICS\\NONE.JPG");
        run.platform.key(VK_RETURN);
    });
    run.then([&](HWND box) {
        GetWindowRect(box, &shown);
        POINT client = {0, 0};
        ClientToScreen(box, &client);
        shown.top = client.y;
        run.platform.key(VK_RETURN);
    });
    run.then([&](HWND) { run.platform.key(VK_ESCAPE); });
    run.run();
    return shown;
}

// Where the setup's window lies at `scale`: the dialog centred on the screen, and the desktop
// the screen magnified about its centre.
std::string ScaledSetupPlace(const DialogLayout& layout, int scale) {
    int left = (kWideWidth - layout.width) / 2, top = (kWideHeight - layout.height) / 2 + layout.caption;
    std::ostringstream place;
    place << kWideWidth / 2 + scale * (left - kWideWidth / 2) << "," << kWideHeight / 2 + scale * (top - kWideHeight / 2)
          << " " << scale * layout.width << "x" << scale * (layout.height - layout.caption);
    return place.str();
}

// glimview /c under openbox at GLIM_SCALE=`scale`: looked at, moved by the user, driven by
// clicks at the places of its controls times the scale, ended with OK.
ScaledRun RunScaledSetup(const DialogLayout& layout, const RECT& box, int scale) {
    ScaledRun run;
    glim::testing::Xvfb server(glim::testing::find_on_path("Xvfb"),
                               std::to_string(kWideWidth) + "x" + std::to_string(kWideHeight) + "x24");
    EXPECT_FALSE(server.display().empty()) << "Xvfb did not start";
    glim::testing::WindowManager openbox(server);
    EXPECT_TRUE(openbox.running()) << "openbox did not start";
    std::string prefix = glim::testing::make_temp_dir("glimview-setup-scaled");
    std::filesystem::create_directories(prefix + "/drive_c/WINDOWS");
    std::filesystem::create_directories(prefix + "/drive_c/PICS");
    std::ofstream(prefix + "/drive_c/PICS/CAT.JPG") << "x";
    std::ofstream(prefix + "/drive_c/WINDOWS/CONTROL.INI") << "[Glimmerframes]\r\nBmp=C:\\PICS\\CAT.JPG\r\n";
    const std::string shot = prefix + "/setup.png";
    auto at = [&](POINT p) {
        return "$((SX + " + std::to_string(scale * p.x) + ")) $((SY + " +
               std::to_string(scale * (p.y - layout.caption)) + "))";
    };
    const POINT arrow{(int16_t)(layout.mode.right - 6), (int16_t)((layout.mode.top + layout.mode.bottom) / 2)};
    const std::string corner = "SX=${place%%,*}; SY=${place#*,}; SY=${SY%% *}\n";
    std::ostringstream script;
    script << glim::testing::desktop_shell_functions() << "GLIM_PREFIX='" << prefix << "' GLIM_DISPLAY=sdl GLIM_SCALE="
           << scale << " GLIM_LEAK_REPORT=1 '" << glim::testing::build_path("glimview") << "' /c & setup=$!\n"
           << "id=$(timeout 20 xdotool search --sync --onlyvisible --name '^Glimmerframes SetUp$' | head -1)\n"
           << "[ -n \"$id\" ] || exit 3\n"
           << "await '[ \"$(managed)\" = $id ]'\n"
           // Once the window manager's first placing has been put right.
           << "await '[ \"$(geometry $id)\" = \"" << ScaledSetupPlace(layout, scale) << "\" ]'\n"
           << "place=$(geometry $id); echo \"setup $place\"\n" << corner
           // Shot once its grey face shows.
           << "painted() { import -window $id '" << shot << "' && [ \"$(convert '" << shot
           << "' -format '%[pixel:p{10,10}]' info:)\" != 'srgb(0,0,0)' ]; }\n"
           << "await painted\n"
           << "colour_open() { colour=$(xdotool search --onlyvisible --name '^Choose Background Color$' | head -1); "
              "[ -n \"$colour\" ]; }\n"
           << "again 'xdotool mousemove " << at(layout.colours) << " click 1' colour_open\n"
           << "await '[ $(managed | wc -l) = 2 ]'\n"
           << "echo \"colours $(geometry $colour | cut -d' ' -f2) transient $(( $(transient_for $colour) == id ))\"\n"
           << "xdotool key Escape\n"
           << "await '[ \"$(managed)\" = $id ]'\n"
           // Moved by the user to a place off the scale's grid: the message box is still centred
           // on the screen (the program knows where its dialog went), the list drops right at
           // its combo box.
           << "xdotool windowmove $id $((SX - 201)) $((SY - 99))\n"
           << "await '[ \"$(geometry $id)\" != \"$place\" ]'\n"
           << "place=$(geometry $id); " << corner
           << "focus $id; xdotool key alt+i; xdotool type 'C:\\PICS\\NONE.JPG'; xdotool key Return\n"
           << "await '[ $(managed | wc -l) = 2 ]'\n"
           << "box=$(managed | grep -v \"^$id\\$\")\n"
           << "near() { [ $(($1 - $2)) -le " << scale - 1 << " ] && [ $(($2 - $1)) -le " << scale - 1 << " ]; }\n"
           << "box_placed() { b=$(geometry $box); x=${b%%,*}; y=${b#*,}; y=${y%% *}; near $x "
           << kWideWidth / 2 + scale * (box.left - kWideWidth / 2) << " && near $y "
           << kWideHeight / 2 + scale * (box.top - kWideHeight / 2) << " && [ \"${b##* }\" = "
           << scale * (box.right - box.left) << "x" << scale * (box.bottom - box.top) << " ]; }\n"
           << "await box_placed && echo 'box placed'\n"
           << "xdotool key Return\n"
           << "await '[ \"$(managed)\" = $id ]'\n"
           << "xdotool key alt+i; xdotool type 'C:\\PICS\\CAT.JPG'\n"
           << "again 'xdotool mousemove " << at(arrow) << " click 1' '[ -n \"$(popups $setup)\" ]'\n"
           << "lp=$(geometry $(popups $setup)); LX=${lp%%,*}; LY=${lp#*,}; LY=${LY%% *}; LW=${lp##* }\n"
           << "echo \"list $((LX - SX)),$((LY - SY)) ${LW%x*}\"\n"
           << "xdotool click 1\n"
           << "await '[ -z \"$(popups $setup)\" ]'\n"
           << "again 'xdotool mousemove " << at(layout.ok) << " click 1' '! running $setup'\n"
           << "finish $setup setup\n";
    glim::testing::RunResult result = glim::testing::run_program(
        "/bin/bash", glim::testing::bash_script_on(server, prefix, glim::testing::desktop_script_functions() + script.str()));
    run.out = result.out + result.err;
    std::istringstream lines(result.out);
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("setup ") && line.find("exit") == std::string::npos) run.setup = line.substr(6);
        std::sscanf(line.c_str(), "colours %dx%d transient %d", &run.cw, &run.ch, &run.transient);
        std::sscanf(line.c_str(), "list %d,%d %d", &run.lx, &run.ly, &run.lw);
    }
    EXPECT_EQ(result.out.find("timed out"), std::string::npos) << run.out;
    EXPECT_NE(result.out.find("setup exit 0"), std::string::npos) << run.out;
    EXPECT_EQ(result.err.find("leak:"), std::string::npos) << run.out;
    EXPECT_TRUE(glim::testing::read_png(shot, run.shot)) << run.out;
    std::ifstream ini(prefix + "/drive_c/WINDOWS/CONTROL.INI");
    run.ini.assign(std::istreambuf_iterator<char>(ini), std::istreambuf_iterator<char>());
    glim::testing::remove_tree(prefix);
    return run;
}

TEST(SetupOnADesktop, AtScaleTwoEachWindowIsTwiceTheSizeAndTwiceAsFarFromTheOthers) {
    for (const char* tool : {"Xvfb", "xdotool", "xprop", "xwininfo", "openbox", "import", "convert"})
        if (glim::testing::find_on_path(tool).empty()) GTEST_SKIP() << tool << " is not installed";
    DialogLayout layout = MeasureDialog();
    ASSERT_GT(layout.width, 0);
    RECT box = MeasureMessageBox();
    ASSERT_GT(box.right, box.left);
    ScaledRun single = RunScaledSetup(layout, box, 1);
    ScaledRun doubled = RunScaledSetup(layout, box, 2);
    SCOPED_TRACE(single.out + doubled.out);

    EXPECT_EQ(single.setup, ScaledSetupPlace(layout, 1));
    EXPECT_EQ(doubled.setup, ScaledSetupPlace(layout, 2));
    EXPECT_NE(single.out.find("box placed"), std::string::npos);
    EXPECT_NE(doubled.out.find("box placed"), std::string::npos);
    EXPECT_EQ(doubled.transient, 1);
    EXPECT_GT(single.cw, 0);
    EXPECT_EQ(doubled.cw, 2 * single.cw);
    EXPECT_EQ(doubled.ch, 2 * single.ch);
    EXPECT_EQ(single.lx, layout.mode.left);
    EXPECT_EQ(single.ly, layout.mode.bottom - layout.caption);
    EXPECT_EQ(doubled.lx, 2 * single.lx);
    EXPECT_EQ(doubled.ly, 2 * single.ly);
    EXPECT_EQ(doubled.lw, 2 * single.lw);
    // OK, clicked at its doubled place, writes the settings.
    EXPECT_NE(doubled.ini.find("Vals="), std::string::npos) << doubled.ini;

    ASSERT_EQ(single.shot.width, layout.width);
    ASSERT_EQ(doubled.shot.width, 2 * single.shot.width);
    ASSERT_EQ(doubled.shot.height, 2 * single.shot.height);
    EXPECT_EQ(doubled.shot.differences_from_repeated(single.shot, 2), 0);
}

}  // namespace

namespace {

// The desktop's focus given to another program deactivates the setup: its file name field
// loses the focus and with it the highlight of its selected text, which comes back with the
// focus.
TEST(SetupOnADesktop, TheFocusGoneToAnotherProgramDeactivatesTheSetupUntilItComesBack) {
    for (const char* tool : {"Xvfb", "xdotool", "xprop", "xwininfo", "openbox", "import", "convert", "xterm"})
        if (glim::testing::find_on_path(tool).empty()) GTEST_SKIP() << tool << " is not installed";
    glim::testing::Xvfb server(glim::testing::find_on_path("Xvfb"), "1024x768x24");
    ASSERT_FALSE(server.display().empty()) << "Xvfb did not start";
    glim::testing::WindowManager openbox(server);
    ASSERT_TRUE(openbox.running()) << "openbox did not start";
    std::string prefix = glim::testing::make_temp_dir("glimview-setup-focus");
    std::filesystem::create_directories(prefix + "/drive_c/WINDOWS");
    std::ofstream(prefix + "/drive_c/WINDOWS/CONTROL.INI") << "[Glimmerframes]\r\nBmp=C:\\PICS\\CAT.JPG\r\n";
    std::ostringstream script;
    script << glim::testing::desktop_script_functions() << glim::testing::desktop_shell_functions() << "GLIM_PREFIX='"
           << prefix << "' GLIM_DISPLAY=sdl '" << glim::testing::build_path("glimview") << "' /c & setup=$!\n"
           << "id=$(timeout 20 xdotool search --sync --onlyvisible --name '^Glimmerframes SetUp$' | head -1)\n"
           << "[ -n \"$id\" ] || exit 3\n"
           // Pixels in the colour of selected text.
           << "selected() { import -window $id png:- | convert png:- txt:- | grep -ci '#000080'; }\n"
           << "await '[ \"$(selected)\" -gt 0 ]'; echo \"selected at first $(selected)\"\n"
           << "xterm -title other -geometry 20x2+0+0 & other=$!\n"
           << "await 'o=$(xdotool search --onlyvisible --name \"^other$\" | head -1); [ -n \"$o\" ]'\n"
           << "activate $o\n"
           << "await '[ \"$(selected)\" = 0 ]' && echo 'deactivated'\n"
           << "activate $id\n"
           << "await '[ \"$(selected)\" -gt 0 ]' && echo 'active again'\n"
           << "kill $other; again 'timeout 5 xdotool windowfocus --sync $id key Escape' '! running $setup'\n"
           << "finish $setup setup\n";
    glim::testing::RunResult result =
        glim::testing::run_program("/bin/bash", glim::testing::bash_script_on(server, prefix, script.str()));
    SCOPED_TRACE(result.out + result.err);
    EXPECT_EQ(result.out.find("timed out"), std::string::npos);
    EXPECT_NE(result.out.find("deactivated\nactive again\n"), std::string::npos);
    EXPECT_NE(result.out.find("setup exit 0"), std::string::npos);
    glim::testing::remove_tree(prefix);
}

}  // namespace
