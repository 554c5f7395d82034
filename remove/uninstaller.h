// Uninstaller mode: no window, only message boxes.
#pragma once

// programPath is the running uninstaller's own path: its folder is the
// installation removed, and the elevated relaunch starts it again. Returns
// the process exit code: 0, or EXIT_ALREADY_RUNNING when another setup runs.
int RunUninstaller(const wchar_t* programPath, bool silent, bool elevated, bool removeData);
