#include <sys/stat.h>

#include "kernel_fixture.h"

using ProgramFileTest = KernelTest;

namespace {

// Drops the file type bits and keeps the nine permission bits.
mode_t permissions_of(const std::string& host) {
    struct stat info {};
    stat(host.c_str(), &info);
    return info.st_mode & 0777;
}

}  // namespace

// A program copied by a DOS program must still run on the host; nothing else is made runnable.
TEST_F(ProgramFileTest, CreatingUnderAProgramsNameGivesPermissionToRun) {
    struct Case {
        const char* dos_path;
        const char* host;
        bool runs;
    } cases[] = {
        {"C:\\SAVER.SCR", "SAVER.SCR", true},
        {"c:\\setup.exe", "setup.exe", true},
        {"C:\\Tool.Com", "Tool.Com", true},
        {"C:\\NOTES.TXT", "NOTES.TXT", false},
        {"C:\\SCR", "SCR", false},
        {"C:\\PLAIN.SCRX", "PLAIN.SCRX", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dos_path);
        HFILE file = _lcreat(c.dos_path, 0);
        ASSERT_NE(file, HFILE_ERROR);
        EXPECT_EQ(_lclose(file), 0);
        mode_t mode = permissions_of(on_c(c.host));
        EXPECT_EQ((mode & 0111) != 0, c.runs) << std::oct << mode;
        if (c.runs) {
            EXPECT_EQ((mode & 0444) >> 2, mode & 0111) << std::oct << mode;
        }
    }
}

TEST_F(ProgramFileTest, AnOldCopyThatCouldNotRunCanAfterItIsCreatedAgain) {
    put("WINDOWS/glimview.scr", "old");
    chmod(on_c("WINDOWS/glimview.scr").c_str(), 0640);
    HFILE file = _lcreat("C:\\WINDOWS\\GLIMVIEW.SCR", 0);
    ASSERT_NE(file, HFILE_ERROR);
    _lclose(file);
    EXPECT_EQ(get("WINDOWS/glimview.scr"), "");
    // 0640 lets owner and group read, so those two gain execute: 0640 | 0110 is 0750.
    EXPECT_EQ(permissions_of(on_c("WINDOWS/glimview.scr")), mode_t(0750));
}
