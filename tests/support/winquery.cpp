// kavro_winquery: looks at top-level windows and processes from inside the
// prefix, for the end-to-end tests.
//   kavro_winquery find CLASS      -> "HWND PID X Y W H VISIBLE TITLE", exit 3 if none
//   kavro_winquery close CLASS     -> posts WM_CLOSE to the window, exit 3 if none
//   kavro_winquery proc PID        -> "ELEVATED<TAB>COMMAND LINE" of the process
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

int wmain(int argc, wchar_t** argv) {
    if (argc == 3 && std::wstring(argv[1]) == L"find") return Find(argv[2], false);
    if (argc == 3 && std::wstring(argv[1]) == L"close") return Find(argv[2], true);
    if (argc == 3 && std::wstring(argv[1]) == L"proc") return Proc(wcstoul(argv[2], nullptr, 10));
    fwprintf(stderr, L"usage: kavro_winquery find|close CLASS | proc PID\n");
    return 2;
}
