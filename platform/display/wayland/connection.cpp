#include "connection.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <libdecor.h>

#include "viewporter-client-protocol.h"
#include "xdg-decoration-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

namespace glim::display {

namespace {

void on_ping(void*, xdg_wm_base* shell, uint32_t serial) { xdg_wm_base_pong(shell, serial); }
const xdg_wm_base_listener kShellListener = {on_ping};

// libdecor reports only what leaves a window undecorated; the window still shows.
void on_decorator_error(libdecor*, libdecor_error, const char* message) {
    std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, message);
}
libdecor_interface decorator_listener() {
    libdecor_interface listener{};  // the rest reserved
    listener.error = on_decorator_error;
    return listener;
}
libdecor_interface kDecoratorListener = decorator_listener();

const wl_registry_listener kRegistryListener = {
    [](void* data, wl_registry* r, uint32_t n, const char* i, uint32_t v) { Connection::on_global(data, r, n, i, v); },
    [](void* data, wl_registry* r, uint32_t n) { Connection::on_global_remove(data, r, n); },
};

}  // namespace

void Connection::on_global(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t version) {
    auto* self = static_cast<Connection*>(data);
    std::string kind = interface;
    if (kind == wl_compositor_interface.name && !self->compositor_) {
        // Version 4 brings damage_buffer.
        if (version < 4) return;
        self->compositor_ = static_cast<wl_compositor*>(wl_registry_bind(registry, name, &wl_compositor_interface, 4));
    } else if (kind == wl_shm_interface.name && !self->shm_) {
        self->shm_ = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
    } else if (kind == xdg_wm_base_interface.name && !self->shell_) {
        self->shell_ = static_cast<xdg_wm_base*>(wl_registry_bind(registry, name, &xdg_wm_base_interface, 1));
        xdg_wm_base_add_listener(self->shell_, &kShellListener, self);
    } else if (kind == wp_viewporter_interface.name && !self->viewporter_) {
        self->viewporter_ = static_cast<wp_viewporter*>(wl_registry_bind(registry, name, &wp_viewporter_interface, 1));
    } else if (kind == zxdg_decoration_manager_v1_interface.name && !self->decoration_manager_) {
        self->decoration_manager_ = static_cast<zxdg_decoration_manager_v1*>(
            wl_registry_bind(registry, name, &zxdg_decoration_manager_v1_interface, 1));
    } else if (kind == wl_seat_interface.name && !self->seat_ && self->seat_added) {
        // Bound only for a listener, which owns it from then on (as outputs below).
        self->seat_ = static_cast<wl_seat*>(
            wl_registry_bind(registry, name, &wl_seat_interface, std::min<uint32_t>(version, 5)));
        self->seat_added(self->seat_);
    } else if (kind == wl_output_interface.name && self->output_added) {
        // Version 2 brings the scale and the end of each round of output news.
        if (version < 2) return;
        auto* output = static_cast<wl_output*>(wl_registry_bind(registry, name, &wl_output_interface, 2));
        self->output_added(name, output);
    }
}

void Connection::on_global_remove(void* data, wl_registry*, uint32_t name) {
    auto* self = static_cast<Connection*>(data);
    if (self->output_removed) self->output_removed(name);
}

bool Connection::connect(std::string& error) {
    display_ = wl_display_connect(nullptr);
    if (!display_) {
        error = "cannot reach a Wayland compositor";
        return false;
    }
    registry_ = wl_display_get_registry(display_);
    wl_registry_add_listener(registry_, &kRegistryListener, this);
    round_trip();  // the globals
    round_trip();  // what the bound outputs and seat tell at once
    if (!compositor_ || !shm_ || !shell_) {
        error = "the Wayland compositor offers no wl_compositor 4, wl_shm or xdg_wm_base";
        disconnect();
        return false;
    }
    return true;
}

libdecor* Connection::decorator() {
    if (!decorator_) {
        decorator_ = libdecor_new(display_, &kDecoratorListener);
        round_trip();  // its globals, before a frame asks for them
    }
    return decorator_;
}

void Connection::disconnect() {
    if (!display_) return;
    if (viewporter_) wp_viewporter_destroy(viewporter_);
    if (decorator_) libdecor_unref(decorator_);
    if (decoration_manager_) zxdg_decoration_manager_v1_destroy(decoration_manager_);
    if (shell_) xdg_wm_base_destroy(shell_);
    if (shm_) wl_shm_destroy(shm_);
    if (compositor_) wl_compositor_destroy(compositor_);
    if (registry_) wl_registry_destroy(registry_);
    wl_display_disconnect(display_);
    display_ = nullptr;
    registry_ = nullptr;
    compositor_ = nullptr;
    shm_ = nullptr;
    shell_ = nullptr;
    viewporter_ = nullptr;
    decoration_manager_ = nullptr;
    decorator_ = nullptr;
    seat_ = nullptr;
}

void Connection::lost() const {
    int code = wl_display_get_error(display_);
    const char* name = program_invocation_short_name;
    if (code == EPROTO || code == 0 || code == EPIPE || code == ECONNRESET)
        std::fprintf(stderr, "%s: the Wayland compositor went away%s\n", name,
                     code == EPROTO ? " (it reported a protocol error)" : "");
    else
        std::fprintf(stderr, "%s: the Wayland compositor went away (%s)\n", name, std::strerror(code));
    // No destructor may talk to the dead connection.
    _exit(1);
}

void Connection::flush() {
    if (wl_display_flush(display_) < 0 && errno != EAGAIN) lost();
}

void Connection::round_trip() {
    if (wl_display_roundtrip(display_) < 0) lost();
}

void Connection::dispatch(int timeout_ms) {
    while (wl_display_prepare_read(display_) != 0) {
        if (wl_display_dispatch_pending(display_) < 0) lost();
    }
    flush();
    pollfd watched{wl_display_get_fd(display_), POLLIN, 0};
    int ready = poll(&watched, 1, timeout_ms);
    if (ready > 0 && (watched.revents & POLLIN)) {
        if (wl_display_read_events(display_) < 0) lost();
    } else {
        wl_display_cancel_read(display_);
        if (ready > 0 && (watched.revents & (POLLHUP | POLLERR))) lost();
        if (ready < 0 && errno != EINTR) lost();
    }
    if (wl_display_dispatch_pending(display_) < 0) lost();
}

bool wayland_compositor_reachable() {
    wl_display* display = wl_display_connect(nullptr);
    if (!display) return false;
    wl_display_disconnect(display);
    return true;
}

}  // namespace glim::display
