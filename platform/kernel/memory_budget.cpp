#include "memory_budget.h"

namespace glim::kernel {

namespace {

uint64_t taken = 0;
void (*discarder)() = nullptr;

}  // namespace

bool take_memory(uint64_t bytes) {
    if (bytes > kMemoryBudget - taken && discarder) discarder();
    if (bytes > kMemoryBudget - taken) return false;
    taken += bytes;
    return true;
}

void give_back_memory(uint64_t bytes) { taken -= bytes; }

uint64_t memory_left() {
    if (discarder) discarder();
    return kMemoryBudget - taken;
}

uint64_t memory_taken() { return taken; }

void set_memory_discarder(void (*discard)()) { discarder = discard; }

}  // namespace glim::kernel
