/*
 * Does the dialog's string handling and its moves between directories. The parsing functions work
 * on their arguments alone; the path functions ask the DOS calls for the current drive and
 * directory on each use and keep no copy, so a change of directory shows in the next call.
 */
#include "user/commdlg/file_names.h"

#include <cctype>
#include <cstring>

#include "api.h"

namespace glim::user::commdlg {

std::vector<FilterEntry> parse_filter(const char* filter) {
    std::vector<FilterEntry> entries;
    if (!filter) return entries;
    // A description without its pattern ends the list as well.
    while (*filter) {
        FilterEntry entry;
        entry.description = filter;
        filter += entry.description.size() + 1;
        if (!*filter) break;
        entry.patterns = filter;
        filter += entry.patterns.size() + 1;
        entries.push_back(entry);
    }
    return entries;
}

std::string trimmed(const std::string& text) {
    size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

std::vector<std::string> split_patterns(const std::string& patterns) {
    std::vector<std::string> result;
    size_t start = 0;
    // `<=` allows a last round on an empty remainder, which is dropped as blank: "*.BMP;" gives
    // just "*.BMP", and `start` then lies one past the end.
    while (start <= patterns.size()) {
        size_t end = patterns.find(';', start);
        if (end == std::string::npos) end = patterns.size();
        std::string one = trimmed(patterns.substr(start, end - start));
        if (!one.empty()) result.push_back(one);
        start = end + 1;
    }
    return result;
}

bool has_wildcard(const std::string& text) { return text.find_first_of("*?") != std::string::npos; }

void split_path(const std::string& text, std::string& directory, std::string& name) {
    size_t cut = text.find_last_of("\\:");
    if (cut == std::string::npos) {
        directory.clear();
        name = text;
        return;
    }
    directory = text.substr(0, cut + 1);
    name = text.substr(cut + 1);
}

std::string current_directory_path() {
    char directory[260];
    if (DosGetCurrentDirectory(0, directory, sizeof directory) != DOS_OK) return "";
    std::string path(1, (char)('A' + DosGetCurrentDisk()));
    return path + ":\\" + directory;
}

std::string full_path_of(const std::string& name) {
    std::string path = current_directory_path();
    if (path.empty()) return "";
    // The root already ends in a backslash, so "C:\" takes the name directly while "C:\PICS" needs
    // one first.
    if (path.back() != '\\') path += '\\';
    return path + name;
}

bool change_directory(const std::string& directory) {
    std::string rest = directory;
    int drive = DosGetCurrentDisk();
    if (rest.size() >= 2 && rest[1] == ':') {
        drive = std::toupper((unsigned char)rest[0]) - 'A';
        char probe[260];
        // This call counts drives from 1 and takes 0 for the current one, hence the added one; its
        // failure means the drive cannot be used.
        if (drive < 0 || drive >= 26 || DosGetCurrentDirectory(drive + 1, probe, sizeof probe) != DOS_OK)
            return false;
    }
    // "pics\" names the same directory as "pics"; a lone "\" or "C:\" is the root.
    while (rest.size() > 1 && rest.back() == '\\' && rest[rest.size() - 2] != ':') rest.pop_back();
    bool drive_only = rest.size() == 2 && rest[1] == ':';
    if (!drive_only && !rest.empty() && DosChangeDirectory(rest.c_str()) != DOS_OK) return false;
    // The drive is switched last, so a refused directory leaves the current drive selected; for
    // "D:" alone this is the sole step.
    DosSelectDisk(drive);
    return true;
}

}  // namespace glim::user::commdlg
