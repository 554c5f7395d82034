#pragma once

#include <windows.h>

#include "app/ids.h"
#include "app/options.h"

// The wizard's start, for a command line without --uninstall (app/main.cpp
// runs the uninstaller mode itself).
int RunSetup(HINSTANCE instance, int showCommand, const CommandLineOptions& options);

// Upgrade mode: take the installed copy's folder and language, or propose
// the Program Files folder when there is none.
void PrepareUpgrade();

// The wizard's UI text of id in the current language.
#include "app/strings.h"
const wchar_t* UiText(StringId id);

// install-lang.txt in the installation folder; false when it was not written whole.
bool WriteLanguageFile(const wchar_t* folder, int language);
// Returns false when the file cannot be opened (language is then untouched).
bool ReadLanguageFile(const wchar_t* folder, int* language);

// Message loop with the wizard's keyboard navigation.
int RunMessageLoop();
FocusId CurrentFocusId();
bool HandleNavigationKey(const MSG* message);
