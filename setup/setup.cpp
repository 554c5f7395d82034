#include <windows.h>
#include <shlobj.h>
#include <gdiplus.h>

#include "app/elevation.h"
#include "app/exit_code.h"
#include "app/folder_spelling.h"
#include "app/language_file.h"
#include "app/options.h"
#include "app/private_folder.h"
#include "app/single_setup.h"
#include "app/state.h"
#include "app/strings.h"
#include "app/temporary_copy_files.h"
#include "app/text.h"
#include "install/registration.h"
#include "remove/safety_logic.h"
#include "setup/setup.h"
#include "wizard/page_rules.h"
#include "wizard/brand_assets.h"
#include "wizard/wizard.h"

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

// Starts the elevated copy, which does the work; when it cannot be started,
// says so. How this instance ends either way.
static SetupOutcome RelaunchWizardElevated(const CommandLineOptions& options, int showCommand) {
    wchar_t path[PATH_CAPACITY];
    SetupOutcome outcome = OUTCOME_ELEVATION_FAILED;
    if (OwnProgramPath(path)) {
        if (RelaunchElevated(path, WizardOptions(options), showCommand)) return OUTCOME_HANDED_OVER;
        outcome = RelaunchFailureOutcome(GetLastError());
    }
    MessageBoxW(nullptr, UiText(STR_NEEDS_ADMIN_TO_INSTALL), UiText(STR_INSTALLER_CAPTION), MB_OK | MB_ICONWARNING);
    return outcome;
}

// What became of the temporary copy: none needed, started (this instance
// ends, handing over), or none could be made (this instance ends, failed).
enum TemporaryCopy { COPY_NOT_NEEDED, COPY_STARTED, COPY_REFUSED };

// text: STR_NO_TEMPORARY_COPY when no copy could be made,
// STR_TEMPORARY_COPY_NOT_STARTED when the copy was made but did not start.
static TemporaryCopy RefuseWithoutCopy(StringId text) {
    MessageBoxW(nullptr, UiText(text), UiText(STR_INSTALLER_CAPTION), MB_OK | MB_ICONERROR);
    return COPY_REFUSED;
}

// When this program lies inside the registered installation, which the
// wizard may remove before it installs (uninstall.exe opened without
// options, or with --upgrade), a copy in a private folder of the temporary
// folder runs in its place: the removal would otherwise fail on this
// program's own file. Done after the elevation relaunch, by the process that
// goes on: an elevated copy lies where only Administrators can write.
// Anything but COPY_NOT_NEEDED ends this instance: the copy was started, or
// none could be and the user was told.
static TemporaryCopy RunFromTemporaryCopy(bool perMachine, const CommandLineOptions& options, int showCommand) {
    // In their long, full spelling, so that a path given in short names
    // still matches the registered folder.
    wchar_t started[PATH_CAPACITY], self[PATH_CAPACITY];
    if (!OwnProgramPath(started)) return COPY_NOT_NEEDED;
    if (!LongFullSpelling(started, self)) BuildText(self, {started});
    wchar_t location[PATH_CAPACITY];
    if (!FindInstalledLocation(perMachine, location)) return COPY_NOT_NEEDED;
    size_t length = FolderLengthWithoutSeparator(location);
    if (length < 3 || !IsPathInsideFolder(self, location, length)) return COPY_NOT_NEEDED;
    // Run from inside, the removal would fail on this program's own file
    // and leave the installation half removed: without a copy, nothing runs.
    // A copy inside the folder would start copies for ever.
    wchar_t temp[PATH_CAPACITY], folder[PATH_CAPACITY], copy[PATH_CAPACITY];
    if (!CopiesTemporaryFolder(temp) || IsSameFolder(temp, location) || IsPathInsideFolder(temp, location, length) ||
        !MakeTemporaryCopy(folder, copy))
        return RefuseWithoutCopy(STR_NO_TEMPORARY_COPY);

    wchar_t parameters[64];
    wchar_t commandLine[PATH_CAPACITY + 64];
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = static_cast<WORD>(showCommand);
    PROCESS_INFORMATION process = {};
    // Its current folder is its own, outside the installation too: it
    // would hold it.
    if (!CopyRelaunchParameters(options, parameters) || !BuildText(commandLine, {L"\"", copy, L"\" ", parameters}) ||
        !CreateProcessW(copy, commandLine, nullptr, nullptr, FALSE, 0, nullptr, folder, &startup, &process)) {
        RemovePrivateFolder(folder);
        return RefuseWithoutCopy(STR_TEMPORARY_COPY_NOT_STARTED);
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return COPY_STARTED;
}

void PrepareUpgrade() {
    bool registered = FindInstalledLocation(g_state.model.perMachine, g_state.model.previousLocation);
    JudgePreviousLocation(registered);
    if (registered && g_state.model.previousLocation[0] && !g_state.model.previousRegistrationOnly) {
        BuildText(g_state.model.installFolder, {g_state.model.previousLocation});
        int language = g_state.model.language;
        if (ReadLanguageFile(g_state.model.previousLocation, &language)) g_state.model.language = language;
        return;
    }
    // Never into a named location that is no installation folder: the
    // scope's own folder then.
    if (registered && g_state.model.previousLocation[0]) {
        DefaultInstallFolder();
        return;
    }
    wchar_t programFiles[MAX_PATH];
    if (SUCCEEDED(SHGetFolderPathW(nullptr, CSIDL_PROGRAM_FILES, nullptr, SHGFP_TYPE_CURRENT, programFiles))) {
        wchar_t folder[PATH_CAPACITY];
        if (BuildText(folder, {programFiles, L"\\", PRODUCT_NAME})) BuildText(g_state.model.installFolder, {folder});
    }
}

static void ReleaseBrandAssets() {
    if (g_state.brand.wordmarkImage) GdipDisposeImage(g_state.brand.wordmarkImage);
    g_state.brand.wordmarkImage = nullptr;
    if (g_state.brand.fontFamily) GdipDeleteFontFamily(g_state.brand.fontFamily);
    g_state.brand.fontFamily = nullptr;
    if (g_state.brand.fontCollection) GdipDeletePrivateFontCollection(&g_state.brand.fontCollection);
    g_state.brand.fontCollection = nullptr;
}

// What the wizard took once it held the setup guard, given back in the
// reverse order: COM (when something needed it), the wordmark and the font,
// GDI+, the guard.
static void EndWizard() {
    LeaveComApartment();
    ReleaseBrandAssets();
    GdiplusShutdown(g_state.ui.gdiplusToken);
    ReleaseSetupGuard();
}

static int RunWizard(HINSTANCE instance, int showCommand, const CommandLineOptions& options) {
    g_state.ui.instance = instance;
    g_state.model.upgradeMode = options.upgradeMode;

    StartScope scope = StartScopeFor(IsProcessElevated(), options.elevated);
    if (scope.relaunch) return ExitCodeFor(RelaunchWizardElevated(options, showCommand));
    switch (RunFromTemporaryCopy(scope.perMachine, options, showCommand)) {
    case COPY_STARTED: return ExitCodeFor(OUTCOME_HANDED_OVER);
    case COPY_REFUSED: return ExitCodeFor(OUTCOME_INSTALL_FAILED);
    case COPY_NOT_NEEDED: break;
    }
    g_state.model.perMachine = scope.perMachine;

    // Only now: an instance that relaunches itself holds nothing its
    // elevated copy would then wait for.
    SetupGuardResult guard = AcquireSetupGuard(g_state.model.perMachine, SETUP_GUARD_WAIT_MS);
    if (guard != GUARD_HELD) {
        if (guard == GUARD_BUSY)
            MessageBoxW(nullptr, UiText(STR_ALREADY_RUNNING), UiText(STR_INSTALLER_CAPTION),
                        MB_OK | MB_ICONINFORMATION);
        return ExitCodeFor(OUTCOME_ALREADY_RUNNING);
    }

    GdiplusStartupInput input = {};
    input.GdiplusVersion = 1;
    GdiplusStartup(&g_state.ui.gdiplusToken, &input, nullptr);

    // The wordmark is decoded when a page first draws it; the picture of
    // the resources, which no page draws, is never decoded.
    LoadBrandFont(instance);

    // COM waits for what needs it (the folder picker, the accessibility
    // objects, the product's launch): the first frame does not.
    RegisterWizardClass(instance);
    g_state.ui.mainWindow = CreateWizardWindow(instance);
    if (!g_state.ui.mainWindow) {
        EndWizard();
        return ExitCodeFor(OUTCOME_NO_WINDOW);
    }

    SetWindowPos(g_state.ui.mainWindow, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_FRAMECHANGED);
    if (g_state.model.upgradeMode) PrepareUpgrade();
    ShowWindow(g_state.ui.mainWindow, showCommand);
    // Painted once, with the first page chosen: a paint before ShowPage
    // would show a frame of the Language page (in upgrade mode in the wrong
    // language) and then paint the whole window again.
    ShowPage(FirstPage(g_state.model.upgradeMode));
    UpdateWindow(g_state.ui.mainWindow);

    RunMessageLoop();
    EndWizard();
    // The page the window was closed on tells how the wizard ended: a cancel
    // or a failed installation must not read as success to a script.
    return ExitCodeFor(WizardEndOutcome(g_state.model.currentPage == PAGE_FINISHED, g_state.model.installSucceeded));
}

int RunSetup(HINSTANCE instance, int showCommand, const CommandLineOptions& options) {
    // The copy never asks the system to delete its file at the next
    // restart: that delete would run as SYSTEM by a path through the
    // user's profile, which a junction there could turn onto any file. The
    // next setup deletes it.
    RemoveStaleCopies();
    return RunWizard(instance, showCommand, options);
}
