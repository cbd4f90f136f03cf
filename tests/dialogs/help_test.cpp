// The WinHelp stand-in: every call is recorded; a text help file found in the Windows
// directory is shown in a read-only window; a file that is not text shows nothing, and one
// found nowhere is told in a message box.
#include <fstream>

#include "dialog_session.h"
#include "kernel/paths.h"
#include "user/dialogs/help_record.h"

using glim::user::dialogs::help_calls;
using glim::user::dialogs::help_window;

namespace {

void write_windows_file(const char* name, const std::string& content) {
    std::ofstream(glim::kernel::windows_directory_host() + "/" + name, std::ios::binary) << content;
}

std::string shown_help_text() {
    // The help window holds one child: the read-only field with the text.
    HWND frame = help_window();
    if (!frame) return {};
    RECT r;
    GetClientRect(frame, &r);
    POINT inside{5, 5};
    ClientToScreen(frame, &inside);
    HWND field = WindowFromPoint(inside);
    char text[256] = "";
    SendMessage(field, WM_GETTEXT, sizeof text, PointerParam(text));
    return text;
}

}  // namespace

TEST(WinHelp, ShowsATextHelpFileAndRecordsEveryCall) {
    glim::testing::HeadlessPlatform platform(800, 600, 24);
    glim::user::dialogs::clear_help_calls();
    write_windows_file("glimhelp.hlp", "Glimmerframes help\r\n\r\nThe nine modes...\r\n");
    WriteProfileString("Windows Help", "M_WindowPosition", "[3,4,360,488,0]");

    HWND caller = 77;
    EXPECT_TRUE(WinHelp(caller, "glimhelp.hlp", HELP_CONTEXT, 3));
    ASSERT_EQ(help_calls().size(), 1u);
    EXPECT_EQ(help_calls()[0].window, caller);
    EXPECT_EQ(help_calls()[0].file, "glimhelp.hlp");
    EXPECT_EQ(help_calls()[0].command, (UINT)HELP_CONTEXT);
    EXPECT_EQ(help_calls()[0].data, 3u);

    ASSERT_NE(help_window(), 0);
    EXPECT_TRUE(IsWindowVisible(help_window()));
    RECT place;
    GetWindowRect(help_window(), &place);
    EXPECT_EQ(place.left, 3);
    EXPECT_EQ(place.top, 4);
    EXPECT_EQ(place.right - place.left, 360);
    EXPECT_EQ(shown_help_text(), "Glimmerframes help\r\n\r\nThe nine modes...\r\n");
    // The help program's window is not one of the caller's objects.
    for (const auto& object : platform.live_handles()) EXPECT_NE(object.handle, help_window());

    EXPECT_TRUE(WinHelp(caller, "glimhelp.hlp", HELP_QUIT, 0));
    EXPECT_EQ(help_window(), 0);
    EXPECT_EQ(help_calls().size(), 2u);
}

namespace {

// The owner of a box the test answers: what the box said, then OK.
std::string box_text, box_caption;
LRESULT BoxOwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_ENTERIDLE) return DefWindowProc(window, message, wParam, lParam);
    HWND box = (HWND)LOWORD(lParam);
    char text[256] = "";
    GetDlgItemText(box, -1, text, sizeof text);
    box_text = text;
    GetWindowText(box, text, sizeof text);
    box_caption = text;
    SendMessage(box, WM_COMMAND, IDOK, 0);
    return 0;
}

}  // namespace

TEST(WinHelp, ANonTextFileShowsNothingAndAMissingOneIsToldInABox) {
    glim::testing::HeadlessPlatform platform;
    glim::user::dialogs::clear_help_calls();
    write_windows_file("binary.hlp", std::string("?_\x03\x00\x01\x02", 6));
    EXPECT_TRUE(WinHelp(0, "binary.hlp", 3, 0));
    EXPECT_EQ(help_window(), 0);

    WNDCLASS owner_class{};
    owner_class.lpfnWndProc = BoxOwnerProc;
    owner_class.lpszClassName = "HelpCaller";
    RegisterClass(&owner_class);
    HWND caller = CreateWindow("HelpCaller", "", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, 0, 0, 0, nullptr);
    box_text.clear();
    EXPECT_FALSE(WinHelp(caller, "missing.hlp", 3, 0));
    EXPECT_EQ(help_window(), 0);
    EXPECT_EQ(box_text,
              "Cannot find the help file missing.hlp in the current directory, the Windows directory or beside "
              "the program.");
    EXPECT_EQ(box_caption, "Help");
    EXPECT_EQ(help_calls().size(), 2u);
    EXPECT_EQ(help_calls()[1].file, "missing.hlp");
    DestroyWindow(caller);
    UnregisterClass("HelpCaller", 0);
}
