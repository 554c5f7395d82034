/*
 * Turns results the uninstaller has already reached into English messages and exit outcomes, and
 * derives its folder from the program's path. Texts are looked up through UninstallText, so the
 * language is fixed in one place. A cleanup result goes two ways: to a SetupOutcome, and to a
 * message that may gain a note on kept files. The functions share no state and need no order of
 * calls.
 */
#include "remove/uninstaller_logic.h"

#include "app/text.h"

const wchar_t* UninstallText(StringId id) {
    return UiTextFor(id, LANGUAGE_ENGLISH);
}

bool ProgramFolder(const wchar_t* programPath, wchar_t* out, size_t capacity) {
    // The whole path is copied before it is cut, so out needs room for the program's name too.
    if (!BuildText(out, capacity, {programPath})) return false;
    size_t cut = 0;
    bool found = false;
    for (size_t i = 0; out[i]; ++i) {
        if (out[i] == L'\\') {
            cut = i;
            found = true;
        }
    }
    if (!found) {
        out[0] = 0;
        return false;
    }
    out[cut] = 0;
    return true;
}

bool FormatUninstallConfirmation(const wchar_t* folder, wchar_t* out, size_t capacity) {
    return FormatFolderText(UninstallText(STR_UNINSTALL_CONFIRMATION), folder, out, capacity);
}

bool FormatRegistrationOnlyText(bool done, const wchar_t* folder, wchar_t* out, size_t capacity) {
    StringId id = done ? STR_UNINSTALL_REGISTRATION_REMOVED : STR_UNINSTALL_REGISTRATION_CONFIRMATION;
    return FormatFolderText(UninstallText(id), folder, out, capacity);
}

const wchar_t* DataQuestionText(bool allUsers) {
    return UninstallText(allUsers ? STR_UNINSTALL_DATA_ALL_USERS : STR_UNINSTALL_DATA_CURRENT_USER);
}

SetupOutcome UninstallOutcomeFor(CleanupScriptResult result) {
    switch (result) {
    case CLEANUP_STARTED: return OUTCOME_SUCCEEDED;
    case CLEANUP_FILE_NOT_CREATED:
    case CLEANUP_PATH_TOO_LONG: return OUTCOME_NOT_PREPARED;
    case CLEANUP_NOT_STARTED:
    case CLEANUP_FILES_IN_USE:  // stopped before it removed anything, as a script not started
    case CLEANUP_FILES_NOT_REMOVED:
    case CLEANUP_WRITTEN: break;
    }
    return OUTCOME_NOT_STARTED;
}

const wchar_t* CleanupOutcomeText(CleanupScriptResult result) {
    switch (result) {
    case CLEANUP_STARTED: return UninstallText(STR_UNINSTALL_DONE);
    case CLEANUP_FILE_NOT_CREATED: return UninstallText(STR_UNINSTALL_NOT_PREPARED);
    case CLEANUP_NOT_STARTED: return UninstallText(STR_UNINSTALL_NOT_STARTED);
    case CLEANUP_FILES_IN_USE: return UninstallText(STR_UNINSTALL_FILES_IN_USE);
    case CLEANUP_FILES_NOT_REMOVED: return UninstallText(STR_UNINSTALL_FILES_NOT_REMOVED);
    // CLEANUP_PATH_TOO_LONG and CLEANUP_WRITTEN end here; null makes FormatUninstallOutcome return
    // false.
    default: return nullptr;
    }
}

bool FormatUninstallOutcome(CleanupScriptResult result, bool kept, const wchar_t* folder, wchar_t* out,
                            size_t capacity) {
    const wchar_t* text = CleanupOutcomeText(result);
    if (!text) {
        if (capacity) out[0] = 0;
        return false;
    }
    if (result != CLEANUP_STARTED || !kept) return BuildText(out, capacity, {text});
    wchar_t note[768];
    if (!FormatFolderText(UninstallText(STR_FILES_KEPT), folder, note)) return BuildText(out, capacity, {text});
    // When text and note do not fit together, the outcome alone is still tried, so a long folder
    // costs only the note.
    return BuildText(out, capacity, {text, L"\n\n", note}) || BuildText(out, capacity, {text});
}
