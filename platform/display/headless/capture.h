// PNG captures of the visible screen (libpng), as RGB.
#pragma once

#include <string>

namespace glim::display {

class Screen;

// False with the reason in `error` when the file cannot be written.
bool write_capture(const Screen& screen, const std::string& path, std::string& error);

}  // namespace glim::display
