// The parts of glimview's module resources, gathered by module.cpp.
#pragma once

#include "platform/api.h"

extern const StringResource kGlimviewStrings[];
extern const int kGlimviewStringCount;
extern const DialogResource kGlimviewDialogs[];
extern const int kGlimviewDialogCount;
extern const BinaryResource kGlimviewIcons[];
extern const int kGlimviewIconCount;
