// The setup dialog is whole again once a dialog or drop-down list it opened has gone: what it
// shows then is what painting all of it afresh gives, control by control. Each case follows
// what a user did before the dialog once stayed mostly blank: a file picked with the mouse,
// a mode chosen from the drop-down list, a step of the speed bar.
#include <algorithm>
#include <string>
#include <vector>

#include "resources/resource_ids.h"
#include "setup_run.h"
#include "user/painting.h"

using setup_test::SetupRun;

namespace {

std::vector<uint32_t> PixelsOf(SetupRun& run, HWND window) {
    RECT r;
    GetWindowRect(window, &r);
    std::vector<uint32_t> pixels;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) pixels.push_back(run.platform.pixel(x, y));
    return pixels;
}

// The controls of `dialog` with pixels that differ between `shown` and `fresh`.
std::string ControlsThatDiffer(HWND dialog, const std::vector<uint32_t>& shown, const std::vector<uint32_t>& fresh) {
    RECT d;
    GetWindowRect(dialog, &d);
    const int width = d.right - d.left;
    std::string differing;
    for (HWND control : glim::user::find_window(dialog)->children) {
        RECT r;
        GetWindowRect(control, &r);
        int wrong = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) {
                size_t at = size_t(y - d.top) * width + size_t(x - d.left);
                if (shown[at] != fresh[at]) ++wrong;
            }
        if (wrong) differing += " " + std::to_string(GetDlgCtrlID(control)) + " (" + std::to_string(wrong) + " pixels)";
    }
    return differing;
}

void ClickAt(SetupRun& run, HWND dialog, int id, int dx, int dy) {
    RECT r;
    GetWindowRect(GetDlgItem(dialog, id), &r);
    run.platform.click(dx < 0 ? r.right + dx : r.left + dx, dy < 0 ? r.bottom + dy : r.top + dy);
}

// Opens a combo's drop-down list and picks its first entry, just below the combo.
void PickFromDropDown(SetupRun& run, int combo) {
    run.then([&run, combo](HWND dialog) { run.click(dialog, combo); });
    run.then([&run, combo](HWND dialog) {
        RECT r;
        GetWindowRect(GetDlgItem(dialog, combo), &r);
        POINT entry = {int16_t(r.left + 10), int16_t(r.bottom + 6)};
        EXPECT_TRUE(GetWindowLong(WindowFromPoint(entry), GWL_STYLE) & WS_POPUP) << combo << "'s list is not open";
        run.platform.click(entry.x, entry.y);
    });
}

struct ChildCase {
    const char* name;
    bool dialog;  // a dialog, not a drop-down list
    void (*open_and_close)(SetupRun& run);
};
void PrintTo(const ChildCase& c, std::ostream* os) { *os << c.name; }

const ChildCase kChildren[] = {
    {"colours", true, [](SetupRun& run) {
         run.then([&run](HWND dialog) { run.click(dialog, kSetupColoursButton); });
         run.then([&run](HWND colours) { ClickAt(run, colours, kColourRedBar, -3, 4); });
         run.then([&run](HWND colours) { run.click(colours, IDOK); });
     }},
    {"password", true, [](SetupRun& run) {
         run.then([&run](HWND dialog) { run.click(dialog, kSetupProtected); });
         run.then([&run](HWND dialog) { run.click(dialog, kSetupPasswordButton); });
         run.then([&run](HWND password) {
             run.platform.type("Secret");
             run.platform.key(VK_TAB);
             run.platform.type("Secret");
             run.platform.key(VK_RETURN);
         });
     }},
    {"about", true, [](SetupRun& run) {
         run.then([&run](HWND dialog) {
             POINT logo = run.centre_of(dialog, kSetupLogoMark);
             run.platform.press(logo.x, logo.y);
             run.platform.release(logo.x, logo.y);
         });
         run.then([&run](HWND about) { run.platform.key(VK_ESCAPE); });
     }},
    {"message box", true, [](SetupRun& run) {
         run.then([&run](HWND dialog) {
             run.click(dialog, kSetupFileName);
             SetDlgItemText(dialog, kSetupFileName, "GONE.BMP");
             run.platform.key(VK_RETURN);
         });
         run.then([&run](HWND box) { run.platform.key(VK_RETURN); });
     }},
    {"mode list", false, [](SetupRun& run) { PickFromDropDown(run, kSetupModeCombo); }},
    {"file types list", false, [](SetupRun& run) { PickFromDropDown(run, kSetupFileTypes); }},
    {"drives list", false, [](SetupRun& run) { PickFromDropDown(run, kSetupDrives); }},
};

struct Screen {
    int width, height;
};
void PrintTo(const Screen& s, std::ostream* os) { *os << s.width << " x " << s.height; }

class SetupRepaint : public ::testing::TestWithParam<std::tuple<ChildCase, Screen>> {};

TEST_P(SetupRepaint, EveryControlIsPaintedOnceTheChildHasGone) {
    const ChildCase& child = std::get<0>(GetParam());
    const Screen& screen = std::get<1>(GetParam());
    SetupRun run(24, "Bmp=C:\\PICS\\A.BMP\n", screen.width, screen.height);
    run.make_file("PICS/A.BMP");
    run.make_file("PICS/B.JPG");
    run.then([&](HWND dialog) { run.click_row(dialog, 1120, 1); });
    PickFromDropDown(run, kSetupModeCombo);
    run.then([&](HWND dialog) { ClickAt(run, dialog, kSetupSpeedBar, -3, 4); });
    child.open_and_close(run);
    std::vector<uint32_t> shown;
    run.then([&](HWND dialog) {
        EXPECT_EQ(dialog, run.setupDialog);
        EXPECT_EQ(run.nestedDialogs > 0, child.dialog);
        shown = PixelsOf(run, dialog);
        glim::user::invalidate_tree(dialog);
    });
    run.then([&](HWND dialog) {
        std::vector<uint32_t> fresh = PixelsOf(run, dialog);
        EXPECT_TRUE(shown == fresh) << "not painted:" << ControlsThatDiffer(dialog, shown, fresh);
        run.platform.key(VK_ESCAPE);
    });
    run.run();
}

INSTANTIATE_TEST_SUITE_P(SetupDialog, SetupRepaint,
                         ::testing::Combine(::testing::ValuesIn(kChildren),
                                            ::testing::Values(Screen{640, 480}, Screen{1280, 1024})),
                         [](const auto& info) {
                             std::string name = std::get<0>(info.param).name;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name + "_" + std::to_string(std::get<1>(info.param).width);
                         });

}  // namespace
