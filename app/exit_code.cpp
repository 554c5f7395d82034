/*
 * Turns the way a run ended into a process exit code; the wizard's last page and the error of a
 * failed relaunch are first turned into the outcome that ExitCodeFor takes.
 */
#include "app/exit_code.h"

int ExitCodeFor(SetupOutcome outcome) {
    // There is no default label, so a compiler can warn about a new outcome that is not listed.
    switch (outcome) {
    case OUTCOME_SUCCEEDED:
    case OUTCOME_HANDED_OVER: return EXIT_OK;
    case OUTCOME_CANCELLED:
    case OUTCOME_ELEVATION_DECLINED: return EXIT_USER_CANCELLED;
    case OUTCOME_ALREADY_RUNNING: return EXIT_ALREADY_RUNNING;
    case OUTCOME_ELEVATION_FAILED:
    case OUTCOME_FOLDER_REFUSED:
    case OUTCOME_FILES_IN_USE:
    case OUTCOME_NOT_PREPARED:
    case OUTCOME_NOT_STARTED:
    case OUTCOME_INSTALL_FAILED:
    case OUTCOME_NO_WINDOW: break;
    }
    return EXIT_INSTALL_FAILURE;
}

SetupOutcome WizardEndOutcome(bool onFinishedPage, bool installSucceeded) {
    if (!onFinishedPage) return OUTCOME_CANCELLED;
    return installSucceeded ? OUTCOME_SUCCEEDED : OUTCOME_INSTALL_FAILED;
}

SetupOutcome RelaunchFailureOutcome(unsigned long lastError) {
    return lastError == SYSTEM_ERROR_CANCELLED ? OUTCOME_ELEVATION_DECLINED : OUTCOME_ELEVATION_FAILED;
}
