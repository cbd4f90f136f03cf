// The window procedures of the control classes the platform registers.
#pragma once

#include "api.h"

namespace glim::user::dialogs {

LRESULT static_procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT button_procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT edit_procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT listbox_procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT combobox_procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT scrollbar_procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT dialog_procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace glim::user::dialogs
