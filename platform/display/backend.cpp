#include "backend.h"

#include "headless/headless_backend.h"
#include "wayland/wayland_backend.h"
#include "x11/sdl_backend.h"

namespace glim::display {

namespace {

// In the order a desktop is looked for: an X server first (also Xwayland beside a Wayland
// compositor), then a Wayland compositor. Headless runs only when asked for.
const BackendKind kBackends[] = {
    {"sdl", x11_can_run_here, true, true, false, make_sdl_backend},
    {"wayland", wayland_can_run_here, true, false, false, make_wayland_backend},
    {"headless", nullptr, false, false, true, make_headless_backend},
};

std::unique_ptr<Backend>& current() {
    static std::unique_ptr<Backend> backend;
    return backend;
}

}  // namespace

const BackendKind* find_backend(const std::string& name) {
    for (const BackendKind& kind : kBackends) {
        if (name == kind.name) return &kind;
    }
    return nullptr;
}

const BackendKind* reachable_backend(bool given_window) {
    for (const BackendKind& kind : kBackends) {
        if (given_window ? kind.given_windows : kind.can_run_here && kind.can_run_here()) return &kind;
    }
    return nullptr;
}

std::string backend_names() {
    std::string names;
    for (const BackendKind& kind : kBackends) names += (names.empty() ? "" : ", ") + std::string(kind.name);
    return names;
}

std::unique_ptr<Backend> make_backend(const DisplaySetting& setting, std::string& error) {
    const BackendKind* kind = find_backend(setting.backend);
    if (!kind) {
        error = "no display backend \"" + setting.backend + "\"";
        return nullptr;
    }
    return kind->make(setting, error);
}

Backend& backend() {
    if (!current()) current() = std::make_unique<HeadlessBackend>();
    return *current();
}

void install_backend(std::unique_ptr<Backend> backend) {
    // The old backend is closed before the assignment destroys it. Installing nullptr makes the
    // next backend() call create a headless one.
    if (current()) current()->close();
    current() = std::move(backend);
}

}  // namespace glim::display
