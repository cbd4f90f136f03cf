// The programs run from a directory the package was unpacked into, as they run once
// installed: glimview started elsewhere with no GLIM_PREFIX, as a desktop starts it, and the
// installer started in its distribution folder.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/desktop/desktop_show.h"
#include "tests/support/png_reader.h"
#include "unpacked.h"

namespace package_test {
namespace {

using namespace glim::testing;

class UnpackedGlimview : public Unpacked {
protected:
    RunResult Run(const std::vector<std::string>& environment, const std::vector<std::string>& arguments,
                  const std::string& script) {
        RunOptions options;
        options.working_dir = "/";
        options.script = script;
        options.arguments = {"-u", "GLIM_PREFIX",     "-u", "XDG_CONFIG_HOME",   "-u",
                             "HOME", "-u",           "XDG_RUNTIME_DIR", "GLIM_LEAK_REPORT=1"};
        options.arguments.insert(options.arguments.end(), environment.begin(), environment.end());
        options.arguments.push_back(Path("/usr/bin/glimview"));
        options.arguments.insert(options.arguments.end(), arguments.begin(), arguments.end());
        return run_program("/usr/bin/env", options);
    }
};

TEST_F(UnpackedGlimview, ShowsThePictureConfiguredUnderTheUsersConfigDirectory) {
    struct Case {
        const char* name;
        std::vector<std::string> environment;
        std::string settings;  // the directory the settings must be read from
    };
    const std::string xdg = root_ + "/xdg", home = root_ + "/home";
    const Case cases[] = {
        {"XDG_CONFIG_HOME set", {"XDG_CONFIG_HOME=" + xdg, "HOME=" + home}, xdg + "/glimmerframes"},
        {"XDG_CONFIG_HOME unset", {"HOME=" + home}, home + "/.config/glimmerframes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        remove_tree(xdg);
        remove_tree(home);
        desktop_test::WriteShow(c.settings, 3);
        const std::string capture = root_ + "/shown.png";
        RunResult shown = Run(c.environment, {}, "300 capture " + capture + "\n400 key Space\n");
        EXPECT_EQ(shown.exit_code, 0) << shown.err;
        EXPECT_EQ(shown.err.find("leak:"), std::string::npos) << shown.err;
        Image image;
        ASSERT_TRUE(read_png(capture, image)) << shown.err;
        ASSERT_EQ(image.width, 640);
        EXPECT_EQ(image.pixels[2 * 640 + 2], desktop_test::kBackground);
        EXPECT_EQ(image.pixels[(190 + 40) * 640 + 220 + 72], desktop_test::Cells(72, 40));
        remove_tree(capture);
    }
}

// A copy that finds the lock held ends at once, showing nothing. The lock is the login
// session's, in XDG_RUNTIME_DIR, and without one the prefix's.
TEST_F(UnpackedGlimview, ASecondCopyFindsTheLockInTheRuntimeDirectory) {
    const std::string xdg = root_ + "/xdg", runtime = root_ + "/runtime";
    struct Case {
        const char* name;
        std::vector<std::string> environment;
        std::string lock;
    };
    const Case cases[] = {
        {"XDG_RUNTIME_DIR set", {"XDG_CONFIG_HOME=" + xdg, "XDG_RUNTIME_DIR=" + runtime},
         runtime + "/glimmerframes/GLIMVIEW.lock"},
        {"XDG_RUNTIME_DIR unset", {"XDG_CONFIG_HOME=" + xdg}, xdg + "/glimmerframes/run/GLIMVIEW.lock"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        remove_tree(runtime);
        std::filesystem::create_directories(std::filesystem::path(c.lock).parent_path());
        int lock = open(c.lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        ASSERT_GE(lock, 0) << c.lock;
        ASSERT_EQ(flock(lock, LOCK_EX | LOCK_NB), 0);
        const std::string capture = root_ + "/second.png";
        RunResult second = Run(c.environment, {}, "300 capture " + capture + "\n400 key Space\n2000 end\n");
        close(lock);
        EXPECT_EQ(second.exit_code, 0) << second.err;
        EXPECT_FALSE(std::filesystem::exists(capture)) << "the second copy showed itself";
        remove_tree(capture);
    }
}

// The setup opens, and its Help shows the help file the package put beside the program.
TEST_F(UnpackedGlimview, SetupOpensAndFindsTheHelpFile) {
    const std::string xdg = root_ + "/xdg";
    const std::string setup = root_ + "/setup.png", help = root_ + "/help.png";
    RunResult run = Run({"XDG_CONFIG_HOME=" + xdg}, {"/c"},
                        "500 capture " + setup + "\n600 key Alt+H\n1500 capture " + help + "\n1600 end\n");
    EXPECT_EQ(run.exit_code, 124) << run.err;  // still open when the script ended
    Image before, after;
    ASSERT_TRUE(read_png(setup, before)) << run.err;
    ASSERT_TRUE(read_png(help, after)) << run.err;
    auto count = [](const Image& image, uint32_t colour, int x0, int y0, int x1, int y1) {
        int found = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) found += image.pixels[size_t(y) * image.width + x] == colour;
        return found;
    };
    const uint32_t caption = 0x000080, white = 0xFFFFFF;
    // The setup dialog is up: its navy caption bar, some 550 pixels wide.
    EXPECT_GT(count(before, caption, 0, 0, 640, 480), 300 * 12);
    // The help window's white text field covers the top left, black while only the setup showed.
    EXPECT_EQ(count(before, white, 10, 30, 340, 100), 0);
    EXPECT_GT(count(after, white, 10, 30, 340, 100), 330 * 70 / 2);
    EXPECT_TRUE(std::filesystem::is_directory(xdg + "/glimmerframes/drive_c/WINDOWS")) << "settings made elsewhere";
}

// The packaged installer, started in its folder, installs the packaged saver and help file
// into the prefix's Windows directory, and uninstalls them again with the saver's settings.
TEST_F(Unpacked, InstallerInstallsAndUninstallsFromItsFolder) {
    const std::string prefix = root_ + "/prefix", windows = prefix + "/drive_c/WINDOWS/";
    std::filesystem::create_directories(windows);
    RunOptions options;
    options.prefix = prefix;
    options.working_dir = Path("/usr/libexec/glimmerframes");
    options.environment = {"GLIM_LEAK_REPORT=1"};
    options.script = "300 key Return\n1500 key Return\n4000 end\n";  // Install, then close the notes
    RunResult installed = run_program(Path("/usr/libexec/glimmerframes/glimsetup"), options);
    EXPECT_EQ(installed.exit_code, 0) << installed.err;
    EXPECT_EQ(installed.err.find("leak:"), std::string::npos) << installed.err;
    for (const auto& [copy, original] : {std::pair<std::string, std::string>{"glimview.scr", "/usr/bin/glimview"},
                                         {"glimhelp.hlp", "/usr/share/glimmerframes/glimhelp.hlp"}}) {
        SCOPED_TRACE(copy);
        ASSERT_TRUE(std::filesystem::is_regular_file(windows + copy)) << installed.err;
        EXPECT_TRUE(ReadFile(windows + copy) == ReadFile(Path(original))) << "not the same bytes";
    }

    {
        std::ofstream settings(windows + "CONTROL.INI");
        settings << "[Glimmerframes]\nBmp=C:\\A.BMP\n\n[Other]\nKey=Value\n";
    }
    options.script = "300 key Alt+U\n4000 end\n";
    RunResult uninstalled = run_program(Path("/usr/libexec/glimmerframes/glimsetup"), options);
    EXPECT_EQ(uninstalled.exit_code, 0) << uninstalled.err;
    EXPECT_FALSE(std::filesystem::exists(windows + "glimview.scr"));
    EXPECT_FALSE(std::filesystem::exists(windows + "glimhelp.hlp"));
    EXPECT_EQ(ReadFile(windows + "CONTROL.INI").find("Glimmerframes"), std::string::npos);
}

}  // namespace
}  // namespace package_test
