// remove_fake_product: stands in for programs running from an installation
// folder in the removal tests.
//   (no argument)        a hidden top-level window; WM_CLOSE ends it with code 7
//   --stubborn           the same window, but WM_CLOSE is ignored
//   --windowless         no window at all; runs until it is ended
//   --close-own-folder   runs CloseRunningInstances on its own folder (the
//                        package's files and the markers), exits with 5
//   --hold FILE          keeps FILE open without sharing until it is ended;
//                        hold.ready beside this program says it holds it
#include <windows.h>

#include "app/text.h"
#include "remove/removal.h"
#include "remove/uninstaller_logic.h"

static bool g_stubborn = false;

static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CLOSE) {
        if (!g_stubborn) DestroyWindow(window);
        return 0;
    }
    if (message == WM_DESTROY) {
        PostQuitMessage(7);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR commandLine, int) {
    if (lstrcmpiW(commandLine, L"--windowless") == 0) {
        Sleep(INFINITE);
        return 1;
    }
    if (wcsncmp(commandLine, L"--hold ", 7) == 0) {
        HANDLE file = CreateFileW(commandLine + 7, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        if (file == INVALID_HANDLE_VALUE) return 2;
        wchar_t ready[PATH_CAPACITY];
        GetModuleFileNameW(nullptr, ready, PATH_CAPACITY);
        ProgramFolder(ready, ready);
        lstrcatW(ready, L"\\hold.ready");
        CloseHandle(CreateFileW(ready, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
        Sleep(INFINITE);
        return 1;
    }
    if (lstrcmpiW(commandLine, L"--close-own-folder") == 0) {
        wchar_t path[PATH_CAPACITY];
        wchar_t folder[PATH_CAPACITY];
        GetModuleFileNameW(nullptr, path, PATH_CAPACITY);
        if (!ProgramFolder(path, folder)) return 1;
        LoadedRecord record;
        if (!LegacyInstallRecord(&record)) return 1;
        CloseRunningInstances(folder, record.record);
        FreeInstallRecord(&record);
        return 5;
    }
    g_stubborn = lstrcmpiW(commandLine, L"--stubborn") == 0;
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = L"KavroRemoveTestWindow";
    RegisterClassW(&windowClass);
    CreateWindowExW(0, windowClass.lpszClassName, L"kavro fake product", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr,
                    nullptr, instance, nullptr);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
    return static_cast<int>(message.wParam);
}
