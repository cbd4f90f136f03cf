// The compositor's outputs (monitors) as they come and go: each one's place in the
// compositor's space, the size of its current mode in pixels and its scale, known once the
// output has sent its first round of news.
#pragma once

#include <wayland-client.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace glim::display {

class Outputs;

struct Output {
    uint32_t name = 0;  // the registry's
    wl_output* output = nullptr;
    int x = 0, y = 0;
    int width = 0, height = 0;  // pixels
    int scale = 1;
    bool known = false;  // its first round of news is complete
    Outputs* list = nullptr;  // the list that hears of its news
    // Logical pixels, as the compositor lays windows out.
    int logical_width() const { return width / scale; }
    int logical_height() const { return height / scale; }
};

class Outputs {
public:
    ~Outputs() { clear(); }
    void add(uint32_t name, wl_output* output);
    void remove(uint32_t name);
    void clear();

    // Once an output is known (and again whenever it changes), and just before one goes.
    std::function<void(const Output&)> changed;
    std::function<void(const Output&)> removed;

    // The known outputs in the order the compositor announced them.
    std::vector<const Output*> known() const;
    const Output* find(wl_output* output) const;

    // The protocol's listeners; `data` is the Output.
    static void on_geometry(void*, wl_output*, int32_t, int32_t, int32_t, int32_t, int32_t, const char*, const char*, int32_t);
    static void on_mode(void*, wl_output*, uint32_t, int32_t, int32_t, int32_t);
    static void on_done(void*, wl_output*);
    static void on_scale(void*, wl_output*, int32_t);

private:
    static const wl_output_listener kListener;

    std::vector<std::unique_ptr<Output>> outputs_;
};

}  // namespace glim::display
