// Font faces: a Windows face name goes to a family (Arial to Liberation Sans, Times New
// Roman to Liberation Serif, the system faces to a sans face), fontconfig finds its file and
// FreeType renders monochrome glyphs at the size LOGFONT asks: a negative height is the
// character height in pixels, a positive one the cell height.
#include "font.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <dlfcn.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>
#include <strings.h>
#include <tuple>

#include "core/code_page.h"

namespace glim::gdi {
namespace {

// Turns a LOGFONT into a ready face in stages: the face name gives a family, the family gives a
// file, and the file is opened at one pixel size and kept in a process-wide map that owns it.
// CreateFontIndirect only stores the request; font_face runs the search when a face is first
// needed and leaves a raw pointer to it in the FontObject. Glyphs are rendered one at a time as
// they are asked for and stay cached in their face.
const char* family_for(const char* face) {
    struct Alias { const char* windows; const char* family; };
    static const Alias aliases[] = {
        {"Arial", "Liberation Sans"},        {"Helvetica", "Liberation Sans"},
        {"Times New Roman", "Liberation Serif"}, {"Times", "Liberation Serif"},
        {"Tms Rmn", "Liberation Serif"},     {"Courier New", "Liberation Mono"},
        {"Courier", "Liberation Mono"},      {"Helv", "sans-serif"},
        {"MS Sans Serif", "sans-serif"},     {"MS Shell Dlg", "sans-serif"},
        {"System", "sans-serif"},
    };
    if (!face || !*face) return "sans-serif";
    for (const Alias& alias : aliases)
        if (strcasecmp(face, alias.windows) == 0) return alias.family;
    // An unlisted name is taken as a family name itself, so installed fonts can be asked for
    // directly; resolve deals with names that match nothing.
    return face;
}

struct Match {
    std::string file, family;
    int index = 0;
};

std::optional<Match> match_family(const char* family, int weight, bool italic) {
    // fontconfig's configuration lives until exit, then is given back so that leak checks
    // see only our own allocations: unless pango is in the process too (under libdecor's
    // title bars on Wayland), whose caches hold it to the end, so that fontconfig would
    // abort on giving it back.
    static bool ready = [] {
        bool ok = FcInit();
        if (ok) std::atexit([] {
            if (void* pango = dlopen("libpango-1.0.so.0", RTLD_NOW | RTLD_NOLOAD)) dlclose(pango);
            else FcFini();
        });
        return ok;
    }();
    if (!ready) return std::nullopt;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcPatternAddInteger(pattern, FC_WEIGHT, weight >= 600 ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern* found = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!found) return std::nullopt;
    Match match;
    FcChar8* text = nullptr;
    if (FcPatternGetString(found, FC_FILE, 0, &text) == FcResultMatch) match.file = reinterpret_cast<char*>(text);
    if (FcPatternGetString(found, FC_FAMILY, 0, &text) == FcResultMatch) match.family = reinterpret_cast<char*>(text);
    FcPatternGetInteger(found, FC_INDEX, 0, &match.index);
    FcPatternDestroy(found);
    if (match.file.empty()) return std::nullopt;
    return match;
}

// A named family that fontconfig does not have gives way to the sans face, whatever
// fontconfig would have substituted.
std::optional<Match> resolve(const char* face, int weight, bool italic) {
    const char* family = family_for(face);
    std::optional<Match> match = match_family(family, weight, italic);
    // fontconfig answers with its nearest font even when the family is missing, so the returned
    // name is compared with the one requested. The generic sans-serif is exempt: it resolves to a
    // real family with another name, and a second query would only repeat the first.
    if (std::string(family) != "sans-serif" && (!match || strcasecmp(match->family.c_str(), family) != 0))
        match = match_family("sans-serif", weight, italic);
    return match;
}

// Initialised once; a failure is remembered as nullptr and makes every open fail. No destructor
// closes the library, so cached faces can still be released during exit.
FT_Library library() {
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0) l = nullptr;
        return l;
    }();
    return lib;
}

class FreetypeFace : public FontFace {
public:
    ~FreetypeFace() override {
        if (face_) FT_Done_Face(face_);
    }
    bool open(const Match& match, int requested_height) {
        if (!library() || FT_New_Face(library(), match.file.c_str(), match.index, &face_) != 0) {
            // Cleared so that the destructor does not release a face that was never opened.
            face_ = nullptr;
            return false;
        }
        family = match.family;
        double units = face_->units_per_EM ? face_->units_per_EM : 2048;
        double win_ascent = face_->ascender, win_descent = -face_->descender;
        // The OS/2 Windows metrics replace the font's own ascender and descender when present.
        // usWinDescent is already positive, while FreeType's descender is normally negative and is
        // negated above.
        if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face_, FT_SFNT_OS2)); os2 && os2->usWinAscent) {
            win_ascent = os2->usWinAscent;
            win_descent = os2->usWinDescent;
        }
        if (requested_height == 0) requested_height = 16;
        // Example with 2048 units, ascent 1854 and descent 434: height -20 gives 20 pixels per em,
        // while height 20 gives 20 * 2048 / 2288 = 17.9, rounded to 18. Ascent then becomes 17 and
        // descent 4, so the cell is 21 high, one more than requested, with 3 of internal leading.
        double em = requested_height < 0 ? -requested_height
                                          : requested_height * units / std::max(1.0, win_ascent + win_descent);
        int pixels = std::max(1, static_cast<int>(std::lround(em)));
        if (FT_Set_Pixel_Sizes(face_, 0, pixels) != 0) return false;
        ascent = static_cast<int>(std::ceil(win_ascent * pixels / units));
        descent = static_cast<int>(std::ceil(win_descent * pixels / units));
        height = ascent + descent;
        internal_leading = std::max(0, height - pixels);
        // Renders a glyph, so it has to follow FT_Set_Pixel_Sizes.
        average_width = glyph('x').advance;
        max_width = static_cast<int>(std::ceil(double(face_->max_advance_width) * pixels / units));
        return true;
    }
    const Glyph& glyph(unsigned char character) override {
        std::optional<Glyph>& slot = cache_[character];
        if (slot) return *slot;
        // The slot is filled before loading, so a character that fails to load is cached as an
        // empty glyph with no advance and is not tried again.
        slot.emplace();
        Glyph& g = *slot;
        if (FT_Load_Char(face_, core::code_page_character(character), FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME) != 0)
            return g;
        FT_GlyphSlot s = face_->glyph;
        // FreeType's advance is in 1/64 pixel: 576 becomes 9.
        g.advance = static_cast<int>(s->advance.x >> 6);
        g.left = s->bitmap_left;
        g.top = s->bitmap_top;
        g.width = static_cast<int>(s->bitmap.width);
        g.height = static_cast<int>(s->bitmap.rows);
        g.coverage.assign(size_t(g.width) * g.height, 0);
        for (int y = 0; y < g.height; ++y) {
            const unsigned char* row = s->bitmap.buffer + y * s->bitmap.pitch;
            for (int x = 0; x < g.width; ++x) {
                // Monochrome rows hold eight pixels a byte, leftmost in the high bit: x = 10 reads
                // bit 5 of byte 1. Other bitmaps are read as one byte a pixel and cut at 128.
                bool on = s->bitmap.pixel_mode == FT_PIXEL_MODE_MONO ? (row[x >> 3] >> (7 - (x & 7))) & 1 : row[x] >= 128;
                g.coverage[size_t(y) * g.width + x] = on ? 1 : 0;
            }
        }
        return g;
    }

private:
    FT_Face face_ = nullptr;
    std::array<std::optional<Glyph>, 256> cache_;
};

// Keyed by the resolved file rather than the requested name, so Arial and Helvetica at the same
// height can share a face. Entries are not erased, which keeps the pointers handed out valid until
// exit. If open fails the slot stays empty and the next call tries again.
FontFace* find_face(const LOGFONT& font) {
    static std::map<std::tuple<std::string, int, int, int>, std::unique_ptr<FontFace>> faces;
    std::optional<Match> match = resolve(font.lfFaceName, font.lfWeight, font.lfItalic != 0);
    if (!match) return nullptr;
    auto key = std::make_tuple(match->file, match->index, int(font.lfHeight), 0);
    auto& slot = faces[key];
    if (!slot) {
        auto face = std::make_unique<FreetypeFace>();
        if (!face->open(*match, font.lfHeight)) return nullptr;
        face->weight = font.lfWeight;
        slot = std::move(face);
    }
    return slot.get();
}

}  // namespace

std::string resolve_family(const char* face_name, int weight, bool italic) {
    std::optional<Match> match = resolve(face_name, weight, italic);
    return match ? match->family : std::string();
}

std::unique_ptr<FontObject> make_font_object(const LOGFONT& font) {
    auto object = std::make_unique<FontObject>();
    object->logfont = font;
    // The name array may arrive without a terminator, and strcasecmp would then read past its end.
    object->logfont.lfFaceName[LF_FACESIZE - 1] = 0;
    return object;
}

FontFace* font_face(FontObject& font) {
    if (!font.face) font.face = find_face(font.logfont);
    return font.face;
}

}  // namespace glim::gdi

HFONT CreateFontIndirect(const LOGFONT* font) {
    if (!font) return 0;
    return glim::core::handles().add(glim::core::Kind::Font, glim::gdi::make_font_object(*font), "font");
}
