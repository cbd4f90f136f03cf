#include "toplevel.h"

#include <algorithm>

#include "connection.h"
#include "decoration.h"
#include "xdg-shell-client-protocol.h"

namespace glim::display {

namespace {

const xdg_surface_listener kSurfaceListener = {Toplevel::on_surface_configure};
// Bounds and capabilities come with a version we do not bind.
const xdg_toplevel_listener kToplevelListener = {Toplevel::on_toplevel_configure, Toplevel::on_toplevel_close, nullptr,
                                                 nullptr};
const wl_callback_listener kFrameListener = {Toplevel::on_frame_done};
// Repositioned comes with a version we do not bind.
const xdg_popup_listener kPopupListener = {Toplevel::on_popup_configure, Toplevel::on_popup_done, nullptr};

}  // namespace

Toplevel::Toplevel(Connection& connection) : connection_(connection), pool_(connection.shm()) {
    surface_ = wl_compositor_create_surface(connection.compositor());
    pool_.released = [this] { commit_if_ready(); };
}

void Toplevel::make_shell_surface() {
    xdg_surface_ = xdg_wm_base_get_xdg_surface(connection_.shell(), surface_);
    xdg_surface_add_listener(xdg_surface_, &kSurfaceListener, this);
}

Toplevel::Toplevel(Connection& connection, wl_output* fullscreen_on, const char* title) : Toplevel(connection) {
    fullscreen_on_ = fullscreen_on;
    if (!fullscreen_on_ && !connection.decoration_manager()) {
        decorate_by_libdecor(title);
        return;
    }
    make_shell_surface();
    toplevel_ = xdg_surface_get_toplevel(xdg_surface_);
    xdg_toplevel_add_listener(toplevel_, &kToplevelListener, this);
    xdg_toplevel_set_title(toplevel_, title);
    xdg_toplevel_set_app_id(toplevel_, "glimmerframes");
    if (fullscreen_on) xdg_toplevel_set_fullscreen(toplevel_, fullscreen_on);
    else server_decoration_ = std::make_unique<ServerDecoration>(connection.decoration_manager(), toplevel_);
    // The first commit, without a buffer, asks for the first configure.
    wl_surface_commit(surface_);
}

void Toplevel::decorate_by_libdecor(const char* title) {
    LibdecorFrame::Events events;
    events.configured = [this](int width, int height) {
        configured_width_ = width;
        configured_height_ = height;
        configured();
    };
    events.close_requested = [this] { on_toplevel_close(this, toplevel_); };
    events.commit_wanted = [this] {
        wl_surface_commit(surface_);
        connection_.flush();
    };
    libdecor_frame_ = std::make_unique<LibdecorFrame>(connection_, surface_, title, std::move(events));
    xdg_surface_ = libdecor_frame_->shell_surface();
    toplevel_ = libdecor_frame_->toplevel();
}

Toplevel::Toplevel(Connection& connection, Toplevel& parent, const Area& place) : Toplevel(connection) {
    make_shell_surface();
    xdg_positioner* positioner = xdg_wm_base_create_positioner(connection.shell());
    xdg_positioner_set_size(positioner, place.width(), place.height());
    // Its top-left corner on the anchor point, and left there even where it leaves the output.
    xdg_positioner_set_anchor_rect(positioner, place.left, place.top, 1, 1);
    xdg_positioner_set_anchor(positioner, XDG_POSITIONER_ANCHOR_TOP_LEFT);
    xdg_positioner_set_gravity(positioner, XDG_POSITIONER_GRAVITY_BOTTOM_RIGHT);
    xdg_positioner_set_constraint_adjustment(positioner, XDG_POSITIONER_CONSTRAINT_ADJUSTMENT_NONE);
    popup_ = xdg_surface_get_popup(xdg_surface_, parent.xdg_surface_, positioner);
    xdg_positioner_destroy(positioner);
    xdg_popup_add_listener(popup_, &kPopupListener, this);
    wl_surface_commit(surface_);
}

Toplevel::~Toplevel() {
    if (frame_) wl_callback_destroy(frame_);
    if (popup_) xdg_popup_destroy(popup_);
    server_decoration_.reset();
    if (libdecor_frame_) libdecor_frame_.reset();
    else {
        if (toplevel_) xdg_toplevel_destroy(toplevel_);
        xdg_surface_destroy(xdg_surface_);
    }
    wl_surface_destroy(surface_);
    pool_.clear();
}

void Toplevel::set_size(int width, int height, int buffer_scale) {
    if (width == pool_.width() && height == pool_.height() && buffer_scale == buffer_scale_) return;
    pool_.resize(width, height);
    last_shown_ = nullptr;
    buffer_scale_ = buffer_scale;
    if (libdecor_frame_) {
        libdecor_frame_->set_content_size(width / buffer_scale, height / buffer_scale);
    } else if (toplevel_ && !fullscreen_on_) {
        // A window of one size only: tiling compositors float it at that size.
        xdg_toplevel_set_min_size(toplevel_, width / buffer_scale, height / buffer_scale);
        xdg_toplevel_set_max_size(toplevel_, width / buffer_scale, height / buffer_scale);
    }
    pending_.clear();
    changed_all();
}

void Toplevel::set_title(const std::string& title) {
    if (libdecor_frame_) libdecor_frame_->set_title(title.c_str());
    else if (toplevel_) xdg_toplevel_set_title(toplevel_, title.c_str());
}

void Toplevel::set_parent(const Toplevel* parent) {
    if (libdecor_frame_) libdecor_frame_->set_parent(parent ? parent->libdecor_frame_.get() : nullptr);
    else if (toplevel_) xdg_toplevel_set_parent(toplevel_, parent ? parent->toplevel_ : nullptr);
}

void Toplevel::changed(const std::vector<Area>& areas) {
    Area whole{0, 0, pool_.width(), pool_.height()};
    for (const Area& a : areas) pending_.add(a, whole);
    commit_if_ready();
}

void Toplevel::commit_if_ready() {
    if (!configured_ || frame_ || pending_.empty() || !painter_) return;
    ShmBuffer* buffer = pool_.take();
    if (!buffer) return;  // all held: the next release tries again
    // What this buffer missed while it was away is in the buffer shown last, which holds
    // all that was shown (a painter may leave parts of a window as they were); what changed
    // now is drawn anew.
    Damage todo;
    Area whole{0, 0, pool_.width(), pool_.height()};
    if (last_shown_ && last_shown_ != buffer) {
        for (const Area& a : buffer->stale)
            for (int y = a.top; y < a.bottom; ++y) {
                size_t at = static_cast<size_t>(y) * pool_.stride() + a.left;
                std::copy_n(last_shown_->pixels + at, a.width(), buffer->pixels + at);
            }
    } else {
        for (const Area& a : buffer->stale) todo.add(a, whole);
    }
    for (const Area& a : pending_.areas()) todo.add(a, whole);
    painter_(todo.areas(), buffer->pixels, pool_.stride());
    last_shown_ = buffer;
    pool_.note_drawn(buffer, pending_.areas());
    wl_surface_set_buffer_scale(surface_, buffer_scale_);
    wl_surface_attach(surface_, buffer->buffer, 0, 0);
    for (const Area& a : pending_.areas()) wl_surface_damage_buffer(surface_, a.left, a.top, a.width(), a.height());
    pending_.clear();
    frame_ = wl_surface_frame(surface_);
    wl_callback_add_listener(frame_, &kFrameListener, this);
    buffer->busy = true;
    wl_surface_commit(surface_);
    connection_.flush();
}

void Toplevel::on_surface_configure(void* data, xdg_surface* surface, uint32_t serial) {
    auto* self = static_cast<Toplevel*>(data);
    xdg_surface_ack_configure(surface, serial);
    self->configured();
}

void Toplevel::configured() {
    bool first = !configured_;
    configured_ = true;
    if (reconfigured) reconfigured();
    if (first) changed_all();
    // A configure wants a commit in reply; with nothing new to show, one without a buffer.
    if (pending_.empty() && !frame_) {
        wl_surface_commit(surface_);
        connection_.flush();
        return;
    }
    commit_if_ready();
}

void Toplevel::on_toplevel_configure(void* data, xdg_toplevel*, int32_t width, int32_t height, wl_array* states) {
    auto* self = static_cast<Toplevel*>(data);
    bool size_changed = width != self->configured_width_ || height != self->configured_height_;
    self->configured_width_ = width;
    self->configured_height_ = height;
    if (!self->fullscreen_on_) return;
    bool fullscreen = false;
    for (size_t i = 0; i < states->size / sizeof(uint32_t); ++i)
        if (static_cast<const uint32_t*>(states->data)[i] == XDG_TOPLEVEL_STATE_FULLSCREEN) fullscreen = true;
    if (fullscreen) {
        self->fullscreen_asked_again_ = false;
        return;
    }
    // Another window took the full screen (sway hands it to the newest that asks): ask
    // again, so that the show has it back once the compositor lets it go.
    if (self->fullscreen_asked_again_ && !size_changed) return;
    self->fullscreen_asked_again_ = true;
    xdg_toplevel_set_fullscreen(self->toplevel_, self->fullscreen_on_);
}

void Toplevel::on_toplevel_close(void* data, xdg_toplevel*) {
    auto* self = static_cast<Toplevel*>(data);
    if (self->close_requested) self->close_requested();
}

void Toplevel::on_frame_done(void* data, wl_callback* callback, uint32_t) {
    auto* self = static_cast<Toplevel*>(data);
    wl_callback_destroy(callback);
    self->frame_ = nullptr;
    self->commit_if_ready();
}

}  // namespace glim::display
