// The SDL backend's covers of the monitors the show does not use, or for the lock of the
// whole root (monitors.h).
#include "sdl_backend_class.h"

namespace glim::display {

void SdlBackend::cover_other_monitors(std::optional<uint32_t> rgb) {
    bool wanted = rgb && x_display_ && follows_windows_ && view_ == Area{0, 0, width_, height_};
    if (!wanted) {
        covers_.stop();
        return;
    }
    MonitorArea shown{bounds_.x, bounds_.y, width_, height_};
    if (lock_.active()) covers_.start_whole(x_display_, shown, *rgb, lock_.parent(), x_window_);
    else covers_.start(x_display_, shown, *rgb);
}

}  // namespace glim::display
