// glimview's module: its name, the description by which the screen-saver machinery lists
// it, and its compiled-in resources.
#include "resources/bitmaps.h"
#include "resources/tables.h"

const ModuleResources kModuleResources = {
    "GLIMVIEW",
    "SCRNSAVE: Glimmerframes",
    kGlimviewStrings,
    kGlimviewStringCount,
    kGlimviewDialogs,
    kGlimviewDialogCount,
    kGlimviewBitmaps,
    kGlimviewBitmapCount,
    kGlimviewIcons,
    kGlimviewIconCount,
    &kGlimviewBitmaps[0],  // the logo
};
