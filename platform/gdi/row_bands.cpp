// The worker pool behind for_row_bands: started on the first shared job and kept, so that no
// job pays for creating threads. A job is cut into more bands than threads; each thread takes
// the next free band until none is left.
#include "gdi/row_bands.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace glim::gdi {
namespace {

class BandPool {
public:
    ~BandPool() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        for (std::thread& thread : threads_) thread.join();
    }

    void run(int top, int bottom, unsigned workers, void (*work)(const void*, int, int), const void* context) {
        // One job at a time; a second caller (or one in a forked child, where the workers do
        // not exist) does its job alone.
        std::unique_lock<std::mutex> job_lock(job_mutex_, std::try_to_lock);
        if (!job_lock.owns_lock() || (owner_ != 0 && owner_ != getpid())) {
            work(context, top, bottom);
            return;
        }
        start(workers - 1);
        int rows = bottom - top;
        int bands = int(workers) * 4;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            work_ = work;
            context_ = context;
            top_ = top;
            bottom_ = bottom;
            band_ = std::max(16, (rows + bands - 1) / bands);
            next_.store(top, std::memory_order_relaxed);
            helpers_ = std::min<unsigned>(workers - 1, unsigned(threads_.size()));
            busy_ = helpers_;
            ++job_;
        }
        wake_.notify_all();
        take_bands();
        std::unique_lock<std::mutex> lock(mutex_);
        done_.wait(lock, [&] { return busy_ == 0; });
        work_ = nullptr;
    }

private:
    void start(unsigned helpers) {
        if (owner_ == 0) owner_ = getpid();
        while (threads_.size() < helpers) {
            try {
                threads_.emplace_back([this, index = threads_.size()] { serve(index); });
            } catch (const std::system_error&) {
                return;  // no room for another thread now: the job is shared by fewer
            }
        }
    }

    void take_bands() {
        for (;;) {
            int start = next_.fetch_add(band_, std::memory_order_relaxed);
            if (start >= bottom_) return;
            work_(context_, start, std::min(bottom_, start + band_));
        }
    }

    void serve(size_t index) {
        uint64_t seen = 0;
        for (;;) {
            {
                std::unique_lock<std::mutex> lock(mutex_);
                wake_.wait(lock, [&] { return stopping_ || (job_ != seen && index < helpers_); });
                if (stopping_) return;
                seen = job_;
            }
            take_bands();
            std::lock_guard<std::mutex> lock(mutex_);
            if (--busy_ == 0) done_.notify_one();
        }
    }

    std::mutex job_mutex_;
    pid_t owner_ = 0;
    std::vector<std::thread> threads_;
    std::mutex mutex_;
    std::condition_variable wake_, done_;
    bool stopping_ = false;
    uint64_t job_ = 0;
    unsigned helpers_ = 0, busy_ = 0;
    void (*work_)(const void*, int, int) = nullptr;
    const void* context_ = nullptr;
    int top_ = 0, bottom_ = 0, band_ = 0;
    std::atomic<int> next_{0};
};

BandPool& pool() {
    static BandPool instance;
    return instance;
}

}  // namespace

unsigned& drawing_threads() {
    static unsigned threads = std::max(1u, std::min(4u, std::thread::hardware_concurrency()));
    return threads;
}

void run_row_bands(int top, int bottom, void (*work)(const void*, int, int), const void* context) {
    pool().run(top, bottom, drawing_threads(), work, context);
}

}  // namespace glim::gdi
