#include <windows.h>

#include "app/setup.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand) {
    // Before anything else: DLLs load from System32 only, never from the
    // (download) folder the program was started from. The DLLs that are not
    // Known DLLs are delay-loaded, so they are all loaded after this.
    SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
    return RunSetup(instance, showCommand);
}
