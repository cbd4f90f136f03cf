/*
 * Runs a modal dialog from a script and records what it reports, using fixed test templates and an
 * icon built in memory. DialogSession creates a full-screen owner window, and run opens the dialog
 * over it. Whenever the dialog waits, the owner receives WM_ENTERIDLE and performs the next queued
 * step, so steps must be queued before run is called. Meanwhile the dialog procedure stores events
 * and passes other messages to the test's hooks. Both window procedures are static and find their
 * session through the shared pointer current, so one session at a time can be in use.
 */
#include "dialog_session.h"

#include <cstring>

namespace dialog_test {

namespace {

const DWORD kTab = WS_TABSTOP;

// One dialog with a control of every kind, laid out as a small settings box.
const DialogItemTemplate kTestItems[] = {
    {"STATIC", kNameLabel, "&Name:", 8, 8, 40, 9, SS_LEFT},
    {"EDIT", kNameEdit, "", 52, 6, 80, 12, WS_BORDER | kTab | ES_AUTOHSCROLL},
    {"STATIC", kPasswordLabel, "&Password:", 8, 24, 40, 9, SS_LEFT},
    {"EDIT", kPasswordEdit, "", 52, 22, 80, 12, WS_BORDER | kTab | ES_PASSWORD},
    {"EDIT", kMaskEdit, "", 52, 38, 80, 12, WS_BORDER | ES_AUTOHSCROLL},
    {"BUTTON", kRemember, "&Remember me", 8, 54, 70, 12, BS_AUTOCHECKBOX | kTab},
    {"SCROLLBAR", kBar, "", 8, 70, 124, 10, SBS_HORZ | kTab},
    {"LISTBOX", kList, "", 8, 86, 60, 40, WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_SORT | kTab},
    {"COMBOBOX", kDropList, "", 74, 86, 58, 60, CBS_DROPDOWNLIST | WS_VSCROLL | kTab},
    {"COMBOBOX", kSimpleCombo, "", 74, 102, 58, 36, CBS_SIMPLE | kTab},
    {"BUTTON", kGroup, "&Group", 140, 4, 80, 60, BS_GROUPBOX},
    {"STATIC", kFrame, "", 148, 16, 20, 20, SS_BLACKFRAME},
    {"STATIC", kIcon, "#1", 176, 16, 16, 16, SS_ICON},
    {"EDIT", kNotes, "", 140, 68, 80, 40, WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_READONLY | kTab},
    {"BUTTON", IDOK, "OK", 140, 116, 40, 14, BS_DEFPUSHBUTTON | kTab | WS_GROUP},
    {"BUTTON", IDCANCEL, "Cancel", 184, 116, 40, 14, BS_PUSHBUTTON | kTab},
    {"BUTTON", kHelpButton, "&Help", 184, 134, 40, 14, BS_PUSHBUTTON | kTab},
    {"STATIC", kHiddenFrame, "", 8, 134, 30, 14, SS_GRAYFRAME, true},
};
// The order of the items is also the Tab order. kMaskEdit has no WS_TABSTOP, so Tab goes from the
// password field straight to the check box. The item count comes from sizeof and follows the array
// when controls are added.
const DialogTemplate kTestDialog = {
    DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    20, 20, 230, 152, "Test Dialog", 8, "MS Sans Serif",
    kTestItems, sizeof kTestItems / sizeof kTestItems[0]};

// A dialog in the system font with nothing but buttons: Enter without a default button.
const DialogItemTemplate kPlainItems[] = {
    {"BUTTON", 7, "&Seven", 8, 8, 40, 14, BS_PUSHBUTTON | kTab},
    {"EDIT", 8, "", 8, 26, 60, 12, WS_BORDER | kTab},
};
// Without DS_SETFONT the template needs no font, hence the size 0 and the null face name.
const DialogTemplate kPlainDialog = {
    WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, 80, 44, "Plain", 0, nullptr,
    kPlainItems, sizeof kPlainItems / sizeof kPlainItems[0]};

// A 32 x 32 icon: a blue square with a transparent border.
unsigned char icon_bits[40 + 32 * 32 * 4];
// Builds a 40-byte header followed by 32 * 32 pixels of 4 bytes, 4136 bytes in all, which is
// exactly the size of icon_bits.
const unsigned char* make_icon() {
    BITMAPINFOHEADER header{};
    header.biSize = 40;
    header.biWidth = 32;
    header.biHeight = 32;
    header.biPlanes = 1;
    header.biBitCount = 32;
    std::memcpy(icon_bits, &header, 40);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            // Pixel (4, 4), the first opaque one, starts at 40 + (4 * 32 + 4) * 4 = 568.
            unsigned char* p = icon_bits + 40 + (y * 32 + x) * 4;
            // Columns and rows 4 to 27 are inside, a square of 24 x 24 with four clear pixels on
            // every side. The border is symmetrical, so the bottom-up row order of the bitmap
            // makes no difference.
            bool inside = x >= 4 && x < 28 && y >= 4 && y < 28;
            // The bytes are in the order blue, green, red, alpha.
            p[0] = 200, p[1] = 64, p[2] = 0, p[3] = inside ? 255 : 0;
        }
    return icon_bits;
}

const DialogResource kDialogs[] = {
    {{0, "TESTDLG"}, &kTestDialog},
    {{0, "PLAINDLG"}, &kPlainDialog},
};
// The data pointer is null until test_instance fills it in, which is why this array is not const.
// ID 1 is the one that the "#1" text of the kIcon control names.
BinaryResource icons[] = {{{1, nullptr}, nullptr, sizeof icon_bits}};
// The counts 2 and 1 are written by hand and must change together with kDialogs and icons.
const ModuleResources kResources = {
    "DLGTEST", "dialog tests", nullptr, 0, kDialogs, 2, nullptr, 0, icons, 1};

}  // namespace

// The icon has to be built before the module is registered. Calling this again writes the same
// bytes to the same buffer.
HINSTANCE test_instance() {
    icons[0].data = make_icon();
    return RegisterModuleResources(&kResources);
}

DialogSession* DialogSession::current = nullptr;

DialogSession::DialogSession(glim::testing::HeadlessPlatform& p) : platform(p) {
    current = this;
    WNDCLASS owner_class{};
    owner_class.lpfnWndProc = owner_procedure;
    owner_class.hbrBackground = (HBRUSH)GetStockObject(BLACK_BRUSH);
    owner_class.lpszClassName = "DialogTestOwner";
    RegisterClass(&owner_class);
    owner_ = CreateWindow("DialogTestOwner", "Owner", WS_POPUP | WS_VISIBLE, 0, 0,
                          GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), 0, 0, 0,
                          nullptr);
    platform.dispatch_pending();
}

// The owner goes first, while current still points at this session; owner_procedure checks for
// null in case a message comes later.
DialogSession::~DialogSession() {
    if (IsWindow(owner_)) DestroyWindow(owner_);
    current = nullptr;
}

namespace {
std::vector<uint16_t> live_handle_values(glim::testing::HeadlessPlatform& platform) {
    std::vector<uint16_t> values;
    for (const auto& object : platform.live_handles()) values.push_back(object.handle);
    return values;
}
}  // namespace

int DialogSession::run(const char* template_name) {
    HINSTANCE instance = test_instance();
    // Taken after the module is registered and the owner exists, so neither counts as something
    // the dialog left behind. The lists are compared in order, not just by length.
    std::vector<uint16_t> before = live_handle_values(platform);
    int result = DialogBox(instance, template_name, owner_, dialog_procedure);
    // Whatever the dialog made is gone with it.
    EXPECT_EQ(live_handle_values(platform), before);
    EXPECT_FALSE(IsWindow(dialog_));
    return result;
}

POINT DialogSession::centre_of(int id) const {
    RECT r;
    GetWindowRect(item(id), &r);
    // The casts are needed because braces do not allow an int to be narrowed silently to a 16-bit
    // coordinate.
    return POINT{(int16_t)((r.left + r.right) / 2), (int16_t)((r.top + r.bottom) / 2)};
}

int DialogSession::count(UINT message, int id, int code) const {
    int n = 0;
    for (const Event& e : events)
        if (e.message == message && e.id == id && e.code == code) ++n;
    return n;
}

BOOL DialogSession::dialog_procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    DialogSession* s = current;
    switch (message) {
    case WM_INITDIALOG:
        s->dialog_ = dialog;
        return s->on_init ? s->on_init(dialog) : TRUE;
    case WM_COMMAND:
        // The event is recorded before the dialog is ended, so the click on OK or Cancel that
        // closes it can still be counted.
        s->events.push_back({message, (int)wParam, HIWORD(lParam), (HWND)LOWORD(lParam)});
        if (wParam == IDOK) EndDialog(dialog, kOkResult);
        if (wParam == IDCANCEL) EndDialog(dialog, kCancelResult);
        return TRUE;
    case WM_HSCROLL:
        // Here the words of lParam are the other way round from WM_COMMAND: position low, control
        // high. The position is read as signed. The break lets the extra hook see the message as
        // well.
        s->events.push_back({message, (int)wParam, (int16_t)LOWORD(lParam), (HWND)HIWORD(lParam)});
        break;
    case kEndMessage:
        EndDialog(dialog, (int)wParam);
        return TRUE;
    }
    return s->extra ? s->extra(dialog, message, wParam, lParam) : FALSE;
}

LRESULT DialogSession::owner_procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    DialogSession* s = current;
    if (message == WM_ENTERIDLE && s) {
        ++s->idle_count;
        s->idle_params.push_back(lParam);
        s->idle_wparams.push_back(wParam);
        s->idle_times.push_back(GetTickCount());
        if (IsWindowEnabled(window)) s->owner_enabled_while_waiting = true;
        else s->owner_enabled_while_waiting = false;
        HWND dialog = (HWND)LOWORD(lParam);
        if (!s->steps_.empty()) {
            // The step is taken off the queue before it runs. If it causes another WM_ENTERIDLE,
            // that one gets the following step instead of repeating this one.
            auto step = std::move(s->steps_.front());
            s->steps_.pop_front();
            // The first 30 idle turns without a step are tolerated and the 31st fails the test.
            // The counter is never reset, so it adds up over several runs of one session.
            step(dialog);
        } else if (++s->idles_without_steps_ > 30) {
            // A script that forgot to end its dialog fails instead of hanging.
            ADD_FAILURE() << "the dialog was still open after its script";
            EndDialog(dialog, -99);
        }
        return 0;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

}  // namespace dialog_test
