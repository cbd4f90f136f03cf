#include "samples/hollow_files.h"

#include <filesystem>
#include <fstream>

namespace samples {

bool write_behind_markers(const std::string& path, const std::vector<uint8_t>& jpeg, uint32_t count,
                          uint32_t length) {
    if (jpeg.size() < 2 || length < 4 || length > 0x10001) return false;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(jpeg.data()), 2);
    const uint8_t marker[4] = {0xFF, 0xE1, uint8_t((length - 2) >> 8), uint8_t(length - 2)};
    std::vector<uint8_t> small;
    for (uint32_t i = 0; i < count; ++i) {
        if (length < 4096) {
            small.insert(small.end(), marker, marker + 4);
            small.resize(small.size() + length - 4);
            continue;
        }
        out.write(reinterpret_cast<const char*>(marker), 4);
        out.seekp(std::streamoff(length - 4), std::ios::cur);
    }
    out.write(reinterpret_cast<const char*>(small.data()), std::streamsize(small.size()));
    out.write(reinterpret_cast<const char*>(jpeg.data()) + 2, std::streamsize(jpeg.size() - 2));
    return bool(out);
}

bool write_with_hole(const std::string& path, const std::vector<uint8_t>& start, uint64_t size,
                     const std::vector<uint8_t>& end) {
    if (start.size() + end.size() > size) return false;
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(start.data()), std::streamsize(start.size()));
    std::error_code error;
    std::filesystem::resize_file(path, size - end.size(), error);
    if (error) return false;
    std::ofstream out(path, std::ios::binary | std::ios::app);
    out.write(reinterpret_cast<const char*>(end.data()), std::streamsize(end.size()));
    out.close();
    return std::filesystem::file_size(path, error) == size && !error;
}

}  // namespace samples
