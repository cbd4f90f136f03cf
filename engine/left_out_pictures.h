// What a protected show does without the pictures that failed. Such a show outlives its
// errors: once the message has been read, the picture that failed is left out of the walk,
// so that neither it nor its message comes back, until the directory's listing changes (a
// picture added, removed or rewritten) and every picture is tried again. Where no picture
// is left to show, the screen keeps the background colour. Unprotected shows end at their
// first error and never leave anything out.
#pragma once

#include "platform/api.h"

struct LeftOutPictures {
    static constexpr int16_t kMost = 1024;  // a failure beyond these is named again
    int16_t count = 0;
    uint64_t names[kMost] = {};  // hashes of the names with a to z folded
    uint64_t listing = 0;        // the listing they were left out of
    int16_t entries = 0;         // pictures of that listing
    int16_t showable = 0;        // of those, the ones not left out
    DWORD lookedAt = 0;          // when the listing was last read
    int16_t showsNothing = 0;    // set for the rest of the show: there is nothing to show
};

extern LeftOutPictures gLeftOut;

// Leaves the picture `name` out of the walk.
void LeaveOutPicture(const char* name);
// The show has nothing to show for good: it was not configured, or the one picture of a
// single-picture mode failed.
void ShowNothingMore();
// 1 when `name` is left out.
int16_t IsLeftOut(const char* name);
// NextPicture, passing over the pictures left out; 0 when this step found none to show.
int16_t NextShownPicture(char* nameOut);
// 1 while no picture can be shown. With every picture left out, the listing is read again
// once a second, so that a picture put into the directory is shown.
int16_t NothingLeftToShow();
// Back to a show that has left nothing out.
void ForgetLeftOutPictures();
