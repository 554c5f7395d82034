// The product's entry points outside its folder: Start-menu and desktop
// shortcuts and the run-at-logon value; and which program is the product's.
#pragma once

#include <windows.h>

#include "app/text.h"

// The main program's file name (as the file system stores it) in folder:
// kavro.exe in any letter case, else the first other .exe the listing gives
// that is not uninstall.exe. False when there is none; callers then use
// MAIN_EXE_NAME.
bool FindMainExecutable(const wchar_t* folder, wchar_t* name, size_t capacity);
template <size_t N>
bool FindMainExecutable(const wchar_t* folder, wchar_t (&name)[N]) {
    return FindMainExecutable(folder, name, N);
}

// Creates or replaces one .lnk file pointing at targetPath (icon 0 of the
// target, description "KAVRO"). Silent on failure. Needs COM on the thread.
void CreateShortcut(const wchar_t* linkPath, const wchar_t* targetPath, const wchar_t* workingFolder);

// The shortcut file "<shell folder>\KAVRO.lnk" of a CSIDL folder into out;
// false when the folder is unknown or the path does not fit.
bool ShortcutFilePath(int csidl, wchar_t (&out)[PATH_CAPACITY]);

// HKCU Run value "KAVRO" = "\"targetPath\"". True when written; the Run key
// is not created when missing.
bool AddAutostart(const wchar_t* targetPath);

// For one installation: KAVRO.lnk in the common and per-user Programs
// folders and desktops, or the Run value "KAVRO" under hive, is removed
// only when its target or its program lies inside folder; another copy's
// stay, and so does one that cannot be read. Silent. An empty folder (a
// registration without InstallLocation) takes those whose target is the
// product's main program, wherever it lies.
void DeleteShortcutsInto(const wchar_t* folder);
void RemoveAutostartInto(HKEY hive, const wchar_t* folder);
