/*
 * Pins the mapping from the way a run ended to its process exit code, and the steps before it: the
 * page the wizard closed on, or the error of a failed elevation, becomes an outcome. The tests are
 * plain calls that open no window and start no process.
 */
#include <gtest/gtest.h>

#include "app/exit_code.h"

namespace {

// The codes deployment tools read, for every ending of either mode.
TEST(ExitCodeFor, GivesWindowsInstallerCodes) {
    const struct {
        SetupOutcome outcome;
        int code;
    } cases[] = {
        {OUTCOME_SUCCEEDED, 0},           {OUTCOME_HANDED_OVER, 0},
        {OUTCOME_CANCELLED, 1602},        {OUTCOME_ELEVATION_DECLINED, 1602},
        {OUTCOME_ELEVATION_FAILED, 1603}, {OUTCOME_FOLDER_REFUSED, 1603},
        {OUTCOME_FILES_IN_USE, 1603},     {OUTCOME_NOT_PREPARED, 1603},
        {OUTCOME_NOT_STARTED, 1603},      {OUTCOME_INSTALL_FAILED, 1603},
        {OUTCOME_NO_WINDOW, 1603},        {OUTCOME_ALREADY_RUNNING, 1618},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.outcome));
        EXPECT_EQ(ExitCodeFor(c.outcome), c.code);
    }
}

TEST(ExitCodeFor, AnUnknownOutcomeIsAFailureNeverSuccess) {
    // One value below and one above the listed outcomes; the second is unknown only as long as
    // OUTCOME_ALREADY_RUNNING is the last enumerator.
    EXPECT_EQ(ExitCodeFor(static_cast<SetupOutcome>(-1)), 1603);
    EXPECT_EQ(ExitCodeFor(static_cast<SetupOutcome>(OUTCOME_ALREADY_RUNNING + 1)), 1603);
}

TEST(WizardEndOutcome, FinishedPageGivesTheInstallationsResultAnyOtherPageACancel) {
    EXPECT_EQ(WizardEndOutcome(true, true), OUTCOME_SUCCEEDED);
    EXPECT_EQ(WizardEndOutcome(true, false), OUTCOME_INSTALL_FAILED);
    // Closed before the Finished page: a confirmed cancel, whatever an
    // earlier attempt left in the result.
    EXPECT_EQ(WizardEndOutcome(false, true), OUTCOME_CANCELLED);
    EXPECT_EQ(WizardEndOutcome(false, false), OUTCOME_CANCELLED);
}

TEST(RelaunchFailureOutcome, OnlyTheCancelledErrorIsADeclinedPrompt) {
    EXPECT_EQ(RelaunchFailureOutcome(1223), OUTCOME_ELEVATION_DECLINED);
    // 0 is in the list too: a relaunch that failed without leaving an error still counts as
    // failed, not as declined.
    for (unsigned long error : {0ul, 2ul, 5ul, 87ul, 1155ul})
        EXPECT_EQ(RelaunchFailureOutcome(error), OUTCOME_ELEVATION_FAILED) << error;
}

}  // namespace
