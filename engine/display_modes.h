// One handler per display mode, called for step 4 of ShowStep: the mode draws one frame or
// waits, and may end its step early by returning.
#pragma once

#include "engine/shared_operations.h"

typedef void (*ModeStep)(StepContext* step);

// The handler of a mode value of "Vals", or nullptr for a value that draws nothing.
ModeStep ModeStepFor(int16_t mode);

void TraverseStep(StepContext* step);       // 1 "Traverse"
void BilliardStep(StepContext* step);       // 2 "Billiard Style"
void SimpleViewerStep(StepContext* step);   // 3 "Simple Viewer"
