/*
 * Gives a test its own prefix, set in the kernel when a directory could be made, and unlinks
 * dosdevices/z: before deleting the tree.
 */
#include "temp_prefix.h"

#include <filesystem>

#include "headless.h"
#include "kernel/paths.h"

namespace glim::testing {

std::string use_fresh_prefix(const std::string& tag) {
    std::string prefix = make_temp_dir(tag);
    if (!prefix.empty()) kernel::set_prefix(prefix);
    return prefix;
}

void remove_prefix(const std::string& prefix) {
    if (prefix.empty()) return;
    // With an error code, a prefix that never got the link does not throw.
    std::error_code ignored;
    std::filesystem::remove(prefix + "/dosdevices/z:", ignored);
    remove_tree(prefix);
}

}  // namespace glim::testing
