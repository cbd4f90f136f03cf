// The keyboard as a US layout: key names for scripts, the character a key gives.
#pragma once

#include <string>

namespace glim::user {

// The character of a virtual key with the given modifiers, or -1 for keys without one.
int character_of_key(int virtual_key, bool shift, bool control, bool caps_lock);
// The key (and whether Shift is needed) that types a character; false for none.
bool key_of_character(char character, int& virtual_key, bool& shift);
// "A", "Return", "F1", "Left"...; case does not matter. 0 for an unknown name.
int key_of_name(const std::string& name);

}  // namespace glim::user
