// kavro_bench_install FOLDER: one whole installation by the install worker,
// in this process, into FOLDER, per machine, every option on: the setup
// program's engine without its window. The package is this program's own
// RCDATA 103, the very resource of the setup program it was built with.
// Prints, tab-separated:
//   worker_ms      from the worker's start to its finished message
//   result         the worker's outcome (1 success) and text
//   self_peak_kib  this process's peak working set at the end
// Exit code 0 when the installation succeeded.
#include <windows.h>
#include <objbase.h>
#include <psapi.h>

#include <cstdio>

#include "app/own_image.h"
#include "app/state.h"
#include "install/install_worker.h"

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        fwprintf(stderr, L"usage: kavro_bench_install FOLDER\n");
        return 2;
    }
    HoldOwnImage();  // as the setup program does at its start: uninstall.exe is copied from it
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    lstrcpynW(g_state.model.installFolder, argv[1], 260);
    g_state.model.perMachine = true;
    g_state.ui.instance = GetModuleHandleW(nullptr);
    g_state.ui.mainWindow = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);

    LARGE_INTEGER frequency, start, end;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    HANDLE thread = CreateThread(nullptr, 0, InstallWorker, nullptr, 0, nullptr);
    if (!thread) return 3;
    CloseHandle(thread);
    MSG message;
    int outcome = -1;
    while (outcome < 0 && GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (message.message == MSG_INSTALL_FINISHED) {
            QueryPerformanceCounter(&end);
            outcome = message.wParam == 1 ? 1 : 0;
        } else {
            DispatchMessageW(&message);
        }
    }
    if (outcome < 0) return 4;
    PROCESS_MEMORY_COUNTERS memory = {};
    memory.cb = sizeof memory;
    GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof memory);
    double ms = 1000.0 * static_cast<double>(end.QuadPart - start.QuadPart) / static_cast<double>(frequency.QuadPart);
    wprintf(L"worker_ms\t%.1f\nresult\t%d\t%ls\nself_peak_kib\t%llu\n", ms, outcome, g_state.model.resultText,
            static_cast<unsigned long long>(memory.PeakWorkingSetSize / 1024));
    CoUninitialize();
    return outcome == 1 ? 0 : 1;
}
