#include "sdl_events.h"

#include <SDL_syswm.h>

#include "sdl_keys.h"

namespace glim::display {

namespace {

void translate_input(const SDL_Event& event, std::vector<InputEvent>& out) {
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        int key = virtual_key_of(event.key.keysym.sym);
        if (!key) break;
        InputEvent e{event.type == SDL_KEYDOWN ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp};
        e.key = key;
        out.push_back(e);
        break;
    }
    case SDL_MOUSEMOTION: {
        InputEvent e{InputEvent::Type::MouseMove};
        e.x = event.motion.x;
        e.y = event.motion.y;
        out.push_back(e);
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        InputEvent e{event.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Type::ButtonDown
                                                       : InputEvent::Type::ButtonUp};
        e.x = event.button.x;
        e.y = event.button.y;
        if (event.button.button == SDL_BUTTON_LEFT) e.button = MouseButton::Left;
        else if (event.button.button == SDL_BUTTON_RIGHT) e.button = MouseButton::Right;
        else if (event.button.button == SDL_BUTTON_MIDDLE) e.button = MouseButton::Middle;
        else break;
        out.push_back(e);
        break;
    }
    case SDL_MOUSEWHEEL: {
        // X11 reports the wheel as buttons 4 and 5, which SDL turns into this.
        InputEvent e{InputEvent::Type::Wheel};
        e.notches = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
        if (e.notches) out.push_back(e);
        break;
    }
    case SDL_QUIT: out.push_back(InputEvent{InputEvent::Type::CloseRequest}); break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) out.push_back(InputEvent{InputEvent::Type::CloseRequest});
        break;
    default: break;
    }
}

}  // namespace

void translate_sdl_event(const SDL_Event& event, bool take_input, unsigned long x_window,
                         std::vector<InputEvent>& out, WindowNews& news) {
    if (take_input) translate_input(event, out);
    if (event.type == SDL_WINDOWEVENT &&
        (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SHOWN ||
         event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED))
        news.exposed = true;
    if (event.type == SDL_SYSWMEVENT && x_window && event.syswm.msg &&
        event.syswm.msg->subsystem == SDL_SYSWM_X11) {
        const XEvent& x = event.syswm.msg->msg.x11.event;
        if (x.type == DestroyNotify && x.xdestroywindow.window == x_window) news.gone = true;
        // SDL tells of exposures of its own windows only.
        if (!take_input && x.type == Expose && x.xexpose.window == x_window && x.xexpose.count == 0)
            news.exposed = true;
    }
}

}  // namespace glim::display
