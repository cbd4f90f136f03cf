// Frame pacing. The display runs at 60 frames a second; the program may take one idle
// turn per frame: an empty unfiltered PeekMessage (or a modal loop's idle notification)
// beyond that waits for the next frame boundary or for input. The screen reaches the
// backend at frame boundaries. Filtered polls never wait.
#pragma once

#include <cstdint>
#include <optional>

namespace glim::user {

constexpr uint32_t kFramesPerSecond = 60;

// The frame a time falls in, and the first time of the next frame.
uint64_t frame_of(uint32_t time_ms);
uint32_t next_frame_boundary(uint32_t time_ms);

// One look at the platform: on the virtual clock `one_tick` moves time by 1 ms (a busy
// program reaches scripted events that way); due input becomes messages; a frame boundary
// passed presents the screen; a termination request ends the run.
void pump_platform(bool one_tick);

// An idle turn for a modal loop or an empty PeekMessage. The first in a frame returns at
// once; a further one waits until the next frame boundary, a timer or input. True when a
// message is waiting afterwards.
bool idle_turn();
// The same for an unfiltered PeekMessage that found nothing. A modal loop's idle_turn()
// right after such a PeekMessage shares its turn, so the loop still runs once per frame.
bool take_idle_turn(bool from_peek);

// Waits (GetMessage) until input arrives, `deadline` passes or the next frame boundary.
void wait_for_input(std::optional<uint32_t> deadline);

// Sleeps until input arrives or the next timer comes due, waking at the next frame boundary
// only when the screen has changes to present, and at least every kLongestSleepMs.
constexpr uint32_t kLongestSleepMs = 250;
void sleep_until_due();

// Forgets the frame bookkeeping (tests and start-up).
void reset_pacing();

}  // namespace glim::user
