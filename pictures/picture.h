// The one decoded picture: a movable global block holding a packed DIB (40-byte header,
// colour table of RGBQUADs, rows bottom-up padded to 4 bytes). Offsets and sizes are 32-bit.
#pragma once

#include "platform/api.h"

struct Picture {
    HGLOBAL block = 0;
    uint8_t* header = nullptr;  // locked address of the block (BITMAPINFOHEADER)
    uint8_t* bits = nullptr;    // first byte of the pixel rows
    int16_t width = 0;
    int16_t height = 0;
};

extern Picture gPicture;

// Why the latest LoadPicture failed, beside the ErrorState it left: 2 for a picture that does
// not fit in memory, 10 for input, 1 for every other cause, which only tools tell apart.
enum class LoadFailure : uint8_t {
    kNone,
    kNotFound,     // the file cannot be opened
    kNotAPicture,  // no reader for the name, or the file does not start as its kind does
    kDamaged,      // the data breaks the format's rules or ends early
    kTooBig,       // the picture does not fit in the memory pictures may take
    kStopped,      // user input ended the load
};
extern LoadFailure gLoadFailure;
// Notes why the load under way fails, for a reader's way out; a later note replaces it.
void NoteLoadFailure(LoadFailure why);

// 1 on success; 0 with ErrorState and gLoadFailure set and the name recorded.
int16_t LoadPicture(Picture* picture, const char* name, HWND window);
// Returns the locked block, or nullptr; the block's handle follows from GlobalHandle. Input
// for `window` during a long read ends it (PollUserInput).
uint8_t* ReadBmpFile(const char* name, int16_t* width, int16_t* height, HWND window);
// The same for GIF files; input for `window` while a large image decodes ends it.
uint8_t* ReadGifFile(const char* name, int16_t* width, int16_t* height, HWND window);
uint8_t* PixelBits(uint8_t* header);
int16_t PollUserInput(HWND window);
// Unlocks and frees the picture's block if it holds one.
void ReleasePicture(Picture* picture);

// A movable global block, allocated and locked in one call; nullptr when it cannot be had
// (also for sizes beyond 32 bits). FreeLockedBlock unlocks and frees it by its address.
uint8_t* AllocLockedBlock(uint64_t bytes);
// Grows such a block to `bytes`, the new bytes zeroed, and returns its new address; on
// failure the block is freed and the result is nullptr.
uint8_t* GrowLockedBlock(uint8_t* address, uint64_t bytes);
void FreeLockedBlock(uint8_t* address);
