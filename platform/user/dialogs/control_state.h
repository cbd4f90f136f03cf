// Each control keeps its state in a record of its own class, found by its window handle.
// The record is made on first use and dropped at WM_NCDESTROY, the last message a window
// receives.
#pragma once

#include <memory>
#include <unordered_map>

#include "api.h"

namespace glim::user::dialogs {

template <class State>
class StateMap {
public:
    State& of(HWND window) {
        auto& slot = states_[window];
        if (!slot) slot = std::make_unique<State>();
        return *slot;
    }
    State* find(HWND window) {
        auto it = states_.find(window);
        return it == states_.end() ? nullptr : it->second.get();
    }
    void drop(HWND window) { states_.erase(window); }

private:
    std::unordered_map<HWND, std::unique_ptr<State>> states_;
};

}  // namespace glim::user::dialogs
