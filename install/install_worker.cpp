#include "install/install_worker.h"

#include <objbase.h>
#include <shlobj.h>

#include "app/folder_path.h"
#include "app/language_file.h"
#include "app/single_setup.h"
#include "app/state.h"
#include "app/strings.h"
#include "app/text.h"
#include "install/environment_path.h"
#include "install/extraction_check.h"
#include "install/install_record_file.h"
#include "install/package.h"
#include "install/path_edit.h"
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

// The hive whose Path entry this installation will add: none when an equal
// entry is there already (the user's own, which a removal must leave).
static RecordPathHive PathEntryToRecord(HKEY hive, const wchar_t* folder) {
    if (!IsPathEntryText(folder) || PathEntryIn(hive, folder) != PATH_ENTRY_ABSENT) return RECORD_PATH_NONE;
    return hive == HKEY_LOCAL_MACHINE ? RECORD_PATH_MACHINE : RECORD_PATH_USER;
}

// The installation's own files beside the product's, its record of what it
// made last. Written before anything is registered: a product without its
// uninstaller or its record is not installed, and a failure here leaves
// nothing to undo but the files.
static bool CompleteFiles(HKEY hive, const wchar_t* folder, bool folderCreated) {
    return WriteLanguageFile(folder, g_state.language) && CopyUninstaller(folder) &&
           WriteInstallRecord(folder, folderCreated, PathEntryToRecord(hive, folder));
}

// True when the folder may go with the installation once empty: the
// installation makes it, finds it holding nothing but what an installation
// of ours puts there (an empty folder chosen for it, a broken installation),
// or takes over one that the removed previous version had made and left for
// the user's files in it.
static bool FolderIsOurs(const wchar_t* folder) {
    if (GetFileAttributesW(folder) == INVALID_FILE_ATTRIBUTES || !FolderHoldsForeignEntries(folder)) return true;
    return g_state.previousFolderCreated && IsSameFolder(folder, g_state.previousLocation);
}

// The previous version's removal kept what it had not installed; said once,
// before any warning of this installation replaces it.
// Why the installation's own files could not be written: the disk is said
// to be full only when it is.
static StringId IncompleteFilesText(const wchar_t* folder) {
    ULARGE_INTEGER freeBytes;
    wchar_t self[PATH_CAPACITY];
    WIN32_FILE_ATTRIBUTE_DATA data;
    unsigned long long needed = 0;
    DWORD n = GetModuleFileNameW(nullptr, self, PATH_CAPACITY);
    if (n > 0 && n < PATH_CAPACITY && GetFileAttributesExW(self, GetFileExInfoStandard, &data))
        needed = (static_cast<unsigned long long>(data.nFileSizeHigh) << 32) + data.nFileSizeLow;
    if (GetDiskFreeSpaceExW(folder, &freeBytes, nullptr, nullptr) && DiskLooksFull(freeBytes.QuadPart, needed))
        return STR_FILES_INCOMPLETE;
    return STR_FILES_NOT_COMPLETED;
}

static void TellFilesKept() {
    if (!g_state.previousFilesKept) return;
    if (!FormatFolderText(UiText(STR_FILES_KEPT), g_state.previousLocation, g_state.resultText))
        g_state.resultText[0] = 0;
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
    TellFilesKept();
    const wchar_t* folder = g_state.installFolder;
    // An uninstall that ended just before this setup began may still have
    // its cleanup script at work; it would delete what is written now.
    WaitForPendingCleanup(CLEANUP_WAIT_MS);

    bool succeeded = false;
    wchar_t zipPath[PATH_CAPACITY];
    bool havePath = PackageFilePath(zipPath);
    bool folderCreated = FolderIsOurs(folder);
    if (!havePath || !WritePackageFile(zipPath)) {
        SetResultText(STR_INSTALL_PACKAGE_FAILED);
    } else if (!ExtractPackage(zipPath, folder)) {
        SetResultText(STR_INSTALL_EXTRACT_FAILED);
    } else if (!CompleteFiles(hive, folder, folderCreated)) {
        SetResultText(IncompleteFilesText(folder));
    } else {
        FinishInstallation(hive, folder);
        succeeded = true;
    }

    if (havePath) DeleteFileW(zipPath);  // also when it was never created
    CoUninitialize();
    PostMessageW(g_state.mainWindow, MSG_INSTALL_FINISHED, succeeded ? 1 : 0, 0);
    return 0;
}
