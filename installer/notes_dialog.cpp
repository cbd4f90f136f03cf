// `DIRIGE`: "Installation complete!" with the notes of "dirig.txt" in a read-only field.
#include "installer/installer.h"

namespace {

HFONT gDialogFont = 0;

// The notes into the field; the message for the user when they cannot be shown, else null.
const char* LoadNotes(HWND dialog) {
    FindData found = {};
    UINT size = 0;
    // A file that is not found leaves the size at 0; a failing _lopen then supplies the message.
    if (DosFindFirst(kNotesFile, 0, &found) == DOS_OK) size = LOWORD(found.size);
    HFILE file = _lopen(kNotesFile, OF_READ);
    if (file == HFILE_ERROR) return "Couldn't open dirig.txt";
    // One byte more than the size to be read, for the terminator set after reading.
    HLOCAL block = LocalAlloc(LMEM_FIXED, size + 1);
    char* text = block ? (char*)LocalLock(block) : nullptr;
    if (!text) {
        if (block) LocalFree(block);
        _lclose(file);
        return "Memory: LocalAlloc.";
    }
    UINT read = _lread(file, text, size);
    _lclose(file);
    // A failed read returns -1 and gives an empty field; a short read ends the text at what
    // arrived.
    text[read == (UINT)-1 ? 0 : read] = 0;
    // WM_SETTEXT makes the field keep its own copy, so the block can be released right after.
    SendDlgItemMessage(dialog, kNotesField, WM_SETTEXT, 0, PointerParam(text));
    LocalUnlock(block);
    LocalFree(block);
    return nullptr;
}

BOOL OpenNotesDialog(HWND dialog) {
    static const int kFontControls[] = {kNotesField, kNotesPrompt};
    gDialogFont = CreateDialogFont();
    SetDialogFont(dialog, gDialogFont, kFontControls, sizeof kFontControls / sizeof kFontControls[0]);
    CentreOnDesktop(dialog);
    if (const char* problem = LoadNotes(dialog)) {
        MessageBox(dialog, problem, nullptr, MB_OK);
        // Goes through DIRIGE to CloseNotesDialog, as a click on OK would, so the font is deleted
        // and the dialog ended by the usual way out.
        SendMessage(dialog, WM_COMMAND, IDOK, 0);
    }
    return TRUE;
}

BOOL CloseNotesDialog(HWND dialog, WPARAM id) {
    if (id != IDOK && id != IDCANCEL) return FALSE;
    DeleteObject(gDialogFont);
    gDialogFont = 0;
    EndDialog(dialog, 0);
    return TRUE;
}

}  // namespace

void ShowInstallNotes(HWND owner) {
    FARPROC procedure = MakeProcInstance(reinterpret_cast<FARPROC>(&DIRIGE), gInstaller.instance);
    DialogBox(gInstaller.instance, kNotesDialogName, owner, reinterpret_cast<DLGPROC>(procedure));
    FreeProcInstance(procedure);
}

BOOL DIRIGE(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: return OpenNotesDialog(dialog);
    case WM_COMMAND: return CloseNotesDialog(dialog, wParam);
    default: return FALSE;
    }
}
