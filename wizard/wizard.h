// The wizard window: class, creation, page flow.
#pragma once

#include <windows.h>

#include "app/ids.h"

void RegisterWizardClass(HINSTANCE instance);
HWND CreateWizardWindow(HINSTANCE instance);
LRESULT CALLBACK WizardWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

void ShowPage(WizardPage page);
void DefaultInstallFolder();
