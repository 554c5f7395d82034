/*
 * Defines the shared wizard record, which starts from its member defaults.
 */
#include "app/state.h"

InstallerState g_state;
