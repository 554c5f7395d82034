#include <windows.h>
#include <shellapi.h>

#include "app/exit_code.h"
#include "app/elevation.h"
#include "app/options.h"
#include "app/own_image.h"
#include "app/text.h"
#include "remove/uninstaller.h"
#include "setup/setup.h"

static CommandLineOptions ReadCommandLine() {
    CommandLineOptions options;
    int argc = 0;
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (argv) {
        options = ParseOptions(argc, argv);
        LocalFree(argv);
    }
    return options;
}

// The uninstaller mode runs on the program's own path: its folder is the
// installation it removes.
static int RunUninstallerMode(const CommandLineOptions& options) {
    wchar_t programPath[PATH_CAPACITY];
    if (!OwnProgramPath(programPath)) return ExitCodeFor(OUTCOME_FOLDER_REFUSED);  // no folder to remove
    return RunUninstaller(programPath, options.silent, options.elevated, options.removeData);
}

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand) {
    // Before anything else: DLLs load from System32 only, never from the
    // (download) folder the program was started from. The DLLs that are not
    // Known DLLs are delay-loaded, so they are all loaded after this.
    SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
    CommandLineOptions options = ReadCommandLine();
    if (options.uninstall) return RunUninstallerMode(options);
    // The setup's own file, held from here on: the copies it makes of
    // itself are the program that was started, whatever is put at its path.
    HoldOwnImage();
    return RunSetup(instance, showCommand, options);
}
