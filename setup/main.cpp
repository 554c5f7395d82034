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

// Where the system has it, this process follows no junction or mount point
// that a user without administrator rights made: a link a standard user put
// on a path the elevated setup or uninstaller opens leads nowhere. Older
// systems lack the call or the policy; that is no failure.
static void TrustOnlyAdministratorsRedirections() {
    typedef BOOL(WINAPI * SetPolicyCall)(int policy, void* buffer, SIZE_T length);
    const int PROCESS_REDIRECTION_TRUST_POLICY = 16;  // ProcessRedirectionTrustPolicy
    const DWORD ENFORCE_REDIRECTION_TRUST = 0x1;      // its EnforceRedirectionTrust flag
    HMODULE kernel32 = GetModuleHandleW(L"kernel32.dll");
    auto setPolicy = kernel32 ? reinterpret_cast<SetPolicyCall>(
                                    reinterpret_cast<void*>(GetProcAddress(kernel32, "SetProcessMitigationPolicy")))
                              : nullptr;
    DWORD flags = ENFORCE_REDIRECTION_TRUST;
    if (setPolicy) setPolicy(PROCESS_REDIRECTION_TRUST_POLICY, &flags, sizeof flags);
}

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand) {
    // Before anything else: DLLs load from System32 only, never from the
    // (download) folder the program was started from. The DLLs that are not
    // Known DLLs are delay-loaded, so they are all loaded after this.
    SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
    TrustOnlyAdministratorsRedirections();
    CommandLineOptions options = ReadCommandLine();
    if (options.uninstall) return RunUninstallerMode(options);
    // The setup's own file, held from here on: the copies it makes of
    // itself are the program that was started, whatever is put at its path.
    HoldOwnImage();
    return RunSetup(instance, showCommand, options);
}
