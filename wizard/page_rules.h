// The rules of the page flow, read from the page table (pages.h) and the
// table of drawn check boxes: page configuration, back targets, tab orders,
// what Next and Space do, close rules and the folder checks. Pure, no
// <windows.h>.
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

enum FolderCheck { FOLDER_OK, FOLDER_EMPTY, FOLDER_TOO_LONG, FOLDER_NOT_FULL_PATH, FOLDER_REFUSED };
// The longest installation folder: room stays for the longest path that a
// later step builds from it (the language file, uninstall.exe, a listing
// "\*.exe", and the package's deepest path, which the extraction, the size
// count and the cleanup script's removal all reach), within one path buffer.
// longestPackagePath counts the characters of that path below the folder.
size_t MaxInstallFolderLength(size_t longestPackagePath);
// The Options page's checks on the typed folder text, in this order: empty;
// leading and trailing blanks are not part of it (blanks only are empty);
// refused as it is typed, before anything resolves it: a device path
// (\\?\..., \\.\...), a drive-relative one (C:, C:foo, \foo), whose folder
// only a current folder would give, and the root of a drive or share; a
// full path (X:\... or \\server\share\...); then spelled the way the system
// resolves it, without trailing separators, so that the folder recorded and
// added to Path is the one the uninstaller later sees; not longer than
// maxLength. out (capacity characters) receives that folder on FOLDER_OK,
// and the folder the refusal names on FOLDER_REFUSED: the text as typed, a
// root as resolved (C:\).
FolderCheck CheckInstallFolder(const wchar_t* typed, size_t maxLength, wchar_t* out, size_t capacity);
template <size_t N>
FolderCheck CheckInstallFolder(const wchar_t* typed, size_t maxLength, wchar_t (&out)[N]) {
    return CheckInstallFolder(typed, maxLength, out, N);
}

// A drawn check box: the focus target and hover row it is, its label, the
// page that shows it (Launch now only after a successful installation), the
// content y of its box, the width of its focus ring and the option it sets.
struct OptionBox {
    FocusId focus;
    OptionRow row;
    StringId label;
    WizardPage page;
    bool afterSuccessOnly;
    int top;
    int ringWidth;
    bool InstallOptions::*option;
};
inline const OptionBox OPTION_BOXES[] = {
    {FOCUS_DESKTOP_ICON, ROW_DESKTOP_ICON, STR_OPTION_DESKTOP_ICON, PAGE_OPTIONS, false, 200, 250,
     &InstallOptions::desktopIcon},
    {FOCUS_START_MENU, ROW_START_MENU, STR_OPTION_START_MENU, PAGE_OPTIONS, false, 235, 250,
     &InstallOptions::startMenuEntry},
    {FOCUS_STARTUP, ROW_STARTUP, STR_OPTION_STARTUP, PAGE_OPTIONS, false, 270, 250, &InstallOptions::runAtStartup},
    {FOCUS_LAUNCH_NOW, ROW_LAUNCH_NOW, STR_OPTION_LAUNCH_NOW, PAGE_FINISHED, true, 232, 170,
     &InstallOptions::launchAfterFinish},
};
// The box of a focus target; null when the target is no check box.
const OptionBox* OptionBoxFor(FocusId focus);
bool OptionBoxShown(const OptionBox& box, WizardPage page, bool installSucceeded);

// What Next does on a page.
enum NextAction {
    NEXT_NOTHING,
    NEXT_SHOW_PAGE,       // the row's nextPage
    NEXT_AFTER_LANGUAGE,  // Previous version when one is installed, else Welcome
    NEXT_REMOVE_PREVIOUS,
    NEXT_INSTALL_TYPED_FOLDER,  // once the typed folder passes its checks
    NEXT_FINISH,                // launch when asked to, and close
    NEXT_UPDATE,                // remove the previous version first when there is one
};
NextAction NextActionFor(WizardPage page, WizardPage* nextPage);

// The Tab cycle of a page into out; returns its length, 0 when Tab does
// nothing on the page.
const size_t TAB_ORDER_CAPACITY = 8;
size_t TabOrder(WizardPage page, bool busy, bool installSucceeded, FocusId (&out)[TAB_ORDER_CAPACITY]);
// The entry step (+1 or -1) places after current, wrapping; a current id
// that is not in the list counts as position 0.
FocusId NextTabFocus(const FocusId* order, size_t count, FocusId current, int step);

// What Space does for a drawn element that holds the focus: a check box
// toggles its option.
enum SpaceAction { SPACE_PASS, SPACE_TOGGLE, SPACE_BROWSE };
SpaceAction SpaceActionFor(FocusId focus);
