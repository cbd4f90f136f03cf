/*
 * Hands out 16-bit handles that index a vector of slots, each owning one object. A value moves
 * from fresh to used to the back of the free queue, and is taken again from the front once no
 * fresh value is left. Access through lookup checks the kind and reports a mismatch, and remove
 * relies on the same check before it empties a slot. Slots are never erased, so a freed one still
 * remembers that it was used.
 */
#include "handles.h"

#include <cstdio>

namespace glim::core {

namespace {
// Values below 0x10 and above 0xFFEF are kept free: HWND_BOTTOM, HWND_TOPMOST and
// HWND_NOTOPMOST live there.
constexpr uint32_t kFirstHandle = 0x0010;
// The range holds 65504 values, and 0 lies outside it, so 0 can mean failure.
constexpr uint32_t kLastHandle = 0xFFEF;

std::string hex(uint16_t handle) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%04X", handle);
    return text;
}
}  // namespace

// Without a default label, compilers that warn about unhandled enumerators can point out a new
// kind that lacks a name.
const char* kind_name(Kind kind) {
    switch (kind) {
    case Kind::Free: return "free";
    case Kind::Window: return "window";
    case Kind::DC: return "device context";
    case Kind::Bitmap: return "bitmap";
    case Kind::Pen: return "pen";
    case Kind::Brush: return "brush";
    case Kind::Palette: return "palette";
    case Kind::Region: return "region";
    case Kind::Font: return "font";
    case Kind::Icon: return "icon";
    case Kind::Cursor: return "cursor";
    case Kind::GlobalBlock: return "global block";
    case Kind::LocalBlock: return "local block";
    case Kind::Resource: return "resource";
    case Kind::Count: break;
    }
    return "?";
}

HandleTable& HandleTable::instance() {
    static HandleTable table;
    return table;
}

uint16_t HandleTable::add(Kind kind, std::unique_ptr<Object> object, std::string label) {
    uint32_t value = 0;
    // Fresh values come first, which delays the reuse of a freed one as long as possible.
    if (kFirstHandle + next_fresh_ <= kLastHandle) {
        value = kFirstHandle + next_fresh_++;
    } else if (free_head_ < free_queue_.size()) {
        value = free_queue_[free_head_++];
        // Drops the consumed front of the queue once it is both long and more than half of the
        // whole, so that fewer entries are moved than dropped. With head 4097 and size 8000, 3903
        // entries move down and the head returns to 0.
        if (free_head_ > 4096 && free_head_ * 2 > free_queue_.size()) {
            free_queue_.erase(free_queue_.begin(), free_queue_.begin() + free_head_);
            free_head_ = 0;
        }
    } else {
        report("handle table full: no " + std::string(kind_name(kind)) + " created");
        return 0;
    }
    // Growing may move every slot, so the reference below is taken only afterwards.
    if (slots_.size() <= value) slots_.resize(value + 1);
    Slot& slot = slots_[value];
    slot.kind = kind;
    slot.permanent = false;
    slot.ever_used = true;
    slot.object = std::move(object);
    slot.label = std::move(label);
    return static_cast<uint16_t>(value);
}

Object* HandleTable::find(uint16_t handle, Kind kind) const {
    if (handle >= slots_.size()) return nullptr;
    const Slot& slot = slots_[handle];
    return slot.kind == kind ? slot.object.get() : nullptr;
}

Kind HandleTable::kind_of(uint16_t handle) const {
    return handle < slots_.size() ? slots_[handle].kind : Kind::Free;
}

Object* HandleTable::lookup(uint16_t handle, Kind kind, const char* call) {
    if (Object* object = find(handle, kind)) return object;
    if (handle == 0) {
        report(std::string(call) + ": null " + kind_name(kind) + " handle");
    } else if (handle >= slots_.size() || slots_[handle].kind == Kind::Free) {
        // A slot that was used before means the handle outlived its object; otherwise the value
        // was never given out, as with those below 0x10.
        bool stale = handle < slots_.size() && slots_[handle].ever_used;
        report(std::string(call) + ": " + (stale ? "stale " : "unknown ") + kind_name(kind) +
               " handle " + hex(handle));
    } else {
        report(std::string(call) + ": handle " + hex(handle) + " is a " +
               kind_name(slots_[handle].kind) + ", not a " + kind_name(kind));
    }
    return nullptr;
}

// Ownership passes to the caller, so the object is destroyed only after its slot is already free.
// A permanent object gives nullptr without a report.
std::unique_ptr<Object> HandleTable::remove(uint16_t handle, Kind kind, const char* call) {
    if (!lookup(handle, kind, call)) return nullptr;
    Slot& slot = slots_[handle];
    if (slot.permanent) return nullptr;  // deleting a stock object is harmless and ignored
    std::unique_ptr<Object> object = std::move(slot.object);
    slot.kind = Kind::Free;
    slot.freed_kind = kind;
    slot.label.clear();
    free_queue_.push_back(handle);
    return object;
}

void HandleTable::set_permanent(uint16_t handle) {
    // The mark lasts as long as the slot's object; add clears it when a value is issued again.
    if (handle < slots_.size() && slots_[handle].kind != Kind::Free) slots_[handle].permanent = true;
}

std::vector<LiveObject> HandleTable::live(bool include_permanent) const {
    std::vector<LiveObject> result;
    for (size_t i = 0; i < slots_.size(); ++i) {
        const Slot& slot = slots_[i];
        if (slot.kind == Kind::Free || (slot.permanent && !include_permanent)) continue;
        result.push_back({static_cast<uint16_t>(i), slot.kind, slot.label});
    }
    return result;
}

void HandleTable::report(const std::string& problem) {
    std::fprintf(stderr, "glim: %s\n", problem.c_str());
    problems_.push_back(problem);
}

// Freed values join the queue in ascending order, and fresh numbering goes on where it was, so
// handles from before the reset are still reported as stale.
void HandleTable::reset_for_test() {
    for (size_t i = 0; i < slots_.size(); ++i) {
        Slot& slot = slots_[i];
        if (slot.kind == Kind::Free || slot.permanent) continue;
        slot.object.reset();
        slot.kind = Kind::Free;
        free_queue_.push_back(static_cast<uint16_t>(i));
    }
    problems_.clear();
}

}  // namespace glim::core
