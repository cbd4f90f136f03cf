#include "engine/left_out_pictures.h"

#include "pictures/file_list.h"
#include "pictures/names.h"
#include "shell/settings.h"

LeftOutPictures gLeftOut;

namespace {

constexpr int16_t kAllTypes = 4;
constexpr DWORD kLookAgainMs = 1000;
const char* const kTypePatterns[3] = {"*.bmp", "*.jpg", "*.gif"};

constexpr uint64_t kHashStart = 14695981039346656037ull;  // FNV-1a, 64 bits
constexpr uint64_t kHashPrime = 1099511628211ull;

uint64_t HashBytes(uint64_t hash, const void* bytes, size_t size) {
    const uint8_t* p = static_cast<const uint8_t*>(bytes);
    for (size_t i = 0; i < size; ++i) hash = (hash ^ p[i]) * kHashPrime;
    return hash;
}

// Names equal ignoring the case of a to z have one hash.
uint64_t HashName(const char* name) {
    uint64_t hash = kHashStart;
    for (; *name; ++name) {
        char c = LowerLetter(*name);
        hash = HashBytes(hash, &c, 1);
    }
    return hash;
}

int16_t IsLeftOutHash(uint64_t hash) {
    for (int16_t i = 0; i < gLeftOut.count; ++i)
        if (gLeftOut.names[i] == hash) return 1;
    return 0;
}

// Every picture the walk can reach, by name, size and time: one pattern, or all three types.
// A search state of its own leaves the list's position alone.
void ReadPattern(const char* pattern, uint64_t* listing, int16_t* entries, int16_t* showable) {
    FindData entry = {};
    if (DosFindFirst(pattern, 0, &entry) != DOS_OK) return;
    do {
        uint64_t name = HashName(entry.name);
        *listing = HashBytes(*listing, &name, sizeof name);
        *listing = HashBytes(*listing, &entry.size, sizeof entry.size);
        *listing = HashBytes(*listing, &entry.wr_date, sizeof entry.wr_date);
        *listing = HashBytes(*listing, &entry.wr_time, sizeof entry.wr_time);
        if (*entries < 32767) ++*entries;
        if (!IsLeftOutHash(name) && *showable < 32767) ++*showable;
    } while (DosFindNext(&entry) == DOS_OK);
}

// Reads the listing again; when it has changed since the pictures were left out, they are
// all tried again.
void LookAtListing() {
    uint64_t listing = kHashStart;
    int16_t entries = 0, showable = 0;
    if (gSettings.fileType == kAllTypes)
        for (const char* pattern : kTypePatterns) ReadPattern(pattern, &listing, &entries, &showable);
    else
        ReadPattern(gFileList.pattern, &listing, &entries, &showable);
    if (gLeftOut.count > 0 && listing != gLeftOut.listing) {
        gLeftOut.count = 0;
        showable = entries;
    }
    gLeftOut.listing = listing;
    gLeftOut.entries = entries;
    gLeftOut.showable = showable;
    gLeftOut.lookedAt = GetTickCount();
}

}  // namespace

void LeaveOutPicture(const char* name) {
    LookAtListing();
    uint64_t hash = HashName(name);
    if (!IsLeftOutHash(hash) && gLeftOut.count < LeftOutPictures::kMost)
        gLeftOut.names[gLeftOut.count++] = hash;
    LookAtListing();  // counts what is left to show
}

void ShowNothingMore() { gLeftOut.showsNothing = 1; }

int16_t IsLeftOut(const char* name) { return IsLeftOutHash(HashName(name)); }

int16_t NextShownPicture(char* nameOut) {
    if (gLeftOut.count > 0) LookAtListing();
    if (gLeftOut.count == 0) {
        NextPicture(nameOut);
        return 1;
    }
    if (gLeftOut.showable == 0) return 0;
    // In order, as many moves as there are pictures pass every one; at random, the next
    // step draws again.
    for (int16_t tries = 0; tries <= gLeftOut.entries; ++tries) {
        NextPicture(nameOut);
        if (!IsLeftOut(nameOut)) return 1;
    }
    return 0;
}

int16_t NothingLeftToShow() {
    if (gLeftOut.showsNothing) return 1;
    if (gLeftOut.count == 0 || gLeftOut.showable > 0) return 0;
    if (GetTickCount() - gLeftOut.lookedAt >= kLookAgainMs) LookAtListing();
    return gLeftOut.count > 0 && gLeftOut.showable == 0;
}

void ForgetLeftOutPictures() { gLeftOut = LeftOutPictures{}; }
