// The setup dialog from the user's side: what it shows for the settings, what OK writes and
// Cancel does not, the speed bar, and the password button.
#include <cstring>
#include <filesystem>

#include "resources/resource_ids.h"
#include "setup/setup_state.h"
#include "setup_run.h"
#include "user/dialogs/help_record.h"
#include "shell/settings.h"

using setup_test::SetupRun;

namespace {

// SB_CTL because the bar is a control of its own, whose handle is passed, and not a scroll bar of
// the dialog window.
int ScrollPosition(HWND dialog) { return GetScrollPos(GetDlgItem(dialog, kSetupSpeedBar), SB_CTL); }
// Packs both ends of the range into one number so that a single check covers them: a range of 1 to
// 60 gives 1 * 1000 + 60 = 1060.
int ScrollMaximum(HWND dialog) {
    int low = 0, high = 0;
    GetScrollRange(GetDlgItem(dialog, kSetupSpeedBar), SB_CTL, &low, &high);
    return low * 1000 + high;
}
// Asks for the selected row first and then for that row's text. CB_GETLBTEXT is given no buffer
// size, so the rows read here must fit in 64 characters with the closing zero.
std::string ComboText(HWND dialog, int id) {
    char text[64] = "";
    LRESULT index = SendDlgItemMessage(dialog, id, CB_GETCURSEL, 0, 0);
    SendDlgItemMessage(dialog, id, CB_GETLBTEXT, (WPARAM)index, PointerParam(text));
    return text;
}
LRESULT Checked(HWND dialog, int id) { return SendDlgItemMessage(dialog, id, BM_GETCHECK, 0, 0); }

}  // namespace

// With no CONTROL.INI at the start, everything the first step reads is a built-in default, and
// anything found in the file afterwards must have come from the dialog.
TEST(SetupDialog, OpensOnTheDefaultsAndCancelWritesNothing) {
    SetupRun run(24, nullptr);
    run.then([&](HWND dialog) {
        EXPECT_EQ(run.text_of(dialog, 1088), "c:\\");
        EXPECT_EQ(run.text_of(dialog, kSetupFileName), "*.bmp");
        EXPECT_EQ(ComboText(dialog, kSetupModeCombo), "Tile Display");
        EXPECT_EQ(SendDlgItemMessage(dialog, kSetupModeCombo, CB_GETCOUNT, 0, 0), 9);
        EXPECT_EQ(run.text_of(dialog, kSetupBarCaption), "Int&erval:");
        EXPECT_EQ(run.text_of(dialog, kSetupBarLeft), "Min");
        EXPECT_EQ(run.text_of(dialog, kSetupBarRight), "Max");
        // The range 1 to 60, as ScrollMaximum packs it.
        EXPECT_EQ(ScrollMaximum(dialog), 1060);
        EXPECT_EQ(ScrollPosition(dialog), 3);
        EXPECT_EQ(run.text_of(dialog, kSetupBarValue), "3");
        EXPECT_EQ(ComboText(dialog, kSetupFileTypes), " All Types");
        EXPECT_EQ(Checked(dialog, kSetupProtected), 0);
        EXPECT_EQ(Checked(dialog, kSetupRandom), 0);
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, kSetupPasswordButton)));
        char title[64];
        GetWindowText(dialog, title, sizeof title);
        EXPECT_STREQ(title, "Glimmerframes SetUp");
        RECT r;
        GetWindowRect(dialog, &r);
        EXPECT_EQ(r.left, (640 - (r.right - r.left)) / 2);
        EXPECT_EQ(r.top, (480 - (r.bottom - r.top)) / 2);
        run.platform.key(VK_ESCAPE);
    });
    run.run();
    // An absent file reads as "" too, so this holds whether or not CONTROL.INI was created, as
    // long as nothing is in it.
    EXPECT_EQ(run.control_ini(), "");
}

// The step types without setting the focus or clearing the field. The path comes out alone in
// "Bmp", so the file name field must open with the focus and its pattern must give way to the
// typing.
TEST(SetupDialog, ATypedPathAndOkWritesBmpValsAndBcolInThatOrder) {
    SetupRun run(24, nullptr);
    run.make_file("PICS/CAT.JPG");
    run.then([&](HWND dialog) {
        run.platform.type("C:\\PICS\\CAT.JPG");
        run.platform.key(VK_RETURN);
    });
    run.run();
    // The first number of "Vals" is the display mode and the second the bar's value, here the
    // defaults 7 and 3. The last is 0 because Random is not checked.
    EXPECT_EQ(run.control_ini(), "[Glimmerframes]\nBmp=C:\\PICS\\CAT.JPG\nVals=[7,3,4,0]\nbCol=[3,58,255]\n");
}

// OK writes only a file that ends in a picture type, in either case.
TEST(SetupDialog, OkWritesOnlyAPictureFile) {
    struct Case {
        const char* file;
        const char* typed;
        bool written;
    } cases[] = {
        {"PICS/CAT.GIF", "C:\\PICS\\CAT.GIF", true},
        {"PICS/DOG.BMP", "C:\\PICS\\DOG.BMP", true},
        {"PICS/owl.jpg", "C:\\PICS\\owl.jpg", true},
        {"PICS/bee.jpeg", "C:\\PICS\\bee.jpeg", true},
        {"PICS/NOTES.TXT", "C:\\PICS\\NOTES.TXT", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        SetupRun run(24, nullptr);
        run.make_file(c.file);
        run.then([&](HWND) {
            run.platform.type(c.typed);
            run.platform.key(VK_RETURN);
        });
        run.run();
        const std::string ini = run.control_ini();
        if (c.written) {
            EXPECT_NE(ini.find(std::string("\nBmp=") + c.typed + "\n"), std::string::npos) << ini;
        } else {
            EXPECT_EQ(ini, "");
        }
    }
}

// Each step only sends input, and its effect is checked in the following step, once the dialog has
// handled the input and waits again. Merging two steps would check the state before the clicks and
// keys took effect.
TEST(SetupDialog, ChoosingAFileByItsListEntriesWithTheMouseWritesItsOptions) {
    SetupRun run(24, nullptr);
    run.make_file("PICS/CAT.JPG");
    run.make_file("PICS/DOG.BMP");
    run.then([&](HWND dialog) {
        EXPECT_EQ(SendDlgItemMessage(dialog, 1121, LB_GETCOUNT, 0, 0), 2);  // [PICS], [WINDOWS]
        run.double_click_row(dialog, 1121, 0);
    });
    run.then([&](HWND dialog) {
        EXPECT_EQ(run.text_of(dialog, 1088), "c:\\pics");
        EXPECT_EQ(SendDlgItemMessage(dialog, 1120, LB_GETCOUNT, 0, 0), 1);  // "*.bmp" still lists DOG.BMP only
        // The file types chosen again: GIF, then all three.
        run.platform.key_down(VK_MENU);
        run.platform.key('F');
        run.platform.key_up(VK_MENU);
        // " All Types" is already selected when the dialog opens, while the field still holds
        // "*.bmp". Moving off the entry and back makes a change of selection, which puts the three
        // patterns in the field and lists CAT.JPG too.
        run.platform.key(VK_UP);
        run.platform.key(VK_DOWN);
    });
    run.then([&](HWND dialog) {
        EXPECT_EQ(run.text_of(dialog, kSetupFileName), "*.BMP;*.JPG;*.GIF");
        run.click_row(dialog, 1120, 0);  // CAT.JPG, before DOG.BMP
        run.click(dialog, kSetupRandom);
    });
    run.then([&](HWND dialog) {
        EXPECT_EQ(run.text_of(dialog, kSetupFileName), "CAT.JPG");
        EXPECT_EQ(Checked(dialog, kSetupRandom), 1);
        run.click(dialog, IDOK);
    });
    run.run();
    // Random turns the last number of "Vals" from 0 into 2. The directory is written in capitals
    // although control 1088 shows it as "c:\pics".
    EXPECT_EQ(run.control_ini(), "[Glimmerframes]\nBmp=C:\\PICS\\CAT.JPG\nVals=[7,3,4,2]\nbCol=[3,58,255]\n");
}

// The file starts with a "Bmp" line and no "Vals", so the last check would catch either a changed
// path or an added line.
TEST(SetupDialog, AMissingFileIsRefusedWithAMessageAndTheDialogStays) {
    SetupRun run(24, "Bmp=C:\\PICS\\OLD.BMP\n");
    run.make_file("PICS/OLD.BMP");
    std::string message;
    run.then([&](HWND dialog) {
        EXPECT_EQ(run.text_of(dialog, kSetupFileName), "OLD.BMP");
        EXPECT_EQ(run.text_of(dialog, 1088), "c:\\pics");
        // A bare name is looked up in the directory that "Bmp" made current, which is why the
        // message names C:\PICS\GONE.BMP.
        run.platform.type("GONE.BMP");
        run.platform.key(VK_RETURN);
    });
    // The message box belongs to the setup dialog, so its wait takes the next step just as the
    // dialog's own would. The text is copied out here because the box is gone by the time run()
    // returns.
    run.then([&](HWND box) {
        EXPECT_NE(box, run.setupDialog);
        message = run.text_of(box, -1);
        run.platform.key(VK_RETURN);
    });
    run.then([&](HWND dialog) {
        EXPECT_EQ(dialog, run.setupDialog);
        EXPECT_EQ(GetFocus(), GetDlgItem(dialog, kSetupFileName));  // ready for another name
        run.platform.key(VK_ESCAPE);
    });
    run.run();
    // rfind with position 0 matches only at the start, so whatever follows "File not found." is
    // left open.
    EXPECT_EQ(message.rfind("C:\\PICS\\GONE.BMP\nFile not found.", 0), 0u) << message;
    EXPECT_EQ(run.control_ini(), "[Glimmerframes]\nBmp=C:\\PICS\\OLD.BMP\n");
}

// Settings that cannot be written are not lost without a word (CONTROL.INI stands in the
// way as a directory, which no user may write over, root included).
TEST(SetupDialog, ASaveThatFailsIsToldInAMessageBox) {
    SetupRun run(24, nullptr);
    run.make_file("PICS/CAT.JPG");
    std::filesystem::create_directories(run.host_path("WINDOWS/CONTROL.INI"));
    std::string message, caption;
    run.then([&](HWND) {
        run.platform.type("C:\\PICS\\CAT.JPG");
        run.platform.key(VK_RETURN);
    });
    run.then([&](HWND box) {
        EXPECT_NE(box, run.setupDialog);
        message = run.text_of(box, -1);
        char title[64] = "";
        GetWindowText(box, title, sizeof title);
        caption = title;
        run.platform.key(VK_RETURN);
    });
    run.run();
    EXPECT_EQ(message, "The settings could not be saved in C:\\WINDOWS\\CONTROL.INI.");
    EXPECT_EQ(caption, "Glimmerframes SetUp");
}

// The speed bar as the display mode changes, and its page steps.
struct BarCase {
    // The value of "Vals" in CONTROL.INI before the dialog opens: the mode first, then the bar's
    // value.
    const char* vals;
    int modeKey;          // pressed on the mode combo; 0: none
    int key;              // then pressed on the bar; 0: none
    int value;            // the value then shown and kept
    const char* caption;  // control 50
    bool enabled;
    const char* written;  // "Vals" after OK
};

// Lets a failing case name its starting values and keys instead of showing the struct as raw
// bytes.
void PrintTo(const BarCase& c, std::ostream* os) { *os << c.vals << " keys " << c.modeKey << ", " << c.key; }

class SpeedBar : public ::testing::TestWithParam<BarCase> {};

// The mode key, the bar key and the checks take a step each, because the bar must have its new
// range before it gets a key and its new value before it is read. In the first case, mode 7 with
// 30 gets Home, becomes mode 1 with 1, and is written as [1,1,4,0].
TEST_P(SpeedBar, FollowsTheModeAndItsSteps) {
    const BarCase& c = GetParam();
    SetupRun run(24, (std::string("Vals=") + c.vals + "\n").c_str());
    run.make_file("PIC.BMP");
    run.then([&](HWND dialog) {
        // A case without a key still uses up the step, so all cases run the same number of steps.
        if (c.modeKey) {
            SetFocus(GetDlgItem(dialog, kSetupModeCombo));
            run.platform.key(c.modeKey);
        }
    });
    run.then([&](HWND dialog) {
        if (c.key) {
            SetFocus(GetDlgItem(dialog, kSetupSpeedBar));
            run.platform.key(c.key);
        }
    });
    run.then([&](HWND dialog) {
        EXPECT_EQ(run.text_of(dialog, kSetupBarCaption), c.caption);
        EXPECT_EQ(IsWindowEnabled(GetDlgItem(dialog, kSetupSpeedBar)) != 0, c.enabled);
        if (c.enabled) {
            EXPECT_EQ(run.text_of(dialog, kSetupBarValue), std::to_string(c.value));
            EXPECT_EQ(ScrollPosition(dialog), c.value);
        } else {
            // A mode without a bar clears its three labels, so the kept value shows only in "Vals"
            // after OK.
            for (int id : {kSetupBarLeft, kSetupBarRight, kSetupBarValue}) EXPECT_EQ(run.text_of(dialog, id), "");
        }
        // OK writes nothing without a picture file, so the field gets the one made above. It is
        // set directly because the focus may be on the combo or the bar.
        SetDlgItemText(dialog, kSetupFileName, "C:\\PIC.BMP");
        run.click(dialog, IDOK);
    });
    run.run();
    EXPECT_NE(run.control_ini().find(std::string("Vals=") + c.written + "\n"), std::string::npos) << run.control_ini();
}

// The mode is the combo's row plus one: Home gives 1, End gives 9, and Down from 2 gives 3. Speeds
// run from 1 to 5 and intervals from 1 to 60, so a page down from 4 stops at 5 and one from 59
// stops at 60.
INSTANTIATE_TEST_SUITE_P(
    SetupDialog, SpeedBar,
    ::testing::Values(
        BarCase{"[7,30,4,0]", VK_HOME, 0, 1, "Sp&eed:", true, "[1,1,4,0]"},  // an interval above 5 becomes 1
        BarCase{"[1,1,4,0]", VK_END, 0, 1, "Int&erval:", true, "[9,1,4,0]"},  // and stays 1 back in intervals
        BarCase{"[2,4,4,0]", VK_DOWN, 0, 4, "", false, "[3,4,4,0]"},         // Simple Viewer keeps the value
        BarCase{"[7,2,4,0]", 0, VK_PRIOR, 1, "Int&erval:", true, "[7,1,4,0]"},
        BarCase{"[1,4,4,0]", 0, VK_NEXT, 5, "Sp&eed:", true, "[1,5,4,0]"},
        BarCase{"[7,59,4,0]", 0, VK_NEXT, 60, "Int&erval:", true, "[7,60,4,0]"},
        BarCase{"[2,3,4,0]", 0, VK_END, 5, "Sp&eed:", true, "[2,5,4,0]"},
        BarCase{"[9,3,4,0]", 0, VK_LEFT, 2, "Int&erval:", true, "[9,2,4,0]"}));

TEST(SetupDialog, ProtectionEnablesSetPasswordWhichStoresTheHashAtOnceEvenOnCancel) {
    SetupRun run(24, nullptr);
    run.then([&](HWND dialog) { run.click(dialog, kSetupProtected); });
    run.then([&](HWND dialog) {
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, kSetupPasswordButton)));
        run.click(dialog, kSetupPasswordButton);
    });
    run.then([&](HWND passwordDialog) {
        EXPECT_NE(passwordDialog, run.setupDialog);
        run.platform.type("Secret");
        run.platform.key(VK_TAB);
        // The password goes in twice, with Tab moving from the first field to the second.
        run.platform.type("Secret");
        run.platform.key(VK_RETURN);
    });
    run.then([&](HWND dialog) {
        EXPECT_EQ(dialog, run.setupDialog);
        run.click(dialog, kSetupProtected);  // clearing it disables the button at once
    });
    run.then([&](HWND dialog) {
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, kSetupPasswordButton)));
        run.platform.key(VK_ESCAPE);
    });
    run.run();
    std::string ini = run.control_ini();
    EXPECT_NE(ini.find("Pwrd=$y$"), std::string::npos) << ini;
    EXPECT_EQ(ini.find("Secret"), std::string::npos);
    // Escape ends the dialog without writing "Vals", so the "Pwrd" line can only have been stored
    // earlier, while the dialog was still open.
    EXPECT_EQ(ini.find("Vals="), std::string::npos);
}

// Where the dialog opens for a "Bmp" value: its name in the field and its directory current,
// or, for a value too short or without "\" as its third character, the current directory
// and the file types' pattern.
TEST(SetupDialog, OpensWhereBmpSays) {
    // Only PICS/OLD.BMP is made, so "pic.bmp" appears in the field without existing: opening does
    // not look for the file. "c:\a.bm" has 7 characters and is too short, while "PICS\OLD.BMP" is
    // long enough but has "C" as its third character.
    struct Case {
        const char* bmp;
        const char* name;
        const char* directory;
    } cases[] = {
        {"c:\\pic.bmp", "pic.bmp", "c:\\"},
        {"C:\\PICS\\OLD.BMP", "OLD.BMP", "c:\\pics"},
        {"c:\\a.bm", "*.BMP;*.JPG;*.GIF", "c:\\"},
        {"PICS\\OLD.BMP", "*.BMP;*.JPG;*.GIF", "c:\\"},
    };
    for (const Case& c : cases) {
        SetupRun run(24, (std::string("Bmp=") + c.bmp + "\n").c_str());
        run.make_file("PICS/OLD.BMP");
        run.then([&](HWND dialog) {
            EXPECT_EQ(run.text_of(dialog, kSetupFileName), c.name) << c.bmp;
            EXPECT_EQ(run.text_of(dialog, 1088), c.directory) << c.bmp;
            run.platform.key(VK_ESCAPE);
        });
        run.run();
    }
}

// On a wide screen the setup keeps its own size: a desktop shows it magnified, and only the
// dialogs over a running show are made larger themselves.
TEST(SetupDialog, KeepsItsSizeOnAWideScreen) {
    auto size_on = [](int width, int height) {
        SIZE size{0, 0};
        SetupRun run(24, nullptr, width, height);
        run.then([&](HWND dialog) {
            RECT r;
            GetWindowRect(dialog, &r);
            size = SIZE{(int16_t)(r.right - r.left), (int16_t)(r.bottom - r.top)};
            run.platform.key(VK_ESCAPE);
        });
        run.run();
        return size;
    };
    SIZE small = size_on(640, 480), wide = size_on(3840, 2160);
    EXPECT_GT(small.cx, 0);
    EXPECT_EQ(wide.cx, small.cx);
    EXPECT_EQ(wide.cy, small.cy);
}

// The Directories label of a directory too deep for it: the drive, "...", and the end.
TEST(SetupDialog, ALongDirectoryShowsItsEnd) {
    SetupRun run(24, "Bmp=C:\\HOME\\ME\\PICTURES\\HOLIDAY\\SEA.BMP\n");
    run.make_file("HOME/ME/PICTURES/HOLIDAY/SEA.BMP");
    run.then([&](HWND dialog) {
        const std::string shown = run.text_of(dialog, 1088);
        EXPECT_EQ(shown.rfind("c:\\...\\", 0), 0u) << shown;
        EXPECT_GE(shown.size(), std::string("\\holiday").size());
        EXPECT_EQ(shown.substr(shown.size() - 8), "\\holiday") << shown;
        HWND label = GetDlgItem(dialog, 1088);
        RECT r;
        GetClientRect(label, &r);
        HDC dc = GetDC(label);
        HGDIOBJ former = SelectObject(dc, (HFONT)SendMessage(label, WM_GETFONT, 0, 0));
        EXPECT_LE((int)LOWORD(GetTextExtent(dc, shown.c_str(), (int)shown.size())), r.right);
        SelectObject(dc, former);
        ReleaseDC(label, dc);
        run.platform.key(VK_ESCAPE);
    });
    run.run();
}

TEST(SetupDialog, HelpOpensTheHelpFilesIndex) {
    SetupRun run(24, nullptr);
    std::filesystem::copy_file(glim::testing::build_path("glimhelp.hlp"), run.host_path("WINDOWS/glimhelp.hlp"));
    glim::user::dialogs::clear_help_calls();
    run.then([&](HWND dialog) {
        run.platform.key_down(VK_MENU);
        run.platform.key('H');
        run.platform.key_up(VK_MENU);
    });
    run.then([&](HWND dialog) {
        const auto& calls = glim::user::dialogs::help_calls();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].window, dialog);
        EXPECT_EQ(calls[0].file, "glimhelp.hlp");
        EXPECT_EQ(calls[0].command, (UINT)HELP_INDEX);
        EXPECT_EQ(calls[0].data, 0u);
        if (HWND help = glim::user::dialogs::help_window()) DestroyWindow(help);
        run.platform.key(VK_ESCAPE);
    });
    run.run();
}
