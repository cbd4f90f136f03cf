// The real glimsetup, headless under scripts, started in a folder that holds what it
// installs, as a user starts it in dist/.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "install_files.h"
#include "tests/support/headless.h"
#include "tests/support/png_reader.h"
#include "tests/support/x_server.h"

namespace {

namespace fs = std::filesystem;
using namespace install_test;
using glim::testing::RunResult;

class GlimsetupTest : public ::testing::Test {
protected:
    void SetUp() override {
        prefix_ = glim::testing::make_temp_dir("glimsetup");
        source_ = glim::testing::make_temp_dir("glimsetup-dist");
        fs::create_directories(Windows(""));
        captures_ = glim::testing::build_path("tests/glimsetup/captures");
        fs::create_directories(captures_);
    }
    void TearDown() override {
        glim::testing::remove_tree(prefix_);
        glim::testing::remove_tree(source_);
    }

    std::string Windows(const std::string& name) const { return prefix_ + "/drive_c/WINDOWS/" + name; }
    // The host file that a DOS name in the Windows directory stands for, in whatever case.
    std::string Installed(const std::string& name) const {
        for (const auto& entry : fs::directory_iterator(Windows(""))) {
            std::string have = entry.path().filename();
            if (have.size() == name.size() &&
                std::equal(have.begin(), have.end(), name.begin(), [](char a, char b) { return toupper(a) == toupper(b); }))
                return entry.path();
        }
        return Windows(name);
    }
    std::string Source(const std::string& name) const { return source_ + "/" + name; }
    std::string Capture(const std::string& name) const { return captures_ + "/" + name; }

    // The files glimsetup installs, small stand-ins unless the real dist/ is asked for.
    void PutSources(bool realDist, bool withSaver = true, bool withNotes = true) {
        if (realDist) {
            for (const char* name : {"glimview.scr", "glimhelp.hlp", "dirig.txt"})
                fs::copy_file(glim::testing::build_path(std::string("dist/") + name), Source(name));
        } else {
            Write(Source("glimview.scr"), std::string(32767, 's'));
            Write(Source("glimhelp.hlp"), "Help text.\n");
            Write(Source("dirig.txt"), "Notes.\n");
        }
        if (!withSaver) fs::remove(Source("glimview.scr"));
        if (!withNotes) fs::remove(Source("dirig.txt"));
        for (const char* name : {"glimview.scr", "glimhelp.hlp"}) {
            if (fs::exists(Source(name))) WriteSource(Source(name), Read(Source(name)));
        }
    }

    RunResult Run(const std::string& script, const std::string& binary, const std::string& workingDir) {
        glim::testing::RunOptions options;
        options.script = script;
        options.prefix = prefix_;
        options.working_dir = workingDir;
        options.environment = {"GLIM_LEAK_REPORT=1"};
        RunResult result = glim::testing::run_program(binary, options);
        // Nothing left alive, however the program ended, and no misuse reported.
        EXPECT_EQ(result.err.find("leak:"), std::string::npos) << result.err;
        EXPECT_EQ(result.err.find("glim:"), std::string::npos) << result.err;
        return result;
    }
    RunResult RunSetup(const std::string& script) {
        return Run(script, glim::testing::build_path("glimsetup"), source_);
    }

    void ExpectInstalled() const {
        for (const char* name : {"glimview.scr", "glimhelp.hlp"}) {
            SCOPED_TRACE(name);
            ASSERT_TRUE(fs::exists(Installed(name)));
            EXPECT_TRUE(Read(Installed(name)) == Read(Source(name))) << "not the same bytes";
            EXPECT_EQ(ModifiedTime(Installed(name)), SourceTime());
        }
    }
    void ExpectNothingInstalled() const {
        EXPECT_FALSE(fs::exists(Windows("glimview.scr")));
        EXPECT_FALSE(fs::exists(Windows("glimhelp.hlp")));
    }

    std::string prefix_, source_, captures_;
};

const uint32_t kActiveCaption = 0x000080;

struct Box {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    int width() const { return right - left; }
};
template <class Match>
Box BoundsOf(const glim::testing::Image& image, Match match) {
    Box box;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (match(image.pixels[y * image.width + x])) {
                box.left = std::min(box.left, x), box.top = std::min(box.top, y);
                box.right = std::max(box.right, x + 1), box.bottom = std::max(box.bottom, y + 1);
            }
    return box;
}
bool OnBackdrop(uint32_t p) { return (p >> 8) == 0 && (p & 0xFF) >= 127; }

// The window in front, found by its active caption, down from there to where the backdrop
// shows again.
Box FrontDialog(const glim::testing::Image& image) {
    Box box = BoundsOf(image, [](uint32_t p) { return p == kActiveCaption; });
    if (box.right < 0) return box;
    const int x = box.left + 2;
    while (box.bottom < image.height && !OnBackdrop(image.pixels[box.bottom * image.width + x])) ++box.bottom;
    return box;
}

// A dialog face in the middle of the screen, on the backdrop's gradient: blue alone, from
// 255 at the top of the client area down in steps of 4, seen near its right edge.
void ExpectDialogOnBackdrop(const std::string& path) {
    glim::testing::Image image;
    ASSERT_TRUE(glim::testing::read_png(path, image)) << path;
    Box dialog = FrontDialog(image);
    ASSERT_GT(dialog.width(), 200);
    EXPECT_NEAR(dialog.left + dialog.right, image.width, 8);
    EXPECT_NEAR(dialog.top + dialog.bottom, image.height, 8);

    const Box client = BoundsOf(image, OnBackdrop);
    const int x = client.right - 8;
    std::vector<int> blues;
    for (int y = 0; y < image.height; ++y) {
        uint32_t p = image.pixels[y * image.width + x];
        if ((p >> 8) == 0 && (blues.empty() ? p == 255 : true)) blues.push_back(int(p & 0xFF));
        else if (!blues.empty()) break;
    }
    ASSERT_GT(blues.size(), 300u);
    for (size_t i = 1; i < blues.size(); ++i) {
        EXPECT_TRUE(blues[i] == blues[i - 1] || blues[i] == blues[i - 1] - 4) << i;
    }
    EXPECT_GE(blues.back(), 127);
    EXPECT_LT(blues.back(), 150);

    // Above the dialog, the white title and its black shadow on the gradient: each black
    // pixel is the copy of a white one 2 pixels to the left and 1 up.
    int white = 0, black = 0, shadowed = 0;
    for (int y = client.top + 1; y < dialog.top - 8; ++y) {  // clear of the dialog's frame
        for (int x = client.left + 2; x < client.left + client.width() / 2; ++x) {
            uint32_t p = image.pixels[y * image.width + x];
            white += p == 0xFFFFFF;
            black += p == 0;
            shadowed += p == 0 && image.pixels[(y - 1) * image.width + x - 2] == 0xFFFFFF;
        }
    }
    EXPECT_GT(white, 100);
    EXPECT_GT(black, 50);
    EXPECT_EQ(shadowed, black);
}

TEST_F(GlimsetupTest, TheDefaultPathInstallsOnEnterOverOldCopiesAndTheSaverThenRuns) {
    PutSources(true);
    Write(Windows("glimview.scr"), std::string(20000000, 'o'));  // older and longer copies
    Write(Windows("GLIMHELP.HLP"), "old help");
    RunResult result = RunSetup("300 capture " + Capture("main_dialog.png") + "\n400 key Return\n" +
                                "1500 capture " + Capture("notes_dialog.png") + "\n1600 key Return\n4000 end\n");
    EXPECT_EQ(result.exit_code, 0) << result.err;
    ExpectInstalled();
    EXPECT_EQ(std::distance(fs::directory_iterator(Windows("")), fs::directory_iterator()), 2);  // replaced, not beside
    EXPECT_NE(fs::status(Windows("glimview.scr")).permissions() & fs::perms::owner_exec, fs::perms::none);
    ExpectDialogOnBackdrop(Capture("main_dialog.png"));
    ExpectDialogOnBackdrop(Capture("notes_dialog.png"));

    // Started from the Windows directory with nothing configured: the background colour,
    // then the message that the saver is not set up.
    RunResult saver = Run("0 capture " + Capture("installed_first_frame.png") + "\n500 capture " +
                              Capture("installed_message.png") + "\n600 key Return\n2000 end\n",
                          Windows("glimview.scr"), Windows(""));
    EXPECT_EQ(saver.exit_code, 0) << saver.err;
    glim::testing::Image first, message;
    ASSERT_TRUE(glim::testing::read_png(Capture("installed_first_frame.png"), first));
    EXPECT_TRUE(first.all(0x033AFF));
    ASSERT_TRUE(glim::testing::read_png(Capture("installed_message.png"), message));
    EXPECT_GT(FrontDialog(message).width(), 100);
}

TEST_F(GlimsetupTest, AMissingSaverStopsTheInstallationAtItsMessage) {
    PutSources(false, /*withSaver=*/false);
    RunResult result = RunSetup("300 key Return\n800 capture " + Capture("lopen_error.png") +
                                "\n900 key Return\n5000 end\n");
    EXPECT_EQ(result.exit_code, 0) << result.err;  // ended: no notes dialog waited
    ExpectNothingInstalled();
    glim::testing::Image box;
    ASSERT_TRUE(glim::testing::read_png(Capture("lopen_error.png"), box));
    EXPECT_GT(FrontDialog(box).width(), 100);
}

TEST_F(GlimsetupTest, AMissingNotesFileIsReportedAndTheInstallationStands) {
    PutSources(false, true, /*withNotes=*/false);
    RunResult result = RunSetup("300 key Return\n800 key Return\n5000 end\n");
    EXPECT_EQ(result.exit_code, 0) << result.err;
    ExpectInstalled();
}

// Install and Uninstall stay in the dialog for a path that does not exist; a shorter path
// typed after it is used as typed.
TEST_F(GlimsetupTest, APathThatDoesNotExistKeepsTheDialogOpenForInstallAndUninstall) {
    PutSources(false);
    RunResult result = RunSetup("300 text C:\\WINDOWS\\NOWHERE\n400 key Return\n500 key Alt+U\n"
                                "600 key End\n650 key Shift+Home\n700 text C:\\WINDOWS\n800 key Return\n"
                                "1500 key Return\n4000 end\n");
    EXPECT_EQ(result.exit_code, 0) << result.err;
    ExpectInstalled();
}

TEST_F(GlimsetupTest, ExitEndsAtOnceWhateverThePath) {
    PutSources(false);
    // The Close command of the system menu reaches the dialog as Exit too.
    for (const char* exit : {"key Escape", "key Alt+E", "syscommand 0xF060"}) {
        SCOPED_TRACE(exit);
        RunResult result = RunSetup(std::string("300 text C:\\NOWHERE\n400 ") + exit + "\n4000 end\n");
        EXPECT_EQ(result.exit_code, 0) << result.err;
        ExpectNothingInstalled();
    }
}

TEST_F(GlimsetupTest, AThirtyCharacterPathIsReadAsItsFirst29) {
    PutSources(false);
    const std::string name = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";  // C:\ and these make 29
    fs::create_directories(prefix_ + "/drive_c/" + name);
    RunResult result = RunSetup("300 text C:\\" + name + "9\n400 key Return\n1500 key Return\n4000 end\n");
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_TRUE(Read(prefix_ + "/drive_c/" + name + "/glimview.scr") == Read(Source("glimview.scr")));
}

TEST_F(GlimsetupTest, UninstallRemovesTheFilesAndOnlyTheSaversSettings) {
    PutSources(false);
    for (const char* keys : {"key Alt+U", "key Tab\n310 key Tab\n320 key Tab\n330 key Space"}) {
        SCOPED_TRACE(keys);
        Write(Windows("glimview.scr"), "saver");
        Write(Windows("GLIMHELP.HLP"), "help");
        Write(Windows("CONTROL.INI"), "[Desktop]\nPattern=1\n\n[Glimmerframes]\nBmp=C:\\A.BMP\nVals=[3,1,1,0]\n\n"
                                      "[Other]\nKey=Value\n");
        Write(Windows("WIN.INI"), "[Glimmerframes]\nKept=1\n");
        RunResult result = RunSetup(std::string("300 ") + keys + "\n4000 end\n");
        EXPECT_EQ(result.exit_code, 0) << result.err;  // no message waited
        EXPECT_FALSE(fs::exists(Windows("glimview.scr")));
        EXPECT_FALSE(fs::exists(Windows("GLIMHELP.HLP")));
        std::string settings = Read(Windows("CONTROL.INI"));
        EXPECT_EQ(settings.find("Glimmerframes"), std::string::npos) << settings;
        EXPECT_EQ(settings.find("Bmp="), std::string::npos) << settings;
        for (const char* kept : {"[Desktop]\nPattern=1\n", "[Other]\nKey=Value\n"})
            EXPECT_NE(settings.find(kept), std::string::npos) << settings;
        EXPECT_EQ(Read(Windows("WIN.INI")), "[Glimmerframes]\nKept=1\n");
    }
}

TEST_F(GlimsetupTest, UninstallOfNothingSaysNothing) {
    PutSources(false);
    RunResult result = RunSetup("300 key Alt+U\n4000 end\n");
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_FALSE(fs::exists(Windows("CONTROL.INI")));
}

// The user's way in a real SDL window under Xvfb: Enter installs from dist/, the notes come
// up over the backdrop, Enter closes them.
TEST_F(GlimsetupTest, InARealWindowEnterInstallsAndTheNotesFollow) {
    std::string xvfb = glim::testing::find_on_path("Xvfb");
    if (xvfb.empty() || glim::testing::find_on_path("xdotool").empty() ||
        glim::testing::find_on_path("import").empty())
        GTEST_SKIP() << "Xvfb, xdotool or ImageMagick is not installed";
    glim::testing::Xvfb server(xvfb, "800x600x24");
    ASSERT_FALSE(server.display().empty()) << "Xvfb did not start";
    PutSources(true);
    const std::string screenshot = Capture("real_window_notes.png");
    fs::remove(screenshot);
    const std::string send = "xdotool search --name '^Glimmerframes$' windowfocus --sync key Return\n";
    std::string script =
        "GLIM_PREFIX='" + prefix_ + "' GLIM_DISPLAY=sdl GLIM_LEAK_REPORT=1 '" +
        glim::testing::build_path("glimsetup") + "' & setup=$!\n"
        "timeout 15 xdotool search --sync --name '^Glimmerframes$' >/dev/null || exit 3\n"
        // Enter again each second until the copies are there, in case the dialog was not
        // up yet when the first one came.
        "for i in $(seq 20); do\n" + send +
        "  for j in $(seq 10); do [ -f '" + Windows("glimhelp.hlp") + "' ] && break 2; sleep 0.1; done\n"
        "done\n"
        "sleep 1\nimport -window root '" + screenshot + "'\n" + send +
        "wait $setup; echo \"setup exit $?\"\n";
    glim::testing::RunOptions options;
    options.prefix = prefix_;
    options.working_dir = source_;
    options.arguments = {"-c", script};
    options.environment = {"WAYLAND_DISPLAY=", "DISPLAY=" + server.display()};
    options.timeout_seconds = 90;
    RunResult result = glim::testing::run_program("/bin/bash", options);
    EXPECT_EQ(result.exit_code, 0) << result.out << result.err;
    EXPECT_NE(result.out.find("setup exit 0"), std::string::npos) << result.out << result.err;
    EXPECT_EQ(result.err.find("leak:"), std::string::npos) << result.err;
    ExpectInstalled();
    ExpectDialogOnBackdrop(screenshot);
}

// Under a window manager the backdrop and each dialog are managed windows of their own, the
// dialogs transient for the backdrop. The window manager's close reaches the window closed:
// the backdrop, disabled behind its dialog, ignores it; the notes end on it.
TEST_F(GlimsetupTest, OnADesktopTheDialogsAreTransientsOfTheBackdrop) {
    std::string xvfb = glim::testing::find_on_path("Xvfb");
    std::string probe = glim::testing::build_path("x_input_probe");
    for (const char* tool : {"xdotool", "xprop", "xwininfo", "openbox"})
        if (glim::testing::find_on_path(tool).empty()) GTEST_SKIP() << tool << " is not installed";
    if (xvfb.empty()) GTEST_SKIP() << "Xvfb is not installed";
    ASSERT_TRUE(fs::exists(probe)) << "x_input_probe was not built";
    glim::testing::Xvfb server(xvfb, "800x600x24");
    ASSERT_FALSE(server.display().empty()) << "Xvfb did not start";
    glim::testing::WindowManager openbox(server);
    ASSERT_TRUE(openbox.running()) << "openbox did not start";
    PutSources(false);
    std::string script = glim::testing::desktop_shell_functions() +
        "GLIM_PREFIX='" + prefix_ + "' GLIM_DISPLAY=sdl GLIM_LEAK_REPORT=1 '" +
        glim::testing::build_path("glimsetup") + "' & setup=$!\n"
        "dialog=$(timeout 20 xdotool search --sync --onlyvisible --name '^Glimmerframes Installation$' | head -1)\n"
        "backdrop=$(xdotool search --onlyvisible --name '^--- Brindlewood Media ---$' | head -1)\n"
        "[ -n \"$dialog\" ] && [ -n \"$backdrop\" ] || exit 3\n"
        "await '[ $(managed | wc -l) = 2 ]'\n"
        "echo \"managed $(managed | wc -l), dialog transient $(( $(transient_for $dialog) == backdrop ))\"\n"
        "echo \"backdrop $(geometry $backdrop)\"\n"
        "'" + probe + "' close $backdrop\n"
        "notes() { notes=$(managed | grep -v \"^$backdrop\\$\" | grep -v \"^$dialog\\$\"); [ -n \"$notes\" ]; }\n"
        "again \"xdotool windowfocus --sync $dialog key Return\" notes\n"
        "echo \"notes transient $(( $(transient_for $notes) == backdrop ))\"\n"
        "'" + probe + "' close $notes\n"
        "wait $setup; echo \"setup exit $?\"\n";
    glim::testing::RunOptions options = glim::testing::bash_script_on(server, prefix_, script);
    options.working_dir = source_;
    RunResult result = glim::testing::run_program("/bin/bash", options);
    const std::string& out = result.out;
    SCOPED_TRACE(out + result.err);
    EXPECT_EQ(out.find("timed out"), std::string::npos);
    EXPECT_NE(out.find("managed 2, dialog transient 1\n"), std::string::npos);
    EXPECT_NE(out.find(" 720x"), std::string::npos);  // nine tenths of the screen wide
    EXPECT_NE(out.find("notes transient 1\n"), std::string::npos);
    EXPECT_NE(out.find("setup exit 0"), std::string::npos);
    EXPECT_EQ(result.err.find("leak:"), std::string::npos);
    ExpectInstalled();
}

// GLIM_SCALE=2 leaves the installer at its own size: its backdrop, nine tenths of the screen,
// cannot be doubled, and the windows of a program share one scale. Its dialog alone would fit.
TEST_F(GlimsetupTest, OnADesktopAtScaleTwoTheBackdropKeepsAllAtTheirOwnSize) {
    std::string xvfb = glim::testing::find_on_path("Xvfb");
    for (const char* tool : {"xdotool", "xprop", "xwininfo", "openbox"})
        if (glim::testing::find_on_path(tool).empty()) GTEST_SKIP() << tool << " is not installed";
    if (xvfb.empty()) GTEST_SKIP() << "Xvfb is not installed";
    PutSources(false);
    std::string shown[2];
    for (int scale : {1, 2}) {
        glim::testing::Xvfb server(xvfb, "1024x768x24");
        ASSERT_FALSE(server.display().empty()) << "Xvfb did not start";
        glim::testing::WindowManager openbox(server);
        ASSERT_TRUE(openbox.running()) << "openbox did not start";
        std::string script = glim::testing::desktop_script_functions() + glim::testing::desktop_shell_functions() +
            "GLIM_PREFIX='" + prefix_ + "' GLIM_DISPLAY=sdl GLIM_SCALE=" + std::to_string(scale) + " '" +
            glim::testing::build_path("glimsetup") + "' & setup=$!\n"
            "dialog=$(timeout 20 xdotool search --sync --onlyvisible --name '^Glimmerframes Installation$' | head -1)\n"
            "backdrop=$(xdotool search --onlyvisible --name '^--- Brindlewood Media ---$' | head -1)\n"
            "[ -n \"$dialog\" ] && [ -n \"$backdrop\" ] || exit 3\n"
            "await '[ $(managed | wc -l) = 2 ]'\n"
            "echo \"sizes $(geometry $backdrop | cut -d' ' -f2) $(geometry $dialog | cut -d' ' -f2)\"\n"
            "again \"xdotool windowfocus --sync $dialog key Escape\" '! running $setup'\n"
            "wait $setup; echo \"setup exit $?\"\n";
        glim::testing::RunOptions options = glim::testing::bash_script_on(server, prefix_, script);
        options.working_dir = source_;
        RunResult result = glim::testing::run_program("/bin/bash", options);
        SCOPED_TRACE(result.out + result.err);
        EXPECT_EQ(result.out.find("timed out"), std::string::npos);
        EXPECT_NE(result.out.find("setup exit"), std::string::npos);
        size_t sizes = result.out.find("sizes ");
        ASSERT_NE(sizes, std::string::npos);
        shown[scale - 1] = result.out.substr(sizes, result.out.find('\n', sizes) - sizes);
    }
    EXPECT_EQ(shown[1], shown[0]);
    EXPECT_EQ(shown[0].find("sizes 921x"), 0u) << shown[0];
}

// Another copy holds the prefix: this one has no window class of its own and ends at once.
TEST_F(GlimsetupTest, ASecondCopyEndsAtOnceWithNothingLeft) {
    PutSources(false);
    fs::create_directories(prefix_ + "/run");
    int lock = open((prefix_ + "/run/GLIMSETUP.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(flock(lock, LOCK_EX), 0);
    RunResult result = RunSetup("300 key Return\n4000 end\n");
    close(lock);
    EXPECT_EQ(result.exit_code, 1) << result.err;
    ExpectNothingInstalled();
}

}  // namespace

namespace {

TEST(GlimsetupCommandLine, HelpAndVersionAnswerAndEndWithoutADisplay) {
    for (const auto& [argument, expected_start] :
         {std::pair<std::string, std::string>{"--help", "Usage: glimsetup\n"},
          std::pair<std::string, std::string>{"--version", "glimsetup " GLIM_VERSION "\n"}}) {
        SCOPED_TRACE(argument);
        glim::testing::RunOptions options;
        options.display = "nowhere";  // never looked at
        options.arguments = {argument};
        RunResult result = glim::testing::run_program(glim::testing::build_path("glimsetup"), options);
        EXPECT_EQ(result.exit_code, 0) << result.err;
        EXPECT_EQ(result.out.rfind(expected_start, 0), 0u) << result.out;
        EXPECT_EQ(result.err, "");
    }
}

}  // namespace
