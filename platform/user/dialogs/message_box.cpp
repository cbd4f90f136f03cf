// MessageBox: a modal dialog built at run time in the system font, sized to its text, with
// the system icon of its style at the left, its buttons centred below, and the whole box
// centred on the screen. A box without a caption gets "Error", as Windows 3.1 gave.
#include <algorithm>
#include <unordered_map>
#include <vector>

#include "user/dialogs/dialog_manager.h"

namespace glim::user::dialogs {

namespace {

constexpr int kMargin = 12;
constexpr int kIconSize = 32;

// What the box procedure needs after creation: the icon to draw, and which buttons exist, to
// decide what Escape and Close mean.
struct BoxInfo {
    HICON icon = 0;
    bool has_cancel = false;
    bool has_ok = false;
};

// Entries live from WM_INITDIALOG to WM_NCDESTROY, keyed by window, so a box opened while another
// is up keeps its own.
std::unordered_map<HWND, BoxInfo>& boxes() {
    static std::unordered_map<HWND, BoxInfo> table;
    return table;
}
// Hands the BoxInfo to box_procedure while create_dialog runs; it is null at other times.
// WM_INITDIALOG copies the contents, so the pointer is not needed later.
const BoxInfo* pending_box = nullptr;

LPCSTR icon_name(UINT type) {
    switch (type & 0xF0) {
    case MB_ICONHAND: return IDI_HAND;
    case MB_ICONQUESTION: return IDI_QUESTION;
    case MB_ICONEXCLAMATION: return IDI_EXCLAMATION;
    case MB_ICONINFORMATION: return IDI_ASTERISK;
    default: return nullptr;
    }
}

// Serves the boxes made by MessageBox: it keeps the BoxInfo, draws the icon and turns a button's
// command into the result of the modal loop.
BOOL box_procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        if (pending_box) boxes()[window] = *pending_box;
        return TRUE;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(window, &ps);
        auto it = boxes().find(window);
        if (dc && it != boxes().end() && it->second.icon) DrawIcon(dc, kMargin, kMargin, it->second.icon);
        EndPaint(window, &ps);
        return TRUE;
    }
    case WM_COMMAND: {
        auto it = boxes().find(window);
        // Without an entry the buttons of the box are unknown, so the command is left unhandled.
        if (it == boxes().end()) return FALSE;
        int id = (int)wParam;
        // In an OK/Cancel box IDCANCEL passes through unchanged. In a lone OK box it becomes IDOK,
        // and in a Yes/No box it is swallowed, so the box stays open.
        if (id == IDCANCEL && !it->second.has_cancel) {
            // Escape and Close end a lone OK box as OK; a Yes/No box must be answered.
            if (!it->second.has_ok) return TRUE;
            id = IDOK;
        }
        if (id == IDOK || id == IDCANCEL || id == IDYES || id == IDNO) EndDialog(window, id);
        return TRUE;
    }
    case WM_NCDESTROY:
        boxes().erase(window);
        return FALSE;
    }
    return FALSE;
}

// Dialog units are a quarter of the base width across and an eighth of the base height down.
// Rounding up keeps a control from being narrower than its text: at base_x 8, 101 pixels give 51
// units, which is 102 pixels, where 50 units would cut one off.
int to_units_x(int pixels, int base_x) { return (pixels * 4 + base_x - 1) / base_x; }
int to_units_y(int pixels, int base_y) { return (pixels * 8 + base_y - 1) / base_y; }

}  // namespace

}  // namespace glim::user::dialogs

using namespace glim::user::dialogs;

// Measures the text, lays the box out in pixels, converts that to dialog units and runs the dialog
// modally. Returns the id of the answer, or 0 when the dialog could not be created or the modal
// loop gave a negative result.
int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    register_classes();
    if (!text) text = "";
    int base_x, base_y;
    base_units(0, base_x, base_y);

    struct Button {
        int id;
        const char* label;
    };
    std::vector<Button> buttons;
    switch (type & 0x0F) {
    case MB_OKCANCEL: buttons = {{IDOK, "OK"}, {IDCANCEL, "Cancel"}}; break;
    case MB_YESNO: buttons = {{IDYES, "&Yes"}, {IDNO, "&No"}}; break;
    default: buttons = {{IDOK, "OK"}}; break;
    }

    BoxInfo info;
    if (LPCSTR name = icon_name(type)) info.icon = LoadIcon(0, name);
    for (const Button& b : buttons) {
        info.has_cancel |= b.id == IDCANCEL;
        info.has_ok |= b.id == IDOK;
    }

    // The text's own width, wrapped when it would be wider than five eighths of the screen.
    HDC dc = GetDC(0);
    // Text is measured in the font the box is shown in; another font would give a rectangle that
    // does not fit.
    HGDIOBJ former = SelectObject(dc, GetStockObject(SYSTEM_FONT));
    // A screen 640 pixels wide allows 400 pixels of text.
    int widest = std::max(100, GetSystemMetrics(SM_CXSCREEN) * 5 / 8);
    RECT measured{0, 0, (int16_t)widest, 0};
    DrawText(dc, text, -1, &measured, DT_CALCRECT | DT_EXPANDTABS | DT_NOPREFIX);
    // The first measurement keeps the text's own lines, so short text gets a narrow box. A second
    // one, with word breaks, is made when a line is too wide.
    if (measured.right - measured.left > widest) {
        measured = RECT{0, 0, (int16_t)widest, 0};
        DrawText(dc, text, -1, &measured, DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
    }
    SelectObject(dc, former);
    ReleaseDC(0, dc);
    int text_width = std::max(1, (int)measured.right - measured.left);
    // Even empty text gets the height of one line.
    int text_height = std::max(base_y, (int)measured.bottom - measured.top);

    int text_x = kMargin + (info.icon ? kIconSize + kMargin : 0);
    // The body is as high as the taller of icon and text, and the text is centred in it: a
    // 16-pixel line beside the 32-pixel icon starts at 12 + 8 = 20.
    int body_height = std::max(text_height, info.icon ? kIconSize : 0);
    int text_y = kMargin + (body_height - text_height) / 2;
    int button_width = std::max(10 * base_x, 40 * base_x / 4);
    int button_height = 14 * base_y / 8;
    int button_gap = base_x * 2;
    // There is one gap fewer than there are buttons: at base_x 8, two buttons of 80 and one gap of
    // 16 take 176 pixels.
    int buttons_width = (int)buttons.size() * button_width + ((int)buttons.size() - 1) * button_gap;
    int client_width = std::max(text_x + text_width + kMargin, buttons_width + 2 * kMargin);
    int button_y = kMargin + body_height + kMargin;
    int client_height = button_y + button_height + kMargin;

    std::vector<DialogItemTemplate> items;
    // SS_NOPREFIX shows an ampersand as it is, in keeping with DT_NOPREFIX in the measurement.
    items.push_back({"STATIC", -1, text, (int16_t)to_units_x(text_x, base_x), (int16_t)to_units_y(text_y, base_y),
                     (int16_t)to_units_x(text_width, base_x), (int16_t)to_units_y(text_height, base_y),
                     SS_LEFT | SS_NOPREFIX});
    int x = (client_width - buttons_width) / 2;
    for (size_t i = 0; i < buttons.size(); ++i) {
        // The first button is the default one, which Enter presses.
        DWORD style = WS_TABSTOP | (i == 0 ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
        items.push_back({"BUTTON", (int16_t)buttons[i].id, buttons[i].label, (int16_t)(x * 4 / base_x),
                         (int16_t)(button_y * 8 / base_y), (int16_t)(button_width * 4 / base_x),
                         (int16_t)(button_height * 8 / base_y), style});
        x += button_width + button_gap;
    }
    // The template points into items, so the vector has to be complete here and stay alive until
    // create_dialog returns.
    DialogTemplate box{WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
                       0,
                       0,
                       (int16_t)to_units_x(client_width, base_x),
                       (int16_t)to_units_y(client_height, base_y),
                       caption ? caption : "Error",
                       0,
                       nullptr,
                       items.data(),
                       (int)items.size()};

    HWND modal_owner = owner ? top_level_of(owner) : 0;
    // A box owned by the desktop is treated as having no owner.
    if (modal_owner == GetDesktopWindow()) modal_owner = 0;
    pending_box = &info;
    HWND dialog = create_dialog(0, box, modal_owner, box_procedure, 0);
    pending_box = nullptr;
    if (!dialog) return 0;
    // The template places nothing: the box goes to the middle of the screen.
    RECT frame;
    // The frame is measured from the finished window, because it includes the caption and border
    // that the client size above leaves out.
    GetWindowRect(dialog, &frame);
    int width = frame.right - frame.left, height = frame.bottom - frame.top;
    SetWindowPos(dialog, 0, (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
                 (GetSystemMetrics(SM_CYSCREEN) - height) / 2, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    int result = run_modal(dialog, modal_owner);
    return result < 0 ? 0 : result;
}
