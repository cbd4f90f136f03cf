#include "messages/error_state.h"

#include <cstring>

uint16_t ErrorState = kErrorNone;
char gErrorFileName[50] = "";

void SetFileError(const char* name) {
    ErrorState = kErrorPictureUnreadable;
    std::strncpy(gErrorFileName, name, sizeof gErrorFileName - 1);
    gErrorFileName[sizeof gErrorFileName - 1] = '\0';
}
