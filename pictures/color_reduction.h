// Reduction of the current 24-bit picture to 8 bits with a 256-entry colour table.
#pragma once

#include "platform/api.h"

int16_t ReduceTo256Colors();
