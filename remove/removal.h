// The removal of an installation, run along one of its roads, and the steps
// the uninstaller and the previous-version removal share.
#pragma once

#include <windows.h>

#include "app/text.h"
#include "remove/cleanup_script_logic.h"
#include "remove/removal_logic.h"

// One removal of folder along a road (remove/removal_logic.h lists the
// steps), and what its steps leave for the caller.
struct RemovalRun {
    const wchar_t* folder;
    const wchar_t* keep;  // a full path in folder that stays (the running uninstaller), or null
    bool removeData;
    bool allUsers;        // every profile's data, and the machine-wide cleanup marker
    wchar_t scriptPath[PATH_CAPACITY];
    HANDLE script;        // the started script's suspended thread, for ResumeCleanupScript
    CleanupScriptResult scriptResult;
};
// Runs road's steps on run in order. False when a step stopped it: the
// script not written, a file held open, or the folder still there after
// its last attempt; the steps after it have not run.
bool RunRemoval(RemovalRoad road, RemovalRun* run);

// Folder predicates over the current shell folder locations.
bool IsUnsafeInstallDirectory(const wchar_t* path);
bool IsUnderProgramFiles(const wchar_t* folder);
// The one test of "this folder holds an installation of ours", which may
// be removed as a whole: folder is given, exists, is not refused
// (IsUnsafeInstallDirectory), and holds what every installation writes: the
// product's main program and the language file; for the registered folder
// (registered), uninstall.exe and the language file do as well. A kavro.exe
// alone (one the user keeps in Downloads, another vendor's) does not make a
// folder ours.
bool HoldsInstallation(const wchar_t* folder, bool registered);

// True when a file or folder is at path.
bool PathExists(const wchar_t* path);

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
// Deletes every entry of an installation folder but uninstall.exe and the
// language file (and keep, a full path, when given); true when nothing else
// is left. What marks the folder as ours goes last, so a removal stopped by
// a file held open leaves a folder the next removal still takes for an
// installation.
bool DeleteAllButMarkers(const wchar_t* location, const wchar_t* keep);

// Writes the whole cleanup script for folder into the temporary folder,
// its path into scriptPath: CLEANUP_WRITTEN, or why not.
// The folder is named as it is, or by its short form when the OEM code page
// cannot spell it; when neither can be spelled nothing is written.
CleanupScriptResult PrepareCleanupScript(const wchar_t* folder, wchar_t (&scriptPath)[PATH_CAPACITY]);
// Starts a written script hidden and suspended: CLEANUP_STARTED with its
// thread in *thread, or CLEANUP_NOT_STARTED (*thread null). The script's
// attempts only begin with ResumeCleanupScript, so that they all fall after
// the uninstaller's last message has been answered.
CleanupScriptResult StartCleanupScript(const wchar_t* scriptPath, HANDLE* thread);
// Lets a started script run and closes its thread handle; null is passed over.
void ResumeCleanupScript(HANDLE thread);
