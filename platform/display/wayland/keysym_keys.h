// xkbcommon key symbols as Windows virtual keys (the key's unshifted symbol, as on a US
// keyboard: shifted symbols are the same keys).
#pragma once

#include <xkbcommon/xkbcommon.h>

namespace glim::display {

// 0 for keys the programs have no name for.
int virtual_key_of_keysym(xkb_keysym_t symbol);

}  // namespace glim::display
