// Picture presentation: the current Picture becomes a device bitmap of the size a mode
// shows it at, with the picture's own logical palette on palette displays; and the
// built-in logo shown while a JPEG picture decodes.
#include "engine/presentation.h"

#include <cstring>

#include "messages/error_state.h"
#include "pictures/color_reduction.h"
#include "pictures/picture.h"
#include "resources/resource_ids.h"
#include "shell/shell_state.h"

PresentationState gPresentation;

namespace {

constexpr int16_t kPaletteSize = 234;
constexpr int kLogoHighlight = 231;

BITMAPINFOHEADER* InfoOf(uint8_t* header) { return reinterpret_cast<BITMAPINFOHEADER*>(header); }

void SelectOldPalette(HDC dc) {
    if (gPresentation.oldPalette) SelectPalette(dc, gPresentation.oldPalette, FALSE);
}

void DeleteProgramPalette() {
    if (gPresentation.palette) DeleteObject(gPresentation.palette);
    gPresentation.palette = 0;
}

// A look at the saver window's queue between the long parts of making a big picture's
// bitmap: input there ends the work as it ends a load.
bool InputBetween(uint64_t pixels) {
    return pixels >= kPixelsPerInputLook && gShell.window && PollUserInput(gShell.window) == 1;
}

void UsePalette(HDC dc, bool keepOld) {
    HPALETTE former = SelectPalette(dc, gPresentation.palette, FALSE);
    if (keepOld) gPresentation.oldPalette = former;
    RealizePalette(dc);
}

// The palette rules of a palette display; 0 when the colour reduction fails or input ends it.
int16_t PreparePalette(uint16_t bitCount, HDC memoryDC, HDC windowDC, HDC workDC) {
    if (bitCount == 4) {
        // Sixteen-colour pictures are shown in the system's default colours.
        SelectOldPalette(windowDC);
        RealizePalette(windowDC);
        DeleteProgramPalette();
        return 1;
    }
    if (bitCount < 8) return 1;
    if (bitCount == 24 && !ReduceTo256Colors(gShell.window)) return 0;
    SelectOldPalette(windowDC);
    DeleteProgramPalette();
    MakePicturePalette(kPaletteSize);
    // The screen goes to the background colour before the new palette recolours it.
    HGDIOBJ formerBrush = SelectObject(windowDC, gShell.backgroundBrush);
    Rectangle(windowDC, 0, 0, gShell.screenWidth + 1, gShell.screenHeight);
    if (formerBrush) SelectObject(windowDC, formerBrush);
    UsePalette(windowDC, true);
    UsePalette(memoryDC, false);
    UsePalette(workDC, false);
    return 1;
}

}  // namespace

float FitScale(int16_t width, int16_t height, float fraction) {
    float a = width / (gShell.screenWidth * fraction);
    float b = height / (gShell.screenHeight * fraction);
    float m = a > b ? a : b;
    if (m < 1) m = 1;
    return 1 / m;
}

HPALETTE MakePicturePalette(int16_t n) {
    if (!gPicture.header) return gPresentation.palette = 0;
    HLOCAL memory = LocalAlloc(LPTR, sizeof(LOGPALETTE) + n * sizeof(PALETTEENTRY));
    if (!memory) return gPresentation.palette = 0;
    auto* logical = static_cast<LOGPALETTE*>(LocalLock(memory));
    logical->palVersion = 0x300;
    logical->palNumEntries = static_cast<WORD>(n);
    const BITMAPINFOHEADER* info = InfoOf(gPicture.header);
    uint32_t tableSize = info->biClrUsed;
    if (tableSize == 0 && info->biBitCount <= 8) tableSize = 1u << info->biBitCount;
    const uint8_t* table = gPicture.header + info->biSize;
    // A shorter table leaves the rest of the palette black (the zeroed allocation).
    for (int16_t i = 0; i < n && uint32_t(i) < tableSize; ++i) {
        PALETTEENTRY& entry = logical->palPalEntry[i];
        entry.peRed = table[4 * i + 2];
        entry.peGreen = table[4 * i + 1];
        entry.peBlue = table[4 * i];
        entry.peFlags = table[4 * i + 3];
    }
    gPresentation.palette = CreatePalette(logical);
    LocalUnlock(memory);
    LocalFree(memory);
    return gPresentation.palette;
}

int16_t MakeScreenBitmap(int16_t slot, int16_t width, int16_t height, HDC memoryDC, HDC windowDC) {
    HDC workDC = gPicture.header ? CreateCompatibleDC(memoryDC) : 0;
    if (!workDC) {
        ErrorState = kErrorCreateFailed;
        return 0;
    }
    if (gShell.paletteDisplay && !PreparePalette(InfoOf(gPicture.header)->biBitCount, memoryDC, windowDC, workDC)) {
        DeleteDC(workDC);
        // Input keeps its state 10; a reduction it cut short has changed the pixels.
        if (ErrorState == kErrorInputDuringLoad) ReleasePicture(&gPicture);
        else ErrorState = kErrorCreateFailed;
        return 0;
    }

    auto* info = reinterpret_cast<const BITMAPINFO*>(gPicture.header);
    int16_t pictureWidth = gPicture.width, pictureHeight = gPicture.height;
    uint64_t pixels = uint64_t(pictureWidth) * uint64_t(pictureHeight);
    HBITMAP full = 0;
    if (!InputBetween(pixels))
        full = CreateDIBitmap(windowDC, &info->bmiHeader, CBM_INIT, gPicture.bits, info, DIB_RGB_COLORS);
    ReleasePicture(&gPicture);
    if (full && InputBetween(pixels)) {
        DeleteObject(full);
        full = 0;
    }

    HBITMAP& target = gPresentation.screenBitmaps[slot];
    if (full) {
        if (target) DeleteObject(target);
        HGDIOBJ formerWork = SelectObject(workDC, full);
        target = CreateCompatibleBitmap(workDC, width, height);
        if (target) {
            HGDIOBJ formerMemory = SelectObject(memoryDC, target);
            SetStretchBltMode(memoryDC, COLORONCOLOR);
            // One pixel narrower and lower than the picture, as the show has always drawn it,
            // but never empty: a picture one pixel wide or high still shows.
            int16_t sourceWidth = pictureWidth > 1 ? pictureWidth - 1 : 1;
            int16_t sourceHeight = pictureHeight > 1 ? pictureHeight - 1 : 1;
            StretchBlt(memoryDC, 0, 0, width, height, workDC, 0, 0, sourceWidth, sourceHeight, SRCCOPY);
            if (formerMemory) SelectObject(memoryDC, formerMemory);
        }
        if (formerWork) SelectObject(workDC, formerWork);
        DeleteObject(full);
    } else if (ErrorState != kErrorInputDuringLoad) {
        ErrorState = kErrorCreateFailed;
    }
    if (!target && ErrorState != kErrorInputDuringLoad) ErrorState = kErrorCreateFailed;
    int16_t result = ErrorState == kErrorNone ? 1 : 0;
    if (gPresentation.palette) {
        SelectOldPalette(workDC);
        SelectOldPalette(memoryDC);
        SelectOldPalette(windowDC);
    }
    DeleteDC(workDC);
    return result;
}

HBITMAP LoadLogo(HDC dc) {
    if (!gShell.paletteDisplay) return LoadBitmap(gShell.instance, MAKEINTRESOURCE(kBitmapLogo24));
    HRSRC found = FindResource(gShell.instance, "#141", RT_BITMAP);
    if (!found) return 0;
    DWORD size = SizeofResource(gShell.instance, found);
    HGLOBAL resource = LoadResource(gShell.instance, found);
    const void* stored = resource ? LockResource(resource) : nullptr;
    // The resource itself is read-only: the highlight colour goes into a copy.
    uint8_t* logo = stored && size >= 40 + 256 * 4 ? AllocLockedBlock(size) : nullptr;
    if (!logo) {
        if (resource) FreeResource(resource);
        return 0;
    }
    std::memcpy(logo, stored, size);
    FreeResource(resource);
    uint8_t* highlight = logo + 40 + 4 * kLogoHighlight;
    highlight[2] = 214;  // red
    highlight[1] = 253;  // green; blue stays

    // The palette is built from the picture record, which holds no picture meanwhile.
    Picture held = gPicture;
    gPicture.header = logo;
    gPicture.bits = PixelBits(logo);
    if (gPresentation.palette) {
        SelectOldPalette(dc);
        DeleteProgramPalette();
    }
    MakePicturePalette(kPaletteSize);
    HBITMAP bitmap = 0;
    if (gPresentation.palette) {
        UsePalette(dc, true);
        auto* info = reinterpret_cast<const BITMAPINFO*>(logo);
        bitmap = CreateDIBitmap(dc, &info->bmiHeader, CBM_INIT, gPicture.bits, info, DIB_RGB_COLORS);
    }
    gPicture = held;
    FreeLockedBlock(logo);
    return bitmap;
}

void ShowLoadingLogo(HDC windowDC) {
    HBITMAP logo = LoadLogo(windowDC);
    if (!logo) return;
    HDC memoryDC = CreateCompatibleDC(windowDC);
    BITMAP size = {};
    GetObject(logo, sizeof size, &size);
    if (memoryDC) {
        HGDIOBJ former = SelectObject(memoryDC, logo);
        int16_t x = static_cast<int16_t>(static_cast<int16_t>(gShell.screenWidth - size.bmWidth) / 2);
        int16_t y = static_cast<int16_t>(static_cast<int16_t>(gShell.screenHeight - size.bmHeight) / 2);
        BitBlt(windowDC, x, y, size.bmWidth, size.bmHeight, memoryDC, 0, 0, SRCCOPY);
        if (former) SelectObject(memoryDC, former);
    }
    DeleteObject(logo);
    if (gPresentation.palette) SelectOldPalette(windowDC);
    if (memoryDC) DeleteDC(memoryDC);
}
