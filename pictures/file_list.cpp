// The picture file list keeps no names: it is the directory itself, searched afresh with
// the DOS find-first/find-next over a wildcard pattern, plus a position in that search.
// Moving to the n-th entry restarts the search and steps n times.
#include "pictures/file_list.h"

#include <cstring>

#include "messages/error_state.h"
#include "pictures/names.h"
#include "shell/settings.h"
#include "shell/shell_state.h"

PictureFileList gFileList;

namespace {

constexpr int16_t kAllTypes = 4;
constexpr int16_t kSequenced = 5;
const char* const kPatterns[3] = {"*.bmp", "*.jpg", "*.gif"};

// A search that finds nothing keeps the name of the last entry found, so that a directory
// emptied during the show still yields that name (whose load then fails).
int StartSearch(const char* pattern) {
    char last[sizeof gFileList.search.name];
    std::memcpy(last, gFileList.search.name, sizeof last);
    if (DosFindFirst(pattern, 0, &gFileList.search) == DOS_OK) return 1;
    std::memcpy(gFileList.search.name, last, sizeof last);
    return 0;
}

int StepSearch() { return DosFindNext(&gFileList.search) == DOS_OK; }

void SearchToEnd() {
    if (StartSearch(gFileList.pattern))
        while (StepSearch()) {
        }
}

void CopyName(char* nameOut) {
    std::strncpy(nameOut, gFileList.search.name, sizeof gFileList.search.name - 1);
    nameOut[sizeof gFileList.search.name - 1] = '\0';
}

void SeekIn(const char* pattern, int16_t k) {
    if (!StartSearch(pattern)) return;
    for (int16_t i = 0; i < k && StepSearch(); ++i) {
    }
}

void PickAtRandomIn(const char* pattern) {
    int32_t n = 0;
    if (StartSearch(pattern))
        for (n = 1; StepSearch() && n < 32767;) ++n;
    int16_t k = 0;
    if (n > 1) {
        do {
            k = static_cast<int16_t>(int32_t(rand15()) * n / 32768);
        } while (k == gFileList.lastPick);
    }
    SeekIn(pattern, k);
    if (gSettings.mode == kSequenced && !gShell.paletteDisplay) {
        ++gFileList.pickCounter;
        if (gFileList.pickCounter > 1 && (gFileList.pickCounter & 1)) {
            gFileList.pickCounter = 3;
            return;
        }
    }
    gFileList.lastPick = k;
}

}  // namespace

void CycleType(char* pattern, int16_t step) {
    int type = 0;  // a pattern none of the three counts as BMP
    for (int t = 0; t < 3; ++t)
        if (SameName(pattern, kPatterns[t])) type = t;
    type = ((type + step) % 3 + 3) % 3;
    std::memcpy(pattern, kPatterns[type], 6);
}

void Seek(int16_t k) { SeekIn(gFileList.pattern, k); }

void Open(const char* chosenName) {
    gFileList.index = 0;
    if (DosFindFirst(chosenName, 0, &gFileList.search) != DOS_OK) {
        SetFileError(chosenName);
        return;
    }
    // The chosen file's position; a name that never turns up counts as the first entry.
    if (StartSearch(gFileList.pattern)) {
        int16_t index = 0;
        bool found = true;
        while (!SameName(gFileList.search.name, chosenName)) {
            if (!StepSearch() || index == 32767) {
                found = false;
                break;
            }
            ++index;
        }
        if (found) gFileList.index = index;
    }
    // One before it, so that the next picture is the chosen one.
    StepBack();
}

int16_t Advance(char* nameOut, char* pattern) {
    bool plain = StepSearch();
    if (!plain) {
        if (gSettings.fileType == kAllTypes) {
            // Types without pictures are skipped; with none of any type left the pattern
            // comes round to where it was.
            for (int tries = 0; tries < 3; ++tries) {
                CycleType(pattern, +1);
                if (StartSearch(pattern)) break;
            }
        }
        StartSearch(pattern);
    }
    if (gSettings.random) PickAtRandomIn(pattern);
    CopyName(nameOut);
    return plain && !gSettings.random;
}

void NextPicture(char* nameOut) {
    if (Advance(nameOut, gFileList.pattern))
        ++gFileList.index;
    else
        gFileList.index = 0;
}

void StepBack() {
    if (gFileList.index > 0) {
        --gFileList.index;
        Seek(gFileList.index);
        return;
    }
    if (gSettings.fileType == kAllTypes) CycleType(gFileList.pattern, -1);
    SearchToEnd();
}
