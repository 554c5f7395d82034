// The product's entry in the system's list of installed programs.
#pragma once

#include <windows.h>

// True when the uninstall key exists under HKCU or else HKLM; location holds
// its InstallLocation, or is empty when that value is missing or too long.
bool FindInstalledLocation(wchar_t* location, size_t capacity);
