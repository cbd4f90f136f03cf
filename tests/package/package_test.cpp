// The Debian package: what it holds and where, lintian's verdict, its desktop entries, icons
// and manual pages, and the programs run from a directory it was unpacked into, as they run
// once installed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/desktop/desktop_show.h"
#include "tests/support/headless.h"
#include "tests/support/png_reader.h"
#include "tests/support/x_server.h"

namespace package_test {
namespace {

using namespace glim::testing;

const std::string kPackage = GLIM_PACKAGE_FILE;

RunResult Shell(const std::string& command, int timeout_seconds = 120) {
    RunOptions options;
    options.arguments = {"-c", command};
    options.timeout_seconds = timeout_seconds;
    return run_program("/bin/sh", options);
}

std::string Quoted(const std::string& text) { return "'" + text + "'"; }

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The package unpacked into a fresh directory, removed again with the test.
class Unpacked : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = make_temp_dir("package-root");
        RunResult unpacked = Shell("dpkg-deb -x " + Quoted(kPackage) + " " + Quoted(root_));
        ASSERT_EQ(unpacked.exit_code, 0) << unpacked.err;
    }
    void TearDown() override {
        if (!HasFailure()) remove_tree(root_);
    }
    std::string Path(const std::string& installed) const { return root_ + installed; }

    std::string root_;
};

TEST(Package, HoldsEachFileInItsPlaceOwnedByRoot) {
    RunResult listed = Shell("dpkg-deb -c " + Quoted(kPackage));
    ASSERT_EQ(listed.exit_code, 0) << listed.err;
    std::set<std::string> files;
    for (const std::string& line : Lines(listed.out)) {
        std::istringstream fields(line);
        std::string mode, owner, size, date, time, path;
        fields >> mode >> owner >> size >> date >> time >> path;
        EXPECT_EQ(owner, "root/root") << line;
        if (mode[0] == 'd') {
            EXPECT_EQ(mode, "drwxr-xr-x") << line;
            continue;
        }
        bool program = path.rfind("./usr/bin/", 0) == 0;
        EXPECT_EQ(mode, program ? "-rwxr-xr-x" : "-rw-r--r--") << line;
        files.insert(path);
    }
    const std::set<std::string> wanted = {
        "./usr/bin/glimview",
        "./usr/bin/glimsetup",
        "./usr/share/glimmerframes/glimhelp.hlp",
        "./usr/share/xscreensaver/config/glimview.xml",
        "./usr/share/applications/glimmerframes-settings.desktop",
        "./usr/share/applications/screensavers/glimmerframes.desktop",
        "./usr/share/icons/hicolor/48x48/apps/glimmerframes.png",
        "./usr/share/icons/hicolor/64x64/apps/glimmerframes.png",
        "./usr/share/icons/hicolor/128x128/apps/glimmerframes.png",
        "./usr/share/man/man1/glimview.1.gz",
        "./usr/share/man/man1/glimsetup.1.gz",
        "./usr/share/doc/glimmerframes/copyright",
        "./usr/share/doc/glimmerframes/changelog.gz",
    };
    EXPECT_EQ(files, wanted) << listed.out;
}

// dpkg-shlibdeps writes each library's package with the lowest version the binaries need.
TEST(Package, DependsOnTheLibrariesTheProgramsLink) {
    RunResult depends = Shell("dpkg-deb -f " + Quoted(kPackage) + " Depends");
    ASSERT_EQ(depends.exit_code, 0) << depends.err;
    for (const char* library : {"libc6 (>= ", "libjpeg62-turbo (>= ", "libsdl2-2.0-0 (>= ", "libcrypt1 (>= ",
                                "libpng16-16 (>= ", "libfreetype6 (>= ", "libfontconfig1 (>= ", "libx11-6"})
        EXPECT_NE(depends.out.find(library), std::string::npos) << library << " in " << depends.out;
}

TEST(Package, LintianFindsNoError) {
    if (find_on_path("lintian").empty()) FAIL() << "lintian is missing (tools/install-deps.sh installs it)";
    RunResult checked = Shell("lintian --fail-on error " + Quoted(kPackage) + " 2>&1", 280);
    ASSERT_FALSE(checked.timed_out);
    for (const std::string& line : Lines(checked.out)) EXPECT_NE(line.rfind("E: ", 0), 0u) << line;
    EXPECT_EQ(checked.exit_code, 0) << checked.out;
}

TEST_F(Unpacked, DesktopEntriesAreValidAndNameTheirCommands) {
    if (find_on_path("desktop-file-validate").empty())
        FAIL() << "desktop-file-validate is missing (tools/install-deps.sh installs desktop-file-utils)";
    struct Entry {
        std::string path;
        std::vector<std::string> lines;
    };
    const Entry entries[] = {
        {"/usr/share/applications/glimmerframes-settings.desktop",
         {"Name=Glimmerframes Settings", "Exec=glimview /c", "Icon=glimmerframes", "Type=Application"}},
        {"/usr/share/applications/screensavers/glimmerframes.desktop",
         {"Name=Glimmerframes", "Exec=glimview --root", "Categories=Screensaver;", "OnlyShowIn=MATE;"}},
    };
    for (const Entry& entry : entries) {
        RunResult valid = Shell("desktop-file-validate " + Quoted(Path(entry.path)) + " 2>&1");
        EXPECT_EQ(valid.exit_code, 0) << entry.path << ": " << valid.out;
        std::ifstream in(Path(entry.path));
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        for (const std::string& wanted : entry.lines)
            EXPECT_NE(std::find(lines.begin(), lines.end(), wanted), lines.end()) << wanted << " in " << entry.path;
    }
}

// The mean colour of a rectangle of an RGB image; `pixel` gives 0x00RRGGBB at (x, y).
template <typename Pixel>
std::vector<double> MeanColour(Pixel pixel, int x0, int y0, int x1, int y1) {
    std::vector<double> sum(3, 0);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            uint32_t rgb = pixel(x, y);
            sum[0] += rgb >> 16 & 0xFF, sum[1] += rgb >> 8 & 0xFF, sum[2] += rgb & 0xFF;
        }
    for (double& channel : sum) channel /= double(x1 - x0) * (y1 - y0);
    return sum;
}

// Each icon is the logo (bitmap 140, a 24-bit DIB stored bottom row first) at its size: the
// same colours in each cell of a 4 x 4 grid, whatever the scaling filter did at the edges.
TEST_F(Unpacked, IconsAreTheLogoAtTheThemesSizes) {
    std::ifstream in(source_path("resources/logo/logo140.dib"), std::ios::binary);
    std::vector<uint8_t> dib((std::istreambuf_iterator<char>(in)), {});
    ASSERT_GE(dib.size(), 40u);
    const int width = dib[4] | dib[5] << 8, height = dib[8] | dib[9] << 8;
    const int stride = (width * 3 + 3) & ~3;
    ASSERT_EQ(dib.size(), 40u + size_t(stride) * height);
    auto logo = [&](int x, int y) {
        const uint8_t* at = dib.data() + 40 + size_t(height - 1 - y) * stride + x * 3;
        return uint32_t(at[2]) << 16 | uint32_t(at[1]) << 8 | at[0];
    };
    for (int size : {48, 64, 128}) {
        std::string name = std::to_string(size) + "x" + std::to_string(size);
        Image icon;
        ASSERT_TRUE(read_png(Path("/usr/share/icons/hicolor/" + name + "/apps/glimmerframes.png"), icon)) << name;
        ASSERT_EQ(icon.width, size);
        ASSERT_EQ(icon.height, size);
        auto iconPixel = [&](int x, int y) { return icon.pixels[size_t(y) * size + x]; };
        double worst = 0;
        std::string where;
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 4; ++column) {
                std::vector<double> want = MeanColour(logo, column * width / 4, row * height / 4,
                                                      (column + 1) * width / 4, (row + 1) * height / 4);
                std::vector<double> got = MeanColour(iconPixel, column * size / 4, row * size / 4,
                                                     (column + 1) * size / 4, (row + 1) * size / 4);
                for (int channel = 0; channel < 3; ++channel)
                    if (std::abs(got[channel] - want[channel]) > worst) {
                        worst = std::abs(got[channel] - want[channel]);
                        where = "cell " + std::to_string(column) + "," + std::to_string(row);
                    }
            }
        EXPECT_LT(worst, 24) << name << ", " << where;
    }
}

// man -l renders them (through groff, all warnings on), and mandoc's checker has nothing to say.
TEST_F(Unpacked, ManualPagesRenderWithoutWarnings) {
    for (const char* tool : {"mandoc", "groff", "man"})
        if (find_on_path(tool).empty()) FAIL() << tool << " is missing (tools/install-deps.sh installs it)";
    for (const char* page : {"glimview", "glimsetup"}) {
        std::string path = Quoted(Path(std::string("/usr/share/man/man1/") + page + ".1.gz"));
        RunResult lint = Shell("mandoc -T lint -W warning " + path + " 2>&1");
        EXPECT_EQ(lint.exit_code, 0) << page << ": " << lint.out;
        EXPECT_EQ(lint.out, "") << page;
        RunResult shown = Shell("MANWIDTH=80 MAN_DISABLE_SECCOMP=1 man --warnings=w -l " + path + " 2>&1 >/dev/null");
        EXPECT_EQ(shown.exit_code, 0) << page << ": " << shown.out;
        EXPECT_EQ(shown.out, "") << page;
        RunResult text = Shell("MANWIDTH=80 MAN_DISABLE_SECCOMP=1 man -l " + path + " 2>/dev/null");
        for (const char* section : {"SYNOPSIS", "ENVIRONMENT", "FILES", "EXIT STATUS"})
            EXPECT_NE(text.out.find(section), std::string::npos) << page << " lacks " << section;
    }
}

// glimview unpacked from the package, started in another directory with no GLIM_PREFIX, as
// a desktop starts it.
class UnpackedGlimview : public Unpacked {
protected:
    RunResult Run(const std::vector<std::string>& environment, const std::vector<std::string>& arguments,
                  const std::string& script) {
        RunOptions options;
        options.working_dir = "/";
        options.script = script;
        options.arguments = {"-u", "GLIM_PREFIX", "-u", "XDG_CONFIG_HOME", "-u", "HOME", "GLIM_LEAK_REPORT=1"};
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

}  // namespace
}  // namespace package_test
