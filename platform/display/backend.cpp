#include "backend.h"

#include "headless_backend.h"
#include "sdl_backend.h"
#include "wayland/wayland_backend.h"

namespace glim::display {

namespace {

struct BackendEntry {
    const char* name;
    std::unique_ptr<Backend> (*make)(const DisplaySetting&);
};

const BackendEntry kBackends[] = {
    {"headless", [](const DisplaySetting&) { return std::unique_ptr<Backend>(new HeadlessBackend); }},
    {"sdl", [](const DisplaySetting& setting) { return make_sdl_backend(setting.given_window); }},
    {"wayland", [](const DisplaySetting&) { return make_wayland_backend(); }},
};

std::unique_ptr<Backend>& current() {
    static std::unique_ptr<Backend> backend;
    return backend;
}

}  // namespace

std::unique_ptr<Backend> make_backend(const DisplaySetting& setting) {
    for (const BackendEntry& entry : kBackends) {
        if (setting.backend == entry.name) return entry.make(setting);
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
