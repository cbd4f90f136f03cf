#include "desktop_windows.h"

#include <algorithm>

#include "display/area_pieces.h"
#include "display/scaled_view.h"
#include "display/screen.h"

namespace glim::display {

bool is_backdrop(const DesktopWindow& window, int screen_width, int screen_height) {
    return !window.owner && !window.popup && window.shown.width() >= kBackdropShare * screen_width &&
           window.shown.height() >= kBackdropShare * screen_height;
}

WaylandDesktopWindows::Shown* WaylandDesktopWindows::find(uint16_t id) const {
    for (const auto& shown : shown_)
        if (shown->toplevel && shown->window.id == id) return shown.get();
    return nullptr;
}

const WaylandDesktopWindows::Shown* WaylandDesktopWindows::find(wl_surface* surface) const {
    for (const auto& shown : shown_)
        if (shown->toplevel && shown->toplevel->surface() == surface) return shown.get();
    return nullptr;
}

// A pop-up's place is fixed when it is made (moving one needs a version of the protocol
// that sway 1.7 lacks), and a window does not change between pop-up and toplevel.
bool WaylandDesktopWindows::remade(const Shown& shown, const DesktopWindow& wanted) const {
    if (wanted.popup != shown.window.popup) return true;
    if (is_backdrop(wanted, screen().width(), screen().height()) != shown.backdrop) return true;
    return wanted.popup && (wanted.owner != shown.window.owner || wanted.shown != shown.window.shown);
}

void WaylandDesktopWindows::follow(const std::vector<DesktopWindow>& wanted, int scale, BackdropOutput backdrops_on) {
    if (scale != scale_) {
        clear();
        scale_ = scale;
    }
    backdrops_on_ = backdrops_on;
    auto goes = [&](const Shown& shown) {
        auto it = std::find_if(wanted.begin(), wanted.end(), [&](const DesktopWindow& w) {
            return w.id == shown.window.id && !w.shown.empty();
        });
        return it == wanted.end() || remade(shown, *it);
    };
    // Pop-ups go before the windows they stand in, and with them.
    for (bool popups : {true, false}) {
        for (auto& shown : shown_) {
            if (!shown->toplevel || shown->window.popup != popups) continue;
            const Shown* owner = popups ? find(shown->window.owner) : nullptr;
            if (goes(*shown) || (owner && goes(*owner))) shown->toplevel.reset();
        }
    }
    shown_.erase(std::remove_if(shown_.begin(), shown_.end(), [](const auto& s) { return !s->toplevel; }), shown_.end());
    // Bottom first, so that an owner's window is there before the ones it owns.
    std::vector<Area> above;
    for (const DesktopWindow& w : wanted)
        if (!w.shown.empty()) above.push_back(w.shown);
    for (auto it = wanted.rbegin(); it != wanted.rend(); ++it) {
        if (it->shown.empty()) continue;
        above.pop_back();
        if (Shown* shown = find(it->id)) update(*shown, *it, above);
        else open(*it, above);
    }
    uint16_t active = 0;
    for (const DesktopWindow& w : wanted)
        if (w.active) active = w.id;
    focus_.set_active(active);
}

void WaylandDesktopWindows::open(const DesktopWindow& wanted, const std::vector<Area>& above) {
    auto shown = std::make_unique<Shown>();
    shown->window = wanted;
    shown->above = above;
    shown->backdrop = is_backdrop(wanted, screen().width(), screen().height());
    shown->view = shown->backdrop ? Area{0, 0, screen().width(), screen().height()} : wanted.shown;
    shown->scale = shown->backdrop ? 1 : scale_;
    const Area& at = wanted.shown;
    Shown* owner = find(wanted.owner);
    if (owner && owner->window.popup) owner = nullptr;
    if (wanted.popup) {
        if (!owner) return;  // a pop-up needs a window to stand in
        // At its owner's scale, as a part of it.
        const Area& in = owner->view;
        int scale = shown->scale = owner->scale;
        Area place{(at.left - in.left) * scale, (at.top - in.top) * scale, (at.right - in.left) * scale,
                   (at.bottom - in.top) * scale};
        shown->view = at;
        shown->toplevel = std::make_unique<Toplevel>(connection_, *owner->toplevel, place);
    } else {
        wl_output* full_screen_on = shown->backdrop ? backdrops_on_.output : nullptr;
        shown->toplevel = std::make_unique<Toplevel>(connection_, full_screen_on, wanted.title.c_str());
        if (owner) shown->toplevel->set_parent(owner->toplevel.get());
        uint16_t id = wanted.id;
        shown->toplevel->close_requested = [this, id] {
            InputEvent close{InputEvent::Type::CloseRequest};
            close.window = id;
            events_.push_back(close);
        };
    }
    const Shown* drawn = shown.get();
    shown->toplevel->set_painter([this, drawn](const std::vector<Area>& areas, uint32_t* pixels, size_t stride) {
        for (const Area& a : areas)
            for (const Area& piece : uncovered(screen_area_of(a, drawn->view, drawn->scale), drawn->above))
                draw_view(screen(), piece, drawn->view, drawn->scale, pixels, stride, scratch_);
    });
    const Area& view = shown->view;
    if (shown->backdrop) shown->toplevel->set_size(view.width(), view.height(), backdrops_on_.scale);
    else shown->toplevel->set_size(view.width() * shown->scale, view.height() * shown->scale);
    shown_.push_back(std::move(shown));
}

void WaylandDesktopWindows::update(Shown& shown, const DesktopWindow& wanted, const std::vector<Area>& above) {
    DesktopWindow was = shown.window;
    // First: what is drawn from now on shows the new place.
    shown.window = wanted;
    shown.above = above;
    Toplevel& toplevel = *shown.toplevel;
    if (wanted.title != was.title) toplevel.set_title(wanted.title);
    if (!wanted.popup && wanted.owner != was.owner) {
        Shown* owner = find(wanted.owner);
        toplevel.set_parent(owner && !owner->window.popup ? owner->toplevel.get() : nullptr);
    }
    const Area& at = wanted.shown;
    if (shown.backdrop) {
        if (at != was.shown) toplevel.changed_all();  // its whole screen, moved in it
    } else if (at.width() != was.shown.width() || at.height() != was.shown.height()) {
        shown.view = at;
        toplevel.set_size(at.width() * shown.scale, at.height() * shown.scale);
    } else if (at != was.shown) {
        shown.view = at;
        toplevel.changed_all();
    }
}

void WaylandDesktopWindows::clear() {
    for (auto& shown : shown_)
        if (shown->window.popup) shown->toplevel.reset();
    shown_.clear();
}

void WaylandDesktopWindows::present(const std::vector<Area>& areas) {
    std::vector<Area> pixels;
    for (auto& shown : shown_) {
        pixels.clear();
        for (const Area& a : areas) {
            for (const Area& piece : uncovered(a.intersect(shown->view), shown->above)) {
                Area in_window = window_area(piece, shown->view, shown->scale);
                if (!in_window.empty()) pixels.push_back(in_window);
            }
        }
        if (!pixels.empty()) shown->toplevel->changed(pixels);
    }
}

bool WaylandDesktopWindows::place_on_screen(wl_surface* surface, double x, double y, int& screen_x,
                                            int& screen_y) const {
    const Shown* shown = find(surface);
    if (!shown) return false;
    // A backdrop's buffer has its output's pixels, of which the surface's points may be several.
    screen_x = static_cast<int>(x * shown->toplevel->buffer_scale());
    screen_y = static_cast<int>(y * shown->toplevel->buffer_scale());
    window_to_screen(screen_x, screen_y, shown->view, shown->scale);
    return true;
}

void WaylandDesktopWindows::focused(wl_surface* surface) {
    const Shown* shown = find(surface);
    if (!shown || shown->window.popup) return;
    events_.push_back(focus_.gained(shown->window.id));
}

void WaylandDesktopWindows::unfocused(wl_surface* surface) {
    const Shown* shown = find(surface);
    if (shown && !shown->window.popup) focus_.lost(shown->window.id);
}

void WaylandDesktopWindows::settle_focus() {
    if (std::optional<InputEvent> deactivated = focus_.settled()) events_.push_back(*deactivated);
}

}  // namespace glim::display
