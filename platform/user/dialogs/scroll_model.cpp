/*
 * Works out the geometry of a scroll bar, paints it and turns mouse input into scroll codes passed
 * to a sender. Arrows, page areas and thumb are all derived from area, range and position, so
 * painting and hit testing share one layout. A press captures the mouse and starts either a thumb
 * drag or a timed repeat, and mouse_up ends both. Mouse handling does not change position: the
 * receiver of the codes is expected to scroll and store the new position, which later steps then
 * read.
 */
#include "user/dialogs/scroll_model.h"

#include <algorithm>

#include "user/dialogs/control_paint.h"

namespace glim::user::dialogs {

namespace {
constexpr UINT kFirstRepeatMs = 400;
constexpr UINT kRepeatMs = 60;
}  // namespace

int ScrollModel::along() const {
    return vertical ? area.bottom - area.top : area.right - area.left;
}
int ScrollModel::across() const {
    return vertical ? area.right - area.left : area.bottom - area.top;
}
// Arrows are square unless the bar is too short: 16 across and 20 along gives arrows of 10 and no
// track between them.
int ScrollModel::arrow_size() const { return std::max(0, std::min(across(), along() / 2)); }
int ScrollModel::track_length() const { return std::max(0, along() - 2 * arrow_size()); }
int ScrollModel::thumb_size() const {
    int size = std::min(across(), track_length());
    return size >= 4 ? size : 0;  // too small a track shows no thumb
}

// Maps a position to the thumb's distance from the start of the bar. A bar 132 long and 16 across
// has a track of 100 and room for the thumb to move 84, so position 3 of 0 to 6 gives 16 + 42 =
// 58. The product is 64-bit, so large ranges do not overflow.
int ScrollModel::thumb_offset(int at_position) const {
    int range = maximum - minimum;
    int room = track_length() - thumb_size();
    if (range <= 0 || room <= 0) return arrow_size();
    long long step = (long long)(std::clamp(at_position, minimum, maximum) - minimum) * room;
    return arrow_size() + (int)(step / range);
}

// The inverse of thumb_offset. On that same bar a thumb start of 66 is 50 into the room, and (50 *
// 6 + 42) / 84 gives position 4. An empty range or no room returns the minimum, which also avoids
// dividing by zero.
int ScrollModel::position_at(int thumb_start) const {
    int range = maximum - minimum;
    int room = track_length() - thumb_size();
    if (range <= 0 || room <= 0) return minimum;
    int offset = std::clamp(thumb_start - arrow_size(), 0, room);
    // Rounded to the nearest position, so the thumb lands where it is dropped.
    return minimum + (int)(((long long)offset * range + room / 2) / room);
}

void ScrollModel::set_range(int new_minimum, int new_maximum) {
    minimum = new_minimum;
    // A maximum below the minimum collapses to a range of one position.
    maximum = std::max(new_minimum, new_maximum);
    position = std::clamp(position, minimum, maximum);
}

int ScrollModel::set_position(int new_position) {
    int former = position;
    position = std::clamp(new_position, minimum, maximum);
    return former;
}

RECT ScrollModel::part_rect(Part part) const {
    int start = 0, end = 0;
    int arrow = arrow_size();
    // During a drag the thumb is placed by the tracked position, so it follows the mouse even if
    // the receiver does not scroll until the drag ends.
    int thumb_start = thumb_offset(active_ == Part::Thumb ? track_position_ : position);
    int thumb_end = thumb_start + thumb_size();
    bool show_thumb = enabled && thumb_size() > 0 && maximum > minimum;
    switch (part) {
    case Part::LineLess: start = 0, end = arrow; break;
    case Part::LineMore: start = along() - arrow, end = along(); break;
    case Part::Thumb:
        if (!show_thumb) return RECT{};
        start = thumb_start, end = thumb_end;
        break;
    // Without a thumb this area is empty and PageMore covers the whole track.
    case Part::PageLess: start = arrow, end = show_thumb ? thumb_start : arrow; break;
    case Part::PageMore: start = show_thumb ? thumb_end : along() - arrow, end = along() - arrow; break;
    case Part::None: return RECT{};
    }
    RECT r = area;
    if (vertical) {
        r.top = (int16_t)(area.top + start);
        r.bottom = (int16_t)(area.top + end);
    } else {
        r.left = (int16_t)(area.left + start);
        r.right = (int16_t)(area.left + end);
    }
    return r;
}

// Empty parts are passed over, so a hidden thumb cannot be hit.
ScrollModel::Part ScrollModel::hit(POINT point) const {
    for (Part part : {Part::LineLess, Part::LineMore, Part::Thumb, Part::PageLess, Part::PageMore}) {
        RECT r = part_rect(part);
        if (!IsRectEmpty(&r) && PtInRect(&r, point)) return part;
    }
    return Part::None;
}

void ScrollModel::paint(HDC dc, bool focused) const {
    if (IsRectEmpty(&area)) return;
    // The track: the fine white and grey dither of the period.
    RECT track = area;
    paint::fill(dc, track, paint::face_brush());
    for (int y = track.top; y < track.bottom; ++y)
        for (int x = track.left + ((y - track.top) & 1); x < track.right; x += 2)
            SetPixel(dc, x, y, paint::kHighlight);
    auto draw_box = [&](RECT r) {
        if (IsRectEmpty(&r)) return;
        paint::frame(dc, r, paint::black_brush());
        InflateRect(&r, -1, -1);
        paint::fill(dc, r, paint::face_brush());
        paint::bevel(dc, r, true, 1);
    };
    RECT less = part_rect(Part::LineLess), more = part_rect(Part::LineMore);
    draw_box(less);
    draw_box(more);
    bool show = enabled && maximum > minimum;
    paint::arrow(dc, less, vertical ? paint::Arrow::Up : paint::Arrow::Left, show);
    paint::arrow(dc, more, vertical ? paint::Arrow::Down : paint::Arrow::Right, show);
    RECT thumb = part_rect(Part::Thumb);
    draw_box(thumb);
    if (focused && !IsRectEmpty(&thumb)) {
        InflateRect(&thumb, -3, -3);
        paint::focus_rect(dc, thumb);
    }
    paint::frame(dc, area, paint::black_brush());
}

// The thumb has no code here because mouse_move and mouse_up send its codes with a position. The
// vertical names serve horizontal bars too, as the values are the same.
int ScrollModel::code_of(Part part) {
    switch (part) {
    case Part::LineLess: return SB_LINEUP;
    case Part::LineMore: return SB_LINEDOWN;
    case Part::PageLess: return SB_PAGEUP;
    case Part::PageMore: return SB_PAGEDOWN;
    default: return -1;
    }
}

void ScrollModel::mouse_down(HWND owner, POINT point, const Sender& send) {
    if (!enabled || maximum <= minimum) return;
    Part part = hit(point);
    if (part == Part::None) return;
    // Set before the thumb becomes active, since part_rect then places the thumb by this value; a
    // stale one would make it jump.
    track_position_ = position;
    active_ = part;
    last_point_ = point;
    SetCapture(owner);
    if (part == Part::Thumb) {
        RECT thumb = part_rect(Part::Thumb);
        // Remembers where in the thumb it was gripped, so that the same point stays under the
        // mouse.
        drag_offset_ = vertical ? point.y - thumb.top : point.x - thumb.left;
        return;
    }
    // The first step happens at once, and the timer adds more after a longer first wait.
    send(code_of(part), position);
    SetTimer(owner, kRepeatTimer, kFirstRepeatMs, nullptr);
}

void ScrollModel::mouse_move(POINT point, const Sender& send) {
    // Recorded for every part, because repeat checks it to see whether the mouse is still over the
    // pressed one.
    last_point_ = point;
    if (active_ != Part::Thumb) return;
    int start = (vertical ? point.y - area.top : point.x - area.left) - drag_offset_;
    int new_position = position_at(start);
    if (new_position == track_position_) return;
    track_position_ = new_position;
    send(SB_THUMBTRACK, track_position_);
}

void ScrollModel::mouse_up(HWND owner, const Sender& send) {
    if (active_ == Part::None) return;
    Part was = active_;
    // Cleared before anything is sent, so a receiver that looks at the bar again finds the
    // tracking finished.
    active_ = Part::None;
    KillTimer(owner, kRepeatTimer);
    ReleaseCapture();
    // The final thumb position goes out before SB_ENDSCROLL, whose position is whatever the
    // receiver has stored by then.
    if (was == Part::Thumb) send(SB_THUMBPOSITION, track_position_);
    send(SB_ENDSCROLL, position);
}

void ScrollModel::repeat(HWND owner, const Sender& send) {
    if (active_ == Part::None || active_ == Part::Thumb) {
        KillTimer(owner, kRepeatTimer);
        return;
    }
    // Setting the same timer id again replaces the 400 ms wait with the 60 ms pace.
    SetTimer(owner, kRepeatTimer, kRepeatMs, nullptr);
    // A page area repeats only while the mouse is still over it (the thumb moves away).
    if (hit(last_point_) == active_) send(code_of(active_), position);
}

// Makes a sender that posts the bar's codes back to the control itself as WM_VSCROLL, with the
// position in the low word of lParam. The handle is captured by value, so the sender does not
// depend on the caller's variables.
ScrollModel::Sender own_bar_sender(HWND control) {
    return [control](int code, int position) {
        SendMessage(control, WM_VSCROLL, (WPARAM)code, MAKELPARAM(position, 0));
    };
}

}  // namespace glim::user::dialogs
