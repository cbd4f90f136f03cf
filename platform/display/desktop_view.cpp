/*
 * Cuts the covered box to the screen; one lying wholly outside counts as none.
 */
#include "desktop_view.h"

namespace glim::display {

Area desktop_view(const Area& covered, int screen_width, int screen_height) {
    Area whole{0, 0, screen_width, screen_height};
    Area shown = covered.intersect(whole);
    return shown.empty() ? whole : shown;
}

}  // namespace glim::display
