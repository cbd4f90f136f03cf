// Picture loading: one entry point picks the reader by the name's last three letters and
// leaves the whole picture in one movable block laid out as a packed DIB.
#include "pictures/picture.h"

#include <cstring>

#include "messages/error_state.h"
#include "pictures/jpeg.h"
#include "pictures/names.h"

Picture gPicture;
LoadFailure gLoadFailure = LoadFailure::kNone;

void NoteLoadFailure(LoadFailure why) { gLoadFailure = why; }

uint8_t* AllocLockedBlock(uint64_t bytes) {
    // The size is cast to DWORD below, so a larger one would wrap: 0x100000010 bytes would yield a
    // block of only 16.
    if (bytes == 0 || bytes > 0xFFFFFFFFull) return nullptr;
    HGLOBAL handle = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(bytes));
    if (!handle) return nullptr;
    auto* address = static_cast<uint8_t*>(GlobalLock(handle));
    // Callers get only the address, so a block that cannot be locked is freed here, while its
    // handle is still known.
    if (!address) GlobalFree(handle);
    return address;
}

// The old address is dead after this call, whether it succeeds or fails; callers keep only the
// result.
uint8_t* GrowLockedBlock(uint8_t* address, uint64_t bytes) {
    HGLOBAL handle = GlobalHandle(address);
    if (bytes > 0xFFFFFFFFull) {
        FreeLockedBlock(address);
        return nullptr;
    }
    GlobalUnlock(handle);
    HGLOBAL grown = GlobalReAlloc(handle, static_cast<DWORD>(bytes), GMEM_MOVEABLE | GMEM_ZEROINIT);
    if (!grown) {
        // A failed GlobalReAlloc leaves the old block allocated, so it has to be freed here.
        GlobalFree(handle);
        return nullptr;
    }
    auto* moved = static_cast<uint8_t*>(GlobalLock(grown));
    if (!moved) GlobalFree(grown);
    return moved;
}

void FreeLockedBlock(uint8_t* address) {
    if (!address) return;
    HGLOBAL handle = GlobalHandle(address);
    GlobalUnlock(handle);
    GlobalFree(handle);
}

uint8_t* PixelBits(uint8_t* header) {
    if (!header) return nullptr;
    const auto* info = reinterpret_cast<const BITMAPINFOHEADER*>(header);
    uint32_t colours = info->biClrUsed;
    // A count of 0 stands for a full table: 8 bits give 256 entries, so the pixels start at 40 + 4
    // * 256 = 1064; at 24 bits they start at 40.
    if (colours == 0 && info->biBitCount != 24) colours = 1u << info->biBitCount;
    return header + 40 + 4 * static_cast<uint64_t>(colours);
}

int16_t LoadPicture(Picture* picture, const char* name, HWND window) {
    uint8_t* block = nullptr;
    int16_t width = 0, height = 0;
    gLoadFailure = LoadFailure::kNone;
    switch (PictureTypeOfName(name)) {
    case 1: block = ReadBmpFile(name, &width, &height, window); break;
    case 2: block = ReadJpegFile(name, &width, &height, window); break;
    case 3: block = ReadGifFile(name, &width, &height, window); break;
    default: gLoadFailure = LoadFailure::kNotAPicture; break;
    }

    if (!block) {
        picture->block = 0;
        uint16_t during = ErrorState;  // 10 from PollUserInput stays
        SetFileError(name);
        if (during == kErrorInputDuringLoad) gLoadFailure = LoadFailure::kStopped;
        if (gLoadFailure == LoadFailure::kNone) gLoadFailure = LoadFailure::kDamaged;
        // What cannot have the memory it needs is told as a bitmap that cannot be made.
        if (gLoadFailure == LoadFailure::kTooBig) ErrorState = kErrorCreateFailed;
        if (during != kErrorNone) ErrorState = during;
        return 0;
    }
    picture->block = GlobalHandle(block);
    picture->header = block;
    // Every reader's header gives the colour table's size, and the pixels follow it.
    picture->bits = PixelBits(block);
    auto* info = reinterpret_cast<BITMAPINFOHEADER*>(block);
    info->biSize = 40;
    info->biWidth = width;
    info->biHeight = height;
    info->biPlanes = 1;
    picture->width = width;
    picture->height = height;
    return 1;
}

void ReleasePicture(Picture* picture) {
    // The handle is zeroed below, which makes a second call harmless.
    if (!picture->block) return;
    GlobalUnlock(picture->block);
    GlobalFree(picture->block);
    picture->block = 0;
    picture->header = nullptr;
    picture->bits = nullptr;
}
