// The text work of the Open File dialog: its filter list, the parts of a typed name, and
// the current directory as a full DOS path.
#pragma once

#include <string>
#include <vector>

namespace glim::user::commdlg {

struct FilterEntry {
    std::string description;  // " All Types"
    std::string patterns;     // "*.BMP;*.JPG;*.GIF"
};

// The pairs of a filter list (strings ended by zero bytes, the list by an empty string).
std::vector<FilterEntry> parse_filter(const char* filter);
// "*.BMP;*.JPG" as its single patterns; blanks around each are dropped.
std::vector<std::string> split_patterns(const std::string& patterns);

bool has_wildcard(const std::string& text);
// "C:\PICS\CAT.JPG" gives "C:\PICS\" and "CAT.JPG"; "A:X" gives "A:" and "X"; a bare name
// has no directory part.
void split_path(const std::string& text, std::string& directory, std::string& name);
// The text without blanks at either end.
std::string trimmed(const std::string& text);

// The current drive and directory ("C:\PICS"), or "" when the drive has gone.
std::string current_directory_path();
// `name` in the current directory, as a full DOS path.
std::string full_path_of(const std::string& name);

// Makes `directory` ("pics\", "..", "Z:\", "C:") current, its drive included; on failure
// nothing changes.
bool change_directory(const std::string& directory);

}  // namespace glim::user::commdlg
