// File names, extensions and patterns are compared ignoring the case of the letters a to z
// only; no other character is folded.
#pragma once

inline char LowerLetter(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

inline bool SameName(const char* a, const char* b) {
    for (; *a && *b; ++a, ++b)
        if (LowerLetter(*a) != LowerLetter(*b)) return false;
    return *a == *b;
}
