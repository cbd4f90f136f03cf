// The check for user input while a picture loads: a long load must not keep the user
// waiting, but input from the show's first moments (the key that started it, the mouse
// settling) and small mouse jitter do not count.
#include <cstdlib>

#include "engine/show_state.h"
#include "messages/error_state.h"
#include "pictures/picture.h"
#include "shell/shell_state.h"

namespace {

constexpr DWORD kSettleTime = 150;

bool IsLate(const MSG& message) { return message.time - gShowStartTime > kSettleTime; }

int16_t Input() {
    ErrorState = kErrorInputDuringLoad;
    return 1;
}

}  // namespace

int16_t PollUserInput(HWND window) {
    MSG message;
    if (PeekMessage(&message, window, WM_MOUSEMOVE, WM_MBUTTONDBLCLK, PM_REMOVE) && IsLate(message)) {
        if (message.message == WM_MOUSEMOVE && std::abs(message.pt.x - gShell.referencePoint.x) < 3 &&
            std::abs(message.pt.y - gShell.referencePoint.y) < 3)
            return 0;
        return Input();
    }
    if (PeekMessage(&message, window, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE) && IsLate(message)) return Input();
    if (PeekMessage(&message, window, WM_SYSKEYDOWN, WM_SYSKEYDOWN, PM_REMOVE) && IsLate(message)) return Input();
    return 0;
}
