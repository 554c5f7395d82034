// Removal steps shared by the uninstaller and the previous-version removal.
#pragma once

#include <windows.h>

#include "remove/cleanup_script_logic.h"

// Folder predicates over the current shell folder locations.
bool IsUnsafeInstallDirectory(const wchar_t* path);
bool IsUnderProgramFiles(const wchar_t* folder);
// True when folder holds what every installation writes: the product's main
// program and the language file. A kavro.exe alone (one the user keeps in
// Downloads, another vendor's) does not make a folder ours.
bool HoldsInstallation(const wchar_t* folder);

// Asks every other process whose image lies in folder to close, waits the
// grace period, then ends those still running. Returns at once for a folder
// of fewer than 3 characters (one trailing separator not counted).
const DWORD CLOSE_GRACE_MS = 1200;
void CloseRunningInstances(const wchar_t* folder, DWORD graceMs = CLOSE_GRACE_MS);
bool IsImageInFolder(HANDLE process, const wchar_t* folder, size_t n);
BOOL CALLBACK PostCloseToProcessWindows(HWND window, LPARAM processId);

// The product's data folders of the current user, or of every profile.
void RemoveAppData(bool allUsers);
// Deletes a file or a folder tree for good, without any dialog.
void DeleteTree(const wchar_t* path);

// Writes the whole cleanup script for folder into the temporary folder,
// its path into scriptPath (260 characters): CLEANUP_WRITTEN, or why not.
// The folder is named as it is, or by its short form when the OEM code page
// cannot spell it; when neither can be spelled nothing is written.
CleanupScriptResult PrepareCleanupScript(const wchar_t* folder, wchar_t* scriptPath);
// Starts a written script hidden: CLEANUP_STARTED or CLEANUP_NOT_STARTED.
CleanupScriptResult StartCleanupScript(const wchar_t* scriptPath);
// Both in one.
CleanupScriptResult WriteCleanupScript(const wchar_t* folder);
