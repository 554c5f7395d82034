// Page configuration, tab orders, close rules and the folder checks of the
// page flow: pure, no <windows.h>.
#pragma once

#include <cstddef>

#include "app/ids.h"
#include "app/strings.h"

// What ShowPage puts on screen for one page.
struct PageConfig {
    bool showLicense;
    bool showFolder;
    bool showLanguageList;
    bool backVisible;
    bool nextEnabled;
    StringId nextCaption;
    bool nextArrow;  // caption in the arrow form "text  ›"
    FocusId focus;   // also which window takes the Windows focus
};
PageConfig PageConfigFor(WizardPage page);

// text + "  ›" into out; false (out empty) when it does not fit.
bool ArrowCaption(const wchar_t* text, wchar_t* out, size_t capacity);
template <size_t N>
bool ArrowCaption(const wchar_t* text, wchar_t (&out)[N]) {
    return ArrowCaption(text, out, N);
}

// The page the wizard opens on: Update for --upgrade, Language otherwise.
WizardPage FirstPage(bool upgradeMode);

// The Options page's line naming who the installation is for.
StringId ScopeLineText(bool perMachine);

// The page Back leads to; false when Back does nothing on page.
bool BackTarget(WizardPage page, WizardPage* target);

enum CloseAction { CLOSE_REFUSE, CLOSE_NOW, CLOSE_CONFIRM };
CloseAction CloseRule(WizardPage page, bool busy);

enum FolderCheck { FOLDER_OK, FOLDER_EMPTY, FOLDER_TOO_LONG, FOLDER_NOT_FULL_PATH };
// The longest installation folder: room stays for the longest path that a
// later step builds from it (the language file, uninstall.exe, a listing
// "\*.exe", and the package's deepest path, which the extraction, the size
// count and the cleanup script's removal all reach), within one path buffer.
// longestPackagePath counts the characters of that path below the folder.
size_t MaxInstallFolderLength(size_t longestPackagePath);
// The Options page's checks on the typed folder text, in this order: empty;
// leading and trailing blanks are not part of it (blanks only are empty); a
// full path (X:\... or \\server\share...); then spelled the way the system
// resolves it, without trailing separators, so that the folder recorded and
// added to Path is the one the uninstaller later sees; not longer than
// maxLength. out (capacity characters) receives that folder on FOLDER_OK.
FolderCheck CheckInstallFolder(const wchar_t* typed, size_t maxLength, wchar_t* out, size_t capacity);
template <size_t N>
FolderCheck CheckInstallFolder(const wchar_t* typed, size_t maxLength, wchar_t (&out)[N]) {
    return CheckInstallFolder(typed, maxLength, out, N);
}

// The Tab cycle of a page into out (room for 8); returns its length, 0 when
// Tab does nothing on the page.
size_t TabOrder(WizardPage page, bool busy, bool installSucceeded, FocusId* out);
// The entry step (+1 or -1) places after current, wrapping; a current id
// that is not in the list counts as position 0.
FocusId NextTabFocus(const FocusId* order, size_t count, FocusId current, int step);

// What Space does for a drawn element that holds the focus.
enum SpaceAction { SPACE_PASS, SPACE_TOGGLE_DESKTOP_ICON, SPACE_TOGGLE_START_MENU, SPACE_TOGGLE_STARTUP,
                   SPACE_TOGGLE_LAUNCH_NOW, SPACE_BROWSE };
SpaceAction SpaceActionFor(FocusId focus);
