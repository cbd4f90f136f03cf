// glimsetup's module and its compiled-in resources: the two dialog templates, in dialog
// units and named through the name table, and the icon "MAINICON".
#include "installer/installer.h"
#include "platform/api/icon_image.h"

namespace {

// Modal, visible, in the system font.
const DWORD kModalDialog = DS_MODALFRAME | WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU;

// The Tab key follows the order of the entries: path, Install, Exit, Uninstall. The button ids are
// the very values that ChooseAction compares and WinMain gets back, and OpenMainDialog reaches the
// path field and the prompts by theirs.
const DialogItemTemplate kMainItems[] = {
    {"EDIT", kPathField, "", 80, 36, 101, 12, ES_LEFT | ES_UPPERCASE | WS_BORDER | WS_TABSTOP},
    {"BUTTON", kInstallCommand, "&Install", 22, 81, 48, 14, BS_DEFPUSHBUTTON | WS_TABSTOP},
    {"BUTTON", kExitCommand, "&Exit", 90, 81, 48, 14, BS_PUSHBUTTON | WS_TABSTOP},
    {"STATIC", -1, kIconName, 13, 15, 16, 16, SS_ICON},
    {"STATIC", kPathPrompt,
     "The required files must be copied to your Windows directory.  If the correct path of your "
     "Windows directory is not as given below, please make any needed corrections:",
     44, 8, 169, 22, SS_LEFT},
    {"STATIC", kPathLabel, "Windows Path:", 32, 37, 44, 8, SS_LEFT},
    {"STATIC", kChoicePrompt,
     "When the path is right, choose Install to install; or Exit, to simply quit; or Uninstall, "
     "to remove the GLF files from your system:",
     19, 57, 188, 16, SS_LEFT},
    {"BUTTON", kUninstallCommand, "&Uninstall", 160, 81, 48, 14, BS_PUSHBUTTON | WS_TABSTOP},
};
const DialogTemplate kMainDialog = {
    kModalDialog, 16, 39, 221, 103, "Glimmerframes Installation", 0, nullptr,
    kMainItems, sizeof kMainItems / sizeof kMainItems[0]};

// OK comes first among the controls that take the Tab key, so it gets the focus when
// OpenNotesDialog returns TRUE.
const DialogItemTemplate kNotesItems[] = {
    {"BUTTON", IDOK, "&OK", 84, 88, 54, 14, BS_DEFPUSHBUTTON | WS_TABSTOP},
    {"STATIC", -1, kIconName, 19, 7, 16, 16, SS_ICON},
    {"STATIC", kNotesHeading, "Installation complete!  ", 54, 6, 80, 9, SS_LEFT},
    {"EDIT", kNotesField, "", 17, 32, 195, 48,
     ES_LEFT | ES_MULTILINE | ES_READONLY | WS_VSCROLL | WS_BORDER | WS_TABSTOP},
    {"STATIC", kNotesPrompt, "(Please read through the notes below)", 73, 19, 129, 8, SS_LEFT},
};
const DialogTemplate kNotesDialog = {
    kModalDialog, 16, 36, 221, 110, "Glimmerframes Installation", 0, nullptr,
    kNotesItems, sizeof kNotesItems / sizeof kNotesItems[0]};

// The names must match those passed to DialogBox in RunMainDialog and ShowInstallNotes, which is
// why both sides use the same constants.
const DialogResource kDialogs[] = {
    {{1, kNotesDialogName}, &kNotesDialog},
    {{2, kMainDialogName}, &kMainDialog},
};

// A floppy disk: dark blue body with a metal shutter at the top and a white label below.
constexpr IconPixel FloppyDisk(int x, int y) {
    // The disk fills 2 to 29 both ways, 28 by 28 pixels. The first matching test decides the
    // colour, so the cut corner must be tested before the outline, which would otherwise paint it.
    if (x < 2 || x > 29 || y < 2 || y > 29) return kClearPixel;
    if (x == 29 && y == 2) return kClearPixel;  // the cut corner
    if (x == 2 || x == 29 || y == 2 || y == 29) return OpaquePixel(8, 16, 48);
    if (x >= 9 && x <= 22 && y >= 3 && y <= 11) {
        if (x >= 17 && x <= 19 && y >= 5 && y <= 9) return OpaquePixel(40, 48, 64);  // the slot
        return OpaquePixel(184, 188, 196);
    }
    if (x >= 6 && x <= 25 && y >= 16 && y <= 27) {
        // Three ruled lines, at rows 19, 22 and 25, stop two pixels short of the label's sides.
        if ((y == 19 || y == 22 || y == 25) && x >= 8 && x <= 23) return OpaquePixel(96, 96, 160);
        return OpaquePixel(250, 250, 244);
    }
    return OpaquePixel(24, 48, 136);
}
// The picture is computed while compiling, so FloppyDisk must stay within what a constexpr
// function may do.
constexpr IconImage kDiskIcon = MakeIconImage(FloppyDisk);

const BinaryResource kIcons[] = {
    {{1, kIconName}, kDiskIcon.data(), kIconBytes},
};

}  // namespace

const ModuleResources kModuleResources = {
    "GLIMSETUP",
    "Glimmerframes Installation",
    nullptr,
    0,
    kDialogs,
    sizeof kDialogs / sizeof kDialogs[0],
    nullptr,
    0,
    kIcons,
    sizeof kIcons / sizeof kIcons[0],
    nullptr,  // its one window fills the screen
    "Usage: glimsetup\n"
    "       glimsetup --help | --version\n"
    "\n"
    "Installs the screen saver glimview.scr and its help file glimhelp.hlp from the\n"
    "directory it is started in into C:\\WINDOWS under $GLIM_PREFIX (default\n"
    "~/.config/glimmerframes), or uninstalls them. See glimsetup(1).\n",
};
