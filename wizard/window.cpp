/*
 * Registers and creates the wizard's window and directs its messages. WizardWindowProc unpacks the
 * parameters and calls a handler here or in another part of the wizard. WM_CREATE makes the fonts,
 * the palette and the two navigation buttons; the controls of single pages are made later, when
 * MakePageControls is first asked for them. Handles, fonts, brushes and the logo live in
 * g_state.ui, and OnDestroy frees the drawing objects before it ends the message loop. COM is
 * joined on first need and left through LeaveComApartment.
 */
#include <windows.h>
#include <dwmapi.h>
#include <gdiplus.h>

#include "app/language_file.h"
#include "app/state.h"
#include "app/strings.h"
#include "wizard/brand_assets.h"
#include "wizard/layout.h"
#include "wizard/subclass.h"
#include "app/palette.h"
#include "wizard/wizard.h"

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

// Used for the creation and, in OnGetMinMaxInfo, as both the smallest and the largest size.
static const int WIZARD_WIDTH = 800;
static const int WIZARD_HEIGHT = 552;
static const int IDI_APP = 102;
// OnAnimationTimer compares the timer id with a literal 1, so a change here must be made there
// too.
static const UINT_PTR ANIMATION_TIMER = 1;

// Loaded without LR_SHARED, so each call gives an icon of its own that the caller must destroy, as
// MakeLogo does, unless a window class keeps it.
static HICON LoadAppIcon(HINSTANCE instance, int size) {
    return static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(IDI_APP), IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
}

void RegisterWizardClass(HINSTANCE instance) {
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof wc;
    wc.style = 0;
    wc.lpfnWndProc = WizardWindowProc;
    wc.hInstance = instance;
    wc.hIcon = LoadAppIcon(instance, 64);
    wc.hIconSm = LoadAppIcon(instance, 32);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    // No background brush: RenderFrame fills the whole client area, and an erase before it would
    // flicker.
    wc.hbrBackground = nullptr;
    wc.lpszClassName = WIZARD_CLASS_NAME;
    RegisterClassExW(&wc);
}

HWND CreateWizardWindow(HINSTANCE instance) {
    // Centres the window on the primary screen: 1920 by 1080 gives x = (1920 - 800) / 2 = 560 and
    // y = (1080 - 552) / 2 = 264.
    int x = (GetSystemMetrics(SM_CXSCREEN) - WIZARD_WIDTH) / 2;
    int y = (GetSystemMetrics(SM_CYSCREEN) - WIZARD_HEIGHT) / 2;
    // WS_CLIPCHILDREN keeps the bitmap copy in PaintWindow from painting over the child controls.
    // WS_VISIBLE is absent, so the window stays hidden until it is shown explicitly.
    const DWORD style = WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
    return CreateWindowExW(0, WIZARD_CLASS_NAME, UiText(STR_INSTALLER_CAPTION), style, x, y, WIZARD_WIDTH,
                           WIZARD_HEIGHT, nullptr, nullptr, instance, nullptr);
}

static HFONT MakeFont(int height, int weight) {
    // A positive height asks for the height of the character cell, not of the letters alone. If
    // Inter is not available, GDI picks another font, guided by FF_SWISS.
    return CreateFontW(height, 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY, FF_SWISS | DEFAULT_PITCH, L"Inter");
}

static HWND MakeChild(HWND parent, const wchar_t* cls, const wchar_t* text, DWORD style, int id) {
    // For a child window the menu parameter carries the control id, which comes back in WM_COMMAND
    // and WM_DRAWITEM. The control starts with no size; Place or LayoutNavButtons gives it one.
    return CreateWindowExW(0, cls, text, style, 0, 0, 0, 0, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                           g_state.ui.instance, nullptr);
}

static SubclassChain s_navButtons = {};

// Adds hover tracking to the navigation buttons and then passes the messages on, so that clicks
// and keys work as in a plain button. CallReplaced must also see WM_NCDESTROY, where it frees the
// button's entry in the table.
static LRESULT CALLBACK NavButtonSubclassProc(HWND button, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    // The owner-drawn button is painted over its old content, so erasing first would flicker.
    case WM_ERASEBKGND: return 1;
    case WM_MOUSEMOVE:
        // Acts on the first move over the button; later moves change nothing. WM_MOUSELEAVE has to
        // be requested again for each visit.
        if (g_state.pointer.hoveredNavButton != button) {
            g_state.pointer.hoveredNavButton = button;
            TRACKMOUSEEVENT track = {sizeof track, TME_LEAVE, button, 0};
            TrackMouseEvent(&track);
            InvalidateRect(button, nullptr, FALSE);
        }
        break;
    case WM_MOUSELEAVE:
        // Checked so that a late leave message cannot clear the hover when the other button has
        // already taken it.
        if (g_state.pointer.hoveredNavButton == button) {
            g_state.pointer.hoveredNavButton = nullptr;
            InvalidateRect(button, nullptr, FALSE);
        }
        break;
    }
    return CallReplaced(&s_navButtons, button, message, wParam, lParam);
}

static void MakeLogo() {
    HICON icon = LoadAppIcon(g_state.ui.instance, 128);
    if (!icon) return;
    GpBitmap* fromIcon = nullptr;
    // The GDI+ bitmap has its own copy of the pixels, so the icon can be destroyed right away,
    // even when the creation failed.
    GdipCreateBitmapFromHICON(icon, &fromIcon);
    DestroyIcon(icon);
    if (!fromIcon) return;
    g_state.ui.logoBitmap = BrightnessToAlpha(fromIcon);
    // This intermediate bitmap is released here; the result of BrightnessToAlpha stays in g_state
    // until OnDestroy.
    GdipDisposeImage(fromIcon);
}

GpBitmap* LogoBitmap() {
    // Set before the attempt, so a logo that cannot be made is tried once and not again on each
    // paint. The callers then receive null and draw nothing.
    if (!g_state.ui.logoTried) {
        g_state.ui.logoTried = true;
        MakeLogo();
    }
    return g_state.ui.logoBitmap;
}

void JoinComApartment() {
    if (g_state.ui.comTried) return;
    g_state.ui.comTried = true;
    // comTried stops repeated attempts, comJoined records whether one succeeded. S_FALSE, for a
    // thread that had already joined, counts as success as well and also needs its CoUninitialize;
    // a failed call must not be balanced, which is why LeaveComApartment looks at comJoined.
    g_state.ui.comJoined = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
}

void LeaveComApartment() {
    if (g_state.ui.comJoined) CoUninitialize();
    g_state.ui.comJoined = false;
    g_state.ui.comTried = false;
}

static void Place(HWND control, const PixelRect& r) {
    // A control that has not been made yet is skipped, so OnSize can pass all page controls
    // whatever pages have been shown.
    if (control) SetWindowPos(control, nullptr, r.x, r.y, r.width, r.height, SWP_NOZORDER | SWP_NOACTIVATE);
}

static HWND MakePageControl(HWND* slot, const wchar_t* cls, const wchar_t* text, DWORD style, int id, HFONT font) {
    *slot = MakeChild(g_state.ui.mainWindow, cls, text, style, id);
    // The slot stays null on failure, so the next MakePageControls call for this control tries
    // again.
    if (!*slot) return nullptr;
    SendMessageW(*slot, WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
    ExposeControl(*slot);
    return *slot;
}

// Makes the requested controls that do not exist yet. A control is kept once made, so a folder
// typed earlier is still there when its page returns. All are created without WS_VISIBLE, and
// showing them is left to the caller.
void MakePageControls(bool license, bool folder, bool languageList) {
    RECT client;
    GetClientRect(g_state.ui.mainWindow, &client);
    // Each is placed once its text is in, as the window's first size placed
    // them: the edit's scroll range comes out the same.
    if (license && !g_state.ui.licenseEdit) {
        // The font before the text: the edit lays its long text out again
        // whenever the font changes, so this way it does so once less.
        g_state.ui.licenseFont = MakeFont(13, 400);
        HWND edit = MakePageControl(&g_state.ui.licenseEdit, L"EDIT", L"",
                                    WS_CHILD | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_READONLY,
                                    ID_LICENSE_TEXT, g_state.ui.licenseFont);
        if (edit) SetWindowTextW(edit, UiText(STR_LICENSE));
        Place(edit, LicenseEditRect(client.right, client.bottom));
    }
    // With the folder proposed when the window was made, or typed since.
    if (folder && !g_state.ui.folderEdit) {
        HWND edit = MakePageControl(&g_state.ui.folderEdit, L"EDIT", g_state.model.installFolder,
                                    WS_CHILD | ES_AUTOHSCROLL, ID_FOLDER_EDIT, g_state.ui.controlFont);
        Place(edit, FolderEditRect(client.right, client.bottom));
    }
    if (languageList && !g_state.ui.languageList) {
        HWND list = MakePageControl(
            &g_state.ui.languageList, L"LISTBOX", L"",
            WS_CHILD | WS_VSCROLL | LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT,
            ID_LANGUAGE_LIST, g_state.ui.controlFont);
        if (list) {
            // The position in the list serves as the language value, as LB_SETCURSEL below shows.
            // The order of the two additions must therefore match the values of LANGUAGE_ENGLISH
            // and LANGUAGE_POLISH, and the list must not get LBS_SORT.
            SendMessageW(list, LB_ADDSTRING, 0,
                         reinterpret_cast<LPARAM>(UiTextFor(STR_LANGUAGE_NAME, LANGUAGE_ENGLISH)));
            SendMessageW(list, LB_ADDSTRING, 0,
                         reinterpret_cast<LPARAM>(UiTextFor(STR_LANGUAGE_NAME, LANGUAGE_POLISH)));
            SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(g_state.model.language), 0);
        }
        Place(list, LanguageListRect(client.right, client.bottom));
    }
}

static void OnCreate(HWND window) {
    // The fonts come first because controls created later are given controlFont, and
    // LayoutNavButtons measures with buttonFont.
    g_state.ui.controlFont = MakeFont(15, 400);
    g_state.ui.buttonFont = MakeFont(15, 600);
    RefreshPalette();

    // The page's own controls come with ShowPage; the folder is proposed now,
    // so that the upgrade's preparation finds it.
    DefaultInstallFolder();
    g_state.ui.nextButton =
        MakeChild(window, L"BUTTON", UiText(STR_INITIAL_NEXT_CAPTION), WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, ID_NEXT);
    // Created without WS_VISIBLE, unlike Next.
    g_state.ui.backButton =
        MakeChild(window, L"BUTTON", UiText(STR_INITIAL_BACK_CAPTION), WS_CHILD | BS_OWNERDRAW, ID_BACK);
    Subclass(&s_navButtons, g_state.ui.nextButton, NavButtonSubclassProc);
    Subclass(&s_navButtons, g_state.ui.backButton, NavButtonSubclassProc);
    ExposeControl(g_state.ui.nextButton);
    ExposeControl(g_state.ui.backButton);

    BOOL dark = TRUE;
    // The result of this and the next two DWM calls is ignored: a Windows version that does not
    // know an attribute returns an error and keeps its usual look.
    DwmSetWindowAttribute(window, 20 /* DWMWA_USE_IMMERSIVE_DARK_MODE */, &dark, sizeof dark);
    DWORD corner = 2; /* DWMWCP_ROUND */
    DwmSetWindowAttribute(window, 33 /* DWMWA_WINDOW_CORNER_PREFERENCE */, &corner, sizeof corner);
    COLORREF border = RGB(0x26, 0x27, 0x2B);
    DwmSetWindowAttribute(window, 34 /* DWMWA_BORDER_COLOR */, &border, sizeof border);
    // The window has no standard frame left, and one pixel of extended frame is enough for DWM to
    // go on drawing the shadow around it.
    MARGINS margins = {1, 1, 1, 1};
    DwmExtendFrameIntoClientArea(window, &margins);

    // 33 ms gives about 30 steps a second. OnAnimationTimer decides whether a tick changes
    // anything.
    SetTimer(window, ANIMATION_TIMER, 33, nullptr);
}

// Measures Next's present caption and derives both button rectangles from its width. It must run
// again after a caption has changed, since resizing is not the only thing that moves the buttons.
void LayoutNavButtons() {
    RECT client;
    GetClientRect(g_state.ui.mainWindow, &client);
    wchar_t caption[80] = {};
    int length = GetWindowTextW(g_state.ui.nextButton, caption, 80);
    SIZE extent = {};
    HDC dc = GetDC(g_state.ui.mainWindow);
    HGDIOBJ old = SelectObject(dc, g_state.ui.buttonFont ? g_state.ui.buttonFont : g_state.ui.controlFont);
    GetTextExtentPoint32W(dc, caption, length, &extent);
    // The font is taken out of the DC before the DC is released, so it can be deleted later.
    SelectObject(dc, old);
    ReleaseDC(g_state.ui.mainWindow, dc);
    PixelRect next, back;
    LayoutNavRects(client.right, client.bottom, extent.cx, &next, &back);
    SetWindowPos(g_state.ui.nextButton, nullptr, next.x, next.y, next.width, next.height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    SetWindowPos(g_state.ui.backButton, nullptr, back.x, back.y, back.width, back.height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

// Windows sends WM_CREATE before the first WM_SIZE, so the navigation buttons exist by now; the
// page controls may still be null, which Place accepts.
static void OnSize(int width, int height) {
    LayoutNavButtons();
    Place(g_state.ui.licenseEdit, LicenseEditRect(width, height));
    Place(g_state.ui.folderEdit, FolderEditRect(width, height));
    Place(g_state.ui.languageList, LanguageListRect(width, height));
}

static void OnDestroy(HWND window) {
    KillTimer(window, ANIMATION_TIMER);
    // Needs GDI+ to be running still, so GDI+ may be shut down only after the window is gone.
    // Clearing logoTried lets a later window load the logo anew.
    if (g_state.ui.logoBitmap) GdipDisposeImage(g_state.ui.logoBitmap);
    g_state.ui.logoBitmap = nullptr;
    g_state.ui.logoTried = false;
    DeleteObject(g_state.ui.panelBrush);
    g_state.ui.panelBrush = nullptr;
    DeleteObject(g_state.ui.fieldBrush);
    g_state.ui.fieldBrush = nullptr;
    HFONT* fonts[] = {&g_state.ui.controlFont, &g_state.ui.licenseFont, &g_state.ui.buttonFont};
    for (HFONT* font : fonts) {
        if (*font) DeleteObject(*font);
        *font = nullptr;
    }
    // Makes GetMessage return 0, which ends the message loop.
    PostQuitMessage(0);
}

static LRESULT OnHitTest(HWND window, POINT p) {
    ScreenToClient(window, &p);
    RECT client;
    GetClientRect(window, &client);
    // HTCAPTION lets Windows drag the window by the drawn title bar. No border codes are returned,
    // so the edges offer no resizing in spite of WS_THICKFRAME.
    return IsCaptionPoint(p.x, p.y, client.right) ? HTCAPTION : HTCLIENT;
}

// High contrast is read anew whenever the system says a setting or a colour
// changed; the child controls are painted again with the window.
static SystemColours ReadSystemColours() {
    SystemColours s;
    s.window = ArgbFromColorref(GetSysColor(COLOR_WINDOW));
    s.windowText = ArgbFromColorref(GetSysColor(COLOR_WINDOWTEXT));
    s.highlight = ArgbFromColorref(GetSysColor(COLOR_HIGHLIGHT));
    s.highlightText = ArgbFromColorref(GetSysColor(COLOR_HIGHLIGHTTEXT));
    s.grayText = ArgbFromColorref(GetSysColor(COLOR_GRAYTEXT));
    s.buttonFace = ArgbFromColorref(GetSysColor(COLOR_BTNFACE));
    s.buttonText = ArgbFromColorref(GetSysColor(COLOR_BTNTEXT));
    return s;
}

static bool HighContrastOn() {
    // Windows requires the size field to be filled in. When the query fails, high contrast counts
    // as off.
    HIGHCONTRASTW hc = {sizeof hc, 0, nullptr};
    return SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof hc, &hc, 0) && (hc.dwFlags & HCF_HIGHCONTRASTON);
}

// Stores the colours and replaces the two GDI brushes made from them, deleting the old pair so
// that repeated changes do not leak.
void ApplyPalette(const Palette& palette) {
    g_state.ui.palette = palette;
    HBRUSH* brushes[] = {&g_state.ui.panelBrush, &g_state.ui.fieldBrush};
    for (HBRUSH* brush : brushes) {
        if (*brush) DeleteObject(*brush);
        *brush = nullptr;
    }
    g_state.ui.panelBrush = CreateSolidBrush(ColorrefFromArgb(palette.controlGround));
    g_state.ui.fieldBrush = CreateSolidBrush(ColorrefFromArgb(palette.field));
    // RDW_ALLCHILDREN makes the child controls repaint too; they then ask for their colours again
    // and receive the new brushes from OnControlColor.
    if (g_state.ui.mainWindow)
        RedrawWindow(g_state.ui.mainWindow, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_FRAME);
}

void RefreshPalette() {
    ApplyPalette(PaletteFor(HighContrastOn(), ReadSystemColours()));
}

// Answers the controls' colour requests. The text background set with SetBkColor has to match the
// returned brush, or the text would stand in boxes of another colour. The brush remains owned by
// g_state.ui, and the control must not delete it.
static LRESULT OnControlColor(HDC dc, HWND control) {
    const Palette& c = g_state.ui.palette;
    SetTextColor(dc, ColorrefFromArgb(c.controlText));
    if (control == g_state.ui.folderEdit) {
        SetBkColor(dc, ColorrefFromArgb(c.field));
        return reinterpret_cast<LRESULT>(g_state.ui.fieldBrush);
    }
    SetBkColor(dc, ColorrefFromArgb(c.controlGround));
    return reinterpret_cast<LRESULT>(g_state.ui.panelBrush);
}

static void OnGetMinMaxInfo(MINMAXINFO* info) {
    // Equal limits fix the size of the window, although its style has a sizing frame.
    info->ptMinTrackSize = {WIZARD_WIDTH, WIZARD_HEIGHT};
    info->ptMaxTrackSize = {WIZARD_WIDTH, WIZARD_HEIGHT};
}

// Every program's broadcast comes here, the install's own Path announcement
// among them: only a high-contrast switch repaints.
static void OnSettingChange(UINT action) {
    if (action == SPI_SETHIGHCONTRAST) RefreshPalette();
}

// The wizard is no dialog: without this the default handling would leave
// the focus on the wizard window after every box or switch. False when the
// default handling is to run.
static bool OnActivate(bool inactive, bool minimized) {
    if (inactive) {
        // Noted while the focus is still inside the window, so that it can be put back by
        // RestoreFocus on the next activation.
        g_state.model.focusId = CurrentFocusId();
        return true;
    }
    if (minimized) return false;
    RestoreFocus();
    return true;
}

static void OnActivateApp(HWND window, bool active) {
    // OnAnimationTimer stops while this is false. On return the whole window is repainted to catch
    // up.
    g_state.ui.appActive = active;
    if (active) InvalidateRect(window, nullptr, FALSE);
}

static bool OnDrawItem(const DRAWITEMSTRUCT* item) {
    // Buttons are recognised by type, the language list by its id; other items go to the default
    // handling.
    if (item->CtlType == ODT_BUTTON) {
        DrawNavButton(item);
        return true;
    }
    if (item->CtlID != static_cast<UINT>(ID_LANGUAGE_LIST)) return false;
    DrawLanguageItem(item);
    return true;
}

static bool OnMeasureItem(MEASUREITEMSTRUCT* item) {
    // An LBS_OWNERDRAWFIXED list sends this once, while it is being created. Its handle is not yet
    // in g_state.ui.languageList then, so the control id is compared instead.
    if (item->CtlID != static_cast<UINT>(ID_LANGUAGE_LIST)) return false;
    item->itemHeight = 30;
    return true;
}

static POINT PointFrom(LPARAM lParam) {
    // Coordinates are signed: on a screen left of the primary one, or with the mouse captured,
    // they can be negative. The low word 0xFFF6 must become -10, not 65526.
    return {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
}

// A case that returns has dealt with the message; a case that breaks leaves it to DefWindowProcW
// at the end. Handlers that return bool choose between the two.
LRESULT CALLBACK WizardWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        // Child handlers run before CreateWindowExW returns: they need the handle.
        g_state.ui.mainWindow = window;
        OnCreate(window);
        return 0;
    case WM_DESTROY: OnDestroy(window); return 0;
    case WM_SIZE: OnSize(LOWORD(lParam), HIWORD(lParam)); return 0;
    case WM_PAINT: PaintWindow(window); return 0;
    case WM_TIMER: OnAnimationTimer(window, wParam); return 0;
    // Returning 0 keeps DefWindowProcW from destroying the window by itself, so it closes only if
    // OnCloseRequest arranges it.
    case WM_CLOSE: OnCloseRequest(window); return 0;
    case WM_COMMAND:
        if (OnWizardCommand(window, LOWORD(wParam), HIWORD(wParam))) return 0;
        break;
    case MSG_INSTALL_FINISHED: OnInstallFinished(wParam != 0); return 0;
    case MSG_PREVIOUS_REMOVED: OnPreviousRemoved(wParam != 0, static_cast<unsigned>(lParam)); return 0;
    case MSG_ELEMENT_ACTION: OnElementAction(static_cast<FocusId>(wParam), static_cast<TitleButton>(lParam)); return 0;
    case WM_GETOBJECT: return OnGetObject(window, wParam, lParam);
    // Reports the background as erased, since PaintWindow covers the whole client area.
    case WM_ERASEBKGND: return 1;
    case WM_NCCALCSIZE:
        // Leaving the proposed rectangle unchanged makes the whole window client area. That
        // removes the system's title bar and frame and gives the drawn title bar its place.
        if (wParam) return 0;
        break;
    case WM_NCHITTEST: return OnHitTest(window, PointFrom(lParam));
    case WM_GETMINMAXINFO: OnGetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(lParam)); return 0;
    case WM_SETTINGCHANGE: OnSettingChange(static_cast<UINT>(wParam)); return 0;
    case WM_SYSCOLORCHANGE: RefreshPalette(); return 0;
    case WM_ACTIVATE:
        if (OnActivate(LOWORD(wParam) == WA_INACTIVE, HIWORD(wParam) != 0)) return 0;
        break;
    case WM_ACTIVATEAPP: OnActivateApp(window, wParam != 0); return 0;
    // Holds the progress animation for as long as the user drags the window.
    case WM_ENTERSIZEMOVE: g_state.ui.inSizeMove = true; return 0;
    case WM_EXITSIZEMOVE: g_state.ui.inSizeMove = false; return 0;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSTATIC: return OnControlColor(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
    case WM_DRAWITEM:
        if (OnDrawItem(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam))) return TRUE;
        break;
    case WM_MEASUREITEM:
        if (OnMeasureItem(reinterpret_cast<MEASUREITEMSTRUCT*>(lParam))) return TRUE;
        break;
    case WM_MOUSEMOVE: OnMouseMove(window, PointFrom(lParam)); return 0;
    case WM_LBUTTONDOWN: OnLeftButtonDown(window, PointFrom(lParam)); return 0;
    case WM_LBUTTONUP: OnLeftButtonUp(window, PointFrom(lParam)); return 0;
    case WM_MOUSELEAVE: OnMouseLeave(window); return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}
