#include <windows.h>
#include <tlhelp32.h>

#include "app/text.h"
#include "remove/removal.h"
#include "remove/safety_logic.h"

// The program's image in its long spelling: one started by a short (8.3)
// name still matches the recorded file.
static bool ImagePath(HANDLE process, wchar_t (&image)[PATH_CAPACITY]) {
    DWORD size = PATH_CAPACITY;
    if (!QueryFullProcessImageNameW(process, 0, image, &size)) return false;
    wchar_t longPath[PATH_CAPACITY];
    DWORD n = GetLongPathNameW(image, longPath, PATH_CAPACITY);
    if (n > 0 && n < PATH_CAPACITY) BuildText(image, {longPath});
    return true;
}

bool IsRecordedProcess(HANDLE process, const wchar_t* folder, size_t n, const InstallRecord& record) {
    wchar_t image[PATH_CAPACITY];
    return ImagePath(process, image) && IsRecordedImage(image, folder, n, record);
}

BOOL CALLBACK PostCloseToProcessWindows(HWND window, LPARAM processId) {
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    // Posted, never sent: a hung window must not block the removal.
    if (owner == static_cast<DWORD>(processId)) PostMessageW(window, WM_CLOSE, 0, 0);
    return TRUE;
}

// Calls visit for every process but this one whose image is a file of record
// in folder, with a handle opened with access. A process that cannot be
// opened so is left alone.
static void ForEachRecordedProcess(const wchar_t* folder, size_t n, const InstallRecord& record, DWORD self,
                                   DWORD access, void (*visit)(HANDLE process, DWORD id)) {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return;
    PROCESSENTRY32W entry = {};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry)) {
        if (entry.th32ProcessID == self) continue;
        HANDLE process = OpenProcess(access, FALSE, entry.th32ProcessID);
        if (!process) continue;
        if (IsRecordedProcess(process, folder, n, record)) visit(process, entry.th32ProcessID);
        CloseHandle(process);
    }
    CloseHandle(snapshot);
}

void CloseRunningInstances(const wchar_t* folder, const InstallRecord& record, DWORD graceMs) {
    // A registered location may carry a trailing separator; the images below
    // it must still match.
    size_t n = FolderLengthWithoutSeparator(folder);
    if (n < 3) return;
    DWORD self = GetCurrentProcessId();

    ForEachRecordedProcess(folder, n, record, self, PROCESS_QUERY_LIMITED_INFORMATION,
                           [](HANDLE, DWORD id) { EnumWindows(PostCloseToProcessWindows, static_cast<LPARAM>(id)); });

    // One grace period per call, whether or not anything was asked to close.
    Sleep(graceMs);

    ForEachRecordedProcess(folder, n, record, self, PROCESS_TERMINATE | PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE,
                           [](HANDLE process, DWORD) {
                               TerminateProcess(process, 0);
                               WaitForSingleObject(process, 3000);
                           });
}
