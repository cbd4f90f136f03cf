// The programs' character set, Windows-1252, against the host's UTF-8. Programs see and
// give single-byte names; the host's file names are UTF-8. A name crosses over when every
// character has a place on the other side, and otherwise keeps its bytes, so nothing the
// host holds becomes unreachable.
#pragma once

#include <string>
#include <string_view>

namespace glim::core {

// The Unicode character of a byte of the code page.
unsigned code_page_character(unsigned char byte);
// A host name as programs see it: in the code page when it is UTF-8 whose characters the
// code page holds, else the host's bytes unchanged.
std::string code_page_name(std::string_view host_name);
// The host spelling of a program's name: its bytes beyond ASCII written as UTF-8.
std::string host_name(std::string_view code_page_name);

}  // namespace glim::core
