#include "wildcard.h"

#include <string>

#include "paths.h"

namespace glim::kernel {

namespace {

bool glob(std::string_view pattern, std::string_view name) {
    size_t p = 0, n = 0;
    size_t star = std::string_view::npos, resume = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            resume = n;
        } else if (p < pattern.size() && (pattern[p] == '?' || fold_case(pattern[p]) == fold_case(name[n]))) {
            ++p;
            ++n;
        } else if (star != std::string_view::npos) {
            // The latest `*` takes one character more: for "*ab" on "aab", b fails against the
            // second a, so the star takes the first a and "ab" fits the rest.
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

bool ends_with(std::string_view text, std::string_view ending) {
    return text.size() >= ending.size() &&
           same_name(std::string(text.substr(text.size() - ending.size())), std::string(ending));
}

}  // namespace

bool matches_wildcard(std::string_view pattern, std::string_view name) {
    if (pattern == "*.*") return true;
    if (pattern.size() > 1 && pattern.back() == '.') {
        if (name.find('.') != std::string_view::npos) return false;
        while (!pattern.empty() && pattern.back() == '.') pattern.remove_suffix(1);
    }
    if (glob(pattern, name)) return true;
    // "x.jpeg" is tried again as "x.jpg", for a pattern of the DOS spelling.
    if (!ends_with(pattern, ".jpg") || !ends_with(name, ".jpeg")) return false;
    std::string dos_spelling(name);
    dos_spelling.erase(dos_spelling.size() - 2, 1);
    return glob(pattern, dos_spelling);
}

}  // namespace glim::kernel
