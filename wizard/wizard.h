// The wizard window: class, creation, page flow, painting, pointer.
#pragma once

#include <windows.h>

#include "app/ids.h"
#include "app/palette.h"
#include "app/text.h"
#include "wizard/page_elements.h"

void RegisterWizardClass(HINSTANCE instance);
HWND CreateWizardWindow(HINSTANCE instance);
LRESULT CALLBACK WizardWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Frame and controls (window.cpp).
void LayoutNavButtons();
// The palette of the system's high-contrast setting (the fixed dark one while
// it is off), applied to the painting and the child controls.
void RefreshPalette();
void ApplyPalette(const Palette& palette);

// Page flow (page_flow.cpp).
void ShowPage(WizardPage page);
// The window that takes the Windows focus for a focus target: a child
// control, or the wizard window itself for the drawn elements.
HWND FocusWindow(FocusId focus);
// Gives the Windows focus back to the window of the stored focus target.
void RestoreFocus();
// MessageBoxW for the wizard's boxes: the focus comes back where it was.
int AskUser(HWND owner, const wchar_t* text, const wchar_t* caption, UINT style);
void DefaultInstallFolder();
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
LRESULT OnWizardCommand(HWND window, WPARAM wParam, LPARAM lParam);
void OnCloseRequest(HWND window);
void OnInstallFinished(WPARAM succeeded);
void OnPreviousRemoved(WPARAM removed, LPARAM kept);
// Options page (options_folder.cpp): checks the typed folder, warning about
// the first fault; on success it is the installation folder.
bool AcceptTypedFolder(HWND window);

// Painting (painting.cpp). RenderFrame draws the whole client area of
// width x height into dc; PaintWindow wraps it for WM_PAINT.
void PaintWindow(HWND window);
void RenderFrame(HDC dc, int width, int height);
void OnAnimationTimer(HWND window, WPARAM timerId);

// Owner draw (drawing.cpp).
void DrawNavButton(const DRAWITEMSTRUCT* item);
void DrawLanguageItem(const DRAWITEMSTRUCT* item);

// Pointer (pointer.cpp).
void OnMouseMove(HWND window, LPARAM lParam);
void OnMouseLeave(HWND window);
void OnLeftButtonDown(HWND window, LPARAM lParam);
void OnLeftButtonUp(HWND window, LPARAM lParam);
void BrowseForFolder(HWND owner);
void PressTitleButton(TitleButton button);

// Message loop with the wizard's keyboard navigation (message_loop.cpp).
int RunMessageLoop();
FocusId CurrentFocusId();
bool HandleNavigationKey(const MSG* message);

// Accessibility (accessibility.cpp): the wizard window's object for
// WM_GETOBJECT, and the events that let screen readers follow it.
LRESULT OnGetObject(HWND window, WPARAM wParam, LPARAM lParam);
// A child control answers WM_GETOBJECT with its own object, named as the page names it.
void ExposeControl(HWND control);
void OnElementAction(WPARAM focus, LPARAM titleButton);
// The focus target moved (to a drawn element or a child control).
void NotifyFocusTarget();
// A drawn check box toggled.
void NotifyElementState(FocusId focus);
// The page or its language changed: the element list is another.
void NotifyPageChanged();
