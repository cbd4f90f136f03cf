/*
 * Reads and edits INI text in memory, without touching a file. split_lines cuts the text into
 * lines and classify gives each its kind. profile_lookup takes the first match from that list,
 * while profile_update marks lines to drop or replace in one pass and builds the new text in a
 * second. The lines are views into the caller's text, which must outlive them.
 */
#include "profile_text.h"

#include <cstring>
#include <vector>

#include "paths.h"

namespace glim::kernel {

namespace {

enum class LineKind { Blank, Comment, Section, Key, Malformed };

struct Line {
    std::string_view text;  // with its line ending
    LineKind kind = LineKind::Blank;
    std::string name;        // section name or key
    size_t value_start = 0;  // Key: offset just past '='
};

bool is_blank(char c) { return c == ' ' || c == '\t'; }

std::string_view trim(std::string_view text) {
    while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
    return text;
}

std::string_view without_ending(std::string_view line) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    return line;
}

// For "  Width = 40" the name is "Width" and value_start is 9, just past the '=' at offset 8;
// value_of then trims the rest to "40".
Line classify(std::string_view text) {
    Line line;
    line.text = text;
    std::string_view content = trim(without_ending(text));
    if (content.empty()) return line;
    if (content.front() == ';') {
        line.kind = LineKind::Comment;
    } else if (content.front() == '[') {
        size_t close = content.find(']');
        // A '[' line without ']' is no section header, so the lines after it still belong to the
        // section before it. Text after the ']' is ignored.
        line.kind = close == std::string_view::npos ? LineKind::Malformed : LineKind::Section;
        if (close != std::string_view::npos) line.name = trim(content.substr(1, close - 1));
    } else {
        // Leading blanks stay in `body` because value_start must be an offset into the whole line,
        // not into the trimmed content.
        std::string_view body = without_ending(text);
        size_t equals = body.find('=');
        std::string_view key = equals == std::string_view::npos ? std::string_view{} : trim(body.substr(0, equals));
        if (key.empty()) {
            line.kind = LineKind::Malformed;
        } else {
            line.kind = LineKind::Key;
            line.name = key;
            line.value_start = equals + 1;
        }
    }
    return line;
}

std::vector<Line> split_lines(std::string_view text) {
    std::vector<Line> lines;
    while (!text.empty()) {
        size_t end = text.find('\n');
        // The last line may have no newline; it then runs to the end of the text.
        size_t length = end == std::string_view::npos ? text.size() : end + 1;
        lines.push_back(classify(text.substr(0, length)));
        text.remove_prefix(length);
    }
    return lines;
}

std::string_view value_of(const Line& line) {
    return trim(without_ending(line.text).substr(line.value_start));
}

// The line ending the file already uses; CR LF for a file that has none yet.
std::string line_ending(std::string_view text) {
    // The first line break decides for the whole text, even if later ones differ.
    size_t end = text.find('\n');
    if (end == std::string_view::npos) return "\r\n";
    return end > 0 && text[end - 1] == '\r' ? "\r\n" : "\n";
}

bool ends_line(std::string_view text) { return !text.empty() && text.back() == '\n'; }

// Whether the last line of a text that ends its lines is blank.
bool ends_with_blank_line(std::string_view text) {
    if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    size_t start = text.find_last_of('\n');
    return trim(text.substr(start == std::string_view::npos ? 0 : start + 1)).empty();
}

bool fits_on_line(const char* text) { return std::strpbrk(text, "\r\n") == nullptr; }

}  // namespace

bool profile_lookup(std::string_view text, const char* section, const char* key, std::string& value) {
    if (!section || !key) return false;
    bool inside = false;
    for (const Line& line : split_lines(text)) {
        if (line.kind == LineKind::Section) {
            // Worked out afresh at each header, so when a section name occurs twice, a key missing
            // from the first is still found in the second.
            inside = same_name(line.name, section);
        } else if (inside && line.kind == LineKind::Key && same_name(line.name, key)) {
            value = value_of(line);
            return true;
        }
    }
    return false;
}

bool profile_update(std::string_view text, const char* section, const char* key, const char* value,
                    std::string& updated) {
    // Only names that read back as written: no line breaks, no surrounding blanks, and
    // nothing that would turn the key line into a comment or a section.
    if (!section || !fits_on_line(section) || std::strchr(section, ']') || trim(section) != section) return false;
    if (key && (!fits_on_line(key) || std::strchr(key, '=') || trim(key).empty() || trim(key) != key ||
                key[0] == ';' || key[0] == '[')) {
        return false;
    }
    if (value && !fits_on_line(value)) return false;

    const std::vector<Line> lines = split_lines(text);
    const std::string ending = line_ending(text);
    // Which lines to drop, which to replace, and where a new key goes in.
    std::vector<bool> drop(lines.size(), false);
    // lines.size() stands for "no such line" in both variables.
    size_t replace = lines.size();
    size_t insert_after = lines.size();
    bool section_found = false;
    bool inside = false;
    bool in_first = false;  // inside the first section of that name, where new keys go
    for (size_t i = 0; i < lines.size(); ++i) {
        const Line& line = lines[i];
        if (line.kind == LineKind::Section) {
            inside = same_name(line.name, section);
            in_first = inside && !section_found;
            if (in_first) insert_after = i;
            section_found |= inside;
            if (inside && !key) drop[i] = true;
            continue;
        }
        if (!inside) continue;
        // The last line that is not blank marks the spot, so a new key goes above the blank lines
        // that separate this section from the next.
        if (in_first && line.kind != LineKind::Blank) insert_after = i;
        if (!key) {
            // Without a key, everything under each section of that name goes, comments and blank
            // lines included.
            drop[i] = true;
        } else if (line.kind == LineKind::Key && same_name(line.name, key)) {
            // Removal drops every duplicate of the key, so no later one shows up in its place.
            // Setting a value changes only the first, the one profile_lookup reads.
            if (!value) {
                drop[i] = true;
            } else if (replace == lines.size()) {
                replace = i;
            }
        }
    }

    // `updated` must not be the string that `text` views, since the lines still point into it
    // here.
    updated.clear();
    updated.reserve(text.size() + 64);
    const bool add_key = key && value && replace == lines.size();
    for (size_t i = 0; i < lines.size(); ++i) {
        if (drop[i]) continue;
        const Line& line = lines[i];
        if (i == replace) {
            // Keeps the line up to '=' and its own ending: setting "Width = 40" to 50 gives "Width
            // =50".
            std::string_view body = without_ending(line.text);
            updated.append(body.substr(0, line.value_start));
            updated.append(value);
            updated.append(line.text.substr(body.size()));
        } else {
            updated.append(line.text);
        }
        if (add_key && section_found && i == insert_after) {
            // A last line without a newline gets one first, or the new key would run on from it.
            if (!ends_line(line.text)) updated.append(ending);
            updated.append(key).append("=").append(value).append(ending);
        }
    }
    // A new section goes at the end after a blank line: adding y=2 in B to "[A]", "x=1" gives
    // "[A]", "x=1", "", "[B]", "y=2". An empty text gets no blank line.
    if (add_key && !section_found) {
        if (!updated.empty() && !ends_line(updated)) updated.append(ending);
        if (!updated.empty() && !ends_with_blank_line(updated)) updated.append(ending);
        updated.append("[").append(section).append("]").append(ending);
        updated.append(key).append("=").append(value).append(ending);
    }
    return true;
}

}  // namespace glim::kernel
