// The real glimview binary, headless under scripts.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "png_image.h"
#include "tests/support/headless.h"

extern char** environ;

namespace {

using glim::testing::RunOptions;
using glim::testing::RunResult;

const uint32_t kBackground = 0x033AFF;  // red 3, green 58, blue 255
const int kWidth = 640, kHeight = 480;

// A prefix of its own for every run, with CONTROL.INI and pictures put on drive C:.
class GlimviewTest : public ::testing::Test {
protected:
    void SetUp() override {
        prefix_ = glim::testing::make_temp_dir("glimview");
        std::filesystem::create_directories(prefix_ + "/drive_c/WINDOWS");
        captures_ = glim::testing::build_path("tests/glimview/captures");
        std::filesystem::create_directories(captures_);
    }
    void TearDown() override { glim::testing::remove_tree(prefix_); }

    void WriteControlIni(const std::string& keys) {
        std::ofstream(prefix_ + "/drive_c/WINDOWS/CONTROL.INI") << "[Glimmerframes]\n" << keys;
    }
    // A show of one still picture that goes on until something ends it.
    void ConfigureStillShow(const char* flags) {
        std::filesystem::create_directories(prefix_ + "/drive_c/PICS");
        std::filesystem::copy_file(glim::testing::build_path("samples/pictures/sunset4.bmp"),
                                   prefix_ + "/drive_c/PICS/STILL.BMP");
        WriteControlIni(std::string("Bmp=C:\\PICS\\STILL.BMP\nVals=[3,1,1,") + flags + "]\n");
    }

    RunResult Run(const std::string& script, const std::string& display = "headless:640x480x24",
                  std::vector<std::string> arguments = {}) {
        RunOptions options;
        options.display = display;
        options.script = script;
        options.prefix = prefix_;
        options.arguments = std::move(arguments);
        options.environment = {"GLIM_LEAK_REPORT=1"};
        options.timeout_seconds = 60;
        RunResult result = glim::testing::run_program(glim::testing::build_path("glimview"), options);
        // Nothing left alive in the handle table, no misuse reported.
        EXPECT_EQ(result.err.find("leak:"), std::string::npos) << result.err;
        EXPECT_EQ(result.err.find("glim:"), std::string::npos) << result.err;
        return result;
    }
    std::string Capture(const std::string& name) const { return captures_ + "/" + name; }

    std::string prefix_;
    std::string captures_;
};

struct Box {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;  // right, bottom exclusive
    int width() const { return right - left; }
    int height() const { return bottom - top; }
};

// The smallest box around the pixels of the area (whole image by default) that `match`.
template <class Match>
Box BoundsOf(const PngImage& image, Match match, Box area = {0, 0, kWidth, kHeight}) {
    Box box;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (match(image.pixel(x, y))) {
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x + 1);
                box.bottom = std::max(box.bottom, y + 1);
            }
    return box;
}

// The message dialog sits at 0.4 of the room around it and shows the attention sign in its
// left part, before the text that starts at 40 dialog units.
void ExpectMessageDialog(const PngImage& image, uint32_t backdrop) {
    Box dialog = BoundsOf(image, [&](uint32_t p) { return p != backdrop; });
    if (backdrop == 0) {  // the frame's black outer line does not show on a black desktop
        --dialog.left, --dialog.top;
        ++dialog.right, ++dialog.bottom;
    }
    ASSERT_GT(dialog.width(), 100);
    ASSERT_GT(dialog.height(), 50);
    EXPECT_EQ(dialog.left, static_cast<int>((kWidth - dialog.width()) * 0.4f));
    EXPECT_EQ(dialog.top, static_cast<int>((kHeight - dialog.height()) * 0.4f));
    // Yellow, or the nearest a 16-colour screen has.
    auto yellowish = [](uint32_t p) {
        return (p >> 16) >= 0xC0 && ((p >> 8) & 0xFF) >= 0xC0 && (p & 0xFF) < 0x40;
    };
    Box yellow = BoundsOf(image, yellowish, dialog);
    EXPECT_GT(yellow.width(), 15);
    EXPECT_LE(yellow.width(), 32);
    EXPECT_LT(yellow.left - dialog.left, 40);
}

TEST_F(GlimviewTest, WithoutSettingsTheScreenIsTheBackgroundThenTheNotConfiguredMessage) {
    RunResult result = Run("0 capture " + Capture("first_frame.png") + "\n" +
                           "500 capture " + Capture("message_1604.png") + "\n" +
                           "600 key Return\n" + "1600 end\n");
    EXPECT_EQ(result.exit_code, 0) << result.err;
    PngImage first, message;
    ASSERT_TRUE(first.load(Capture("first_frame.png")));
    EXPECT_EQ(first.count_other(0, 0, kWidth, kHeight, kBackground), 0);
    ASSERT_TRUE(message.load(Capture("message_1604.png")));
    ExpectMessageDialog(message, kBackground);

    // A FIFO in CONTROL.INI's place is no settings file: the same start, the same message,
    // and no wait for a writer that never comes.
    std::string fifo = prefix_ + "/drive_c/WINDOWS/CONTROL.INI";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    RunResult fromFifo =
        Run("500 capture " + Capture("message_1604_fifo.png") + "\n600 key Return\n1600 end\n");
    EXPECT_FALSE(fromFifo.timed_out);
    EXPECT_EQ(fromFifo.exit_code, 0) << fromFifo.err;
    PngImage fifoMessage;
    ASSERT_TRUE(fifoMessage.load(Capture("message_1604_fifo.png")));
    EXPECT_TRUE(fifoMessage.rgb == message.rgb) << "not the not-configured message on the default background";
}

TEST_F(GlimviewTest, AFourBitScreenGetsTheColourMessageAndNoShow) {
    for (const char* arguments : {"", "/c"}) {
        std::string name = std::string("message_1603") + (arguments[0] ? "_setup" : "") + ".png";
        RunResult result = Run("500 capture " + Capture(name) + "\n600 key Return\n1600 end\n",
                               "headless:640x480x4",
                               arguments[0] ? std::vector<std::string>{arguments}
                                            : std::vector<std::string>{});
        EXPECT_EQ(result.exit_code, 0) << arguments << result.err;
        PngImage message;
        ASSERT_TRUE(message.load(Capture(name)));
        // No saver window came up: the corner shows the desktop, not the blue background.
        uint32_t desktop = message.pixel(0, 0);
        EXPECT_NE(desktop, 0x0000FF);
        ExpectMessageDialog(message, desktop);
    }
}

TEST_F(GlimviewTest, SetupSwitchOpensTheSetupDialogWhichEscapeCloses) {
    for (const char* line : {"/c", "-C", "/Cxyz"}) {
        RunResult result = Run("500 key Escape\n2000 end\n", "headless:640x480x24", {line});
        EXPECT_EQ(result.exit_code, 0) << line << result.err;
    }
}

// The Linux habits, answered before any display is looked for: a display that cannot be had
// does not keep them from working.
TEST_F(GlimviewTest, HelpAndVersionAnswerAndEnd) {
    const struct {
        const char* argument;
        std::string expected_start;
    } cases[] = {
        {"--help", "Usage: glimview [/c | -c]\n"},
        {"--version", "glimview " GLIM_VERSION "\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.argument);
        RunResult result = Run("", "nowhere", {c.argument});
        EXPECT_EQ(result.exit_code, 0) << result.err;
        EXPECT_EQ(result.out.rfind(c.expected_start, 0), 0u) << result.out;
        EXPECT_EQ(result.err, "");
    }
}

TEST_F(GlimviewTest, AKeyEndsAnUnprotectedShow) {
    ConfigureStillShow("0");
    RunResult result = Run("300 capture " + Capture("still_show.png") + "\n400 key A\n3000 end\n");
    EXPECT_EQ(result.exit_code, 0) << result.err;
    PngImage show;
    ASSERT_TRUE(show.load(Capture("still_show.png")));
    EXPECT_GT(show.count_other(0, 0, kWidth, kHeight, kBackground), 0);  // the picture is up
    EXPECT_EQ(show.pixel(0, 0), kBackground);
}

TEST_F(GlimviewTest, MonitorPowerEndsTheShowOnlyAfterAScreenSaveCommand) {
    ConfigureStillShow("0");
    RunResult refused = Run("300 syscommand 0xF170\n2000 end\n");
    EXPECT_EQ(refused.exit_code, 124) << refused.err;  // still running when the script ended
    RunResult honoured = Run("300 syscommand 0xF140\n400 syscommand 0xF170\n3000 end\n");
    EXPECT_EQ(honoured.exit_code, 0) << honoured.err;
}

TEST_F(GlimviewTest, AProtectedShowDoesNotEndWithoutThePassword) {
    ConfigureStillShow("1");
    RunResult result = Run("300 key A\n500 click 300 200\n700 syscommand 0xF060\n"
                           "800 syscommand 0xF140\n900 syscommand 0xF170\n2000 end\n");
    EXPECT_EQ(result.exit_code, 124) << result.err;
}

// An 8000 x 6000 picture of 24 bits, written row by row: 144 MB.
void WriteBigBmp(const std::string& path) {
    const uint32_t width = 8000, height = 6000, stride = width * 3;
    const uint32_t imageSize = stride * height;
    uint8_t header[54] = {'B', 'M'};
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) header[at + i] = uint8_t(v >> (8 * i));
    };
    put32(2, 54 + imageSize);
    put32(10, 54);
    put32(14, 40);
    put32(18, width);
    put32(22, height);
    header[26] = 1;
    header[28] = 24;
    put32(34, imageSize);
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(header), sizeof header);
    std::vector<char> row(stride);
    for (uint32_t x = 0; x < stride; ++x) row[x] = char(x * 7);
    for (uint32_t y = 0; y < height; ++y) out.write(row.data(), long(row.size()));
}

TEST_F(GlimviewTest, SigtermDuringTheLoadOfABigPictureEndsTheProgramAtOnce) {
    std::filesystem::create_directories(prefix_ + "/drive_c/PICS");
    WriteBigBmp(prefix_ + "/drive_c/PICS/BIG.BMP");
    WriteControlIni("Bmp=C:\\PICS\\BIG.BMP\nVals=[3,1,1,0]\n");
    // On a palette display the reading is followed by most of a second of colour reduction:
    // the signal must end the run at once while the file is read (100 ms in) and while the
    // picture is reduced (400 ms in).
    for (int after : {100, 400}) {
        RunOptions options;
        options.display = "headless:640x480x8";
        options.prefix = prefix_;
        options.environment = {"GLIM_LEAK_REPORT=1"};
        options.terminate_after_ms = after;
        options.timeout_seconds = 60;
        RunResult result = glim::testing::run_program(glim::testing::build_path("glimview"), options);
        EXPECT_EQ(result.exit_code, 128 + SIGTERM) << after << " ms: " << result.err;
        EXPECT_GE(result.ms_after_terminate, 0) << after;
        EXPECT_LT(result.ms_after_terminate, 150) << "ms from SIGTERM at " << after << " ms to the end";
    }
}

TEST_F(GlimviewTest, ASecondCopyEndsAtOnce) {
    // The first copy waits at its message; it is ours to end once the second has run.
    std::string started = Capture("first_copy.png");
    std::filesystem::remove(started);
    std::string scriptPath = prefix_ + "/first.script";
    std::ofstream(scriptPath) << "100 capture " << started << "\n";
    std::string binary = glim::testing::build_path("glimview");
    std::vector<std::string> environment = {"GLIM_DISPLAY=headless:640x480x24",
                                            "GLIM_SCRIPT=" + scriptPath, "GLIM_PREFIX=" + prefix_};
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        if (entry.rfind("GLIM_", 0) != 0) environment.push_back(entry);
    }
    std::vector<char*> envp;
    for (auto& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    char* argv[] = {binary.data(), nullptr};
    pid_t first = 0;
    ASSERT_EQ(posix_spawn(&first, binary.c_str(), nullptr, nullptr, argv, envp.data()), 0);
    for (int i = 0; i < 600 && !std::filesystem::exists(started); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_TRUE(std::filesystem::exists(started));

    for (const char* line : {"", "/c"}) {
        auto before = std::chrono::steady_clock::now();
        RunResult second = Run("5000 end\n", "headless:640x480x24",
                               line[0] ? std::vector<std::string>{line} : std::vector<std::string>{});
        EXPECT_EQ(second.exit_code, 0) << line << second.err;
        EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(20));
    }
    // The running copy is found before any display opens: asked for a real window on a
    // display that is not there, the second copy still just ends.
    RunOptions real;
    real.display = "sdl";
    real.prefix = prefix_;
    real.environment = {"DISPLAY=:65000", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER=x11",
                        "GLIM_LEAK_REPORT=1"};
    real.timeout_seconds = 60;
    RunResult second = glim::testing::run_program(binary, real);
    EXPECT_EQ(second.exit_code, 0) << second.err;
    EXPECT_EQ(second.err, "");

    kill(first, SIGTERM);
    int status = 0;
    ASSERT_EQ(waitpid(first, &status, 0), first);
    EXPECT_TRUE(WIFEXITED(status));
}

}  // namespace

namespace {

// A real window needs a window system: with none reachable, the saver says so and ends with
// 2 (as callers that fall back to a headless run expect) instead of running unseen.
TEST_F(GlimviewTest, WithNoWindowSystemTheSaverEndsAndSaysWhy) {
    if (std::getenv("SDL_VIDEODRIVER")) GTEST_SKIP() << "SDL_VIDEODRIVER chooses the driver here";
    RunOptions real;
    real.display = "sdl";
    real.prefix = prefix_;
    real.environment = {"DISPLAY=:65000", "WAYLAND_DISPLAY=", "GLIM_LEAK_REPORT=1"};
    real.timeout_seconds = 30;
    RunResult result = glim::testing::run_program(glim::testing::build_path("glimview"), real);
    EXPECT_EQ(result.exit_code, 2) << result.err;
    EXPECT_NE(result.err.find("SDL cannot start video"), std::string::npos) << result.err;
}

}  // namespace
