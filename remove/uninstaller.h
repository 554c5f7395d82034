// Uninstaller mode: no window, only message boxes.
#pragma once

// programPath is the running uninstaller's own path: its folder is the
// installation removed, and the elevated relaunch starts it again. Returns
// the process exit code (app/exit_code.h): 0 once removed or handed over to
// the elevated copy, else the code of the cancel or the failure, silent or
// not.
int RunUninstaller(const wchar_t* programPath, bool silent, bool elevated, bool removeData);
