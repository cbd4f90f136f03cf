/*
 * Checks how DOS paths become host paths. A drive letter leads through a link in the prefix's
 * dosdevices directory, and each component after it is matched against the host's names without
 * regard to case. The tests also cover the current drive and the directory each drive remembers,
 * on which paths without a drive or a leading backslash depend.
 */
#include <sys/stat.h>

#include "kernel_fixture.h"

using glim::kernel::resolve_path;
using PathTest = KernelTest;

namespace {
// Folds success and failure into one string so that a table can hold both. With must_exist false,
// a missing last component is accepted.
std::string resolved(const char* dos_path, bool must_exist = true) {
    std::string host;
    return resolve_path(dos_path, host, must_exist) ? host : "(fails)";
}
}  // namespace

TEST_F(PathTest, DefaultLayoutIsCreatedOnFirstUse) {
    EXPECT_EQ(glim::kernel::windows_directory_host(), prefix_ + "/dosdevices/c:/WINDOWS");
    EXPECT_TRUE(std::filesystem::is_directory(on_c("WINDOWS")));
    EXPECT_EQ(std::filesystem::read_symlink(prefix_ + "/dosdevices/z:"), "/");
    EXPECT_EQ(resolved("z:\\TMP"), prefix_ + "/dosdevices/z:/tmp");
    char buffer[16];
    // The result leaves out the ending NUL: 10 characters for C:\WINDOWS. With a buffer of 10 the
    // NUL does not fit, so the call returns 11, the size with it.
    EXPECT_EQ(GetWindowsDirectory(buffer, sizeof buffer), 10u);
    EXPECT_STREQ(buffer, "C:\\WINDOWS");
    EXPECT_EQ(GetWindowsDirectory(buffer, 10), 11u);  // too small: the size it needs
}

TEST_F(PathTest, ComponentsResolveWithoutRegardToCase) {
    put("Pics/Rose.BMP", "x");
    put("Pics/both/a.txt", "lower");
    // Two names that differ only in case force a choice. For a.TXT neither is exact, and A.TXT
    // wins because 'A' (0x41) sorts before 'a' (0x61).
    put("Pics/both/A.TXT", "upper");
    // Results keep the dosdevices link in them rather than the drive_c directory behind it.
    const std::string c = prefix_ + "/dosdevices/c:/";
    struct Case {
        const char* dos;
        bool must_exist;
        std::string host;
    } cases[] = {
        {"C:\\PICS\\ROSE.BMP", true, c + "Pics/Rose.BMP"},
        {"c:/pics/rose.bmp", true, c + "Pics/Rose.BMP"},
        {"C:\\pics\\.\\both\\..\\Rose.bmp", true, c + "Pics/Rose.BMP"},
        {"C:\\PICS\\BOTH\\a.txt", true, c + "Pics/both/a.txt"},   // the exact spelling first
        {"C:\\PICS\\BOTH\\a.TXT", true, c + "Pics/both/A.TXT"},   // else the first in byte order
        {"C:\\..\\..\\PICS\\ROSE.BMP", true, c + "Pics/Rose.BMP"},  // .. stops at the root
        {"C:\\PICS\\..\\..\\..", true, prefix_ + "/dosdevices/c:"},
        {"C:\\PICS\\new.bmp", false, c + "Pics/new.bmp"},  // a missing last name to create
        {"C:\\PICS\\new.bmp", true, "(fails)"},
        {"C:\\NOPE\\rose.bmp", false, "(fails)"},            // a missing directory on the way
        {"C:\\PICS\\ROSE.BMP\\x", false, "(fails)"},         // a file is no directory
        {"Q:\\ROSE.BMP", false, "(fails)"},                   // an unmapped drive
        {"", false, "(fails)"},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(resolved(test.dos, test.must_exist), test.host) << test.dos;
    }
}

TEST_F(PathTest, DrivesMapThroughDosdevicesAndKeepTheirOwnDirectory) {
    touch_layout();
    const std::string elsewhere = prefix_ + "/elsewhere";
    std::filesystem::create_directories(elsewhere + "/Sub");
    // A link named after the drive is all it takes to map D:.
    std::filesystem::create_symlink(elsewhere, prefix_ + "/dosdevices/d:");
    put("Pics/rose.bmp", "x");

    // Disk numbers here count from 0 for A:, so 2 is C: and 3 is D:. DosGetCurrentDirectory
    // further down counts from 1 and takes 0 for the current drive, so there 3 is C: and 5 is E:.
    EXPECT_EQ(DosGetCurrentDisk(), 2);
    EXPECT_EQ(DosChangeDirectory("C:\\pics"), DOS_OK);
    DosSelectDisk(3);
    EXPECT_EQ(DosGetCurrentDisk(), 3);
    EXPECT_EQ(DosChangeDirectory("sub"), DOS_OK);
    EXPECT_EQ(DosChangeDirectory("\\missing"), DOS_PATH_NOT_FOUND);
    // The failed change to \missing left D: in Sub. "C:rose.bmp" has no backslash after the colon,
    // so it starts from the directory C: remembers, though D: is current.
    EXPECT_EQ(resolved("file.txt", false), prefix_ + "/dosdevices/d:/Sub/file.txt");
    EXPECT_EQ(resolved("C:rose.bmp"), prefix_ + "/dosdevices/c:/Pics/rose.bmp");

    char directory[64];
    ASSERT_EQ(DosGetCurrentDirectory(0, directory, sizeof directory), DOS_OK);
    // The directory comes back in the host's spelling, without drive or leading backslash.
    EXPECT_STREQ(directory, "Sub");
    ASSERT_EQ(DosGetCurrentDirectory(3, directory, sizeof directory), DOS_OK);
    EXPECT_STREQ(directory, "Pics");
    EXPECT_EQ(DosGetCurrentDirectory(5, directory, sizeof directory), DOS_INVALID_DRIVE);

    DosSelectDisk(4);  // E: is not mapped: the current drive stays
    EXPECT_EQ(DosGetCurrentDisk(), 3);
    DosSelectDisk(2);
    EXPECT_EQ(resolved("rose.bmp"), prefix_ + "/dosdevices/c:/Pics/rose.bmp");
}
