// Removal of an installed copy before installing again or upgrading.
#pragma once

#include <windows.h>

// Thread entry for CreateThread; posts MSG_PREVIOUS_REMOVED when done.
DWORD WINAPI PreviousRemovalWorker(LPVOID parameter);
bool RemovePreviousInstallation(const wchar_t* location);
