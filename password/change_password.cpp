// Change Password: the old password must be given before the new lines open, the new one
// must be typed twice alike and may not be empty. Every refusal leaves the dialog open
// with the stored password unchanged.
#include "password/change_password.h"

#include <cstring>

#include "messages/help.h"
#include "messages/message_dialog.h"
#include "password/password_storage.h"
#include "resources/resource_ids.h"

namespace {

const int kFieldLimit = 20;                 // typed characters; only 19 are read
const int kFieldSize = kPasswordChars + 1;  // with the terminator
const UINT kHelpContextNumber = 3;
const char kCaption[] = "Change Password";
const char kOldNotCorrect[] =
    "The value for Old Password is not correct.\n\nCheck your screen-saver password, and "
    "then\ntry again.";
const char kNewDoNotMatch[] =
    "The values for New Password and Retype New\nPassword do not match.\n\nTry again.";
const char kNewIsEmpty[] = "No valid Password was entered.\nTry again.";
const char kNotStored[] = "The new password could not be stored.";

// Whether a password was stored when the dialog opened: then the old one is asked for.
int16_t gAskForOld = 0;

// A field's text, wiped again when it goes out of scope.
struct FieldText {
    char text[kFieldSize] = "";
    FieldText(HWND dialog, int id) { GetDlgItemText(dialog, id, text, sizeof text); }
    ~FieldText() { explicit_bzero(text, sizeof text); }
};

void EnableItem(HWND dialog, int id, BOOL enable) { EnableWindow(GetDlgItem(dialog, id), enable); }

const int kNewPasswordLines[] = {kNewPasswordLabel, kRetypePasswordLabel, kNewPasswordField,
                                 kRetypePasswordField};
const int kPasswordFields[] = {kOldPasswordField, kNewPasswordField, kRetypePasswordField};

void EnableNewPasswordLines(HWND dialog, BOOL enable) {
    for (int id : kNewPasswordLines) EnableItem(dialog, id, enable);
}

void FocusItem(HWND dialog, int id) { SetFocus(GetDlgItem(dialog, id)); }

void Refuse(HWND dialog, const char* text) {
    MessageBox(dialog, text, kCaption, MB_OK | MB_ICONHAND);
}

BOOL InitChangePassword(HWND dialog) {
    gAskForOld = PasswordIsStored();
    for (int id : kPasswordFields)
        SendDlgItemMessage(dialog, id, EM_LIMITTEXT, kFieldLimit, 0);
    EnableItem(dialog, kOldPasswordLabel, gAskForOld);
    EnableItem(dialog, kOldPasswordField, gAskForOld);
    FocusItem(dialog, gAskForOld ? kOldPasswordField : kNewPasswordField);
    EnableNewPasswordLines(dialog, !gAskForOld);
    return FALSE;  // the focus stays where it was put
}

// The first character of the old password opens the new lines for good.
BOOL OnOldPasswordEdited(HWND dialog) {
    FieldText old(dialog, kOldPasswordField);
    if (old.text[0] != '\0') EnableNewPasswordLines(dialog, TRUE);
    return TRUE;
}

BOOL AcceptNewPassword(HWND dialog) {
    if (gAskForOld) {
        FieldText old(dialog, kOldPasswordField);
        if (!MatchesStoredPassword(old.text)) {
            Refuse(dialog, kOldNotCorrect);
            for (int id : kPasswordFields) SetDlgItemText(dialog, id, "");
            FocusItem(dialog, kOldPasswordField);
            return TRUE;
        }
    }
    FieldText entered(dialog, kNewPasswordField);
    FieldText retyped(dialog, kRetypePasswordField);
    if (!SamePassword(entered.text, retyped.text)) {
        Refuse(dialog, kNewDoNotMatch);
        SetDlgItemText(dialog, kRetypePasswordField, "");
        SetDlgItemText(dialog, kNewPasswordField, "");
        FocusItem(dialog, kNewPasswordField);
        return TRUE;
    }
    if (entered.text[0] == '\0') {
        Refuse(dialog, kNewIsEmpty);
        FocusItem(dialog, kNewPasswordField);
        return TRUE;
    }
    // Ending with 1 would tell the caller the password changed when it did not.
    if (!WriteStoredPassword(entered.text)) {
        Refuse(dialog, kNotStored);
        return TRUE;
    }
    EndDialog(dialog, 1);
    return TRUE;
}

BOOL OnChangePasswordCommand(HWND dialog, WPARAM id) {
    switch (id) {
    case kOldPasswordField: return OnOldPasswordEdited(dialog);
    case IDOK: return AcceptNewPassword(dialog);
    case IDCANCEL: EndDialog(dialog, 2); return TRUE;
    case kChangePasswordHelp: ShowHelp(dialog, HELP_CONTEXT, kHelpContextNumber); return TRUE;
    default: return FALSE;
    }
}

BOOL CHANGEPASSWORDDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: return InitChangePassword(dialog);
    case WM_COMMAND: return OnChangePasswordCommand(dialog, wParam);
    default: return FALSE;
    }
}

}  // namespace

int16_t ShowChangePassword(HWND owner) {
    return static_cast<int16_t>(RunDialog(kDialogChangePassword, owner, CHANGEPASSWORDDLGPROC));
}
