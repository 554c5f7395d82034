// The Options page's checks of the typed installation folder, when Install
// is pressed: nothing is written before the folder passes them all.
#include <windows.h>

#include "app/folder_path.h"
#include "app/folder_spelling.h"
#include "app/language_file.h"
#include "app/state.h"
#include "app/strings.h"
#include "app/text.h"
#include "install/folder_rights.h"
#include "install/install_record_file.h"
#include "install/folder_proof_file.h"
#include "install/package_contents.h"
#include "remove/removal.h"
#include "wizard/page_rules.h"
#include "wizard/wizard.h"

// A warning box of the wizard, the folder named in it; the field keeps the
// keyboard focus, so the user can correct the text at once.
static void ShowFolderWarning(HWND window, const wchar_t* text) {
    g_state.model.focusId = FOCUS_FOLDER_EDIT;
    AskUser(window, text, UiText(STR_INSTALLER_CAPTION), MB_OK | MB_ICONWARNING);
    g_state.model.focusId = FOCUS_FOLDER_EDIT;
    RestoreFocus();
}

static void WarnAboutFolder(HWND window, StringId id, const wchar_t* folder) {
    wchar_t text[1024];
    if (!FormatFolderText(UiText(id), folder, text)) BuildText(text, {UiText(STR_ERROR_PATH_TOO_LONG)});
    ShowFolderWarning(window, text);
}

// The text proposes the scope's own folder, never one inside the refused
// folder: inside C:\Windows or Documents is no place either.
static void RefuseFolder(HWND window, const wchar_t* folder) {
    wchar_t proposed[PATH_CAPACITY];
    wchar_t text[1024];
    if (!DefaultFolderFor(g_state.model.perMachine, proposed) ||
        !FormatFoldersText(UiText(STR_ERROR_FOLDER_REFUSED), folder, proposed, text))
        BuildText(text, {UiText(STR_ERROR_PATH_TOO_LONG)});
    ShowFolderWarning(window, text);
}

// A per-machine installation is started, and its Path entry and shortcuts
// followed, by every user: its folder is refused when a user without
// administrator rights could change it or put another in its place. The
// text proposes the scope's own folder.
static bool RefuseFolderOpenToOthers(HWND window, const wchar_t* folder) {
    if (!g_state.model.perMachine || !InstallFolderOpenToOthers(folder)) return false;
    wchar_t proposed[PATH_CAPACITY];
    wchar_t text[1024];
    if (!DefaultFolderFor(true, proposed) ||
        !FormatFoldersText(UiText(STR_ERROR_FOLDER_OPEN_TO_OTHERS), folder, proposed, text))
        BuildText(text, {UiText(STR_ERROR_PATH_TOO_LONG)});
    ShowFolderWarning(window, text);
    return true;
}

bool AcceptTypedFolder(HWND window) {
    wchar_t typed[PATH_CAPACITY];
    int length = GetWindowTextW(g_state.ui.folderEdit, typed, PATH_CAPACITY);
    if (length < 0) length = 0;
    typed[length] = 0;
    wchar_t folder[PATH_CAPACITY];
    switch (CheckInstallFolder(typed, MaxInstallFolderLength(PACKAGE_LONGEST_PATH), folder)) {
    case FOLDER_EMPTY: WarnAboutFolder(window, STR_ERROR_FOLDER_EMPTY, L""); return false;
    case FOLDER_TOO_LONG: WarnAboutFolder(window, STR_ERROR_PATH_TOO_LONG, L""); return false;
    case FOLDER_NOT_FULL_PATH: WarnAboutFolder(window, STR_ERROR_FOLDER_NOT_FULL_PATH, L""); return false;
    // A root, a drive-relative or a device path: refused as typed, before a
    // spelling could take its folder from a current folder.
    case FOLDER_REFUSED: RefuseFolder(window, folder); return false;
    case FOLDER_OK: break;
    }
    // A folder typed short (C:\PROGRA~1\KAVRO) is registered, compared and
    // shown long, as every other folder the program reads.
    wchar_t spelled[PATH_CAPACITY];
    if (LongFullSpelling(folder, spelled) && TextLength(spelled) <= MaxInstallFolderLength(PACKAGE_LONGEST_PATH))
        BuildText(folder, {spelled});
    // The same predicate every removal applies: a folder installed into can
    // always be removed again. Nor is anything inside the Windows folder a
    // place, or a root the long spelling came to (\\server\share\.).
    if (IsNoPlaceToInstall(folder) || IsUnsafeInstallDirectory(folder)) {
        RefuseFolder(window, folder);
        return false;
    }
    if (RefuseFolderOpenToOthers(window, folder)) return false;
    // The files the removed previous version left there are the user's own,
    // kept on purpose: the new installation goes in beside them. Any other
    // folder that holds something is taken only when it is ours by proof,
    // never by the names it holds.
    bool keptByRemoval = g_state.model.previousFilesKept && IsSameFolder(folder, g_state.model.previousLocation);
    if (!keptByRemoval && !MayInstallInto(FolderOwnershipOf(folder))) {
        WarnAboutFolder(window, STR_ERROR_FOLDER_NOT_EMPTY, folder);
        return false;
    }
    BuildText(g_state.model.installFolder, {folder});
    return true;
}
