// The title bar and border of a window of ours among others' (a dialog). The compositor is
// asked to draw them (xdg-decoration, which sway and KDE offer); where it offers no such
// thing (GNOME), libdecor draws them. A libdecor frame makes the window's xdg_surface and
// xdg_toplevel itself and passes their configures on; the window's size reaches the
// compositor through it.
#pragma once

#include <wayland-client.h>

#include <functional>

struct libdecor_configuration;
struct libdecor_frame;
struct xdg_surface;
struct xdg_toplevel;
struct zxdg_decoration_manager_v1;
struct zxdg_toplevel_decoration_v1;

namespace glim::display {

class Connection;

// The compositor's decoration of a toplevel of ours, asked for once; it answers with the
// mode it chose (a configure that needs no reply), and draws accordingly.
class ServerDecoration {
public:
    ServerDecoration(zxdg_decoration_manager_v1* manager, xdg_toplevel* toplevel);
    ~ServerDecoration();
    ServerDecoration(const ServerDecoration&) = delete;
    ServerDecoration& operator=(const ServerDecoration&) = delete;

private:
    zxdg_toplevel_decoration_v1* decoration_;
};

// A window of one size framed by libdecor: movable and closable, neither resized, maximized
// nor made full screen.
class LibdecorFrame {
public:
    struct Events {
        // A configure, with the size the compositor asked for (0 when it leaves it to us);
        // the frame has already answered it.
        std::function<void(int width, int height)> configured;
        std::function<void()> close_requested;
        // The frame changed and wants the window's surface committed.
        std::function<void()> commit_wanted;
    };

    LibdecorFrame(Connection& connection, wl_surface* surface, const char* title, Events events);
    ~LibdecorFrame();
    LibdecorFrame(const LibdecorFrame&) = delete;
    LibdecorFrame& operator=(const LibdecorFrame&) = delete;

    xdg_surface* shell_surface() const;
    xdg_toplevel* toplevel() const;
    void set_title(const char* title);
    void set_parent(const LibdecorFrame* parent);
    // The content's size in the compositor's pixels, the only one it may have.
    void set_content_size(int width, int height);

    // libdecor's frame listeners.
    static void on_configure(libdecor_frame* frame, libdecor_configuration* configuration, void* data);
    static void on_close(libdecor_frame*, void* data);
    static void on_commit(libdecor_frame*, void* data);

private:
    void commit_size(libdecor_configuration* configuration);

    libdecor_frame* frame_;
    Events events_;
    int width_ = 0, height_ = 0;
    bool configured_ = false;
};

}  // namespace glim::display
