// Control IDs of the Open File dialog's standard controls, which a custom template keeps.
#pragma once

namespace glim::user::commdlg {

enum : int {
    kDirectoryText = 1088,
    kFileList = 1120,
    kDirectoryList = 1121,
    kFileTypes = 1136,
    kDrives = 1137,
    kFileName = 1152,
};

}  // namespace glim::user::commdlg
