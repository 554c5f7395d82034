// The install worker: one whole installation on its own thread.
#pragma once

#include <windows.h>

// Thread entry for CreateThread; posts MSG_INSTALL_FINISHED when done.
DWORD WINAPI InstallWorker(LPVOID parameter);
