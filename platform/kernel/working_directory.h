// A program starts in the directory it was started from, as under DOS: the host's working
// directory becomes the current drive and directory, on the drive whose host directory
// holds it most closely (Z:, the host's root, holds every one).
#pragma once

namespace glim::kernel {

// False when the working directory lies on no drive or cannot be named as a DOS path;
// the current directory then stays at C:\.
bool adopt_host_working_directory();

}  // namespace glim::kernel
