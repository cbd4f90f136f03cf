/*
 * Checks which drive and path the DOS side takes as its own when the process starts in a given
 * host directory. Each case changes the host directory, calls adopt_host_working_directory and
 * reads the result back through the DOS calls. The fixture saves the host directory before a test
 * and restores it after, because chdir acts on the whole process.
 */
#include <unistd.h>

#include <climits>

#include "kernel_fixture.h"
#include "platform/kernel/working_directory.h"

namespace {

// Runs in `host_dir` and puts the process's working directory back afterwards.
class WorkingDirectoryTest : public KernelTest {
protected:
    void SetUp() override {
        KernelTest::SetUp();
        ASSERT_NE(getcwd(saved_, sizeof saved_), nullptr);
    }
    void TearDown() override {
        ASSERT_EQ(chdir(saved_), 0);
        KernelTest::TearDown();
    }
    std::string current_directory() {
        char text[260] = "";
        EXPECT_EQ(DosGetCurrentDirectory(0, text, sizeof text), DOS_OK);
        // Disk 0 is A:, so 2 gives "C:\". The DOS call leaves out the leading backslash, and an
        // empty text stands for the root.
        return std::string(1, char('A' + DosGetCurrentDisk())) + ":\\" + text;
    }
    char saved_[PATH_MAX] = "";
};

}  // namespace

TEST_F(WorkingDirectoryTest, TheProgramStartsWhereItWasStarted) {
    touch_layout();
    put("Dist/Sub/file.txt", "x");
    std::filesystem::create_directories(prefix_ + "/outside");
    char real_prefix[PATH_MAX];
    ASSERT_NE(realpath(prefix_.c_str(), real_prefix), nullptr);
    // The host reports its working directory with symbolic links resolved, so the expected path
    // starts from the resolved prefix.
    std::string outside = std::string(real_prefix) + "/outside";
    std::string outside_dos = "Z:";
    for (char c : outside) outside_dos += c == '/' ? '\\' : c;

    struct Case {
        std::string host;
        std::string expected;
    } cases[] = {
        {on_c("Dist/Sub"), "C:\\Dist\\Sub"},  // on C:, not on Z:, which holds it too
        {on_c(""), "C:\\"},
        {outside, outside_dos},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host);
        ASSERT_EQ(chdir(c.host.c_str()), 0);
        EXPECT_TRUE(glim::kernel::adopt_host_working_directory());
        EXPECT_EQ(current_directory(), c.expected);
    }
    // A bare name is now found where the program was started.
    ASSERT_EQ(chdir(on_c("Dist/Sub").c_str()), 0);
    ASSERT_TRUE(glim::kernel::adopt_host_working_directory());
    // The host file is file.txt, so the lookup must also disregard letter case.
    HFILE file = _lopen("FILE.TXT", OF_READ);
    EXPECT_NE(file, HFILE_ERROR);
    _lclose(file);
}
