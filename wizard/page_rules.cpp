/*
 * Answers questions about the wizard's pages as functions over two tables, the page rows that
 * PageRowFor returns and OPTION_BOXES. State such as page, busy and installSucceeded comes in as
 * arguments and nothing is kept between calls. The longest path is the folder check: trim the
 * text, sort it by path form, spell it, then measure the spelled result against the caller's
 * limit.
 */
#include "wizard/page_rules.h"

#include "app/folder_path.h"
#include "app/text.h"
#include "remove/safety_logic.h"
#include "wizard/pages.h"

PageConfig PageConfigFor(WizardPage page) {
    return PageRowFor(page).config;
}

bool ArrowCaption(const wchar_t* text, wchar_t* out, size_t capacity) {
    return BuildText(out, capacity, {text, L"  \u203A"});
}

WizardPage FirstPage(bool upgradeMode) {
    return upgradeMode ? PAGE_UPDATE : PAGE_LANGUAGE;
}

StringId ScopeLineText(bool perMachine) {
    return perMachine ? STR_SCOPE_ALL_USERS : STR_SCOPE_CURRENT_USER;
}

bool BackTarget(WizardPage page, WizardPage* target) {
    const PageRow& row = PageRowFor(page);
    // Without a Back page *target is left as it was, so callers go by the returned value.
    if (row.hasBack) *target = row.back;
    return row.hasBack;
}

NextAction NextActionFor(WizardPage page, WizardPage* nextPage) {
    const PageRow& row = PageRowFor(page);
    *nextPage = row.nextPage;
    return row.next;
}

const OptionBox* OptionBoxFor(FocusId focus) {
    for (const OptionBox& box : OPTION_BOXES)
        if (box.focus == focus) return &box;
    return nullptr;
}

bool OptionBoxShown(const OptionBox& box, WizardPage page, bool installSucceeded) {
    return box.page == page && (installSucceeded || !box.afterSuccessOnly);
}

CloseAction CloseRule(WizardPage page, bool busy) {
    // Tested first, so busy refuses the close even on PAGE_FINISHED.
    if (page == PAGE_INSTALLING || busy) return CLOSE_REFUSE;
    if (page == PAGE_FINISHED) return CLOSE_NOW;
    return CLOSE_CONFIRM;
}

size_t MaxInstallFolderLength(size_t longestPackagePath) {
    // Each suffix with the separator after the folder.
    size_t longest = 1 + TextLength(LANGUAGE_FILE_NAME);
    if (1 + TextLength(UNINSTALLER_FILE_NAME) > longest) longest = 1 + TextLength(UNINSTALLER_FILE_NAME);
    if (TextLength(L"\\*.exe") > longest) longest = TextLength(L"\\*.exe");
    if (1 + longestPackagePath > longest) longest = 1 + longestPackagePath;
    // One character of the buffer is kept for the terminator. With a longest suffix of 41, the
    // separator plus a package path of 40, the folder may have PATH_CAPACITY - 42 characters. The
    // comparison comes first because the unsigned subtraction would wrap to a huge limit.
    return longest >= PATH_CAPACITY - 1 ? 0 : PATH_CAPACITY - 1 - longest;
}

static bool IsBlank(wchar_t c) {
    return c == L' ' || c == L'\t';
}

static bool IsDriveLetter(wchar_t c) {
    return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z');
}

static bool IsDriveAbsolute(const wchar_t* p, size_t n) {
    return n >= 3 && IsDriveLetter(p[0]) && p[1] == L':' && IsPathSeparator(p[2]);
}

// \\server\share with both names present, separators of either kind.
static bool IsUncPath(const wchar_t* p, size_t n) {
    // Five characters is the shortest form, \\a\b.
    if (n < 5 || !IsPathSeparator(p[0]) || !IsPathSeparator(p[1]) || IsPathSeparator(p[2])) return false;
    size_t i = 2;
    while (i < n && !IsPathSeparator(p[i])) ++i;
    return i + 1 < n && !IsPathSeparator(p[i + 1]);
}

// True for \\server\share spelled by SpellUncPath: no name after the share.
static bool IsShareRoot(const wchar_t* unc) {
    // Counted after the leading pair: \\server\share has one separator, \\server\share\app has
    // two.
    size_t separators = 0;
    for (const wchar_t* p = unc + 2; *p; ++p)
        if (*p == L'\\') ++separators;
    return separators < 2;
}

// A UNC folder with '\' for '/', single separators after the leading pair
// and none at the end.
static bool SpellUncPath(const wchar_t* p, size_t n, wchar_t* out, size_t capacity) {
    size_t used = 0;
    for (size_t i = 0; i < n; ++i) {
        wchar_t c = IsPathSeparator(p[i]) ? L'\\' : p[i];
        // From index 2 on, a separator after a separator is dropped; the leading pair is exempt.
        if (c == L'\\' && i >= 2 && used > 0 && out[used - 1] == L'\\') continue;
        if (used + 1 >= capacity) return false;
        out[used++] = c;
    }
    while (used > 2 && out[used - 1] == L'\\') --used;
    out[used] = 0;
    return true;
}

FolderCheck CheckInstallFolder(const wchar_t* typed, size_t maxLength, wchar_t* out, size_t capacity) {
    // Keeps out empty on the early returns below.
    if (capacity) out[0] = 0;
    size_t start = 0, end = TextLength(typed);
    while (start < end && IsBlank(typed[start])) ++start;
    while (end > start && IsBlank(typed[end - 1])) --end;
    if (end == start) return FOLDER_EMPTY;

    wchar_t trimmed[1024];
    if (end - start >= 1024) return FOLDER_TOO_LONG;
    for (size_t i = start; i < end; ++i) trimmed[i - start] = typed[i];
    trimmed[end - start] = 0;
    const wchar_t* p = trimmed;
    size_t n = end - start;

    wchar_t spelled[1024];
    bool refused = false;
    // p is terminated and not empty, so p[1] can be read, and p[2] is read only once p[1] is known
    // to be ':'.
    if (WithoutDevicePrefix(p) != p || (IsDriveLetter(p[0]) && p[1] == L':' && !IsPathSeparator(p[2])) ||
        (IsPathSeparator(p[0]) && !IsPathSeparator(p[1]))) {
        // A device path is no folder a user types, and the folder of a
        // drive-relative one is only known from a current folder.
        refused = BuildText(spelled, {p});
        if (!refused) return FOLDER_TOO_LONG;
    } else if (IsDriveAbsolute(p, n)) {
        if (!ResolveDrivePath(p, spelled, 1024)) return FOLDER_TOO_LONG;
        refused = TextLength(spelled) == 3;  // "C:\"
    } else if (IsUncPath(p, n)) {
        if (!SpellUncPath(p, n, spelled, 1024)) return FOLDER_TOO_LONG;
        refused = IsShareRoot(spelled);
    } else {
        return FOLDER_NOT_FULL_PATH;
    }
    // The limit applies to the spelled folder and comes before the refusal, so an overlong root or
    // device path reports FOLDER_TOO_LONG.
    if (TextLength(spelled) > maxLength || !BuildText(out, capacity, {spelled})) {
        if (capacity) out[0] = 0;
        return FOLDER_TOO_LONG;
    }
    return refused ? FOLDER_REFUSED : FOLDER_OK;
}

size_t TabOrder(WizardPage page, bool busy, bool installSucceeded, FocusId (&out)[TAB_ORDER_CAPACITY]) {
    const PageRow& row = PageRowFor(page);
    size_t n = 0;
    if (busy && !row.tabWhileBusy) return 0;
    auto add = [&](FocusId id) {
        if (n < TAB_ORDER_CAPACITY) out[n++] = id;
    };
    // Runs one step past the last tab entry, so that boxesAt == tabCount puts the boxes at the
    // end. With tabCount 3 and boxesAt 1 the order is tab[0], the boxes, tab[1], tab[2].
    for (size_t i = 0; i <= row.tabCount; ++i) {
        if (i == row.boxesAt)
            for (const OptionBox& box : OPTION_BOXES)
                if (OptionBoxShown(box, page, installSucceeded)) add(box.focus);
        if (i < row.tabCount) add(row.tab[i]);
    }
    return n;
}

FocusId NextTabFocus(const FocusId* order, size_t count, FocusId current, int step) {
    if (count == 0) return current;
    size_t position = 0;
    for (size_t i = 0; i < count; ++i) {
        if (order[i] == current) {
            position = i;
            break;
        }
    }
    long n = static_cast<long>(count);
    // Adding n keeps the dividend from going negative on a backward step: position 0 of 4 with
    // step -1 gives 3 % 4 = 3, the last entry.
    long next = (static_cast<long>(position) + n + step) % n;
    return order[next];
}

SpaceAction SpaceActionFor(FocusId focus) {
    if (OptionBoxFor(focus)) return SPACE_TOGGLE;
    return focus == FOCUS_BROWSE ? SPACE_BROWSE : SPACE_PASS;
}
