#include "user/dialogs/edit_layout.h"

#include <algorithm>
#include <array>

#include "user/dialogs/control_paint.h"

namespace glim::user::dialogs {

namespace {

// Widths measured on one screen DC with the field's font selected, each character once.
class Measure {
public:
    explicit Measure(HFONT font) : dc_(GetDC(0)) {
        former_ = paint::use_font(dc_, font);
        widths_.fill(-1);
    }
    ~Measure() {
        SelectObject(dc_, former_);
        ReleaseDC(0, dc_);
    }
    int character_width(unsigned char c) {
        if (widths_[c] < 0) {
            char one = (char)c;
            widths_[c] = LOWORD(GetTextExtent(dc_, &one, 1));
        }
        return widths_[c];
    }

private:
    HDC dc_;
    HFONT former_;
    std::array<int, 256> widths_;
};

// Wraps one paragraph (no line ends inside) into lines no wider than `width`.
void wrap(Measure& measure, const std::string& text, int start, int end, int width,
          std::vector<EditLayout::Line>& lines) {
    if (start == end) {
        lines.push_back({start, 0});
        return;
    }
    while (start < end) {
        int fit = start;  // the longest prefix that fits, at least one character
        int used = 0;
        while (fit < end) {
            int next = used + measure.character_width((unsigned char)text[(size_t)fit]);
            if (next > width) break;
            used = next;
            ++fit;
        }
        if (fit == start) fit = start + 1;
        if (fit < end) {
            // Break after the last blank within the fitting part, when there is one.
            int blank = fit;
            while (blank > start && text[(size_t)blank - 1] != ' ') --blank;
            if (blank > start) fit = blank;
        }
        lines.push_back({start, fit - start});
        start = fit;
    }
}

}  // namespace

EditLayout::EditLayout(HFONT font, const std::string& text, int width, int height, bool multiline) {
    line_height_ = paint::line_height(font);
    visible_lines_ = std::max(1, height / std::max(1, line_height_));
    if (!multiline) {
        lines_.push_back({0, (int)text.size()});
        return;
    }
    Measure measure(font);
    int start = 0, size = (int)text.size();
    while (start <= size) {
        int end = start;
        while (end < size && text[(size_t)end] != '\n' && text[(size_t)end] != '\r') ++end;
        wrap(measure, text, start, end, std::max(1, width), lines_);
        if (end >= size) break;
        // "\r\n" is one line end.
        start = end + ((text[(size_t)end] == '\r' && end + 1 < size && text[(size_t)end + 1] == '\n') ? 2 : 1);
    }
}

}  // namespace glim::user::dialogs
