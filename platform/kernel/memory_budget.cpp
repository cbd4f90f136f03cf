#include "memory_budget.h"

namespace glim::kernel {

namespace {

uint64_t taken = 0;
void (*discarder)() = nullptr;

}  // namespace

void make_room(uint64_t wanted) {
    if (wanted > kMemoryBudget - taken && discarder) discarder();
}

bool take_memory(uint64_t bytes) {
    make_room(bytes);
    if (bytes > kMemoryBudget - taken) return false;
    taken += bytes;
    return true;
}

void give_back_memory(uint64_t bytes) { taken -= bytes; }

uint64_t memory_left() { return kMemoryBudget - taken; }

uint64_t memory_taken() { return taken; }

void set_memory_discarder(void (*discard)()) { discarder = discard; }

}  // namespace glim::kernel
