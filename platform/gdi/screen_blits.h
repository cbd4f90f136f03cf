// Damage tracking for copies onto the screen. Programs that show a still picture copy the
// same bitmap to the same place on every frame; when nothing has written the bitmap or the
// screen since the last such copy, its result is already there and the copy is left out.
#pragma once

#include <cstdint>
#include <vector>

#include "gdi/region.h"

namespace glim::gdi {

// A fresh content version for a bitmap that is made or may be written; never repeats, so a
// bitmap made in place of a deleted one never matches the old one's copies.
uint64_t next_content_version();

// What decides the result of a same-depth SRCCOPY from a bitmap onto the screen.
struct ScreenCopy {
    uint64_t source_version = 0;
    int dest_x = 0, dest_y = 0, dest_width = 0, dest_height = 0;  // screen coordinates
    int source_x = 0, source_y = 0, source_width = 0, source_height = 0;
    std::vector<Rect> clip;  // screen coordinates
    bool operator==(const ScreenCopy&) const = default;
};

// True when `copy` repeats the last copy recorded and the screen has not changed since.
bool screen_copy_on_screen(const ScreenCopy& copy);
// After a copy has been drawn (and the screen marked dirty).
void record_screen_copy(ScreenCopy&& copy);
// How many copies were left out (for tests and benchmarks).
uint64_t skipped_screen_copies();

}  // namespace glim::gdi
