// Files that are mostly holes, for readers that must not read them through: a JPEG behind a
// flood of markers, and a file of any size with bytes only at its start and its end. Where
// whole blocks are zeros they take no disk.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace samples {

// `jpeg` (a whole file) with `count` APP1 markers of `length` bytes each (marker and length
// field included, 4 to 65537, their data zeros) after its start marker.
bool write_behind_markers(const std::string& path, const std::vector<uint8_t>& jpeg, uint32_t count,
                          uint32_t length);

// `size` bytes: `start`, zeros, and `end` as the last bytes. False when the file system
// cannot hold a file of that size.
bool write_with_hole(const std::string& path, const std::vector<uint8_t>& start, uint64_t size,
                     const std::vector<uint8_t>& end = {});

}  // namespace samples
