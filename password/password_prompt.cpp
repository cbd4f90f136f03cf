#include "password/password_prompt.h"

int16_t ShowPasswordPrompt(HWND owner) { return 2; }

void ShowWrongPasswordNotice(HWND owner) {}
