// The one clock of the platform: GetTickCount, message time stamps and timers all read it.
// Real time in a window; a virtual clock in headless runs that moves only when the
// platform moves it, so the same script always gives the same frames.
#pragma once

#include <cstdint>

namespace glim::core {

class Clock {
public:
    virtual ~Clock() = default;
    virtual uint32_t now_ms() = 0;
    // Seconds since the epoch, for the time of day.
    virtual int64_t epoch_seconds() = 0;
    // Lets time pass until `deadline_ms` (virtual: jumps there; real: sleeps).
    virtual void advance_to(uint32_t deadline_ms) = 0;
    virtual bool is_virtual() const = 0;
};

Clock& clock();
// Switches to a virtual clock starting at `start_ms` (headless runs and tests).
void use_virtual_clock(uint32_t start_ms = 0, int64_t epoch_seconds = 1'700'000'000);
void use_real_clock();
// Virtual clock only: moves time forward by `ms` (each PeekMessage moves it 1 ms).
void tick_virtual(uint32_t ms);

}  // namespace glim::core
