#include "wayland_backend.h"

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <map>

#include "connection.h"
#include "core/clock.h"
#include "desktop_windows.h"
#include "display/desktop_view.h"
#include "display/scaled_view.h"
#include "display/screen.h"
#include "outputs.h"
#include "seat_input.h"
#include "toplevel.h"

namespace glim::display {

namespace {

constexpr uint32_t kBlack = 0;

class WaylandBackend final : public Backend {
public:
    WaylandBackend()
        : input_(connection_, events_, [this](wl_surface* s, double x, double y, int& sx, int& sy) {
              return place_on_screen(s, x, y, sx, sy);
          }),
          desktop_windows_(connection_, events_) {
        input_.keyboard_entered = [this](wl_surface* surface) {
            if (apart_) desktop_windows_.focused(surface);
        };
    }
    ~WaylandBackend() override { close(); }

    bool open(int& width, int& height, int depth, std::string& error) override {
        connection_.output_added = [this](uint32_t name, wl_output* output) { outputs_.add(name, output); };
        connection_.output_removed = [this](uint32_t name) { outputs_.remove(name); };
        connection_.seat_added = [this](wl_seat* seat) { input_.attach(seat); };
        outputs_.changed = [this](const Output& output) { output_changed(output); };
        outputs_.removed = [this](const Output& output) { covers_.erase(output.name); };
        if (!connection_.connect(error)) return false;
        std::vector<const Output*> known = outputs_.known();
        if (known.empty()) {
            error = "the Wayland compositor has no output";
            return false;
        }
        const Output& first = *known.front();
        display_width_ = first.logical_width();
        display_height_ = first.logical_height();
        if (width <= 0 || height <= 0) {
            width = first.width;
            height = first.height;
            follows_windows_ = true;
        }
        width_ = width;
        height_ = height;
        view_ = Area{0, 0, width, height};
        if (!follows_windows_) show_window(view_);
        return true;
    }

    void follow_windows(const Area& covered) override {
        if (!follows_windows_) return;
        if (apart_) {
            desktop_windows_.clear();
            apart_ = false;
        }
        Area wanted = desktop_view(covered, width_, height_);
        if (shown_ && wanted == view_) return;
        view_ = wanted;  // before the windows change: they may draw at once
        view_changed_ = true;
        if (wanted == Area{0, 0, width_, height_}) show_full_screen();
        else show_window(wanted);
        shown_ = true;
    }

    // A compositor draws (or leaves out) every window's decorations itself.
    bool shows_windows_apart() const override { return follows_windows_; }

    void show_windows_apart(const std::vector<DesktopWindow>& windows) override {
        if (!follows_windows_) return;
        if (!apart_) {
            show_.reset();
            covers_.clear();
            window_.reset();
            shown_ = false;
            apart_ = true;
        }
        if (int scale = apart_scale(std::getenv("GLIM_SCALE"), windows, width_, height_, display_width_, display_height_))
            apart_scale_ = scale;
        desktop_windows_.follow(windows, apart_scale_);
    }

    void present(const Screen& screen, const std::vector<Area>& areas) override {
        if (screen.width() != width_ || screen.height() != height_) return;
        if (apart_) {
            desktop_windows_.present(areas);
            return;
        }
        Toplevel* target = show_ ? show_.get() : window_.get();
        if (!target) return;
        if (view_changed_) {
            view_changed_ = false;
            target->changed_all();
            return;
        }
        pixels_.clear();
        for (const Area& a : areas) {
            Area pixels = window_area(a, view_, scale_);
            if (!pixels.empty()) pixels_.push_back(pixels);
        }
        if (!pixels_.empty()) target->changed(pixels_);
    }

    void cover_other_monitors(std::optional<uint32_t> rgb) override {
        if (!rgb || *rgb == cover_rgb_) return;
        cover_rgb_ = *rgb;
        for (auto& [name, cover] : covers_) cover->changed_all();
    }

    void poll(std::vector<InputEvent>& out) override {
        // A program that looks for input after every row of a loading picture would otherwise
        // ask the compositor's socket thousands of times a second.
        uint32_t now = core::clock().now_ms();
        if (now != last_dispatch_ms_) {
            last_dispatch_ms_ = now;
            connection_.dispatch(0);
        }
        out.insert(out.end(), events_.begin(), events_.end());
        events_.clear();
    }

    void wait_until(uint32_t deadline_ms) override {
        for (;;) {
            if (!events_.empty()) return;
            int32_t remaining = static_cast<int32_t>(deadline_ms - core::clock().now_ms());
            if (remaining <= 0) return;
            connection_.dispatch(remaining);
        }
    }

    void show_cursor(bool shown) override { input_.show_cursor(shown); }

    void close() override {
        if (!connection_.display()) return;
        covers_.clear();
        show_.reset();
        window_.reset();
        desktop_windows_.clear();
        input_.release();
        outputs_.clear();
        connection_.flush();
        connection_.disconnect();
    }

    const char* name() const override { return "wayland"; }

private:
    // The show: the screen on the first output, the background colour on every other.
    void show_full_screen() {
        window_.reset();
        scale_ = 1;
        if (show_) return;
        std::vector<const Output*> known = outputs_.known();
        if (known.empty()) return;
        const Output& first = *known.front();
        show_output_ = first.name;
        show_ = make_toplevel(first.output);
        show_->set_size(width_, height_, first.scale);
        show_->set_painter([this](const std::vector<Area>& areas, uint32_t* pixels, size_t stride) {
            for (const Area& a : areas) draw_view(screen(), a, view_, 1, pixels, stride, scratch_);
        });
        for (const Output* output : known) output_changed(*output);
    }

    // A dialog: an ordinary window of the view's size, at the scale that makes it readable.
    void show_window(const Area& view) {
        show_.reset();
        covers_.clear();
        scale_ = view_scale(std::getenv("GLIM_SCALE"), view, width_, height_, display_width_, display_height_);
        if (!window_) {
            window_ = make_toplevel(nullptr);
            window_->set_painter([this](const std::vector<Area>& areas, uint32_t* pixels, size_t stride) {
                for (const Area& a : areas)
                    draw_view(screen(), screen_area_of(a, view_, scale_), view_, scale_, pixels, stride, scratch_);
            });
        }
        window_->set_size(view.width() * scale_, view.height() * scale_);
    }

    void output_changed(const Output& output) {
        if (!show_ || output.name == show_output_ || covers_.count(output.name)) return;
        std::unique_ptr<Toplevel> cover = make_toplevel(output.output);
        Toplevel* made = cover.get();
        int scale = output.scale;
        made->set_size(output.width, output.height, scale);
        made->reconfigured = [made, scale] {
            if (made->configured_width() > 0 && made->configured_height() > 0)
                made->set_size(made->configured_width() * scale, made->configured_height() * scale, scale);
        };
        made->set_painter([this](const std::vector<Area>& areas, uint32_t* pixels, size_t stride) {
            for (const Area& a : areas)
                for (int y = a.top; y < a.bottom; ++y) std::fill_n(pixels + y * stride + a.left, a.width(), cover_rgb_);
        });
        covers_[output.name] = std::move(cover);
    }

    std::unique_ptr<Toplevel> make_toplevel(wl_output* fullscreen_on) {
        auto made = std::make_unique<Toplevel>(connection_, fullscreen_on, "Glimmerframes");
        made->close_requested = [this] { events_.push_back(InputEvent{InputEvent::Type::CloseRequest}); };
        return made;
    }

    bool place_on_screen(wl_surface* surface, double x, double y, int& screen_x, int& screen_y) {
        if (apart_) return desktop_windows_.place_on_screen(surface, x, y, screen_x, screen_y);
        if (show_ && surface == show_->surface()) {
            screen_x = static_cast<int>(x * show_->buffer_scale());
            screen_y = static_cast<int>(y * show_->buffer_scale());
            return true;
        }
        if (window_ && surface == window_->surface()) {
            screen_x = static_cast<int>(x);
            screen_y = static_cast<int>(y);
            window_to_screen(screen_x, screen_y, view_, scale_);
            return true;
        }
        // Over a cover the pointer counts where its output lies beside the show's, held to the
        // screen's edge, so that moving there still moves the pointer of the show.
        for (auto& [name, cover] : covers_) {
            if (surface != cover->surface()) continue;
            const Output* show_output = find_output(show_output_);
            const Output* output = find_output(name);
            int dx = show_output && output ? output->x - show_output->x : 0;
            int dy = show_output && output ? output->y - show_output->y : 0;
            screen_x = std::clamp(dx + static_cast<int>(x), 0, width_ - 1);
            screen_y = std::clamp(dy + static_cast<int>(y), 0, height_ - 1);
            return true;
        }
        return false;
    }

    const Output* find_output(uint32_t name) const {
        for (const Output* output : outputs_.known())
            if (output->name == name) return output;
        return nullptr;
    }

    // Destroyed last to first: the connection outlives everything that talks through it.
    Connection connection_;
    Outputs outputs_;
    std::deque<InputEvent> events_;
    SeatInput input_;
    std::unique_ptr<Toplevel> show_;                     // full screen on the first output
    uint32_t show_output_ = 0;
    std::map<uint32_t, std::unique_ptr<Toplevel>> covers_;  // by output
    std::unique_ptr<Toplevel> window_;                   // a dialog, or the window of a given size
    WaylandDesktopWindows desktop_windows_;              // or each window of the program apart
    bool apart_ = false;
    int apart_scale_ = 1;
    uint32_t cover_rgb_ = kBlack;
    int width_ = 0, height_ = 0;
    int display_width_ = 0, display_height_ = 0;  // the first output's, in the compositor's pixels
    bool follows_windows_ = false;
    bool shown_ = false;
    bool view_changed_ = false;
    Area view_;
    int scale_ = 1;
    std::vector<Area> pixels_;
    std::vector<uint32_t> scratch_;
    uint32_t last_dispatch_ms_ = ~uint32_t(0);
};

}  // namespace

bool wayland_can_run_here() {
    const char* name = std::getenv("WAYLAND_DISPLAY");
    return name && *name && wayland_compositor_reachable();
}

std::unique_ptr<Backend> make_wayland_backend(const DisplaySetting&, std::string&) {
    return std::make_unique<WaylandBackend>();
}

}  // namespace glim::display
