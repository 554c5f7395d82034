// remove_install_driver FOLDER per-machine|per-user: one real installation by
// the install worker into FOLDER, with every option on, for the uninstaller's
// end-to-end tests. Prints the worker's result text; exit code 0 on success.
#include <windows.h>
#include <objbase.h>

#include <cstdio>

#include "app/own_image.h"
#include "app/state.h"
#include "app/text.h"
#include "install/install_worker.h"

int wmain(int argc, wchar_t** argv) {
    if (argc != 3) {
        fwprintf(stderr, L"usage: remove_install_driver FOLDER per-machine|per-user\n");
        return 2;
    }
    HoldOwnImage();  // as the setup program does at its start: uninstall.exe is copied from it
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    lstrcpynW(g_state.model.installFolder, argv[1], PATH_CAPACITY);
    g_state.model.perMachine = lstrcmpiW(argv[2], L"per-machine") == 0;
    g_state.ui.instance = GetModuleHandleW(nullptr);
    g_state.ui.mainWindow = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    HANDLE thread = CreateThread(nullptr, 0, InstallWorker, nullptr, 0, nullptr);
    if (!thread) return 3;
    CloseHandle(thread);
    MSG message;
    int result = 4;
    while (result == 4 && GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (message.message == MSG_INSTALL_FINISHED) result = message.wParam == 1 ? 0 : 1;
        else DispatchMessageW(&message);
    }
    wprintf(L"%ls\n", g_state.model.resultText);
    CoUninitialize();
    return result;
}
