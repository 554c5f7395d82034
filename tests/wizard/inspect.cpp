// kavro_inspect: what the wizard window shows, from inside the prefix.
//   kavro_inspect           the window, its child controls, the focus and any
//                           message box or dialog of the wizard's process:
//     window  HWND  X Y W H  VISIBLE ENABLED  TITLE
//     child   CLASS ID VISIBLE ENABLED X Y W H TEXT   (client coordinates)
//     item    ID INDEX SELECTED TEXT                  (list box items)
//     focus   ID | main | none | CLASS                (GetGUIThreadInfo)
//     dialog  CAPTION TEXT BUTTONS                    (top-level dialogs)
//   kavro_inspect close     posts WM_CLOSE to the wizard window
//   kavro_inspect kill      ends the wizard's process (cleanup after a failure)
//   kavro_inspect size W H  asks the window to take that size (it must refuse)
// Fields are separated by tabs; exit code 3 when there is no wizard window
// or an action failed (never 1, which is what Wine ends a program with that
// it failed to start: tests/e2e/lib.sh, support_tool).
#include <windows.h>

#include <cstdarg>
#include <cstdio>
#include <string>

// WM_GETTEXT rather than GetWindowTextW: across processes the latter reads
// only the stored caption, not an edit control's content.
static std::wstring Text(HWND w) {
    wchar_t buffer[512] = {};
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(w, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(buffer), SMTO_ABORTIFHUNG, 2000, &ignored);
    std::wstring out;
    for (const wchar_t* p = buffer; *p; ++p) {
        if (*p == L'\r') continue;
        if (*p == L'\n') out += L"\\n";
        else if (*p == L'\t') out += L' ';
        else out += *p;
    }
    return out;
}

static std::wstring ClassOf(HWND w) {
    wchar_t cls[64] = {};
    GetClassNameW(w, cls, 64);
    return cls;
}

// Output in UTF-8, whatever the console's code page.
static void Print(const wchar_t* format, ...) {
    wchar_t line[2048];
    va_list args;
    va_start(args, format);
    _vsnwprintf(line, 2047, format, args);
    va_end(args);
    line[2047] = 0;
    char bytes[8192];
    int n = WideCharToMultiByte(CP_UTF8, 0, line, -1, bytes, sizeof bytes, nullptr, nullptr);
    if (n > 1) fwrite(bytes, 1, n - 1, stdout);
}

static HWND g_wizard;
static DWORD g_pid;

static BOOL CALLBACK PrintChild(HWND child, LPARAM) {
    if (GetParent(child) != g_wizard) return TRUE;
    RECT r;
    GetWindowRect(child, &r);
    MapWindowPoints(nullptr, g_wizard, reinterpret_cast<POINT*>(&r), 2);
    int id = GetDlgCtrlID(child);
    Print(L"child\t%ls\t%d\t%d\t%d\t%ld\t%ld\t%ld\t%ld\t%ls\n", ClassOf(child).c_str(), id,
          IsWindowVisible(child) ? 1 : 0, IsWindowEnabled(child) ? 1 : 0, r.left, r.top, r.right - r.left,
          r.bottom - r.top, Text(child).c_str());
    if (ClassOf(child) == L"ListBox") {
        LRESULT count = SendMessageW(child, LB_GETCOUNT, 0, 0);
        LRESULT selected = SendMessageW(child, LB_GETCURSEL, 0, 0);
        for (LRESULT i = 0; i < count && i < 16; ++i) {
            wchar_t item[128] = {};
            if (SendMessageW(child, LB_GETTEXTLEN, i, 0) < 128) SendMessageW(child, LB_GETTEXT, i, (LPARAM)item);
            Print(L"item\t%d\t%d\t%d\t%ls\n", id, static_cast<int>(i), i == selected ? 1 : 0, item);
        }
    }
    return TRUE;
}

static BOOL CALLBACK PrintDialogPart(HWND child, LPARAM parts) {
    std::wstring* out = reinterpret_cast<std::wstring*>(parts);
    std::wstring cls = ClassOf(child);
    if (cls == L"Static" && GetDlgCtrlID(child) == 0xFFFF) out[0] += Text(child);
    if (cls == L"Button") out[1] += (out[1].empty() ? L"" : L"|") + Text(child);
    return TRUE;
}

static BOOL CALLBACK PrintDialog(HWND w, LPARAM) {
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    if (pid != g_pid || w == g_wizard || !IsWindowVisible(w)) return TRUE;
    std::wstring parts[2];
    EnumChildWindows(w, PrintDialogPart, reinterpret_cast<LPARAM>(parts));
    Print(L"dialog\t%ls\t%ls\t%ls\t%ls\n", Text(w).c_str(), parts[0].c_str(), parts[1].c_str(), ClassOf(w).c_str());
    return TRUE;
}

int wmain(int argc, wchar_t** argv) {
    g_wizard = FindWindowW(L"KavroInstallerWnd", nullptr);
    if (!g_wizard) return 3;
    if (argc == 2 && std::wstring(argv[1]) == L"close") return PostMessageW(g_wizard, WM_CLOSE, 0, 0) ? 0 : 3;

    DWORD thread = GetWindowThreadProcessId(g_wizard, &g_pid);
    if (argc == 4 && std::wstring(argv[1]) == L"size")
        return SetWindowPos(g_wizard, nullptr, 0, 0, _wtoi(argv[2]), _wtoi(argv[3]),
                            SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE)
                   ? 0
                   : 3;
    if (argc == 2 && std::wstring(argv[1]) == L"kill") {
        HANDLE process = OpenProcess(PROCESS_TERMINATE, FALSE, g_pid);
        BOOL ended = process && TerminateProcess(process, 9);
        if (process) CloseHandle(process);
        return ended ? 0 : 3;
    }
    RECT r;
    GetWindowRect(g_wizard, &r);
    Print(L"window\t%p\t%ld\t%ld\t%ld\t%ld\t%d\t%d\t%ls\n", static_cast<void*>(g_wizard), r.left, r.top,
          r.right - r.left, r.bottom - r.top, IsWindowVisible(g_wizard) ? 1 : 0, IsWindowEnabled(g_wizard) ? 1 : 0,
          Text(g_wizard).c_str());
    EnumChildWindows(g_wizard, PrintChild, 0);

    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    std::wstring focus = L"none";
    if (GetGUIThreadInfo(thread, &info) && info.hwndFocus) {
        if (info.hwndFocus == g_wizard) focus = L"main";
        else if (GetParent(info.hwndFocus) == g_wizard) focus = std::to_wstring(GetDlgCtrlID(info.hwndFocus));
        else focus = ClassOf(info.hwndFocus);
    }
    Print(L"focus\t%ls\n", focus.c_str());
    EnumWindows(PrintDialog, 0);
    return 0;
}
