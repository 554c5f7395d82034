// kavro_bench_dialog: drives another installer's dialog from inside the
// prefix, for the benchmark's wizard rounds.
//   kavro_bench_dialog TITLE             the visible buttons of the visible
//                                        top-level window whose title begins
//                                        with TITLE (NSIS adds to it page by
//                                        page), and of its child dialogs:
//     button  ID  ENABLED  CHECKED  TEXT   (tab-separated)
//   kavro_bench_dialog TITLE click TEXT  clicks the visible, enabled button TEXT
//   kavro_bench_dialog TITLE clear TEXT  clears the check box TEXT (a click when checked)
// Exit code 1 when there is no such window or button.
#include <windows.h>

#include <cstdio>
#include <cwchar>

struct Search {
    const wchar_t* text;  // null: list them all
    HWND found;
};

static bool IsButton(HWND w) {
    wchar_t cls[16] = {};
    GetClassNameW(w, cls, 16);
    return _wcsicmp(cls, L"Button") == 0;
}

static BOOL CALLBACK Visit(HWND w, LPARAM data) {
    Search* search = reinterpret_cast<Search*>(data);
    if (!IsButton(w) || !IsWindowVisible(w)) return TRUE;
    wchar_t text[256] = {};
    GetWindowTextW(w, text, 256);
    if (!search->text) {
        LRESULT checked = SendMessageW(w, BM_GETCHECK, 0, 0);
        wprintf(L"button\t%d\t%d\t%d\t%ls\n", GetDlgCtrlID(w), IsWindowEnabled(w) ? 1 : 0,
                checked == BST_CHECKED ? 1 : 0, text);
        return TRUE;
    }
    if (wcscmp(text, search->text) == 0 && IsWindowEnabled(w)) {
        search->found = w;
        return FALSE;
    }
    return TRUE;
}

struct TopSearch {
    const wchar_t* prefix;
    HWND found;
};

static BOOL CALLBACK VisitTop(HWND w, LPARAM data) {
    TopSearch* search = reinterpret_cast<TopSearch*>(data);
    wchar_t title[256] = {};
    if (!IsWindowVisible(w) || !GetWindowTextW(w, title, 256)) return TRUE;
    if (wcsncmp(title, search->prefix, wcslen(search->prefix)) != 0) return TRUE;
    search->found = w;
    return FALSE;
}

int wmain(int argc, wchar_t** argv) {
    if (argc != 2 && argc != 4) {
        fwprintf(stderr, L"usage: kavro_bench_dialog TITLE [click|clear TEXT]\n");
        return 2;
    }
    TopSearch top = {argv[1], nullptr};
    EnumWindows(VisitTop, reinterpret_cast<LPARAM>(&top));
    if (!top.found) return 1;
    Search search = {argc == 4 ? argv[3] : nullptr, nullptr};
    EnumChildWindows(top.found, Visit, reinterpret_cast<LPARAM>(&search));
    if (argc == 2) return 0;
    if (!search.found) return 1;
    bool clear = wcscmp(argv[2], L"clear") == 0;
    if (!clear && wcscmp(argv[2], L"click") != 0) return 2;
    if (clear && SendMessageW(search.found, BM_GETCHECK, 0, 0) != BST_CHECKED) return 0;
    SendMessageW(search.found, BM_CLICK, 0, 0);
    return 0;
}
