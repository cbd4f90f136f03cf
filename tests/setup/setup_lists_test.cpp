// The setup's lists from the user's side: a dropped list shows an entry in every row it has,
// and the mouse wheel scrolls the file list and a dropped list, three lines a notch.
#include <filesystem>
#include <string>

#include "resources/resource_ids.h"
#include "setup_run.h"

using setup_test::SetupRun;

namespace {

const int kFileList = 1120;

// The shown list of a dropped combo: the popup just below it.
HWND DroppedList(HWND dialog, int comboId) {
    RECT combo;
    GetWindowRect(GetDlgItem(dialog, comboId), &combo);
    POINT below{(int16_t)(combo.left + 8), (int16_t)(combo.bottom + 4)};
    HWND popup = WindowFromPoint(below);
    return popup != dialog && IsWindowVisible(popup) ? popup : 0;
}

// How many of `rows` equal bands of the window's client area hold text: an empty row is of
// one colour (the list's white, or the selection's).
int RowsWithText(const SetupRun& run, HWND list, int rows) {
    RECT client;
    GetClientRect(list, &client);
    POINT origin{0, 0};
    ClientToScreen(list, &origin);
    const int height = (client.bottom - client.top) / rows;
    int written = 0;
    for (int row = 0; row < rows; ++row) {
        // The middle line of the band, left of where a scroll bar would stand.
        const int y = origin.y + row * height + height / 2;
        const uint32_t first = run.platform.pixel(origin.x + 2, y);
        bool text = false;
        for (int x = 2; x < client.right / 2 && !text; ++x) text = run.platform.pixel(origin.x + x, y) != first;
        written += text;
    }
    return written;
}

}  // namespace

TEST(SetupLists, ADroppedDriveListOfThreeShowsAllThree) {
    SetupRun run(24, nullptr);
    std::filesystem::create_directories(run.platform.prefix() + "/dosdevices");
    std::filesystem::create_directory_symlink(run.host_path(""), run.platform.prefix() + "/dosdevices/p:");
    run.then([&](HWND dialog) {
        EXPECT_EQ(SendDlgItemMessage(dialog, kSetupDrives, CB_GETCOUNT, 0, 0), 3);  // c:, p:, z:
        run.click(dialog, kSetupDrives);
    });
    run.then([&](HWND dialog) {
        HWND list = DroppedList(dialog, kSetupDrives);
        ASSERT_NE(list, 0);
        RECT client;
        GetClientRect(list, &client);
        // Three rows of the list's height, each with its drive; no bar, as all fit.
        EXPECT_EQ(RowsWithText(run, list, 3), 3);
        POINT right{(int16_t)(client.right - 4), (int16_t)(client.bottom / 2)};
        ClientToScreen(list, &right);
        EXPECT_EQ(run.platform.pixel(right.x, right.y), 0xFFFFFFu) << "a scroll bar where none is needed";
        run.platform.key(VK_ESCAPE);
    });
    run.then([&](HWND dialog) { run.platform.key(VK_ESCAPE); });
    run.run();
}

TEST(SetupLists, TheWheelScrollsALongFileListThreeLinesANotch) {
    SetupRun run(24, "Bmp=C:\\PICS\\F000.BMP\n");
    for (int i = 0; i < 500; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "PICS/F%03d.BMP", i);
        run.make_file(name);
    }
    run.then([&](HWND dialog) {
        POINT inside = run.centre_of(dialog, kFileList);
        run.platform.wheel(inside.x, inside.y, -2);  // towards the user: down the list
    });
    run.then([&](HWND dialog) {
        run.click_row(dialog, kFileList, 0);  // the first row shown
    });
    run.then([&](HWND dialog) {
        EXPECT_EQ(SendDlgItemMessage(dialog, kFileList, LB_GETCURSEL, 0, 0), 6);
        EXPECT_EQ(run.text_of(dialog, kSetupFileName), "F006.BMP");
        POINT inside = run.centre_of(dialog, kFileList);
        run.platform.wheel(inside.x, inside.y, 5);  // back up past the top
    });
    // The second row shown: a click where the first one fell would be a double click.
    run.then([&](HWND dialog) { run.click_row(dialog, kFileList, 1); });
    run.then([&](HWND dialog) {
        EXPECT_EQ(SendDlgItemMessage(dialog, kFileList, LB_GETCURSEL, 0, 0), 1);
        run.platform.key(VK_ESCAPE);
    });
    run.run();
}

TEST(SetupLists, TheWheelScrollsADroppedList) {
    SetupRun run(24, "Vals=[1,3,4,0]\n");  // "Traverse", the first of nine modes
    run.then([&](HWND dialog) { run.click(dialog, kSetupModeCombo); });
    run.then([&](HWND dialog) {
        HWND list = DroppedList(dialog, kSetupModeCombo);
        ASSERT_NE(list, 0);
        RECT r;
        GetWindowRect(list, &r);
        run.platform.wheel((r.left + r.right) / 2, (r.top + r.bottom) / 2, -1);
    });
    run.then([&](HWND dialog) {
        HWND list = DroppedList(dialog, kSetupModeCombo);
        ASSERT_NE(list, 0);
        RECT r;
        GetWindowRect(list, &r);
        run.platform.click(r.left + 10, r.top + 6);  // the top row shown
    });
    run.then([&](HWND dialog) {
        // Three modes down: "Telescope", mode 4.
        EXPECT_EQ(SendDlgItemMessage(dialog, kSetupModeCombo, CB_GETCURSEL, 0, 0), 3);
        run.platform.key(VK_ESCAPE);
    });
    run.run();
}
