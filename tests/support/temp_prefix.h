// A fresh prefix (the folder that holds the drives and the Windows directory) for one test.
#pragma once

#include <string>

namespace glim::testing {

// Makes a fresh temporary prefix and sets it as the kernel's; empty when none could be made.
std::string use_fresh_prefix(const std::string& tag);
// Removes a prefix: first its Z: link to the host root, so nothing outside is touched, then
// the tree.
void remove_prefix(const std::string& prefix);

}  // namespace glim::testing
