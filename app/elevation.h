// The process's elevation and the elevated relaunch, shared by the wizard's
// start and the uninstaller.
#pragma once

#include "app/options.h"

bool IsProcessElevated();

// Starts programPath again through the elevation prompt ("runas"), with
// --elevated and the options of forwarded (ElevatedRelaunchParameters), its
// window shown with showCommand. False when it was not started, the cause
// in GetLastError: ERROR_CANCELLED when the user declined the prompt.
bool RelaunchElevated(const wchar_t* programPath, const CommandLineOptions& forwarded, int showCommand);
