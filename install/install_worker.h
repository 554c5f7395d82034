// The install worker: one whole installation on its own thread.
#pragma once

#include <windows.h>

// Thread entry for CreateThread (the parameter is ignored). Installs into
// g_state.model.installFolder in a fixed order: the package's files, the language
// file, the uninstall registration, Path, the shortcuts and the run value.
// The first four steps can fail the installation (a failed language file or
// uninstaller copy: STR_FILES_INCOMPLETE); nothing is registered then. Ends by posting
// MSG_INSTALL_FINISHED (wParam 1 success, 0 failure) to g_state.ui.mainWindow,
// with the failure or warning text in g_state.model.resultText.
DWORD WINAPI InstallWorker(LPVOID parameter);
