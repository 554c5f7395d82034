// Texts and decisions of the uninstaller mode. Pure: no <windows.h>.
#pragma once

#include <cstddef>

#include "remove/cleanup_script_logic.h"

extern const wchar_t UNINSTALL_TEXT_INVALID_FOLDER[];
extern const wchar_t UNINSTALL_TEXT_DATA_ALL_USERS[];
extern const wchar_t UNINSTALL_TEXT_DATA_CURRENT_USER[];
extern const wchar_t UNINSTALL_TEXT_NEEDS_ADMIN[];
extern const wchar_t UNINSTALL_TEXT_NOT_PREPARED[];
extern const wchar_t UNINSTALL_TEXT_NOT_STARTED[];
extern const wchar_t UNINSTALL_TEXT_DONE[];

// The uninstaller's folder: programPath cut at its last '\'. False when
// the path holds no '\' or the folder does not fit.
bool ProgramFolder(const wchar_t* programPath, wchar_t* out, size_t capacity);
template <size_t N>
bool ProgramFolder(const wchar_t* programPath, wchar_t (&out)[N]) {
    return ProgramFolder(programPath, out, N);
}

// "Are you sure you want to uninstall KAVRO?..." naming folder.
bool FormatUninstallConfirmation(const wchar_t* folder, wchar_t* out, size_t capacity);

// The data question: about every user's data for an installation under
// Program Files, about the current user's otherwise.
const wchar_t* DataQuestionText(bool allUsers);

// The final message for the cleanup script's outcome; null when none is shown.
const wchar_t* CleanupOutcomeText(CleanupScriptResult result);
