// One file copied into the Windows directory, with a progress line on the backdrop and a
// message box naming the call that failed.
#include <cstdio>

#include "installer/installer.h"

namespace {

constexpr DWORD kBufferBytes = 32768;
constexpr UINT kReadBytes = 32767;
constexpr UINT kTransferError = (UINT)-1;

struct CopyFailure {
    char text[200];
    const char* caption;
};

// From 5 % to 95 % of the width and from 45 % to 55 % of the height.
RECT ProgressBand(HWND window) {
    RECT band;
    GetClientRect(window, &band);
    int width = band.right - band.left, height = band.bottom - band.top;
    InflateRect(&band, -(int)(0.05 * width), -(int)(0.45 * height));
    return band;
}

void DrawProgress(HDC dc, LPCSTR source, RECT* band) {
    char text[160];
    std::snprintf(text, sizeof text, "Copying %s. . .", source);
    DrawText(dc, text, -1, band, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
}

// 1 when every byte read was written; a read of 0 bytes is the end.
int CopyContents(HFILE from, HFILE to, BYTE* buffer) {
    for (;;) {
        UINT read = _lread(from, buffer, kReadBytes);
        if (read == kTransferError) return 0;
        UINT written = _lwrite(to, buffer, read);
        if (written == kTransferError || written < read) return 0;
        if (read == 0) return 1;
    }
}

// Steps 3 to 7 of a copy; on failure the cause goes into `failure`.
int CopyOpenedFiles(LPCSTR source, LPCSTR destination, HDC dc, RECT* band, CopyFailure& failure) {
    HFILE from = _lopen(source, OF_READ | OF_SHARE_DENY_WRITE);
    if (from == HFILE_ERROR) {
        std::snprintf(failure.text, sizeof failure.text, "An error has occurred \nopening %s", source);
        failure.caption = "_lopen Error";
        return 0;
    }
    HFILE to = _lcreat(destination, 0);
    if (to == HFILE_ERROR) {
        std::snprintf(failure.text, sizeof failure.text, "An error has occurred \ncreating %s", destination);
        failure.caption = "_lcreat Error";
        _lclose(from);
        return 0;
    }
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, kBufferBytes);
    BYTE* buffer = block ? (BYTE*)GlobalLock(block) : nullptr;
    if (!buffer) {
        if (block) GlobalFree(block);
        std::snprintf(failure.text, sizeof failure.text, "Couldn't allocate \nmemory for %s", source);
        failure.caption = "GlobalAlloc Error";
        _lclose(to);
        _lclose(from);
        return 0;
    }
    int copied = CopyContents(from, to, buffer);
    if (copied) {
        WORD time = 0, date = 0;
        if (DosGetFileTime(from, &time, &date) == DOS_OK) DosSetFileTime(to, time, date);
    } else {
        std::snprintf(failure.text, sizeof failure.text, "An R/W error has occurred \ncopying %s", source);
        failure.caption = "Read/Write Error";
    }
    GlobalUnlock(block);
    GlobalFree(block);
    if (copied) {
        SetTextColor(dc, GetBkColor(dc));  // blots the progress line out
        DrawProgress(dc, source, band);
    }
    _lclose(to);
    _lclose(from);
    return copied;
}

}  // namespace

int CopyInstallFile(LPCSTR source, LPCSTR destination, HWND window) {
    HDC dc = GetDC(window);
    RECT band = ProgressBand(window);
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, RGB(0, 255, 0));
    SetTextColor(dc, RGB(255, 0, 0));
    DrawProgress(dc, source, &band);

    CopyFailure failure = {};
    int result = CopyOpenedFiles(source, destination, dc, &band, failure);

    // The backdrop repaints itself under the band.
    InvalidateRect(window, &band, FALSE);
    if (!result) MessageBox(window, failure.text, failure.caption, MB_OK);
    ReleaseDC(window, dc);
    return result;
}
