// Fonts: LOGFONT requests resolved through fontconfig to a face file, rendered by FreeType
// as monochrome glyphs (so palette displays see only the text colour).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gdi/objects.h"

namespace glim::gdi {

struct Glyph {
    int width = 0, height = 0;  // of the bitmap
    int left = 0, top = 0;      // bitmap offset from the pen position on the baseline
    int advance = 0;
    std::vector<uint8_t> coverage;  // width * height, 0 or 1
};

struct FontFace {
    std::string family;  // the family fontconfig gave
    int ascent = 0, descent = 0, internal_leading = 0, height = 0;
    int average_width = 0, max_width = 0;
    int weight = FW_NORMAL;
    virtual ~FontFace() = default;
    virtual const Glyph& glyph(unsigned char character) = 0;
};

std::unique_ptr<FontObject> make_font_object(const LOGFONT& font);
// The face a font draws with, resolved on first use; never nullptr unless no font at all
// can be found on the system.
FontFace* font_face(FontObject& font);
// The family name fontconfig resolves a Windows face name to ("" when none at all).
std::string resolve_family(const char* face_name, int weight, bool italic);

}  // namespace glim::gdi
