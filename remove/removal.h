// Removal steps shared by the uninstaller and the previous-version removal.
#pragma once

#include <windows.h>

#include "remove/cleanup_script_logic.h"

// Folder predicates over the current shell folder locations.
bool IsUnsafeInstallDirectory(const wchar_t* path);
bool IsUnderProgramFiles(const wchar_t* folder);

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

// Writes the cleanup script into the temporary folder and starts it hidden.
CleanupScriptResult WriteCleanupScript(const wchar_t* folder);
