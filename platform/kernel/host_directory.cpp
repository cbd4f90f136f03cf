/*
 * Collects the entries of a host directory and then sorts them, because readdir promises no order;
 * a directory that cannot be opened gives false and an empty list.
 */
#include "host_directory.h"

#include <dirent.h>

#include <algorithm>
#include <cstring>

namespace glim::kernel {

bool list_directory(const std::string& host_dir, std::vector<std::string>& names) {
    names.clear();
    DIR* directory = opendir(host_dir.c_str());
    if (!directory) return false;
    while (dirent* entry = readdir(directory)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
        names.emplace_back(entry->d_name);
    }
    closedir(directory);
    std::sort(names.begin(), names.end());
    return true;
}

}  // namespace glim::kernel
