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

    // The setup dialog's own controls
    kSetupBarCaption = 50,
    kSetupBarLeft = 51,
    kSetupBarRight = 52,
    kSetupBarValue = 53,
    kSetupAboutCaption = 99,
    kSetupLogoMark = 113,
    kSetupSpeedBar = 120,
    kSetupModeCombo = 500,
    kSetupProtected = 503,
    kSetupPasswordButton = 504,
    kSetupRandom = 505,
    kSetupHelpButton = 540,
    kSetupColoursButton = 541,
    // and the Open File dialog's standard ones that the setup looks at
    kSetupFileName = 1152,
    kSetupDirectoryList = 1121,
    kSetupFileTypes = 1136,
    kSetupDrives = 1137,

    kAboutProductName = 500,
    kAboutLogoMark = 114,

    kColourRedBar = 100,  // green 101, blue 102
    kColourSample = 200,
    kColourRedValue = 510,  // green 511, blue 512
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

inline constexpr char kDialogSetupName[] = "NEWDLG";
