// The one header the programs include: our own stand-in for the Windows 3.1 and DOS
// services they call. Windows names, parameter orders and constant values, declared for
// exactly what the programs use.
#pragma once

#include "api/types.h"
#include "api/constants.h"
#include "api/kernel.h"
#include "api/user.h"
#include "api/gdi.h"
#include "api/resources.h"
