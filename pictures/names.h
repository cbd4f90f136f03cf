// File names, extensions and patterns are compared ignoring the case of the letters a to z
// only; no other character is folded.
#pragma once

#include <cstdint>
#include <cstring>

inline char LowerLetter(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

inline bool SameName(const char* a, const char* b) {
    for (; *a && *b; ++a, ++b)
        if (LowerLetter(*a) != LowerLetter(*b)) return false;
    return *a == *b;
}

// True when the name ends in ".jpeg", the Linux spelling of a JPEG file's name.
inline bool IsJpegSpelling(const char* name) {
    size_t length = std::strlen(name);
    return length >= 5 && SameName(name + length - 5, ".jpeg");
}

// The picture type a file name ends in, by its last three letters: 1 BMP, 2 JPG, 3 GIF, 0 none;
// a ".jpeg" name is a JPG one.
inline int16_t PictureTypeOfName(const char* name) {
    size_t length = std::strlen(name);
    if (IsJpegSpelling(name)) return 2;
    if (length < 3) return 0;
    const char* ending = name + length - 3;
    if (SameName(ending, "bmp")) return 1;
    if (SameName(ending, "jpg")) return 2;
    if (SameName(ending, "gif")) return 3;
    return 0;
}
