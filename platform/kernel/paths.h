// DOS drives and paths over host directories. Drive letters map to entries of
// <prefix>/dosdevices ("c:" a symlink or a directory); each component of a DOS path is
// matched against the host directory without regard to the case of a to z, and `..`
// never climbs above a drive's root. Every drive keeps its own current directory. Where the
// prefix cannot be given its links, C: and Z: still stand where the usual layout puts them.
#pragma once

#include <string>
#include <vector>

namespace glim::kernel {

// Uses `host_dir` as the prefix from now on and forgets the current drive and directories
// (current drive C:, every directory at its root). The layout is created on next use.
void set_prefix(const std::string& host_dir);
// GLIM_PREFIX, else ${XDG_CONFIG_HOME:-$HOME/.config}/glimmerframes; read on first use.
const std::string& prefix();
// Where the programs' locks live: $XDG_RUNTIME_DIR/glimmerframes, a directory of the login
// session that goes with it; <prefix>/run when GLIM_PREFIX or set_prefix chose a prefix (a
// world of its own, whose programs do not stop those of another) or there is no runtime
// directory.
std::string lock_directory();

// Makes the missing directories of a host path, each for its owner only (0700); true when
// the path is a directory afterwards. A directory that cannot be made is said on stderr.
bool make_private_directories(const std::string& host_path);

// Host path of a DOS path. With must_exist false a missing last component still gives the
// host path where it would be created; a missing directory on the way always fails.
bool resolve_path(const char* dos_path, std::string& host_path, bool must_exist);

// Host directory behind C:\WINDOWS (created with the prefix).
std::string windows_directory_host();

// A resolved DOS path: drive 0 = A, components as the host spells them.
struct ResolvedPath {
    int drive = 0;
    std::vector<std::string> components;
    std::string host_path;
    bool exists = false;
};
bool resolve_dos_path(const char* dos_path, ResolvedPath& result, bool must_exist);

// ASCII-only case folding, as DOS compares names.
bool same_name(const std::string& a, const std::string& b);
char fold_case(char c);

}  // namespace glim::kernel
