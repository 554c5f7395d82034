#include "install/install_worker.h"

#include <objbase.h>
#include <shlobj.h>

#include "app/folder_path.h"
#include "app/language_file.h"
#include "app/own_image.h"
#include "app/single_setup.h"
#include "app/state.h"
#include "app/strings.h"
#include "app/text.h"
#include "install/environment_path.h"
#include "install/extraction_check.h"
#include "install/folder_rights.h"
#include "install/folder_proof_file.h"
#include "install/install_record_file.h"
#include "install/install_steps.h"
#include "install/package.h"
#include "install/path_edit.h"
#include "install/registration.h"
#include "install/shortcuts.h"

// The hive whose Path entry this installation will add: none when an equal
// entry is there already (the user's own, which a removal must leave).
static RecordPathHive PathEntryToRecord(HKEY hive, const wchar_t* folder) {
    if (!IsPathEntryText(folder) || PathEntryIn(hive, folder) != PATH_ENTRY_ABSENT) return RECORD_PATH_NONE;
    return hive == HKEY_LOCAL_MACHINE ? RECORD_PATH_MACHINE : RECORD_PATH_USER;
}

// True when the folder may go with the installation once empty: the
// installation makes it, finds it empty or holding nothing but what an
// installation of this build writes, byte for byte (one that was stopped),
// or takes over one that the removed previous version had made and left for
// the user's files in it.
static bool FolderIsOurs(const wchar_t* folder) {
    if (FolderBecomesOurs(FolderOwnershipOf(folder))) return true;
    return g_state.model.previousFolderCreated && IsSameFolder(folder, g_state.model.previousLocation);
}

// True when the folder's volume has no room left for the uninstaller, a
// copy of this program: only then does a failed write blame the disk.
static bool DiskFullFor(const wchar_t* folder) {
    ULARGE_INTEGER freeBytes;
    unsigned long long needed = OwnImageSize();
    return GetDiskFreeSpaceExW(folder, &freeBytes, nullptr, nullptr) && DiskLooksFull(freeBytes.QuadPart, needed);
}

// The previous version's removal kept what it had not installed; said once,
// before any warning of this installation replaces it.
static void TellFilesKept() {
    if (!g_state.model.previousFilesKept) return;
    if (!FormatFolderText(UiText(STR_FILES_KEPT), g_state.model.previousLocation, g_state.model.resultText))
        g_state.model.resultText[0] = 0;
}

// Only the previous version's registration went, and this installation is
// not where it pointed; said unless a warning of this installation follows.
static void TellRegistrationOnly() {
    if (g_state.model.previousRegistrationOnly)
        SetResultText(g_state.model.previousUnreachable    ? STR_PREVIOUS_FOLDER_UNREACHABLE
                      : g_state.model.previousNotInstalled ? STR_PREVIOUS_FOLDER_NOT_INSTALLED
                                                           : STR_PREVIOUS_FOLDER_NOT_USED);
}

// What the steps of one installation share.
struct InstallRun {
    HKEY hive;
    const wchar_t* folder;
    bool folderCreated;
    PackageArchive package;
    wchar_t target[PATH_CAPACITY];  // the main program, once looked for
    bool targetLooked;
};

// The program the shortcuts and the run value start; false when its path
// does not fit (they are then left out).
static bool Target(InstallRun* run) {
    if (!run->targetLooked) {
        run->targetLooked = true;
        wchar_t mainProgram[PATH_CAPACITY];
        if (!FindMainExecutable(run->folder, mainProgram)) BuildText(mainProgram, {MAIN_EXE_NAME});
        if (!BuildText(run->target, {run->folder, L"\\", mainProgram})) run->target[0] = 0;
    }
    return run->target[0] != 0;
}

static void CreateShortcutIn(InstallRun* run, int csidl) {
    wchar_t link[PATH_CAPACITY];
    if (Target(run) && ShortcutFilePath(csidl, link)) CreateShortcut(link, run->target, run->folder);
}

// One step; false when it failed.
static bool RunInstallStep(InstallStep step, InstallRun* run) {
    bool perMachine = run->hive == HKEY_LOCAL_MACHINE;
    switch (step) {
    // Per user, the extraction makes the folder with what it inherits.
    case INSTALL_FOLDER: return !perMachine || PrepareMachineFolder(run->folder);
    case INSTALL_PACKAGE_FILE: return WritePackageFile(&run->package);
    case INSTALL_EXTRACTION: return ExtractPackage(run->package.path, run->folder);
    case INSTALL_LANGUAGE_FILE: return WriteLanguageFile(run->folder, g_state.model.language);
    case INSTALL_UNINSTALLER: return CopyUninstaller(run->folder);
    case INSTALL_RECORD:
        return WriteInstallRecord(run->folder, run->folderCreated, PathEntryToRecord(run->hive, run->folder));
    case INSTALL_REGISTRATION: return RegisterUninstaller(run->hive, run->folder);
    case INSTALL_PATH_ENTRY: AddToPath(run->hive, run->folder); return true;
    case INSTALL_START_MENU_SHORTCUT:
        if (g_state.model.options.startMenuEntry)
            CreateShortcutIn(run, perMachine ? CSIDL_COMMON_PROGRAMS : CSIDL_PROGRAMS);
        return true;
    case INSTALL_DESKTOP_SHORTCUT:
        if (g_state.model.options.desktopIcon)
            CreateShortcutIn(run, perMachine ? CSIDL_COMMON_DESKTOPDIRECTORY : CSIDL_DESKTOPDIRECTORY);
        return true;
    case INSTALL_RUN_VALUE: return !g_state.model.options.runAtStartup || !Target(run) || AddAutostart(run->target);
    }
    return false;
}

// The steps in their order; true when none stopped the installation.
static bool RunInstallSteps(InstallRun* run) {
    for (const InstallStepRow& row : INSTALL_STEPS) {
        if (RunInstallStep(row.step, run)) continue;
        StringId text = row.fullDiskText != NO_STEP_TEXT && DiskFullFor(run->folder) ? row.fullDiskText : row.text;
        if (text != NO_STEP_TEXT) SetResultText(text);
        if (row.stops) return false;
    }
    return true;
}

DWORD WINAPI InstallWorker(LPVOID) {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    g_state.model.resultText[0] = 0;
    TellFilesKept();
    TellRegistrationOnly();
    // An uninstall that ended just before this setup began may still have
    // its cleanup script at work; it would delete what is written now.
    WaitForPendingCleanup(CLEANUP_WAIT_MS);

    InstallRun run = {};
    run.hive = g_state.model.perMachine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
    run.folder = g_state.model.installFolder;
    run.folderCreated = FolderIsOurs(run.folder);
    bool succeeded = RunInstallSteps(&run);

    RemovePackageFile(&run.package);
    CoUninitialize();
    PostMessageW(g_state.ui.mainWindow, MSG_INSTALL_FINISHED, succeeded ? 1 : 0, 0);
    return 0;
}
