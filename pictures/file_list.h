// The walk through the pictures of the chosen picture's directory.
#pragma once

#include "platform/api.h"

struct PictureFileList {
    char pattern[6] = "*.bmp";
    FindData search = {};
    int16_t index = 0;
    int16_t lastPick = -1;
    int16_t pickCounter = 0;
};

extern PictureFileList gFileList;

void Open(const char* chosenName);
int16_t Advance(char* nameOut, char* pattern);
void NextPicture(char* nameOut);
void StepBack();
void Seek(int16_t k);
void CycleType(char* pattern, int16_t step);
