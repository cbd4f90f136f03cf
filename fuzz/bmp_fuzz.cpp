// BMP files from outside: LoadPicture either fails cleanly (no block, state 1, nothing left
// allocated) or leaves a packed DIB whose rows lie inside its block and that CreateDIBitmap
// accepts; 24-bit results also go through the colour reduction.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "pictures/color_reduction.h"
#include "pictures/picture.h"
#include "platform/api.h"
#include "platform/core/handles.h"
#include "platform/display/screen.h"
#include "platform/kernel/paths.h"
#include "setup/messages.h"

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

std::string& PicturePath() {
    static std::string path = [] {
        char pattern[] = "/tmp/glim-bmp-fuzz-XXXXXX";
        Require(mkdtemp(pattern) != nullptr);
        glim::kernel::set_prefix(pattern);
        std::filesystem::create_directories(std::string(pattern) + "/drive_c");
        glim::display::screen().configure(64, 48, 24);
        return std::string(pattern) + "/drive_c/FUZZ.BMP";
    }();
    return path;
}

void Put16(std::vector<uint8_t>& out, size_t at, uint32_t v) { out[at] = uint8_t(v), out[at + 1] = uint8_t(v >> 8); }
void Put32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + i] = uint8_t(v >> 8 * i);
}

// A Windows (40) or OS/2 (12) BMP with a full colour table and patterned rows.
std::vector<uint8_t> Seed(uint32_t headerSize, int width, int height, int bits, uint32_t compression,
                          const std::vector<uint8_t>& rle = {}) {
    uint32_t entries = bits <= 8 ? 1u << bits : 0, entrySize = headerSize == 12 ? 3 : 4;
    uint32_t stride = ((uint32_t(width) * bits + 31) / 32) * 4;
    uint32_t pixelBytes = rle.empty() ? stride * uint32_t(height < 0 ? -height : height) : uint32_t(rle.size());
    uint32_t offBits = 14 + headerSize + entries * entrySize;
    std::vector<uint8_t> out(offBits + pixelBytes, 0);
    out[0] = 'B', out[1] = 'M';
    Put32(out, 2, uint32_t(out.size()));
    Put32(out, 10, offBits);
    Put32(out, 14, headerSize);
    if (headerSize == 12) {
        Put16(out, 18, uint32_t(width)), Put16(out, 20, uint32_t(height)), Put16(out, 22, 1), Put16(out, 24, uint32_t(bits));
    } else {
        Put32(out, 18, uint32_t(width)), Put32(out, 22, uint32_t(height)), Put16(out, 26, 1), Put16(out, 28, uint32_t(bits));
        Put32(out, 30, compression), Put32(out, 34, rle.empty() ? 0 : pixelBytes);
    }
    for (size_t i = 14 + headerSize; i < out.size(); ++i) out[i] = uint8_t(i * 13);
    if (!rle.empty()) std::memcpy(out.data() + offBits, rle.data(), rle.size());
    return out;
}

}  // namespace

std::vector<std::vector<uint8_t>> FuzzSeeds() {
    return {
        Seed(40, 5, 3, 8, BI_RGB),
        Seed(40, 7, 4, 24, BI_RGB),
        Seed(40, 9, 2, 1, BI_RGB),
        Seed(40, 6, -3, 4, BI_RGB),
        Seed(12, 7, 2, 4, BI_RGB),
        Seed(12, 3, 3, 24, BI_RGB),
        Seed(40, 4, 3, 16, BI_RGB),
        Seed(124, 3, 3, 32, BI_RGB),
        Seed(40, 6, 3, 8, BI_RLE8, {3, 1, 0, 3, 5, 6, 7, 0, 0, 0, 2, 1, 0, 2, 1, 0, 2, 9, 0, 0, 6, 4, 0, 1}),
        Seed(40, 6, 2, 4, BI_RLE4, {4, 0x12, 0, 0, 6, 0x34, 0, 1}),
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& path = PicturePath();
    FILE* file = std::fopen(path.c_str(), "wb");
    Require(file != nullptr);
    Require(std::fwrite(data, 1, size, file) == size);
    std::fclose(file);

    ErrorState = kErrorNone;
    gPicture = Picture{};
    if (!LoadPicture(&gPicture, "C:\\FUZZ.BMP", 0)) {
        Require(gPicture.block == 0 && ErrorState == kErrorPictureUnreadable);
        Require(glim::core::handles().live().empty());
        return 0;
    }
    const auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(gPicture.header);
    uint64_t blockSize = GlobalSize(gPicture.block);
    Require(header->biSize == 40 && gPicture.bits == PixelBits(gPicture.header));
    Require(gPicture.width > 0 && gPicture.height > 0);
    uint64_t rows = ((uint64_t(gPicture.width) * header->biBitCount + 31) / 32) * 4 * uint64_t(gPicture.height);
    uint64_t offset = uint64_t(gPicture.bits - gPicture.header);
    if (header->biCompression == BI_RGB) Require(offset + rows <= blockSize);
    else Require(offset + header->biSizeImage <= blockSize);

    HDC dc = GetDC(0);
    auto* info = reinterpret_cast<const BITMAPINFO*>(gPicture.header);
    HBITMAP bitmap = CreateDIBitmap(dc, &info->bmiHeader, CBM_INIT, gPicture.bits, info, DIB_RGB_COLORS);
    Require(bitmap != 0);
    DeleteObject(bitmap);
    ReleaseDC(0, dc);
    if (header->biBitCount == 24 && rows < (1u << 20)) Require(ReduceTo256Colors() == 1);
    ReleasePicture(&gPicture);
    Require(glim::core::handles().live().empty());
    return 0;
}
