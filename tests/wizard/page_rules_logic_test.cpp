#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/text.h"
#include "install/install_record.h"
#include "wizard/page_rules.h"

namespace {

TEST(PageConfig, ArrowCaptionIsTwoSpacesAndTheSingleGuillemet) {
    wchar_t out[64];
    ASSERT_TRUE(ArrowCaption(L"Dalej", out, 64));
    EXPECT_EQ(std::wstring(out), std::wstring(L"Dalej  \u203A"));
    // The arrow adds three characters and the end mark one more. 60 + 3 + 1 fills the 64 places
    // exactly, so 61 is the first length refused.
    std::wstring longText(61, L'x');
    EXPECT_FALSE(ArrowCaption(longText.c_str(), out, 64));
    EXPECT_TRUE(ArrowCaption(std::wstring(60, L'x').c_str(), out, 64));
}

TEST(PageFlowRules, FirstPageAndScopeLine) {
    EXPECT_EQ(FirstPage(false), PAGE_LANGUAGE);
    EXPECT_EQ(FirstPage(true), PAGE_UPDATE);
    EXPECT_EQ(ScopeLineText(true), STR_SCOPE_ALL_USERS);
    EXPECT_EQ(ScopeLineText(false), STR_SCOPE_CURRENT_USER);
}

// Together with the loop below this covers all eight pages. Welcome has no way back, so Back from
// Options ends there after two steps.
TEST(PageFlowRules, BackExistsOnlyOnThreePages) {
    WizardPage target;
    ASSERT_TRUE(BackTarget(PAGE_PREVIOUS_VERSION, &target));
    EXPECT_EQ(target, PAGE_LANGUAGE);
    ASSERT_TRUE(BackTarget(PAGE_LICENSE, &target));
    EXPECT_EQ(target, PAGE_WELCOME);
    ASSERT_TRUE(BackTarget(PAGE_OPTIONS, &target));
    EXPECT_EQ(target, PAGE_LICENSE);
    for (WizardPage p : {PAGE_LANGUAGE, PAGE_WELCOME, PAGE_INSTALLING, PAGE_FINISHED, PAGE_UPDATE})
        EXPECT_FALSE(BackTarget(p, &target)) << p;
}

// The second argument says that work is under way, and it wins over the page: Finished closes at
// once when idle but refuses when busy. Installing refuses even when the argument is false.
TEST(PageFlowRules, CloseIsRefusedWhileWorkingImmediateOnFinishedAndConfirmedElsewhere) {
    EXPECT_EQ(CloseRule(PAGE_INSTALLING, false), CLOSE_REFUSE);
    EXPECT_EQ(CloseRule(PAGE_PREVIOUS_VERSION, true), CLOSE_REFUSE);
    EXPECT_EQ(CloseRule(PAGE_UPDATE, true), CLOSE_REFUSE);
    EXPECT_EQ(CloseRule(PAGE_FINISHED, false), CLOSE_NOW);
    EXPECT_EQ(CloseRule(PAGE_FINISHED, true), CLOSE_REFUSE);
    for (WizardPage p : {PAGE_LANGUAGE, PAGE_PREVIOUS_VERSION, PAGE_WELCOME, PAGE_LICENSE, PAGE_OPTIONS, PAGE_UPDATE})
        EXPECT_EQ(CloseRule(p, false), CLOSE_CONFIRM) << p;
}

// Room for the longest path a later step builds: the sample package's
// "bin\\kavro-helper.exe" (20) leaves 238; a flat package the language file.
TEST(InstallFolder, LongestFolderLeavesRoomForTheLongestPathBuiltFromIt) {
    // A full path may have 259 characters. The folder, a separator and the 20 of the longest
    // package path give 238 + 1 + 20 = 259. With only 9, the language file "install-lang.txt" is
    // longer and decides: 16 and a separator make 17. When nothing is left the answer is 0 and
    // does not wrap round.
    EXPECT_EQ(MaxInstallFolderLength(20), 238u);
    EXPECT_EQ(MaxInstallFolderLength(9), 259u - 17u);
    EXPECT_EQ(MaxInstallFolderLength(300), 0u);
}

// The typed text as one table: what is refused, and the folder an accepted
// text becomes (blanks trimmed, trailing separators dropped, spelled the way
// the system resolves it). A root, a drive-relative and a device path are
// refused as typed, named in the refusal as typed (a root as resolved):
// nothing a current folder would decide is ever spelled.
TEST(InstallFolder, TypedTextIsTrimmedCheckedAndSpelledOneWay) {
    const std::wstring longest = L"C:\\" + std::wstring(235, L'a');  // 238 characters
    struct Case {
        std::wstring typed;
        FolderCheck check;
        std::wstring folder;
    } cases[] = {
        {L"", FOLDER_EMPTY, L""},
        {L"   \t ", FOLDER_EMPTY, L""},
        {L"  C:\\Apps\\KAVRO  ", FOLDER_OK, L"C:\\Apps\\KAVRO"},
        {L"C:\\Apps\\KAVRO\\", FOLDER_OK, L"C:\\Apps\\KAVRO"},
        {L"C:\\Apps\\KAVRO\\//", FOLDER_OK, L"C:\\Apps\\KAVRO"},
        {L"C:/Apps//KAVRO", FOLDER_OK, L"C:\\Apps\\KAVRO"},
        {L"C:\\Apps\\x\\..\\KAVRO", FOLDER_OK, L"C:\\Apps\\KAVRO"},
        {L"\\\\server\\share\\KAVRO\\", FOLDER_OK, L"\\\\server\\share\\KAVRO"},
        {L"//server/share//KAVRO", FOLDER_OK, L"\\\\server\\share\\KAVRO"},
        // Roots.
        {L"C:\\", FOLDER_REFUSED, L"C:\\"},
        {L" D:/ ", FOLDER_REFUSED, L"D:\\"},
        {L"C:\\\\.", FOLDER_REFUSED, L"C:\\"},
        {L"C:\\Apps\\..", FOLDER_REFUSED, L"C:\\"},
        {L"C:\\...", FOLDER_REFUSED, L"C:\\"},
        {L"\\\\server\\share", FOLDER_REFUSED, L"\\\\server\\share"},
        {L"\\\\server\\share\\", FOLDER_REFUSED, L"\\\\server\\share"},
        {L"//server/share//", FOLDER_REFUSED, L"\\\\server\\share"},
        // Drive-relative: the folder a current folder would give.
        {L"C:", FOLDER_REFUSED, L"C:"},
        {L"c:Apps\\KAVRO", FOLDER_REFUSED, L"c:Apps\\KAVRO"},
        {L"C:..\\KAVRO", FOLDER_REFUSED, L"C:..\\KAVRO"},
        {L"\\Apps\\KAVRO", FOLDER_REFUSED, L"\\Apps\\KAVRO"},
        {L"/Apps", FOLDER_REFUSED, L"/Apps"},
        {L"\\", FOLDER_REFUSED, L"\\"},
        // Device paths, whatever follows the prefix.
        {L"\\\\?\\C:\\Apps\\KAVRO\\", FOLDER_REFUSED, L"\\\\?\\C:\\Apps\\KAVRO\\"},
        {L"//./c:/Apps", FOLDER_REFUSED, L"//./c:/Apps"},
        {L"\\??\\C:\\Apps", FOLDER_REFUSED, L"\\??\\C:\\Apps"},
        {L"\\\\?\\UNC\\server\\share\\KAVRO", FOLDER_REFUSED, L"\\\\?\\UNC\\server\\share\\KAVRO"},
        {L"\\\\?\\Volume{1b3b}\\KAVRO", FOLDER_REFUSED, L"\\\\?\\Volume{1b3b}\\KAVRO"},
        {L"\\\\.\\pipe\\KAVRO", FOLDER_REFUSED, L"\\\\.\\pipe\\KAVRO"},
        // No root at all.
        {L"KAVRO", FOLDER_NOT_FULL_PATH, L""},
        {L"Apps\\KAVRO", FOLDER_NOT_FULL_PATH, L""},
        {L"1:\\KAVRO", FOLDER_NOT_FULL_PATH, L""},
        {L"\\\\server", FOLDER_NOT_FULL_PATH, L""},
        {L"\\\\server\\", FOLDER_NOT_FULL_PATH, L""},
        {longest, FOLDER_OK, longest},
        {longest + L"\\", FOLDER_OK, longest},
        {longest + L"a", FOLDER_TOO_LONG, L""},
        {L"\\\\?\\" + longest, FOLDER_TOO_LONG, L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed.begin(), c.typed.end()));
        wchar_t out[PATH_CAPACITY] = L"x";
        EXPECT_EQ(CheckInstallFolder(c.typed.c_str(), 238, out), c.check);
        EXPECT_EQ(std::wstring(out), c.folder);
    }
}

TEST(InstallFolder, OnlyTheNamesAnInstallationPutsThereAreItsOwn) {
    // uninstall.exe and the language file count as the installation's own although they are not in
    // this list. Letter case does not matter, but the whole name must match: "bin2" and "kavro"
    // are foreign.
    const wchar_t* const names[] = {L"bin", L"kavro.exe", L"readme.txt"};
    for (const wchar_t* own : {L"bin", L"KAVRO.EXE", L"readme.txt", L"uninstall.exe", L"Install-Lang.txt"})
        EXPECT_TRUE(IsInstallationEntryName(own, names, 3)) << std::string(own, own + TextLength(own));
    for (const wchar_t* foreign : {L"thesis.docx", L"bin2", L"kavro", L"install-lang.txt.bak", L""})
        EXPECT_FALSE(IsInstallationEntryName(foreign, names, 3)) << std::string(foreign, foreign + TextLength(foreign));
}

TEST(InstallFolder, WarningTextsNameTheFolderWherePlaced) {
    wchar_t out[256];
    ASSERT_TRUE(FormatFolderText(L"into %s. Such as %s\\KAVRO.", L"C:\\Users\\x\\Documents", out, 256));
    EXPECT_STREQ(out, L"into C:\\Users\\x\\Documents. Such as C:\\Users\\x\\Documents\\KAVRO.");
    ASSERT_TRUE(FormatFolderText(L"no folder, 100%", L"C:\\x", out, 256));
    EXPECT_STREQ(out, L"no folder, 100%");
    // "C:\Apps" has 7 characters, so two of them and the end mark need 15 places. With 14 the call
    // fails and leaves an empty text, not a cut one.
    EXPECT_FALSE(FormatFolderText(L"%s%s", L"C:\\Apps", out, 14));
    EXPECT_STREQ(out, L"");
    ASSERT_TRUE(FormatFolderText(L"%s%s", L"C:\\Apps", out, 15));
}

// Turns the filled part of the order into a vector of numbers, so a whole list can be compared at
// once. busy and succeeded default to false, which is why the Finished case with a launch box has
// to pass both.
std::vector<int> Order(WizardPage page, bool busy = false, bool succeeded = false) {
    FocusId out[8];
    size_t n = TabOrder(page, busy, succeeded, out);
    return std::vector<int>(out, out + n);
}

// The numbers are FocusId values: 8 is Next, 7 is Back, and 2 to 6 are the folder field, Browse
// and the three boxes. Options begins with Next, where its focus starts. A busy page and
// Installing have no stops at all.
TEST(TabOrder, ListsPerPage) {
    EXPECT_EQ(Order(PAGE_LANGUAGE), (std::vector<int>{10, 8}));
    EXPECT_EQ(Order(PAGE_PREVIOUS_VERSION), (std::vector<int>{8, 7}));
    EXPECT_EQ(Order(PAGE_PREVIOUS_VERSION, true), std::vector<int>{});
    EXPECT_EQ(Order(PAGE_WELCOME), std::vector<int>{8});
    EXPECT_EQ(Order(PAGE_LICENSE), (std::vector<int>{1, 7, 8}));
    EXPECT_EQ(Order(PAGE_OPTIONS), (std::vector<int>{8, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(Order(PAGE_INSTALLING), std::vector<int>{});
    EXPECT_EQ(Order(PAGE_FINISHED, false, true), (std::vector<int>{9, 8}));
    EXPECT_EQ(Order(PAGE_FINISHED, false, false), std::vector<int>{8});
    EXPECT_EQ(Order(PAGE_UPDATE), std::vector<int>{8});
}

TEST(TabOrder, WalksAndWrapsBothWays) {
    FocusId order[8];
    size_t n = TabOrder(PAGE_OPTIONS, false, false, order);
    std::vector<int> forward;
    FocusId f = FOCUS_NEXT;
    // The assignment inside push_back records each stop and also makes it the start of the next
    // step. Seven steps from Next visit all seven stops and end on Next again.
    for (int i = 0; i < 7; ++i) forward.push_back(f = NextTabFocus(order, n, f, +1));
    EXPECT_EQ(forward, (std::vector<int>{2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(NextTabFocus(order, n, FOCUS_NEXT, -1), FOCUS_BACK);
}

// A focus that is not in the order is treated as index 0. On Previous version, with two entries, a
// step either way lands on the second; on License, with three, forward gives the second and
// backward the last; with a single entry both give that entry.
TEST(TabOrder, UnknownFocusCountsAsFirstEntry) {
    FocusId order[8];
    size_t n = TabOrder(PAGE_PREVIOUS_VERSION, false, false, order);
    EXPECT_EQ(NextTabFocus(order, n, FOCUS_NONE, +1), FOCUS_BACK);
    EXPECT_EQ(NextTabFocus(order, n, FOCUS_NONE, -1), FOCUS_BACK);
    n = TabOrder(PAGE_LICENSE, false, false, order);
    EXPECT_EQ(NextTabFocus(order, n, FOCUS_NONE, +1), FOCUS_BACK);  // second entry
    EXPECT_EQ(NextTabFocus(order, n, FOCUS_NONE, -1), FOCUS_NEXT);  // last entry
    n = TabOrder(PAGE_WELCOME, false, false, order);
    EXPECT_EQ(NextTabFocus(order, n, FOCUS_NONE, +1), FOCUS_NEXT);
    EXPECT_EQ(NextTabFocus(order, n, FOCUS_NONE, -1), FOCUS_NEXT);
}

// Space toggles exactly the drawn check boxes, each its own option, opens
// the picker on Browse and leaves every other target to the control.
TEST(SpaceKey, TogglesDrawnBoxesOpensBrowseAndPassesTheRest) {
    for (const OptionBox& box : OPTION_BOXES) {
        EXPECT_EQ(SpaceActionFor(box.focus), SPACE_TOGGLE) << box.focus;
        EXPECT_EQ(OptionBoxFor(box.focus), &box);
        InstallOptions options;
        options.*box.option = false;
        size_t cleared = 0;
        for (const OptionBox& other : OPTION_BOXES) cleared += !(options.*other.option);
        EXPECT_EQ(cleared, 1u) << "box " << box.focus << " shares its option";
    }
    EXPECT_EQ(SpaceActionFor(FOCUS_BROWSE), SPACE_BROWSE);
    for (FocusId f : {FOCUS_NONE, FOCUS_LICENSE_TEXT, FOCUS_FOLDER_EDIT, FOCUS_BACK, FOCUS_NEXT, FOCUS_LANGUAGE_LIST})
        EXPECT_EQ(SpaceActionFor(f), SPACE_PASS) << f;
}

}  // namespace
