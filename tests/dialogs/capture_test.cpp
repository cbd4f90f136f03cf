// A dialog with a control of every kind, captured for a person to look at, with a few
// whole-area rules checked on the way: the grey face, white fields, static colours from
// WM_CTLCOLOR.
#include <sys/stat.h>

#include "dialog_session.h"
#include "display/headless/capture.h"
#include "display/screen.h"
#include "tests/support/depth_names.h"

using namespace dialog_test;

namespace {

// The result of mkdir is ignored, so a captures directory left by an earlier run is no obstacle.
// Only the last level is created: the build directory itself must already exist. Without
// GLIM_BUILD_DIR the path becomes "./captures/" plus the name, relative to the working directory.
std::string capture_path(const std::string& name) {
    const char* build = std::getenv("GLIM_BUILD_DIR");
    std::string directory = std::string(build ? build : ".") + "/captures";
    mkdir(directory.c_str(), 0755);
    return directory + "/" + name;
}

// GetClientRect gives a rectangle whose corner is (0, 0), so it is shifted by the screen position
// of that corner before it can be used with platform.pixel. Right and bottom stay exclusive: the
// last pixel inside is at right - 1, bottom - 1.
RECT client_rect_on_screen(HWND window) {
    RECT r;
    GetClientRect(window, &r);
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    OffsetRect(&r, origin.x, origin.y);
    return r;
}

void fill_every_control(HWND dialog) {
    SetDlgItemText(dialog, kNameEdit, "Ada Lovelace");
    SetDlgItemText(dialog, kPasswordEdit, "secret");
    SetDlgItemText(dialog, kMaskEdit, "Read only? no");
    CheckDlgButton(dialog, kRemember, 1);
    HWND bar = GetDlgItem(dialog, kBar);
    SetScrollRange(bar, SB_CTL, 1, 5, FALSE);
    // With a range of 1 to 5, position 2 puts the thumb a quarter of the way along. The range is
    // set first, without a redraw, so that the position is judged against it and both are drawn
    // together.
    SetScrollPos(bar, SB_CTL, 2, TRUE);
    for (const char* item : {"Telescope", "Sequenced", "Slide Show", "Tile Display", "Side Show", "Implosion"})
        SendDlgItemMessage(dialog, kList, LB_ADDSTRING, 0, PointerParam(item));
    // The list has LBS_SORT, so the index counts in sorted order: Implosion is 0 and Sequenced is
    // 1. The combo boxes below have no sort style and keep the order of adding.
    SendDlgItemMessage(dialog, kList, LB_SETCURSEL, 1, 0);
    for (const char* item : {"Traverse", "Billiard Style", "Simple Viewer"})
        SendDlgItemMessage(dialog, kDropList, CB_ADDSTRING, 0, PointerParam(item));
    SendDlgItemMessage(dialog, kDropList, CB_SETCURSEL, 1, 0);
    for (const char* item : {" (*.BMP)", " (*.JPG)", " (*.GIF)", " All Types"})
        SendDlgItemMessage(dialog, kSimpleCombo, CB_ADDSTRING, 0, PointerParam(item));
    SendDlgItemMessage(dialog, kSimpleCombo, CB_SETCURSEL, 3, 0);
    SetDlgItemText(dialog, kNotes,
                   "Installation notes.\r\nThe screen saver and its help file were copied to "
                   "your Windows directory.\r\n\r\nChoose it in the Desktop settings of the Control "
                   "Panel.\r\nOne more line.\r\nAnd the last one.");
    EnableWindow(GetDlgItem(dialog, kHelpButton), FALSE);
}

}  // namespace

class DialogCapture : public ::testing::TestWithParam<int> {};

// On the palette display too: every colour of the look is one of the static colours.
INSTANTIATE_TEST_SUITE_P(Depths, DialogCapture, ::testing::Values(24, 8), glim::testing::DepthName);

TEST_P(DialogCapture, EveryKindOfControl) {
    int depth = GetParam();
    glim::testing::HeadlessPlatform platform(640, 480, depth);
    DialogSession session(platform);
    session.on_init = [](HWND dialog) {
        fill_every_control(dialog);
        SetFocus(GetDlgItem(dialog, kNameEdit));
        // FALSE tells the dialog manager that the focus has been set here; TRUE would let it
        // choose the control itself.
        return FALSE;
    };
    // This empty step uses up the first idle turn, so the capture is taken on the second.
    session.then([&](HWND) {});
    session.then([&](HWND dialog) {
        std::string error;
        std::string path = capture_path(depth == 24 ? "dialog_all.png" : "dialog_all_8bit.png");
        EXPECT_TRUE(glim::display::write_capture(glim::display::screen(), path, error)) << error;

        // The face of the dialog is the Windows 3.1 grey; the fields are white inside.
        RECT client = client_rect_on_screen(dialog);
        EXPECT_EQ(platform.pixel(client.right - 3, client.bottom - 3), 0xC0C0C0u);
        RECT list;
        GetWindowRect(GetDlgItem(dialog, kList), &list);
        // The window rectangle includes the border and the scroll bar on the right, so the sample
        // lies 30 pixels in from that edge and 3 above the bottom.
        EXPECT_EQ(platform.pixel(list.right - 30, list.bottom - 3), 0xFFFFFFu);
        EndDialog(dialog, 0);
    });
    session.run("TESTDLG");
}

TEST(StaticColours, StaticTextTakesItsColoursFromTheParent) {
    glim::testing::HeadlessPlatform platform(640, 480, 24);
    DialogSession session(platform);
    HBRUSH brush = CreateSolidBrush(RGB(214, 253, 255));
    // The session's own procedure has no case for WM_CTLCOLOR, so the message arrives here. The
    // high word of lParam is the kind of control and the low word its window; FALSE leaves the
    // default colours in place.
    session.extra = [&](HWND, UINT message, WPARAM wParam, LPARAM lParam) -> BOOL {
        if (message != WM_CTLCOLOR || HIWORD(lParam) != CTLCOLOR_STATIC) return FALSE;
        if (GetDlgCtrlID((HWND)LOWORD(lParam)) != kNameLabel) return FALSE;
        SetBkColor((HDC)wParam, RGB(214, 253, 255));
        SetTextColor((HDC)wParam, RGB(255, 0, 0));
        // The brush fills the label's area while the background colour fills behind the letters,
        // so both use the same RGB value, which reads back as 0xD6FDFF.
        return (BOOL)brush;
    };
    session.then([&](HWND) {});
    session.then([&](HWND dialog) {
        RECT label = client_rect_on_screen(GetDlgItem(dialog, kNameLabel));
        RECT other = client_rect_on_screen(GetDlgItem(dialog, kPasswordLabel));
        // Background from the brush, text in the colour the procedure chose.
        EXPECT_EQ(platform.pixel(label.right - 1, label.bottom - 1), 0xD6FDFFu);
        int red = 0;
        for (int y = label.top; y < label.bottom; ++y)
            for (int x = label.left; x < label.right; ++x)
                if (platform.pixel(x, y) == 0xFF0000u) ++red;
        EXPECT_GT(red, 5);
        // The password label is turned away by the ID check above, so it must still show the
        // default grey.
        EXPECT_EQ(platform.pixel(other.right - 1, other.bottom - 1), 0xC0C0C0u);
        EndDialog(dialog, 0);
    });
    session.run("TESTDLG");
    // The brush is handed out whenever the label is painted, so it has to outlive the whole run.
    DeleteObject(brush);
}
