// The text of an initialisation (INI) file: sections "[name]", lines "key=value", comments
// starting with ";". Names compare without regard to the case of a to z; values lose their
// surrounding blanks. Lines that are none of these are kept as they are and never read.
// Changing one key rewrites that line alone; every other byte of the text stays.
#pragma once

#include <string>
#include <string_view>

namespace glim::kernel {

// The value of the first `key` in a section called `section`; false when there is none.
bool profile_lookup(std::string_view text, const char* section, const char* key, std::string& value);

// The text after setting `key` to `value` in `section` (added when missing). A null value
// removes the key, a null key the whole section. Null section, or names and values that
// would not read back as written, leave the text alone and give false.
bool profile_update(std::string_view text, const char* section, const char* key, const char* value,
                    std::string& updated);

}  // namespace glim::kernel
