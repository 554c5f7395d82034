// Decisions of the uninstaller mode and the choice of its texts, which are
// English whatever the language. Pure: no <windows.h>.
#pragma once

#include <cstddef>

#include "app/exit_code.h"
#include "app/strings.h"
#include "remove/cleanup_script_logic.h"

// The uninstaller's text of id: its rows of UiStrings, read in English.
const wchar_t* UninstallText(StringId id);

// The uninstaller's folder: programPath cut at its last '\'. False when
// the path holds no '\' or the folder does not fit.
bool ProgramFolder(const wchar_t* programPath, wchar_t* out, size_t capacity);
template <size_t N>
bool ProgramFolder(const wchar_t* programPath, wchar_t (&out)[N]) {
    return ProgramFolder(programPath, out, N);
}

// The confirmation, "Are you sure you want to uninstall KAVRO?...", naming folder.
bool FormatUninstallConfirmation(const wchar_t* folder, wchar_t* out, size_t capacity);

// For a registered folder that holds no record of an installation, whose
// uninstall takes only what points into it: the question asked first
// (done false) and the message after it (done true), both naming folder
// and saying that no file goes, and why.
bool FormatRegistrationOnlyText(bool done, const wchar_t* folder, wchar_t* out, size_t capacity);
template <size_t N>
bool FormatRegistrationOnlyText(bool done, const wchar_t* folder, wchar_t (&out)[N]) {
    return FormatRegistrationOnlyText(done, folder, out, N);
}

// The data question: about every user's data for an installation under
// Program Files, about the current user's otherwise.
const wchar_t* DataQuestionText(bool allUsers);

// How an uninstall ended, by what came of its cleanup script: removed once
// the script started; a file held open or a script that could not start,
// or one that could not be written, are failures.
SetupOutcome UninstallOutcomeFor(CleanupScriptResult result);

// The final message for the cleanup script's outcome; null when none is shown.
const wchar_t* CleanupOutcomeText(CleanupScriptResult result);
// The final message into out: the outcome's text and, after an uninstall
// that kept files it had not installed (kept), a paragraph that says so
// and names folder. False, out empty, when no message is shown.
bool FormatUninstallOutcome(CleanupScriptResult result, bool kept, const wchar_t* folder, wchar_t* out,
                            size_t capacity);
template <size_t N>
bool FormatUninstallOutcome(CleanupScriptResult result, bool kept, const wchar_t* folder, wchar_t (&out)[N]) {
    return FormatUninstallOutcome(result, kept, folder, out, N);
}
