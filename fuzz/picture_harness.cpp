#include "picture_harness.h"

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
#include "platform/core/handles.h"
#include "platform/display/screen.h"
#include "platform/kernel/paths.h"
#include "shell/settings.h"
#include "shell/shell_state.h"

namespace {

constexpr int kScreenWidth = 64, kScreenHeight = 48;
constexpr uint64_t kLargestChecked = 1u << 20;

void Require(bool condition) {
    if (!condition) std::abort();
}

const std::string& DriveC() {
    static std::string drive = [] {
        // In memory where the system offers it: every input is written as a file.
        char pattern[] = "/dev/shm/glim-picture-fuzz-XXXXXX";
        if (!mkdtemp(pattern)) {
            // The first pattern is the longer one, so this copy fits its array. mkdtemp replaces
            // the Xs in place, which makes `pattern` the directory's real name from here on.
            std::strcpy(pattern, "/tmp/glim-picture-fuzz-XXXXXX");
            Require(mkdtemp(pattern) != nullptr);
        }
        glim::kernel::set_prefix(pattern);
        std::filesystem::create_directories(std::string(pattern) + "/drive_c");
        return std::string(pattern) + "/drive_c/";
    }();
    return drive;
}

}  // namespace

void FuzzPictureFile(const uint8_t* data, size_t size, const char* name, int depth) {
    const std::string path = DriveC() + name;
    FILE* file = std::fopen(path.c_str(), "wb");
    Require(file != nullptr);
    Require(std::fwrite(data, 1, size, file) == size);
    std::fclose(file);
    glim::display::screen().configure(kScreenWidth, kScreenHeight, depth);
    gShell.screenWidth = kScreenWidth;
    gShell.screenHeight = kScreenHeight;
    gShell.paletteDisplay = depth == 8;
    gSettings.mode = 3;

    ErrorState = kErrorNone;
    gPicture = Picture{};
    const std::string dosName = std::string("C:\\") + name;
    if (!LoadPicture(&gPicture, dosName.c_str(), 0)) {
        // A picture too big for memory is told as 2, every other failure as 1.
        const bool tooBig = gLoadFailure == LoadFailure::kTooBig;
        Require(gPicture.block == 0 && ErrorState == (tooBig ? kErrorCreateFailed : kErrorPictureUnreadable));
        Require(glim::core::handles().live().empty());
        return;
    }
    const auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(gPicture.header);
    uint64_t blockSize = GlobalSize(gPicture.block);
    Require(header->biSize == 40 && gPicture.bits == PixelBits(gPicture.header));
    Require(gPicture.width > 0 && gPicture.height > 0);
    uint64_t rows = ((uint64_t(gPicture.width) * header->biBitCount + 31) / 32) * 4 * uint64_t(gPicture.height);
    uint64_t offset = uint64_t(gPicture.bits - gPicture.header);
    if (header->biCompression == BI_RGB) Require(offset + rows <= blockSize);
    else Require(offset + header->biSizeImage <= blockSize);

    // Larger pictures only cost time here (and those whose bitmap does not fit in the memory
    // budget CreateDIBitmap refuses, which the show reports as a failure to make the bitmap).
    if (uint64_t(gPicture.width) * uint64_t(gPicture.height) > kLargestChecked) {
        ReleasePicture(&gPicture);
        Require(glim::core::handles().live().empty());
        return;
    }
    HDC dc = GetDC(0);
    auto* info = reinterpret_cast<const BITMAPINFO*>(gPicture.header);
    HBITMAP bitmap = CreateDIBitmap(dc, &info->bmiHeader, CBM_INIT, gPicture.bits, info, DIB_RGB_COLORS);
    Require(bitmap != 0);
    DeleteObject(bitmap);
    ReleaseDC(0, dc);
    if (header->biBitCount == 24) Require(ReduceTo256Colors() == 1);
    ReleasePicture(&gPicture);
    Require(glim::core::handles().live().empty());
}
