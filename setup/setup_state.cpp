/*
 * Defines the single setup state that the setup code shares.
 */
#include "setup/setup_state.h"

SetupState gSetup;
