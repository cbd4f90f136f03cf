// The one handle table behind every 16-bit handle of the platform (windows, DCs, GDI
// objects, memory blocks, resources). Each slot knows its object's kind; a freed value is
// reused only after every other free value has been handed out, so a stale handle almost
// always finds its slot empty and is reported instead of reaching a new object.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace glim::core {

enum class Kind : uint8_t {
    Free = 0,
    Window,
    DC,
    Bitmap,
    Pen,
    Brush,
    Palette,
    Region,
    Font,
    Icon,
    Cursor,
    GlobalBlock,
    LocalBlock,
    Resource,
    Count
};

const char* kind_name(Kind kind);

struct Object {
    virtual ~Object() = default;
};

struct LiveObject {
    uint16_t handle;
    Kind kind;
    std::string label;
};

class HandleTable {
public:
    static HandleTable& instance();

    // Stores the object and returns its handle; 0 when the table is full.
    uint16_t add(Kind kind, std::unique_ptr<Object> object, std::string label = {});

    // The object behind a handle of the given kind, or nullptr after reporting why not.
    // `call` names the API entry for the report.
    Object* lookup(uint16_t handle, Kind kind, const char* call);
    template <class T>
    T* get(uint16_t handle, Kind kind, const char* call) {
        return static_cast<T*>(lookup(handle, kind, call));
    }
    // Like lookup, but a missing or wrong handle is not a misuse (IsWindow and the like).
    Object* find(uint16_t handle, Kind kind) const;
    Kind kind_of(uint16_t handle) const;

    // Takes the object out; a stale or wrong handle is reported and gives nullptr.
    std::unique_ptr<Object> remove(uint16_t handle, Kind kind, const char* call);

    // Permanent objects (stock objects, the desktop) are never counted as leaks.
    void set_permanent(uint16_t handle);

    std::vector<LiveObject> live(bool include_permanent = false) const;

    // Misuse reports: printed to stderr and kept for tests.
    void report(const std::string& problem);
    const std::vector<std::string>& problems() const { return problems_; }
    void clear_problems() { problems_.clear(); }

    // Tests: drop every object that is not permanent, as after a process exit.
    void reset_for_test();

private:
    struct Slot {
        Kind kind = Kind::Free;
        bool permanent = false;
        bool ever_used = false;
        Kind freed_kind = Kind::Free;
        std::unique_ptr<Object> object;
        std::string label;
    };
    std::vector<Slot> slots_;
    std::vector<uint16_t> free_queue_;  // ring of freed values, oldest first
    size_t free_head_ = 0;
    uint32_t next_fresh_ = 0;
    std::vector<std::string> problems_;
};

inline HandleTable& handles() { return HandleTable::instance(); }

}  // namespace glim::core
