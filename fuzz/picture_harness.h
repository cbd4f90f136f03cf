// The shared check of the picture readers' fuzz targets: a file from outside goes through
// LoadPicture, which either fails cleanly (no block, state 1, or 2 for a picture too big for
// memory, nothing left allocated) or
// leaves a packed DIB whose rows lie inside its block and that CreateDIBitmap accepts;
// 24-bit results also go through the colour reduction.
#pragma once

#include <cstddef>
#include <cstdint>

// Loads `data` as the file C:\<name> on a small screen of `depth` bits and checks the result;
// aborts on any broken promise.
void FuzzPictureFile(const uint8_t* data, size_t size, const char* name, int depth);
