// kavro_winquery: looks at top-level windows and processes from inside the
// prefix, for the end-to-end tests.
//   kavro_winquery find CLASS      -> "HWND PID X Y W H VISIBLE TITLE", exit 1 if none
//   kavro_winquery close CLASS     -> posts WM_CLOSE to the window, exit 1 if none
//   kavro_winquery proc PID        -> "ELEVATED<TAB>COMMAND LINE" of the process
#include <windows.h>
#include <winternl.h>

#include <cstdio>
#include <string>

static int Find(const wchar_t* cls, bool close) {
    HWND w = FindWindowW(cls, nullptr);
    if (!w) return 1;
    if (close) return PostMessageW(w, WM_CLOSE, 0, 0) ? 0 : 1;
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

typedef NTSTATUS(NTAPI* QueryInfo)(HANDLE, PROCESSINFOCLASS, PVOID, ULONG, PULONG);

static int Proc(DWORD pid) {
    HANDLE p = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, pid);
    if (!p) return 1;
    int elevated = -1;
    HANDLE token;
    if (OpenProcessToken(p, TOKEN_QUERY, &token)) {
        TOKEN_ELEVATION e = {};
        DWORD n = 0;
        if (GetTokenInformation(token, TokenElevation, &e, sizeof e, &n)) elevated = e.TokenIsElevated ? 1 : 0;
        CloseHandle(token);
    }
    std::wstring commandLine;
    auto query = reinterpret_cast<QueryInfo>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQueryInformationProcess")));
    PROCESS_BASIC_INFORMATION info = {};
    PEB peb = {};
    RTL_USER_PROCESS_PARAMETERS params = {};
    if (query && query(p, ProcessBasicInformation, &info, sizeof info, nullptr) == 0 &&
        ReadProcessMemory(p, info.PebBaseAddress, &peb, sizeof peb, nullptr) &&
        ReadProcessMemory(p, peb.ProcessParameters, &params, sizeof params, nullptr)) {
        commandLine.resize(params.CommandLine.Length / sizeof(wchar_t));
        ReadProcessMemory(p, params.CommandLine.Buffer, &commandLine[0], params.CommandLine.Length, nullptr);
    }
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
