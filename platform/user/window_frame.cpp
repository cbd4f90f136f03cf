/*
 * Paints the border and caption of top-level windows and remembers which still need it.
 * frame_changed puts a handle on a waiting list, draw_pending_frames works that list off, and
 * draw_frame_now paints at once without touching it. Thickness and caption height come from
 * client_area_in_window, so the painted frame matches the layout. The list holds handles, not
 * pointers, so a window destroyed in the meantime simply drops out.
 */
#include "window_frame.h"

#include "gdi/objects.h"
#include "window.h"

namespace glim::user {

namespace {

constexpr COLORREF kActiveCaption = RGB(0, 0, 128);
constexpr COLORREF kInactiveCaption = RGB(255, 255, 255);
constexpr COLORREF kFrameGrey = RGB(192, 192, 192);

void fill(HDC dc, const Rect& r, COLORREF colour) {
    // Small windows can give inverted or empty strips, which are skipped here.
    if (r.empty()) return;
    HBRUSH brush = CreateSolidBrush(colour);
    RECT area = r.to_api();
    FillRect(dc, &area, brush);
    DeleteObject(brush);
}

// The border as four bands of `width` just inside `outer`.
void band(HDC dc, const Rect& outer, int width, COLORREF colour) {
    // For a 100 by 50 window and width 4 the bands cover rows 0 to 4 and 46 to 50, then columns 0
    // to 4 and 96 to 100. They overlap in the corners, which a single colour does not show.
    fill(dc, {outer.left, outer.top, outer.right, outer.top + width}, colour);
    fill(dc, {outer.left, outer.bottom - width, outer.right, outer.bottom}, colour);
    fill(dc, {outer.left, outer.top, outer.left + width, outer.bottom}, colour);
    fill(dc, {outer.right - width, outer.top, outer.right, outer.bottom}, colour);
}

void draw(Window& w) {
    HDC dc = gdi::open_window_dc(w.handle, true, "frame");
    if (!dc) return;
    Rect outer{0, 0, w.rect.width(), w.rect.height()};
    Rect client = client_area_in_window(w);
    const COLORREF black = RGB(0, 0, 0);
    // WS_CAPTION is made of the border and dialog frame bits, so both must be present; a plain bit
    // test would also accept a window with a border alone.
    bool caption = (w.style & WS_CAPTION) == WS_CAPTION;
    if (w.style & (WS_THICKFRAME | WS_DLGFRAME)) {
        // The left inset of the client area is the frame's thickness.
        int thickness = client.left;
        if (thickness > 0) band(dc, outer, thickness, kFrameGrey);
    }
    // Drawn after the grey band, whose outermost pixel it covers.
    band(dc, outer, 1, black);
    if (caption) {
        bool active = GetActiveWindow() == w.handle;
        // The caption sits inside the frame, above a black line over the client area.
        Rect bar{client.left, client.left, client.right, client.top - 1};
        // With a sizing frame the client area starts at 4 across and 23 down, so the bar fills
        // rows 4 to 22 and the black line takes the row just above the client area.
        fill(dc, bar, active ? kActiveCaption : kInactiveCaption);
        fill(dc, {client.left, client.top - 1, client.right, client.top}, black);
        RECT text_area = bar.to_api();
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, active ? RGB(255, 255, 255) : black);
        DrawText(dc, w.text.c_str(), -1, &text_area, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    ReleaseDC(w.handle, dc);
}

std::vector<HWND>& pending() {
    static std::vector<HWND> list;
    return list;
}

}  // namespace

bool has_frame(DWORD style) {
    return !(style & WS_CHILD) && (style & (WS_BORDER | WS_DLGFRAME | WS_THICKFRAME)) != 0;
}

void frame_changed(HWND window) {
    Window* w = find_window(window);
    if (!w || !has_frame(w->style)) return;
    // A window is listed once, so several changes between two looks at the queue cost one drawing.
    for (HWND h : pending()) {
        if (h == window) return;
    }
    pending().push_back(window);
}

void draw_frame_now(HWND window) {
    Window* w = find_window(window);
    if (w && !w->destroying && has_frame(w->style) && is_really_visible(*w)) draw(*w);
}

void reset_frames_for_test() { pending().clear(); }

void draw_pending_frames() {
    if (pending().empty()) return;
    std::vector<HWND> list;
    // The shared list is emptied before the walk, because hidden windows are put back on it below
    // and must not lengthen the list being walked.
    list.swap(pending());
    // Invisible windows keep their mark until they are shown.
    for (HWND h : list) {
        Window* w = find_window(h);
        if (!w || w->destroying) continue;
        if (is_really_visible(*w)) draw(*w);
        else pending().push_back(h);
    }
}

}  // namespace glim::user
