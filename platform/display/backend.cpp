#include "backend.h"

#include "headless_backend.h"
#include "sdl_backend.h"

namespace glim::display {

namespace {

struct BackendEntry {
    const char* name;
    std::unique_ptr<Backend> (*make)();
};

const BackendEntry kBackends[] = {
    {"headless", [] { return std::unique_ptr<Backend>(new HeadlessBackend); }},
    {"sdl", [] { return make_sdl_backend(); }},
};

std::unique_ptr<Backend>& current() {
    static std::unique_ptr<Backend> backend;
    return backend;
}

}  // namespace

std::unique_ptr<Backend> make_backend(const std::string& name) {
    for (const BackendEntry& entry : kBackends) {
        if (name == entry.name) return entry.make();
    }
    return nullptr;
}

Backend& backend() {
    if (!current()) current() = std::make_unique<HeadlessBackend>();
    return *current();
}

void install_backend(std::unique_ptr<Backend> backend) {
    if (current()) current()->close();
    current() = std::move(backend);
}

}  // namespace glim::display
