// Messages between a combo box and the list box it holds. A drop-down list is a list box
// in a popup window: it tells its combo when an item was chosen or the list was left.
#pragma once

#include "api.h"

namespace glim::user::dialogs {

// wParam: the window that hears the list's notifications instead of its parent.
inline constexpr UINT kListSetNotify = 0x7F10;
// wParam: nonzero while the list is dropped down (it tracks the mouse, captured).
inline constexpr UINT kListDropMode = 0x7F11;

// Notifications (WM_COMMAND high word) of a dropped-down list.
inline constexpr WORD kListChosen = 0x7F20;
inline constexpr WORD kListCancelled = 0x7F21;

}  // namespace glim::user::dialogs
