// What another process was started with, read from its process parameters:
// its command line and its current folder. The tests check through these how
// the product starts a program, where Wine cannot show what it would change
// on Windows (a folder kept in use, a token passed on).
#pragma once

#include <windows.h>
#include <tlhelp32.h>

#include <string>
#include <vector>

namespace peek {

// Offsets in the 64-bit process environment block and its parameters.
const size_t PEB_PROCESS_PARAMETERS = 0x20;
const size_t PARAMETERS_CURRENT_FOLDER = 0x38;
const size_t PARAMETERS_COMMAND_LINE = 0x70;

struct BasicInformation {
    LONG_PTR exitStatus;
    void* peb;
    ULONG_PTR affinity, priority, id, parentId;
};
struct Counted {
    USHORT length, maximum;
    ULONG pad;
    wchar_t* buffer;
};

inline bool Read(HANDLE process, const void* at, void* out, size_t size) {
    SIZE_T n = 0;
    return ReadProcessMemory(process, at, out, size, &n) && n == size;
}

// The counted string at offset of the process parameters, or "" when unreadable.
inline std::wstring ParameterText(HANDLE process, size_t offset) {
    using Query = LONG(WINAPI*)(HANDLE, int, void*, ULONG, ULONG*);
    auto query = reinterpret_cast<Query>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQueryInformationProcess")));
    BasicInformation basic = {};
    if (!query || query(process, 0, &basic, sizeof basic, nullptr) != 0) return L"";
    char* parameters = nullptr;
    Counted text = {};
    if (!Read(process, static_cast<char*>(basic.peb) + PEB_PROCESS_PARAMETERS, &parameters, sizeof parameters) ||
        !Read(process, parameters + offset, &text, sizeof text) || !text.buffer)
        return L"";
    std::wstring out(text.length / sizeof(wchar_t), L'\0');
    if (!out.empty() && !Read(process, text.buffer, &out[0], text.length)) return L"";
    return out;
}

// 1 when the process runs with a full (elevated) token, 0 when not, -1 when
// its token cannot be read.
inline int Elevation(HANDLE process) {
    HANDLE token;
    if (!OpenProcessToken(process, TOKEN_QUERY, &token)) return -1;
    TOKEN_ELEVATION e = {};
    DWORD n = 0;
    int elevated = GetTokenInformation(token, TokenElevation, &e, sizeof e, &n) ? (e.TokenIsElevated ? 1 : 0) : -1;
    CloseHandle(token);
    return elevated;
}

struct Seen {
    DWORD id, parentId;
    std::wstring commandLine, currentFolder;
};

// Every process (but this one) whose command line holds part, case as given.
inline std::vector<Seen> ProcessesWhoseCommandLineHolds(const std::wstring& part) {
    std::vector<Seen> found;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return found;
    PROCESSENTRY32W entry = {};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry)) {
        if (entry.th32ProcessID == GetCurrentProcessId()) continue;
        HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, entry.th32ProcessID);
        if (!process) continue;
        std::wstring commandLine = ParameterText(process, PARAMETERS_COMMAND_LINE);
        if (commandLine.find(part) != std::wstring::npos)
            found.push_back({entry.th32ProcessID, entry.th32ParentProcessID, commandLine,
                             ParameterText(process, PARAMETERS_CURRENT_FOLDER)});
        CloseHandle(process);
    }
    CloseHandle(snapshot);
    return found;
}

}  // namespace peek
