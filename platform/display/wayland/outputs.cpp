#include "outputs.h"

#include <algorithm>

namespace glim::display {

// Name and description come with a version we do not bind.
const wl_output_listener Outputs::kListener = {on_geometry, on_mode, on_done, on_scale, nullptr, nullptr};

void Outputs::on_geometry(void* data, wl_output*, int32_t x, int32_t y, int32_t, int32_t, int32_t, const char*,
                          const char*, int32_t) {
    auto* output = static_cast<Output*>(data);
    output->x = x;
    output->y = y;
}

void Outputs::on_mode(void* data, wl_output*, uint32_t flags, int32_t width, int32_t height, int32_t) {
    if (!(flags & WL_OUTPUT_MODE_CURRENT)) return;
    auto* output = static_cast<Output*>(data);
    output->width = width;
    output->height = height;
}

void Outputs::on_scale(void* data, wl_output*, int32_t scale) {
    static_cast<Output*>(data)->scale = std::max(1, scale);
}

void Outputs::on_done(void* data, wl_output*) {
    Output& output = *static_cast<Output*>(data);
    if (output.width <= 0 || output.height <= 0) return;
    output.known = true;
    if (output.list->changed) output.list->changed(output);
}

void Outputs::add(uint32_t name, wl_output* output) {
    auto record = std::make_unique<Output>();
    record->name = name;
    record->output = output;
    record->list = this;
    wl_output_add_listener(output, &kListener, record.get());
    outputs_.push_back(std::move(record));
}

void Outputs::remove(uint32_t name) {
    auto at = std::find_if(outputs_.begin(), outputs_.end(), [&](const auto& o) { return o->name == name; });
    if (at == outputs_.end()) return;
    if ((*at)->known && removed) removed(**at);
    wl_output_destroy((*at)->output);
    outputs_.erase(at);
}

void Outputs::clear() {
    for (auto& output : outputs_) wl_output_destroy(output->output);
    outputs_.clear();
}

std::vector<const Output*> Outputs::known() const {
    std::vector<const Output*> list;
    for (const auto& output : outputs_)
        if (output->known) list.push_back(output.get());
    return list;
}

const Output* Outputs::find(wl_output* output) const {
    for (const auto& o : outputs_)
        if (o->output == output) return o.get();
    return nullptr;
}

}  // namespace glim::display
