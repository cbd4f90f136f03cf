#include "desktop_view.h"

#include <algorithm>

namespace glim::display {

Area desktop_view(const Area& covered, int screen_width, int screen_height) {
    Area whole{0, 0, screen_width, screen_height};
    Area shown{std::max(covered.left, 0), std::max(covered.top, 0), std::min(covered.right, screen_width),
               std::min(covered.bottom, screen_height)};
    return shown.empty() ? whole : shown;
}

}  // namespace glim::display
