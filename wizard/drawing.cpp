/*
 * Paints the wizard's buttons, list rows, check rows and rules with the GDI+ flat functions,
 * taking colours from g_state.ui.palette. The small helpers at the top create a brush or pen, use
 * it once and delete it; the larger painters build their shapes and text from them. Navigation
 * buttons are composed in a memory bitmap and then copied to the screen, while list rows are drawn
 * straight into the DC they are given. Text drawn through GDI+ uses the shared brand family, but
 * each font made from it belongs to the painter that asked for it.
 */
#include "wizard/drawing.h"

#include "app/ids.h"
#include "app/state.h"
#include "wizard/brand_assets.h"
#include "wizard/layout.h"
#include "wizard/wizard.h"

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

void FillRectColor(GpCanvas* graphics, ARGB color, float x, float y, float width, float height) {
    GpSolidFill* brush = nullptr;
    GdipCreateSolidFill(color, &brush);
    GdipFillRectangle(graphics, brush, x, y, width, height);
    if (brush) GdipDeleteBrush(brush);
}

void FillPathColor(GpCanvas* graphics, GpPath* path, ARGB color) {
    GpSolidFill* brush = nullptr;
    GdipCreateSolidFill(color, &brush);
    GdipFillPath(graphics, brush, path);
    if (brush) GdipDeleteBrush(brush);
}

void DrawPathColor(GpCanvas* graphics, GpPath* path, ARGB color, float width) {
    GpPen* pen = nullptr;
    GdipCreatePen1(color, width, UnitWorld, &pen);
    GdipDrawPath(graphics, pen, path);
    if (pen) GdipDeletePen(pen);
}

// The caller deletes the returned font. UnitPixel fixes the size in pixels, whatever the DPI of
// the target. Without a brand family the creation fails and the result is null.
GpFont* CreateBrandFont(float pixels, int style) {
    GpFont* font = nullptr;
    if (GdipCreateFont(GetBrandFontFamily(), pixels, style, UnitPixel, &font) != Ok) return nullptr;
    return font;
}

void DrawTextAt(GpCanvas* graphics, const wchar_t* text, GpFont* font, GpBrush* brush, float x, float y, float width,
                float height, GpStringFormat* format) {
    RectF layout(x, y, width, height);
    // A length of -1 means the text is null-terminated. The layout rectangle is what the format
    // aligns the text in.
    GdipDrawString(graphics, text, -1, font, &layout, format, brush);
}

// Replaces whatever the path held. GDI+ measures angles clockwise from the x axis, so the arcs run
// from the top left corner round to the bottom left, and GDI+ joins them with straight edges. With
// w = 100 and d = 20 the right-hand arcs sit in boxes from x + 80 to x + 100, flush with the edge.
void AddRoundedRect(GpPath* path, float x, float y, float w, float h, float r) {
    float d = CornerDiameter(w, h, r);
    GdipResetPath(path);
    GdipAddPathArc(path, x, y, d, d, 180, 90);
    GdipAddPathArc(path, x + w - d, y, d, d, 270, 90);
    GdipAddPathArc(path, x + w - d, y + h - d, d, d, 0, 90);
    GdipAddPathArc(path, x, y + h - d, d, d, 90, 90);
    GdipClosePathFigure(path);
}

// Same outline with square corners on the left. With w = 100 and d = 20, q is 10 and the top line
// stops at x + 90, exactly where the corner arc begins.
void AddRightRoundedRect(GpPath* path, float x, float y, float w, float h, float r) {
    float d = CornerDiameter(w, h, r);
    float q = d * 0.5f;
    GdipResetPath(path);
    GdipAddPathLine(path, x, y, x + w - q, y);
    GdipAddPathArc(path, x + w - d, y, d, d, 270, 90);
    GdipAddPathArc(path, x + w - d, y + h - d, d, d, 0, 90);
    GdipAddPathLine(path, x + w - q, y + h, x, y + h);
    // Closing the figure draws the straight left edge.
    GdipClosePathFigure(path);
}

void DrawPageRule(GpCanvas* graphics, int width) {
    GpPen* pen = nullptr;
    GdipCreatePen1(g_state.ui.palette.rule, 1, UnitWorld, &pen);
    // The rule keeps 30 units free on both sides: a width of 600 gives a line from 30 to 570.
    GdipDrawLineI(graphics, pen, 30, 56, width - 30, 56);
    if (pen) GdipDeletePen(pen);
}

// Changes the smoothing and pixel offset modes of the caller's graphics and leaves them changed.
void DrawCheckRow(GpCanvas* graphics, float x, float y, bool checked, bool hovered, const wchar_t* label) {
    GdipSetSmoothingMode(graphics, SmoothingModeAntiAlias);
    GdipSetPixelOffsetMode(graphics, PixelOffsetModeHalf);
    GpPath* box = nullptr;
    GdipCreatePath(FillModeAlternate, &box);
    // A pen of width 1 is centred on the path, so the half-unit inset makes the outline cover
    // whole pixels, from x to x + 18.
    AddRoundedRect(box, x + 0.5f, y + 0.5f, 17, 17, 4);
    if (checked) {
        FillPathColor(graphics, box, g_state.ui.palette.boxChecked);
        GpPen* tick = nullptr;
        GdipCreatePen1(g_state.ui.palette.tick, 2, UnitWorld, &tick);
        GdipSetPenStartCap(tick, LineCapRound);
        GdipSetPenEndCap(tick, LineCapRound);
        // Both strokes of the tick meet at x + 7.5, y + 13, where the round caps blend them into
        // one corner.
        GdipDrawLine(graphics, tick, x + 4, y + 9, x + 7.5f, y + 13);
        GdipDrawLine(graphics, tick, x + 7.5f, y + 13, x + 14, y + 5);
        if (tick) GdipDeletePen(tick);
    } else {
        DrawPathColor(graphics, box, hovered ? g_state.ui.palette.boxLineHot : g_state.ui.palette.boxLine, 1);
    }
    if (box) GdipDeletePath(box);

    GpFont* font = CreateBrandFont(13.5f, FontStyleRegular);
    GpSolidFill* brush = nullptr;
    GdipCreateSolidFill(g_state.ui.palette.text, &brush);
    GpStringFormat* format = nullptr;
    GdipCreateStringFormat(0, LANG_NEUTRAL, &format);
    GdipSetStringFormatLineAlign(format, StringAlignmentCenter);
    // The text band runs from y - 4 to y + 22, so its centre at y + 9 matches the centre of the
    // box.
    DrawTextAt(graphics, label, font, brush, x + 28, y - 4, 380, 26, format);
    if (format) GdipDeleteStringFormat(format);
    if (brush) GdipDeleteBrush(brush);
    if (font) GdipDeleteFont(font);
}

void DrawFocusRing(GpCanvas* graphics, float x, float y, float w, float h, float r) {
    GdipSetSmoothingMode(graphics, SmoothingModeAntiAlias);
    GpPath* path = nullptr;
    GdipCreatePath(FillModeAlternate, &path);
    // The ring runs 3 units outside the control: a 100 by 40 control gets a 106 by 46 ring. Half
    // of the 1.6 pen falls inwards, leaving a gap of 2.2.
    AddRoundedRect(path, x - 3, y - 3, w + 6, h + 6, r + 2);
    DrawPathColor(graphics, path, g_state.ui.palette.ring, 1.6f);
    if (path) GdipDeletePath(path);
}

static COLORREF Rgb(ARGB c) {
    // ARGB keeps red in the higher byte and COLORREF in the lowest, so the channels must be
    // reordered; alpha is dropped. 0xFF102030 becomes 0x00302010.
    return RGB((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF);
}

void DrawNavButton(const DRAWITEMSTRUCT* item) {
    bool pressed = (item->itemState & ODS_SELECTED) != 0;
    bool disabled = (item->itemState & ODS_DISABLED) != 0;
    bool focused = (item->itemState & ODS_FOCUS) != 0;
    // A disabled button does not react to the pointer.
    bool hovered = item->hwndItem == g_state.pointer.hoveredNavButton && !disabled;
    bool primary = item->CtlID == static_cast<UINT>(ID_NEXT);
    int w = item->rcItem.right - item->rcItem.left;
    int h = item->rcItem.bottom - item->rcItem.top;

    HDC memory = CreateCompatibleDC(item->hDC);
    // The bitmap is made from the item's DC, because a fresh memory DC holds a monochrome bitmap
    // and would yield another one.
    HBITMAP bitmap = CreateCompatibleBitmap(item->hDC, w, h);
    HGDIOBJ oldBitmap = SelectObject(memory, bitmap);

    GpCanvas* graphics = nullptr;
    GdipCreateFromHDC(memory, &graphics);
    GdipSetSmoothingMode(graphics, SmoothingModeAntiAlias);
    GdipSetPixelOffsetMode(graphics, PixelOffsetModeHalf);
    const Palette& c = g_state.ui.palette;
    // A new bitmap has undefined contents, and the rounded shape leaves the corners uncovered, so
    // the whole area is filled first.
    FillRectColor(graphics, c.ground, 0, 0, static_cast<float>(w), static_cast<float>(h));
    GpPath* shape = nullptr;
    GdipCreatePath(FillModeAlternate, &shape);
    AddRoundedRect(shape, 0.5f, 0.5f, w - 1.0f, h - 1.0f, 10);
    ARGB fill;
    // The order sets the precedence: disabled beats pressed, and pressed beats hovered.
    if (primary)
        fill = disabled ? c.primaryDisabled : pressed ? c.primaryPressed : hovered ? c.primaryHover : c.primary;
    else
        fill = disabled  ? c.secondaryDisabled
               : pressed ? c.secondaryPressed
               : hovered ? c.secondaryHover
                         : c.secondaryFace;
    FillPathColor(graphics, shape, fill);
    if (!primary) DrawPathColor(graphics, shape, c.secondaryLine, 1);
    // Drawn last along the same path, so on a secondary button the focus colour covers the normal
    // line.
    if (focused && !disabled) DrawPathColor(graphics, shape, primary ? c.primaryFocus : c.secondaryFocus, 1);
    if (shape) GdipDeletePath(shape);
    // GDI+ has to be finished with the memory DC before GDI writes the caption, or pending fills
    // could land on top of the text.
    if (graphics) GdipDeleteGraphics(graphics);

    wchar_t caption[64] = {};
    // The buffer holds 63 characters and the terminator; a longer caption is cut.
    GetWindowTextW(item->hwndItem, caption, 64);
    SetBkMode(memory, TRANSPARENT);
    ARGB text = primary ? (disabled ? c.primaryTextDisabled : c.primaryText)
                        : (disabled ? c.secondaryTextDisabled : c.secondaryText);
    SetTextColor(memory, Rgb(text));
    // The fonts belong to g_state, so they are only selected here and never deleted. The control
    // font stands in when there is no button font.
    HGDIOBJ oldFont = SelectObject(memory, g_state.ui.buttonFont ? g_state.ui.buttonFont : g_state.ui.controlFont);
    RECT area = {0, 0, w, h};
    DrawTextW(memory, caption, -1, &area, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    SelectObject(memory, oldFont);

    BitBlt(item->hDC, item->rcItem.left, item->rcItem.top, w, h, memory, 0, 0, SRCCOPY);
    // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back first.
    SelectObject(memory, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(memory);
}

void DrawLanguageItem(const DRAWITEMSTRUCT* item) {
    // An empty list box sends item -1 when it only wants its focus drawn; there is no row to paint
    // then.
    if (static_cast<int>(item->itemID) < 0) return;
    bool selected = (item->itemState & ODS_SELECTED) != 0;
    GpCanvas* graphics = nullptr;
    GdipCreateFromHDC(item->hDC, &graphics);
    GdipSetSmoothingMode(graphics, SmoothingModeAntiAlias);
    GdipSetTextRenderingHint(graphics, TextRenderingHintClearTypeGridFit);
    const RECT& r = item->rcItem;
    int width = r.right - r.left, height = r.bottom - r.top;
    GpSolidFill* ground = nullptr;
    GdipCreateSolidFill(selected ? g_state.ui.palette.listSelected : g_state.ui.palette.listGround, &ground);
    GdipFillRectangleI(graphics, ground, r.left, r.top, width, height);
    if (ground) GdipDeleteBrush(ground);

    wchar_t text[64] = {};
    // The length excludes the terminator, so 63 characters just fit. A longer entry is not fetched
    // and the row stays without text.
    if (SendMessageW(item->hwndItem, LB_GETTEXTLEN, item->itemID, 0) < 64)
        SendMessageW(item->hwndItem, LB_GETTEXT, item->itemID, reinterpret_cast<LPARAM>(text));
    GpFont* font = CreateBrandFont(14, FontStyleRegular);
    GpSolidFill* brush = nullptr;
    GdipCreateSolidFill(selected ? g_state.ui.palette.listTextSelected : g_state.ui.palette.listText, &brush);
    GpStringFormat* format = nullptr;
    GdipCreateStringFormat(0, LANG_NEUTRAL, &format);
    GdipSetStringFormatLineAlign(format, StringAlignmentCenter);
    // The text starts 12 units in and ends 4 before the right edge: a row 200 wide has text from
    // 12 to 196.
    DrawTextAt(graphics, text, font, brush, static_cast<float>(r.left + 12), static_cast<float>(r.top),
               static_cast<float>(width - 16), static_cast<float>(height), format);
    if (format) GdipDeleteStringFormat(format);
    if (brush) GdipDeleteBrush(brush);
    if (font) GdipDeleteFont(font);
    if (graphics) GdipDeleteGraphics(graphics);
}
