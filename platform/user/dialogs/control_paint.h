// Drawing shared by the controls: the Windows 3.1 look of grey faces with white and dark grey
// bevels, black text, greyed text for disabled controls and the dotted focus rectangle.
// Everything but the navy of a selection is drawn with stock brushes and FillRect, so
// painting leaves no objects behind.
#pragma once

#include <string>

#include "api.h"

namespace glim::user::dialogs::paint {

inline constexpr COLORREF kFace = RGB(192, 192, 192);
inline constexpr COLORREF kShadow = RGB(128, 128, 128);
inline constexpr COLORREF kHighlight = RGB(255, 255, 255);
inline constexpr COLORREF kText = RGB(0, 0, 0);
inline constexpr COLORREF kGreyText = RGB(128, 128, 128);
inline constexpr COLORREF kSelection = RGB(0, 0, 128);

HBRUSH face_brush();
HBRUSH shadow_brush();
HBRUSH white_brush();
HBRUSH black_brush();

void fill(HDC dc, const RECT& rect, HBRUSH brush);
void fill(HDC dc, int left, int top, int right, int bottom, HBRUSH brush);
// A one-pixel frame just inside `rect`.
void frame(HDC dc, const RECT& rect, HBRUSH brush);
// A raised (or sunken) bevel of `depth` pixels just inside `rect`.
void bevel(HDC dc, const RECT& rect, bool raised, int depth = 1);
void focus_rect(HDC dc, const RECT& rect);
// The navy behind a selected item; no stock brush has that colour, so one is made and
// deleted again here.
void selection_fill(HDC dc, const RECT& rect);
// A filled triangle pointing left, right, up or down, centred in `rect`.
enum class Arrow { Left, Right, Up, Down };
void arrow(HDC dc, const RECT& rect, Arrow direction, bool enabled);

// Selects a control's font (0: the system font) and returns the former one.
HFONT use_font(HDC dc, HFONT font);
// The height of a line of text in a font.
int line_height(HFONT font);
// The width of a text in a font.
int text_width(HFONT font, const std::string& text);

}  // namespace glim::user::dialogs::paint
