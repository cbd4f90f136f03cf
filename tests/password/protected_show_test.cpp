// A protected show of the real glimview, headless under scripts: the prompt it raises, what
// a wrong and a right password do, the prompt's 6 seconds, the show behind the prompt, and
// pictures it cannot read, which do not end it.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "password/password_storage.h"
#include "samples/jpeg_writer.h"
#include "platform/kernel/paths.h"
#include "shell/settings.h"
#include "tests/support/headless.h"
#include "tests/support/png_reader.h"
#include "tests/support/temp_prefix.h"

namespace {

using glim::testing::Image;
using glim::testing::RunResult;

const uint32_t kBackground = 0x033AFF;  // red 3, green 58, blue 255
const uint32_t kDialogFace = 0xC0C0C0;
const int kWidth = 640, kHeight = 480;
const char kPassword[] = "Open Sesame";

class ProtectedShow : public ::testing::Test {
protected:
    void SetUp() override {
        prefix_ = glim::testing::use_fresh_prefix("protected-show");
        ASSERT_FALSE(prefix_.empty());
        std::filesystem::create_directories(prefix_ + "/drive_c/PICS");
        Hills("HILLS.BMP");
        captures_ = glim::testing::build_path("tests/password/captures");
        std::filesystem::create_directories(captures_);
    }
    void TearDown() override { glim::testing::remove_prefix(prefix_); }

    // A protected show (unless `flags` says otherwise) in `mode` from `picture`, at speed 5
    // where the mode moves and with `interval` seconds where it waits.
    void Configure(int mode, const char* picture = "C:\\PICS\\HILLS.BMP", int fileType = 1,
                   int interval = 5, int flags = 1) {
        int value = mode == 6 || mode == 7 || mode == 9 ? interval : 5;
        std::string vals = "[" + std::to_string(mode) + "," + std::to_string(value) + "," +
                           std::to_string(fileType) + "," + std::to_string(flags) + "]";
        WritePrivateProfileString(kSettingsSection, "Bmp", picture, kSettingsFile);
        WritePrivateProfileString(kSettingsSection, "Vals", vals.c_str(), kSettingsFile);
        ASSERT_EQ(WriteStoredPassword(kPassword), 1);
    }

    RunResult Run(const std::string& script) {
        glim::testing::RunOptions options;
        options.script = script;
        options.prefix = prefix_;
        options.environment = {"GLIM_LEAK_REPORT=1"};
        RunResult result = glim::testing::run_program(glim::testing::build_path("glimview"), options);
        EXPECT_EQ(result.err.find("leak:"), std::string::npos) << result.err;
        EXPECT_EQ(result.err.find("glim:"), std::string::npos) << result.err;
        return result;
    }
    // C:\PICS\<name> as the sample hills, whole or cut short in its rows.
    void Hills(const std::string& name) {
        std::filesystem::copy_file(glim::testing::build_path("samples/pictures/hills24.bmp"),
                                   prefix_ + "/drive_c/PICS/" + name,
                                   std::filesystem::copy_options::overwrite_existing);
    }
    void Damaged(const std::string& name) {
        Hills(name);
        std::filesystem::resize_file(prefix_ + "/drive_c/PICS/" + name, 300);
    }
    std::string CapturePath(const std::string& name) const { return captures_ + "/" + name; }
    Image Capture(const std::string& name) const {
        Image image;
        EXPECT_TRUE(glim::testing::read_png(CapturePath(name), image)) << name;
        return image;
    }

    std::string prefix_;
    std::string captures_;
};

struct Box {
    int left = kWidth, top = kHeight, right = 0, bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
};

// The smallest box around the dialog face's grey.
Box DialogFace(const Image& image) {
    Box box;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (image.pixels[static_cast<size_t>(y) * image.width + x] == kDialogFace) {
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x + 1);
                box.bottom = std::max(box.bottom, y + 1);
            }
    return box;
}

bool ShowsADialog(const Image& image) { return DialogFace(image).width() > 100; }

bool AllBackground(const Image& image) {
    for (uint32_t pixel : image.pixels)
        if (pixel != kBackground) return false;
    return true;
}

int Differences(const Image& a, const Image& b, const Box& outside) {
    int count = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            bool inDialog = x >= outside.left - 8 && x < outside.right + 8 &&
                            y >= outside.top - 30 && y < outside.bottom + 8;
            size_t i = static_cast<size_t>(y) * a.width + x;
            if (!inDialog && a.pixels[i] != b.pixels[i]) ++count;
        }
    return count;
}

TEST_F(ProtectedShow, AWrongPasswordShowsTheNoticeAndTheRightOneEndsTheShow) {
    Configure(3);
    RunResult result = Run(
        "300 capture " + CapturePath("before_prompt.png") + "\n"
        "400 key A\n"
        "700 capture " + CapturePath("prompt.png") + "\n"
        "800 text open sesam\n"
        "1000 key Return\n"
        "1300 capture " + CapturePath("notice.png") + "\n"
        "1400 key Return\n"
        "1700 capture " + CapturePath("after_notice.png") + "\n"
        "1800 key B\n"
        "2100 text OPEN SESAME\n"
        "2400 key Return\n"
        "5000 end\n");
    EXPECT_EQ(result.exit_code, 0) << result.err;

    Image before = Capture("before_prompt.png");
    EXPECT_FALSE(ShowsADialog(before));
    Image prompt = Capture("prompt.png");
    Box face = DialogFace(prompt);
    ASSERT_TRUE(ShowsADialog(prompt));
    // Centred across and at 0.6 of the room below, counted on its face: the frame and
    // caption around it are the same on both sides but not above and below.
    EXPECT_NEAR(face.left, kWidth - face.right, 2);
    EXPECT_GT(face.top, (kHeight - face.height()) / 2);
    Image notice = Capture("notice.png");
    ASSERT_TRUE(ShowsADialog(notice));
    Box noticeFace = DialogFace(notice);
    EXPECT_NE(noticeFace.width(), face.width());  // the notice, not the prompt again
    EXPECT_LT(noticeFace.top, face.top);           // at 0.4, above the prompt's 0.6
    Image after = Capture("after_notice.png");
    EXPECT_FALSE(ShowsADialog(after));
    EXPECT_EQ(Differences(before, after, Box{}), 0);  // the show is back as it was
}

// When the prompt comes and goes in a still show: each case's script names its captures,
// and each capture shows a dialog or not. The show never ends.
TEST_F(ProtectedShow, ThePromptComesAndGoesAsItShould) {
    const struct {
        const char* what;
        const char* script;
        std::vector<std::pair<const char*, bool>> dialogAt;  // capture, shows a dialog
    } cases[] = {
        {"left alone, it closes 6 s after the last change, deleting included",
         "300 key A\n6200 capture at_6s\n6500 capture gone\n7000 key A\n10000 text x\n"
         "13000 key BackSpace\n18900 capture kept\n19300 capture gone_again\n20000 end\n",
         {{"at_6s", true}, {"gone", false}, {"kept", true}, {"gone_again", false}}},
        {"after a cancelled prompt small moves count from where the pointer stood",
         "300 move 200 200\n500 key Escape\n700 move 202 202\n900 capture small_move\n"
         "1000 move 203 200\n1300 capture large_move\n1400 end\n",
         {{"small_move", false}, {"large_move", true}}},
        // The desktop may send a close request twice: one prompt, and a key raises it again
        // once that one was cancelled.
        {"a close request raises one prompt",
         "300 syscommand 0xF060\n300 syscommand 0xF060\n600 capture close_prompt\n"
         "700 key Escape\n1000 capture close_cancelled\n1100 key A\n"
         "1400 capture close_prompt_again\n1500 end\n",
         {{"close_prompt", true}, {"close_cancelled", false}, {"close_prompt_again", true}}},
    };
    Configure(3);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string script = std::regex_replace(c.script, std::regex("capture (\\w+)"),
                                                "capture " + captures_ + "/$1.png");
        RunResult result = Run(script);
        EXPECT_EQ(result.exit_code, 124) << result.err;  // still running at the end
        for (const auto& [name, shown] : c.dialogAt)
            EXPECT_EQ(ShowsADialog(Capture(std::string(name) + ".png")), shown) << name;
    }
}

// A key while a large JPEG decodes cuts the load short and raises the prompt; behind it
// the show loads the same picture again from the start; the password ends the show.
TEST_F(ProtectedShow, AKeyDuringALoadRaisesThePromptAndThePictureLoadsAgain) {
    ASSERT_TRUE(samples::write_jpeg(prefix_ + "/drive_c/PICS/BIG.JPG",
                                    samples::paint_hills(3000, 2000), {}));
    Configure(3, "C:\\PICS\\BIG.JPG", 2);
    // Undisturbed, the picture is up between 1.5 and 2 virtual seconds.
    RunResult cancelled = Run(
        "600 key A\n"
        "900 capture " + CapturePath("load_prompt.png") + "\n"
        "3500 capture " + CapturePath("load_behind_prompt.png") + "\n"
        "3600 key Escape\n"
        "3900 capture " + CapturePath("load_done.png") + "\n"
        "4000 end\n");
    EXPECT_EQ(cancelled.exit_code, 124) << cancelled.err;
    auto sky = [](const Image& image) { return image.pixels[static_cast<size_t>(40) * kWidth + 320]; };
    Image prompt = Capture("load_prompt.png");
    EXPECT_TRUE(ShowsADialog(prompt));
    EXPECT_EQ(sky(prompt), kBackground);  // the load was cut short
    Image behind = Capture("load_behind_prompt.png");
    EXPECT_TRUE(ShowsADialog(behind));
    EXPECT_NE(sky(behind), kBackground);  // loaded again while the prompt waited
    Image done = Capture("load_done.png");
    EXPECT_FALSE(ShowsADialog(done));
    EXPECT_EQ(sky(done), sky(behind));

    RunResult unlocked = Run("600 key A\n800 text open sesame\n900 key Return\n3000 end\n");
    EXPECT_EQ(unlocked.exit_code, 0) << unlocked.err;
}

// In the slide show the picture whose load a key cut short is the next one shown after the
// prompt, not the one after it.
TEST_F(ProtectedShow, TheSlideShowGoesOnWithThePictureWhoseLoadWasCutShort) {
    ASSERT_TRUE(samples::write_jpeg(prefix_ + "/drive_c/PICS/A.JPG",
                                    samples::paint_hills(3000, 2000), {}));
    ASSERT_TRUE(samples::write_jpeg(prefix_ + "/drive_c/PICS/B.JPG",
                                    samples::paint_sunset(3000, 2000), {}));
    Configure(6, "C:\\PICS\\A.JPG", 2, 1);
    // A is up at about 1.6 s and B then loads for about a second: the key lands in that load.
    RunResult result = Run(
        "2000 key A\n"
        "2100 capture " + CapturePath("slide_prompt.png") + "\n"
        "2300 key Escape\n"
        "4500 capture " + CapturePath("slide_next.png") + "\n"
        "4600 end\n");
    EXPECT_EQ(result.exit_code, 124) << result.err;
    auto sky = [](const Image& image) { return image.pixels[static_cast<size_t>(40) * kWidth + 320]; };
    Image prompt = Capture("slide_prompt.png");
    Image next = Capture("slide_next.png");
    ASSERT_TRUE(ShowsADialog(prompt));
    EXPECT_NE(sky(prompt), kBackground);  // A
    EXPECT_NE(sky(next), kBackground);
    EXPECT_NE(sky(next), sky(prompt));    // B, not A again
}

TEST_F(ProtectedShow, TheShowGoesOnBehindThePromptExceptInModesSixAndSeven) {
    const struct {
        int mode;
        bool animates;
    } cases[] = {{1, true}, {2, true}, {4, true}, {5, true}, {6, false},
                 {7, false}, {8, true}, {9, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        Configure(c.mode);
        std::string first = "behind_" + std::to_string(c.mode) + "_a.png";
        std::string second = "behind_" + std::to_string(c.mode) + "_b.png";
        RunResult result = Run("300 key A\n"
                               "1000 capture " + CapturePath(first) + "\n"
                               "2000 capture " + CapturePath(second) + "\n"
                               "2100 end\n");
        EXPECT_EQ(result.exit_code, 124) << result.err;
        Image a = Capture(first), b = Capture(second);
        ASSERT_TRUE(ShowsADialog(a));
        EXPECT_EQ(Differences(a, b, DialogFace(a)) > 0, c.animates);
    }
}

// A picture that cannot be read names itself in the message; once that is dismissed a
// protected show goes on with what it can show, on the background where there is nothing,
// and takes a wrong password as always: only the right one ends it. Without protection the
// message ends the show.
TEST_F(ProtectedShow, AFailedPictureIsNamedAndOnlyThePasswordEndsTheShow) {
    const struct {
        const char* what;
        int mode, flags;
        std::vector<std::string> damaged;
        bool pictureAfter;  // else the background alone
        const char* dismiss;  // what the user does to the message
    } cases[] = {
        {"slide show, a damaged picture beside a good one", 6, 1, {"B.BMP"}, true, "key Return"},
        {"slide show, every picture damaged", 6, 1, {"B.BMP", "HILLS.BMP"}, false, "key Return"},
        // Closing the message as a window counts as dismissing it.
        {"simple viewer, its picture damaged", 3, 1, {"B.BMP"}, false, "syscommand 0xF060"},
        {"unprotected slide show", 6, 0, {"B.BMP"}, true, "key Return"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Hills("HILLS.BMP");
        for (const std::string& name : c.damaged) Damaged(name);
        Configure(c.mode, "C:\\PICS\\B.BMP", 1, 1, c.flags);
        // One message for each damaged picture; a picture that comes round again (every
        // 2 s) is not named again.
        std::string script;
        for (size_t i = 0; i < c.damaged.size(); ++i)
            script += std::to_string(300 + 400 * i) + " capture " +
                      CapturePath("message_" + std::to_string(i) + ".png") + "\n" +
                      std::to_string(400 + 400 * i) + " " + c.dismiss + "\n";
        // The dialogs leave the background where they stood until the next picture comes,
        // 2 s after the last one.
        script += "1500 capture " + CapturePath("failed_after.png") + "\n"
                  "4000 capture " + CapturePath("failed_later.png") + "\n"
                  "4600 key A\n"
                  "4900 capture " + CapturePath("failed_prompt.png") + "\n"
                  "5000 text open sesam\n"
                  "5200 key Return\n"
                  "5500 key Return\n"
                  "7200 capture " + CapturePath("failed_after_wrong.png") + "\n"
                  "7300 key A\n"
                  "7500 text open sesame\n"
                  "7700 key Return\n"
                  "10000 end\n";
        for (const char* name : {"failed_after.png", "failed_later.png", "failed_prompt.png",
                                 "failed_after_wrong.png"})
            std::filesystem::remove(CapturePath(name));
        RunResult result = Run(script);
        EXPECT_EQ(result.exit_code, 0) << result.err;  // before the script's end
        for (size_t i = 0; i < c.damaged.size(); ++i)
            EXPECT_TRUE(ShowsADialog(Capture("message_" + std::to_string(i) + ".png"))) << i;
        if (!c.flags) {
            EXPECT_FALSE(std::filesystem::exists(CapturePath("failed_after.png")));
            continue;
        }
        Image after = Capture("failed_after.png");
        EXPECT_FALSE(ShowsADialog(after));
        EXPECT_EQ(!AllBackground(after), c.pictureAfter);
        EXPECT_EQ(Differences(after, Capture("failed_later.png"), Box{}), 0);
        EXPECT_TRUE(ShowsADialog(Capture("failed_prompt.png")));
        EXPECT_EQ(Differences(after, Capture("failed_after_wrong.png"), Box{}), 0);
    }
}

// Nobody comes: a protected show's message goes by itself after the prompt's own wait of
// 6 s and the show goes on with the good picture; without protection it waits for OK.
TEST_F(ProtectedShow, UnattendedTheMessageGoesByItselfAfterThePromptsWait) {
    for (int flags : {1, 0}) {
        SCOPED_TRACE(flags ? "protected" : "unprotected");
        Hills("HILLS.BMP");
        Damaged("B.BMP");
        Configure(6, "C:\\PICS\\B.BMP", 1, 1, flags);
        for (const char* name : {"unattended_message.png", "unattended_still.png", "unattended_after.png"})
            std::filesystem::remove(CapturePath(name));
        RunResult result = Run("300 capture " + CapturePath("unattended_message.png") + "\n"
                               "5800 capture " + CapturePath("unattended_still.png") + "\n"
                               "8500 capture " + CapturePath("unattended_after.png") + "\n"
                               // OK ends the unprotected show; the password the protected one.
                               + (flags ? "8800 key A\n9000 text open sesame\n9200 key Return\n"
                                        : "8600 key Return\n") +
                               "11000 end\n");
        EXPECT_EQ(result.exit_code, 0) << result.err;
        EXPECT_TRUE(ShowsADialog(Capture("unattended_message.png")));
        EXPECT_TRUE(ShowsADialog(Capture("unattended_still.png")));
        Image after = Capture("unattended_after.png");
        EXPECT_EQ(ShowsADialog(after), flags == 0);
        if (flags) {
            EXPECT_FALSE(AllBackground(after)) << "the good picture shows";
        }
    }
}

// Behind the prompt "Implosion" runs on and fails to read the next picture: the message
// waits until the prompt and the wrong-password notice are gone, and once it is dismissed
// the show goes on.
TEST_F(ProtectedShow, AnErrorBehindThePromptWaitsForItAndTheShowGoesOn) {
    Damaged("B.BMP");  // the one after the hills, fetched as soon as they stand revealed
    Configure(9, "C:\\PICS\\HILLS.BMP", 1, 1);
    RunResult result = Run(
        "300 key A\n"
        "2500 capture " + CapturePath("behind_prompt.png") + "\n"
        "2600 text open sesam\n"
        "2800 key Return\n"
        "3100 key Return\n"
        "3400 capture " + CapturePath("behind_message.png") + "\n"
        "3500 key Return\n"
        "6000 capture " + CapturePath("behind_after.png") + "\n"
        "6100 key A\n"
        "6300 text open sesame\n"
        "6500 key Return\n"
        "9000 end\n");
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_TRUE(ShowsADialog(Capture("behind_prompt.png")));
    EXPECT_TRUE(ShowsADialog(Capture("behind_message.png")));
    Image after = Capture("behind_after.png");
    EXPECT_FALSE(ShowsADialog(after));
    EXPECT_FALSE(AllBackground(after));
}

}  // namespace
