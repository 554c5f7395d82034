/*
 * Turns mouse messages into the hover and pressed state in g_state.pointer, which the painting
 * reads, and into actions. Moves, presses and releases are matched to a drawn element by TargetAt.
 * Title buttons and Browse act on release, provided the pointer is still on the element that was
 * pressed; a check box acts at once on the press. Changes of hover invalidate just the band they
 * show in, the title bar or the page content.
 */
#include <windows.h>
#include <shlobj.h>

#include "app/language_file.h"
#include "app/state.h"
#include "app/strings.h"
#include "app/text.h"
#include "wizard/folder_name.h"
#include "wizard/layout.h"
#include "wizard/wizard.h"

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

// The drawn button or check box under a client point, from the page's
// element list; null over anything else.
struct PointerTarget {
    TitleButton title = TITLE_NONE;
    OptionRow row = ROW_NONE;
    FocusId focus = FOCUS_NONE;
};

static PointerTarget TargetAt(POINT p) {
    // The list is built anew on each call, so the hit test matches the page as it is now.
    PageElements elements;
    CurrentPageElements(&elements);
    PointerTarget target;
    const PageElement* e = ActiveElementAt(elements, p.x, p.y);
    if (!e) return target;
    target.title = e->titleButton;
    target.row = e->role == ELEMENT_CHECK_BOX ? e->row : ROW_NONE;
    target.focus = e->focus;
    return target;
}

void OnMouseMove(HWND window, POINT p) {
    PointerTarget target = TargetAt(p);
    TitleButton title = target.title;
    OptionRow row = target.row;
    bool browse = target.focus == FOCUS_BROWSE;
    // Compared first because moves arrive in a stream; without the test each of them would cause a
    // repaint.
    if (title != g_state.pointer.titleHover) {
        g_state.pointer.titleHover = title;
        InvalidateTitle(window);
    }
    if (row != g_state.pointer.hoveredOptionRow || browse != g_state.pointer.browseHover) {
        g_state.pointer.hoveredOptionRow = row;
        g_state.pointer.browseHover = browse;
        InvalidateContent(window);
    }
    // Windows drops the tracking request once it has sent WM_MOUSELEAVE. OnMouseLeave therefore
    // clears the flag and the next move asks again.
    if (!g_state.pointer.mouseTracked) {
        TRACKMOUSEEVENT track = {sizeof track, TME_LEAVE, window, 0};
        TrackMouseEvent(&track);
        g_state.pointer.mouseTracked = true;
    }
}

void OnMouseLeave(HWND window) {
    g_state.pointer.mouseTracked = false;
    if (g_state.pointer.titleHover != TITLE_NONE) {
        g_state.pointer.titleHover = TITLE_NONE;
        InvalidateTitle(window);
    }
    if (g_state.pointer.hoveredOptionRow != ROW_NONE || g_state.pointer.browseHover) {
        g_state.pointer.hoveredOptionRow = ROW_NONE;
        g_state.pointer.browseHover = false;
        InvalidateContent(window);
    }
}

void OnLeftButtonDown(HWND window, POINT p) {
    PointerTarget target = TargetAt(p);
    if (target.title != TITLE_NONE) {
        g_state.pointer.titlePressed = target.title;
        // With the capture the release arrives here even when the pointer has left the window, so
        // titlePressed cannot stay set.
        SetCapture(window);
        InvalidateTitle(window);
        return;
    }
    if (target.focus == FOCUS_BROWSE) {
        g_state.pointer.browsePressed = true;
        TakeFocus(FOCUS_BROWSE);
        SetCapture(window);
        return;
    }
    if (target.row != ROW_NONE) {
        TakeFocus(target.focus);
        ToggleOption(target.focus);
    }
}

void OnLeftButtonUp(HWND window, POINT p) {
    PointerTarget target = TargetAt(p);
    if (g_state.pointer.titlePressed != TITLE_NONE) {
        TitleButton pressed = g_state.pointer.titlePressed;
        // The pressed state and the capture are given up before the action, which may take long:
        // WM_CLOSE is sent and handled inside PressTitleButton, and the folder dialog runs a
        // message loop of its own.
        g_state.pointer.titlePressed = TITLE_NONE;
        ReleaseCapture();
        InvalidateTitle(window);
        // Releasing elsewhere cancels the press.
        if (target.title == pressed) PressTitleButton(pressed);
    } else if (g_state.pointer.browsePressed) {
        g_state.pointer.browsePressed = false;
        ReleaseCapture();
        InvalidateContent(window);
        if (target.focus == FOCUS_BROWSE) BrowseForFolder(window);
    }
}

void PressTitleButton(TitleButton button) {
    // Closing goes through WM_CLOSE, so OnCloseRequest decides, as for other ways of closing the
    // window.
    if (button == TITLE_MINIMIZE) ShowWindow(g_state.ui.mainWindow, SW_MINIMIZE);
    else if (button == TITLE_CLOSE) SendMessageW(g_state.ui.mainWindow, WM_CLOSE, 0, 0);
}

void BrowseForFolder(HWND owner) {
    BROWSEINFOW info = {};
    info.hwndOwner = owner;
    info.lpszTitle = UiText(STR_BROWSE_TITLE);
    info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
    JoinComApartment();  // BIF_NEWDIALOGSTYLE needs an apartment
    // Returns when the dialog closes, with null if it was cancelled. Otherwise the item list
    // belongs to this function and is freed with CoTaskMemFree, whether or not its path could be
    // used.
    PIDLIST_ABSOLUTE item = SHBrowseForFolderW(&info);
    if (!item) return;
    wchar_t path[PATH_CAPACITY];
    // A folder that cannot take the product's own sub-folder is not used.
    if (SHGetPathFromIDListW(item, path) && AppendProductFolder(path)) SetWindowTextW(g_state.ui.folderEdit, path);
    CoTaskMemFree(item);
}
