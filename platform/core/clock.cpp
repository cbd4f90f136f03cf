/*
 * Holds the platform's single current clock and swaps it between real and virtual time. Both kinds
 * count milliseconds in 32 bits, which wrap to 0 after about 49.7 days, so a deadline is judged by
 * its signed distance from now. A switch destroys the old clock, so a reference taken from clock()
 * must not be kept across one.
 */
#include "clock.h"

#include <chrono>
#include <memory>
#include <thread>

namespace glim::core {

namespace {

class RealClock final : public Clock {
public:
    uint32_t now_ms() override {
        auto elapsed = std::chrono::steady_clock::now() - start_;
        return static_cast<uint32_t>(
            std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
    }
    int64_t epoch_seconds() override {
        return std::chrono::duration_cast<std::chrono::seconds>(
                   std::chrono::system_clock::now().time_since_epoch())
            .count();
    }
    void advance_to(uint32_t deadline_ms) override {
        // The signed difference survives the wrap: deadline 0x10 at time 0xFFFFFFF0 gives 32 ms,
        // while a deadline already past comes out negative and does not sleep.
        int32_t wait = static_cast<int32_t>(deadline_ms - now_ms());
        if (wait > 0) std::this_thread::sleep_for(std::chrono::milliseconds(wait));
    }
    bool is_virtual() const override { return false; }

private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

class VirtualClock final : public Clock {
public:
    VirtualClock(uint32_t start, int64_t epoch) : now_(start), epoch_(epoch) {}
    uint32_t now_ms() override { return now_; }
    // The start value counts too: start 5000 with epoch 100 reads 105 at once.
    int64_t epoch_seconds() override { return epoch_ + now_ / 1000; }
    void advance_to(uint32_t deadline_ms) override {
        if (static_cast<int32_t>(deadline_ms - now_) > 0) now_ = deadline_ms;
    }
    bool is_virtual() const override { return true; }
    void tick(uint32_t ms) { now_ += ms; }

private:
    uint32_t now_;
    int64_t epoch_;
};

std::unique_ptr<Clock>& current() {
    static std::unique_ptr<Clock> clock = std::make_unique<RealClock>();
    return clock;
}

}  // namespace

Clock& clock() { return *current(); }

void use_virtual_clock(uint32_t start_ms, int64_t epoch_seconds) {
    current() = std::make_unique<VirtualClock>(start_ms, epoch_seconds);
}

void use_real_clock() { current() = std::make_unique<RealClock>(); }

void tick_virtual(uint32_t ms) {
    if (auto* virtual_clock = dynamic_cast<VirtualClock*>(current().get())) virtual_clock->tick(ms);
}

}  // namespace glim::core
