// The 16-bit file functions on DOS paths. File handles are small numbers from a table of
// their own, starting above the five that DOS keeps for its standard devices. Sharing modes
// are honoured between the opens of this process.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "api.h"
#include "core/handles.h"
#include "dos_time.h"
#include "paths.h"
#include "program_files.h"
#include "regular_file.h"

namespace glim::kernel {

namespace {

// Table index 0 is handle 5, so the handles run from 5 to 254.
constexpr int kFirstFile = 5;
constexpr int kMaxFiles = 250;
constexpr UINT kMaxTransfer = 0xFFFF;  // a 16-bit count
constexpr UINT kTransferError = UINT(-1);

// One slot of the table; a negative descriptor marks it free. Device and inode name the file
// itself, so two different paths to one file still meet in the sharing check.
struct OpenFile {
    int descriptor = -1;
    bool can_read = false;
    bool can_write = false;
    bool deny_read = false;
    bool deny_write = false;
    dev_t device = 0;
    ino_t inode = 0;
};

std::vector<OpenFile>& open_files() {
    // Sized once and never grown, so the slot pointers that file_of returns stay valid.
    static std::vector<OpenFile> files(kMaxFiles);
    return files;
}

// The functions that take a handle come through here. A closed handle is refused and reported
// until add_file gives its slot to another file.
OpenFile* file_of(HFILE file, const char* call) {
    int index = file - kFirstFile;
    if (index >= 0 && index < kMaxFiles && open_files()[index].descriptor >= 0) {
        return &open_files()[index];
    }
    core::handles().report(std::string(call) + ": bad file handle " + std::to_string(file));
    return nullptr;
}

// Whether an open with these rights may stand beside the opens of the same file.
bool sharing_allows(const struct stat& info, const OpenFile& wanted) {
    for (const OpenFile& other : open_files()) {
        if (other.descriptor < 0 || other.device != info.st_dev || other.inode != info.st_ino) continue;
        // Checked both ways: the new open may not use a right that an earlier one denies, nor deny
        // a right that an earlier one already uses. A reader that denies writing thus blocks a
        // later writer, and is itself refused while a writer is open.
        if ((wanted.can_write && other.deny_write) || (wanted.deny_write && other.can_write)) return false;
        if ((wanted.can_read && other.deny_read) || (wanted.deny_read && other.can_read)) return false;
    }
    return true;
}

// Takes over the descriptor: it is stored in the lowest free slot or closed on failure, so callers
// must not close it after this call.
HFILE add_file(int descriptor, OpenFile file) {
    struct stat info;
    if (fstat(descriptor, &info) != 0) {
        close(descriptor);
        return HFILE_ERROR;
    }
    file.descriptor = descriptor;
    file.device = info.st_dev;
    file.inode = info.st_ino;
    auto& files = open_files();
    for (int index = 0; index < kMaxFiles; ++index) {
        if (files[index].descriptor < 0) {
            files[index] = file;
            return HFILE(kFirstFile + index);
        }
    }
    close(descriptor);
    return HFILE_ERROR;
}

void apply_share_mode(int mode, OpenFile& file) {
    switch (mode & 0x70) {
    case OF_SHARE_EXCLUSIVE: file.deny_read = file.deny_write = true; break;
    case OF_SHARE_DENY_WRITE: file.deny_write = true; break;
    case OF_SHARE_DENY_READ: file.deny_read = true; break;
    default: break;  // compatibility mode and deny-none let every other open through
    }
}

}  // namespace

}  // namespace glim::kernel

using namespace glim::kernel;

// The file is opened before sharing is checked, which does no harm because none of these flags
// changes its contents. A refusal must then close the descriptor, as no slot owns it yet.
HFILE _lopen(LPCSTR path, int mode) {
    OpenFile file;
    int flags = O_CLOEXEC;
    switch (mode & 3) {
    case OF_READ: file.can_read = true; flags |= O_RDONLY; break;
    case OF_WRITE: file.can_write = true; flags |= O_WRONLY; break;
    case OF_READWRITE: file.can_read = file.can_write = true; flags |= O_RDWR; break;
    default: return HFILE_ERROR;
    }
    apply_share_mode(mode, file);
    std::string host;
    struct stat info;
    if (!resolve_path(path, host, true)) return HFILE_ERROR;
    int descriptor = open_regular_file(host, flags, &info);
    if (descriptor < 0) return HFILE_ERROR;
    if (!sharing_allows(info, file)) {
        close(descriptor);
        return HFILE_ERROR;
    }
    return add_file(descriptor, file);
}

HFILE _lcreat(LPCSTR path, int attributes) {
    OpenFile file;
    file.can_read = file.can_write = true;
    std::string host;
    if (!resolve_path(path, host, false)) return HFILE_ERROR;
    struct stat info;
    // Sharing has to be checked before the open here, since O_TRUNC would already have emptied a
    // file that another open protects. If stat fails there is no file to conflict with, and the
    // open below decides.
    if (stat(host.c_str(), &info) == 0 && (!S_ISREG(info.st_mode) || !sharing_allows(info, file))) {
        return HFILE_ERROR;
    }
    // Read-only permissions bind later opens; the descriptor returned by the creating open can
    // still write.
    const mode_t permissions = (attributes & FA_RDONLY) ? 0444 : 0644;
    int descriptor = open_regular_file(host, O_RDWR | O_CREAT | O_TRUNC, nullptr, permissions);
    if (descriptor < 0) return HFILE_ERROR;
    if (names_program(path)) let_program_run(descriptor);
    return add_file(descriptor, file);
}

UINT _lread(HFILE handle, void* buffer, UINT count) {
    OpenFile* file = file_of(handle, "_lread");
    // A null buffer is accepted only with a count of 0, which transfers nothing and returns 0.
    if (!file || !file->can_read || count > kMaxTransfer || (!buffer && count)) return kTransferError;
    auto* at = static_cast<unsigned char*>(buffer);
    UINT done = 0;
    // read may deliver less than was asked, so the loop goes on until the count is met or the file
    // ends. With 100 bytes left, a request for 512 returns 100. An error discards the partial
    // count, though the file position has moved.
    while (done < count) {
        ssize_t got = read(file->descriptor, at + done, count - done);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return kTransferError;
        if (got == 0) break;
        done += UINT(got);
    }
    return done;
}

UINT _lwrite(HFILE handle, const void* buffer, UINT count) {
    OpenFile* file = file_of(handle, "_lwrite");
    if (!file || !file->can_write || count > kMaxTransfer || (!buffer && count)) return kTransferError;
    const auto* at = static_cast<const unsigned char*>(buffer);
    UINT done = 0;
    while (done < count) {
        ssize_t put = write(file->descriptor, at + done, count - done);
        if (put < 0 && errno == EINTR) continue;
        // Zero counts as failure too, or a write that makes no progress would loop forever.
        if (put <= 0) return kTransferError;
        done += UINT(put);
    }
    return done;
}

LONG _llseek(HFILE handle, LONG offset, int origin) {
    OpenFile* file = file_of(handle, "_llseek");
    if (!file || origin < 0 || origin > 2) return -1;
    static const int kWhence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
    // Remembered because the new position is only known after moving; if it is too large for a
    // LONG, the old one is restored and the failed call leaves no trace.
    const off_t before = lseek(file->descriptor, 0, SEEK_CUR);
    const off_t after = lseek(file->descriptor, offset, kWhence[origin]);
    if (after < 0) return -1;
    if (after > 0x7FFFFFFF) {
        lseek(file->descriptor, before, SEEK_SET);  // a position a LONG cannot hold
        return -1;
    }
    return LONG(after);
}

HFILE _lclose(HFILE handle) {
    OpenFile* file = file_of(handle, "_lclose");
    if (!file) return HFILE_ERROR;
    // The slot is freed whatever close returns, so the handle is gone even when HFILE_ERROR comes
    // back.
    int result = close(file->descriptor);
    *file = OpenFile{};
    return result == 0 ? 0 : HFILE_ERROR;
}

int DosDeleteFile(LPCSTR path) {
    ResolvedPath resolved;
    if (!resolve_dos_path(path, resolved, false)) return DOS_PATH_NOT_FOUND;
    if (!resolved.exists) return DOS_FILE_NOT_FOUND;
    struct stat info;
    // lstat looks at a symbolic link itself, just as unlink removes the link and not its target. A
    // link to a directory therefore passes the directory check.
    if (lstat(resolved.host_path.c_str(), &info) != 0) return DOS_FILE_NOT_FOUND;
    if (S_ISDIR(info.st_mode)) return DOS_ACCESS_DENIED;
    return unlink(resolved.host_path.c_str()) == 0 ? DOS_OK : DOS_ACCESS_DENIED;
}

// Either pointer may be null when the caller wants only the other half. The time reported is that
// of the last modification.
int DosGetFileTime(HFILE handle, WORD* time, WORD* date) {
    OpenFile* file = file_of(handle, "DosGetFileTime");
    struct stat info;
    if (!file || fstat(file->descriptor, &info) != 0) return DOS_INVALID_HANDLE;
    WORD packed_time = 0, packed_date = 0;
    to_dos_time(info.st_mtime, packed_time, packed_date);
    if (time) *time = packed_time;
    if (date) *date = packed_date;
    return DOS_OK;
}

int DosSetFileTime(HFILE handle, WORD time, WORD date) {
    OpenFile* file = file_of(handle, "DosSetFileTime");
    if (!file) return DOS_INVALID_HANDLE;
    time_t seconds;
    if (!from_dos_time(time, date, seconds)) return DOS_ACCESS_DENIED;
    struct timespec times[2];
    // Leaves the access time alone; only the modification time in the second entry is set.
    times[0].tv_nsec = UTIME_OMIT;
    times[0].tv_sec = 0;
    times[1].tv_sec = seconds;
    times[1].tv_nsec = 0;
    return futimens(file->descriptor, times) == 0 ? DOS_OK : DOS_ACCESS_DENIED;
}
