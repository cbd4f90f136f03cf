// List boxes and combo boxes: items, selection by keys and mouse, their notifications, the
// drop-down list, and directory listings through the DOS search.
#include <sys/stat.h>

#include <algorithm>
#include <fstream>

#include "dialog_session.h"
#include "kernel/paths.h"

using namespace dialog_test;

namespace {

// Fills list and combo boxes, works them with keys, clicks and messages, and compares the
// resulting selection with the notifications that reached the dialog. Items are added in on_init,
// before the first step runs, and input sent in one step is judged in a later one. Window
// positions and handles found in one step are kept in variables outside the lambdas for the steps
// that follow. The directory test builds real host files first and reads them back through DOS
// paths.
void add_items(HWND dialog, int id, UINT message, std::initializer_list<const char*> items) {
    for (const char* item : items) SendDlgItemMessage(dialog, id, message, 0, PointerParam(item));
}

// LB_GETTEXT is given no buffer size, so an item must fit in 63 characters and the terminator. The
// buffer starts out empty, so a call that writes nothing yields an empty string.
std::string list_text(HWND dialog, int id, int index) {
    char buffer[64] = "";
    SendDlgItemMessage(dialog, id, LB_GETTEXT, (WPARAM)index, PointerParam(buffer));
    return buffer;
}

}  // namespace

TEST(ListBox, SortedItemsFindAndSelectionNotifications) {
    glim::testing::HeadlessPlatform platform;
    DialogSession session(platform);
    session.on_init = [](HWND dialog) {
        // The order of adding differs from the sorted order on purpose of the checks below:
        // sorting without regard to case gives Apple 0, banana 1, cherry 2, date 3, fig 4 and pear
        // 5.
        add_items(dialog, kList, LB_ADDSTRING, {"pear", "Apple", "fig", "banana", "cherry", "date"});
        return TRUE;
    };
    session.then([&](HWND dialog) {
        EXPECT_EQ(SendDlgItemMessage(dialog, kList, LB_GETCOUNT, 0, 0), 6);
        EXPECT_EQ(list_text(dialog, kList, 0), "Apple");
        EXPECT_EQ(list_text(dialog, kList, 5), "pear");
        // A start index of -1 searches from the top. The match is on the beginning of the item and
        // ignores case, so "F" finds "fig" at 4.
        EXPECT_EQ(SendDlgItemMessage(dialog, kList, LB_FINDSTRING, (WPARAM)-1, PointerParam("F")), 4);
        EXPECT_EQ(SendDlgItemMessage(dialog, kList, LB_FINDSTRING, (WPARAM)-1, PointerParam("kiwi")), LB_ERR);
        EXPECT_EQ(SendDlgItemMessage(dialog, kList, LB_GETCURSEL, 0, 0), LB_ERR);
        // Index 9 lies beyond the last item, 5, so the call answers LB_ERR.
        EXPECT_EQ(SendDlgItemMessage(dialog, kList, LB_SETCURSEL, 9, 0), LB_ERR);
        SendDlgItemMessage(dialog, kList, LB_SETCURSEL, 1, 0);  // set by the program: no notification
        EXPECT_EQ(session.count(WM_COMMAND, kList, LBN_SELCHANGE), 0);
        SetFocus(GetDlgItem(dialog, kList));
        // From index 1 the two Downs select 2 and 3, and the typed letter jumps to "pear" at 5.
        platform.key(VK_DOWN);
        platform.key(VK_DOWN);
        platform.type("p");  // the next item starting with p
    });
    session.then([&](HWND dialog) {
        EXPECT_EQ(SendDlgItemMessage(dialog, kList, LB_GETCURSEL, 0, 0), 5);
        // One notification for each of the three keys and none for LB_SETCURSEL. The count is
        // taken before the clicks below, which change the selection again.
        EXPECT_EQ(session.count(WM_COMMAND, kList, LBN_SELCHANGE), 3);
        // The first item's row, clicked twice in a row: a double click.
        SendDlgItemMessage(dialog, kList, LB_SETCURSEL, 0, 0);  // scrolls back to the top
        RECT r;
        GetWindowRect(GetDlgItem(dialog, kList), &r);
        platform.click(r.left + 10, r.top + 4);
        platform.click(r.left + 10, r.top + 4);
    });
    session.then([&](HWND dialog) {
        EXPECT_EQ(SendDlgItemMessage(dialog, kList, LB_GETCURSEL, 0, 0), 0);
        EXPECT_EQ(session.count(WM_COMMAND, kList, LBN_DBLCLK), 1);
        // Emptying the list also drops the selection, so LB_GETCURSEL goes from 0 to LB_ERR.
        SendDlgItemMessage(dialog, kList, LB_RESETCONTENT, 0, 0);
        EXPECT_EQ(SendDlgItemMessage(dialog, kList, LB_GETCOUNT, 0, 0), 0);
        EXPECT_EQ(SendDlgItemMessage(dialog, kList, LB_GETCURSEL, 0, 0), LB_ERR);
        EndDialog(dialog, 0);
    });
    session.run("TESTDLG");
}

TEST(ComboBox, DropDownListOpensOnClickAndClosesOnChoice) {
    glim::testing::HeadlessPlatform platform;
    DialogSession session(platform);
    session.on_init = [](HWND dialog) {
        add_items(dialog, kDropList, CB_ADDSTRING, {"Traverse", "Billiard Style", "Simple Viewer"});
        SendDlgItemMessage(dialog, kDropList, CB_SETCURSEL, 0, 0);
        return TRUE;
    };
    // These positions, and the popup handle below, are shared by several steps through reference
    // captures, so they live outside the lambdas until run returns.
    RECT combo{};
    POINT below{};
    session.then([&](HWND dialog) {
        GetWindowRect(GetDlgItem(dialog, kDropList), &combo);
        // A point four pixels under the closed combo, where the list will open. The coordinates
        // are computed as int and need the casts because braces do not allow an implicit narrowing
        // to the 16-bit fields.
        below = POINT{(int16_t)((combo.left + combo.right) / 2), (int16_t)(combo.bottom + 4)};
        platform.click((combo.left + combo.right) / 2, (combo.top + combo.bottom) / 2);
    });
    HWND popup = 0;
    session.then([&](HWND dialog) {
        // No handle of the drop-down list is handed out here, so the list is found as the window
        // now covering that point. Had it not opened, the point would not belong to a visible
        // popup.
        popup = WindowFromPoint(below);
        EXPECT_NE(popup, dialog);
        EXPECT_FALSE(GetWindowLong(popup, GWL_STYLE) & WS_CHILD) << "the list is a popup";
        EXPECT_TRUE(IsWindowVisible(popup));
        RECT list;
        GetWindowRect(popup, &list);
        // Takes off one border line at the top and one at the bottom and shares the rest among the
        // three items. A list 50 pixels high gives 16 for each, so the click goes to 1 + 16 + 8 =
        // 25 below its top, the middle of the second row.
        int item = (list.bottom - list.top - 2) / 3;
        platform.click(below.x, list.top + 1 + item + item / 2);  // the second item
    });
    session.then([&](HWND dialog) {
        EXPECT_FALSE(IsWindowVisible(popup));
        EXPECT_EQ(SendDlgItemMessage(dialog, kDropList, CB_GETCURSEL, 0, 0), 1);
        EXPECT_EQ(session.count(WM_COMMAND, kDropList, CBN_SELCHANGE), 1);
        char text[32] = "";
        SendDlgItemMessage(dialog, kDropList, CB_GETLBTEXT, 1, PointerParam(text));
        EXPECT_STREQ(text, "Billiard Style");
        // The keyboard: Alt+Down opens, Down moves, Enter closes without ending the dialog.
        platform.key_down(VK_MENU);
        // Down is pressed while Alt is held, so it opens the list; without Alt it would move the
        // selection. Alt is released before the next step so that its plain Down does move.
        platform.key(VK_DOWN);
        platform.key_up(VK_MENU);
    });
    session.then([&](HWND dialog) {
        // The handle from the first opening is tested again, so this relies on the combo showing
        // the same window each time it drops down.
        EXPECT_TRUE(IsWindowVisible(popup));
        platform.key(VK_DOWN);
        // Down moves from item 1 to item 2, and Enter accepts it and closes the list.
        platform.key(VK_RETURN);
    });
    session.then([&](HWND dialog) {
        EXPECT_FALSE(IsWindowVisible(popup));
        EXPECT_EQ(SendDlgItemMessage(dialog, kDropList, CB_GETCURSEL, 0, 0), 2);
        EXPECT_EQ(session.count(WM_COMMAND, kDropList, CBN_SELCHANGE), 2);
        EXPECT_EQ(SendDlgItemMessage(dialog, kDropList, CB_GETCOUNT, 0, 0), 3);
        SendDlgItemMessage(dialog, kDropList, CB_RESETCONTENT, 0, 0);
        EXPECT_EQ(SendDlgItemMessage(dialog, kDropList, CB_GETCOUNT, 0, 0), 0);
        EndDialog(dialog, 7);
    });
    // The 7 comes from the last step, which shows that Enter in the open list did not press the
    // dialog's default button.
    EXPECT_EQ(session.run("TESTDLG"), 7);
}

// The dropped list takes whole rows of the template's height: with more entries than fit,
// its last row shows an entry, not a strip of white.
TEST(ComboBox, ADroppedListTakesWholeRows) {
    glim::testing::HeadlessPlatform platform;
    DialogSession session(platform);
    int row_height = 0;
    auto dropped_height = [&](HWND dialog) {
        SendDlgItemMessage(dialog, kDropList, CB_SHOWDROPDOWN, TRUE, 0);
        RECT combo, list;
        GetWindowRect(GetDlgItem(dialog, kDropList), &combo);
        GetWindowRect(WindowFromPoint(POINT{(int16_t)(combo.left + 4), (int16_t)(combo.bottom + 2)}), &list);
        SendDlgItemMessage(dialog, kDropList, CB_SHOWDROPDOWN, FALSE, 0);
        return list.bottom - list.top - 2;  // inside its one-pixel frame
    };
    session.then([&](HWND dialog) {
        add_items(dialog, kDropList, CB_ADDSTRING, {"one"});
        row_height = dropped_height(dialog);
        ASSERT_GT(row_height, 8);
        for (int i = 0; i < 30; ++i) add_items(dialog, kDropList, CB_ADDSTRING, {"more"});
        int height = dropped_height(dialog);
        EXPECT_EQ(height % row_height, 0) << height << " is no whole number of " << row_height << "-pixel rows";
        EXPECT_GE(height, 2 * row_height);
        EndDialog(dialog, 7);
    });
    EXPECT_EQ(session.run("TESTDLG"), 7);
}

TEST(ComboBox, SimpleComboShowsTheChosenItemInItsField) {
    glim::testing::HeadlessPlatform platform;
    DialogSession session(platform);
    session.on_init = [](HWND dialog) {
        add_items(dialog, kSimpleCombo, CB_ADDSTRING, {" (*.BMP)", " (*.JPG)", " (*.GIF)"});
        return TRUE;
    };
    session.then([&](HWND dialog) {
        // Index 2 is the third item added, so this combo keeps the order of adding; sorted, "
        // (*.JPG)" would be there.
        SendDlgItemMessage(dialog, kSimpleCombo, CB_SETCURSEL, 2, 0);
        char text[32] = "";
        GetDlgItemText(dialog, kSimpleCombo, text, sizeof text);
        EXPECT_STREQ(text, " (*.GIF)");
        SetFocus(GetDlgItem(dialog, kSimpleCombo));
    });
    session.then([&](HWND dialog) {
        // The focus went to the combo's own field, which still counts as the combo.
        HWND focus = GetFocus();
        EXPECT_EQ(GetParent(focus), GetDlgItem(dialog, kSimpleCombo));
        // Tab is pressed inside the inner field and must leave the combo as a whole, going on to
        // kNotes.
        platform.key(VK_TAB);
    });
    session.then([&](HWND dialog) {
        EXPECT_EQ(GetDlgCtrlID(GetFocus()), kNotes);
        EndDialog(dialog, 0);
    });
    session.run("TESTDLG");
}

TEST(DirectoryList, ListsFilesDirectoriesAndDrivesAndReadsTheSelection) {
    glim::testing::HeadlessPlatform platform;
    std::string host;
    // Turns the DOS root into its host directory, so that the files made below appear under C:\.
    ASSERT_TRUE(glim::kernel::resolve_path("C:\\", host, true));
    std::string pics = host + "/pics";
    mkdir(pics.c_str(), 0755);
    mkdir((pics + "/sub").c_str(), 0755);
    // The mixed cases show that "*.bmp" matches "a.BMP" too, just as C:\PICS finds the host's
    // lower-case "pics".
    for (const char* name : {"b.bmp", "a.BMP", "c.jpg"}) std::ofstream(pics + "/" + name) << "x";

    DialogSession session(platform);
    session.then([&](HWND dialog) {
        // The pattern has to be a writable array: DlgDirList splits off the directory and leaves
        // "*.bmp" in it, while the directory goes to the label.
        char pattern[32] = "C:\\PICS\\*.bmp";
        EXPECT_TRUE(DlgDirList(dialog, pattern, kList, kNameLabel, 0x0010 | 0x4000));
        EXPECT_STREQ(pattern, "*.bmp");
        char shown[64];
        GetDlgItemText(dialog, kNameLabel, shown, sizeof shown);
        EXPECT_STREQ(shown, "c:\\pics");
        std::vector<std::string> items;
        int count = (int)SendDlgItemMessage(dialog, kList, LB_GETCOUNT, 0, 0);
        for (int i = 0; i < count; ++i) items.push_back(list_text(dialog, kList, i));
        // Sorted by the list: "[" comes before letters.
        auto has = [&](const char* s) { return std::find(items.begin(), items.end(), s) != items.end(); };
        EXPECT_TRUE(has("a.BMP"));
        EXPECT_TRUE(has("b.bmp"));
        EXPECT_FALSE(has("c.jpg"));
        EXPECT_TRUE(has("[sub]"));
        EXPECT_TRUE(has("[..]"));
        // Drives are listed in the form "[-c-]" and directories as "[sub]", which sets both apart
        // from file names in the same list.
        EXPECT_TRUE(has("[-c-]"));

        char selected[128];
        SendDlgItemMessage(dialog, kList, LB_SELECTSTRING, (WPARAM)-1, PointerParam("[sub]"));
        // DlgDirSelect reads the current selection, so an item is selected before each call. It
        // strips the brackets and answers TRUE for a directory or drive: "[sub]" becomes "sub\",
        // ready for a name to be appended, and "[-c-]" becomes "c:".
        EXPECT_TRUE(DlgDirSelect(dialog, selected, kList));
        EXPECT_STREQ(selected, "sub\\");
        SendDlgItemMessage(dialog, kList, LB_SELECTSTRING, (WPARAM)-1, PointerParam("[-c-]"));
        EXPECT_TRUE(DlgDirSelect(dialog, selected, kList));
        EXPECT_STREQ(selected, "c:");
        SendDlgItemMessage(dialog, kList, LB_SELECTSTRING, (WPARAM)-1, PointerParam("b.bmp"));
        // FALSE is no failure here: it says that the selection is a file, whose name is still
        // copied.
        EXPECT_FALSE(DlgDirSelect(dialog, selected, kList));
        EXPECT_STREQ(selected, "b.bmp");

        char missing[32] = "C:\\NOWHERE\\*.bmp";
        // A directory that does not exist makes the listing fail. The 0 in place of a label's id
        // means that no path is shown.
        EXPECT_FALSE(DlgDirList(dialog, missing, kList, 0, 0));
        EndDialog(dialog, 0);
    });
    session.run("TESTDLG");
}
