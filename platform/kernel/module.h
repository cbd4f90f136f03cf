// The compiled-in resources of the running module, for the layers that turn them into
// objects (dialogs in user, bitmaps and icons in gdi). Names follow the resource rules:
// MAKEINTRESOURCE(n) or "#n" for numbers, otherwise a name compared without regard to case.
#pragma once

#include "api.h"

namespace glim::kernel {

const ModuleResources* module_resources(HINSTANCE instance);
const DialogTemplate* find_dialog(HINSTANCE instance, LPCSTR name);
const BinaryResource* find_bitmap(HINSTANCE instance, LPCSTR name);
const BinaryResource* find_icon(HINSTANCE instance, LPCSTR name);
const char* find_string(HINSTANCE instance, UINT id);

}  // namespace glim::kernel
