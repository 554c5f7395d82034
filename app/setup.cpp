#include <windows.h>
#include <shlobj.h>
#include <gdiplus.h>

#include "app/elevation.h"
#include "app/exit_code.h"
#include "app/language_file.h"
#include "app/options.h"
#include "app/setup.h"
#include "app/single_setup.h"
#include "app/state.h"
#include "app/strings.h"
#include "app/text.h"
#include "install/registration.h"
#include "remove/safety_logic.h"
#include "wizard/page_rules.h"
#include "wizard/brand_assets.h"
#include "wizard/wizard.h"

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

// Starts the elevated copy, which does the work; when it cannot be started,
// says so. How this instance ends either way.
static SetupOutcome RelaunchWizardElevated(int showCommand) {
    wchar_t path[PATH_CAPACITY];
    DWORD n = GetModuleFileNameW(nullptr, path, PATH_CAPACITY);
    CommandLineOptions forwarded;
    forwarded.upgradeMode = g_state.upgradeMode;
    SetupOutcome outcome = OUTCOME_ELEVATION_FAILED;
    if (n > 0 && n < PATH_CAPACITY) {
        if (RelaunchElevated(path, forwarded, showCommand)) return OUTCOME_HANDED_OVER;
        outcome = RelaunchFailureOutcome(GetLastError());
    }
    MessageBoxW(nullptr, UiText(STR_NEEDS_ADMIN_TO_INSTALL), UiText(STR_INSTALLER_CAPTION), MB_OK | MB_ICONWARNING);
    return outcome;
}

// True when the copy is there and a running program holds it, so that it
// cannot be written.
static bool CopyIsRunning(const wchar_t* copy) {
    HANDLE file = CreateFileW(copy, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        CloseHandle(file);
        return false;
    }
    return GetLastError() == ERROR_SHARING_VIOLATION;
}

// What became of the temporary copy: none needed, started (this instance
// ends, handing over), or none could be made (this instance ends, failed).
enum TemporaryCopy { COPY_NOT_NEEDED, COPY_STARTED, COPY_REFUSED };

static TemporaryCopy RefuseWithoutCopy() {
    MessageBoxW(nullptr, UiText(STR_NO_TEMPORARY_COPY), UiText(STR_INSTALLER_CAPTION), MB_OK | MB_ICONERROR);
    return COPY_REFUSED;
}

// When this program lies inside the registered installation, which the
// wizard may remove before it installs (uninstall.exe opened without
// options, or with --upgrade), a copy in the temporary folder runs in its
// place: the removal would otherwise fail on this program's own file.
// Done before the elevation relaunch, so that only the copy is elevated.
// Anything but COPY_NOT_NEEDED ends this instance: the copy was started, or
// none could be and the user was told.
static TemporaryCopy RunFromTemporaryCopy(const CommandLineOptions& options, int showCommand) {
    wchar_t self[PATH_CAPACITY];
    DWORD n = GetModuleFileNameW(nullptr, self, PATH_CAPACITY);
    if (n == 0 || n >= PATH_CAPACITY) return COPY_NOT_NEEDED;
    wchar_t location[PATH_CAPACITY];
    if (!FindInstalledLocation(location)) return COPY_NOT_NEEDED;
    size_t length = FolderLengthWithoutSeparator(location);
    if (length < 3 || !IsPathInsideFolder(self, location, length)) return COPY_NOT_NEEDED;
    wchar_t temp[PATH_CAPACITY];
    DWORD t = GetTempPathW(PATH_CAPACITY, temp);
    wchar_t copy[PATH_CAPACITY];
    // Run from inside, the removal would fail on this program's own file
    // and leave the installation half removed: without a copy, nothing runs.
    // A copy inside the folder would start copies for ever.
    if (t == 0 || t >= PATH_CAPACITY || !BuildText(copy, {temp, L"KavroSetup.exe"}) ||
        IsPathInsideFolder(copy, location, length))
        return RefuseWithoutCopy();
    if (!CopyFileW(self, copy, FALSE)) {
        // A copy that is running (a second start) cannot be replaced: this
        // instance goes on and meets it at the setup guard.
        if (CopyIsRunning(copy)) return COPY_NOT_NEEDED;
        return RefuseWithoutCopy();
    }

    wchar_t commandLine[300];
    if (!BuildText(commandLine, {L"\"", copy, L"\" ", CopyRelaunchParameters(options.elevated, options.upgradeMode)}))
        return RefuseWithoutCopy();
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = static_cast<WORD>(showCommand);
    PROCESS_INFORMATION process = {};
    // Its current folder outside the installation too: it would hold it.
    if (!CreateProcessW(copy, commandLine, nullptr, nullptr, FALSE, 0, nullptr, temp, &startup, &process))
        return RefuseWithoutCopy();
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return COPY_STARTED;
}

void PrepareUpgrade() {
    if (FindInstalledLocation(g_state.previousLocation) && g_state.previousLocation[0]) {
        BuildText(g_state.installFolder, {g_state.previousLocation});
        int language = g_state.language;
        if (ReadLanguageFile(g_state.previousLocation, &language)) g_state.language = language;
        return;
    }
    wchar_t programFiles[MAX_PATH];
    if (SUCCEEDED(SHGetFolderPathW(nullptr, CSIDL_PROGRAM_FILES, nullptr, SHGFP_TYPE_CURRENT, programFiles))) {
        wchar_t folder[PATH_CAPACITY];
        if (BuildText(folder, {programFiles, L"\\", PRODUCT_NAME}))
            BuildText(g_state.installFolder, {folder});
    }
}

static void ReleaseBrandAssets() {
    if (g_state.wordmarkImage) GdipDisposeImage(g_state.wordmarkImage);
    g_state.wordmarkImage = nullptr;
    if (g_state.fontFamily) GdipDeleteFontFamily(g_state.fontFamily);
    g_state.fontFamily = nullptr;
    if (g_state.fontCollection) GdipDeletePrivateFontCollection(&g_state.fontCollection);
    g_state.fontCollection = nullptr;
}

int RunSetup(HINSTANCE instance, int showCommand, const CommandLineOptions& options) {
    g_state.instance = instance;
    g_state.upgradeMode = options.upgradeMode;

    switch (RunFromTemporaryCopy(options, showCommand)) {
    case COPY_STARTED: return ExitCodeFor(OUTCOME_HANDED_OVER);
    case COPY_REFUSED: return ExitCodeFor(OUTCOME_INSTALL_FAILED);
    case COPY_NOT_NEEDED: break;
    }

    StartScope scope = StartScopeFor(IsProcessElevated(), options.elevated);
    if (scope.relaunch) return ExitCodeFor(RelaunchWizardElevated(showCommand));
    g_state.perMachine = scope.perMachine;

    // Only now: an instance that relaunches itself holds nothing its
    // elevated copy would then wait for.
    SetupGuardResult guard = AcquireSetupGuard(g_state.perMachine, SETUP_GUARD_WAIT_MS);
    if (guard != GUARD_HELD) {
        if (guard == GUARD_BUSY)
            MessageBoxW(nullptr, UiText(STR_ALREADY_RUNNING), UiText(STR_INSTALLER_CAPTION),
                        MB_OK | MB_ICONINFORMATION);
        return ExitCodeFor(OUTCOME_ALREADY_RUNNING);
    }

    GdiplusStartupInput input = {};
    input.GdiplusVersion = 1;
    GdiplusStartup(&g_state.gdiplusToken, &input, nullptr);

    // The wordmark is decoded when a page first draws it; the picture of
    // the resources, which no page draws, is never decoded.
    LoadBrandFont(instance);

    // The folder picker (BIF_NEWDIALOGSTYLE) needs an apartment on this thread,
    // and so do the accessibility objects from the window's first message.
    HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    RegisterWizardClass(instance);
    g_state.mainWindow = CreateWizardWindow(instance);
    if (!g_state.mainWindow) {
        if (SUCCEEDED(com)) CoUninitialize();
        GdiplusShutdown(g_state.gdiplusToken);
        ReleaseSetupGuard();
        return ExitCodeFor(OUTCOME_NO_WINDOW);
    }

    SetWindowPos(g_state.mainWindow, nullptr, 0, 0, 0, 0,
                 SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_FRAMECHANGED);
    if (g_state.upgradeMode) PrepareUpgrade();
    ShowWindow(g_state.mainWindow, showCommand);
    // Painted once, with the first page chosen: a paint before ShowPage
    // would show a frame of the Language page (in upgrade mode in the wrong
    // language) and then paint the whole window again.
    ShowPage(FirstPage(g_state.upgradeMode));
    UpdateWindow(g_state.mainWindow);

    RunMessageLoop();
    if (SUCCEEDED(com)) CoUninitialize();

    ReleaseBrandAssets();
    GdiplusShutdown(g_state.gdiplusToken);
    ReleaseSetupGuard();
    // The page the window was closed on tells how the wizard ended: a cancel
    // or a failed installation must not read as success to a script.
    return ExitCodeFor(WizardEndOutcome(g_state.currentPage == PAGE_FINISHED, g_state.installSucceeded));
}
