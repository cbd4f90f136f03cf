/*
 * Records the messages of the "Recorder" class in one list shared by its windows, which tests read
 * whole or by window and clear when they want a fresh start.
 */
#include "recording_window.h"

namespace glim::testing {

namespace {

LRESULT recorder_procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Stored before the default handling, so messages that DefWindowProc sends in turn are listed
    // after the one that caused them.
    received().push_back({window, message, wParam, lParam});
    return DefWindowProc(window, message, wParam, lParam);
}

}  // namespace

std::vector<Received>& received() {
    // Lives as long as the process, across tests and platforms, so a test must clear it itself.
    static std::vector<Received> list;
    return list;
}

std::vector<UINT> received_messages(HWND window) {
    std::vector<UINT> messages;
    for (const Received& r : received()) {
        if (r.window == window) messages.push_back(r.message);
    }
    return messages;
}

int count_of(HWND window, UINT message) {
    int count = 0;
    // The comparison adds 1 or 0.
    for (const Received& r : received()) count += r.window == window && r.message == message;
    return count;
}

void register_recorder() {
    WNDCLASS wc{};
    wc.lpfnWndProc = recorder_procedure;
    wc.lpszClassName = "Recorder";
    wc.style = CS_DBLCLKS;
    RegisterClass(&wc);  // a second registration in the same platform fails harmlessly
}

HWND make_recorder(DWORD style, int x, int y, int width, int height, HWND parent, int id) {
    register_recorder();
    return CreateWindow("Recorder", "recorder", style, x, y, width, height, parent,
                        static_cast<HMENU>(id), 0, nullptr);
}

}  // namespace glim::testing
