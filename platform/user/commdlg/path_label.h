// The Open File dialog's label of the current directory: a path too long for it keeps its
// drive and its end, with "..." where the middle was cut ("z:\...\pictures\holiday"), so the
// user still sees where the lists stand.
#pragma once

#include <functional>
#include <string>

#include "api.h"

namespace glim::user::commdlg {

// The path as it fits `fits` (true when a text is narrow enough): whole, else the drive and
// as many trailing components as fit after "...\", else "..." and as many trailing
// characters as fit.
std::string shortened_path(const std::string& path, const std::function<bool(const std::string&)>& fits);

// Shortens the label's text to its width in its font.
void fit_path_label(HWND label);

}  // namespace glim::user::commdlg
