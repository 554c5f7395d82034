// The product's entry in the system's list of installed programs.
#pragma once

#include <windows.h>

#include "app/text.h"

// True when the uninstall key of the scope's hive exists: HKLM for a
// per-machine (elevated) run, HKCU for a per-user one. location holds its
// InstallLocation, or is empty when it has no usable one. The other hive is
// never read: what any program of the user can write into HKCU never names
// a folder to an elevated run.
bool FindInstalledLocation(bool perMachine, wchar_t (&location)[PATH_CAPACITY]);

// Copies the program this process was started from (the file held since
// its start, never what lies at its path now) to installFolder\uninstall.exe,
// made new. False when that file is not held or the copy fails; a cut copy
// (a full disk) is deleted again: it would not start.
bool CopyUninstaller(const wchar_t* installFolder);

// Writes the uninstall key of the uninstaller in installFolder under hive
// (HKLM per machine, HKCU per user). True when the key was created or
// opened; single value writes are not checked, and values already in the
// key stay.
bool RegisterUninstaller(HKEY hive, const wchar_t* installFolder);

// Bytes of all files under folder, sub-folders included; 0 when unlistable.
unsigned long long ComputeFolderSize(const wchar_t* folder);

// True when hive's uninstall key exists and a removal of folder may delete
// it: its InstallLocation names folder, or it has none.
bool UninstallKeyNamesFolder(HKEY hive, const wchar_t* folder);
// True when hive's uninstall key names folder as its InstallLocation.
bool UninstallKeyLocates(HKEY hive, const wchar_t* folder);
// Deletes, in HKLM and HKCU, the uninstall key only where it may go with
// folder; another installation's registration stays.
void DeleteUninstallKeysOf(const wchar_t* folder);
