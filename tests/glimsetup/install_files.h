// Files as the installer's tests put them down and read them back, and the time stamp the
// sources carry.
#pragma once

#include <sys/stat.h>
#include <utime.h>

#include <ctime>
#include <fstream>
#include <sstream>
#include <string>

namespace install_test {

// 2022-03-04 05:06:08 local time: even seconds, as DOS keeps them.
inline time_t SourceTime() {
    struct tm local = {};
    local.tm_year = 122, local.tm_mon = 2, local.tm_mday = 4;
    local.tm_hour = 5, local.tm_min = 6, local.tm_sec = 8;
    local.tm_isdst = -1;
    return mktime(&local);
}

inline void Write(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}
inline void WriteSource(const std::string& path, const std::string& bytes) {
    Write(path, bytes);
    struct utimbuf times = {SourceTime(), SourceTime()};
    utime(path.c_str(), &times);
}
inline std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}
inline time_t ModifiedTime(const std::string& path) {
    struct stat info {};
    stat(path.c_str(), &info);
    return info.st_mtime;
}

}  // namespace install_test
