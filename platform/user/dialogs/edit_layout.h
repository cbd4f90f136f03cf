// The lines of an edit field's text: one line for a single-line field; for a multi-line
// field, the text broken at its line ends ("\r\n", "\n" or "\r") and wrapped between words
// at the field's width (a word wider than the field is broken where it overflows).
#pragma once

#include <string>
#include <vector>

#include "api.h"

namespace glim::user::dialogs {

class EditLayout {
public:
    struct Line {
        int start;
        int length;
    };

    EditLayout(HFONT font, const std::string& text, int width, int height, bool multiline);

    int line_count() const { return (int)lines_.size(); }
    Line line(int index) const { return lines_[(size_t)index]; }
    int line_height() const { return line_height_; }
    int visible_lines() const { return visible_lines_; }

private:
    std::vector<Line> lines_;
    int line_height_ = 16;
    int visible_lines_ = 1;
};

}  // namespace glim::user::dialogs
