// The sample KAVRO product: one window titled "KAVRO" that closes on
// WM_CLOSE. On start it writes its settings under %APPDATA%\KAVRO and a cache
// file under %LOCALAPPDATA%\KAVRO, the data folders an uninstall may remove.
#include <windows.h>
#include <shlobj.h>

// Gives up silently at a failed step, so the window still opens when the data cannot be written.
// An existing file is replaced, not appended to.
static void WriteDataFile(int csidl, const wchar_t* fileName, const char* content) {
    wchar_t base[MAX_PATH];
    if (FAILED(SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, base))) return;
    // base\KAVRO\fileName must fit, terminator included.
    if (lstrlenW(base) + 6 + 1 + lstrlenW(fileName) + 1 > MAX_PATH) return;
    wchar_t folder[MAX_PATH], path[MAX_PATH];
    // wsprintfW takes no buffer size, so the length check above is what protects both buffers. A
    // base of 20 characters with settings.ini needs 20 + 6 + 1 + 12 + 1 = 40.
    wsprintfW(folder, L"%s\\KAVRO", base);
    wsprintfW(path, L"%s\\%s", folder, fileName);
    // The result is not needed: an existing folder is reported as an error too, and a folder that
    // is really missing makes CreateFileW fail.
    SHCreateDirectoryExW(nullptr, folder, nullptr);
    HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    // lstrlenA leaves out the terminator, so the file holds text only.
    WriteFile(file, content, lstrlenA(content), &written, nullptr);
    CloseHandle(file);
}

static LRESULT CALLBACK ProductWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        // BeginPaint also marks the area as drawn; without it Windows would keep sending WM_PAINT.
        HDC dc = BeginPaint(window, &paint);
        RECT area;
        GetClientRect(window, &area);
        DrawTextW(dc, L"KAVRO is running.", -1, &area, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        EndPaint(window, &paint);
        return 0;
    }
    // DefWindowProcW answers WM_CLOSE by destroying the window, which leads here; the quit message
    // then ends the loop in wWinMain.
    case WM_DESTROY: PostQuitMessage(0); return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int showCommand) {
    WriteDataFile(CSIDL_APPDATA, L"settings.ini", "[kavro]\r\nversion=1.0.0\r\n");
    WriteDataFile(CSIDL_LOCAL_APPDATA, L"cache.bin", "KAVRO cache\r\n");

    WNDCLASSEXW windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = ProductWindowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    // A system colour passed as a class brush has to be its index plus one.
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszClassName = L"KavroProductWnd";
    if (!RegisterClassExW(&windowClass)) return 1;
    HWND window = CreateWindowExW(0, windowClass.lpszClassName, L"KAVRO", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                                  CW_USEDEFAULT, 480, 320, nullptr, nullptr, instance, nullptr);
    if (!window) return 1;
    ShowWindow(window, showCommand);
    UpdateWindow(window);
    MSG message;
    // GetMessageW returns 0 for WM_QUIT and -1 on an error; testing for more than 0 ends the loop
    // on both.
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
