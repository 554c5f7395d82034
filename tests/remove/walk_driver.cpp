// remove_walk_driver all|user DEPTH SIGNALS: removes the product's data of
// every profile (all) or of the current user (user) as the uninstaller
// does, and stops once, at the first entry the walk lists at DEPTH (0: in a
// data folder itself), for the test to change the tree: it writes the
// entry's name into SIGNALS\at.txt, then waits until SIGNALS\go exists.
// Exit code 0 once the walk stopped there and ended, 3 when it met no entry
// at DEPTH, 2 when go never came, 4 for a wrong command line.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

#include "remove/removal.h"

namespace {

struct Stop {
    int depth;
    std::wstring signals;
    bool stopped = false;
    bool released = false;
};

bool WriteName(const std::wstring& path, const wchar_t* name, size_t length) {
    std::string bytes;
    for (size_t i = 0; i < length; ++i) bytes += name[i] < 128 ? static_cast<char>(name[i]) : '?';
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    BOOL ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
    return ok && written == bytes.size();
}

void AtEntry(void* context, const wchar_t* name, size_t length, int depth) {
    auto* stop = static_cast<Stop*>(context);
    if (stop->stopped || depth != stop->depth) return;
    stop->stopped = true;
    if (!WriteName(stop->signals + L"\\at.txt", name, length)) return;
    // The test's change takes a Wine start or two: a generous bound.
    const std::wstring go = stop->signals + L"\\go";
    for (DWORD start = GetTickCount(); GetTickCount() - start < 120000; Sleep(20)) {
        if (GetFileAttributesW(go.c_str()) != INVALID_FILE_ATTRIBUTES) {
            stop->released = true;
            return;
        }
    }
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 4 || (wcscmp(argv[1], L"all") != 0 && wcscmp(argv[1], L"user") != 0)) {
        fwprintf(stderr, L"usage: remove_walk_driver all|user DEPTH SIGNALS\n");
        return 4;
    }
    Stop stop;
    stop.depth = _wtoi(argv[2]);
    stop.signals = argv[3];
    WalkProgress progress = {AtEntry, &stop};
    RemoveAppData(wcscmp(argv[1], L"all") == 0, &progress);
    if (!stop.stopped) return 3;
    return stop.released ? 0 : 2;
}
