#include "dialog_layout.h"

#include "resources/resource_ids.h"
#include "setup_run.h"

namespace setup_test {

namespace {
const int kFileList = 1120;  // the Open File dialog's own
}  // namespace

DialogLayout MeasureDialog() {
    DialogLayout layout;
    SetupRun run(24, nullptr);
    run.then([&](HWND dialog) {
        RECT r;
        GetWindowRect(dialog, &r);
        layout.width = r.right - r.left;
        layout.height = r.bottom - r.top;
        auto from_corner = [&](POINT p) { return POINT{(int16_t)(p.x - r.left), (int16_t)(p.y - r.top)}; };
        layout.cancel = from_corner(run.centre_of(dialog, IDCANCEL));
        layout.ok = from_corner(run.centre_of(dialog, IDOK));
        layout.logo = from_corner(run.centre_of(dialog, kSetupLogoMark));
        layout.colours = from_corner(run.centre_of(dialog, kSetupColoursButton));
        layout.protect = from_corner(run.centre_of(dialog, kSetupProtected));
        layout.first_row = from_corner(run.row_centre(dialog, kFileList, 0));
        POINT client = {0, 0};
        ClientToScreen(dialog, &client);
        layout.caption = client.y - r.top;
        GetWindowRect(GetDlgItem(dialog, kSetupModeCombo), &layout.mode);
        OffsetRect(&layout.mode, -r.left, -r.top);
        run.platform.key(VK_ESCAPE);
    });
    run.run();
    return layout;
}

}  // namespace setup_test
