// The tick count, the time of day and the C library's 15-bit generator, all on the one
// platform clock so that a headless run repeats exactly.
#include "api.h"
#include "core/clock.h"

namespace {
uint32_t random_state = 1;
}

DWORD GetTickCount() { return glim::core::clock().now_ms(); }

long TimeOfDaySeconds() { return static_cast<long>(glim::core::clock().epoch_seconds()); }

void srand15(unsigned seed) { random_state = seed; }

int rand15() {
    random_state = random_state * 1103515245u + 12345u;
    return static_cast<int>((random_state / 65536u) % 32768u);
}
