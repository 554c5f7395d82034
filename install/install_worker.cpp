#include "install/install_worker.h"

#include "app/state.h"

// Placeholder until the installation steps land: reports failure.
DWORD WINAPI InstallWorker(LPVOID) {
    PostMessageW(g_state.mainWindow, MSG_INSTALL_FINISHED, 0, 0);
    return 0;
}
