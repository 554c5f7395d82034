// The wizard window: class, creation, page flow, painting, pointer.
#pragma once

#include <windows.h>

#include "app/ids.h"

void RegisterWizardClass(HINSTANCE instance);
HWND CreateWizardWindow(HINSTANCE instance);
LRESULT CALLBACK WizardWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Frame and controls (window.cpp).
void LayoutNavButtons();

// Page flow (page_flow.cpp).
void ShowPage(WizardPage page);
// The window that takes the Windows focus for a focus target: a child
// control, or the wizard window itself for the drawn elements.
HWND FocusWindow(FocusId focus);
void DefaultInstallFolder();
void StartInstallWorker();
void StartPreviousRemoval();
void LaunchProduct();
LRESULT OnWizardCommand(HWND window, WPARAM wParam, LPARAM lParam);
void OnCloseRequest(HWND window);
void OnInstallFinished(WPARAM succeeded);
void OnPreviousRemoved(WPARAM removed);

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
