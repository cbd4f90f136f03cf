#include "headless_backend.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "capture.h"
#include "core/clock.h"
#include "display/screen.h"

namespace glim::display {

bool HeadlessBackend::open(int& width, int& height, int depth, std::string& error) {
    if (width <= 0 || height <= 0) {
        width = 640;
        height = 480;
    }
    return true;
}

void HeadlessBackend::present(const Screen&, const std::vector<Area>& areas) {
    ++presents_;
    presented_areas_ = areas;
}

std::unique_ptr<Backend> make_headless_backend(const DisplaySetting& setting, std::string& error) {
    Script script;
    if (!setting.script.empty() && !load_script(setting.script, script, error)) return nullptr;
    pace_unended_script(script);
    auto backend = std::make_unique<HeadlessBackend>();
    backend->set_script(std::move(script));
    return backend;
}

void HeadlessBackend::set_script(Script script) {
    script_ = std::move(script);
    next_ = 0;
}

void HeadlessBackend::poll(std::vector<InputEvent>& events) {
    events.insert(events.end(), pending_.begin(), pending_.end());
    pending_.clear();
    uint32_t now = core::clock().now_ms();
    while (next_ < script_.steps.size() && script_.steps[next_].time <= now) {
        const ScriptStep& step = script_.steps[next_++];
        if (step.kind == ScriptStep::Kind::RealTime) {
            std::fprintf(stderr, "headless: the script has no more input and no \"end\"; the run goes on in "
                                 "real time until it ends or is stopped\n");
            real_time_ = true;
        } else if (step.kind == ScriptStep::Kind::Capture) {
            std::string error;
            if (!write_capture(screen(), step.path, error)) std::fprintf(stderr, "capture: %s\n", error.c_str());
            else std::fprintf(stderr, "capture: %s\n", step.path.c_str());
        } else {
            events.push_back(step.event);
        }
    }
}

void HeadlessBackend::wait_until(uint32_t deadline_ms) {
    if (!pending_.empty()) return;
    uint32_t target = deadline_ms;
    if (next_ < script_.steps.size()) {
        uint32_t due = script_.steps[next_].time;
        if (static_cast<int32_t>(due - target) < 0) target = due;
    }
    if (real_time_) {
        int32_t ahead = static_cast<int32_t>(target - core::clock().now_ms());
        if (ahead > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ahead));
    }
    core::clock().advance_to(target);
}

}  // namespace glim::display
