#include "paths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "api.h"
#include "core/code_page.h"
#include "host_directory.h"
#include "host_failure.h"

namespace glim::kernel {

namespace {

constexpr int kDriveCount = 26;
constexpr int kDriveC = 2;
constexpr int kDriveZ = 25;
// Longer DOS paths than this are refused outright rather than walked.
constexpr size_t kMaxDosPath = 4096;
// CONTROL.INI holds the password hash: what we make for the prefix is for its owner only.
constexpr mode_t kPrivateDirectory = 0700;

struct DriveState {
    bool prefix_known = false;
    bool prefix_chosen = false;  // by GLIM_PREFIX or set_prefix, not the default
    std::string prefix;
    bool layout_ready = false;
    int current_drive = kDriveC;
    // Components below each drive's root in host spelling; an empty list means the root itself.
    std::array<std::vector<std::string>, kDriveCount> current_directory;
};

DriveState& state() {
    static DriveState drives;
    return drives;
}

bool is_separator(char c) { return c == '\\' || c == '/'; }

bool is_directory(const std::string& host_path) {
    struct stat info;
    return stat(host_path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// lstat does not follow links, so a symlink whose target is gone still counts as an entry and
// ensure_layout does not try to create it again.
bool entry_exists(const std::string& host_path) {
    struct stat info;
    return lstat(host_path.c_str(), &info) == 0;
}

// The host name in `directory` that stands for the DOS name: the exact spelling when it
// exists, else the first case-insensitive match, as programs see the names, in byte order.
bool find_entry(const std::string& directory, const std::string& name, std::string& found) {
    if (entry_exists(directory + "/" + name)) {
        found = name;
        return true;
    }
    std::vector<std::string> names;
    if (!list_directory(directory, names)) return false;
    for (const std::string& candidate : names) {
        // Host names are converted first because `name` holds code page bytes, as the program
        // passed them.
        if (same_name(core::code_page_name(candidate), name)) {
            found = candidate;
            return true;
        }
    }
    return false;
}

bool drive_root(int drive, std::string& root);

void make_drive_link(const char* target, const std::string& link) {
    if (symlink(target, link.c_str()) != 0) report_host_failure("make the drive link", link, errno);
}

void ensure_layout() {
    DriveState& drives = state();
    if (drives.layout_ready) return;
    drives.layout_ready = true;
    const std::string devices = prefix() + "/dosdevices";
    if (!make_private_directories(devices)) return;
    std::string existing;
    if (!find_entry(devices, "c:", existing) && make_private_directories(prefix() + "/drive_c")) {
        make_drive_link("../drive_c", devices + "/c:");
    }
    if (!find_entry(devices, "z:", existing)) make_drive_link("/", devices + "/z:");
    std::string root;
    if (drive_root(kDriveC, root) && !find_entry(root, "WINDOWS", existing) &&
        mkdir((root + "/WINDOWS").c_str(), kPrivateDirectory) != 0) {
        report_host_failure("make the directory", root + "/WINDOWS", errno);
    }
}

// Where a drive of the usual layout lies when the prefix could not be given its link (a
// prefix the user may read but not write): C: the prefix's drive_c, Z: the host's root.
std::string usual_drive_root(int drive) {
    if (drive == kDriveC) return prefix() + "/drive_c";
    if (drive == kDriveZ) return "/";
    return {};
}

bool drive_root(int drive, std::string& root) {
    if (drive < 0 || drive >= kDriveCount) return false;
    ensure_layout();
    const std::string devices = prefix() + "/dosdevices";
    const std::string letter = std::string(1, char('a' + drive)) + ":";
    std::string found;
    if (find_entry(devices, letter, found)) root = devices + "/" + found;
    else root = usual_drive_root(drive);
    return !root.empty() && is_directory(root);
}

}  // namespace

bool make_private_directories(const std::string& host_path) {
    for (size_t at = 1; at <= host_path.size(); ++at) {
        if (at == host_path.size() || host_path[at] == '/') {
            std::string part = host_path.substr(0, at);
            // Only what is missing is made; an existing directory keeps its mode.
            if (mkdir(part.c_str(), kPrivateDirectory) != 0 && errno != EEXIST) {
                report_host_failure("make the directory", part, errno);
                return false;
            }
        }
    }
    return is_directory(host_path);
}

char fold_case(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

bool same_name(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (fold_case(a[i]) != fold_case(b[i])) return false;
    }
    return true;
}

void set_prefix(const std::string& host_dir) {
    DriveState& drives = state();
    drives = DriveState{};
    drives.prefix_known = true;
    drives.prefix_chosen = true;
    drives.prefix = host_dir;
    while (drives.prefix.size() > 1 && drives.prefix.back() == '/') drives.prefix.pop_back();
}

const std::string& prefix() {
    DriveState& drives = state();
    if (!drives.prefix_known) {
        drives.prefix_known = true;
        const char* chosen = std::getenv("GLIM_PREFIX");
        const char* config = std::getenv("XDG_CONFIG_HOME");
        const char* home = std::getenv("HOME");
        if (chosen && *chosen) {
            drives.prefix_chosen = true;
            drives.prefix = chosen;
        } else if (config && *config) {
            drives.prefix = std::string(config) + "/glimmerframes";
        } else if (home && *home) {
            drives.prefix = std::string(home) + "/.config/glimmerframes";
        } else {
            drives.prefix = "/tmp/glimmerframes";
        }
    }
    return drives.prefix;
}

std::string lock_directory() {
    const std::string& own_prefix = prefix();
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (state().prefix_chosen || !runtime || runtime[0] != '/' || !is_directory(runtime)) return own_prefix + "/run";
    return std::string(runtime) + "/glimmerframes";
}

// `result` is written only on success, so a caller's earlier values survive a failure.
bool resolve_dos_path(const char* dos_path, ResolvedPath& result, bool must_exist) {
    if (!dos_path || !*dos_path || std::strlen(dos_path) > kMaxDosPath) return false;
    DriveState& drives = state();
    const char* rest = dos_path;
    int drive = drives.current_drive;
    if (((rest[0] >= 'A' && rest[0] <= 'Z') || (rest[0] >= 'a' && rest[0] <= 'z')) &&
        rest[1] == ':') {
        drive = fold_case(rest[0]) - 'A';
        rest += 2;
    }
    std::string root;
    if (!drive_root(drive, root)) return false;

    std::vector<std::string> tokens;
    // A path with a drive but no leading separator starts at that drive's own directory: "D:SAVE"
    // goes by D's list even while C is current.
    if (!is_separator(*rest)) tokens = drives.current_directory[drive];
    std::string token;
    for (const char* at = rest;; ++at) {
        // The end of the string closes the last token just as a separator does. Empty tokens are
        // dropped, so doubled or trailing separators have no effect.
        if (*at == 0 || is_separator(*at)) {
            if (!token.empty()) tokens.push_back(token);
            token.clear();
            if (*at == 0) break;
        } else {
            token.push_back(*at);
        }
    }

    // Walk from the root; `path` holds the host names of the directories passed so far.
    std::vector<std::string> path;
    for (size_t i = 0; i < tokens.size(); ++i) {
        const std::string& name = tokens[i];
        // Position in the token list decides, so for a missing NEW the path "NEW\." fails even
        // with must_exist false, because "." comes after it.
        const bool last = i + 1 == tokens.size();
        if (name == ".") continue;
        if (name == "..") {
            // At the root there is nothing to pop and the walk stays there. Names before ".." have
            // already been looked up, so "NOPE\..\A" fails when NOPE is missing.
            if (!path.empty()) path.pop_back();
            continue;
        }
        std::string directory = root;
        for (const std::string& part : path) directory += "/" + part;
        std::string found;
        if (!find_entry(directory, name, found)) {
            if (!last || must_exist) return false;
            result.drive = drive;
            result.components = path;
            // The missing name has no host spelling to copy, so it is converted from the code
            // page.
            result.components.push_back(core::host_name(name));
            result.host_path = directory + "/" + result.components.back();
            result.exists = false;
            return true;
        }
        if (!last && !is_directory(directory + "/" + found)) return false;
        path.push_back(found);
    }
    // Reached when every name was found, and also with no tokens at all: "C:\" gives the drive's
    // root as an existing path.
    result.drive = drive;
    result.components = path;
    result.host_path = root;
    for (const std::string& part : path) result.host_path += "/" + part;
    result.exists = true;
    return true;
}

bool resolve_path(const char* dos_path, std::string& host_path, bool must_exist) {
    ResolvedPath resolved;
    if (!resolve_dos_path(dos_path, resolved, must_exist)) return false;
    host_path = resolved.host_path;
    return true;
}

std::string windows_directory_host() {
    std::string host;
    if (!resolve_path("C:\\WINDOWS", host, false)) return {};
    return host;
}

}  // namespace glim::kernel

using glim::kernel::state;

// Returns the drive count whether or not the drive was accepted; DosGetCurrentDisk tells which
// drive is current afterwards.
int DosSelectDisk(int drive) {
    std::string root;
    if (glim::kernel::drive_root(drive, root)) state().current_drive = drive;
    return glim::kernel::kDriveCount;
}

int DosGetCurrentDisk() { return state().current_drive; }

int DosChangeDirectory(LPCSTR path) {
    glim::kernel::ResolvedPath resolved;
    if (!glim::kernel::resolve_dos_path(path, resolved, true) ||
        !glim::kernel::is_directory(resolved.host_path)) {
        return DOS_PATH_NOT_FOUND;
    }
    // Only the drive named in the path gets a new directory; the current drive stays as it was.
    state().current_directory[resolved.drive] = resolved.components;
    return DOS_OK;
}

int DosGetCurrentDirectory(int drive, char* buffer, int size) {
    // Here 0 means the current drive and 1 means A, unlike DosSelectDisk, where 0 is A. drive_root
    // checks the range before the index reaches the array.
    int index = drive == 0 ? state().current_drive : drive - 1;
    std::string root;
    if (!glim::kernel::drive_root(index, root)) return DOS_INVALID_DRIVE;
    std::string text;
    for (const std::string& part : state().current_directory[index]) {
        if (!text.empty()) text += '\\';
        text += glim::core::code_page_name(part);
    }
    // The text has no drive letter or leading backslash, and is empty at the root. It needs room
    // for its terminator: "GAMES\CHESS" is 11 characters and takes a buffer of 12.
    if (!buffer || size <= 0 || text.size() >= size_t(size)) return DOS_PATH_NOT_FOUND;
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return DOS_OK;
}

UINT GetWindowsDirectory(LPSTR buffer, UINT size) {
    static const char kWindows[] = "C:\\WINDOWS";
    const UINT length = sizeof kWindows - 1;
    glim::kernel::windows_directory_host();  // the directory exists once anyone asks for it
    // The path is 10 characters long. A size of 10 or less copies nothing and returns 11, the size
    // needed; a size of 11 copies it and returns 10.
    if (!buffer || size <= length) return length + 1;
    std::memcpy(buffer, kWindows, length + 1);
    return length;
}
