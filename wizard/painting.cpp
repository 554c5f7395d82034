/*
 * Paints the wizard's client area through the flat GDI+ functions. PaintWindow has RenderFrame
 * draw a whole frame into a memory bitmap and copies the invalid part to the window. RenderFrame
 * draws the title bar in window coordinates, then moves the origin down by TITLE_HEIGHT for the
 * page content and the footer. The content comes from the current page's element list: shapes
 * first, then the elements, then the focus ring. Colours, hover and pressed state and the
 * animation phase are read from g_state, so a change there shows once the area is invalidated.
 */
#include <windows.h>
#include <gdiplus.h>

#include "app/language_file.h"
#include "app/state.h"
#include "app/strings.h"
#include "app/text.h"
#include "wizard/brand_assets.h"
#include "wizard/drawing.h"
#include "wizard/layout.h"
#include "wizard/page_elements.h"
#include "wizard/pages.h"
#include "wizard/wizard.h"

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

// The objects every page's content shares during one paint.
struct PageTools {
    // The fonts and brushes are created and deleted by RenderFrame; the functions that receive a
    // PageTools borrow them and must not delete them.
    GpFont* body;
    GpFont* large;
    GpBrush* text;
    GpBrush* secondary;
    FocusId focus;
};

// The caller owns the brush and hands it to DeleteBrush, which accepts the null left by a failed
// creation.
static GpBrush* MakeBrush(ARGB color) {
    GpSolidFill* brush = nullptr;
    GdipCreateSolidFill(color, &brush);
    return brush;
}

static void DeleteBrush(GpBrush* brush) {
    if (brush) GdipDeleteBrush(brush);
}

// Returns a format the caller must delete, null if it could not be created. A direction that is
// not asked for keeps GDI+'s default alignment, at the left or the top.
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

// Round caps soften the ends of the short glyph strokes. The caller deletes the pen.
static GpPen* GlyphPen(ARGB color) {
    GpPen* pen = nullptr;
    GdipCreatePen1(color, 1.3f, UnitWorld, &pen);
    GdipSetPenStartCap(pen, LineCapRound);
    GdipSetPenEndCap(pen, LineCapRound);
    return pen;
}

// Lays the bar out from the right edge: two button cells of 46 each, close from W - 46 and
// minimize from W - 92. For W = 800 they start at 754 and 708.
static void DrawTitleBar(GpCanvas* g, int W) {
    const Palette& pal = g_state.ui.palette;
    FillRectColor(g, pal.ground, 0, 0, static_cast<float>(W), 32);
    GpBitmap* logo = LogoBitmap();
    if (logo) DrawBitmapInto(g, logo, 10, 7, 18, 18);

    GpFont* font = CreateBrandFont(12.5f, FontStyleRegular);
    GpBrush* brush = MakeBrush(pal.titleText);
    GpStringFormat* format = CenteredFormat(false, true);
    // The caption starts at 36 and is W - 128 wide, so its box ends at W - 92, where the minimize
    // cell begins. A change of the cell width has to be carried over here.
    DrawTextAt(g, UiText(STR_INSTALLER_CAPTION), font, brush, 36, 0, static_cast<float>(W - 128), 32, format);
    if (format) GdipDeleteStringFormat(format);
    DeleteBrush(brush);
    if (font) GdipDeleteFont(font);

    // The pressed colour needs the hover as well: a button held down while the pointer is
    // elsewhere loses its face until the pointer returns.
    if (g_state.pointer.titleHover == TITLE_MINIMIZE)
        FillRectColor(g, g_state.pointer.titlePressed == TITLE_MINIMIZE ? pal.minimizePressed : pal.minimizeHover,
                      static_cast<float>(W - 92), 0, 46, 32);
    if (g_state.pointer.titleHover == TITLE_CLOSE)
        FillRectColor(g, g_state.pointer.titlePressed == TITLE_CLOSE ? pal.closePressed : pal.closeHover,
                      static_cast<float>(W - 46), 0, 46, 32);

    GdipSetSmoothingMode(g, SmoothingModeAntiAlias);
    GpPen* pen = GlyphPen(g_state.pointer.titleHover == TITLE_MINIMIZE ? pal.glyphHot : pal.glyph);
    // Half a cell (23) past the cell's left edge is the middle of the glyph; for W = 800 that is
    // 731, and 777 for the close cross below.
    float m = static_cast<float>(W - 92 + 23);
    GdipDrawLine(g, pen, m - 5, 16, m + 5, 16);
    if (pen) GdipDeletePen(pen);
    pen = GlyphPen(g_state.pointer.titleHover == TITLE_CLOSE ? pal.glyphHot : pal.glyph);
    float c = static_cast<float>(W - 46 + 23);
    GdipDrawLine(g, pen, c - 5, 11, c + 5, 21);
    GdipDrawLine(g, pen, c + 5, 11, c - 5, 21);
    if (pen) GdipDeletePen(pen);
}

// The shapes under a page's elements: the header rule and the outlines
// around the child controls.
static void DrawPageShapes(GpCanvas* g, int W, const PageElements& elements) {
    if (PageRowFor(g_state.model.currentPage).headerRule) DrawPageRule(g, W);
    // Without smoothing the one-pixel outlines stay sharp. It is switched on again below for the
    // elements drawn next.
    GdipSetSmoothingMode(g, SmoothingModeNone);
    for (size_t i = 0; i < elements.count; ++i) {
        const PageElement& e = elements.items[i];
        if (!e.outlined) continue;
        // The element's rect is in window coordinates while the origin already lies under the
        // title bar, hence the subtraction of TITLE_HEIGHT. GDI+ draws a rectangle's right and
        // bottom edges at x + width and y + height, so a control at x 30 and 100 wide gets its
        // outline at 29 and 130, just outside its pixels 30 to 129.
        DrawOutlineI(g, g_state.ui.palette.rule, e.rect.x - 1, e.rect.y - TITLE_HEIGHT - 1, e.rect.width + 1,
                     e.rect.height + 1);
    }
    GdipSetSmoothingMode(g, SmoothingModeAntiAlias);
}

// The folder field that Browse ends, and Browse's face.
static void DrawFolderField(GpCanvas* g, const PageElement& browse) {
    float right = browse.layout.x + 130;
    // In this mode whole coordinates lie on pixel edges and halves on pixel centres. Fills from
    // whole numbers therefore cover full pixels, and the outline at .5 falls on one row of pixels.
    GdipSetPixelOffsetMode(g, PixelOffsetModeHalf);
    const Palette& c = g_state.ui.palette;
    FillRectColor(g, c.field, 30, 125, right - 160, 32);
    GpPath* path = nullptr;
    GdipCreatePath(FillModeAlternate, &path);
    AddRightRoundedRect(path, right - 130, 125, 100, 32, 10);
    FillPathColor(g, path, BrowseColours(c, g_state.pointer.browseHover, g_state.pointer.browsePressed).face);
    AddRightRoundedRect(path, 30.5f, 125.5f, right - 61, 31, 10);
    GpPen* pen = nullptr;
    GdipCreatePen1(c.fieldLine, 1, UnitWorld, &pen);
    GdipDrawPath(g, pen, path);
    GdipDrawLine(g, pen, right - 130, 126, right - 130, 156);
    if (pen) GdipDeletePen(pen);
    if (path) GdipDeletePath(path);
    GdipSetPixelOffsetMode(g, PixelOffsetModeDefault);
}

static void DrawTextElement(GpCanvas* g, const PageElement& e, const PageTools& k) {
    const LayoutBox& b = e.layout;
    GdipSetPixelOffsetMode(g, PixelOffsetModeDefault);
    // own and ownBrush hold what this call creates and are freed at its end. The shared font and
    // brushes from k are used through font and brush alone, so they survive for the next element.
    GpFont* own = nullptr;
    GpBrush* ownBrush = nullptr;
    GpStringFormat* format = nullptr;
    GpFont* font = k.body;
    GpBrush* brush = k.text;
    switch (e.style) {
    case STYLE_TITLE:
        font = own = CreateBrandFont(18, FontStyleBold);
        brush = ownBrush = MakeBrush(g_state.ui.palette.text);
        break;
    case STYLE_BODY: break;
    case STYLE_SECONDARY: brush = k.secondary; break;
    case STYLE_LARGE: font = k.large; break;
    case STYLE_WARNING: brush = ownBrush = MakeBrush(g_state.ui.palette.warning); break;
    case STYLE_FAILURE:
        font = k.large;
        brush = ownBrush = MakeBrush(g_state.ui.palette.failure);
        break;
    case STYLE_WELCOME:
        font = own = CreateBrandFont(15, FontStyleRegular);
        brush = ownBrush = MakeBrush(g_state.ui.palette.welcomeText);
        format = CenteredFormat(true, false);
        break;
    }
    DrawTextAt(g, e.name, font, brush, b.x, b.y, b.width, b.height, format);
    if (format) GdipDeleteStringFormat(format);
    DeleteBrush(ownBrush);
    if (own) GdipDeleteFont(own);
}

static void DrawBrowseCaption(GpCanvas* g, const PageElement& e) {
    GdipSetPixelOffsetMode(g, PixelOffsetModeHalf);
    GpFont* font = CreateBrandFont(15, FontStyleRegular);
    GpStringFormat* format = CenteredFormat(true, true);
    const Palette& c = g_state.ui.palette;
    // Taken from the same hover and pressed state as the face in DrawFolderField, so caption and
    // face change together.
    GpBrush* brush = MakeBrush(BrowseColours(c, g_state.pointer.browseHover, g_state.pointer.browsePressed).text);
    DrawTextAt(g, e.name, font, brush, e.layout.x, e.layout.y, e.layout.width, e.layout.height, format);
    DeleteBrush(brush);
    if (format) GdipDeleteStringFormat(format);
    if (font) GdipDeleteFont(font);
    GdipSetPixelOffsetMode(g, PixelOffsetModeDefault);
}

static void DrawProgress(GpCanvas* g, const PageElement& e) {
    const LayoutBox& b = e.layout;
    GpPath* path = nullptr;
    GdipCreatePath(FillModeAlternate, &path);
    AddRoundedRect(path, b.x, b.y, b.width, b.height, 3);
    FillPathColor(g, path, g_state.ui.palette.track);
    // The moving segment is 28 percent of the track, 140 for a track 500 wide. Its place follows
    // from animationPhase, which painting reads but does not advance, so extra repaints do not
    // speed it up.
    float s = b.width * 0.28f;
    AddRoundedRect(path, ProgressSegmentX(g_state.ui.animationPhase, b.width, s), b.y, s, b.height, 3);
    FillPathColor(g, path, g_state.ui.palette.segment);
    if (path) GdipDeletePath(path);
}

static void DrawElement(GpCanvas* g, const PageElement& e, const PageTools& k) {
    switch (e.role) {
    case ELEMENT_TEXT: DrawTextElement(g, e, k); break;
    case ELEMENT_CHECK_BOX:
        DrawCheckRow(g, e.layout.x, e.layout.y, e.checked, g_state.pointer.hoveredOptionRow == e.row, e.name);
        break;
    case ELEMENT_BUTTON:
        // The title-bar buttons are part of the title bar's own drawing.
        if (e.titleButton == TITLE_NONE) {
            // A button without a title-bar role is drawn as Browse, together with the folder field
            // it ends. Another drawn button on a page would need a case of its own here.
            DrawFolderField(g, e);
            DrawBrowseCaption(g, e);
        }
        break;
    case ELEMENT_PROGRESS: DrawProgress(g, e); break;
    case ELEMENT_GRAPHIC: {
        // A picture other than PICTURE_LOGO is drawn as the wordmark; when the image is not
        // available the place stays empty.
        GpImage* image = e.picture == PICTURE_LOGO ? LogoBitmap() : WordmarkImage();
        if (image)
            DrawBitmapInto(g, image, static_cast<int>(e.layout.x), static_cast<int>(e.layout.y),
                           static_cast<int>(e.layout.width), static_cast<int>(e.layout.height));
        break;
    }
    // A child window paints itself; DrawPageShapes has drawn its outline where it wants one.
    case ELEMENT_CONTROL: break;
    }
}

static void DrawPageContent(GpCanvas* g, int W, const PageTools& k) {
    PageElements elements;
    CurrentPageElements(&elements);
    DrawPageShapes(g, W, elements);
    for (size_t i = 0; i < elements.count; ++i) DrawElement(g, elements.items[i], k);
    // Drawn last, so that no element covers the ring.
    const PageElement* ringed = FocusRingFor(elements, k.focus);
    if (ringed)
        DrawFocusRing(g, ringed->ring.x, ringed->ring.y, ringed->ring.width, ringed->ring.height, ringed->ringRadius);
}

void RenderFrame(HDC dc, int W, int H) {
    int C = H - TITLE_HEIGHT;
    GpCanvas* g = nullptr;
    GdipCreateFromHDC(dc, &g);
    GdipSetInterpolationMode(g, InterpolationModeHighQualityBilinear);
    GdipSetSmoothingMode(g, SmoothingModeAntiAlias);
    GdipSetTextRenderingHint(g, TextRenderingHintClearTypeGridFit);
    const Palette& c = g_state.ui.palette;
    FillRectColor(g, c.ground, 0, 0, static_cast<float>(W), static_cast<float>(H));
    DrawTitleBar(g, W);

    GraphicsState saved = 0;
    // Saved so that the shift of the origin can be undone at the end. In between, a y of 125 lands
    // at 125 + TITLE_HEIGHT in the window.
    GdipSaveGraphics(g, &saved);
    GdipTranslateWorldTransform(g, 0, static_cast<float>(TITLE_HEIGHT), MatrixOrderPrepend);
    PageTools k;
    k.body = CreateBrandFont(13, FontStyleRegular);
    k.large = CreateBrandFont(20, FontStyleRegular);
    k.text = MakeBrush(c.text);
    k.secondary = MakeBrush(c.secondary);
    k.focus = CurrentFocusId();

    DrawPageContent(g, W, k);

    // Painted after the content, so the footer covers whatever a page drew below its upper edge.
    FillRectColor(g, c.ground, 0, static_cast<float>(C - FOOTER_HEIGHT), static_cast<float>(W), FOOTER_HEIGHT);
    GpPen* pen = nullptr;
    GdipCreatePen1(c.footerLine, 1, UnitWorld, &pen);
    GdipDrawLineI(g, pen, 0, C - FOOTER_HEIGHT, W, C - FOOTER_HEIGHT);
    if (pen) GdipDeletePen(pen);

    GdipRestoreGraphics(g, saved);
    DeleteBrush(k.text);
    DeleteBrush(k.secondary);
    if (k.body) GdipDeleteFont(k.body);
    if (k.large) GdipDeleteFont(k.large);
    // The Graphics object has to go before PaintWindow takes the bitmap out of the DC and deletes
    // both.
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
    // The frame is complete in memory before the window changes, which prevents flicker. Only the
    // invalid rectangle is copied, at the same coordinates in both DCs.
    BitBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, memory, r.left, r.top, SRCCOPY);
    // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back first.
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    EndPaint(window, &ps);
}

void OnAnimationTimer(HWND window, UINT_PTR timerId) {
    // The timer keeps ticking for as long as the window lives. The phase stands still, and nothing
    // is repainted, while the window is being moved, the program is in the background, the window
    // is minimized or another page is showing.
    if (timerId != 1 || g_state.ui.inSizeMove || !g_state.ui.appActive || IsIconic(window) ||
        g_state.model.currentPage != PAGE_INSTALLING)
        return;
    g_state.ui.animationPhase += ANIMATION_STEP;
    RECT client;
    GetClientRect(window, &client);
    // Title bar and footer do not move with the animation, so they are left out of the repaint.
    RECT band = {0, TITLE_HEIGHT, client.right, client.bottom - FOOTER_HEIGHT};
    InvalidateRect(window, &band, FALSE);
}
