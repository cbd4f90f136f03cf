// The memory-only backend: presenting does nothing (captures read the screen), input comes
// from a script at virtual times, and waiting moves the virtual clock.
#pragma once

#include "display/backend.h"
#include "script.h"

namespace glim::display {

class HeadlessBackend final : public Backend {
public:
    bool open(int& width, int& height, int depth, std::string& error) override;
    void present(const Screen& screen, const std::vector<Area>& areas) override;
    void poll(std::vector<InputEvent>& events) override;
    void wait_until(uint32_t deadline_ms) override;
    void show_cursor(bool shown) override { cursor_shown_ = shown; }
    // There is no other program to keep input from; the grab is only noted for tests.
    bool grab_input(bool grabbed) override {
        input_grabbed_ = grabbed;
        return true;
    }
    // There are no other monitors; what they would show is only noted for tests.
    void cover_other_monitors(std::optional<uint32_t> rgb) override { other_monitors_ = rgb; }
    void close() override {}
    const char* name() const override { return "headless"; }

    void set_script(Script script);
    // Events queued by tests: delivered at the next poll, whatever the time.
    void push(const InputEvent& event) { pending_.push_back(event); }
    uint64_t presents() const { return presents_; }
    // The areas of the last present.
    const std::vector<Area>& presented_areas() const { return presented_areas_; }
    // Acting, for tests, as a desktop that shows each window apart: the last windows given.
    void act_as_desktop(bool desktop) { desktop_ = desktop; }
    bool shows_windows_apart() const override { return desktop_; }
    void show_windows_apart(const std::vector<DesktopWindow>& windows) override { desktop_windows_ = windows; }
    const std::vector<DesktopWindow>& desktop_windows() const { return desktop_windows_; }
    bool cursor_shown() const { return cursor_shown_; }
    bool input_grabbed() const { return input_grabbed_; }
    std::optional<uint32_t> other_monitors() const { return other_monitors_; }

private:
    Script script_;
    size_t next_ = 0;
    std::vector<InputEvent> pending_;
    uint64_t presents_ = 0;
    std::vector<Area> presented_areas_;
    bool desktop_ = false;
    std::vector<DesktopWindow> desktop_windows_;
    bool cursor_shown_ = true;
    bool input_grabbed_ = false;
    std::optional<uint32_t> other_monitors_;
    bool real_time_ = false;  // the script has run out: waiting sleeps
};

// A run's headless backend, with the setting's script; one without "end" (or none) has the
// clock keep pace with real time a while after its last line (see pace_unended_script).
std::unique_ptr<Backend> make_headless_backend(const DisplaySetting& setting, std::string& error);

}  // namespace glim::display
