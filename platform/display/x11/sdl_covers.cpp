// The SDL backend's covers of the monitors the show does not use (monitors.h).
#include "sdl_backend_class.h"

namespace glim::display {

void SdlBackend::cover_other_monitors(std::optional<uint32_t> rgb) {
    bool wanted = rgb && x_display_ && follows_windows_ && view_ == Area{0, 0, width_, height_};
    if (!wanted) {
        covers_.stop();
        return;
    }
    covers_.start(x_display_, MonitorArea{bounds_.x, bounds_.y, width_, height_}, *rgb);
}

}  // namespace glim::display
