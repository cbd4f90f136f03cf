// Identifiers of glimview's resources.
#pragma once

enum : unsigned {
    kIconSaver = 139,
    kBitmapLogo24 = 140,
    kBitmapLogo8 = 141,
    kIconMessage = 142,
    kDialogChangePassword = 600,
    kDialogUnlockPrompt = 601,
    kDialogMessage = 602,
    kDialogAbout = 603,
    kDialogColours = 604,
    kStringFirstMessage = 1601,  // 1601 to 1604
    kStringFirstModeName = 1680,  // 1680 to 1688
    kMessageTextControl = 66,
    // Change Password (600)
    kOldPasswordLabel = 100,
    kNewPasswordLabel = 101,
    kRetypePasswordLabel = 102,
    kOldPasswordField = 104,
    kNewPasswordField = 105,
    kRetypePasswordField = 106,
    kChangePasswordHelp = 109,
    // the unlock prompt (601)
    kUnlockPasswordLabel = 103,
    kUnlockPasswordField = 107,
};
