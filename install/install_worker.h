// The install worker: one whole installation on its own thread.
#pragma once

#include <windows.h>

// Thread entry for CreateThread (the parameter is ignored). Installs into
// g_state.model.installFolder by the steps of INSTALL_STEPS (install/install_steps.h),
// in their order: the package's files, the language file, uninstall.exe and
// the record, then the uninstall registration, Path, the shortcuts and the
// run value. A failure up to the record fails the installation with nothing
// registered. Ends by posting MSG_INSTALL_FINISHED (wParam 1 success, 0
// failure) to g_state.ui.mainWindow, with the failure or warning text in
// g_state.model.resultText.
DWORD WINAPI InstallWorker(LPVOID parameter);
