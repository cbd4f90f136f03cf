// The picture a desktop shows for the program's windows, taken from its module's resources
// when it starts; the desktop backends hand it to each window they make.
#pragma once

#include <cstdint>
#include <vector>

#include "api.h"

namespace glim::display {

struct ProgramIcon {
    int width = 0, height = 0;
    std::vector<uint32_t> argb;  // 0xAARRGGBB, top row first; empty: none
};

// Reads the module's desktop icon (a packed 24-bit DIB); anything else leaves none.
void remember_program_icon(const BinaryResource* dib);
const ProgramIcon& program_icon();

}  // namespace glim::display
