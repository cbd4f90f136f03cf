// The Open File dialog on its own template: listing, navigation by keyboard and mouse, the
// checks on OK with their messages, the hook's view of the messages, and the full path.
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <fstream>

#include "dialog_session.h"
#include "kernel/paths.h"

using namespace dialog_test;

namespace {

// Runs GetOpenFileName against real host files and checks its lists, its messages and the path it
// returns. make_pictures lays out C:\PICS, an OpenRun holds the request with its buffer and hook,
// and the session's steps act as the user once open has started the dialog. The ids here name the
// controls that the steps read and work. Message boxes are answered inside the hook, so a step
// need not deal with them; their texts are kept for checks after the dialog has closed.
enum : int { kFileName = 1152, kFileList = 1120, kDirText = 1088, kDirList = 1121, kTypes = 1136, kDrives = 1137 };

// A long name beyond ASCII: UTF-8 on the host, the programs' code page in the dialog.
const char kLongHostName[] = "Ein langer Name f\xC3\xBCr ein Bild vom Sommer.bmp";
const char kLongName[] = "Ein langer Name f\xFCr ein Bild vom Sommer.bmp";
// Pairs of label and pattern, each ended by a null; the last written null and the literal's own
// one form the empty string that ends the list. A pattern may hold several masks separated by
// semicolons. The request counts the pairs from 1, so 3 means " Both".
const char kFilter[] = " (*.BMP)\0*.BMP\0 (*.JPG)\0*.JPG\0 Both\0*.BMP;*.JPG\0";

// C:\PICS with pictures, a hidden one, a text file and a subdirectory.
void make_pictures() {
    std::string root;
    ASSERT_TRUE(glim::kernel::resolve_path("C:\\", root, true));
    std::string pics = root + "/PICS";
    mkdir(pics.c_str(), 0755);
    mkdir((pics + "/sub").c_str(), 0755);
    // The subdirectory must already exist here, as opening "sub/deep.bmp" for writing does not
    // create it. The name that starts with a dot is the hidden file.
    for (std::string name : {"cat.jpg", "DOG.BMP", ".hidden.bmp", "notes.txt", "sub/deep.bmp"})
        std::ofstream(pics + "/" + name) << "x";
    std::ofstream(pics + "/" + kLongHostName) << "x";
}

// One run of GetOpenFileName with a hook that records what it sees and answers message
// boxes, keeping their texts.
struct OpenRun {
    // The request points at this buffer and the dialog writes the path into it, so an OpenRun has
    // to stay where it was constructed; a copy would still point into the first one.
    char file[128] = "";
    OPENFILENAME request{};
    std::vector<UINT> hook_messages;
    std::vector<std::string> boxes;
    LPARAM init_param = 0;
    // Set when the hook sees IDOK while the buffer does not yet begin with the capital C of a
    // returned path. It proves that the hook is called before the dialog acts on OK.
    bool ok_seen_before_path = false;

    OpenRun(const char* initial_dir, const char* initial_file, DWORD filter_index) {
        // Copies at most 127 characters into a zeroed buffer, so the text stays terminated.
        std::strncpy(file, initial_file, sizeof file - 1);
        // The record size that the dialog accepts; the test of bad records shows 64 being refused.
        request.lStructSize = 72;
        request.lpstrFilter = kFilter;
        request.nFilterIndex = filter_index;
        request.lpstrFile = file;
        request.nMaxFile = sizeof file;
        request.lpstrInitialDir = initial_dir;
        request.lpstrTitle = "Pick One";
        request.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_ENABLEHOOK;
        request.lpfnHook = hook;
    }

    // The hook is a plain function without a pointer to its run, so the run in progress is found
    // here. Two runs cannot overlap.
    static OpenRun* current;
    static UINT hook(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
        OpenRun& run = *current;
        run.hook_messages.push_back(message);
        if (message == WM_INITDIALOG) run.init_param = lParam;
        if (message == WM_COMMAND && wParam == IDOK && run.file[0] != 'C') run.ok_seen_before_path = true;
        // While a message box is up, the dialog that owns it gets WM_ENTERIDLE with the box's
        // handle in the low word. The text is read from the item with id -1 before OK is sent,
        // because the box is gone afterwards.
        if (message == WM_ENTERIDLE) {
            HWND box = (HWND)LOWORD(lParam);
            char text[256] = "";
            GetDlgItemText(box, -1, text, sizeof text);
            run.boxes.push_back(text);
            SendMessage(box, WM_COMMAND, IDOK, 0);
        }
        // Zero tells the dialog to go on and handle the message itself; the hook merely watches.
        return 0;
    }

    // current must be set before the call, since the hook runs inside it, and is cleared when no
    // hook call can follow. The steps have to be queued before open, which returns when the dialog
    // is closed.
    BOOL open(DialogSession& session) {
        current = this;
        request.hwndOwner = session.owner();
        BOOL result = GetOpenFileName(&request);
        current = nullptr;
        return result;
    }
};
OpenRun* OpenRun::current = nullptr;

// Joins the entries with "|" so that content and order are checked in one comparison, as in
// "[..]|[sub]". An empty list gives an empty string.
std::string list_entries(HWND dialog, int id) {
    std::string all;
    int count = (int)SendDlgItemMessage(dialog, id, LB_GETCOUNT, 0, 0);
    for (int i = 0; i < count; ++i) {
        char text[128] = "";
        SendDlgItemMessage(dialog, id, LB_GETTEXT, (WPARAM)i, PointerParam(text));
        all += std::string(i ? "|" : "") + text;
    }
    return all;
}

std::string text_of(HWND dialog, int id) {
    char text[128] = "";
    GetDlgItemText(dialog, id, text, sizeof text);
    return text;
}

// The caller passes the message that fits the control, LB_GETTEXT for a list box or CB_GETLBTEXT
// for a combo box. An entry must fit in 64 bytes with its terminator.
std::string entry_of(HWND dialog, int id, UINT message, int index) {
    char text[64] = "";
    SendDlgItemMessage(dialog, id, message, (WPARAM)index, PointerParam(text));
    return text;
}

}  // namespace

TEST(OpenFileDialog, ListsTheFilterAndReturnsTheFileChosenInTheListByKeyboard) {
    glim::testing::HeadlessPlatform platform;
    make_pictures();
    DialogSession session(platform);
    OpenRun run("C:\\PICS", "", 3);
    session.then([&](HWND dialog) {
        char title[32];
        GetWindowText(dialog, title, sizeof title);
        EXPECT_STREQ(title, "Pick One");
        // Hidden files, other types and directories stay out of the file list.
        EXPECT_EQ(list_entries(dialog, kFileList), std::string("cat.jpg|DOG.BMP|") + kLongName);
        EXPECT_EQ(list_entries(dialog, kDirList), "[..]|[sub]");
        EXPECT_EQ(text_of(dialog, kDirText), "c:\\pics");
        EXPECT_EQ(text_of(dialog, kFileName), "*.BMP;*.JPG");
        // The combo counts from 0 and nFilterIndex from 1, so filter 3 is entry 2.
        EXPECT_EQ(SendDlgItemMessage(dialog, kTypes, CB_GETCURSEL, 0, 0), 2);
        EXPECT_EQ(entry_of(dialog, kTypes, CB_GETLBTEXT, 2), " Both");
        int drive = (int)SendDlgItemMessage(dialog, kDrives, CB_GETCURSEL, 0, 0);
        EXPECT_EQ(entry_of(dialog, kDrives, CB_GETLBTEXT, drive), "c:");
        EXPECT_EQ(GetFocus(), GetDlgItem(dialog, kFileName));
        platform.key(VK_TAB);  // to the file list
        // End selects the last of the three files, the long name. The next step finds it in the
        // name field, which shows that the selection was copied there before Enter confirms it.
        platform.key(VK_END);
    });
    session.then([&](HWND dialog) {
        EXPECT_EQ(text_of(dialog, kFileName), kLongName);
        platform.key(VK_RETURN);
    });
    EXPECT_TRUE(run.open(session));
    EXPECT_EQ(std::string(run.file), std::string("C:\\PICS\\") + kLongName);
    // "C:\PICS\" has eight characters, so the name starts at offset 8.
    EXPECT_EQ(run.request.nFileOffset, 8);
    // The offset of the letters after the dot. The path has 8 + 43 = 51 characters, so "bmp"
    // starts at 48.
    EXPECT_EQ(run.request.nFileExtension, std::strlen(run.file) - 3);
    EXPECT_EQ(run.request.nFilterIndex, 3u);
    // WM_INITDIALOG hands the hook the caller's own record, not a copy of it.
    EXPECT_EQ(ParamPointer(run.init_param), &run.request);
    EXPECT_TRUE(run.ok_seen_before_path);
    EXPECT_TRUE(run.boxes.empty());
    EXPECT_EQ(CommDlgExtendedError(), 0u);
}

// What is typed into the name field and confirmed with Enter, starting in C:\ on "*.bmp".
struct TypedCase {
    const char* typed;
    BOOL result;
    const char* path;       // returned, when the result is TRUE
    const char* box;        // the start of the message shown, or ""
    const char* directory;  // the directory shown afterwards, while the dialog stays
    const char* files;      // the file list afterwards
};

// GoogleTest finds this function by its name and prints a row as the typed text; without it a
// failing row would be shown as raw bytes.
void PrintTo(const TypedCase& c, std::ostream* os) { *os << '"' << c.typed << '"'; }

class TypedName : public ::testing::TestWithParam<TypedCase> {};

// Each row types a name, presses Enter and, if the dialog stays, reads the directory and file list
// before Escape closes it. A row that expects FALSE gets it from that Escape, not from the Enter.
TEST_P(TypedName, ChangesTheFilterOrDirectoryOrChecksAndReturnsTheFile) {
    const TypedCase& c = GetParam();
    glim::testing::HeadlessPlatform platform;
    make_pictures();
    DialogSession session(platform);
    OpenRun run("c:\\", "*.bmp", 1);
    session.then([&](HWND dialog) {
        EXPECT_EQ(text_of(dialog, kFileName), "*.bmp");
        platform.type(c.typed);  // replaces the selected pattern
        platform.key(VK_RETURN);
    });
    session.then([&](HWND dialog) {
        EXPECT_EQ(text_of(dialog, kDirText), c.directory);
        EXPECT_EQ(list_entries(dialog, kFileList), c.files);
        platform.key(VK_ESCAPE);
    });
    EXPECT_EQ(run.open(session), c.result);
    if (c.result) { EXPECT_STREQ(run.file, c.path); }
    if (*c.box) {
        // Exactly one box is expected. rfind with position 0 can match only at the very start, so
        // the row's text is compared as a prefix and the rest of the message is left open.
        ASSERT_EQ(run.boxes.size(), 1u);
        EXPECT_EQ(run.boxes[0].rfind(c.box, 0), 0u) << run.boxes[0];
    } else {
        EXPECT_TRUE(run.boxes.empty());
    }
}

// A directory is entered, a pattern changes both directory and filter, and a file name is checked
// and returned. The returned path has its directory resolved, so "pics\sub\..\dog.bmp" becomes
// "C:\PICS\dog.bmp", but the file's name keeps the case it was typed in. Names need not be in the
// list: a hidden file and a JPG under the BMP filter are accepted. After an error the dialog stays
// in c:\, whose file list is empty.
INSTANTIATE_TEST_SUITE_P(
    OpenFileDialog, TypedName,
    ::testing::Values(
        TypedCase{"pics", FALSE, "", "", "c:\\pics", "DOG.BMP|Ein langer Name f\xFCr ein Bild vom Sommer.bmp"},
        TypedCase{"pics\\*.JPG", FALSE, "", "", "c:\\pics", "cat.jpg"},
        TypedCase{"pics\\sub\\..\\dog.bmp", TRUE, "C:\\PICS\\dog.bmp", "", "", ""},
        TypedCase{"C:\\PICS\\CAT.JPG", TRUE, "C:\\PICS\\CAT.JPG", "", "", ""},
        TypedCase{"pics\\missing.bmp", FALSE, "", "C:\\PICS\\missing.bmp\nFile not found.", "c:\\", ""},
        TypedCase{"pics\\.hidden.bmp", TRUE, "C:\\PICS\\.hidden.bmp", "", "", ""},
        TypedCase{"nowhere\\cat.jpg", FALSE, "", "nowhere\\\nPath does not exist.", "c:\\", ""},
        TypedCase{"pics\\sub", FALSE, "", "", "c:\\pics\\sub", "deep.bmp"}));

TEST(OpenFileDialog, MouseEntersTheParentDirectoryAndCancelReturnsNothing) {
    glim::testing::HeadlessPlatform platform;
    make_pictures();
    DialogSession session(platform);
    OpenRun run("C:\\PICS", "", 1);
    // Presets the name field and doubles as a marker: Cancel must leave the buffer as it was.
    std::strcpy(run.file, "cat.jpg");
    session.then([&](HWND dialog) {
        EXPECT_EQ(text_of(dialog, kFileName), "cat.jpg");
        EXPECT_EQ(list_entries(dialog, kFileList), std::string("DOG.BMP|") + kLongName);
        RECT r;
        GetWindowRect(GetDlgItem(dialog, kDirList), &r);
        // Two clicks on the same spot make the double click that enters a directory; the first
        // alone just selects the entry.
        platform.click(r.left + 10, r.top + 4);  // "[..]"
        platform.click(r.left + 10, r.top + 4);
    });
    session.then([&](HWND dialog) {
        EXPECT_EQ(text_of(dialog, kDirText), "c:\\");
        // Entering a directory replaces the preset file name by the pattern of the current filter.
        EXPECT_EQ(text_of(dialog, kFileName), "*.BMP");
        SetFocus(GetDlgItem(dialog, kTypes));
        // The arrow changes the selection of the closed combo, which is enough to switch the
        // filter without a click on OK.
        platform.key(VK_DOWN);  // " (*.JPG)"
    });
    session.then([&](HWND dialog) {
        EXPECT_EQ(text_of(dialog, kFileName), "*.JPG");
        RECT r;
        GetWindowRect(GetDlgItem(dialog, IDCANCEL), &r);
        platform.click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    });
    EXPECT_FALSE(run.open(session));
    // The directory and filter were changed meanwhile, yet none of that reaches the caller's
    // buffer.
    EXPECT_STREQ(run.file, "cat.jpg");
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    // The double click, the filter and Cancel all reached the hook.
    EXPECT_GE(std::count(run.hook_messages.begin(), run.hook_messages.end(), (UINT)WM_COMMAND), 3);
}

// Z: is the host's root; each drive keeps its own current directory, as DOS does.
TEST(OpenFileDialog, AnotherDriveOpensInItsCurrentDirectoryAndTheFirstKeepsItsOwn) {
    glim::testing::HeadlessPlatform platform;
    make_pictures();
    DialogSession session(platform);
    OpenRun run("C:\\PICS", "", 1);
    session.then([&](HWND dialog) {
        EXPECT_EQ(SendDlgItemMessage(dialog, kDrives, CB_GETCOUNT, 0, 0), 2);
        EXPECT_EQ(entry_of(dialog, kDrives, CB_GETLBTEXT, 0), "c:");
        EXPECT_EQ(entry_of(dialog, kDrives, CB_GETLBTEXT, 1), "z:");
        SetFocus(GetDlgItem(dialog, kDrives));
        // Moves from "c:" to "z:", and the dialog changes drives at once.
        platform.key(VK_DOWN);
    });
    session.then([&](HWND dialog) {
        EXPECT_EQ(text_of(dialog, kDirText), "z:\\");
        // Looks for one known directory, because the rest of the host's root differs from machine
        // to machine.
        EXPECT_NE(list_entries(dialog, kDirList).find("[tmp]"), std::string::npos);
        platform.key(VK_UP);
    });
    session.then([&](HWND dialog) {
        // Going back to c: ends in the directory left there, c:\pics, and not in the drive's root.
        EXPECT_EQ(text_of(dialog, kDirText), "c:\\pics");
        EXPECT_EQ(list_entries(dialog, kFileList), std::string("DOG.BMP|") + kLongName);
        platform.key(VK_ESCAPE);
    });
    EXPECT_FALSE(run.open(session));
    EXPECT_TRUE(run.boxes.empty());
    EXPECT_EQ(CommDlgExtendedError(), 0u);
}

TEST(OpenFileDialog, RefusesABadRecordOrAMissingTemplate) {
    glim::testing::HeadlessPlatform platform;
    char file[16] = "";
    OPENFILENAME request{};
    request.lpstrFile = file;
    request.nMaxFile = sizeof file;
    // The record is repaired one field at a time, so each call gets past the previous check and
    // fails on the next: first the size, then the hook, then the template.
    request.lStructSize = 64;
    EXPECT_FALSE(GetOpenFileName(&request));
    EXPECT_EQ(CommDlgExtendedError(), (DWORD)CDERR_STRUCTSIZE);
    request.lStructSize = 72;
    // The flag promises a hook, but lpfnHook is still null.
    request.Flags = OFN_ENABLEHOOK;
    EXPECT_FALSE(GetOpenFileName(&request));
    EXPECT_EQ(CommDlgExtendedError(), (DWORD)CDERR_NOHOOK);
    // Replaces the hook flag, so the missing hook no longer matters and the search for the
    // template is reached.
    request.Flags = OFN_ENABLETEMPLATE;
    request.hInstance = test_instance();
    request.lpTemplateName = "NOSUCHDLG";
    EXPECT_FALSE(GetOpenFileName(&request));
    EXPECT_EQ(CommDlgExtendedError(), (DWORD)CDERR_FINDRESFAILURE);
    // The three refused calls must not leave any object behind.
    platform.expect_no_leaks();
}

TEST(OpenFileDialog, RefusesAHostNameThatNoDosPathCanHold) {
    glim::testing::HeadlessPlatform platform;
    std::string root;
    ASSERT_TRUE(glim::kernel::resolve_path("C:\\", root, true));
    // The host allows a line break in a file name, while a DOS path does not.
    std::ofstream(root + "/two\nlines.bmp") << "x";
    DialogSession session(platform);
    OpenRun run("C:\\", "*.bmp", 1);
    session.then([&](HWND dialog) {
        EXPECT_EQ(list_entries(dialog, kFileList), "two\nlines.bmp");
        // Tab goes to the file list, Home selects its single entry and Enter confirms it, so the
        // name comes from the list and is not typed.
        platform.key(VK_TAB);
        platform.key(VK_HOME);
        platform.key(VK_RETURN);
    });
    // The refusal leaves the dialog open, so Escape is needed to end it, and open then returns
    // FALSE.
    session.then([&](HWND dialog) { platform.key(VK_ESCAPE); });
    EXPECT_FALSE(run.open(session));
    ASSERT_EQ(run.boxes.size(), 1u);
    EXPECT_EQ(run.boxes[0], "The file name is not valid.");
}
