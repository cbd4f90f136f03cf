#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <iterator>

#include "kernel_fixture.h"
#include "platform/kernel/profile_text.h"

using ProfileTest = KernelTest;

namespace {
// Comments, blank lines, another section, stray lines and CR LF endings that must survive.
const std::string kControl =
    "; settings\r\n"
    "[Screen Saver]\r\n"
    "Active = 1\r\n"
    "\r\n"
    "[Glimmerframes]\r\n"
    "bCol=[3,58,255]\r\n"
    "this line is no key\r\n"
    "[broken\r\n"
    "=lost\r\n"
    "  Vals =  [7,3,4,0]  \r\n"
    "\r\n"
    "[Other]\r\n"
    "Vals=other\r\n";

// The buffer starts with other text so that a call that writes nothing is noticed. The returned
// length must equal that of the text, without its NUL. size may not exceed the 64 bytes of the
// buffer.
std::string read(const char* section, const char* key, const char* file, int size = 64) {
    char buffer[64] = "untouched";
    int length = GetPrivateProfileString(section, key, "dflt", buffer, size, file);
    EXPECT_EQ(length, int(std::strlen(buffer)));
    return buffer;
}
}  // namespace

TEST_F(ProfileTest, ReadsValuesAndFallsBackToTheDefault) {
    touch_layout();
    put("WINDOWS/CONTROL.INI", kControl);
    struct Case {
        const char* section;
        const char* key;
        const char* file;
        std::string expected;
    } cases[] = {
        {"Glimmerframes", "bCol", "CONTROL.INI", "[3,58,255]"},
        {"GLIMMERFRAMES", "vals", "control.ini", "[7,3,4,0]"},  // names ignore case, blanks trimmed
        {"Other", "Vals", "CONTROL.INI", "other"},
        {"Screen Saver", "Active", "C:\\WINDOWS\\CONTROL.INI", "1"},
        {"Glimmerframes", "Bmp", "CONTROL.INI", "dflt"},            // missing key
        {"Glimmerframes", "this line is no key", "CONTROL.INI", "dflt"},  // stray lines skipped
        {"broken", "x", "CONTROL.INI", "dflt"},
        {"Nowhere", "bCol", "CONTROL.INI", "dflt"},                  // missing section
        {"Glimmerframes", "bCol", "MISSING.INI", "dflt"},            // missing file
        {"Glimmerframes", "bCol", "C:\\NODIR\\CONTROL.INI", "dflt"},
    };
    // The lookup of "vals" also shows that "[broken", lacking its bracket, opens no section: the
    // Vals line stands after it and still belongs to Glimmerframes.
    for (const Case& test : cases) {
        EXPECT_EQ(read(test.section, test.key, test.file), test.expected) << test.section << "/" << test.key;
    }
    EXPECT_EQ(read("Glimmerframes", "bCol", "CONTROL.INI", 5), "[3,5");  // cut to size - 1
    // The value "1" is read as a number; the missing key on the next line gives the caller's
    // default.
    EXPECT_EQ(GetPrivateProfileInt("Screen Saver", "Active", 7, "CONTROL.INI"), 1u);
    EXPECT_EQ(GetPrivateProfileInt("Screen Saver", "None", 7, "CONTROL.INI"), 7u);
}

TEST_F(ProfileTest, WritingOneKeyKeepsEveryOtherByte) {
    touch_layout();
    put("WINDOWS/CONTROL.INI", kControl);
    ASSERT_TRUE(WritePrivateProfileString("glimmerframes", "VALS", "[5,2,1,3]", "CONTROL.INI"));
    std::string expected = kControl;
    // The 21 characters are the whole old line without its ending. The file's own spelling, indent
    // and the blank before '=' stay, the caller's "VALS" is not copied in, and the blanks around
    // the old value go.
    expected.replace(expected.find("  Vals =  [7,3,4,0]  "), 21, "  Vals =[5,2,1,3]");
    EXPECT_EQ(get("WINDOWS/CONTROL.INI"), expected);

    // A new key goes after the section's last line; a new section at the end.
    ASSERT_TRUE(WritePrivateProfileString("Glimmerframes", "Bmp", "C:\\PICS\\ROSE.BMP", "CONTROL.INI"));
    // The search finds the CR LF that ends the Vals line; adding 2 steps past it. The new key thus
    // lands before the blank line that separates the sections, not after it.
    expected.insert(expected.find("\r\n\r\n[Other]") + 2, "Bmp=C:\\PICS\\ROSE.BMP\r\n");
    EXPECT_EQ(get("WINDOWS/CONTROL.INI"), expected);
    ASSERT_TRUE(WritePrivateProfileString("New", "k", "v", "CONTROL.INI"));
    expected += "\r\n[New]\r\nk=v\r\n";
    EXPECT_EQ(get("WINDOWS/CONTROL.INI"), expected);
    EXPECT_EQ(read("glimmerframes", "bmp", "CONTROL.INI"), "C:\\PICS\\ROSE.BMP");

    // Written through a new file and a rename: nothing else is left in the directory.
    auto listing = std::filesystem::directory_iterator(on_c("WINDOWS"));
    EXPECT_EQ(std::distance(begin(listing), end(listing)), 1);
}

TEST_F(ProfileTest, RemovesKeysAndSections) {
    touch_layout();
    put("WINDOWS/CONTROL.INI", kControl);
    // A null value removes the key; a null key, as further down, removes the whole section. The
    // emptied [Other] header stays.
    ASSERT_TRUE(WritePrivateProfileString("Other", "vals", nullptr, "CONTROL.INI"));
    std::string expected = kControl;
    // Without a count, erase cuts to the end of the text, which is right here because this is the
    // last line.
    expected.erase(expected.find("Vals=other\r\n"));
    EXPECT_EQ(get("WINDOWS/CONTROL.INI"), expected);

    ASSERT_TRUE(WritePrivateProfileString("GLIMMERFRAMES", nullptr, nullptr, "CONTROL.INI"));
    // Everything from the header up to [Other] is gone, including the stray lines and the blank
    // line, while the blank line before the section remains.
    EXPECT_EQ(get("WINDOWS/CONTROL.INI"), "; settings\r\n[Screen Saver]\r\nActive = 1\r\n\r\n[Other]\r\n");
    EXPECT_EQ(read("Glimmerframes", "bCol", "CONTROL.INI"), "dflt");

    // Removing from a file that does not exist creates nothing.
    EXPECT_TRUE(WritePrivateProfileString("Glimmerframes", nullptr, nullptr, "NONE.INI"));
    EXPECT_FALSE(std::filesystem::exists(on_c("WINDOWS/NONE.INI")));
}

TEST_F(ProfileTest, CreatesMissingFilesWhereTheNameSays) {
    // Writing creates files but not directories, so Pics has to be there first.
    put("Pics/keep.txt", "");
    ASSERT_TRUE(WritePrivateProfileString("Glimmerframes", "Pwrd", "abc", "CONTROL.INI"));
    // A new file starts right with the header, without the blank line that goes before a section
    // added to existing text, and uses CR LF.
    EXPECT_EQ(get("WINDOWS/CONTROL.INI"), "[Glimmerframes]\r\nPwrd=abc\r\n");
    ASSERT_TRUE(WriteProfileString("Windows Help", "M_WindowPosition", "[1,2,3,4,0]"));
    char buffer[32];
    // 11 is the length of [1,2,3,4,0]. Calls without a file name use WIN.INI in the Windows
    // directory, as the next check shows.
    EXPECT_EQ(GetProfileString("windows help", "m_windowposition", "", buffer, sizeof buffer), 11);
    EXPECT_TRUE(std::filesystem::exists(on_c("WINDOWS/WIN.INI")));

    ASSERT_TRUE(WritePrivateProfileString("S", "k", "v", "c:\\pics\\my.ini"));
    EXPECT_EQ(get("Pics/my.ini"), "[S]\r\nk=v\r\n");
    EXPECT_FALSE(WritePrivateProfileString("S", "k", "v", "C:\\NODIR\\my.ini"));
    // Values that would split the line are refused rather than written.
    EXPECT_FALSE(WritePrivateProfileString("S", "k", "two\r\nlines", "c:\\pics\\my.ini"));
    // A refused write must leave the file as it was.
    EXPECT_EQ(get("Pics/my.ini"), "[S]\r\nk=v\r\n");
}

TEST_F(ProfileTest, NewSettingsAreForTheOwnerOnlyAndRewrittenOnesKeepTheirMode) {
    auto mode_of = [](const std::string& host) {
        struct stat info;
        return lstat(host.c_str(), &info) == 0 ? mode_t(info.st_mode & 07777) : mode_t(-1);
    };
    // Whatever the umask lets through, the password hash must not be readable by others.
    const mode_t old_umask = umask(0);
    const std::string fresh = prefix_ + "/config/glimmerframes";
    glim::kernel::set_prefix(fresh);
    EXPECT_TRUE(WritePrivateProfileString("Glimmerframes", "Pwrd", "$y$hash", "CONTROL.INI"));
    EXPECT_TRUE(WriteProfileString("Windows Help", "M_WindowPosition", "[1,2,3,4,0]"));
    for (const char* directory : {"", "/dosdevices", "/drive_c", "/drive_c/WINDOWS"}) {
        EXPECT_EQ(mode_of(fresh + directory), mode_t(0700)) << directory;
    }
    EXPECT_EQ(mode_of(fresh + "/drive_c/WINDOWS/CONTROL.INI"), mode_t(0600));
    EXPECT_EQ(mode_of(fresh + "/drive_c/WINDOWS/WIN.INI"), mode_t(0600));

    // A file the user has opened up, or a directory made before, is left as it is.
    chmod((fresh + "/drive_c/WINDOWS/CONTROL.INI").c_str(), 0644);
    EXPECT_TRUE(WritePrivateProfileString("Glimmerframes", "Pwrd", "$y$other", "CONTROL.INI"));
    EXPECT_EQ(mode_of(fresh + "/drive_c/WINDOWS/CONTROL.INI"), mode_t(0644));
    glim::kernel::set_prefix(prefix_);
    put("Pics/shared.ini", "[S]\r\nk=1\r\n");
    chmod(on_c("Pics/shared.ini").c_str(), 0664);
    chmod(on_c("Pics").c_str(), 0775);
    EXPECT_TRUE(WritePrivateProfileString("S", "k", "2", "C:\\PICS\\SHARED.INI"));
    EXPECT_EQ(get("Pics/shared.ini"), "[S]\r\nk=2\r\n");
    EXPECT_EQ(mode_of(on_c("Pics/shared.ini")), mode_t(0664));
    EXPECT_EQ(mode_of(on_c("Pics")), mode_t(0775));
    umask(old_umask);
    glim::testing::remove_prefix(fresh);
}

TEST_F(ProfileTest, ARewrittenFileKeepsItsOwner) {
    if (geteuid() != 0) GTEST_SKIP() << "only root can write a file that stays another user's";
    touch_layout();
    put("WINDOWS/CONTROL.INI", kControl);
    const std::string host = on_c("WINDOWS/CONTROL.INI");
    ASSERT_EQ(chown(host.c_str(), 65534, 65534), 0);
    EXPECT_TRUE(WritePrivateProfileString("Glimmerframes", "Pwrd", "$y$hash", "CONTROL.INI"));
    struct stat info;
    ASSERT_EQ(stat(host.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, 65534u) << "the user's settings became root's";
    EXPECT_EQ(info.st_gid, 65534u);
    EXPECT_NE(get("WINDOWS/CONTROL.INI").find("Pwrd=$y$hash"), std::string::npos);
}

// Works on strings alone, so it needs no prefix and no fixture.
TEST(ProfileText, UpdatesFollowTheFilesOwnLineEndings) {
    struct Case {
        std::string before;
        const char* section;
        const char* key;
        const char* value;
        std::string after;
    } cases[] = {
        {"[a]\nx=1\n", "a", "y", "2", "[a]\nx=1\ny=2\n"},
        {"[a]\nx=1", "a", "y", "2", "[a]\nx=1\ny=2\n"},            // last line without an ending
        {"[a]\nx=1\n\n[b]\n", "a", "y", "2", "[a]\nx=1\ny=2\n\n[b]\n"},
        {"[a]\n", "b", "k", "v", "[a]\n\n[b]\nk=v\n"},
        {"junk", "b", "k", "v", "junk\r\n\r\n[b]\r\nk=v\r\n"},
        {"[a]\nx=1\n[A]\nx=2\n", "a", "x", nullptr, "[a]\n[A]\n"},  // every copy of the key
        {"[a]\nx=1\n[b]\ny=2\n[a]\nz=3\n", "A", nullptr, nullptr, "[b]\ny=2\n"},
    };
    // Added lines copy the ending the text already uses; "junk" has none to copy and gets CR LF.
    // The last two cases show that repeated sections count as one, whatever their case: [a] and
    // [A] both lose x, and both [a] sections are removed whole.
    for (const Case& test : cases) {
        std::string after;
        ASSERT_TRUE(glim::kernel::profile_update(test.before, test.section, test.key, test.value, after));
        EXPECT_EQ(after, test.after) << test.before;
    }
    std::string ignored;
    // These names could not be found again once written: '=' would end the key early and ']' would
    // close the header early. A null section and a leading blank are refused as well.
    EXPECT_FALSE(glim::kernel::profile_update("", nullptr, "k", "v", ignored));
    EXPECT_FALSE(glim::kernel::profile_update("", "s", "k=", "v", ignored));
    EXPECT_FALSE(glim::kernel::profile_update("", "s]", "k", "v", ignored));
    EXPECT_FALSE(glim::kernel::profile_update("", " s", "k", "v", ignored));
    EXPECT_FALSE(glim::kernel::profile_update("", "s", ";k", "v", ignored));  // would be a comment
}
