#include "desktop_focus.h"

namespace glim::display {

InputEvent DesktopFocus::gained(uint16_t window) {
    lost_ = 0;
    InputEvent activated{InputEvent::Type::Activated};
    activated.window = window;
    return activated;
}

std::optional<InputEvent> DesktopFocus::settled() {
    uint16_t lost = lost_;
    lost_ = 0;
    if (!lost || lost != active_) return std::nullopt;
    InputEvent deactivated{InputEvent::Type::Deactivated};
    deactivated.window = lost;
    return deactivated;
}

}  // namespace glim::display
