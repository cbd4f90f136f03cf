// What every display mode works with during one step, and the rules the modes share:
// picture fetching, speed, pens, sizes, centring, copying, clearing and the timer.
#pragma once

#include "platform/api.h"

// The drawing resources of one ShowStep call. A pen selected here is put back and deleted
// when the step ends.
struct StepContext {
    HWND window = 0;
    HDC windowDC = 0;
    HDC memoryDC = 0;
    HPEN pen = 0;
    HPEN formerPen = 0;
};

// The next name of the file list that is not left out, loaded into the Picture: 1 when the
// picture is there and no input cut the load short, 0 when the step must end.
int16_t FetchNextPicture(HWND window);
// Pixels per move for the speed of "Vals": 1 below 4, then 2 and 4.
void SpeedStep();
// 1 when this step draws; 0 when the slow speeds skip it.
int16_t SpeedGate();
// A solid pen of the background colour, selected into the window's context for the rest
// of the step; lines drawn with it wipe what a moving picture leaves behind.
void ErasePen(StepContext* step, int16_t width);
// Any pen for the rest of the step (selected into the window's context, deleted at its end).
void SelectStepPen(StepContext* step, int style, int width, COLORREF colour);
// Size of the Picture scaled by FitScale with `fraction`, truncated.
void FitPictureSize(float fraction, int16_t* width, int16_t* height);
// Size of the Picture for the half-height modes.
void HalfHeightSize(int16_t* width, int16_t* height);
// a + b in 16-bit arithmetic, as the modes compute positions.
inline int16_t Add(int16_t a, int b) { return static_cast<int16_t>(a + b); }
// Top-left coordinate that centres `size` on `screenSize`, in 16-bit arithmetic.
int16_t Centred(int16_t screenSize, int16_t size);
// BitBlt of a screen bitmap slot to the window at (x, y), size width x height.
void CopySlot(StepContext* step, int16_t slot, int16_t x, int16_t y, int16_t width,
              int16_t height);
// The screen goes back to the background colour when the window next paints.
void ClearScreen(HWND window);
// The screen shows only the background colour at once, before anything is drawn on it.
void ClearScreenNow(HWND window);
// Line through the points in order; the last point is not drawn.
void DrawLines(HDC dc, const POINT* points, int count);
// Timer 100 with the given period; clears timerFired.
void StartShowTimer(HWND window, UINT milliseconds);
// Deselects and deletes the step's pen, if it made one.
void ReleaseStepPen(StepContext* step);
