// Uninstaller mode: no window, only message boxes.
#pragma once

void RunUninstaller(bool silent, bool elevated, bool removeData);
