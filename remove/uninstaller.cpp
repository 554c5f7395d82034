#include "remove/uninstaller.h"

#include <windows.h>

#include "app/elevation.h"
#include "app/exit_code.h"
#include "app/folder_spelling.h"
#include "app/single_setup.h"
#include "app/strings.h"
#include "app/text.h"
#include "install/folder_rights.h"
#include "install/registration.h"
#include "remove/removal.h"
#include "remove/safety_logic.h"
#include "remove/uninstaller_logic.h"

static int Ask(bool silent, const wchar_t* text, UINT style) {
    if (silent) return 0;
    return MessageBoxW(nullptr, text, UninstallText(STR_UNINSTALL_CAPTION), style);
}

static void Tell(bool silent, const wchar_t* text, UINT style) {
    Ask(silent, text, style);
}

// True when the installation registered in the scope's hive is this folder.
static bool IsRegisteredLocation(bool perMachine, const wchar_t* folder) {
    wchar_t location[PATH_CAPACITY];
    return FindInstalledLocation(perMachine, location) && location[0] && IsSameFolder(location, folder);
}

// Starts the elevated second instance with the answers. False when it could
// not be started, the cause in GetLastError (the user declined the prompt,
// among other reasons).
static bool RelaunchUninstallerElevated(const wchar_t* programPath, bool silent, bool removeData) {
    CommandLineOptions answers;
    answers.uninstall = true;
    answers.silent = silent;
    answers.removeData = removeData;
    return RelaunchElevated(programPath, answers, SW_SHOWNORMAL);
}

// The uninstaller's questions, its elevation and the removal, under the
// guard; how it ended.
static SetupOutcome Uninstall(const wchar_t* programPath, const wchar_t* folder, HANDLE installation, bool registered,
                              bool product, bool underProgramFiles, bool needsAdmin, bool silent, bool elevated,
                              bool removeData) {
    // A registered folder without a record loses no file: the user is asked
    // whether its registration alone should go.
    if (!product && !silent && !elevated) {
        wchar_t question[1024];
        if (!FormatRegistrationOnlyText(false, folder, question)) return OUTCOME_NOT_PREPARED;
        if (Ask(false, question, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES) return OUTCOME_CANCELLED;
    }
    if (product && !silent && !elevated) {
        wchar_t confirmation[512];
        if (!FormatUninstallConfirmation(folder, confirmation, 512)) return OUTCOME_NOT_PREPARED;
        if (Ask(false, confirmation, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES) return OUTCOME_CANCELLED;
        removeData =
            Ask(false, DataQuestionText(underProgramFiles), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
    }

    if (needsAdmin && !elevated && !IsProcessElevated()) {
        // The elevated copy takes the guard in turn.
        ReleaseSetupGuard();
        if (RelaunchUninstallerElevated(programPath, silent, product && removeData)) return OUTCOME_HANDED_OVER;
        SetupOutcome failure = RelaunchFailureOutcome(GetLastError());
        Tell(silent, UninstallText(STR_UNINSTALL_NEEDS_ADMIN), MB_OK | MB_ICONERROR);
        return failure;
    }

    if (!product) {
        RemovalRun run = {};
        run.folder = folder;
        RunRemoval(ROAD_REGISTRATION_ONLY, &run);
        wchar_t done[1024];
        if (FormatRegistrationOnlyText(true, folder, done)) Tell(silent, done, MB_OK | MB_ICONINFORMATION);
        return OUTCOME_SUCCEEDED;
    }
    // The running uninstaller's own file stays for the script to delete.
    RemovalRun run = {};
    run.folder = folder;
    run.folderHandle = installation;
    run.keep = programPath;
    run.registered = registered;
    run.removeData = removeData;
    run.allUsers = underProgramFiles;
    RunRemoval(ROAD_UNINSTALL, &run);
    wchar_t outcome[1024];
    if (FormatUninstallOutcome(run.scriptResult, run.kept, folder, outcome))
        Tell(silent, outcome, run.scriptResult == CLEANUP_STARTED ? MB_OK | MB_ICONINFORMATION : MB_OK | MB_ICONERROR);
    // The script waits for this process's end, not for the user's answer;
    // it is held against writing until this process is done.
    ResumeCleanupScript(&run.script);
    ReleaseCleanupScript(&run.scriptFile);
    return UninstallOutcomeFor(run.scriptResult);
}

// The uninstall of folder, opened as installation (null: not a plain
// folder that opens).
static int UninstallFolder(const wchar_t* programPath, const wchar_t* folder, HANDLE installation, bool silent,
                           bool elevated, bool removeData) {
    // Started from a folder that holds no installation (the setup program in
    // a download folder, say), nothing in it may be deleted. Only from a
    // folder that holds an installation does a removal take what its record
    // names, and a refused folder (which never holds one) loses not even its
    // registration. A folder that is a link, or that does not open, is
    // refused as well: what it leads to is not the installation's.
    // An elevated run takes the registration from HKLM alone: any program of
    // the user can write HKCU's. One that is not elevated may read both.
    bool elevatedNow = IsProcessElevated();
    bool machineRegistered = IsRegisteredLocation(true, folder);
    bool userRegistered = !elevatedNow && IsRegisteredLocation(false, folder);
    bool registered = machineRegistered || userRegistered;
    bool product = HoldsInstallation(folder, registered);
    if (!installation || (!product && (!registered || IsUnsafeInstallDirectory(folder)))) {
        Tell(silent, UninstallText(STR_UNINSTALL_INVALID_FOLDER), MB_OK | MB_ICONERROR);
        return ExitCodeFor(OUTCOME_FOLDER_REFUSED);
    }
    // Nothing is deleted in a folder that a user without administrator
    // rights could change (its record and every name in it may be theirs),
    // but in the per-user installation of the user who runs this.
    if (product && !userRegistered && OthersControlFolder(folder)) {
        Tell(silent, UninstallText(STR_UNINSTALL_INVALID_FOLDER), MB_OK | MB_ICONERROR);
        return ExitCodeFor(OUTCOME_FOLDER_REFUSED);
    }
    bool underProgramFiles = IsUnderProgramFiles(folder);
    // A per-machine installation elsewhere has the rights of one under
    // Program Files: only an elevated run can remove it.
    bool needsAdmin = underProgramFiles || machineRegistered;

    SetupGuardResult guard = AcquireSetupGuard(underProgramFiles, SETUP_GUARD_WAIT_MS);
    if (guard != GUARD_HELD) {
        if (guard == GUARD_BUSY) Tell(silent, UninstallText(STR_ALREADY_RUNNING), MB_OK | MB_ICONINFORMATION);
        return ExitCodeFor(OUTCOME_ALREADY_RUNNING);
    }
    SetupOutcome outcome = Uninstall(programPath, folder, installation, registered, product, underProgramFiles,
                                     needsAdmin, silent, elevated, removeData);
    ReleaseSetupGuard();
    return ExitCodeFor(outcome);
}

int RunUninstaller(const wchar_t* startedPath, bool silent, bool elevated, bool removeData) {
    // Started through a short (8.3) name, the folder would not match the
    // registered one, nor Program Files, nor what points into it.
    wchar_t programPath[PATH_CAPACITY];
    if (!LongFullSpelling(startedPath, programPath)) BuildText(programPath, {startedPath});
    wchar_t folder[PATH_CAPACITY];
    if (!ProgramFolder(programPath, folder)) return ExitCodeFor(OUTCOME_FOLDER_REFUSED);
    // Opened before anything is asked or looked at: every recorded item is
    // reached through this handle, so that a folder renamed and replaced by
    // a link while a question waits deletes nothing where the link points.
    HANDLE installation = OpenRemovalFolder(folder);
    int code = UninstallFolder(programPath, folder, installation, silent, elevated, removeData);
    CloseRemovalFolder(installation);
    return code;
}
