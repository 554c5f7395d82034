// How a run of the setup program ended, in the wizard or the uninstaller,
// and the exit code each ending gives: Windows Installer's codes, which
// deployment tools read. Pure: no <windows.h>.
#pragma once

enum SetupOutcome {
    OUTCOME_SUCCEEDED,           // installed, or uninstalled (the cleanup script started)
    OUTCOME_HANDED_OVER,         // a copy this one started does the work (the elevated one, the temporary one)
    OUTCOME_CANCELLED,           // the wizard cancelled, or No to the uninstall confirmation
    OUTCOME_ELEVATION_DECLINED,  // the user declined the elevation prompt
    OUTCOME_ELEVATION_FAILED,    // the elevated copy could not be started for another reason
    OUTCOME_FOLDER_REFUSED,      // the uninstaller's folder is unsafe or holds no installation
    OUTCOME_FILES_IN_USE,        // a file of the installation is held open
    OUTCOME_NOT_PREPARED,        // the cleanup script could not be written
    OUTCOME_NOT_STARTED,         // the cleanup script could not be started
    OUTCOME_INSTALL_FAILED,      // the installation, or the removal before an upgrade, failed
    OUTCOME_NO_WINDOW,           // the wizard's window could not be created
    OUTCOME_ALREADY_RUNNING,     // another setup runs
};

const int EXIT_OK = 0;
const int EXIT_USER_CANCELLED = 1602;   // ERROR_INSTALL_USER_EXIT
const int EXIT_INSTALL_FAILURE = 1603;  // ERROR_INSTALL_FAILURE
const int EXIT_ALREADY_RUNNING = 1618;  // ERROR_INSTALL_ALREADY_RUNNING

// 0 only for an outcome that succeeded (or handed the work on); a value
// outside the enumeration counts as a failure.
int ExitCodeFor(SetupOutcome outcome);

// The wizard's end: closed on the Finished page, the installation's result;
// closed on any other page (a confirmed cancel), a cancel.
SetupOutcome WizardEndOutcome(bool onFinishedPage, bool installSucceeded);

// The system's ERROR_CANCELLED, which the elevated start reports when the
// user declines the prompt; the value, so that this file needs no Windows
// header.
const unsigned long SYSTEM_ERROR_CANCELLED = 1223;

// A failed elevated start, by the error it left: declined or failed.
SetupOutcome RelaunchFailureOutcome(unsigned long lastError);
