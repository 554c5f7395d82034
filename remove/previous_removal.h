// Removal of an installed copy before installing again or upgrading.
#pragma once

#include <windows.h>

#include "remove/safety_logic.h"

// Thread entry for CreateThread; posts MSG_PREVIOUS_REMOVED when done.
DWORD WINAPI PreviousRemovalWorker(LPVOID parameter);

// Thread entry for CreateThread: closes the programs that run from the
// files the installation writes into its folder (a copy there that was
// never registered), as the previous version's removal does, then runs
// InstallWorker.
DWORD WINAPI ClosingInstallWorker(LPVOID parameter);

// What the removal left in the folder, for the installation after it.
struct PreviousRemovalResult {
    bool filesKept;      // files the installation had not made are still there
    bool folderCreated;  // the removed installation had made the folder
};
// The bits of MSG_PREVIOUS_REMOVED's lParam that carry the result.
const LPARAM PREVIOUS_FILES_KEPT = 1;
const LPARAM PREVIOUS_FOLDER_CREATED = 2;

// False when the installation is still there afterwards (a file held
// open); result (may be null) says what was left.
bool RemovePreviousInstallation(const wchar_t* location, PreviousRemovalResult* result = nullptr);

// What the registered location is worth (JudgeRegisteredLocation), as the
// system finds it now; location is FindInstalledLocation's.
LocationWorth RegisteredLocationWorth(const wchar_t* location);
