// GLIM_DISPLAY: "sdl" (full screen at the desktop size), "sdl:WxH" (a window), an optional
// depth suffix ("sdl:800x600x8"), or "headless:WxHxD".
#pragma once

#include <string>

namespace glim::display {

struct DisplaySetting {
    std::string backend = "headless";
    int width = 640;   // 0: the whole display
    int height = 480;
    int depth = 24;
};

bool parse_display_setting(const std::string& text, DisplaySetting& setting, std::string& error);

}  // namespace glim::display
