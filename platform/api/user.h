// USER services: window classes and windows, the message queue, timers, painting, focus,
// capture and cursor, dialogs and controls, message boxes, COMMDLG and WinHelp.
#pragma once

#include "types.h"

// Pointers do not fit a 32-bit LPARAM: a message that carries one (WM_SETTEXT, WM_GETTEXT,
// WM_NCCREATE, WM_CREATE) carries a token that stands for it while the message is handled.
LPARAM PointerParam(const void* pointer);  // 0 for nullptr
void* ParamPointer(LPARAM param);          // nullptr for 0 or a token no longer known
// Nor does a window procedure fit a LONG: GWL_WNDPROC values are tokens for procedures.
LONG ProcedureLong(WNDPROC procedure);
WNDPROC LongProcedure(LONG value);

// lParam of WM_NCCREATE and WM_CREATE (through ParamPointer).
struct CREATESTRUCT {
    void* lpCreateParams;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    int16_t cy;
    int16_t cx;
    int16_t y;
    int16_t x;
    LONG style;
    LPCSTR lpszName;
    LPCSTR lpszClass;
};

// Window classes and windows
BOOL RegisterClass(const WNDCLASS* windowClass);
BOOL UnregisterClass(LPCSTR className, HINSTANCE instance);
HWND CreateWindow(LPCSTR className, LPCSTR title, DWORD style, int x, int y, int width,
                  int height, HWND parent, HMENU menu, HINSTANCE instance, void* param);
BOOL DestroyWindow(HWND window);
BOOL IsWindow(HWND window);
BOOL IsWindowVisible(HWND window);
BOOL IsWindowEnabled(HWND window);
BOOL ShowWindow(HWND window, int command);
void UpdateWindow(HWND window);
BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height,
                  UINT flags);
BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint);
void GetWindowRect(HWND window, RECT* rect);  // screen coordinates
void GetClientRect(HWND window, RECT* rect);  // 0,0 to client size
void ClientToScreen(HWND window, POINT* point);
void ScreenToClient(HWND window, POINT* point);
HWND GetParent(HWND window);
HWND GetDesktopWindow();
HWND WindowFromPoint(POINT point);
int GetSystemMetrics(int index);
LONG GetWindowLong(HWND window, int index);
LONG SetWindowLong(HWND window, int index, LONG value);
#define GWL_WNDPROC (-4)
#define GWL_STYLE (-16)
#define GWL_ID (-12)
#define GWL_USERDATA (-21)
void SetWindowText(HWND window, LPCSTR text);
int GetWindowText(HWND window, LPSTR buffer, int size);
BOOL EnableWindow(HWND window, BOOL enable);  // the former disabled state

// Focus, activation, capture, cursor
HWND GetFocus();
HWND SetFocus(HWND window);  // the former focus
HWND GetActiveWindow();
HWND SetActiveWindow(HWND window);
HWND SetCapture(HWND window);
void ReleaseCapture();
HWND GetCapture();
HCURSOR SetCursor(HCURSOR cursor);  // the former cursor; 0 hides it
HCURSOR GetCursor();
HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name);
BOOL GetCursorPos(POINT* point);
int ShowCursor(BOOL show);
// While the window exists, the keyboard and the pointer belong to this program alone.
HWND SetSysModalWindow(HWND window);  // the former system-modal window
HWND GetSysModalWindow();

// Messages
BOOL PeekMessage(MSG* msg, HWND window, UINT first, UINT last, UINT flags);
BOOL GetMessage(MSG* msg, HWND window, UINT first, UINT last);
// Sleeps until a message waits (input, a posted message, a timer come due).
void WaitMessage();
BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessage(const MSG* msg);
void PostQuitMessage(int exitCode);
LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CallWindowProc(WNDPROC procedure, HWND window, UINT message, WPARAM wParam,
                       LPARAM lParam);
DWORD GetMessageTime();
int GetKeyState(int virtualKey);  // high bit set while down

// Timers
UINT SetTimer(HWND window, UINT id, UINT milliseconds, TIMERPROC procedure);
BOOL KillTimer(HWND window, UINT id);

// Painting
void InvalidateRect(HWND window, const RECT* rect, BOOL erase);
void ValidateRect(HWND window, const RECT* rect);
HDC BeginPaint(HWND window, PAINTSTRUCT* paint);
void EndPaint(HWND window, const PAINTSTRUCT* paint);

// Icons
HICON LoadIcon(HINSTANCE instance, LPCSTR name);
BOOL DrawIcon(HDC dc, int x, int y, HICON icon);
BOOL DestroyIcon(HICON icon);

// Dialogs
int DialogBox(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC procedure);
int DialogBoxParam(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC procedure,
                   LPARAM param);
void EndDialog(HWND dialog, int result);
HWND GetDlgItem(HWND dialog, int id);
int GetDlgCtrlID(HWND control);
LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);
void SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned);
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned);
void SetDlgItemText(HWND dialog, int id, LPCSTR text);
int GetDlgItemText(HWND dialog, int id, LPSTR buffer, int size);
void CheckDlgButton(HWND dialog, int id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int id);
BOOL IsDialogMessage(HWND dialog, MSG* msg);
void MapDialogRect(HWND dialog, RECT* rect);
int DlgDirList(HWND dialog, LPSTR pathSpec, int listBoxId, int staticId, UINT fileType);
BOOL DlgDirSelect(HWND dialog, LPSTR buffer, int listBoxId);
int SetScrollPos(HWND window, int bar, int position, BOOL redraw);
int GetScrollPos(HWND window, int bar);
void SetScrollRange(HWND window, int bar, int minimum, int maximum, BOOL redraw);
void GetScrollRange(HWND window, int bar, int* minimum, int* maximum);
int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
void MessageBeep(UINT type);

// COMMDLG
BOOL GetOpenFileName(OPENFILENAME* request);
DWORD CommDlgExtendedError();

// WinHelp
BOOL WinHelp(HWND window, LPCSTR helpFile, UINT command, DWORD data);
