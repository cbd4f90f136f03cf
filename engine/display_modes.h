// One handler per display mode, called for step 4 of ShowStep: the mode draws one frame or
// waits, and may end its step early by returning.
#pragma once

#include "engine/shared_operations.h"

typedef void (*ModeStep)(StepContext* step);
// 1 while a started mode has nothing to do until timer 100 fires.
typedef int16_t (*TimerWait)();

struct DisplayMode {
    ModeStep step;
    TimerWait waits;  // nullptr for modes that never wait for the timer
};

// The mode of a value of "Vals"; a value that draws nothing has no step.
DisplayMode DisplayModeFor(int16_t mode);

void TraverseStep(StepContext* step);       // 1 "Traverse"
void BilliardStep(StepContext* step);       // 2 "Billiard Style"
void SimpleViewerStep(StepContext* step);   // 3 "Simple Viewer"
void TelescopeStep(StepContext* step);      // 4 "Telescope"
void SequencedStep(StepContext* step);      // 5 "Sequenced"
void SlideShowStep(StepContext* step);      // 6 "Slide Show"
void TileDisplayStep(StepContext* step);    // 7 "Tile Display"
void SideShowStep(StepContext* step);       // 8 "Side Show"
void ImplosionStep(StepContext* step);      // 9 "Implosion"

int16_t TelescopeWaits();
int16_t IntervalWaits();  // the modes that show each picture for an interval
