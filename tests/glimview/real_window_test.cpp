// The saver in a real window under Xvfb: opening under the pointer does not end the show,
// a key does, also in the middle of a long load; the pointer shows over the saver's message.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "samples/hollow_files.h"
#include "samples/jpeg_markers.h"
#include "tests/support/headless.h"
#include "tests/support/x_server.h"

namespace {

// Each test has an X server of its own and a fresh prefix.
class GlimviewRealWindow : public ::testing::Test {
protected:
    void SetUp() override {
        std::string xvfb = glim::testing::find_on_path("Xvfb");
        if (xvfb.empty() || glim::testing::find_on_path("xdotool").empty())
            GTEST_SKIP() << "Xvfb or xdotool is not installed";
        // A display number the server picks itself: no race with other servers starting.
        server_ = std::make_unique<glim::testing::Xvfb>(xvfb, "640x480x24");
        ASSERT_FALSE(server_->display().empty()) << "Xvfb did not start";
        prefix_ = glim::testing::make_temp_dir("glimview-x");
    }
    void TearDown() override { glim::testing::remove_tree(prefix_); }

    // CONTROL.INI shows C:\PICS\<name> in mode 3; returns the host path for the picture.
    std::string ShowInModeThree(const std::string& name) const {
        std::filesystem::create_directories(prefix_ + "/drive_c/WINDOWS");
        std::filesystem::create_directories(prefix_ + "/drive_c/PICS");
        std::ofstream(prefix_ + "/drive_c/WINDOWS/CONTROL.INI")
            << "[Glimmerframes]\nBmp=C:\\PICS\\" << name << "\nVals=[3,1,1,0]\n";
        return prefix_ + "/drive_c/PICS/" + name;
    }

    std::unique_ptr<glim::testing::Xvfb> server_;
    std::string prefix_;
};

TEST_F(GlimviewRealWindow, OpensUnderThePointerAndEndsOnAKey) {
    std::filesystem::copy_file(glim::testing::build_path("samples/pictures/sunset4.bmp"),
                               ShowInModeThree("SUNSET.BMP"));

    // The window opens in the middle of the X screen, where its pointer rests. The show must
    // still be running a second after the window has appeared; then a key ends it.
    std::string script =
        "GLIM_PREFIX='" + prefix_ + "' GLIM_DISPLAY=sdl:320x240 GLIM_LEAK_REPORT=1 '" +
        glim::testing::build_path("glimview") + "' & saver=$!\n"
        "timeout 15 xdotool search --sync --name '^Glimmerframes$' >/dev/null || exit 3\n"
        "sleep 1\n"
        // Its window tells: a saver that has ended but not been waited for still takes kill -0.
        "xdotool search --name '^Glimmerframes$' >/dev/null || { wait $saver; echo \"ended early: $?\"; exit 4; }\n"
        "xdotool search --name '^Glimmerframes$' windowfocus --sync key a\n"
        "wait $saver; echo \"saver exit $?\"\n";
    glim::testing::RunResult result = glim::testing::run_program(
        "/bin/bash", glim::testing::bash_script_on(*server_, prefix_, script));
    EXPECT_EQ(result.exit_code, 0) << result.out << result.err;
    EXPECT_NE(result.out.find("saver exit 0"), std::string::npos) << result.out << result.err;
    EXPECT_EQ(result.err.find("leak:"), std::string::npos) << result.err;
}

// Unconfigured, the saver hides the cursor and then shows message 1604 under the resting
// pointer (the middle of the screen): the pointer must show over it without moving.
TEST_F(GlimviewRealWindow, ThePointerShowsOverTheMessage) {
    std::string probe = glim::testing::build_path("cursor_probe");
    if (!std::filesystem::exists(probe)) GTEST_SKIP() << "cursor_probe was not built (no XFixes)";
    std::string script =
        "GLIM_PREFIX='" + prefix_ + "' GLIM_DISPLAY=sdl GLIM_LEAK_REPORT=1 '" +
        glim::testing::build_path("glimview") + "' & saver=$!\n"
        "timeout 15 xdotool search --sync --name '^Glimmerframes$' >/dev/null || exit 3\n"
        "for i in $(seq 100); do seen=$('" + probe + "'); [ \"$seen\" != 0 ] && break; sleep 0.1; done\n"
        "echo \"cursor pixels $seen\"\n"
        "xdotool search --name '^Glimmerframes$' windowfocus --sync key Return\n"
        "wait $saver; echo \"saver exit $?\"\n";
    glim::testing::RunResult result = glim::testing::run_program(
        "/bin/bash", glim::testing::bash_script_on(*server_, prefix_, script));
    EXPECT_EQ(result.exit_code, 0) << result.out << result.err;
    EXPECT_EQ(result.out.find("cursor pixels 0"), std::string::npos) << result.out << result.err;
    EXPECT_NE(result.out.find("cursor pixels "), std::string::npos) << result.out << result.err;
    EXPECT_NE(result.out.find("saver exit 0"), std::string::npos) << result.out << result.err;
    EXPECT_EQ(result.err.find("leak:"), std::string::npos) << result.err;
}

// Runs the saver on `display` and presses a key 200 ms after its window appears; the show
// must end within `withinMs` of the key, with nothing leaked.
void ExpectAKey200MsInEndsTheShowWithin(const glim::testing::Xvfb& server, const std::string& prefix,
                                        const std::string& display, int withinMs) {
    // The load starts as the window appears. Should the key come too early (the show drops
    // input of its first 150 ms), the script gives up after 3 s instead of waiting on.
    std::string script =
        "now() { echo $(( $(date +%s%N) / 1000000 )); }\n"
        "GLIM_PREFIX='" + prefix + "' GLIM_DISPLAY=" + display + " GLIM_LEAK_REPORT=1 '" +
        glim::testing::build_path("glimview") + "' & saver=$!\n"
        "for i in $(seq 1500); do xdotool search --name '^Glimmerframes$' >/dev/null 2>&1 && break; sleep 0.01; done\n"
        "shown=$(now)\n"
        "xdotool search --name '^Glimmerframes$' windowfocus --sync\n"
        "while [ $(( $(now) - shown )) -lt 200 ]; do sleep 0.005; done\n"
        "pressed=$(now); xdotool key a\n"
        // The show has ended for the user when its window is gone (the process may still be
        // tidying up, as under the sanitizers).
        "for i in $(seq 300); do xdotool search --name '^Glimmerframes$' >/dev/null 2>&1 || break; sleep 0.005; done\n"
        "ended=$(now)\n"
        "for i in $(seq 300); do kill -0 $saver 2>/dev/null || break; sleep 0.01; done\n"
        "kill $saver 2>/dev/null && echo 'still running'\n"
        "wait $saver; echo \"saver exit $?\"\n"
        "echo \"key at $(( pressed - shown )) ms; reaction $(( ended - pressed )) ms\"\n";
    glim::testing::RunResult result = glim::testing::run_program(
        "/bin/bash", glim::testing::bash_script_on(server, prefix, script));
    EXPECT_NE(result.out.find("saver exit 0"), std::string::npos) << result.out << result.err;
    size_t at = result.out.find("reaction ");
    ASSERT_NE(at, std::string::npos) << result.out << result.err;
    EXPECT_LT(std::stoi(result.out.substr(at + 9)), withinMs) << display << ": " << result.out;
    EXPECT_EQ(result.err.find("leak:"), std::string::npos) << result.err;
}

// A 24-bit BMP header for `width` x `height` with its rows at `offset`; the file is made that
// long as a hole, so its rows read as zeros and cost no disk.
void WriteHollowBmp(const std::string& path, uint32_t width, uint32_t height, uint32_t offset) {
    const uint32_t rows = (width * 3 + 3) / 4 * 4 * height;
    uint8_t header[54] = {'B', 'M'};
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) header[at + i] = uint8_t(v >> (8 * i));
    };
    put32(2, offset + rows);
    put32(10, offset);
    put32(14, 40);
    put32(18, width);
    put32(22, height);
    header[26] = 1;
    header[28] = 24;
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(header), sizeof header);
    out.close();
    std::filesystem::resize_file(path, uint64_t(offset) + rows);
}

// A small picture whose rows stand 300 MB into the file (bfOffBits), about as far as the
// memory for pictures lets a whole file be read: the reader goes through all of it, and the
// key must end the show during the read.
TEST_F(GlimviewRealWindow, AKeyDuringALongReadEndsTheShowAtOnce) {
    WriteHollowBmp(ShowInModeThree("GAP.BMP"), 64, 64, 300u << 20);
    ExpectAKey200MsInEndsTheShowWithin(*server_, prefix_, "sdl", 300);
}

// 20 GB that start as a JPEG of 60000 x 60000 whose scan data is a hole of zeros: the
// library decodes blocks from it for seconds, and a key ends the show within 0.1 s.
TEST_F(GlimviewRealWindow, AKeyWhileA20GbJpegIsReadEndsTheShowWithinATenthOfASecond) {
    std::vector<uint8_t> start =
        samples::make_empty_scans_jpeg({.width = 60000, .height = 60000, .components = 3, .progressive = false});
    start.resize(start.size() - 2);  // no end marker: the scan's data follows
    const std::string path = ShowInModeThree("HUGE.JPG");
    if (!samples::write_with_hole(path, start, uint64_t{20} << 30))
        GTEST_SKIP() << "the file system holds no sparse file of 20 GB";
    ExpectAKey200MsInEndsTheShowWithin(*server_, prefix_, "sdl", 100);
}

// An 8000 x 6000 picture is read well within 200 ms: the key comes while it becomes the
// screen's bitmap (on 8 bits during the reduction to 256 colours, most of a second; on 24
// bits during the conversion to device pixels) and must end the show as soon.
TEST_F(GlimviewRealWindow, AKeyWhileABigPictureBecomesTheScreenBitmapEndsTheShowAtOnce) {
    WriteHollowBmp(ShowInModeThree("BIG.BMP"), 8000, 6000, 54);
    for (const char* display : {"sdl:640x480x8", "sdl"}) ExpectAKey200MsInEndsTheShowWithin(*server_, prefix_, display, 300);
}

}  // namespace
