// remove_probe: looks at the uninstaller from inside the prefix.
//   remove_probe box [CAPTION] -> "HWND<TAB>PID<TAB>BUTTONS<TAB>TEXT" of the open message box
//                                captioned CAPTION ("KAVRO Uninstall" unless given; line
//                                breaks as \n, the default button marked with *), exit 1
//                                when there is none
//   remove_probe pids NAME    -> the ids of the processes whose program file is NAME
//   remove_probe windows CLASS -> the number of top-level windows of that class
#include <windows.h>
#include <tlhelp32.h>

#include <cstdio>
#include <string>

static int Box(const wchar_t* caption) {
    HWND box = FindWindowW(L"#32770", caption);
    if (!box) return 1;
    DWORD pid = 0;
    GetWindowThreadProcessId(box, &pid);
    wchar_t text[2048] = {};
    GetDlgItemTextW(box, 0xFFFF, text, 2048);
    std::wstring shown;
    for (const wchar_t* p = text; *p; ++p) {
        if (*p == L'\n') shown += L"\\n";
        else if (*p != L'\r') shown += *p;
    }
    struct { int id; const wchar_t* name; } buttons[] = {{IDOK, L"ok"}, {IDYES, L"yes"}, {IDNO, L"no"}};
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
    if (snapshot == INVALID_HANDLE_VALUE) return 1;
    PROCESSENTRY32W entry = {};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry))
        if (lstrcmpiW(entry.szExeFile, name) == 0) wprintf(L"%lu\n", entry.th32ProcessID);
    CloseHandle(snapshot);
    return 0;
}

static int Windows(const wchar_t* windowClass) {
    int count = 0;
    for (HWND w = FindWindowExW(nullptr, nullptr, windowClass, nullptr); w; w = FindWindowExW(nullptr, w, windowClass, nullptr))
        ++count;
    wprintf(L"%d\n", count);
    return 0;
}

int wmain(int argc, wchar_t** argv) {
    if ((argc == 2 || argc == 3) && std::wstring(argv[1]) == L"box") return Box(argc == 3 ? argv[2] : L"KAVRO Uninstall");
    if (argc == 3 && std::wstring(argv[1]) == L"pids") return Pids(argv[2]);
    if (argc == 3 && std::wstring(argv[1]) == L"windows") return Windows(argv[2]);
    fwprintf(stderr, L"usage: remove_probe box [CAPTION] | pids NAME | windows CLASS\n");
    return 2;
}
