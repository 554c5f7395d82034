// The product's entry in the system's list of installed programs.
#pragma once

#include <windows.h>

// True when the uninstall key exists under HKCU or else HKLM; location holds
// its InstallLocation, or is empty when that value is missing or too long.
bool FindInstalledLocation(wchar_t* location, size_t capacity);

// Copies the running program to installFolder\uninstall.exe. A copy that
// fails (a full disk) is deleted again: a cut uninstaller would not start.
bool CopyUninstaller(const wchar_t* installFolder);

// Writes the uninstall key of the uninstaller in installFolder under hive
// (HKLM per machine, HKCU per user). True when the key was created or
// opened; single value writes are not checked, and values already in the
// key stay.
bool RegisterUninstaller(HKEY hive, const wchar_t* installFolder);

// Bytes of all files under folder, sub-folders included; 0 when unlistable.
unsigned long long ComputeFolderSize(const wchar_t* folder);

// Deletes the uninstall key with everything under it from HKLM, then HKCU.
void DeleteUninstallKey();
