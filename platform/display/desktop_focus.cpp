#include "desktop_focus.h"

namespace glim::display {

InputEvent DesktopFocus::gained(uint16_t window) {
    lost_ = 0;
    InputEvent activated{InputEvent::Type::Activated};
    activated.window = window;
    return activated;
}

std::optional<InputEvent> DesktopFocus::settled() {
    bool lost = lost_ != 0;
    lost_ = 0;
    if (!lost || !active_) return std::nullopt;
    InputEvent deactivated{InputEvent::Type::Deactivated};
    deactivated.window = active_;
    return deactivated;
}

}  // namespace glim::display
