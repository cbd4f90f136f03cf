// GLIM_DISPLAY: a backend's name (see backend.cpp), with ":WxH" or ":WxHxD" for a size and
// depth: "sdl" or "wayland" (full screen at the desktop size), "sdl:WxH" or "wayland:WxH" (a
// window), an optional depth suffix ("sdl:800x600x8"), or "headless:WxHxD".
#pragma once

#include <optional>
#include <string>

namespace glim::display {

struct DisplaySetting {
    std::string backend = "headless";
    int width = 640;   // 0: the whole display
    int height = 480;
    int depth = 24;
    // An X window that another program owns (xscreensaver's), drawn into at its size; 0 is
    // the root window. Not from GLIM_DISPLAY: see take_window_arguments.
    std::optional<unsigned long> given_window;
    // A script of timed input (GLIM_SCRIPT), for a backend on virtual time; empty: none.
    std::string script;
};

bool parse_display_setting(const std::string& text, DisplaySetting& setting, std::string& error);

}  // namespace glim::display
