// remove_probe: looks at the uninstaller from inside the prefix.
//   remove_probe box          -> "HWND<TAB>PID<TAB>BUTTONS<TAB>TEXT" of the open "KAVRO Uninstall"
//                                message box (line breaks as \n, the default button
//                                marked with *), exit 1 when there is none
//   remove_probe pids NAME    -> the ids of the processes whose program file is NAME
#include <windows.h>
#include <tlhelp32.h>

#include <cstdio>
#include <string>

static int Box() {
    HWND box = FindWindowW(L"#32770", L"KAVRO Uninstall");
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

int wmain(int argc, wchar_t** argv) {
    if (argc == 2 && std::wstring(argv[1]) == L"box") return Box();
    if (argc == 3 && std::wstring(argv[1]) == L"pids") return Pids(argv[2]);
    fwprintf(stderr, L"usage: remove_probe box | pids NAME\n");
    return 2;
}
