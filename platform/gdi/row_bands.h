// Large one-off pixel jobs whose rows are independent (converting a picture, stretching it
// into a bitmap) are shared with a few long-lived worker threads; everything else, and every
// copy onto the screen, stays on the calling thread. Sharing a job shortens its wall time but
// not its CPU time, so per-frame copies gain nothing from it.
#pragma once

#include <cstdint>

namespace glim::gdi {

constexpr int64_t kParallelPixels = int64_t{1} << 20;

// At most this many threads (the caller included) share a job; 1 keeps all on the caller.
unsigned& drawing_threads();

// Runs `work(context, top, bottom)` over bands of [top, bottom) on the caller and the pool.
void run_row_bands(int top, int bottom, void (*work)(const void*, int, int), const void* context);

// Runs `work(top, bottom)` over [top, bottom) split into bands when the job covers at least
// kParallelPixels; `work` must touch only its own rows.
template <class Work>
void for_row_bands(int top, int bottom, int64_t pixels, const Work& work) {
    if (drawing_threads() < 2 || bottom - top < 64 || pixels < kParallelPixels) {
        work(top, bottom);
        return;
    }
    run_row_bands(
        top, bottom, [](const void* context, int t, int b) { (*static_cast<const Work*>(context))(t, b); }, &work);
}

}  // namespace glim::gdi
