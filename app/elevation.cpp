/*
 * Asks Windows about the running process's own token and image path, and starts a program through
 * the shell's "runas" verb. A relaunch builds its parameters first and makes the shell call last,
 * so a failure of either reaches the caller through GetLastError.
 */
#include "app/elevation.h"

#include <windows.h>
#include <shellapi.h>

bool IsProcessElevated() {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return false;
    TOKEN_ELEVATION elevation = {};
    DWORD size = 0;
    bool elevated = GetTokenInformation(token, TokenElevation, &elevation, sizeof elevation, &size) &&
                    elevation.TokenIsElevated != 0;
    CloseHandle(token);
    return elevated;
}

bool OwnProgramPath(wchar_t (&path)[PATH_CAPACITY]) {
    DWORD n = GetModuleFileNameW(nullptr, path, PATH_CAPACITY);
    if (n > 0 && n < PATH_CAPACITY) return true;
    path[0] = 0;
    return false;
}

bool RelaunchElevated(const wchar_t* programPath, const CommandLineOptions& forwarded, int showCommand) {
    // All five options with their spaces take 54 characters, 55 with the terminator; a longer
    // option table may need more room here.
    wchar_t parameters[64];
    if (!ElevatedRelaunchParameters(forwarded, parameters)) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);  // a failure of ours, never taken for a declined prompt
        return false;
    }
    SHELLEXECUTEINFOW request = {};
    request.cbSize = sizeof request;
    request.fMask = 0;
    request.lpVerb = L"runas";
    request.lpFile = programPath;
    request.lpParameters = parameters;
    request.nShow = showCommand;
    // Nothing may run after this call that could change the last error.
    return ShellExecuteExW(&request) != FALSE;
}
