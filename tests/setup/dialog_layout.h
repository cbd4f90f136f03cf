// Where the setup dialog's controls lie, measured in memory, for tests that drive it in a real
// window: none of it depends on the screen's size.
#pragma once

#include "api.h"

namespace setup_test {

// Points are from the dialog's top-left corner.
struct DialogLayout {
    int width = 0, height = 0;
    int caption = 0;  // rows above the client area
    POINT cancel = {0, 0};
    POINT ok = {0, 0};
    POINT logo = {0, 0};
    POINT colours = {0, 0};
    POINT protect = {0, 0};    // the "Protected" check box
    POINT first_row = {0, 0};  // the file list's first row
    RECT mode = {0, 0, 0, 0};  // the display mode's combo box, closed
};

DialogLayout MeasureDialog();

}  // namespace setup_test
