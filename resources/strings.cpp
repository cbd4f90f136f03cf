/*
 * Holds the program's texts by number: four messages and the nine display-mode names. Numbers are
 * a base plus an offset, so mode n is found at kStringFirstModeName + n - 1; mode 5, "Sequenced",
 * is 1684.
 */
#include "resources/resource_ids.h"
#include "resources/tables.h"

// The first message contains one %s, so it needs formatting with exactly one string before it is
// shown.
const StringResource kGlimviewStrings[] = {
    {kStringFirstMessage + 0,
     "\n\nCan't read file %s--\n\nFile Name, Location or Integrity Error."},
    {kStringFirstMessage + 1, "\n\n       Can't Create Process!"},
    {kStringFirstMessage + 2,
     "This application requires a video adapter capable of displaying at least 256 colors.  "
     "If your adapter has this ability, please switch to an appropriate video driver."},
    {kStringFirstMessage + 3,
     "\nGLF is not yet configured!\n\nPlease choose a specific image file via the SetUp "
     "dialog box."},
    // The display modes, in the order of their numbers 1 to 9.
    {kStringFirstModeName + 0, "Traverse"},
    {kStringFirstModeName + 1, "Billiard Style"},
    {kStringFirstModeName + 2, "Simple Viewer"},
    {kStringFirstModeName + 3, "Telescope"},
    {kStringFirstModeName + 4, "Sequenced"},
    {kStringFirstModeName + 5, "Slide Show"},
    {kStringFirstModeName + 6, "Tile Display"},
    {kStringFirstModeName + 7, "Side Show"},
    {kStringFirstModeName + 8, "Implosion"},
};
// Follows the table when entries are added.
const int kGlimviewStringCount = sizeof kGlimviewStrings / sizeof kGlimviewStrings[0];
