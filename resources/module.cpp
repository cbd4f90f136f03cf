// glimview's module: its name, the description by which the screen-saver machinery lists
// it, its compiled-in resources and the usage a Linux user asks for with --help.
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
    "Usage: glimview [/c | -c]\n"
    "       glimview [--root | --window-id N]\n"
    "       glimview --help | --version\n"
    "\n"
    "Shows your pictures full screen until a key, a click or a mouse movement;\n"
    "with /c or -c it opens its setup dialog instead.\n"
    "\n"
    "  /c, -c          the setup: picture, display mode, colours, password\n"
    "  --root          as an xscreensaver hack: draw into $XSCREENSAVER_WINDOW\n"
    "                  or the root window\n"
    "  --window-id N   draw into X window N\n"
    "  --help          show this and end\n"
    "  --version       show the version and end\n"
    "\n"
    "Settings live in C:\\WINDOWS\\CONTROL.INI under $GLIM_PREFIX\n"
    "(default ~/.config/glimmerframes). See glimview(1).\n",
};
