// The process's elevation, its own program's path and the elevated
// relaunch, shared by the wizard's start, the installation and the
// uninstaller.
#pragma once

#include "app/options.h"
#include "app/text.h"

// The running program's full path; false when it does not fit (a full
// buffer means a cut path).
bool OwnProgramPath(wchar_t (&path)[PATH_CAPACITY]);

bool IsProcessElevated();

// Starts programPath again through the elevation prompt ("runas"), with
// --elevated and the options of forwarded (ElevatedRelaunchParameters), its
// window shown with showCommand. False when it was not started, the cause
// in GetLastError: ERROR_CANCELLED when the user declined the prompt.
bool RelaunchElevated(const wchar_t* programPath, const CommandLineOptions& forwarded, int showCommand);
