#include "desktop_windows.h"

#include <algorithm>

#include "display/area_pieces.h"
#include "display/scaled_view.h"
#include "display/screen.h"

namespace glim::display {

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
    return wanted.popup && (wanted.owner != shown.window.owner || wanted.shown != shown.window.shown);
}

void WaylandDesktopWindows::follow(const std::vector<DesktopWindow>& wanted, int scale) {
    if (scale != scale_) {
        clear();
        scale_ = scale;
    }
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
}

void WaylandDesktopWindows::open(const DesktopWindow& wanted, const std::vector<Area>& above) {
    auto shown = std::make_unique<Shown>();
    shown->window = wanted;
    shown->above = above;
    const Area& at = wanted.shown;
    Shown* owner = find(wanted.owner);
    if (owner && owner->window.popup) owner = nullptr;
    if (wanted.popup) {
        if (!owner) return;  // a pop-up needs a window to stand in
        const Area& in = owner->window.shown;
        Area place{(at.left - in.left) * scale_, (at.top - in.top) * scale_, (at.right - in.left) * scale_,
                   (at.bottom - in.top) * scale_};
        shown->toplevel = std::make_unique<Toplevel>(connection_, *owner->toplevel, place);
    } else {
        shown->toplevel = std::make_unique<Toplevel>(connection_, nullptr, wanted.title.c_str());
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
        const Area& view = drawn->window.shown;
        for (const Area& a : areas)
            for (const Area& piece : uncovered(screen_area_of(a, view, scale_), drawn->above))
                draw_view(screen(), piece, view, scale_, pixels, stride, scratch_);
    });
    shown->toplevel->set_size(at.width() * scale_, at.height() * scale_);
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
    if (at.width() != was.shown.width() || at.height() != was.shown.height())
        toplevel.set_size(at.width() * scale_, at.height() * scale_);
    else if (at != was.shown)
        toplevel.changed_all();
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
            for (const Area& piece : uncovered(a.intersect(shown->window.shown), shown->above)) {
                Area in_window = window_area(piece, shown->window.shown, scale_);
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
    screen_x = static_cast<int>(x);
    screen_y = static_cast<int>(y);
    window_to_screen(screen_x, screen_y, shown->window.shown, scale_);
    return true;
}

void WaylandDesktopWindows::focused(wl_surface* surface) {
    const Shown* shown = find(surface);
    if (!shown || shown->window.popup) return;
    InputEvent activated{InputEvent::Type::Activated};
    activated.window = shown->window.id;
    events_.push_back(activated);
}

}  // namespace glim::display
