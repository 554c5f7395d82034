// Uninstaller mode: no window, only message boxes.
#pragma once

// programPath is the running uninstaller's own path: its folder is the
// installation removed, and the elevated relaunch starts it again.
void RunUninstaller(const wchar_t* programPath, bool silent, bool elevated, bool removeData);
