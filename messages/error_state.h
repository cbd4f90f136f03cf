// The error state the whole saver shares: each part that fails leaves its cause here, and
// the show's step acts on it (a message, or the password prompt for input during a load).
#pragma once

#include <cstdint>

enum : uint16_t {
    kErrorNone = 0,
    kErrorPictureUnreadable = 1,
    kErrorCreateFailed = 2,
    kErrorTooFewColours = 3,
    kErrorNotConfigured = 4,
    kErrorInputDuringLoad = 10,
};

extern uint16_t ErrorState;
extern char gErrorFileName[50];  // the picture named by message 1601

// Records state 1 for `name` (cut to 49 characters).
void SetFileError(const char* name);
