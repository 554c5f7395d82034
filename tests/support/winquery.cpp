// kavro_winquery: looks at top-level windows and processes from inside the
// prefix, for the end-to-end tests.
//   kavro_winquery find CLASS      -> "HWND PID X Y W H VISIBLE TITLE", exit 3 if none
//   kavro_winquery close CLASS     -> posts WM_CLOSE to the window, exit 3 if none
//   kavro_winquery proc PID        -> "ELEVATED<TAB>COMMAND LINE" of the process
//   kavro_winquery temp            -> the temporary folder, as GetTempPathW gives it to
//                                     the setup program, without the final backslash
//   kavro_winquery token           -> "full", "limited" or "default": the token Wine starts
//                                     a program from Linux with (its own)
#include <windows.h>

#include <cstdio>
#include <string>

#include "process_peek.h"

// Every "no" of this program: never 1, which is what Wine ends a program
// with that it failed to start (tests/e2e/lib.sh, support_tool).
static const int NO = 3;

static int Find(const wchar_t* cls, bool close) {
    HWND w = FindWindowW(cls, nullptr);
    if (!w) return NO;
    if (close) return PostMessageW(w, WM_CLOSE, 0, 0) ? 0 : NO;
    RECT r;
    GetWindowRect(w, &r);
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    wchar_t title[256] = {};
    GetWindowTextW(w, title, 256);
    wprintf(L"%p %lu %ld %ld %ld %ld %d %ls\n", static_cast<void*>(w), pid, r.left, r.top, r.right - r.left,
            r.bottom - r.top, IsWindowVisible(w) ? 1 : 0, title);
    return 0;
}

static int Proc(DWORD pid) {
    HANDLE p = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, pid);
    if (!p) return NO;
    int elevated = peek::Elevation(p);
    std::wstring commandLine = peek::ParameterText(p, peek::PARAMETERS_COMMAND_LINE);
    CloseHandle(p);
    wprintf(L"%d\t%ls\n", elevated, commandLine.c_str());
    return 0;
}

static int Temp() {
    wchar_t path[MAX_PATH + 1] = {};
    DWORD n = GetTempPathW(MAX_PATH + 1, path);
    if (n == 0 || n > MAX_PATH) return NO;
    if (path[n - 1] == L'\\') path[n - 1] = 0;
    wprintf(L"%ls\n", path);
    return 0;
}

static int Token() {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return NO;
    TOKEN_ELEVATION_TYPE type = TokenElevationTypeDefault;
    DWORD size = 0;
    BOOL known = GetTokenInformation(token, TokenElevationType, &type, sizeof type, &size);
    CloseHandle(token);
    if (!known) return NO;
    wprintf(L"%ls\n", type == TokenElevationTypeFull      ? L"full"
                      : type == TokenElevationTypeLimited ? L"limited"
                                                          : L"default");
    return 0;
}

int wmain(int argc, wchar_t** argv) {
    if (argc == 3 && std::wstring(argv[1]) == L"find") return Find(argv[2], false);
    if (argc == 3 && std::wstring(argv[1]) == L"close") return Find(argv[2], true);
    if (argc == 3 && std::wstring(argv[1]) == L"proc") return Proc(wcstoul(argv[2], nullptr, 10));
    if (argc == 2 && std::wstring(argv[1]) == L"temp") return Temp();
    if (argc == 2 && std::wstring(argv[1]) == L"token") return Token();
    fwprintf(stderr, L"usage: kavro_winquery find|close CLASS | proc PID | temp | token\n");
    return 2;
}
