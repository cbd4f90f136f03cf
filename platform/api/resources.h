// How a program declares its compiled-in resources and its entry point. Dialog templates
// are data in dialog units; bitmaps are packed DIBs embedded from files in resources/;
// icons are 32 x 32 packed DIBs of 32 bits per pixel whose fourth byte is the mask
// (0 transparent, 255 opaque).
#pragma once

#include "types.h"

struct ResourceName {
    WORD id;           // numbered resource, or 0
    const char* name;  // named resource ("MAINDIALOG"), or nullptr
};

struct DialogItemTemplate {
    const char* className;  // "BUTTON", "EDIT", "STATIC", "LISTBOX", "COMBOBOX", "SCROLLBAR"
    int16_t id;
    const char* text;  // for SS_ICON statics, the icon's name ("#142" or a name)
    int16_t x, y, cx, cy;  // dialog units
    DWORD style;           // WS_CHILD | WS_VISIBLE are implied
    bool hidden = false;   // created without WS_VISIBLE (a template's hidden control)
};

struct DialogTemplate {
    DWORD style;
    int16_t x, y, cx, cy;  // dialog units
    const char* caption;
    int16_t pointSize;     // with DS_SETFONT
    const char* faceName;  // with DS_SETFONT
    const DialogItemTemplate* items;
    int itemCount;
};

struct StringResource {
    UINT id;
    const char* text;
};
struct DialogResource {
    ResourceName name;
    const DialogTemplate* dialog;
};
struct BinaryResource {
    ResourceName name;
    const unsigned char* data;  // packed DIB
    DWORD size;
};

struct ModuleResources {
    const char* moduleName;   // "GLIMVIEW"
    const char* description;  // the module description
    const StringResource* strings;
    int stringCount;
    const DialogResource* dialogs;
    int dialogCount;
    const BinaryResource* bitmaps;
    int bitmapCount;
    const BinaryResource* icons;
    int iconCount;
    // What a desktop shows for the program's windows (its _NET_WM_ICON): a packed 24-bit DIB,
    // or none.
    const BinaryResource* desktopIcon = nullptr;
    // What `--help` prints before the program starts (then `--version` prints its version);
    // nullptr leaves both to the program's command line.
    const char* usage = nullptr;
};

// Each program defines its module's resources and its entry; the platform's main()
// starts the platform, registers the resources and calls WinMain. hPrevInstance is
// nonzero when another copy of the same module is running in the same login session (or for
// the same GLIM_PREFIX, when one is chosen).
extern const ModuleResources kModuleResources;
int WinMain(HINSTANCE instance, HINSTANCE previousInstance, LPSTR commandLine, int showCommand);

// Tests and tools that run without the platform's main() register resources this way.
HINSTANCE RegisterModuleResources(const ModuleResources* resources);
