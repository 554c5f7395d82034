#include <windows.h>
#include <gdiplus.h>

#include "app/setup.h"
#include "app/state.h"
#include "app/strings.h"
#include "app/text.h"
#include "wizard/drawing.h"
#include "wizard/layout.h"
#include "wizard/wizard.h"

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

// The objects every page's content shares during one paint.
struct PageTools {
    GpFont* body;
    GpFont* large;
    GpBrush* text;
    GpBrush* secondary;
    FocusId focus;
};

static GpBrush* MakeBrush(ARGB color) {
    GpSolidFill* brush = nullptr;
    GdipCreateSolidFill(color, &brush);
    return brush;
}

static void DeleteBrush(GpBrush* brush) {
    if (brush) GdipDeleteBrush(brush);
}

static GpStringFormat* CenteredFormat(bool horizontal, bool vertical) {
    GpStringFormat* format = nullptr;
    GdipCreateStringFormat(0, LANG_NEUTRAL, &format);
    if (horizontal) GdipSetStringFormatAlign(format, StringAlignmentCenter);
    if (vertical) GdipSetStringFormatLineAlign(format, StringAlignmentCenter);
    return format;
}

static void DrawOutlineI(GpCanvas* g, ARGB color, int x, int y, int w, int h) {
    GpPen* pen = nullptr;
    GdipCreatePen1(color, 1, UnitWorld, &pen);
    GdipDrawRectangleI(g, pen, x, y, w, h);
    if (pen) GdipDeletePen(pen);
}

static void DrawBitmapInto(GpCanvas* g, GpImage* image, int x, int y, int w, int h) {
    GdipSetInterpolationMode(g, InterpolationModeHighQualityBicubic);
    GdipDrawImageRectI(g, image, x, y, w, h);
}

void DrawTitleBar(GpCanvas* g, int W) {
    FillRectColor(g, 0xFF121315, 0, 0, static_cast<float>(W), 32);
    if (g_state.logoBitmap) DrawBitmapInto(g, g_state.logoBitmap, 10, 7, 18, 18);

    GpFont* font = CreateBrandFont(12.5f, FontStyleRegular);
    GpBrush* brush = MakeBrush(0xFFC0C1C4);
    GpStringFormat* format = CenteredFormat(false, true);
    DrawTextAt(g, INSTALLER_CAPTION, font, brush, 36, 0, static_cast<float>(W - 128), 32, format);
    if (format) GdipDeleteStringFormat(format);
    DeleteBrush(brush);
    if (font) GdipDeleteFont(font);

    if (g_state.titleHover == TITLE_MINIMIZE)
        FillRectColor(g, g_state.titlePressed == TITLE_MINIMIZE ? 0x2DFFFFFF : 0x1CFFFFFF,
                      static_cast<float>(W - 92), 0, 46, 32);
    if (g_state.titleHover == TITLE_CLOSE)
        FillRectColor(g, g_state.titlePressed == TITLE_CLOSE ? 0xFFC50F1F : 0xFFE81123, static_cast<float>(W - 46),
                      0, 46, 32);

    GdipSetSmoothingMode(g, SmoothingModeAntiAlias);
    GpPen* pen = nullptr;
    GdipCreatePen1(0xFFF0F0F0, 1.3f, UnitWorld, &pen);
    GdipSetPenStartCap(pen, LineCapRound);
    GdipSetPenEndCap(pen, LineCapRound);
    float m = static_cast<float>(W - 92 + 23);
    GdipDrawLine(g, pen, m - 5, 16, m + 5, 16);
    float c = static_cast<float>(W - 46 + 23);
    GdipDrawLine(g, pen, c - 5, 11, c + 5, 21);
    GdipDrawLine(g, pen, c + 5, 11, c - 5, 21);
    if (pen) GdipDeletePen(pen);
}

void DrawWelcomePage(GpCanvas* g, int W, int C) {
    GpStringFormat* format = CenteredFormat(true, false);
    float t = static_cast<float>(C) * 0.22f;
    if (g_state.logoBitmap) DrawBitmapInto(g, g_state.logoBitmap, (W - 88) / 2, static_cast<int>(t), 88, 88);
    if (g_state.wordmarkImage)
        DrawBitmapInto(g, g_state.wordmarkImage, (W - 224) / 2, static_cast<int>(t + 100), 224, 56);
    GpFont* font = CreateBrandFont(15, FontStyleRegular);
    GpBrush* brush = MakeBrush(0xFFA5A7AC);
    DrawTextAt(g, L"This wizard will install KAVRO on your computer.", font, brush, 0, t + 174,
               static_cast<float>(W), 24, format);
    DrawTextAt(g, L"Click \u201CNext\u201D to continue.", font, brush, 0, t + 200, static_cast<float>(W), 24, format);
    DeleteBrush(brush);
    if (font) GdipDeleteFont(font);
    if (format) GdipDeleteStringFormat(format);
}

static void DrawLanguagePage(GpCanvas* g, int W, int C, const PageTools& k) {
    DrawPageHeader(g, W, UiText(STR_SELECT_LANGUAGE_TITLE));
    DrawTextAt(g, UiText(STR_SELECT_LANGUAGE_PROMPT), k.body, k.text, 30, 74);
    GdipSetSmoothingMode(g, SmoothingModeNone);
    DrawOutlineI(g, 0xFF383A40, 29, 95, W - 59, C - 163);
    GdipSetSmoothingMode(g, SmoothingModeAntiAlias);
}

static void DrawMessagePage(GpCanvas* g, int W, StringId title, StringId text, const PageTools& k) {
    DrawPageHeader(g, W, UiText(title));
    DrawTextAt(g, UiText(text), k.body, k.text, 30, 90, static_cast<float>(W - 60), 120);
}

static void DrawLicensePage(GpCanvas* g, int W, int C, const PageTools& k) {
    DrawPageHeader(g, W, UiText(STR_LICENSE_TITLE));
    GdipSetSmoothingMode(g, SmoothingModeNone);
    DrawOutlineI(g, 0xFF383A40, 29, 69, W - 59, C - 137);
    GdipSetSmoothingMode(g, SmoothingModeAntiAlias);
    if (k.focus == FOCUS_LICENSE_TEXT)
        DrawFocusRing(g, 30, 70, static_cast<float>(W - 60), static_cast<float>(C - 138), 3);
}

static void DrawOptionsPage(GpCanvas* g, int W, const PageTools& k) {
    float w = static_cast<float>(W);
    DrawPageHeader(g, W, UiText(STR_OPTIONS_TITLE));
    DrawTextAt(g, UiText(STR_FOLDER_LABEL), k.body, k.text, 30, 100);
    GdipSetPixelOffsetMode(g, PixelOffsetModeHalf);
    FillRectColor(g, 0xFF26272B, 30, 125, w - 160, 32);

    GpPath* path = nullptr;
    GdipCreatePath(FillModeAlternate, &path);
    AddRightRoundedRect(path, w - 130, 125, 100, 32, 10);
    FillPathColor(g, path,
                  g_state.browsePressed ? 0xFF323439 : g_state.browseHover ? 0xFF34363C : 0xFF26272B);
    AddRightRoundedRect(path, 30.5f, 125.5f, w - 61, 31, 10);
    GpPen* pen = nullptr;
    GdipCreatePen1(0xFF50535B, 1, UnitWorld, &pen);
    GdipDrawPath(g, pen, path);
    GdipDrawLine(g, pen, w - 130, 126, w - 130, 156);
    if (pen) GdipDeletePen(pen);
    if (path) GdipDeletePath(path);

    GpFont* font = CreateBrandFont(15, FontStyleRegular);
    GpStringFormat* format = CenteredFormat(true, true);
    DrawTextAt(g, UiText(STR_BUTTON_BROWSE), font, k.text, w - 130, 125, 100, 32, format);
    if (format) GdipDeleteStringFormat(format);
    if (font) GdipDeleteFont(font);
    GdipSetPixelOffsetMode(g, PixelOffsetModeDefault);

    DrawTextAt(g, UiText(g_state.perMachine ? STR_SCOPE_ALL_USERS : STR_SCOPE_CURRENT_USER), k.body, k.secondary,
               30, 165);
    DrawCheckRow(g, 30, 200, g_state.desktopIcon, g_state.hoveredOptionRow == ROW_DESKTOP_ICON,
                 UiText(STR_OPTION_DESKTOP_ICON));
    DrawCheckRow(g, 30, 235, g_state.startMenuEntry, g_state.hoveredOptionRow == ROW_START_MENU,
                 UiText(STR_OPTION_START_MENU));
    DrawCheckRow(g, 30, 270, g_state.runAtStartup, g_state.hoveredOptionRow == ROW_STARTUP,
                 UiText(STR_OPTION_STARTUP));

    switch (k.focus) {
    case FOCUS_FOLDER_EDIT: DrawFocusRing(g, 30, 125, w - 160, 32, 6); break;
    case FOCUS_BROWSE: DrawFocusRing(g, w - 130, 125, 100, 32, 6); break;
    case FOCUS_DESKTOP_ICON: DrawFocusRing(g, 30, 199, 250, 20, 5); break;
    case FOCUS_START_MENU: DrawFocusRing(g, 30, 234, 250, 20, 5); break;
    case FOCUS_STARTUP: DrawFocusRing(g, 30, 269, 250, 20, 5); break;
    default: break;
    }
}

static void DrawInstallingPage(GpCanvas* g, int W, int C, const PageTools& k) {
    DrawPageHeader(g, W, UiText(g_state.upgradeMode ? STR_UPDATING_TITLE : STR_INSTALLING_TITLE));
    DrawTextAt(g, UiText(STR_INSTALLING_PROMPT), k.body, k.text, 30, static_cast<float>(C / 2 - 44));
    float L = static_cast<float>(W - 60);
    float y = static_cast<float>(C) * 0.5f + 6;
    GpPath* path = nullptr;
    GdipCreatePath(FillModeAlternate, &path);
    AddRoundedRect(path, 30, y, L, 6, 3);
    FillPathColor(g, path, 0xFF323439);
    float s = L * 0.28f;
    AddRoundedRect(path, ProgressSegmentX(g_state.animationPhase, L, s), y, s, 6, 3);
    FillPathColor(g, path, 0xFFFF0A78);
    if (path) GdipDeletePath(path);
}

static void DrawFinishedPage(GpCanvas* g, int W, const PageTools& k) {
    DrawPageHeader(g, W, UiText(STR_FINISHED_TITLE));
    if (g_state.installSucceeded) {
        DrawTextAt(g, UiText(STR_INSTALL_SUCCEEDED), k.large, k.text, 30, 110);
        wchar_t location[324];
        if (!BuildText(location, 324, {UiText(STR_LOCATION_PREFIX), g_state.installFolder})) location[0] = 0;
        DrawTextAt(g, location, k.body, k.secondary, 30, 160);
        if (g_state.resultText[0]) {
            GpBrush* warning = MakeBrush(0xFFFFA100);
            DrawTextAt(g, g_state.resultText, k.body, warning, 30, 195);
            DeleteBrush(warning);
        }
        DrawCheckRow(g, 30, 232, g_state.launchAfterFinish, g_state.hoveredOptionRow == ROW_LAUNCH_NOW,
                     UiText(STR_OPTION_LAUNCH_NOW));
        if (k.focus == FOCUS_LAUNCH_NOW) DrawFocusRing(g, 30, 231, 170, 20, 5);
    } else {
        GpBrush* failure = MakeBrush(0xFFF04438);
        DrawTextAt(g, UiText(STR_INSTALL_FAILED), k.large, failure, 30, 110);
        DeleteBrush(failure);
        DrawTextAt(g, g_state.resultText, k.body, k.text, 30, 160);
    }
}

static void DrawPageContent(GpCanvas* g, int W, int C, const PageTools& k) {
    switch (g_state.currentPage) {
    case PAGE_LANGUAGE: DrawLanguagePage(g, W, C, k); break;
    case PAGE_PREVIOUS_VERSION:
        DrawMessagePage(g, W, STR_PREVIOUS_VERSION_TITLE,
                        g_state.busy                    ? STR_REMOVING_PREVIOUS
                        : g_state.previousRemovalFailed ? STR_PREVIOUS_REMOVAL_FAILED
                                                        : STR_PREVIOUS_VERSION_FOUND,
                        k);
        break;
    case PAGE_WELCOME: DrawWelcomePage(g, W, C); break;
    case PAGE_LICENSE: DrawLicensePage(g, W, C, k); break;
    case PAGE_OPTIONS: DrawOptionsPage(g, W, k); break;
    case PAGE_INSTALLING: DrawInstallingPage(g, W, C, k); break;
    case PAGE_FINISHED: DrawFinishedPage(g, W, k); break;
    case PAGE_UPDATE:
        DrawMessagePage(g, W, STR_UPDATE_TITLE, g_state.busy ? STR_REMOVING_PREVIOUS : STR_UPDATE_PROMPT, k);
        break;
    }
}

void RenderFrame(HDC dc, int W, int H) {
    int C = H - TITLE_HEIGHT;
    GpCanvas* g = nullptr;
    GdipCreateFromHDC(dc, &g);
    GdipSetInterpolationMode(g, InterpolationModeHighQualityBilinear);
    GdipSetSmoothingMode(g, SmoothingModeAntiAlias);
    GdipSetTextRenderingHint(g, TextRenderingHintClearTypeGridFit);
    FillRectColor(g, 0xFF121315, 0, 0, static_cast<float>(W), static_cast<float>(H));
    DrawTitleBar(g, W);

    GraphicsState saved = 0;
    GdipSaveGraphics(g, &saved);
    GdipTranslateWorldTransform(g, 0, static_cast<float>(TITLE_HEIGHT), MatrixOrderPrepend);
    PageTools k;
    k.body = CreateBrandFont(13, FontStyleRegular);
    k.large = CreateBrandFont(20, FontStyleRegular);
    k.text = MakeBrush(0xFFF2F1ED);
    k.secondary = MakeBrush(0xFFA5A7AC);
    k.focus = CurrentFocusId();

    DrawPageContent(g, W, C, k);

    FillRectColor(g, 0xFF121315, 0, static_cast<float>(C - FOOTER_HEIGHT), static_cast<float>(W), FOOTER_HEIGHT);
    GpPen* pen = nullptr;
    GdipCreatePen1(0xFF26272B, 1, UnitWorld, &pen);
    GdipDrawLineI(g, pen, 0, C - FOOTER_HEIGHT, W, C - FOOTER_HEIGHT);
    if (pen) GdipDeletePen(pen);

    GdipRestoreGraphics(g, saved);
    DeleteBrush(k.text);
    DeleteBrush(k.secondary);
    if (k.body) GdipDeleteFont(k.body);
    if (k.large) GdipDeleteFont(k.large);
    if (g) GdipDeleteGraphics(g);
}

void PaintWindow(HWND window) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    RECT client;
    GetClientRect(window, &client);
    int W = client.right, H = client.bottom;
    HDC memory = CreateCompatibleDC(dc);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, W, H);
    HGDIOBJ old = SelectObject(memory, bitmap);
    RenderFrame(memory, W, H);
    const RECT& r = ps.rcPaint;
    BitBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, memory, r.left, r.top, SRCCOPY);
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    EndPaint(window, &ps);
}

void OnAnimationTimer(HWND window, WPARAM timerId) {
    if (timerId != 1 || g_state.inSizeMove || !g_state.appActive || IsIconic(window) ||
        g_state.currentPage != PAGE_INSTALLING)
        return;
    g_state.animationPhase += ANIMATION_STEP;
    RECT client;
    GetClientRect(window, &client);
    RECT band = {0, TITLE_HEIGHT, client.right, client.bottom - FOOTER_HEIGHT};
    InvalidateRect(window, &band, FALSE);
}
