#include "decoration.h"

#include <libdecor.h>

#include "connection.h"
#include "xdg-decoration-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

namespace glim::display {

namespace {

libdecor_frame_interface frame_listener() {
    libdecor_frame_interface listener{};  // no pop-up of ours takes a grab; the rest reserved
    listener.configure = LibdecorFrame::on_configure;
    listener.close = LibdecorFrame::on_close;
    listener.commit = LibdecorFrame::on_commit;
    return listener;
}
libdecor_frame_interface kFrameListener = frame_listener();

// The compositor's choice needs no answer: drawing them itself, it sizes the frame round the
// window; choosing client side, it leaves the window bare, as it would without the protocol.
const zxdg_toplevel_decoration_v1_listener kDecorationListener = {
    [](void*, zxdg_toplevel_decoration_v1*, uint32_t) {}};

}  // namespace

ServerDecoration::ServerDecoration(zxdg_decoration_manager_v1* manager, xdg_toplevel* toplevel)
    : decoration_(zxdg_decoration_manager_v1_get_toplevel_decoration(manager, toplevel)) {
    zxdg_toplevel_decoration_v1_add_listener(decoration_, &kDecorationListener, this);
    zxdg_toplevel_decoration_v1_set_mode(decoration_, ZXDG_TOPLEVEL_DECORATION_V1_MODE_SERVER_SIDE);
}

// Before its toplevel: the protocol wants the decoration gone first.
ServerDecoration::~ServerDecoration() { zxdg_toplevel_decoration_v1_destroy(decoration_); }

LibdecorFrame::LibdecorFrame(Connection& connection, wl_surface* surface, const char* title, Events events)
    : frame_(libdecor_decorate(connection.decorator(), surface, &kFrameListener, this)), events_(std::move(events)) {
    libdecor_frame_set_title(frame_, title);
    libdecor_frame_set_app_id(frame_, "glimmerframes");
    libdecor_frame_unset_capabilities(frame_, static_cast<libdecor_capabilities>(LIBDECOR_ACTION_RESIZE |
                                                                               LIBDECOR_ACTION_FULLSCREEN |
                                                                               LIBDECOR_ACTION_MINIMIZE));
    libdecor_frame_map(frame_);
}

LibdecorFrame::~LibdecorFrame() { libdecor_frame_unref(frame_); }

xdg_surface* LibdecorFrame::shell_surface() const { return libdecor_frame_get_xdg_surface(frame_); }
xdg_toplevel* LibdecorFrame::toplevel() const { return libdecor_frame_get_xdg_toplevel(frame_); }

void LibdecorFrame::set_title(const char* title) { libdecor_frame_set_title(frame_, title); }

void LibdecorFrame::set_parent(const LibdecorFrame* parent) {
    libdecor_frame_set_parent(frame_, parent ? parent->frame_ : nullptr);
}

void LibdecorFrame::set_content_size(int width, int height) {
    width_ = width;
    height_ = height;
    libdecor_frame_set_min_content_size(frame_, width, height);
    libdecor_frame_set_max_content_size(frame_, width, height);
    // Before the first configure the frame has no size to change.
    if (configured_) commit_size(nullptr);
}

void LibdecorFrame::commit_size(libdecor_configuration* configuration) {
    libdecor_state* state = libdecor_state_new(width_, height_);
    libdecor_frame_commit(frame_, state, configuration);
    libdecor_state_free(state);
}

void LibdecorFrame::on_configure(libdecor_frame* frame, libdecor_configuration* configuration, void* data) {
    auto* self = static_cast<LibdecorFrame*>(data);
    int width = 0, height = 0;
    if (!libdecor_configuration_get_content_size(configuration, frame, &width, &height)) width = height = 0;
    // Our size whatever was asked: the window has only one.
    self->commit_size(configuration);
    self->configured_ = true;
    if (self->events_.configured) self->events_.configured(width, height);
}

void LibdecorFrame::on_close(libdecor_frame*, void* data) {
    auto* self = static_cast<LibdecorFrame*>(data);
    if (self->events_.close_requested) self->events_.close_requested();
}

void LibdecorFrame::on_commit(libdecor_frame*, void* data) {
    auto* self = static_cast<LibdecorFrame*>(data);
    if (self->events_.commit_wanted) self->events_.commit_wanted();
}

}  // namespace glim::display
