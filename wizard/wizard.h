// The wizard window's Win32 side: class, creation and messages, page flow,
// focus, painting, pointer, keyboard and accessibility.
#pragma once

#include <windows.h>
#include <gdiplus.h>

#include "app/ids.h"
#include "app/palette.h"
#include "app/text.h"
#include "wizard/page_elements.h"

void RegisterWizardClass(HINSTANCE instance);
HWND CreateWizardWindow(HINSTANCE instance);
LRESULT CALLBACK WizardWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Frame and controls (window.cpp).
void LayoutNavButtons();
// The child controls that only some pages show (the license text, the
// folder field, the language list) are made the first time a page shows
// them; ShowPage asks for the page's before it shows them.
void MakePageControls(bool license, bool folder, bool languageList);
// The logo of the title bar and the Welcome page, made when first drawn.
Gdiplus::GpBitmap* LogoBitmap();
// The UI thread's COM apartment, joined when first needed: by the folder
// picker, the accessibility objects and the product's launch. The first
// frame needs none of them. LeaveComApartment ends it at the end.
void JoinComApartment();
void LeaveComApartment();
// The palette of the system's high-contrast setting (the fixed dark one while
// it is off), applied to the painting and the child controls.
void RefreshPalette();
void ApplyPalette(const Palette& palette);

// Page flow (page_flow.cpp).
void ShowPage(WizardPage page);
// Gives the Windows focus back to the window of the stored focus target.
void RestoreFocus();
// MessageBoxW for the wizard's boxes: the focus comes back where it was.
int AskUser(HWND owner, const wchar_t* text, const wchar_t* caption, UINT style);
void DefaultInstallFolder();
// Sets what the registered location found (registered: the key is there)
// is worth: whether only its registration goes, and why.
void JudgePreviousLocation(bool registered);
// The installation folder proposed for the scope: Program Files\KAVRO, or
// the user's Programs\KAVRO. False, out empty, when it cannot be fetched.
bool DefaultFolderFor(bool perMachine, wchar_t (&out)[PATH_CAPACITY]);
// What the current page's element list depends on, from the state record.
PageView CurrentPageView();
void CurrentPageElements(PageElements* out);
// Flips the option of a drawn check box's focus target, as Space and a click
// do; false when the target is no check box.
bool ToggleOption(FocusId focus);
void StartInstallWorker();
void StartPreviousRemoval();
void LaunchProduct();
// Next, Back and the language list; false for a command of another control.
bool OnWizardCommand(HWND window, int control, int code);
void OnCloseRequest(HWND window);
void OnInstallFinished(bool succeeded);
// kept: the PREVIOUS_* bits of what the removal left.
void OnPreviousRemoved(bool removed, unsigned kept);
// Options page (options_folder.cpp): checks the typed folder, warning about
// the first fault; on success it is the installation folder.
bool AcceptTypedFolder(HWND window);

// Painting (painting.cpp). RenderFrame draws the whole client area of
// width x height into dc; PaintWindow wraps it for WM_PAINT.
void PaintWindow(HWND window);
void RenderFrame(HDC dc, int width, int height);
void OnAnimationTimer(HWND window, UINT_PTR timerId);

// Owner draw (drawing.cpp).
void DrawNavButton(const DRAWITEMSTRUCT* item);
void DrawLanguageItem(const DRAWITEMSTRUCT* item);

// Pointer (pointer.cpp).
// p: the pointer in client coordinates.
void OnMouseMove(HWND window, POINT p);
void OnMouseLeave(HWND window);
void OnLeftButtonDown(HWND window, POINT p);
void OnLeftButtonUp(HWND window, POINT p);
void BrowseForFolder(HWND owner);
void PressTitleButton(TitleButton button);

// Message loop with the wizard's keyboard navigation (message_loop.cpp).
int RunMessageLoop();
bool HandleNavigationKey(const MSG* message);

// Focus targets (focus.cpp). The window that takes the Windows focus for a
// target: a child control, or the wizard window itself for the drawn
// elements.
HWND FocusWindow(FocusId focus);
// A child control's window by its id; null for an id of none.
HWND ControlWindow(int control);
// The target of the child control that has the Windows focus, else the
// stored one.
FocusId CurrentFocusId();
// Stores the target and gives its window the Windows focus.
void SetFocusTarget(FocusId focus);
// The same, and the ring is painted again and screen readers told.
void TakeFocus(FocusId focus);

// Accessibility (accessibility.cpp): the wizard window's object for
// WM_GETOBJECT, and the events that let screen readers follow it.
LRESULT OnGetObject(HWND window, WPARAM wParam, LPARAM lParam);
// A child control answers WM_GETOBJECT with its own object, named as the page names it.
void ExposeControl(HWND control);
void OnElementAction(FocusId focus, TitleButton titleButton);
// The focus target moved (to a drawn element or a child control).
void NotifyFocusTarget();
// A drawn check box toggled.
void NotifyElementState(FocusId focus);
// The page or its language changed: the element list is another.
void NotifyPageChanged();
