// The profile functions over INI files on DOS paths. Each call reads the file afresh;
// a change is written to a new file beside the old one and renamed over it, so a crash
// leaves either the old file or the new one, never half of one.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "api.h"
#include "host_failure.h"
#include "paths.h"
#include "profile_text.h"
#include "regular_file.h"

namespace glim::kernel {

namespace {

// INI files are small; a bigger one is refused rather than read into memory.
constexpr off_t kMaxProfileBytes = 16 * 1024 * 1024;
// A new file is for its owner only (CONTROL.INI holds the password hash); a rewritten one
// keeps the mode it had.
constexpr mode_t kNewProfileMode = 0600;

bool profile_host_path(LPCSTR file, std::string& host) {
    if (!file || !*file) return false;
    if (!std::strpbrk(file, "\\/:")) {
        std::string in_windows = std::string("C:\\WINDOWS\\") + file;
        return resolve_path(in_windows.c_str(), host, false);
    }
    return resolve_path(file, host, false);
}

enum class ReadResult { Read, Missing, Failed };

ReadResult read_profile(const std::string& host, std::string& text, struct stat& info) {
    text.clear();
    // Anything but a regular file reads as no file and is not written over.
    int descriptor = open_regular_file(host, O_RDONLY, &info);
    if (descriptor < 0 && errno == ENOENT) return ReadResult::Missing;
    if (descriptor < 0) {
        // A file that is there but cannot be read is not the same as no settings at all.
        report_host_failure("read", host, errno);
        return ReadResult::Failed;
    }
    ReadResult result = ReadResult::Failed;
    if (info.st_size <= kMaxProfileBytes) {
        text.resize(size_t(info.st_size));
        size_t done = 0;
        while (done < text.size()) {
            ssize_t got = read(descriptor, text.data() + done, text.size() - done);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) break;
            done += size_t(got);
        }
        // A file that changes length under us is read as far as it goes.
        text.resize(done);
        result = ReadResult::Read;
    }
    close(descriptor);
    return result;
}

bool write_all(int descriptor, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        ssize_t put = write(descriptor, text.data() + done, text.size() - done);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        done += size_t(put);
    }
    return true;
}

bool replace_file(const std::string& host, const std::string& text, const struct stat* old_info) {
    // Through a symlink the file it names is replaced, not the link.
    std::string target = host;
    if (old_info) {
        if (char* real = realpath(host.c_str(), nullptr)) {
            target = real;
            std::free(real);
        }
    }
    std::string temporary = target + ".XXXXXX";
    int descriptor = mkstemp(temporary.data());
    if (descriptor < 0) {
        report_host_failure("write in", target.substr(0, target.rfind('/')), errno);
        return false;
    }
    bool written = write_all(descriptor, text) &&
                   fchmod(descriptor, old_info ? (old_info->st_mode & 07777) : kNewProfileMode) == 0 &&
                   fsync(descriptor) == 0;
    // Someone else's file rewritten by root (an administrator's edit, a show started by
    // sudo) stays its owner's: the new file would otherwise be root's, unreadable to them.
    if (written && old_info && (old_info->st_uid != geteuid() || old_info->st_gid != getegid()) &&
        fchown(descriptor, old_info->st_uid, old_info->st_gid) != 0 && geteuid() == 0) {
        report_host_failure("give back", target, errno);
    }
    written = close(descriptor) == 0 && written;
    if (!written || rename(temporary.c_str(), target.c_str()) != 0) {
        report_host_failure("write", target, errno);
        unlink(temporary.c_str());
        return false;
    }
    return true;
}

bool read_value(LPCSTR section, LPCSTR key, LPCSTR file, std::string& value) {
    std::string host, text;
    struct stat info;
    return section && key && profile_host_path(file, host) &&
           read_profile(host, text, info) == ReadResult::Read && profile_lookup(text, section, key, value);
}

}  // namespace

}  // namespace glim::kernel

using namespace glim::kernel;

int GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, int size,
                            LPCSTR file) {
    if (!buffer || size <= 0) return 0;
    std::string value;
    if (!read_value(section, key, file, value)) value = defaultValue ? defaultValue : "";
    const size_t length = value.size() < size_t(size - 1) ? value.size() : size_t(size - 1);
    std::memcpy(buffer, value.data(), length);
    buffer[length] = 0;
    return int(length);
}

UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, int defaultValue, LPCSTR file) {
    std::string value;
    if (!read_value(section, key, file, value)) return UINT(defaultValue);
    size_t at = 0;
    bool negative = false;
    if (at < value.size() && (value[at] == '-' || value[at] == '+')) negative = value[at++] == '-';
    long long number = 0;
    for (; at < value.size() && value[at] >= '0' && value[at] <= '9'; ++at) {
        if (number < INT_MAX) number = number * 10 + (value[at] - '0');
    }
    if (number > INT_MAX) number = INT_MAX;
    return UINT(negative ? -number : number);
}

BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file) {
    std::string host, text, updated;
    struct stat info;
    if (!profile_host_path(file, host)) return FALSE;
    ReadResult read = read_profile(host, text, info);
    // An unreadable file is left alone rather than replaced by what little we know.
    if (read == ReadResult::Failed) return FALSE;
    if (!profile_update(text, section, key, value, updated)) return FALSE;
    if (updated == text && (read == ReadResult::Read || !key || !value)) return TRUE;
    return replace_file(host, updated, read == ReadResult::Read ? &info : nullptr) ? TRUE : FALSE;
}

int GetProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, int size) {
    return GetPrivateProfileString(section, key, defaultValue, buffer, size, "WIN.INI");
}

BOOL WriteProfileString(LPCSTR section, LPCSTR key, LPCSTR value) {
    return WritePrivateProfileString(section, key, value, "WIN.INI");
}
