#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <thread>

#include "support/png_reader.h"
#include "support/headless.h"

using namespace glim::testing;

namespace {

std::string demo() { return build_path("glimdemo"); }

class HeadlessRun : public ::testing::Test {
protected:
    void SetUp() override { dir = make_temp_dir("e2e"); }
    void TearDown() override { remove_tree(dir); }
    std::string dir;
};

TEST_F(HeadlessRun, CaptureShowsTheClassBrushAtEveryDepth) {
    for (int depth : {4, 8, 16, 24}) {
        SCOPED_TRACE(depth);
        RunOptions options;
        options.display = "headless:160x120x" + std::to_string(depth);
        // The depth is in the name so that a missing capture cannot be hidden by an earlier
        // depth's picture.
        std::string png = dir + "/frame" + std::to_string(depth) + ".png";
        options.script = "# the window is painted by its first frame\n100 capture " + png + "\n200 end\n";
        RunResult run = run_program(demo(), options);
        EXPECT_EQ(run.exit_code, 124) << run.err;  // still running at the script's end
        Image image;
        ASSERT_TRUE(read_png(png, image)) << run.err;
        EXPECT_EQ(image.width, 160);
        EXPECT_EQ(image.height, 120);
        EXPECT_TRUE(image.all(0x0000FF));
    }
}

TEST_F(HeadlessRun, AScriptedKeyEndsTheProgramWithItsOwnResult) {
    RunOptions options;
    // If Escape were ignored, the end line would stop the run with 124 instead of 0.
    options.script = "500 key Escape\n10000 end\n";
    options.environment = {"GLIM_LEAK_REPORT=1"};
    RunResult run = run_program(demo(), options);
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.err.find("leak:"), std::string::npos) << run.err;
}

TEST_F(HeadlessRun, AMalformedScriptOrDisplayStopsTheStartWithAClearError) {
    RunOptions options;
    options.script = "100 capture frame.png\n200 tap Escape\n";
    RunResult run = run_program(demo(), options);
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_NE(run.err.find("line 2: unknown verb \"tap\""), std::string::npos) << run.err;

    // With no script left, only the display can be refused.
    options.script.clear();
    options.display = "headless:640x480x12";
    run = run_program(demo(), options);
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_NE(run.err.find("depth"), std::string::npos) << run.err;
}

TEST_F(HeadlessRun, TerminationEndsTheRunPromptly) {
    RunOptions options;
    // The capture shows the platform is up; without an end the program would run for ever.
    std::string started = dir + "/started.png";
    options.script = "10 capture " + started + "\n";
    options.terminate_when_file = started;
    options.timeout_seconds = 20;
    RunResult run = run_program(demo(), options);
    EXPECT_FALSE(run.timed_out);
    EXPECT_FALSE(run.signalled);  // it exited through the platform, not by the signal
    // 143, the shell's convention for SIGTERM, here returned as an ordinary exit code.
    EXPECT_EQ(run.exit_code, 128 + 15);
    EXPECT_GE(run.ms_after_terminate, 0);
    EXPECT_LT(run.ms_after_terminate, 2000);
}

TEST_F(HeadlessRun, WithoutADisplayAndWithoutHeadlessAskedForTheStartSaysSoAndEnds) {
    RunOptions options;
    options.display.clear();  // no GLIM_DISPLAY: the program looks for a desktop
    options.environment = {"DISPLAY=", "WAYLAND_DISPLAY="};
    options.timeout_seconds = 10;
    RunResult run = run_program(demo(), options);
    EXPECT_FALSE(run.timed_out) << "it ran on unseen";
    EXPECT_EQ(run.exit_code, 2) << run.err;
    EXPECT_NE(run.err.find("no display"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("GLIM_DISPLAY=headless"), std::string::npos) << run.err;
}

TEST_F(HeadlessRun, AScriptWithoutEndGoesOnInRealTimeInsteadOfSpinning) {
    for (const std::string& script : {std::string(), "10 capture " + dir + "/up.png\n"}) {
        SCOPED_TRACE(script);
        RunOptions options;
        options.script = script;
        options.terminate_after_ms = 4000;
        options.timeout_seconds = 20;
        RunResult run = run_program(demo(), options);
        EXPECT_EQ(run.exit_code, 128 + 15) << "it went on until stopped: " << run.err;
        EXPECT_NE(run.err.find("goes on in real time"), std::string::npos) << run.err;
        // A spinning run would use the whole four seconds of a core.
        EXPECT_LT(run.cpu_ms, 2000) << "the run spun a core waiting for input that cannot come";
    }
}

// Waits until a file exists.
bool wait_for_file(const std::string& path) {
    // 400 tries 25 ms apart give up after about ten seconds, inside the first copy's 30-second
    // timeout.
    for (int i = 0; i < 400; ++i) {
        if (access(path.c_str(), F_OK) == 0) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    return false;
}

TEST_F(HeadlessRun, ASecondCopyForTheSamePrefixIsToldOfTheFirst) {
    RunOptions first;
    first.prefix = dir;
    first.script = "10 capture " + dir + "/first-up.png\n";  // it holds the lock by then
    first.terminate_when_file = dir + "/second-done";
    first.timeout_seconds = 30;
    RunResult first_run;
    std::thread running([&] { first_run = run_program(demo(), first); });
    if (!wait_for_file(dir + "/first-up.png")) {
        // The file releases the first copy, which has no end line of its own. The join must come
        // before FAIL returns, since destroying a joinable thread aborts the whole test program.
        std::ofstream(dir + "/second-done") << "";
        running.join();
        FAIL() << "the first copy did not start: " << first_run.err;
    }
    RunOptions second;
    second.prefix = dir;
    second.script = "1000 end\n";
    RunResult second_run = run_program(demo(), second);
    // Written only after the second copy has finished, so the first is still running throughout
    // that attempt. first_run may be read only after the join.
    std::ofstream(dir + "/second-done") << "";
    running.join();
    EXPECT_EQ(second_run.exit_code, 3) << second_run.err;  // the demo's answer to hPrevInstance
    EXPECT_NE(second_run.err.find("already running"), std::string::npos);
    EXPECT_EQ(first_run.exit_code, 128 + 15);

    RunOptions alone;
    alone.prefix = dir;
    alone.script = "100 end\n";
    // 124 rather than 3 shows that this copy ran its script through.
    EXPECT_EQ(run_program(demo(), alone).exit_code, 124);  // the lock went with the first copy
}

}  // namespace
