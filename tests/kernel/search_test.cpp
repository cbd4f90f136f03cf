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
    for (const char* name : {"b.bmp", "A.BMP", "photo.final.Bmp", "c.bmpx", "d.jpg", "README", "x.b"}) {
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
        {"*.*", {"A.BMP", "README", "b.bmp", "c.bmpx", "d.jpg", "photo.final.Bmp", "x.b"}},
        {"a.bmp", {"A.BMP"}},
        {"*.gif", {}},
        {"C:\\pics\\*.JPG", {"d.jpg"}},
        {"c:*.jpg", {"d.jpg"}},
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
