// A protected show of the real glimview, run as a user without privileges (root reads every
// file, whoever wrote it), while its CONTROL.INI is changed under it: the show goes on and
// only the password stored when it started ends it.
//
// The script can only act at virtual times, so the change is made at a point the program
// waits for: its second capture goes into a FIFO, whose opening blocks until this test opens
// the other end, which it does only once the change is made. The first capture, a plain file,
// tells that the show has started.
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "password/password_storage.h"
#include "platform/kernel/paths.h"
#include "shell/settings.h"
#include "tests/support/headless.h"
#include "tests/support/png_reader.h"
#include "tests/support/temp_prefix.h"
#include "tests/support/x_server.h"

namespace {

namespace fs = std::filesystem;
using glim::testing::RunResult;

const char kPassword[] = "Kept Sesame";
const uint32_t kDialogFace = 0xC0C0C0;
const auto kPatience = std::chrono::seconds(20);

// Who the show runs as: "nobody" when the tests run as root, else the tests' own user.
struct ShowUser {
    uid_t uid = getuid();
    gid_t gid = getgid();
    bool switched = false;
};

ShowUser UnprivilegedUser() {
    ShowUser user;
    if (geteuid() != 0) return user;
    const passwd* nobody = getpwnam("nobody");
    const group* nogroup = getgrnam("nogroup");
    if (!nobody || !nogroup) return user;
    user.uid = nobody->pw_uid;
    user.gid = nogroup->gr_gid;
    user.switched = true;
    return user;
}

// Every entry under `root`, links themselves and not what they name (Z: names "/").
void GiveTree(const std::string& root, const ShowUser& user) {
    ASSERT_EQ(lchown(root.c_str(), user.uid, user.gid), 0) << root;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root))
        ASSERT_EQ(lchown(entry.path().c_str(), user.uid, user.gid), 0) << entry.path();
}

// Whether every folder above `path` lets other users through, as the show's user must be.
bool ReachableByOthers(const fs::path& path) {
    for (fs::path folder = path.parent_path(); !folder.empty(); folder = folder.parent_path()) {
        struct stat info;
        if (stat(folder.c_str(), &info) != 0 || !(info.st_mode & S_IXOTH)) return false;
        if (folder == folder.root_path()) break;
    }
    return true;
}

bool Exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

// Waits for the show's first capture, makes the change, then lets the show past the FIFO and
// reads what it writes there until it closes it. Gives up after kPatience at each wait, so a
// show that never gets there fails the test instead of hanging it.
void ChangeOnceShown(const std::string& shown, const std::string& fifo,
                     const std::function<void()>& change) {
    auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (!Exists(shown)) {
        if (std::chrono::steady_clock::now() > deadline) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    change();
    int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (reader < 0) return;
    deadline = std::chrono::steady_clock::now() + kPatience;
    for (;;) {
        pollfd waiting = {reader, POLLIN, 0};
        if (poll(&waiting, 1, 100) < 0 || std::chrono::steady_clock::now() > deadline) break;
        char buffer[4096];
        if ((waiting.revents & POLLIN) && read(reader, buffer, sizeof buffer) > 0) continue;
        if (waiting.revents & POLLHUP) break;  // the writer has been and gone
    }
    close(reader);
}

int DialogFacePixels(const std::string& capture) {
    glim::testing::Image image;
    if (!glim::testing::read_png(capture, image)) return -1;
    int count = 0;
    for (uint32_t pixel : image.pixels) count += pixel == kDialogFace;
    return count;
}

// One change to the settings file, made by the test (root in CI) while the show runs.
struct Change {
    const char* name;
    void (*make)(const std::string& controlIni, const ShowUser& showUser);
};

const Change kChanges[] = {
    // The file stays the show's, so it reads as holding no password.
    {"PwrdRemoved",
     [](const std::string& controlIni, const ShowUser& showUser) {
         WritePrivateProfileString(kSettingsSection, "Pwrd", nullptr, kSettingsFile);
         ASSERT_EQ(lchown(controlIni.c_str(), showUser.uid, showUser.gid), 0);
     }},
    {"ControlIniDeleted",
     [](const std::string& controlIni, const ShowUser&) { ASSERT_EQ(std::remove(controlIni.c_str()), 0); }},
    // Written by root, the new file is root's, mode 0600: the show's user can no longer read
    // it at all, which reads as no file.
    {"ValsRewrittenUnprotected",
     [](const std::string&, const ShowUser&) {
         ASSERT_TRUE(WritePrivateProfileString(kSettingsSection, "Vals", "[3,5,1,0]", kSettingsFile));
     }},
};

// The case's name in test listings.
void PrintTo(const Change& change, std::ostream* out) { *out << change.name; }

class ChangedSettings : public ::testing::TestWithParam<Change> {
protected:
    void SetUp() override {
        if (geteuid() == 0) {
            ASSERT_TRUE(user_.switched) << "no user nobody or group nogroup to run the show as";
            ASSERT_FALSE(glim::testing::find_on_path("setpriv").empty()) << "setpriv (util-linux) is missing";
        }
        prefix_ = glim::testing::use_fresh_prefix("changed-settings");
        ASSERT_FALSE(prefix_.empty());
        ASSERT_TRUE(!user_.switched || ReachableByOthers(prefix_)) << prefix_ << " is out of the show user's reach";
        // A copy the show's user can run, wherever the build tree lies.
        fs::copy_file(glim::testing::build_path("glimview"), Path("glimview"));
        fs::create_directories(Path("drive_c/PICS"));
        fs::copy_file(glim::testing::build_path("samples/pictures/hills24.bmp"), Path("drive_c/PICS/HILLS.BMP"));
        // A protected Simple Viewer of the hills, in a prefix that is the show's user's.
        WritePrivateProfileString(kSettingsSection, "Bmp", "C:\\PICS\\HILLS.BMP", kSettingsFile);
        WritePrivateProfileString(kSettingsSection, "Vals", "[3,5,1,1]", kSettingsFile);
        ASSERT_EQ(WriteStoredPassword(kPassword), 1);
        ASSERT_EQ(mkfifo(Path("changed.png").c_str(), 0600), 0);
        GiveTree(prefix_, user_);
    }
    void TearDown() override { glim::testing::remove_prefix(prefix_); }

    // The show, `change` made between its first two captures: a key raises the prompt, an
    // empty entry is refused with the notice, and the password ends the show.
    RunResult RunChanging(const Change& change) {
        glim::testing::RunOptions options;
        options.prefix = prefix_;
        options.timeout_seconds = 40;
        options.environment = {"GLIM_LEAK_REPORT=1", "HOME=" + prefix_, "XDG_CACHE_HOME=" + Path("cache")};
        options.script = "300 capture " + Path("shown.png") + "\n"
                         "400 capture " + Path("changed.png") + "\n"
                         "500 key A\n"
                         "800 capture " + Path("prompt.png") + "\n"
                         "900 key Return\n"
                         "1300 capture " + Path("notice.png") + "\n"
                         "1400 key Return\n"
                         "1700 key B\n"
                         "2000 text " + kPassword + "\n"
                         "2200 key Return\n"
                         "5000 end\n";
        std::string binary = Path("glimview");
        if (user_.switched) {
            options.arguments = {"--reuid=" + std::to_string(user_.uid), "--regid=" + std::to_string(user_.gid),
                                 "--clear-groups", binary};
            binary = glim::testing::find_on_path("setpriv");
        }
        std::string controlIni = glim::kernel::windows_directory_host() + "/CONTROL.INI";
        std::thread changer(ChangeOnceShown, Path("shown.png"), Path("changed.png"),
                            [&] { change.make(controlIni, user_); });
        RunResult result = glim::testing::run_program(binary, options);
        changer.join();
        EXPECT_EQ(result.err.find("leak:"), std::string::npos) << result.err;
        EXPECT_EQ(result.err.find("glim:"), std::string::npos) << result.err;
        return result;
    }

    std::string Path(const std::string& name) const { return prefix_ + "/" + name; }

    std::string prefix_;
    ShowUser user_ = UnprivilegedUser();
};

TEST_P(ChangedSettings, TheShowGoesOnAndOnlyThePasswordItStartedWithEndsIt) {
    RunResult result = RunChanging(GetParam());
    EXPECT_FALSE(result.timed_out);
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_GT(DialogFacePixels(Path("prompt.png")), 1000) << "no prompt on the first key";
    EXPECT_GT(DialogFacePixels(Path("notice.png")), 1000) << "the empty entry was not refused";
}

INSTANTIATE_TEST_SUITE_P(DuringTheShow, ChangedSettings, ::testing::ValuesIn(kChanges),
                         [](const ::testing::TestParamInfo<Change>& info) { return std::string(info.param.name); });

}  // namespace
