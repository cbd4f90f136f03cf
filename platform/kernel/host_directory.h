// Listing of a host directory in the one stable order the DOS services use: names sorted
// by their bytes, "." and ".." left out.
#pragma once

#include <string>
#include <vector>

namespace glim::kernel {

bool list_directory(const std::string& host_dir, std::vector<std::string>& names);

}  // namespace glim::kernel
