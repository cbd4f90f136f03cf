#include "display_setting.h"

#include <cstdlib>
#include <vector>

#include "backend.h"

namespace glim::display {

namespace {

constexpr int kMinSize = 16;
constexpr int kMaxSize = 8192;  // coordinates are 16-bit

bool parse_int(const std::string& word, int& value) {
    // Five digits at most keep the value far inside int, so atoi cannot overflow.
    if (word.empty() || word.size() > 5) return false;
    for (char c : word) {
        if (c < '0' || c > '9') return false;
    }
    value = std::atoi(word.c_str());
    return true;
}

std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t at = text.find(separator, start);
        // Empty parts are kept: "640x" gives "640" and "", and parse_int then refuses the second.
        parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return parts;
        start = at + 1;
    }
}

}  // namespace

bool parse_display_setting(const std::string& text, DisplaySetting& setting, std::string& error) {
    size_t colon = text.find(':');
    std::string name = text.substr(0, colon);
    const BackendKind* kind = find_backend(name);
    if (!kind) {
        error = "unknown display \"" + text + "\" (one of " + backend_names() + ", with :WxH or :WxHxD)";
        return false;
    }
    DisplaySetting result;
    result.backend = name;
    if (colon == std::string::npos) {
        if (kind->desktop) {
            result.width = result.height = 0;
        }
        setting = result;
        return true;
    }
    std::vector<std::string> parts = split(text.substr(colon + 1), 'x');
    if (parts.size() < 2 || parts.size() > 3 || !parse_int(parts[0], result.width) ||
        !parse_int(parts[1], result.height) ||
        (parts.size() == 3 && !parse_int(parts[2], result.depth))) {
        error = "display size must be WxH or WxHxD, not \"" + text + "\"";
        return false;
    }
    if (result.width < kMinSize || result.height < kMinSize || result.width > kMaxSize ||
        result.height > kMaxSize) {
        error = "display size out of range in \"" + text + "\"";
        return false;
    }
    if (result.depth != 4 && result.depth != 8 && result.depth != 16 && result.depth != 24) {
        error = "display depth must be 4, 8, 16 or 24 in \"" + text + "\"";
        return false;
    }
    setting = result;
    return true;
}

}  // namespace glim::display
