#include <windows.h>

#include "app/state.h"
#include "app/strings.h"
#include "wizard/wizard.h"

static const wchar_t WIZARD_CLASS[] = L"KavroInstallerWnd";
static const int WIZARD_WIDTH = 800;
static const int WIZARD_HEIGHT = 552;
static const int IDI_APP = 102;

void RegisterWizardClass(HINSTANCE instance) {
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof wc;
    wc.style = 0;
    wc.lpfnWndProc = WizardWindowProc;
    wc.hInstance = instance;
    wc.hIcon = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(IDI_APP), IMAGE_ICON, 64, 64, LR_DEFAULTCOLOR));
    wc.hIconSm = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(IDI_APP), IMAGE_ICON, 32, 32, LR_DEFAULTCOLOR));
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = nullptr;
    wc.lpszClassName = WIZARD_CLASS;
    RegisterClassExW(&wc);
}

HWND CreateWizardWindow(HINSTANCE instance) {
    int x = (GetSystemMetrics(SM_CXSCREEN) - WIZARD_WIDTH) / 2;
    int y = (GetSystemMetrics(SM_CYSCREEN) - WIZARD_HEIGHT) / 2;
    const DWORD style = WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
    return CreateWindowExW(0, WIZARD_CLASS, INSTALLER_CAPTION, style, x, y, WIZARD_WIDTH, WIZARD_HEIGHT, nullptr,
                           nullptr, instance, nullptr);
}

void ShowPage(WizardPage page) {
    g_state.currentPage = page;
    InvalidateRect(g_state.mainWindow, nullptr, TRUE);
}

void DefaultInstallFolder() {}

LRESULT CALLBACK WizardWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_NCCALCSIZE:
        if (wParam) return 0;
        break;
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(window, &ps);
        HBRUSH ground = CreateSolidBrush(RGB(0x12, 0x13, 0x15));
        FillRect(dc, &ps.rcPaint, ground);
        DeleteObject(ground);
        EndPaint(window, &ps);
        return 0;
    }
    case WM_CLOSE:
        DestroyWindow(window);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}
