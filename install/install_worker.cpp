#include "install/install_worker.h"

#include <objbase.h>
#include <shlobj.h>

#include "app/language_file.h"
#include "app/single_setup.h"
#include "app/state.h"
#include "app/strings.h"
#include "app/text.h"
#include "install/environment_path.h"
#include "install/package.h"
#include "install/registration.h"
#include "install/shortcuts.h"

static void SetResultText(StringId id) {
    // Bounded to the field; every worker text fits.
    BuildText(g_state.resultText, {UiText(id)});
}

static void CreateShortcutIn(int csidl, const wchar_t* targetPath, const wchar_t* workingFolder) {
    wchar_t link[PATH_CAPACITY];
    if (ShortcutFilePath(csidl, link)) CreateShortcut(link, targetPath, workingFolder);
}

// The installation's own files beside the product's. Written before anything
// is registered: a product without its uninstaller is not installed, and
// a failure here leaves nothing to undo but the files.
static bool CompleteFiles(const wchar_t* folder) {
    return WriteLanguageFile(folder, g_state.language) && CopyUninstaller(folder);
}

// The steps after the files are in place; none of them fails the installation.
static void FinishInstallation(HKEY hive, const wchar_t* folder) {
    if (!RegisterUninstaller(hive, folder)) SetResultText(STR_INSTALL_UNINSTALLER_WARNING);
    AddToPath(hive, folder);

    wchar_t mainProgram[PATH_CAPACITY];
    if (!FindMainExecutable(folder, mainProgram)) BuildText(mainProgram, {MAIN_EXE_NAME});
    wchar_t targetPath[PATH_CAPACITY];
    if (!BuildText(targetPath, {folder, L"\\", mainProgram})) return;

    if (g_state.startMenuEntry)
        CreateShortcutIn(g_state.perMachine ? CSIDL_COMMON_PROGRAMS : CSIDL_PROGRAMS, targetPath, folder);
    if (g_state.desktopIcon)
        CreateShortcutIn(g_state.perMachine ? CSIDL_COMMON_DESKTOPDIRECTORY : CSIDL_DESKTOPDIRECTORY, targetPath,
                         folder);
    // A later warning replaces an earlier one.
    if (g_state.runAtStartup && !AddAutostart(targetPath)) SetResultText(STR_INSTALL_STARTUP_WARNING);
}

DWORD WINAPI InstallWorker(LPVOID) {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    HKEY hive = g_state.perMachine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
    g_state.resultText[0] = 0;
    const wchar_t* folder = g_state.installFolder;
    // An uninstall that ended just before this setup began may still have
    // its cleanup script at work; it would delete what is written now.
    WaitForPendingCleanup(CLEANUP_WAIT_MS);

    bool succeeded = false;
    wchar_t zipPath[PATH_CAPACITY];
    bool havePath = PackageFilePath(zipPath);
    if (!havePath || !WritePackageFile(zipPath)) {
        SetResultText(STR_INSTALL_PACKAGE_FAILED);
    } else if (!ExtractPackage(zipPath, folder)) {
        SetResultText(STR_INSTALL_EXTRACT_FAILED);
    } else if (!CompleteFiles(folder)) {
        SetResultText(STR_FILES_INCOMPLETE);
    } else {
        FinishInstallation(hive, folder);
        succeeded = true;
    }

    if (havePath) DeleteFileW(zipPath);  // also when it was never created
    CoUninitialize();
    PostMessageW(g_state.mainWindow, MSG_INSTALL_FINISHED, succeeded ? 1 : 0, 0);
    return 0;
}
