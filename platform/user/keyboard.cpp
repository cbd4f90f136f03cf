/*
 * Translates between virtual keys, characters and key names by range arithmetic and small constant
 * tables. character_of_key and key_of_character read the same punctuation and digit tables in
 * opposite directions, so a changed entry alters both what a key types and which key a character
 * needs. key_of_name uses key_of_character for one-character names and searches the name table for
 * longer ones. No state is kept here: modifiers arrive as arguments.
 */
#include "keyboard.h"

#include <cctype>
#include <cstring>

#include "api.h"

namespace glim::user {

namespace {

struct Punctuation {
    int key;
    char plain;
    char shifted;
};

// The US layout's punctuation keys (VK_OEM_*), with digits' shifted symbols apart.
constexpr Punctuation kPunctuation[] = {
    {0xBA, ';', ':'}, {0xBB, '=', '+'}, {0xBC, ',', '<'}, {0xBD, '-', '_'},
    {0xBE, '.', '>'}, {0xBF, '/', '?'}, {0xC0, '`', '~'}, {0xDB, '[', '{'},
    {0xDC, '\\', '|'}, {0xDD, ']', '}'}, {0xDE, '\'', '"'},
};
// Indexed by digit, so the order matters: index 0 is ')' and index 2 is '@'.
constexpr char kShiftedDigits[] = ")!@#$%^&*(";

struct NamedKey {
    const char* name;
    int key;
};
constexpr NamedKey kNames[] = {
    {"Return", VK_RETURN}, {"Enter", VK_RETURN}, {"Escape", VK_ESCAPE}, {"Esc", VK_ESCAPE},
    {"Tab", VK_TAB}, {"Space", VK_SPACE}, {"BackSpace", VK_BACK}, {"Back", VK_BACK},
    {"Left", VK_LEFT}, {"Right", VK_RIGHT}, {"Up", VK_UP}, {"Down", VK_DOWN},
    {"Home", VK_HOME}, {"End", VK_END}, {"PageUp", VK_PRIOR}, {"Prior", VK_PRIOR},
    {"PageDown", VK_NEXT}, {"Next", VK_NEXT}, {"Insert", VK_INSERT}, {"Delete", VK_DELETE},
    {"Shift", VK_SHIFT}, {"Ctrl", VK_CONTROL}, {"Control", VK_CONTROL}, {"Alt", VK_MENU},
    {"Menu", VK_MENU}, {"Pause", VK_PAUSE}, {"CapsLock", VK_CAPITAL},
};

bool same_text(const char* a, const std::string& b) {
    if (std::strlen(a) != b.size()) return false;
    for (size_t i = 0; i < b.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

}  // namespace

int character_of_key(int key, bool shift, bool control, bool caps_lock) {
    if (key >= 'A' && key <= 'Z') {
        // Control wins over Shift and Caps Lock: 'C' gives 'C' - 'A' + 1 = 3.
        if (control) return key - 'A' + 1;
        // Shift and Caps Lock cancel out, so both together give lower case. Caps Lock affects
        // letters only.
        bool upper = shift != caps_lock;
        return upper ? key : key - 'A' + 'a';
    }
    // Past the letters, Control leaves no key with a character, not even Return or Space.
    if (control) return -1;
    if (key >= '0' && key <= '9') return shift ? kShiftedDigits[key - '0'] : key;
    switch (key) {
    case VK_SPACE: return ' ';
    case VK_RETURN: return '\r';
    case VK_BACK: return 8;
    case VK_TAB: return 9;
    case VK_ESCAPE: return 27;
    default: break;
    }
    for (const Punctuation& p : kPunctuation) {
        if (p.key == key) return shift ? p.shifted : p.plain;
    }
    return -1;
}

bool key_of_character(char c, int& key, bool& shift) {
    shift = false;
    if (c >= 'a' && c <= 'z') {
        key = c - 'a' + 'A';
        return true;
    }
    if (c >= 'A' && c <= 'Z') {
        key = c;
        shift = true;
        return true;
    }
    if (c >= '0' && c <= '9') {
        key = c;
        return true;
    }
    // Stops at 10 so that the string's terminator can't match a zero character.
    for (int digit = 0; digit < 10; ++digit) {
        if (kShiftedDigits[digit] == c) {
            key = '0' + digit;
            shift = true;
            return true;
        }
    }
    switch (c) {
    case ' ': key = VK_SPACE; return true;
    case '\n': case '\r': key = VK_RETURN; return true;
    case '\t': key = VK_TAB; return true;
    default: break;
    }
    for (const Punctuation& p : kPunctuation) {
        if (p.plain == c || p.shifted == c) {
            key = p.key;
            shift = p.shifted == c;
            return true;
        }
    }
    return false;
}

int key_of_name(const std::string& name) {
    if (name.size() == 1) {
        char c = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
        if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return c;
        int key;
        bool shift;
        // A character that needs Shift is refused because the result can't carry it: ";" gives
        // 0xBA, but ":" gives 0.
        if (key_of_character(name[0], key, shift) && !shift) return key;
        return 0;
    }
    // An empty name reads the terminator here and ends up as 0. "F12" gives VK_F1 + 11, while
    // "F13" gives 0 at once; no entry in kNames begins with F.
    if ((name[0] == 'F' || name[0] == 'f') && name.size() <= 3) {
        int number = 0;
        for (size_t i = 1; i < name.size(); ++i) {
            if (!std::isdigit(static_cast<unsigned char>(name[i]))) return 0;
            number = number * 10 + (name[i] - '0');
        }
        if (number >= 1 && number <= 12) return VK_F1 + number - 1;
        return 0;
    }
    for (const NamedKey& n : kNames) {
        if (same_text(n.name, name)) return n.key;
    }
    return 0;
}

}  // namespace glim::user
