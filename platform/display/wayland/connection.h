// The connection to the Wayland compositor and the globals its registry offers: only what is
// offered is bound. Outputs and the seat come and go through callbacks. Losing the connection
// ends the process at once with a message and status 1, as losing the X server does.
#pragma once

#include <wayland-client.h>

#include <cstdint>
#include <functional>
#include <string>

struct libdecor;
struct wp_viewporter;
struct xdg_wm_base;
struct zxdg_decoration_manager_v1;

namespace glim::display {

class Connection {
public:
    Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { disconnect(); }

    // Connects to $WAYLAND_DISPLAY and binds the globals; false with a reason when the
    // compositor lacks what a window needs (compositor, shm, xdg_wm_base).
    bool connect(std::string& error);
    void disconnect();

    wl_display* display() const { return display_; }
    wl_compositor* compositor() const { return compositor_; }
    wl_shm* shm() const { return shm_; }
    xdg_wm_base* shell() const { return shell_; }
    // Lets the compositor scale a surface's buffer to another size; nullptr when not offered.
    wp_viewporter* viewporter() const { return viewporter_; }
    // Where the compositor offers to draw our windows' title bars (nullptr: it will not).
    zxdg_decoration_manager_v1* decoration_manager() const { return decoration_manager_; }
    // libdecor's context, which draws them where the compositor will not; made on first use.
    libdecor* decorator();

    // Called for each output the registry announces and withdraws (by its global name), and
    // for the seat; set before connect to hear of those present at once.
    std::function<void(uint32_t name, wl_output* output)> output_added;
    std::function<void(uint32_t name)> output_removed;
    std::function<void(wl_seat* seat)> seat_added;

    // Handles the events that have arrived, waiting at most `timeout_ms` for some (0: only
    // what is there); sends what is queued first.
    void dispatch(int timeout_ms);
    // Waits until every request so far has been handled and its events dispatched.
    void round_trip();
    void flush();

    // The registry's listeners.
    static void on_global(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t version);
    static void on_global_remove(void* data, wl_registry* registry, uint32_t name);

private:
    // The connection failed: the process ends here.
    [[noreturn]] void lost() const;

    wl_display* display_ = nullptr;
    wl_registry* registry_ = nullptr;
    wl_compositor* compositor_ = nullptr;
    wl_shm* shm_ = nullptr;
    xdg_wm_base* shell_ = nullptr;
    wp_viewporter* viewporter_ = nullptr;
    zxdg_decoration_manager_v1* decoration_manager_ = nullptr;
    libdecor* decorator_ = nullptr;
    wl_seat* seat_ = nullptr;
};

// True when $WAYLAND_DISPLAY (or its default) names a compositor that accepts us.
bool wayland_compositor_reachable();

}  // namespace glim::display
