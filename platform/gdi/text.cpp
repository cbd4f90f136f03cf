// Text output: TextOut, DrawText and text metrics over the DC's selected font.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "gdi/colour.h"
#include "gdi/font.h"
#include "gdi/objects.h"
#include "gdi/raster.h"

namespace glim::gdi {
namespace {

// The one handle table that the lookups below share, behind a short name.
auto& table() { return core::handles(); }

// A DC font handle that finds no font falls back to the stock system font. The result may still be
// null, so the callers check it before measuring or drawing.
FontFace* dc_face(DcObject& dc) {
    auto* font = static_cast<FontObject*>(table().find(dc.font, Kind::Font));
    if (!font) font = static_cast<FontObject*>(table().find(stock_object(SYSTEM_FONT), Kind::Font));
    return font ? font_face(*font) : nullptr;
}

// Has no fallback as dc_face has: when the DC's own font is not found, the text is drawn in the
// system font without an underline.
bool dc_underline(DcObject& dc) {
    auto* font = static_cast<FontObject*>(table().find(dc.font, Kind::Font));
    return font && font->logfont.lfUnderline;
}

// A negative length means the text ends at its nul. Otherwise length is only an upper bound and an
// earlier nul still ends the copy: "ab", nul, "cd" with length 5 gives "ab". Null gives an empty
// string, which GetTextExtent relies on.
std::string text_of(LPCSTR text, int length) {
    if (!text) return {};
    return length < 0 ? std::string(text) : std::string(text, strnlen(text, size_t(length)));
}

int width_of(FontFace& face, const std::string& text) {
    int width = 0;
    // Read as unsigned, so a character above 127 asks for glyph 128 to 255 and not for a negative
    // one.
    for (unsigned char c : text) width += face.glyph(c).advance;
    return width;
}

// One line of output: its characters and the index of the character to underline (-1).
struct Line {
    std::string text;
    int underline = -1;
};

// With prefix on, "&" is dropped and marks the next character, "&&" gives one plain "&", and the
// first mark wins. The index counts in the stripped text: "A&&B&C" becomes "A&BC" with underline
// 3.
Line strip_prefix(const std::string& text, bool prefix) {
    Line line;
    if (!prefix) {
        line.text = text;
        return line;
    }
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size()) {
            ++i;
            if (text[i] != '&' && line.underline < 0) line.underline = static_cast<int>(line.text.size());
        } else if (text[i] == '&') {
            // An "&" at the very end has nothing to mark and is dropped.
            continue;
        }
        line.text += text[i];
    }
    return line;
}

// Breaks at "\n" (and "\r\n") and, with word breaks, before a word that would pass the width.
std::vector<std::string> split_lines(FontFace& face, const std::string& text, bool single, bool word_break,
                                     int width, bool prefix) {
    std::vector<std::string> lines;
    std::vector<std::string> paragraphs;
    if (single) {
        paragraphs.push_back(text);
    } else {
        size_t start = 0;
        while (true) {
            size_t end = text.find('\n', start);
            // Text that ends in "\n" leaves an empty last piece, so "a\n" makes two lines and
            // empty text makes one. DrawText counts these lines in its height.
            std::string piece = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
            if (!piece.empty() && piece.back() == '\r') piece.pop_back();
            paragraphs.push_back(piece);
            if (end == std::string::npos) break;
            start = end + 1;
        }
    }
    for (const std::string& paragraph : paragraphs) {
        if (!word_break || single) {
            lines.push_back(paragraph);
            continue;
        }
        // Blanks that open a paragraph are drawn, as Windows draws them: they indent its first line.
        size_t i = std::min(paragraph.find_first_not_of(' '), paragraph.size());
        std::string current = paragraph.substr(0, i);
        // A break is only made before the second or a later word of a line, so a word wider than
        // the width stands on a line of its own instead of looping or leaving an empty line.
        bool has_word = false;
        while (i < paragraph.size()) {
            size_t word_end = paragraph.find(' ', i);
            if (word_end == std::string::npos) word_end = paragraph.size();
            std::string word = paragraph.substr(i, word_end - i);
            // The blank between words was skipped and is put back here. Before the first word
            // current holds just the indent, which needs no separator. In a run of blanks the
            // extra ones come through as empty words, so they keep their width.
            std::string candidate = has_word ? current + " " + word : current + word;
            // Measured without prefixes because a lone "&" takes no room when drawn. The line
            // itself keeps them, since DrawText strips each line later to find its underline.
            if (has_word && width_of(face, strip_prefix(candidate, prefix).text) > width) {
                lines.push_back(current);
                current = word;
            } else {
                current = candidate;
            }
            has_word = true;
            i = word_end + 1;
        }
        lines.push_back(current);
    }
    return lines;
}

// Takes x and y in DC coordinates as the top left of the line. Adding the canvas origin turns them
// into surface coordinates, in which the clip rectangles are also kept.
void draw_glyphs(DcObject& dc, Canvas& canvas, FontFace& face, int x, int y, const Line& line) {
    display::Surface& s = *canvas.surface;
    int depth = s.depth;
    uint32_t text_pixel = colour_pixel(dc, depth, dc.text_colour);
    int width = width_of(face, line.text);
    int dx = x + canvas.origin_x, dy = y + canvas.origin_y;
    // The background of the whole line goes down before any glyph; filled glyph by glyph, it would
    // wipe out parts of a neighbour that reach past their own advance.
    if (dc.bk_mode == OPAQUE)
        fill_rect(canvas, Rect{dx, dy, dx + width, dy + face.height}, colour_pixel(dc, depth, dc.bk_colour));
    int pen = dx;
    bool underline_all = dc_underline(dc);
    for (size_t i = 0; i < line.text.size(); ++i) {
        const Glyph& g = face.glyph(static_cast<unsigned char>(line.text[i]));
        // The baseline lies ascent rows below the top, and g.top is how far the bitmap rises above
        // it. With dy 10, ascent 12 and g.top 9 the bitmap starts at row 13.
        Rect box{pen + g.left, dy + face.ascent - g.top, pen + g.left + g.width, dy + face.ascent - g.top + g.height};
        canvas.wrote(box);
        for (const Rect& clip : canvas.clip) {
            Rect r = box.intersect(clip);
            // Only the clipped part is walked, but coverage is indexed from the corner of the
            // whole box, so a glyph cut at its left or top still reads the right pixels.
            for (int py = r.top; py < r.bottom; ++py)
                for (int px = r.left; px < r.right; ++px)
                    if (g.coverage[size_t(py - box.top) * g.width + (px - box.left)]) write_pixel(s, px, py, text_pixel);
        }
        // Each underline is as wide as the advance, so the pieces join into one line when the font
        // underlines everything.
        if (static_cast<int>(i) == line.underline || underline_all) {
            int underline_y = dy + face.ascent + 1;
            fill_rect(canvas, Rect{pen, underline_y, pen + g.advance, underline_y + 1}, text_pixel);
        }
        pen += g.advance;
    }
}

}  // namespace
}  // namespace glim::gdi

using namespace glim::gdi;

// Draws "&" as it stands, since the line is built without strip_prefix. A canvas that does not
// open still counts as success.
BOOL TextOut(HDC dc, int x, int y, LPCSTR text, int length) {
    DcObject* object = lookup_dc(dc, "TextOut");
    if (!object || !text) return FALSE;
    FontFace* face = dc_face(*object);
    if (!face) return FALSE;
    Canvas canvas;
    if (!open_canvas(*object, canvas)) return TRUE;
    draw_glyphs(*object, canvas, *face, x, y, Line{text_of(text, length), -1});
    finish_drawing(canvas);
    return TRUE;
}

// Packs the width in the low word and the height in the high word. "&" is counted like any other
// character, as TextOut draws it.
DWORD GetTextExtent(HDC dc, LPCSTR text, int length) {
    DcObject* object = lookup_dc(dc, "GetTextExtent");
    if (!object) return 0;
    FontFace* face = dc_face(*object);
    if (!face) return 0;
    return MAKELONG(width_of(*face, text_of(text, length)), face->height);
}

BOOL GetTextMetrics(HDC dc, TEXTMETRIC* metrics) {
    DcObject* object = lookup_dc(dc, "GetTextMetrics");
    if (!object || !metrics) return FALSE;
    FontFace* face = dc_face(*object);
    if (!face) return FALSE;
    metrics->tmHeight = static_cast<int16_t>(face->height);
    metrics->tmAscent = static_cast<int16_t>(face->ascent);
    metrics->tmDescent = static_cast<int16_t>(face->descent);
    metrics->tmInternalLeading = static_cast<int16_t>(face->internal_leading);
    metrics->tmExternalLeading = 0;
    metrics->tmAveCharWidth = static_cast<int16_t>(face->average_width);
    metrics->tmMaxCharWidth = static_cast<int16_t>(face->max_width);
    return TRUE;
}

// Splits and measures first, then either reports the size through rect or draws. Returns the
// height of all lines, even if the canvas does not open, and 0 for bad arguments or a missing
// face.
int DrawText(HDC dc, LPCSTR text, int length, RECT* rect, UINT format) {
    DcObject* object = lookup_dc(dc, "DrawText");
    if (!object || !text || !rect) return 0;
    FontFace* face = dc_face(*object);
    if (!face) return 0;
    bool single = format & DT_SINGLELINE, prefix = !(format & DT_NOPREFIX);
    int width = rect->right - rect->left;
    std::vector<std::string> raw =
        split_lines(*face, text_of(text, length), single, format & DT_WORDBREAK, width, prefix);
    std::vector<Line> lines;
    int widest = 0;
    for (const std::string& r : raw) {
        lines.push_back(strip_prefix(r, prefix));
        widest = std::max(widest, width_of(*face, lines.back().text));
    }
    int total = face->height * static_cast<int>(lines.size());
    if (format & DT_CALCRECT) {
        // Wrapped text keeps the caller's width unless a line is too wide for it. With a rectangle
        // from 10 to 110, a widest line of 130 moves right to 140, while one of 80 leaves it at
        // 110 under word break and sets it to 90 without.
        if (!(format & DT_WORDBREAK) || widest > width) rect->right = static_cast<int16_t>(rect->left + widest);
        rect->bottom = static_cast<int16_t>(rect->top + total);
        return total;
    }
    int y = rect->top;
    // Vertical placement applies to single-line text only. A height of 16 between 10 and 50 starts
    // at 10 + (40 - 16) / 2 = 22.
    if (single && (format & DT_VCENTER)) y = rect->top + (rect->bottom - rect->top - face->height) / 2;
    else if (single && (format & DT_BOTTOM)) y = rect->bottom - face->height;
    Canvas canvas;
    if (!open_canvas(*object, canvas)) return total;
    // The rectangle is moved to surface coordinates before it meets the clip. Only this call's
    // canvas is narrowed.
    if (!(format & DT_NOCLIP)) {
        Rect limit{rect->left + canvas.origin_x, rect->top + canvas.origin_y, rect->right + canvas.origin_x,
                   rect->bottom + canvas.origin_y};
        std::vector<Rect> clipped;
        for (const Rect& c : canvas.clip)
            if (Rect r = c.intersect(limit); !r.empty()) clipped.push_back(r);
        canvas.clip = std::move(clipped);
    }
    for (const Line& line : lines) {
        int line_width = width_of(*face, line.text);
        int x = rect->left;
        if (format & DT_CENTER) x = rect->left + (width - line_width) / 2;
        else if (format & DT_RIGHT) x = rect->right - line_width;
        if (!canvas.clip.empty()) draw_glyphs(*object, canvas, *face, x, y, line);
        y += face->height;
    }
    finish_drawing(canvas);
    return total;
}
