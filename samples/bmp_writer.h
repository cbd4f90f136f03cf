// BMP files in the layouts of the Windows 3.x and OS/2 1.x bitmap formats.
#pragma once

#include <string>

#include "samples/quantize.h"
#include "samples/scenes.h"

namespace samples {

bool write_bmp24(const std::string& path, const Image& image);
// 1, 4 or 8 bits per pixel with a colour table of the palette's size.
bool write_indexed(const std::string& path, int width, int height, int bits,
                   const Indexed& picture);
// OS/2 1.x: 12-byte core header, three-byte colour entries, 8 bits per pixel.
bool write_os2_8(const std::string& path, int width, int height, const Indexed& picture);
// 8 bits per pixel, BI_RLE8: encoded runs, absolute runs, end-of-line and end-of-bitmap.
bool write_rle8(const std::string& path, int width, int height, const Indexed& picture);

}  // namespace samples
