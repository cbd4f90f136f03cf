// Tokens for pointers and procedures carried in 32-bit message parameters. A pointer token
// lives in a ring of recent ones: messages are handled long before the ring comes round.
// Procedure tokens are kept for the whole run (a program has a handful of procedures).
#include <array>
#include <vector>

#include "api.h"

namespace {

constexpr uint32_t kRingSize = 4096;

struct PointerSlot {
    uint32_t token = 0;
    const void* pointer = nullptr;
};

std::array<PointerSlot, kRingSize>& ring() {
    static std::array<PointerSlot, kRingSize> slots;
    return slots;
}
uint32_t next_token = 1;

std::vector<WNDPROC>& procedures() {
    static std::vector<WNDPROC> list;
    return list;
}

}  // namespace

LPARAM PointerParam(const void* pointer) {
    if (!pointer) return 0;
    uint32_t token = next_token;
    next_token = next_token >= 0x7FFFFFFF ? 1 : next_token + 1;
    ring()[token % kRingSize] = {token, pointer};
    return static_cast<LPARAM>(token);
}

void* ParamPointer(LPARAM param) {
    if (param <= 0) return nullptr;
    uint32_t token = static_cast<uint32_t>(param);
    const PointerSlot& slot = ring()[token % kRingSize];
    return slot.token == token ? const_cast<void*>(slot.pointer) : nullptr;
}

LONG ProcedureLong(WNDPROC procedure) {
    if (!procedure) return 0;
    auto& list = procedures();
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i] == procedure) return static_cast<LONG>(i + 1);
    }
    list.push_back(procedure);
    return static_cast<LONG>(list.size());
}

WNDPROC LongProcedure(LONG value) {
    auto& list = procedures();
    if (value <= 0 || static_cast<size_t>(value) > list.size()) return nullptr;
    return list[value - 1];
}
