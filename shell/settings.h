// The saver's settings, read from section "Glimmerframes" of CONTROL.INI.
#pragma once

#include "platform/api.h"

struct SaverSettings {
    int16_t red = 3, green = 58, blue = 255;  // "bCol"
    int16_t mode = 7;                          // "Vals" value 0
    int16_t value = 3;                         // value 1: speed or interval
    int16_t fileType = 4;                      // value 2: 1 BMP, 2 JPEG, 3 GIF, 4 all
    int16_t isProtected = 0;                   // value 3, bit 0
    int16_t random = 0;                        // value 3, bit 1
};

extern SaverSettings gSettings;

extern const char kSettingsSection[];  // "Glimmerframes"
extern const char kSettingsFile[];     // "CONTROL.INI"
extern const char kDefaultPicture[];   // "c:\*.bmp"

// The n-th number (from 0) of a list value "[a,b,c]". A field the list does not hold
// (too few fields, an empty list or text) yields `missing`; only the first 9 characters
// of a field count.
int16_t ParseListValue(int16_t n, const char* text, int16_t missing = 0);
// "Vals" into mode, value, fileType and the flags; "bCol" into the colour.
void ReadDisplaySettings();
void ReadBackgroundColour();
COLORREF BackgroundColour();
