// glimdump [--depth 8|16|24] [--screen WxH] [--mode N] [--reduce] INPUT OUTPUT.bmp
// Loads INPUT through the saver's LoadPicture as the show would on such a display, reduces a
// 24-bit result to 256 colours on request, and writes the packed DIB it got as a BMP file.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "messages/error_state.h"
#include "pictures/color_reduction.h"
#include "pictures/picture.h"
#include "platform/api.h"
#include "platform/display/screen.h"
#include "platform/kernel/paths.h"
#include "shell/settings.h"
#include "shell/shell_state.h"

namespace {

int Usage() {
    std::fprintf(stderr, "usage: glimdump [--depth 8|16|24] [--screen WxH] [--mode N] [--reduce] INPUT OUTPUT.bmp\n");
    // Bad arguments give 2, while failures in the work itself give 1.
    return 2;
}

// What went wrong, from the cause the loader left beside ErrorState.
const char* FailureText(LoadFailure failure) {
    switch (failure) {
    case LoadFailure::kNotFound: return "no such file, or it cannot be read";
    case LoadFailure::kNotAPicture: return "not a BMP, GIF or JPEG picture that glimdump knows";
    case LoadFailure::kDamaged: return "the picture is damaged";
    case LoadFailure::kTooBig: return "the picture is too big for memory";
    case LoadFailure::kStopped: return "the load was stopped by input";
    case LoadFailure::kNone: break;
    }
    return "the picture cannot be loaded";
}

// Puts the 14-byte BMP file header before the packed DIB. Both offsets grow by 14 because they
// count from the start of the file.
bool WriteBmp(const char* path, const uint8_t* block, uint32_t size, uint32_t bitsOffset) {
    uint8_t header[14] = {'B', 'M'};
    uint32_t fileSize = size + 14, offBits = bitsOffset + 14;
    // Writes both numbers low byte first whatever the host's byte order; the shift is by 8 * i. A
    // block of 1000 bytes gives 1014, stored as F6 03 00 00. Bytes 6 to 9 stay zero.
    for (int i = 0; i < 4; ++i) header[2 + i] = uint8_t(fileSize >> 8 * i), header[10 + i] = uint8_t(offBits >> 8 * i);
    FILE* file = std::fopen(path, "wb");
    if (!file) return false;
    bool ok = std::fwrite(header, 1, 14, file) == 14 && std::fwrite(block, 1, size, file) == size;
    // Closing comes first in the expression, so the file is closed even after a failed write, and
    // an error when flushing the last data counts as failure.
    return std::fclose(file) == 0 && ok;
}

// The input's directory becomes current through drive Z:, the host's root.
bool EnterDirectoryOf(const std::filesystem::path& input) {
    // For /tmp/a.bmp this makes Z:\tmp. A bare "Z:" would name the drive's current directory
    // rather than its root, hence the added backslash.
    std::string dos = "Z:" + input.parent_path().string();
    for (char& c : dos)
        if (c == '/') c = '\\';
    if (dos == "Z:") dos = "Z:\\";
    // Drives count from 0 for A, so Z is 25.
    DosSelectDisk('Z' - 'A');
    return DosChangeDirectory(dos.c_str()) == DOS_OK;
}

}  // namespace

int main(int argc, char** argv) {
    int depth = 24, width = 640, height = 480, mode = 3;
    bool reduce = false;
    int at = 1;
    for (; at < argc && std::strncmp(argv[at], "--", 2) == 0; ++at) {
        std::string option = argv[at];
        if (option == "--reduce") {
            reduce = true;
        } else if (at + 1 < argc && option == "--depth") {
            depth = std::atoi(argv[++at]);
            if (depth != 8 && depth != 16 && depth != 24) return Usage();
        } else if (at + 1 < argc && option == "--screen") {
            if (std::sscanf(argv[++at], "%dx%d", &width, &height) != 2 || width < 1 || height < 1 ||
                width > 32767 || height > 32767)
                return Usage();
        } else if (at + 1 < argc && option == "--mode") {
            mode = std::atoi(argv[++at]);
        } else {
            return Usage();
        }
    }
    if (argc - at != 2) return Usage();
    std::filesystem::path input = std::filesystem::absolute(argv[at]);
    const char* output = argv[at + 1];

    // A prefix of its own, so that nothing of the user's settings is touched.
    char prefix[] = "/tmp/glimdump-XXXXXX";
    if (!mkdtemp(prefix)) return 1;
    glim::kernel::set_prefix(prefix);
    glim::display::screen().configure(width, height, depth);
    gShell.screenWidth = int16_t(width);
    gShell.screenHeight = int16_t(height);
    gShell.paletteDisplay = depth == 8;
    gSettings.mode = int16_t(mode);

    int status = 1;
    std::string name = input.filename().string();
    if (!EnterDirectoryOf(input)) {
        std::printf("error: cannot enter the directory of %s\n", input.c_str());
    } else if (!LoadPicture(&gPicture, name.c_str(), 0)) {
        std::printf("error %u: %s\n", unsigned(ErrorState), gErrorFileName);
        std::fprintf(stderr, "glimdump: %s: %s\n", input.c_str(), FailureText(gLoadFailure));
    } else {
        auto* info = reinterpret_cast<BITMAPINFOHEADER*>(gPicture.header);
        if (reduce && info->biBitCount == 24 && !ReduceTo256Colors()) {
            std::printf("error %u: colour reduction failed\n", unsigned(kErrorCreateFailed));
            std::fprintf(stderr, "glimdump: %s: too big for memory to reduce to 256 colours\n", input.c_str());
        } else {
            info = reinterpret_cast<BITMAPINFOHEADER*>(gPicture.header);
            if (!WriteBmp(output, gPicture.header, GlobalSize(gPicture.block), uint32_t(gPicture.bits - gPicture.header))) {
                std::printf("error: cannot write %s\n", output);
            } else {
                std::printf("%dx%d %d\n", gPicture.width, gPicture.height, info->biBitCount);
                status = 0;
            }
        }
        ReleasePicture(&gPicture);
    }
    std::error_code ignored;
    std::filesystem::remove(std::string(prefix) + "/dosdevices/z:", ignored);
    std::filesystem::remove_all(prefix, ignored);
    return status;
}
