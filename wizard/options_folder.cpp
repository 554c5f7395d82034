// The Options page's checks of the typed installation folder, when Install
// is pressed: nothing is written before the folder passes them all.
#include <windows.h>

#include "app/language_file.h"
#include "app/state.h"
#include "app/strings.h"
#include "app/text.h"
#include "install/package_contents.h"
#include "remove/removal.h"
#include "wizard/page_rules.h"
#include "wizard/wizard.h"

// True when folder exists and holds an entry that no installation of ours
// puts there. A folder that cannot be listed counts as holding one: nothing
// is known about what it holds.
static bool HoldsForeignEntries(const wchar_t* folder) {
    wchar_t pattern[PATH_CAPACITY + 2];
    if (!BuildText(pattern, {folder, L"\\*"})) return true;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(pattern, &found);
    if (search == INVALID_HANDLE_VALUE) {
        DWORD error = GetLastError();
        return error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND && error != ERROR_DIRECTORY;
    }
    bool foreign = false;
    do {
        const wchar_t* name = found.cFileName;
        if ((name[0] == L'.' && name[1] == 0) || (name[0] == L'.' && name[1] == L'.' && name[2] == 0)) continue;
        if (!IsInstallationEntryName(name, PACKAGE_TOP_LEVEL_NAMES, PACKAGE_TOP_LEVEL_NAME_COUNT)) foreign = true;
    } while (!foreign && FindNextFileW(search, &found));
    FindClose(search);
    return foreign;
}

// A warning box of the wizard, the folder named in it; the field keeps the
// keyboard focus, so the user can correct the text at once.
static void WarnAboutFolder(HWND window, StringId id, const wchar_t* folder) {
    wchar_t text[1024];
    if (!FormatFolderText(UiText(id), folder, text)) BuildText(text, {UiText(STR_ERROR_PATH_TOO_LONG)});
    g_state.focusId = FOCUS_FOLDER_EDIT;
    AskUser(window, text, UiText(STR_INSTALLER_CAPTION), MB_OK | MB_ICONWARNING);
    g_state.focusId = FOCUS_FOLDER_EDIT;
    RestoreFocus();
}

bool AcceptTypedFolder(HWND window) {
    wchar_t typed[PATH_CAPACITY];
    int length = GetWindowTextW(g_state.folderEdit, typed, PATH_CAPACITY);
    if (length < 0) length = 0;
    typed[length] = 0;
    wchar_t folder[PATH_CAPACITY];
    switch (CheckInstallFolder(typed, MaxInstallFolderLength(PACKAGE_LONGEST_PATH), folder)) {
    case FOLDER_EMPTY: WarnAboutFolder(window, STR_ERROR_FOLDER_EMPTY, L""); return false;
    case FOLDER_TOO_LONG: WarnAboutFolder(window, STR_ERROR_PATH_TOO_LONG, L""); return false;
    case FOLDER_NOT_FULL_PATH: WarnAboutFolder(window, STR_ERROR_FOLDER_NOT_FULL_PATH, L""); return false;
    case FOLDER_OK: break;
    }
    // The same predicate every removal applies: a folder installed into can
    // always be removed again.
    if (IsUnsafeInstallDirectory(folder)) {
        WarnAboutFolder(window, STR_ERROR_FOLDER_REFUSED, folder);
        return false;
    }
    if (HoldsForeignEntries(folder)) {
        WarnAboutFolder(window, STR_ERROR_FOLDER_NOT_EMPTY, folder);
        return false;
    }
    BuildText(g_state.installFolder, {folder});
    return true;
}
