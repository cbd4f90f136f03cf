#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "kernel_fixture.h"

using SearchTest = KernelTest;

namespace {
// Every name a search yields, from find first to the first failure of find next.
std::vector<std::string> names(const char* pattern, int attributes = 0) {
    std::vector<std::string> found;
    FindData state = {};
    for (int result = DosFindFirst(pattern, attributes, &state); result == DOS_OK; result = DosFindNext(&state)) {
        found.push_back(state.name);
        if (found.size() > 100) break;
    }
    return found;
}
using Names = std::vector<std::string>;
}  // namespace

TEST_F(SearchTest, WildcardsMatchWholeNamesWithoutRegardToCase) {
    for (const char* name : {"b.bmp", "A.BMP", "photo.final.Bmp", "c.bmpx", "d.jpg", "e.JPEG", "f.jpe", "README", "x.b"}) {
        put(std::string("Pics/") + name, "1");
    }
    ASSERT_EQ(DosChangeDirectory("C:\\PICS"), DOS_OK);
    struct Case {
        const char* pattern;
        Names expected;
    } cases[] = {
        {"*.bmp", {"A.BMP", "b.bmp", "photo.final.Bmp"}},  // byte order of the host names
        {"*.BMP", {"A.BMP", "b.bmp", "photo.final.Bmp"}},
        {"?.bmp", {"A.BMP", "b.bmp"}},
        {"*.b*", {"A.BMP", "b.bmp", "c.bmpx", "photo.final.Bmp", "x.b"}},
        {"*.", {"README"}},
        {"*.*", {"A.BMP", "README", "b.bmp", "c.bmpx", "d.jpg", "e.JPEG", "f.jpe", "photo.final.Bmp", "x.b"}},
        {"a.bmp", {"A.BMP"}},
        {"*.gif", {}},
        // The JPEG pattern finds the Linux spelling too; no other pattern learns of it.
        {"C:\\pics\\*.JPG", {"d.jpg", "e.JPEG"}},
        {"c:*.jpg", {"d.jpg", "e.JPEG"}},
        {"e.jpg", {"e.JPEG"}},
        {"*.jpeg", {"e.JPEG"}},
        {"*.jp", {}},
    };
    for (const Case& test : cases) EXPECT_EQ(names(test.pattern), test.expected) << test.pattern;
}

TEST_F(SearchTest, OnlyNormalFilesUnlessAsked) {
    put("Dir/plain.txt", "12345");
    put("Dir/.hidden.txt", "1");
    put("Dir/locked.txt", "1");
    chmod(on_c("Dir/locked.txt").c_str(), 0444);
    std::filesystem::create_directories(on_c("Dir/sub.txt"));
    std::filesystem::create_symlink("nowhere", on_c("Dir/dangling.txt"));
    int sock = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    std::string socket_path = on_c("Dir/socket.txt");
    if (socket_path.size() < sizeof address.sun_path) {
        std::strcpy(address.sun_path, socket_path.c_str());
        bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address);
    }
    close(sock);

    EXPECT_EQ(names("C:\\DIR\\*.txt"), (Names{"locked.txt", "plain.txt"}));
    EXPECT_EQ(names("C:\\DIR\\*.txt", FA_DIREC), (Names{"locked.txt", "plain.txt", "sub.txt"}));
    EXPECT_EQ(names("C:\\DIR\\*.txt", FA_HIDDEN), (Names{".hidden.txt", "locked.txt", "plain.txt"}));
    // The Windows directory itself, as the installer checks it.
    EXPECT_EQ(names("C:\\Windows", FA_DIREC), Names{"WINDOWS"});
    EXPECT_EQ(names("C:\\Windows"), Names{});

    FindData state = {};
    ASSERT_EQ(DosFindFirst("C:\\DIR\\p*.txt", 0, &state), DOS_OK);
    EXPECT_EQ(state.size, 5u);
    EXPECT_EQ(state.attrib & (FA_RDONLY | FA_DIREC | FA_HIDDEN), 0);
    ASSERT_EQ(DosFindFirst("C:\\DIR\\locked.txt", 0, &state), DOS_OK);
    EXPECT_NE(state.attrib & FA_RDONLY, 0);
    EXPECT_NE(state.wr_date, 0);
}

TEST_F(SearchTest, FindNextAfterTheEndKeepsFailing) {
    put("a.bmp", "1");
    put("b.bmp", "1");
    FindData state = {};
    ASSERT_EQ(DosFindFirst("C:\\*.bmp", 0, &state), DOS_OK);
    ASSERT_EQ(DosFindNext(&state), DOS_OK);
    for (int again = 0; again < 3; ++again) {
        EXPECT_EQ(DosFindNext(&state), DOS_NO_MORE_FILES);
        EXPECT_STREQ(state.name, "b.bmp");
    }
    // A restarted search gives the same entries, and an interleaved one does not disturb it.
    FindData other = {};
    ASSERT_EQ(DosFindFirst("C:\\*.bmp", 0, &state), DOS_OK);
    EXPECT_STREQ(state.name, "a.bmp");
    ASSERT_EQ(DosFindFirst("C:\\b.bmp", 0, &other), DOS_OK);
    ASSERT_EQ(DosFindNext(&state), DOS_OK);
    EXPECT_STREQ(state.name, "b.bmp");
    EXPECT_EQ(DosFindNext(&other), DOS_NO_MORE_FILES);

    // A changed directory is seen by the next step.
    put("ab.bmp", "1");
    ASSERT_EQ(DosFindFirst("C:\\*.bmp", 0, &state), DOS_OK);
    ASSERT_EQ(DosFindNext(&state), DOS_OK);
    EXPECT_STREQ(state.name, "ab.bmp");

    EXPECT_EQ(DosFindFirst("C:\\*.gif", 0, &state), DOS_NO_MORE_FILES);
    EXPECT_EQ(DosFindNext(&state), DOS_NO_MORE_FILES);
    EXPECT_EQ(DosFindFirst("C:\\NODIR\\*.bmp", 0, &state), DOS_PATH_NOT_FOUND);
}

// Host names are UTF-8; programs see them in their single-byte code page where it holds
// every character, and those names lead back to the host's files.
TEST_F(SearchTest, HostNamesBeyondAsciiReachProgramsInTheirCodePage) {
    put("Bad/\xC3\xBC" "ber\xC3\xB6l.bmp", "umlauts");          // überöl.bmp
    put("Bad/\xE2\x82\xAC" "uro.bmp", "euro");                  // €uro.bmp: 0x80 in the code page
    put("Bad/\xE6\x97\xA5.bmp", "kanji");                       // 日.bmp: not in the code page
    put("Bad/raw\xE9.bmp", "latin1");                           // not UTF-8: its bytes as they are
    put("Bad/\xC3\x84rger/inner.txt", "inside");                // Ärger
    ASSERT_EQ(DosChangeDirectory("C:\\BAD"), DOS_OK);
    // In byte order of the names as the program sees them.
    EXPECT_EQ(names("*.bmp"), (Names{"raw\xE9.bmp", "\x80uro.bmp", "\xE6\x97\xA5.bmp", "\xFC" "ber\xF6l.bmp"}));
    EXPECT_EQ(names("*.*", FA_DIREC),
              (Names{"raw\xE9.bmp", "\x80uro.bmp", "\xC4rger", "\xE6\x97\xA5.bmp", "\xFC" "ber\xF6l.bmp"}));
    for (const auto& [dos, bytes] : {std::pair{"\xFC" "BER\xF6L.BMP", "umlauts"}, {"\x80uro.bmp", "euro"},
                                     {"\xE6\x97\xA5.bmp", "kanji"}, {"RAW\xE9.BMP", "latin1"},
                                     {"\xC4rger\\inner.txt", "inside"}}) {
        HFILE file = _lopen(dos, OF_READ);
        ASSERT_NE(file, HFILE_ERROR) << dos;
        char read[16] = {};
        EXPECT_EQ(_lread(file, read, sizeof read), std::strlen(bytes));
        EXPECT_STREQ(read, bytes);
        _lclose(file);
    }
    ASSERT_EQ(DosChangeDirectory("\xC4rger"), DOS_OK);
    char current[64];
    ASSERT_EQ(DosGetCurrentDirectory(0, current, sizeof current), DOS_OK);
    EXPECT_STREQ(current, "Bad\\\xC4rger");  // as the host spells it
    HFILE created = _lcreat("\xE9t\xE9.txt", 0);  // été.txt, made in UTF-8 on the host
    ASSERT_NE(created, HFILE_ERROR);
    _lclose(created);
    EXPECT_TRUE(std::filesystem::exists(on_c("Bad/\xC3\x84rger/\xC3\xA9t\xC3\xA9.txt")));
}
