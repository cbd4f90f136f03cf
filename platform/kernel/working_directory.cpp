/*
 * Turns the host's working directory into a drive and a DOS path and makes both current. Drive
 * roots and working directory go through realpath first, so symbolic links cannot hide that one
 * holds the other.
 */
#include "working_directory.h"

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <string>

#include "api.h"
#include "paths.h"

namespace glim::kernel {

namespace {

constexpr int kDriveCount = 26;

std::string real_path(const std::string& path) {
    char resolved[PATH_MAX];
    return realpath(path.c_str(), resolved) ? std::string(resolved) : std::string();
}

// The character after the prefix must be a slash, so "/srv/pic" does not hold "/srv/pics".
bool holds(const std::string& root, const std::string& path) {
    if (root == "/") return true;
    return path.compare(0, root.size(), root) == 0 && (path.size() == root.size() || path[root.size()] == '/');
}

}  // namespace

bool adopt_host_working_directory() {
    const std::string working = real_path(".");
    if (working.empty()) return false;
    int best_drive = -1;
    std::string best_root;
    for (int drive = 0; drive < kDriveCount; ++drive) {
        const std::string letter = std::string(1, char('A' + drive)) + ":\\";
        std::string host;
        if (!resolve_path(letter.c_str(), host, true)) continue;
        const std::string root = real_path(host);
        if (root.empty() || !holds(root, working)) continue;
        if (best_drive < 0 || root.size() > best_root.size()) {
            best_drive = drive;
            best_root = root;
        }
    }
    if (best_drive < 0) return false;
    std::string dos_path = std::string(1, char('A' + best_drive)) + ":\\";
    // With root "/srv/dos", "/srv/dos/pics/new" leaves "/pics/new"; the slash is dropped because
    // `dos_path` already ends in a backslash.
    std::string rest = best_root == "/" ? working.substr(1) : working.substr(best_root.size());
    if (!rest.empty() && rest[0] == '/') rest.erase(0, 1);
    for (char c : rest) {
        if (c == '\\') return false;  // a host name DOS cannot spell
        dos_path += c == '/' ? '\\' : c;
    }
    // The drive is selected only after its directory was accepted.
    if (DosChangeDirectory(dos_path.c_str()) != DOS_OK) return false;
    DosSelectDisk(best_drive);
    return true;
}

}  // namespace glim::kernel
