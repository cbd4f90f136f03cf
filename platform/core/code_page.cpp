/*
 * Converts names between UTF-8 and the single-byte code page, one character at a time. Towards the
 * code page each character is decoded strictly and then looked up, and one failure gives the whole
 * name back unchanged, so a result is never half converted. The other direction cannot fail, since
 * each byte has a character. Pure ASCII is the same on both sides and returns early.
 */
#include "code_page.h"

#include <cstdint>
#include <optional>

namespace glim::core {

namespace {

// Windows-1252's 0x80-0x9F; the rest of the byte range is Latin-1. The five bytes the code
// page leaves unassigned stand for the C1 controls of the same number.
constexpr uint16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Inverse of code_page_character. 0x80-0x9F skip the shortcut and go through the table, where the
// unassigned five match themselves; 0x20AC is found at index 0 and gives byte 0x80.
std::optional<unsigned char> code_page_byte(unsigned character) {
    if (character < 0x80 || (character >= 0xA0 && character <= 0xFF))
        return static_cast<unsigned char>(character);
    for (unsigned i = 0; i < 32; ++i)
        if (kHigh[i] == character) return static_cast<unsigned char>(0x80 + i);
    return std::nullopt;
}

// The next character of well-formed UTF-8 (no overlong forms, surrogates or values past
// U+10FFFF), advancing `at`; nothing when the bytes there are not such a character.
std::optional<unsigned> next_utf8(std::string_view text, size_t& at) {
    unsigned char lead = static_cast<unsigned char>(text[at]);
    // The lead byte's top bits give the length; 0 marks a stray continuation byte or an invalid
    // lead. The caller must ensure `at` is inside the text.
    int length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
    if (length == 0 || at + length > text.size()) return std::nullopt;
    // The mask keeps the lead's payload bits. For E2 82 AC the length is 3 and the mask 0x0F,
    // leaving 2; the loop then makes 0x82 and 0x20AC.
    unsigned character = length == 1 ? lead : lead & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        unsigned char next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0) != 0x80) return std::nullopt;
        character = character << 6 | (next & 0x3F);
    }
    // Smallest value that needs each length, indexed by length; anything below it is an overlong
    // form.
    static constexpr unsigned kSmallest[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (character < kSmallest[length] || character > 0x10FFFF ||
        (character >= 0xD800 && character <= 0xDFFF))
        return std::nullopt;
    at += length;
    return character;
}

void append_utf8(std::string& text, unsigned character) {
    if (character < 0x80) {
        text += static_cast<char>(character);
    } else if (character < 0x800) {
        text += static_cast<char>(0xC0 | character >> 6);
        text += static_cast<char>(0x80 | (character & 0x3F));
    } else {
        // Three bytes are enough: the largest character the code page yields is 0x2122.
        text += static_cast<char>(0xE0 | character >> 12);
        text += static_cast<char>(0x80 | (character >> 6 & 0x3F));
        text += static_cast<char>(0x80 | (character & 0x3F));
    }
}

bool is_ascii(std::string_view text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

}  // namespace

unsigned code_page_character(unsigned char byte) {
    return byte >= 0x80 && byte < 0xA0 ? kHigh[byte - 0x80] : byte;
}

std::string code_page_name(std::string_view host) {
    if (is_ascii(host)) return std::string(host);
    std::string name;
    for (size_t at = 0; at < host.size();) {
        std::optional<unsigned> character = next_utf8(host, at);
        std::optional<unsigned char> byte = character ? code_page_byte(*character) : std::nullopt;
        if (!byte) return std::string(host);
        name += static_cast<char>(*byte);
    }
    return name;
}

std::string host_name(std::string_view name) {
    if (is_ascii(name)) return std::string(name);
    std::string host;
    for (char c : name) append_utf8(host, code_page_character(static_cast<unsigned char>(c)));
    return host;
}

}  // namespace glim::core
