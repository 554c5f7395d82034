// remove_probe: looks at the uninstaller from inside the prefix.
//   remove_probe box [CAPTION] -> "HWND<TAB>PID<TAB>BUTTONS<TAB>TEXT" of the open message box
//                                captioned CAPTION ("KAVRO Uninstall" unless given; line
//                                breaks as \n, the default button marked with *), exit 3
//                                when there is none
//   remove_probe pids NAME    -> the ids of the processes whose program file is NAME
//   remove_probe windows CLASS -> the number of top-level windows of that class
//   remove_probe kill PID NAME -> ends process PID if its program file is NAME (exit 0),
//                                else leaves it alone (exit 3): Wine reuses the ids of
//                                ended processes
//   remove_probe cleanup      -> exit 0 when no uninstall's cleanup script is marked as
//                                running, 3 (and the marker's name) while one is
//   remove_probe free FILE    -> exit 0 when FILE opens for reading and deletion with no
//                                sharing: no other process has it open
//   remove_probe short PATH   -> the system's short (8.3) spelling of PATH
//   remove_probe catch PART SECONDS -> "watching", then as soon as a process whose command
//                                line holds PART appears: "PID<TAB>ELEVATED<TAB>COMMAND LINE"
//                                (exit 0); exit 3 when none did within SECONDS
#include <windows.h>
#include <tlhelp32.h>

#include <cstdio>
#include <string>

#include "tests/support/process_peek.h"

// Every "no" of this program: never 1, which is what Wine ends a program
// with that it failed to start (tests/e2e/lib.sh, support_tool).
static const int NO = 3;

static int Box(const wchar_t* caption) {
    HWND box = FindWindowW(L"#32770", caption);
    if (!box) return NO;
    DWORD pid = 0;
    GetWindowThreadProcessId(box, &pid);
    wchar_t text[2048] = {};
    GetDlgItemTextW(box, 0xFFFF, text, 2048);
    std::wstring shown;
    for (const wchar_t* p = text; *p; ++p) {
        if (*p == L'\n') shown += L"\\n";
        else if (*p != L'\r') shown += *p;
    }
    struct {
        int id;
        const wchar_t* name;
    } buttons[] = {{IDOK, L"ok"}, {IDYES, L"yes"}, {IDNO, L"no"}};
    std::wstring present;
    for (auto& b : buttons) {
        HWND button = GetDlgItem(box, b.id);
        if (!button) continue;
        if (!present.empty()) present += L",";
        present += b.name;
        if ((GetWindowLongW(button, GWL_STYLE) & 0xF) == BS_DEFPUSHBUTTON) present += L"*";
    }
    wprintf(L"%p\t%lu\t%ls\t%ls\n", static_cast<void*>(box), pid, present.c_str(), shown.c_str());
    return 0;
}

static int Pids(const wchar_t* name) {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return NO;
    PROCESSENTRY32W entry = {};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry))
        if (lstrcmpiW(entry.szExeFile, name) == 0) wprintf(L"%lu\n", entry.th32ProcessID);
    CloseHandle(snapshot);
    return 0;
}

static int Windows(const wchar_t* windowClass) {
    int count = 0;
    for (HWND w = FindWindowExW(nullptr, nullptr, windowClass, nullptr); w;
         w = FindWindowExW(nullptr, w, windowClass, nullptr))
        ++count;
    wprintf(L"%d\n", count);
    return 0;
}

static int Kill(DWORD pid, const wchar_t* name) {
    // The handle keeps the process, and so its id, from going while it is
    // checked and ended.
    HANDLE process = OpenProcess(PROCESS_TERMINATE | PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE, FALSE, pid);
    if (!process) return NO;
    wchar_t image[MAX_PATH * 2];
    DWORD size = MAX_PATH * 2;
    bool ours = false;
    if (QueryFullProcessImageNameW(process, 0, image, &size)) {
        const wchar_t* file = image;
        for (const wchar_t* p = image; *p; ++p)
            if (*p == L'\\' || *p == L'/') file = p + 1;
        ours = lstrcmpiW(file, name) == 0;
    }
    bool ended = ours && TerminateProcess(process, 9) && WaitForSingleObject(process, 30000) == WAIT_OBJECT_0;
    CloseHandle(process);
    return ended ? 0 : NO;
}

// The names of app/single_setup.cpp (CLEANUP_NAMES), tested as it tests them:
// a marker that opens, or one out of this token's reach, is there.
static int Cleanup() {
    const wchar_t* names[] = {L"Local\\KavroCleanup.{6E1B7C3A-2F4D-4B8E-9A51-0C7D3E9F2A64}",
                              L"Global\\KavroCleanup.{6E1B7C3A-2F4D-4B8E-9A51-0C7D3E9F2A64}"};
    for (const wchar_t* name : names) {
        HANDLE marker = OpenEventW(SYNCHRONIZE, FALSE, name);
        if (marker) CloseHandle(marker);
        if (marker || GetLastError() == ERROR_ACCESS_DENIED) {
            wprintf(L"%ls\n", name);
            return NO;
        }
    }
    return 0;
}

static int Free(const wchar_t* path) {
    HANDLE file = CreateFileW(path, GENERIC_READ | DELETE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return NO;
    CloseHandle(file);
    return 0;
}

// Looks in a tight loop, for a process that may live only a second or two:
// what it was started with is read the moment it is seen.
static int Catch(const wchar_t* part, DWORD seconds) {
    wprintf(L"watching\n");
    fflush(stdout);
    DWORD start = GetTickCount();
    do {
        for (const peek::Seen& seen : peek::ProcessesWhoseCommandLineHolds(part)) {
            HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, seen.id);
            if (!process) continue;
            int elevated = peek::Elevation(process);
            CloseHandle(process);
            wprintf(L"%lu\t%d\t%ls\n", seen.id, elevated, seen.commandLine.c_str());
            return 0;
        }
        Sleep(5);
    } while (GetTickCount() - start < seconds * 1000);
    return NO;
}

static int Short(const wchar_t* path) {
    wchar_t shortPath[MAX_PATH];
    DWORD n = GetShortPathNameW(path, shortPath, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return NO;
    wprintf(L"%ls\n", shortPath);
    return 0;
}

// What a program of another user would do to a cleanup script it can
// reach: open it for writing and put a line of its own first, which writes
// marker. NO when the script cannot be opened for writing.
static int Rewrite(const wchar_t* script, const wchar_t* marker) {
    HANDLE file =
        CreateFileW(script, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        wprintf(L"not opened for writing: error %lu\n", GetLastError());
        return NO;
    }
    std::string bytes(65536, '\0');
    DWORD n = 0;
    ReadFile(file, &bytes[0], static_cast<DWORD>(bytes.size()), &n, nullptr);
    bytes.resize(n);
    char line[MAX_PATH * 3];
    WideCharToMultiByte(CP_OEMCP, 0, marker, -1, line, sizeof line, nullptr, nullptr);
    bytes = std::string("@echo off\r\necho rewritten>\"") + line + "\"\r\n" + bytes;
    SetFilePointer(file, 0, nullptr, FILE_BEGIN);
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
    wprintf(L"rewritten\n");
    return 0;
}

int wmain(int argc, wchar_t** argv) {
    if ((argc == 2 || argc == 3) && std::wstring(argv[1]) == L"box")
        return Box(argc == 3 ? argv[2] : L"KAVRO Uninstall");
    if (argc == 3 && std::wstring(argv[1]) == L"pids") return Pids(argv[2]);
    if (argc == 3 && std::wstring(argv[1]) == L"windows") return Windows(argv[2]);
    if (argc == 4 && std::wstring(argv[1]) == L"kill") return Kill(wcstoul(argv[2], nullptr, 10), argv[3]);
    if (argc == 2 && std::wstring(argv[1]) == L"cleanup") return Cleanup();
    if (argc == 3 && std::wstring(argv[1]) == L"free") return Free(argv[2]);
    if (argc == 3 && std::wstring(argv[1]) == L"short") return Short(argv[2]);
    if (argc == 4 && std::wstring(argv[1]) == L"catch") return Catch(argv[2], wcstoul(argv[3], nullptr, 10));
    if (argc == 4 && std::wstring(argv[1]) == L"rewrite") return Rewrite(argv[2], argv[3]);
    fwprintf(stderr,
             L"usage: remove_probe box [CAPTION] | pids NAME | windows CLASS | kill PID NAME | cleanup"
             L" | free FILE | catch PART SECONDS | short PATH | rewrite SCRIPT MARKER\n");
    return 2;
}
