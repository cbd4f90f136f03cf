// The installer's copy and notes steps inside one headless platform, over an owner window
// that reads and answers every box and dialog that comes up.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "install_files.h"
#include "installer/installer.h"
#include "tests/support/headless.h"

namespace {

using namespace install_test;

struct SeenWindow {
    std::string caption;
    std::string text;   // a message box's text
    std::string notes;  // the notes field
    int progress_pixels = 0;  // of the progress line's colours where it starts
};

// One per test: the owner window's procedure reaches it through `current`.
class InstallerTest : public ::testing::Test {
protected:
    void SetUp() override {
        current = this;
        gInstaller = InstallerState{};
        gInstaller.instance = RegisterModuleResources(&kModuleResources);
        WNDCLASS ownerClass = {};
        ownerClass.lpfnWndProc = OwnerProcedure;
        ownerClass.hInstance = gInstaller.instance;
        ownerClass.hbrBackground = (HBRUSH)GetStockObject(BLACK_BRUSH);
        ownerClass.lpszClassName = "InstallerTestOwner";
        ASSERT_TRUE(RegisterClass(&ownerClass));
        owner_ = CreateWindow("InstallerTestOwner", "", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, 0, 0,
                              gInstaller.instance, nullptr);
        ASSERT_NE(owner_, 0);
        SetTimer(owner_, 1, 20, nullptr);
        std::filesystem::create_directories(Host("SOURCE"));
        ASSERT_EQ(DosChangeDirectory("C:\\SOURCE"), DOS_OK);
        GetWindowsDirectory(nullptr, 0);  // C:\WINDOWS exists from here on
    }
    void TearDown() override {
        KillTimer(owner_, 1);
        DestroyWindow(owner_);
        UnregisterClass("InstallerTestOwner", gInstaller.instance);
        platform_.expect_no_leaks();
        EXPECT_TRUE(platform_.problems().empty());
        current = nullptr;
    }

    std::string Host(const std::string& onDriveC) const { return platform_.prefix() + "/drive_c/" + onDriveC; }
    static LRESULT OwnerProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_TIMER && current) current->Answer();
        if (message == WM_PAINT) {  // as the backdrop does, whether erased or not
            PAINTSTRUCT paint;
            HDC dc = BeginPaint(window, &paint);
            FillRect(dc, &paint.rcPaint, (HBRUSH)GetStockObject(BLACK_BRUSH));
            EndPaint(window, &paint);
            return 0;
        }
        return DefWindowProc(window, message, wParam, lParam);
    }
    // Reads whatever waits in front of the owner and closes it with OK.
    void Answer() {
        HWND active = GetActiveWindow();
        if (!active || active == owner_) return;
        SeenWindow seen;
        char text[1024] = "";
        GetWindowText(active, text, sizeof text);
        seen.caption = text;
        text[0] = 0;
        GetDlgItemText(active, -1, text, sizeof text);
        seen.text = text;
        std::vector<char> notes(80000, 0);
        GetDlgItemText(active, kNotesField, notes.data(), (int)notes.size());
        seen.notes = notes.data();
        seen.progress_pixels = ProgressPixels(0xFF0000) + ProgressPixels(0x00FF00);
        seen_.push_back(seen);
        PostMessage(active, WM_COMMAND, IDOK, 0);
    }

    // Pixels of this colour where the progress line starts: 5 % in, around half the height.
    int ProgressPixels(uint32_t rgb) const {
        int count = 0;
        for (int x = 32; x < 100; ++x)
            for (int y = 216; y < 264; ++y) count += platform_.pixel(x, y) == rgb;
        return count;
    }

    static InstallerTest* current;
    glim::testing::HeadlessPlatform platform_{640, 480, 24};
    HWND owner_ = 0;
    std::vector<SeenWindow> seen_;
};
InstallerTest* InstallerTest::current = nullptr;

std::string Pattern(size_t size) {
    std::string bytes(size, 0);
    for (size_t i = 0; i < size; ++i) bytes[i] = char((i * 131 + i / 251) & 0xFF);
    return bytes;
}

TEST(CleanWindowsPath, KeepsTheFirstCharacterAndDropsEveryLaterBlank) {
    struct Case {
        const char* typed;
        const char* path;
    } cases[] = {
        {"C:\\  Windows", "C:\\Windows"},
        {"C :\\ WIN DOWS ", "C:\\WINDOWS"},
        {" C:\\WINDOWS", " C:\\WINDOWS"},
        {"  ", " "},
        {"", ""},
        {"D:\\W", "D:\\W"},
    };
    for (const Case& c : cases) {
        char path[kPathFieldRoom + 1];
        std::memset(path, 'x', sizeof path - 1);  // what an earlier, longer path left
        path[sizeof path - 1] = 0;
        CleanWindowsPath(c.typed, path);
        EXPECT_STREQ(path, c.path) << c.typed;
    }
}

TEST_F(InstallerTest, CopiesAreExactWithTheSourcesTimeWhateverTheSize) {
    // Around the 32767-byte read: none, one, one full read, one more, several reads.
    for (size_t size : {size_t(0), size_t(1), size_t(32766), size_t(32767), size_t(32768), size_t(65535),
                        size_t(100000)}) {
        SCOPED_TRACE(size);
        std::string bytes = Pattern(size);
        WriteSource(Host("SOURCE/glimview.scr"), bytes);
        Write(Host("WINDOWS/glimview.scr"), std::string(size + 5000, 'o'));  // an older, longer copy
        EXPECT_EQ(CopyInstallFile(kSaverFile, "C:\\WINDOWS\\glimview.scr", owner_), 1);
        EXPECT_EQ(Read(Host("WINDOWS/glimview.scr")), bytes);
        EXPECT_EQ(ModifiedTime(Host("WINDOWS/glimview.scr")), SourceTime());
        // The progress line was drawn over again in its green background, then given back
        // to the window to repaint.
        EXPECT_GT(ProgressPixels(0x00FF00), 200);
        EXPECT_EQ(ProgressPixels(0xFF0000), 0);
        platform_.run_frames(2);
        EXPECT_EQ(ProgressPixels(0x00FF00), 0);
    }
    EXPECT_TRUE(seen_.empty());  // no message on success
}

TEST_F(InstallerTest, AFailedCopySaysWhichCallFailedAndOnWhat) {
    Write(Host("SOURCE/glimhelp.hlp"), "help");
    struct Case {
        const char* source;
        const char* destination;
        const char* text;
        const char* caption;
    } cases[] = {
        {kSaverFile, "C:\\WINDOWS\\glimview.scr", "An error has occurred \nopening glimview.scr", "_lopen Error"},
        {kHelpFile, "C:\\NOWHERE\\glimhelp.hlp", "An error has occurred \ncreating C:\\NOWHERE\\glimhelp.hlp",
         "_lcreat Error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        seen_.clear();
        EXPECT_EQ(CopyInstallFile(c.source, c.destination, owner_), 0);
        ASSERT_EQ(seen_.size(), 1u);
        EXPECT_EQ(seen_[0].text, c.text);
        EXPECT_EQ(seen_[0].caption, c.caption);
        EXPECT_EQ(seen_[0].progress_pixels, 0);  // the window repainted under the box
    }
    EXPECT_FALSE(std::filesystem::exists(Host("WINDOWS/glimview.scr")));
}

TEST_F(InstallerTest, TheNotesShowTheFileOrSayWhyNot) {
    const std::string twoLines = "First line.\r\nSecond line.\r\n", empty;
    std::string longNotes = Pattern(70000);
    for (char& c : longNotes) c = char('a' + (unsigned char)c % 26);
    struct Case {
        const char* name;
        const std::string* content;  // null: no dirig.txt
        std::string shown;
        const char* message;
    } cases[] = {
        {"two lines", &twoLines, twoLines, nullptr},
        {"empty", &empty, "", nullptr},
        {"longer than 16 bits can count: its first 4464 bytes", &longNotes, longNotes.substr(0, 70000 - 65536),
         nullptr},
        {"missing", nullptr, "", "Couldn't open dirig.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(Host("SOURCE/dirig.txt"));
        if (c.content) Write(Host("SOURCE/dirig.txt"), *c.content);
        seen_.clear();
        ShowInstallNotes(owner_);
        ASSERT_EQ(seen_.size(), 1u);
        if (c.message) {
            EXPECT_EQ(seen_[0].text, c.message);
            EXPECT_EQ(seen_[0].caption, "Error");  // the system's own caption
        } else {
            EXPECT_EQ(seen_[0].caption, "Glimmerframes Installation");
            EXPECT_EQ(seen_[0].notes, c.shown);
        }
    }
}

}  // namespace
