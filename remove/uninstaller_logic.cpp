#include "remove/uninstaller_logic.h"

#include "app/strings.h"
#include "app/text.h"

const wchar_t UNINSTALL_TEXT_INVALID_FOLDER[] = L"Uninstall aborted: invalid installation directory.";
const wchar_t UNINSTALL_TEXT_DATA_ALL_USERS[] =
    L"Also remove KAVRO application data and settings for ALL users?\n\n"
    L"This deletes each user's AppData\\Roaming\\KAVRO and AppData\\Local\\KAVRO and cannot be undone.";
const wchar_t UNINSTALL_TEXT_DATA_CURRENT_USER[] =
    L"Also remove KAVRO application data and settings?\n\n"
    L"This deletes AppData\\Roaming\\KAVRO and AppData\\Local\\KAVRO and cannot be undone.";
const wchar_t UNINSTALL_TEXT_NEEDS_ADMIN[] = L"Uninstalling from Program Files requires administrator rights.";
const wchar_t UNINSTALL_TEXT_NOT_PREPARED[] = L"Could not prepare the uninstall.";
const wchar_t UNINSTALL_TEXT_NOT_STARTED[] = L"Could not start the uninstall.";
const wchar_t UNINSTALL_TEXT_DONE[] = L"KAVRO has been uninstalled.";

bool ProgramFolder(const wchar_t* programPath, wchar_t* out, size_t capacity) {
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
    return BuildText(out, capacity,
                     {L"Are you sure you want to uninstall ", PRODUCT_NAME, L"?\n\nAll files will be removed from:\n",
                      folder});
}

const wchar_t* DataQuestionText(bool allUsers) {
    return allUsers ? UNINSTALL_TEXT_DATA_ALL_USERS : UNINSTALL_TEXT_DATA_CURRENT_USER;
}

const wchar_t* CleanupOutcomeText(CleanupScriptResult result) {
    switch (result) {
    case CLEANUP_STARTED: return UNINSTALL_TEXT_DONE;
    case CLEANUP_FILE_NOT_CREATED: return UNINSTALL_TEXT_NOT_PREPARED;
    case CLEANUP_NOT_STARTED: return UNINSTALL_TEXT_NOT_STARTED;
    default: return nullptr;
    }
}
