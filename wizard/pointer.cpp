#include <windows.h>
#include <shlobj.h>

#include "app/setup.h"
#include "app/state.h"
#include "app/strings.h"
#include "wizard/folder_name.h"
#include "wizard/layout.h"
#include "wizard/wizard.h"

static POINT PointFrom(LPARAM lParam) {
    return {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
}

static int ClientWidth(HWND window) {
    RECT client;
    GetClientRect(window, &client);
    return client.right;
}

static void InvalidateTitle(HWND window) {
    RECT title = {0, 0, ClientWidth(window), TITLE_HEIGHT};
    InvalidateRect(window, &title, FALSE);
}

static void InvalidateContent(HWND window) {
    RECT client;
    GetClientRect(window, &client);
    RECT band = {0, TITLE_HEIGHT, client.right, client.bottom - FOOTER_HEIGHT};
    InvalidateRect(window, &band, FALSE);
}

void OnMouseMove(HWND window, LPARAM lParam) {
    POINT p = PointFrom(lParam);
    int W = ClientWidth(window);
    TitleButton title = TitleButtonAt(p.x, p.y, W);
    OptionRow row = PointerRow(g_state.currentPage, g_state.installSucceeded, p.x, p.y);
    bool browse = PointerOverBrowse(g_state.currentPage, p.x, p.y, W);
    if (title != g_state.titleHover) {
        g_state.titleHover = title;
        InvalidateTitle(window);
    }
    if (row != g_state.hoveredOptionRow || browse != g_state.browseHover) {
        g_state.hoveredOptionRow = row;
        g_state.browseHover = browse;
        InvalidateContent(window);
    }
    if (!g_state.mouseTracked) {
        TRACKMOUSEEVENT track = {sizeof track, TME_LEAVE, window, 0};
        TrackMouseEvent(&track);
        g_state.mouseTracked = true;
    }
}

void OnMouseLeave(HWND window) {
    g_state.mouseTracked = false;
    if (g_state.titleHover != TITLE_NONE) {
        g_state.titleHover = TITLE_NONE;
        InvalidateTitle(window);
    }
    if (g_state.hoveredOptionRow != ROW_NONE || g_state.browseHover) {
        g_state.hoveredOptionRow = ROW_NONE;
        g_state.browseHover = false;
        InvalidateContent(window);
    }
}

static void ToggleFromPointer(HWND window, bool* option, FocusId focus) {
    *option = !*option;
    g_state.focusId = focus;
    SetFocus(window);
    InvalidateRect(window, nullptr, FALSE);
}

void OnLeftButtonDown(HWND window, LPARAM lParam) {
    POINT p = PointFrom(lParam);
    int W = ClientWidth(window);
    TitleButton title = TitleButtonAt(p.x, p.y, W);
    if (title != TITLE_NONE) {
        g_state.titlePressed = title;
        SetCapture(window);
        InvalidateTitle(window);
        return;
    }
    if (g_state.currentPage == PAGE_OPTIONS) {
        if (InBrowseZone(p.x, p.y, W)) {
            g_state.browsePressed = true;
            g_state.focusId = FOCUS_BROWSE;
            SetFocus(window);
            SetCapture(window);
            InvalidateRect(window, nullptr, FALSE);
            return;
        }
        switch (OptionsRowAt(p.x, p.y)) {
        case ROW_DESKTOP_ICON: ToggleFromPointer(window, &g_state.desktopIcon, FOCUS_DESKTOP_ICON); break;
        case ROW_START_MENU: ToggleFromPointer(window, &g_state.startMenuEntry, FOCUS_START_MENU); break;
        case ROW_STARTUP: ToggleFromPointer(window, &g_state.runAtStartup, FOCUS_STARTUP); break;
        default: break;
        }
        return;
    }
    if (g_state.currentPage == PAGE_FINISHED && g_state.installSucceeded && InLaunchNowZone(p.x, p.y))
        ToggleFromPointer(window, &g_state.launchAfterFinish, FOCUS_LAUNCH_NOW);
}

void OnLeftButtonUp(HWND window, LPARAM lParam) {
    POINT p = PointFrom(lParam);
    int W = ClientWidth(window);
    if (g_state.titlePressed != TITLE_NONE) {
        TitleButton pressed = g_state.titlePressed;
        TitleButton under = TitleButtonAt(p.x, p.y, W);
        g_state.titlePressed = TITLE_NONE;
        ReleaseCapture();
        InvalidateTitle(window);
        if (under == pressed) {
            if (pressed == TITLE_MINIMIZE)
                ShowWindow(window, SW_MINIMIZE);
            else
                SendMessageW(window, WM_CLOSE, 0, 0);
        }
    } else if (g_state.browsePressed) {
        g_state.browsePressed = false;
        ReleaseCapture();
        InvalidateContent(window);
        if (g_state.currentPage == PAGE_OPTIONS && InBrowseZone(p.x, p.y, W)) BrowseForFolder(window);
    }
}

void BrowseForFolder(HWND owner) {
    BROWSEINFOW info = {};
    info.hwndOwner = owner;
    info.lpszTitle = UiText(STR_BROWSE_TITLE);
    info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
    PIDLIST_ABSOLUTE item = SHBrowseForFolderW(&info);
    if (!item) return;
    wchar_t path[260];
    // A folder that cannot take the product's own sub-folder is not used.
    if (SHGetPathFromIDListW(item, path) && AppendProductFolder(path, 260)) SetWindowTextW(g_state.folderEdit, path);
    CoTaskMemFree(item);
}
