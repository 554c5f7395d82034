// Helpers of the removal component tests: the stand-in program, processes
// started from a scratch folder, and waits with a bound.
#pragma once

#include <windows.h>
#include <shlobj.h>

#include <chrono>
#include <string>
#include <vector>

#include "tests/support/scratch.h"

// Folder of the running test program.
inline std::wstring TestProgramFolder() {
    wchar_t path[MAX_PATH];
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring p = path;
    return p.substr(0, p.find_last_of(L'\\'));
}

// Copies remove_fake_product.exe (built beside the tests) to path.
inline bool PlaceFakeProduct(const std::wstring& path) {
    std::wstring folder = path.substr(0, path.find_last_of(L'\\'));
    SHCreateDirectoryExW(nullptr, folder.c_str(), nullptr);
    return CopyFileW((TestProgramFolder() + L"\\remove_fake_product.exe").c_str(), path.c_str(), FALSE) != FALSE;
}

inline bool WriteBytesTo(const std::wstring& path, const std::string& bytes) {
    HANDLE f = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE) return false;
    DWORD n = 0;
    BOOL ok = WriteFile(f, bytes.data(), static_cast<DWORD>(bytes.size()), &n, nullptr);
    CloseHandle(f);
    return ok && n == bytes.size();
}

// The record an installation keeps: the header, whether it made the
// folder, the hive of the Path entry it added ("machine", "user" or
// "none"), then entries, lines of "file NAME" or "folder NAME" ended by CR
// LF, and the end line that counts them.
inline bool WriteFakeRecord(const std::wstring& folder, const std::string& entries, const char* path = "none",
                            bool created = true) {
    size_t count = 0;
    for (size_t at = 0; at < entries.size();) {
        if (entries.compare(at, 5, "file ") == 0 || entries.compare(at, 7, "folder ") == 0) ++count;
        size_t next = entries.find('\n', at);
        if (next == std::string::npos) break;
        at = next + 1;
    }
    return WriteBytesTo(folder + L"\\install-record.txt", std::string("KAVRO install record 2\r\nfolder-created ") +
                                                              (created ? "yes" : "no") + "\r\npath " + path + "\r\n" +
                                                              entries + "end " + std::to_string(count) + "\r\n");
}

// What an older build left that makes a registered folder an installation:
// the stand-in as kavro.exe and the language file, and no record.
inline bool PlaceRecordlessInstallation(const std::wstring& folder) {
    return PlaceFakeProduct(folder + L"\\kavro.exe") && WriteBytesTo(folder + L"\\install-lang.txt", "en");
}

// What an installation leaves: the stand-in as kavro.exe, the language
// file, and the record of both, of uninstall.exe and of moreEntries
// (record lines, see WriteFakeRecord).
inline bool PlaceFakeInstallation(const std::wstring& folder, const std::string& moreEntries = "",
                                  const char* path = "none") {
    return PlaceRecordlessInstallation(folder) &&
           WriteFakeRecord(folder,
                           "file kavro.exe\r\n" + moreEntries +
                               "file uninstall.exe\r\nfile install-lang.txt\r\nfile install-record.txt\r\n",
                           path);
}

// Polls condition every 20 ms until it holds or limitMs passes.
template <typename Condition>
bool WaitUntil(Condition condition, int limitMs) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    for (;;) {
        if (condition()) return true;
        if (std::chrono::steady_clock::now() > deadline) return false;
        Sleep(20);
    }
}

// True when a top-level window (shown or not) belongs to the process.
inline bool ProcessHasWindow(DWORD processId) {
    struct Search {
        DWORD pid;
        bool found;
    } search = {processId, false};
    EnumWindows(
        [](HWND w, LPARAM p) -> BOOL {
            auto* s = reinterpret_cast<Search*>(p);
            DWORD owner = 0;
            GetWindowThreadProcessId(w, &owner);
            if (owner == s->pid) s->found = true;
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// A process started from its C:\ path; ended by the test if still running.
struct RunningProgram {
    PROCESS_INFORMATION info = {};
    DWORD startError = 0;  // GetLastError of a start that failed, for the test's message
    bool Start(const std::wstring& path, const std::wstring& arguments = L"") {
        std::wstring commandLine = L"\"" + path + L"\"" + (arguments.empty() ? L"" : L" " + arguments);
        STARTUPINFOW startup = {};
        startup.cb = sizeof startup;
        if (CreateProcessW(path.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                           &info))
            return true;
        startError = GetLastError();
        return false;
    }
    bool Running() const { return WaitForSingleObject(info.hProcess, 0) == WAIT_TIMEOUT; }
    // The exit code once ended within limitMs, or -1.
    long ExitCode(int limitMs = 5000) const {
        if (WaitForSingleObject(info.hProcess, limitMs) != WAIT_OBJECT_0) return -1;
        DWORD code = 0;
        GetExitCodeProcess(info.hProcess, &code);
        return static_cast<long>(code);
    }
    bool HasWindow() const { return ProcessHasWindow(info.dwProcessId); }
    // True once the system reports the image path the test expects.
    bool ImageKnown() const {
        wchar_t image[MAX_PATH];
        DWORD size = MAX_PATH;
        return QueryFullProcessImageNameW(info.hProcess, 0, image, &size) != FALSE;
    }
    ~RunningProgram() {
        if (!info.hProcess) return;
        if (Running()) {
            TerminateProcess(info.hProcess, 99);
            WaitForSingleObject(info.hProcess, 3000);
        }
        CloseHandle(info.hThread);
        CloseHandle(info.hProcess);
    }
};

inline bool Exists(const std::wstring& path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

inline std::string Narrow(const std::wstring& s) {
    std::string out;
    for (wchar_t c : s) out += (c < 128) ? static_cast<char>(c) : '?';
    return out;
}

// The cleanup scripts in this process's temporary folder: each in a private
// folder of its uninstaller's (kavro-*), named kavro_cleanup.bat.
inline std::vector<std::wstring> CleanupScriptsInTemp() {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    std::vector<std::wstring> scripts;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((std::wstring(temp) + L"kavro-*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return scripts;
    do {
        std::wstring script = std::wstring(temp) + found.cFileName + L"\\kavro_cleanup.bat";
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && Exists(script)) scripts.push_back(script);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return scripts;
}
