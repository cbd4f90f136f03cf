/*
 * Remembers the last recorded screen copy with the screen's generation, so that an identical
 * request can be skipped. Ask screen_copy_on_screen first; if it returns false, draw, then call
 * record_screen_copy, which reads the generation at that moment.
 */
#include "gdi/screen_blits.h"

#include <optional>

#include "display/screen.h"

namespace glim::gdi {
namespace {

struct LastCopy {
    ScreenCopy copy;
    uint64_t screen_generation = 0;  // the screen's generation just after the copy
};

std::optional<LastCopy>& last_copy() {
    static std::optional<LastCopy> last;
    return last;
}

uint64_t& skipped() {
    static uint64_t count = 0;
    return count;
}

}  // namespace

// Numbering starts at 1, apart from the default source_version of 0.
uint64_t next_content_version() {
    static uint64_t version = 0;
    return ++version;
}

// A true result also counts as a skipped copy, so ask once per copy.
bool screen_copy_on_screen(const ScreenCopy& copy) {
    const auto& last = last_copy();
    if (!last || last->screen_generation != display::screen().generation() || !(last->copy == copy)) return false;
    ++skipped();
    return true;
}

void record_screen_copy(ScreenCopy&& copy) {
    last_copy() = LastCopy{std::move(copy), display::screen().generation()};
}

uint64_t skipped_screen_copies() { return skipped(); }

}  // namespace glim::gdi
