#pragma once

#include <windows.h>

#include "app/options.h"

// The wizard's start, for a command line without --uninstall (setup/main.cpp
// runs the uninstaller mode itself).
int RunSetup(HINSTANCE instance, int showCommand, const CommandLineOptions& options);

// Upgrade mode: take the installed copy's folder and language, or propose
// the Program Files folder when there is none.
void PrepareUpgrade();
