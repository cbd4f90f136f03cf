// A protected show's window destroyed by another client, put up again at once; and the
// SDL side of destroying a window that no longer exists.
#include <SDL.h>
#include <X11/Xlib.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "display/screen.h"
#include "guard.h"
#include "sdl_backend_class.h"
#include "window_icon.h"

namespace glim::display {

void SdlBackend::destroy_dead_window() {
    XEvent unmapped{};
    unmapped.xunmap.type = UnmapNotify;
    unmapped.xunmap.display = x_display_;
    unmapped.xunmap.event = unmapped.xunmap.window = x_window_;
    XPutBackEvent(x_display_, &unmapped);
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    XSync(x_display_, False);  // what the server says of the dead window, while it is watched
}

void SdlBackend::replace_lost_window() {
    surface_.detach();
    destroy_dead_window();
    window_ = SDL_CreateWindow("Glimmerframes", bounds_.x + view_.left, bounds_.y + view_.top, view_.width(),
                               view_.height(), SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS);
    std::string error;
    if (!window_ || !surface_.attach(window_, error)) {
        std::fprintf(stderr, "%s: cannot put up the show's window again: %s\n", program_invocation_short_name,
                     window_ ? error.c_str() : SDL_GetError());
        std::exit(1);  // nothing shows the lock any more: better no program than a blind one
    }
    show_program_icon(window_);
    find_x11_window();
    watch_x11_window(x_window_, true);
    lock_.replace_window(x_window_);
    SDL_ShowWindow(window_);
    lock_.mapped();
    SDL_ShowCursor(cursor_shown_ ? SDL_DISABLE : SDL_ENABLE);  // SDL sets the cursor on
    SDL_ShowCursor(cursor_shown_ ? SDL_ENABLE : SDL_DISABLE);  // a change only
    const Screen& s = screen();
    view_changed_ = true;
    present(s, {Area{0, 0, s.width(), s.height()}});
}

}  // namespace glim::display
