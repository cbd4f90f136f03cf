// GLIM_DISPLAY: "sdl" (full screen at the desktop size), "sdl:WxH" (a window), an optional
// depth suffix ("sdl:800x600x8"), or "headless:WxHxD".
#pragma once

#include <string>

namespace glim::display {

struct DisplaySpec {
    std::string backend = "headless";
    int width = 640;   // 0: the whole display
    int height = 480;
    int depth = 24;
};

bool parse_display_spec(const std::string& text, DisplaySpec& spec, std::string& error);

}  // namespace glim::display
