// One scroll bar's range, position, geometry, drawing and mouse handling. The SCROLLBAR
// control is one of these filling its window; edit fields and list boxes embed one along
// their right edge. Like Windows, the bar never moves itself: it reports scroll codes and
// its owner sets the new position.
#pragma once

#include <functional>

#include "api.h"

namespace glim::user::dialogs {

class ScrollModel {
public:
    enum class Part { None, LineLess, PageLess, Thumb, PageMore, LineMore };
    // Receives a scroll code and, for the thumb codes, the position it carries.
    using Sender = std::function<void(int code, int position)>;

    bool vertical = false;
    RECT area{};  // in the owner window's client coordinates
    int minimum = 0;
    int maximum = 100;
    int position = 0;
    bool enabled = true;

    void set_range(int new_minimum, int new_maximum);
    // Clamps into the range; returns the former position.
    int set_position(int new_position);

    Part hit(POINT point) const;
    RECT part_rect(Part part) const;
    void paint(HDC dc, bool focused) const;

    // Mouse handling; `owner` captures the mouse and runs the repeat timer.
    void mouse_down(HWND owner, POINT point, const Sender& send);
    void mouse_move(POINT point, const Sender& send);
    void mouse_up(HWND owner, const Sender& send);
    void repeat(HWND owner, const Sender& send);  // from WM_TIMER kRepeatTimer
    bool is_tracking() const { return active_ != Part::None; }

    static constexpr UINT kRepeatTimer = 0x7F01;

private:
    int along() const;
    int across() const;
    int arrow_size() const;
    int track_length() const;
    int thumb_size() const;
    int thumb_offset(int at_position) const;
    int position_at(int thumb_start) const;
    static int code_of(Part part);

    Part active_ = Part::None;
    POINT last_point_{};
    int drag_offset_ = 0;
    int track_position_ = 0;
};

// The sender of a bar that a control draws inside itself (edit fields, list boxes): every
// action comes back to the control as WM_VSCROLL.
ScrollModel::Sender own_bar_sender(HWND control);

}  // namespace glim::user::dialogs
