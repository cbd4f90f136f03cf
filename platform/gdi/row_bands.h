// Large pixel jobs whose rows are independent (big copies, stretches, DIB conversion) are
// shared among a few cores; small ones stay on the calling thread.
#pragma once

#include <algorithm>
#include <cstdint>
#include <thread>
#include <vector>

namespace glim::gdi {

constexpr int64_t kParallelPixels = int64_t{1} << 20;

// At most this many threads share a job (benchmarks compare against 1).
inline unsigned& drawing_threads() {
    static unsigned threads = 4;
    return threads;
}

// Runs `work(top, bottom)` over [top, bottom) split into bands, one per worker thread, when
// the job covers at least kParallelPixels; `work` must touch only its own rows.
template <class Work>
void for_row_bands(int top, int bottom, int64_t pixels, const Work& work) {
    unsigned workers = std::min(drawing_threads(), std::max(1u, std::thread::hardware_concurrency()));
    int rows = bottom - top;
    if (workers < 2 || rows < 64 || pixels < kParallelPixels) {
        work(top, bottom);
        return;
    }
    std::vector<std::thread> threads;
    int band = (rows + int(workers) - 1) / int(workers);
    for (int start = top + band; start < bottom; start += band)
        threads.emplace_back([&work, start, end = std::min(bottom, start + band)] { work(start, end); });
    work(top, std::min(bottom, top + band));
    for (std::thread& thread : threads) thread.join();
}

}  // namespace glim::gdi
