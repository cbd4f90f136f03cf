// What monitors beyond the screen show while a window covers the whole screen (the show):
// that window's background colour.
#pragma once

#include <cstdint>
#include <optional>

namespace glim::user {

// The class background colour (0x00RRGGBB) of the topmost visible top-level window that
// covers the whole screen with a solid brush; none when no such window is shown.
std::optional<uint32_t> screen_cover_colour();

}  // namespace glim::user
