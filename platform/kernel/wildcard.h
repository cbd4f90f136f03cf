// DOS wildcards over whole names, without regard to the case of a to z: `*` stands for any
// run of characters, `?` for one. "*.*" matches every name, and a pattern ending in a dot
// matches only names without an extension, as DOS has it. Long names match like short ones,
// so "*.bmp" finds every name whose last extension is bmp. A pattern ending in ".jpg" also
// finds ".jpeg" names: on Linux that spelling of a JPEG file is as common as the DOS one.
#pragma once

#include <string_view>

namespace glim::kernel {

bool matches_wildcard(std::string_view pattern, std::string_view name);

}  // namespace glim::kernel
