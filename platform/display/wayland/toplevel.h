// One window of ours: an xdg_toplevel full screen on an output (the show, or a cover in the
// background colour) or an ordinary one of a fixed size (a dialog), or an xdg_popup of such
// a window at a place of its own (a dropped list). What it shows is drawn
// by a painter into shm buffers, only the areas that changed; a commit waits for the frame
// callback of the one before, so frames follow the compositor's pace, and nothing is
// committed while nothing changed.
#pragma once

#include <wayland-client.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "display/damage.h"
#include "shm_buffers.h"

struct xdg_popup;
struct xdg_surface;
struct xdg_toplevel;

namespace glim::display {

class Connection;
class LibdecorFrame;
class ServerDecoration;

class Toplevel {
public:
    // Draws `areas` (buffer pixels) into a buffer of `width` pixels a row.
    using Painter = std::function<void(const std::vector<Area>& areas, uint32_t* pixels, size_t stride)>;

    // `fullscreen_on`: full screen on that output; nullptr: an ordinary window, decorated
    // (decoration.h).
    Toplevel(Connection& connection, wl_output* fullscreen_on, const char* title);
    // A pop-up of `parent`'s, at `place` of the parent's surface (the compositor's pixels)
    // and of that size; it takes no grab, so it stays until we take it away.
    Toplevel(Connection& connection, Toplevel& parent, const Area& place);
    ~Toplevel();
    Toplevel(const Toplevel&) = delete;
    Toplevel& operator=(const Toplevel&) = delete;

    // The buffer's size in pixels and how many of them make one of the compositor's (an
    // output's scale); an ordinary window keeps this very size. Changing it redraws all.
    void set_size(int width, int height, int buffer_scale = 1);
    void set_painter(Painter painter) { painter_ = std::move(painter); }
    // Marks buffer areas as changed; they reach the compositor with the next commit, which
    // is at once when the compositor is ready for a frame.
    void changed(const std::vector<Area>& areas);
    void changed_all() { changed({Area{0, 0, pool_.width(), pool_.height()}}); }
    void set_title(const std::string& title);
    // The window it belongs to, which the compositor keeps it above (nullptr: none).
    void set_parent(const Toplevel* parent);

    wl_surface* surface() const { return surface_; }
    // The buffers it draws into, which the compositor holds and releases.
    BufferPool& buffers() { return pool_; }
    int buffer_scale() const { return buffer_scale_; }
    // The size the compositor asked for, in its pixels (0 while it leaves it to us); a
    // full-screen window may be given another while the compositor has the full screen
    // elsewhere.
    int configured_width() const { return configured_width_; }
    int configured_height() const { return configured_height_; }

    // The window manager's close; a new configure (a size asked for).
    std::function<void()> close_requested;
    std::function<void()> reconfigured;

    // The protocol's listeners.
    static void on_surface_configure(void* data, xdg_surface*, uint32_t serial);
    static void on_toplevel_configure(void* data, xdg_toplevel*, int32_t width, int32_t height, wl_array*);
    static void on_toplevel_close(void* data, xdg_toplevel*);
    static void on_frame_done(void* data, wl_callback* callback, uint32_t);
    static void on_popup_configure(void*, xdg_popup*, int32_t, int32_t, int32_t, int32_t) {}
    static void on_popup_done(void*, xdg_popup*) {}

private:
    explicit Toplevel(Connection& connection);
    void make_shell_surface();
    void decorate_by_libdecor(const char* title);
    // What every configure brings, once answered.
    void configured();
    void commit_if_ready();

    Connection& connection_;
    wl_surface* surface_ = nullptr;
    xdg_surface* xdg_surface_ = nullptr;
    xdg_toplevel* toplevel_ = nullptr;  // or
    xdg_popup* popup_ = nullptr;
    std::unique_ptr<ServerDecoration> server_decoration_;  // or
    std::unique_ptr<LibdecorFrame> libdecor_frame_;         // which owns the two above
    wl_callback* frame_ = nullptr;
    wl_output* fullscreen_on_ = nullptr;  // full screen there; nullptr: an ordinary window
    // Full screen asked for again after a configure without it, and no configure with it
    // since: a compositor that refuses is then not asked at every configure.
    bool fullscreen_asked_again_ = false;
    bool configured_ = false;
    int configured_width_ = 0, configured_height_ = 0;
    int buffer_scale_ = 1;
    BufferPool pool_;
    ShmBuffer* last_shown_ = nullptr;  // of the pool, the one committed last
    Painter painter_;
    Damage pending_;
};

}  // namespace glim::display
