// kavro_lowlaunch [--full] PROGRAM [ARGS...]: starts PROGRAM with one of the
// two tokens of this process's elevation pair, waits for it and exits with
// its code.
//   (default)  the limited token: this process's own where it is the limited
//              one already, else its linked token;
//   --full     the full token: this process's own where it is the full one
//              (or the only one), else its linked token.
// Wine 8 starts every program from Linux with the full token, Wine 10 with
// the limited one (as Windows starts an administrator's program without
// elevation): a test that says which token it wants gets it under both.
// Its own failures: 3 token, 4 no such token, 5 no start.
#include <windows.h>
#include <cstdio>
#include <cwchar>
#include <string>

int wmain(int argc, wchar_t** argv) {
    bool full = argc > 1 && wcscmp(argv[1], L"--full") == 0;
    int first = full ? 2 : 1;
    if (argc <= first) {
        fwprintf(stderr, L"usage: kavro_lowlaunch [--full] PROGRAM [ARGS...]\n");
        return 2;
    }
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return 3;
    TOKEN_ELEVATION_TYPE type = TokenElevationTypeDefault;
    DWORD size = 0;
    if (!GetTokenInformation(token, TokenElevationType, &type, sizeof type, &size)) return 3;
    TOKEN_ELEVATION elevation = {};
    if (!GetTokenInformation(token, TokenElevation, &elevation, sizeof elevation, &size)) return 3;
    // The wanted token is this process's own, or the other one of the pair.
    bool own =
        full ? (type == TokenElevationTypeFull || (type == TokenElevationTypeDefault && elevation.TokenIsElevated))
             : type == TokenElevationTypeLimited;
    HANDLE startWith = nullptr;
    if (!own) {
        TOKEN_LINKED_TOKEN linked = {};
        if (type == TokenElevationTypeDefault ||
            !GetTokenInformation(token, TokenLinkedToken, &linked, sizeof linked, &size)) {
            fwprintf(stderr, L"kavro_lowlaunch: this process has no %ls token\n", full ? L"full" : L"limited");
            return 4;
        }
        startWith = linked.LinkedToken;
    }
    CloseHandle(token);

    // Each argument as typed, quoted only where it holds a blank or is empty
    // (cmd.exe takes a quoted "/c" for a command).
    std::wstring commandLine;
    for (int i = first; i < argc; ++i) {
        if (i > first) commandLine += L' ';
        bool quote = !*argv[i] || wcspbrk(argv[i], L" \t");
        if (quote) commandLine += L'"';
        commandLine += argv[i];
        if (quote) commandLine += L'"';
    }
    STARTUPINFOW si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    BOOL started = startWith ? CreateProcessAsUserW(startWith, argv[first], &commandLine[0], nullptr, nullptr, FALSE, 0,
                                                    nullptr, nullptr, &si, &pi)
                             : CreateProcessW(argv[first], &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr,
                                              nullptr, &si, &pi);
    if (!started) return 5;
    WaitForSingleObject(pi.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    if (startWith) CloseHandle(startWith);
    return static_cast<int>(code);
}
