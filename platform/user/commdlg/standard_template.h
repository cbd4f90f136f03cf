// The Open File dialog's own template, used when the caller brings none.
#pragma once

#include "api.h"

namespace glim::user::commdlg {

const DialogTemplate& standard_open_template();

}  // namespace glim::user::commdlg
