// The dialog manager's internal surface: the record of each dialog window, how dialogs are
// built from templates, and the keyboard navigation shared by the modal loop and the
// controls. Controls are child windows of classes the platform registers; the dialog window
// itself has a class of its own whose procedure calls the program's dialog procedure first
// and does the default handling when that procedure leaves a message unhandled.
#pragma once

#include <string>
#include <vector>

#include "api.h"

namespace glim::user::dialogs {

// Answers to WM_GETDLGCODE: what a control wants of the keyboard.
enum : LRESULT {
    kWantArrows = 0x0001,
    kWantTab = 0x0002,
    kWantAllKeys = 0x0004,
    kHasSetSel = 0x0008,
    kDefaultPushButton = 0x0010,
    kPushButton = 0x0020,
    kWantChars = 0x0080,
    kStaticCode = 0x0100,
    kButtonCode = 0x2000,
};

inline constexpr const char* kDialogClass = "GlimDialog";

// Sent by the dialog manager to a button: act as if clicked (a mnemonic, the Enter key).
inline constexpr UINT kButtonClick = 0x7F00;

struct Dialog {
    HWND window = 0;
    HWND owner = 0;
    HINSTANCE instance = 0;
    DLGPROC procedure = nullptr;
    HFONT font = 0;          // the template's font, or 0 for the system font
    bool owns_font = false;  // created from the template: deleted with the dialog
    int base_x = 8;          // dialog base units in pixels
    int base_y = 16;
    std::vector<HWND> controls;  // template order, which is also the tab order
    HWND saved_focus = 0;
    bool ended = false;
    int result = 0;
};

// Registers the dialog class and the control classes; harmless when already registered.
void register_classes();

// The record of a dialog window made by this manager, or nullptr.
Dialog* find_dialog(HWND window);
// The dialog window's first message takes the record being built; its last drops it.
void claim_pending_dialog(HWND window);
void forget_dialog(HWND window);

// Builds a dialog from its template: creates the hidden window and its controls, sends
// WM_SETFONT and WM_INITDIALOG and settles the first focus. Returns 0 on failure.
HWND create_dialog(HINSTANCE instance, const DialogTemplate& dialog_template, HWND owner,
                   DLGPROC procedure, LPARAM param);

// Runs the modal loop of a created dialog until EndDialog; returns its result.
int run_modal(HWND dialog, HWND owner);

// Measures the dialog base units of a font (0: the system font).
void base_units(HFONT font, int& base_x, int& base_y);

// True when `window` is `ancestor` or lies inside it.
bool is_within(HWND ancestor, HWND window);

// The top-level window that holds `window`.
HWND top_level_of(HWND window);

// Keyboard navigation.
bool can_take_focus(HWND control);
HWND next_tab_stop(Dialog& dialog, HWND from, bool backward);
HWND next_in_group(Dialog& dialog, HWND from, bool backward);
void focus_control(Dialog& dialog, HWND control);
HWND default_button(Dialog& dialog);
void press_default_button(Dialog& dialog);
bool activate_mnemonic(Dialog& dialog, char letter);

// Shift as of the key message being handled.
bool shift_pressed();

// The mnemonic letter of a control text ("&Help" gives 'h'), or 0.
char mnemonic_of(const std::string& text);

// WM_COMMAND from a control to its parent, as Windows 3.1 packs it.
void notify_parent(HWND control, WORD notification);
// Sends WM_COMMAND for `id` to the dialog as a button click would.
void send_command(HWND dialog, int id);

// Text carried in a message's lParam.
const char* param_text(LPARAM param);
char* param_buffer(LPARAM param);
LPARAM text_param(const char* text);
// The client point of a mouse message's lParam.
POINT point_param(LPARAM param);
// WM_GETTEXT's answer: `text` cut to the caller's buffer of `size` characters, always
// terminated; returns the characters copied.
LRESULT copy_text_to_buffer(const std::string& text, WPARAM size, LPARAM buffer_param);

// The window text of any window, read through WM_GETTEXT.
std::string window_text(HWND window);

}  // namespace glim::user::dialogs
