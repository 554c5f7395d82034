/*
 * Checks the element list that BuildPageElements derives from a PageView, without making a window:
 * the zones the pointer hits, the elements that take the focus, and their roles, names, states and
 * rectangles. View makes a standard view, a test changes the fields it cares about, and the filled
 * list is searched by focus, control id, point or index. Several tests hold the list against
 * TabOrder, PageConfigFor, BackTarget and OPTION_BOXES, so a change to one of these must be
 * matched in the others. Element rectangles are in client coordinates; layout positions are
 * content coordinates, which need TITLE_HEIGHT (32) added before the two compare.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "app/strings.h"
#include "wizard/layout.h"
#include "wizard/page_elements.h"
#include "wizard/page_rules.h"

namespace {

// Kept by hand: a page missing here is skipped by ForEveryPage, and the tests built on it would
// still pass.
const WizardPage ALL_PAGES[] = {PAGE_LANGUAGE, PAGE_PREVIOUS_VERSION, PAGE_WELCOME,  PAGE_LICENSE,
                                PAGE_OPTIONS,  PAGE_INSTALLING,       PAGE_FINISHED, PAGE_UPDATE};

// The standard view: per machine, installed with success, no result text. The braces zero the
// fields not set here, so busy, previousRemovalFailed and previousUnreachable start false and a
// test sets only what it varies.
PageView View(WizardPage page, int language = LANGUAGE_ENGLISH) {
    PageView v{};
    v.page = page;
    v.language = language;
    v.width = 800;
    v.height = 552;
    v.perMachine = true;
    v.installSucceeded = true;
    v.options = InstallOptions{};
    v.installFolder = L"C:\\Program Files\\KAVRO";
    v.resultText = L"";
    return v;
}

// Calls check(view, elements) for every page, after a failed and after a
// successful installation.
template <typename Check>
void ForEveryPage(Check check) {
    for (WizardPage page : ALL_PAGES) {
        // Both outcomes run on every page, although only some pages differ by them; a check that
        // depends on the outcome reads it from view.installSucceeded.
        for (bool succeeded : {false, true}) {
            PageView view = View(page);
            view.installSucceeded = succeeded;
            PageElements elements;
            BuildPageElements(view, &elements);
            check(view, elements);
        }
    }
}

// Writes the roles in list order, a space after each one, so the expected strings in the tables
// end with a space too.
std::string Roles(const PageElements& elements) {
    std::string out;
    for (size_t i = 0; i < elements.count; ++i) {
        // Indexed by the numeric value of the role, so the words must stand in the order of the
        // role enumerators.
        static const char* const names[] = {"text", "check", "button", "progress", "graphic", "control"};
        out += names[elements.items[i].role];
        out += ' ';
    }
    return out;
}

// What a click at a client point acts on, as the pointer finds it.
std::string Hit(WizardPage page, bool succeeded, int x, int y) {
    // The title buttons are asked for before the focus and the role, because they take no focus
    // and are told apart by titleButton alone. "other" would mean an active zone that none of
    // these tests knows; no table row expects it.
    PageView view = View(page);
    view.installSucceeded = succeeded;
    PageElements elements;
    BuildPageElements(view, &elements);
    const PageElement* e = ActiveElementAt(elements, x, y);
    if (!e) return "none";
    if (e->titleButton == TITLE_MINIMIZE) return "minimize";
    if (e->titleButton == TITLE_CLOSE) return "close";
    if (e->focus == FOCUS_BROWSE) return "browse";
    if (e->role == ELEMENT_CHECK_BOX) return "row " + std::to_string(e->row);
    return "other";
}

// The zones' edges, bounds inclusive: the title buttons on every page, the
// check rows up to x 360 on the pages that show them, Browse on Options.
TEST(PointerZones, EdgesOfTheTitleButtonsRowsAndBrowse) {
    struct Case {
        WizardPage page;
        bool succeeded;
        int x, y;
        const char* hit;
    };
    // The cases come in pairs on both sides of an edge. Minimize answers at x 708 and 753 and
    // Close at 754 and 799, down to y 31. On Options row 1 still answers at y 256, 257 falls in
    // the gap, and row 2 answers at 264. The same point gives different answers by page and
    // outcome: 100,270 is none on Finished after a failure, because the launch box is then not
    // listed.
    const Case cases[] = {
        {PAGE_WELCOME, true, 707, 5, "none"},      {PAGE_WELCOME, true, 708, 5, "minimize"},
        {PAGE_LICENSE, true, 753, 31, "minimize"}, {PAGE_OPTIONS, true, 754, 0, "close"},
        {PAGE_INSTALLING, true, 799, 31, "close"}, {PAGE_FINISHED, false, 799, 32, "none"},
        {PAGE_LANGUAGE, true, 760, -1, "none"},    {PAGE_OPTIONS, true, 30, 229, "row 1"},
        {PAGE_OPTIONS, true, 360, 256, "row 1"},   {PAGE_OPTIONS, true, 361, 240, "none"},
        {PAGE_OPTIONS, true, 29, 240, "none"},     {PAGE_OPTIONS, true, 100, 257, "none"},
        {PAGE_OPTIONS, true, 100, 264, "row 2"},   {PAGE_OPTIONS, true, 100, 291, "row 2"},
        {PAGE_OPTIONS, true, 100, 299, "row 3"},   {PAGE_OPTIONS, true, 360, 326, "row 3"},
        {PAGE_OPTIONS, true, 100, 327, "none"},    {PAGE_FINISHED, true, 360, 261, "row 4"},
        {PAGE_FINISHED, true, 30, 288, "row 4"},   {PAGE_FINISHED, true, 361, 270, "none"},
        {PAGE_FINISHED, true, 100, 289, "none"},   {PAGE_FINISHED, false, 100, 270, "none"},
        {PAGE_FINISHED, true, 100, 240, "none"},   {PAGE_LICENSE, true, 100, 240, "none"},
        {PAGE_OPTIONS, true, 670, 157, "browse"},  {PAGE_OPTIONS, true, 770, 189, "browse"},
        {PAGE_OPTIONS, true, 669, 170, "none"},    {PAGE_OPTIONS, true, 771, 170, "none"},
        {PAGE_OPTIONS, true, 700, 190, "none"},    {PAGE_FINISHED, true, 700, 170, "none"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Hit(c.page, c.succeeded, c.x, c.y), c.hit) << c.page << " " << c.x << "," << c.y;
}

// A click acts on one thing: no two active zones of a page overlap.
TEST(PointerZones, NoTwoActiveZonesOverlap) {
    ForEveryPage([](const PageView& view, const PageElements& elements) {
        for (size_t i = 0; i < elements.count; ++i) {
            const PageElement& a = elements.items[i];
            // Only check boxes and buttons count as active zones here; texts, graphics, the
            // progress bar and child controls are left out on both sides of the pair.
            if (a.role != ELEMENT_CHECK_BOX && a.role != ELEMENT_BUTTON) continue;
            // Starting at i + 1 compares each pair once and never an element with itself.
            for (size_t j = i + 1; j < elements.count; ++j) {
                const PageElement& b = elements.items[j];
                if (b.role != ELEMENT_CHECK_BOX && b.role != ELEMENT_BUTTON) continue;
                // Two rectangles are apart if one ends before the other begins on either axis.
                // Touching edges count as apart: x 0 with width 10 beside x 10 gives 10 <= 10.
                bool apart = a.rect.x + a.rect.width <= b.rect.x || b.rect.x + b.rect.width <= a.rect.x ||
                             a.rect.y + a.rect.height <= b.rect.y || b.rect.y + b.rect.height <= a.rect.y;
                EXPECT_TRUE(apart) << "page " << view.page << " elements " << i << " " << j;
            }
        }
    });
}

// What a screen reader can move the focus to is what Tab visits, and each
// element the tab order names is in the list.
TEST(PageElements, FocusableElementsAreTheTabOrder) {
    ForEveryPage([](const PageView& view, const PageElements& elements) {
        WizardPage page = view.page;
        bool succeeded = view.installSucceeded;
        // Eight entries are enough: the longest order, that of the Options page, has seven.
        FocusId order[8];
        size_t n = TabOrder(page, false, succeeded, order);
        // Sets, because the list is in reading order and the tab order is not: on Options the tab
        // order starts with Next, which the page shows near its end. The comparison is therefore
        // about membership only.
        std::set<int> tab(order, order + n), listed;
        for (size_t i = 0; i < elements.count; ++i)
            if (elements.items[i].focus != FOCUS_NONE) listed.insert(elements.items[i].focus);
        // Next is listed on the Installing page too, where it is disabled.
        if (page == PAGE_INSTALLING) tab.insert(FOCUS_NEXT);
        EXPECT_EQ(listed, tab) << "page " << page << " succeeded " << succeeded;
        // Asks the lookup itself as well, since the focus handling finds an element by its id and
        // not by walking the list.
        for (size_t i = 0; i < n; ++i) EXPECT_NE(ElementForFocus(elements, order[i]), nullptr);
    });
}

// A page's configuration agrees with what the page shows: a child control
// is shown where the page lists it, Back where there is a back target, the
// first focus is one of its Tab stops, and only the Installing page has no
// Next to press.
TEST(PageConfig, AgreesWithTheElementsOfEveryPage) {
    ForEveryPage([](const PageView& view, const PageElements& elements) {
        SCOPED_TRACE(view.page);
        // The configuration and the element list come from two separate functions that must agree;
        // each flag is compared with whether the matching control can be found in the list.
        PageConfig c = PageConfigFor(view.page);
        EXPECT_EQ(c.showLicense, ElementForControl(elements, ID_LICENSE_TEXT) != nullptr);
        EXPECT_EQ(c.showFolder, ElementForControl(elements, ID_FOLDER_EDIT) != nullptr);
        EXPECT_EQ(c.showLanguageList, ElementForControl(elements, ID_LANGUAGE_LIST) != nullptr);
        // Left unset on purpose until BackTarget returns true; it is read only inside the hasBack
        // branch.
        WizardPage target;
        bool hasBack = BackTarget(view.page, &target);
        EXPECT_EQ(c.backVisible, hasBack);
        EXPECT_EQ(ElementForControl(elements, ID_BACK) != nullptr, hasBack);
        if (hasBack) {
            EXPECT_NE(target, view.page);
        }
        EXPECT_EQ(c.nextEnabled, view.page != PAGE_INSTALLING);
        // Compares two truth values, so it fails both when Installing gets a first focus and when
        // another page lacks one.
        EXPECT_EQ(c.focus == FOCUS_NONE, view.page == PAGE_INSTALLING);
        FocusId order[TAB_ORDER_CAPACITY];
        size_t n = TabOrder(view.page, false, view.installSucceeded, order);
        if (c.focus != FOCUS_NONE) {
            // std::find gives the end of the used part when the focus is absent, so this says that
            // the first focus is one of the n Tab stops.
            EXPECT_NE(std::find(order, order + n, c.focus), order + n);
        }
        // Tests the first character, so an empty caption fails. Installing is included: its
        // disabled button still shows a caption.
        EXPECT_TRUE(UiTextFor(c.nextCaption, LANGUAGE_ENGLISH)[0]);
    });
}

// Every drawn check box is on the page its row names, where its row says,
// checked as its option stands, with its zone around the box.
TEST(OptionBoxes, EachIsDrawnFromItsRow) {
    for (const OptionBox& box : OPTION_BOXES) {
        PageView view = View(box.page);
        // option is a pointer to a member of InstallOptions, so this clears just the one setting
        // that belongs to the row; the others keep their defaults.
        view.options.*box.option = false;
        PageElements elements;
        BuildPageElements(view, &elements);
        const PageElement* e = ElementForFocus(elements, box.focus);
        ASSERT_NE(e, nullptr) << box.focus;
        EXPECT_EQ(e->role, ELEMENT_CHECK_BOX);
        EXPECT_EQ(e->row, box.row);
        EXPECT_FALSE(e->checked);
        EXPECT_EQ(std::wstring(e->name), UiTextFor(box.label, LANGUAGE_ENGLISH));
        EXPECT_EQ(e->layout.y, box.top);
        // box.top is a content position. Adding TITLE_HEIGHT makes it a client one, and the
        // further 1 puts the point just inside the box, at x 31 where the zone begins at 30.
        EXPECT_TRUE(InRect(e->rect, 31, box.top + TITLE_HEIGHT + 1));
        // Compares addresses: the focus ring must be drawn around this very element of the list,
        // not around an equal one.
        EXPECT_EQ(FocusRingFor(elements, box.focus), e);
        for (const OptionBox& other : OPTION_BOXES)
            if (&other != &box && other.page == box.page) {
                // Holds because the options of a fresh InstallOptions are on. It would fail if two
                // rows named the same member, since clearing one would clear both.
                EXPECT_TRUE(ElementForFocus(elements, other.focus)->checked);
            }
    }
}

// The order is part of the contract: other tests pick elements by position, such as items[2] for
// the page title or items[4] for the progress bar. The first two buttons on each page are Minimize
// and Close. The Finished row has no result text; with one, a further text appears before the
// check box.
TEST(PageElements, EachPageInReadingOrder) {
    struct Case {
        WizardPage page;
        const char* roles;
    };
    const Case cases[] = {
        {PAGE_LANGUAGE, "button button text text control control "},
        {PAGE_PREVIOUS_VERSION, "button button text text control control "},
        {PAGE_WELCOME, "button button graphic graphic text text control "},
        {PAGE_LICENSE, "button button text control control control "},
        {PAGE_OPTIONS, "button button text text control button text check check check control control "},
        {PAGE_INSTALLING, "button button text text progress control "},
        {PAGE_FINISHED, "button button text text text check control "},
        {PAGE_UPDATE, "button button text text control "},
    };
    for (const Case& c : cases) {
        PageElements elements;
        BuildPageElements(View(c.page), &elements);
        EXPECT_EQ(Roles(elements), c.roles) << "page " << c.page;
        // Every element needs a name, since a screen reader has nothing else to say for a graphic
        // or a child control.
        for (size_t i = 0; i < elements.count; ++i) EXPECT_TRUE(elements.items[i].name[0]) << c.page << " " << i;
    }
}

TEST(PageElements, NamesFollowTheLanguageButTheWelcomeLinesStayEnglish) {
    PageElements en, pl;
    BuildPageElements(View(PAGE_OPTIONS, LANGUAGE_ENGLISH), &en);
    BuildPageElements(View(PAGE_OPTIONS, LANGUAGE_POLISH), &pl);
    // Stops here if the lists differ in length, because the loop below uses one index for both.
    ASSERT_EQ(en.count, pl.count);
    for (size_t i = 0; i < en.count; ++i) EXPECT_NE(std::wstring(en.items[i].name), pl.items[i].name) << i;
    EXPECT_EQ(std::wstring(pl.items[2].name), L"Opcje instalacji");
    EXPECT_EQ(std::wstring(pl.items[0].name), L"Minimalizuj");

    // Fills the same list a second time. BuildPageElements starts it afresh, so nothing of the
    // Options page remains.
    BuildPageElements(View(PAGE_WELCOME, LANGUAGE_POLISH), &pl);
    EXPECT_EQ(std::wstring(pl.items[2].name), L"Logo KAVRO");
    // The view is Polish, but the expected text is taken in English.
    EXPECT_EQ(std::wstring(pl.items[4].name), UiTextFor(STR_WELCOME_LINE, LANGUAGE_ENGLISH));
}

// The Previous version page's message: the removal under way, then its
// failure, come before what was found; a location whose drive or share is
// gone says so instead of the usual prompt. In the page's language.
TEST(PageElements, PreviousVersionMessageFollowsTheRemovalAndTheLocation) {
    // The last two rows also set unreachable, which shows that a running removal and a failed one
    // each win over the message about the location.
    struct Case {
        const char* what;
        bool busy, failed, unreachable;
        StringId text;
    } cases[] = {
        {"found", false, false, false, STR_PREVIOUS_VERSION_FOUND},
        {"on a missing drive or share", false, false, true, STR_PREVIOUS_VERSION_UNREACHABLE},
        {"being removed", true, false, true, STR_REMOVING_PREVIOUS},
        {"its removal failed", false, true, true, STR_PREVIOUS_REMOVAL_FAILED},
    };
    for (int language : {LANGUAGE_ENGLISH, LANGUAGE_POLISH})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + ", language " + std::to_string(language));
            PageView view = View(PAGE_PREVIOUS_VERSION, language);
            view.busy = c.busy;
            view.previousRemovalFailed = c.failed;
            view.previousUnreachable = c.unreachable;
            PageElements elements;
            BuildPageElements(view, &elements);
            // Makes sure the fourth element is the message text before it is read by index; the
            // message changes, the set of elements does not.
            ASSERT_EQ(Roles(elements), "button button text text control control ");
            EXPECT_EQ(std::wstring(elements.items[3].name), UiTextFor(c.text, language));
        }
}

TEST(PageElements, FinishedPageLinesFollowTheOutcome) {
    PageView view = View(PAGE_FINISHED);
    // A result text after a success is a warning: it adds a fourth text, at index 5, after the
    // location line at index 4.
    view.resultText = L"The Start Menu entry could not be created.";
    PageElements elements;
    BuildPageElements(view, &elements);
    EXPECT_EQ(Roles(elements), "button button text text text text check control ");
    EXPECT_EQ(std::wstring(elements.items[4].name), L"Location: C:\\Program Files\\KAVRO");
    EXPECT_EQ(elements.items[5].style, STYLE_WARNING);

    view.installSucceeded = false;
    view.resultText = L"Failed to extract files to the target directory.\nCheck that you have write access.";
    // After a failure the location line and the launch box are gone, so index 3 is the failure
    // line and index 4 the reason. The reason's line break gives two lines of 16, hence the height
    // of 32 below.
    BuildPageElements(view, &elements);
    EXPECT_EQ(Roles(elements), "button button text text text control ");
    EXPECT_EQ(elements.items[3].style, STYLE_FAILURE);
    // Two painted lines, so the element covers two.
    EXPECT_EQ(elements.items[4].rect.height, 32);
}

TEST(PageElements, RectanglesAreWhereThePageIsPainted) {
    PageElements elements;
    BuildPageElements(View(PAGE_OPTIONS), &elements);
    const PageElement* browse = ElementForFocus(elements, FOCUS_BROWSE);
    ASSERT_NE(browse, nullptr);
    EXPECT_EQ(browse->rect.x, 670);
    EXPECT_EQ(browse->rect.y, 157);
    // layout.y is 125 here, and 125 + 32 gives the client position 157.
    EXPECT_EQ(browse->layout.y + TITLE_HEIGHT, 157);
    const PageElement* box = ElementForFocus(elements, FOCUS_START_MENU);
    ASSERT_NE(box, nullptr);
    // The painted box (content y 235, 18 rows) lies inside the zone.
    EXPECT_LE(box->rect.y, box->layout.y + TITLE_HEIGHT);
    // The box covers client y 267 to 285 (235 + 32, then 18 more), and the zone must reach at
    // least that far on both sides. The pointer cases above find this row at y 264 and 291.
    EXPECT_GE(box->rect.y + box->rect.height, box->layout.y + TITLE_HEIGHT + 18);
    EXPECT_EQ(elements.items[2].rect.y, 49);  // the title at content y 17

    BuildPageElements(View(PAGE_WELCOME), &elements);
    EXPECT_EQ(elements.items[2].rect.x, 356);
    EXPECT_EQ(elements.items[2].rect.y, 146);
    // The wordmark is 224 wide and centred in the 800 of the window: (800 - 224) / 2 = 288.
    EXPECT_EQ(elements.items[3].rect.x, 288);
}

TEST(PageElements, AccessibleRolesAndStates) {
    PageView view = View(PAGE_OPTIONS);
    // One box cleared and one left on, so that both states are seen on the same page.
    view.options.startMenuEntry = false;
    PageElements elements;
    BuildPageElements(view, &elements);
    const PageElement* on = ElementForFocus(elements, FOCUS_DESKTOP_ICON);
    const PageElement* off = ElementForFocus(elements, FOCUS_START_MENU);
    EXPECT_EQ(AccessibleRole(*on), 0x2C);
    // Both boxes carry 0x100000. The checked one adds 0x10; the clear one adds 0x4 instead,
    // because the second argument says that it has the focus.
    EXPECT_EQ(AccessibleState(*on, false), 0x100000 | 0x10);
    EXPECT_EQ(AccessibleState(*off, true), 0x100000 | 0x4);
    EXPECT_EQ(AccessibleRole(*ElementForFocus(elements, FOCUS_BROWSE)), 0x2B);
    EXPECT_EQ(AccessibleRole(*ElementForControl(elements, ID_FOLDER_EDIT)), 0x2A);
    EXPECT_EQ(AccessibleRole(elements.items[2]), 0x29);
    EXPECT_EQ(AccessibleState(elements.items[0], false), 0);  // title buttons take no focus
    // Having a default action does not depend on taking the focus: a title button can be pressed
    // through it, a text cannot.
    EXPECT_TRUE(HasDefaultAction(elements.items[0]));
    EXPECT_FALSE(HasDefaultAction(elements.items[2]));

    BuildPageElements(View(PAGE_INSTALLING), &elements);
    EXPECT_EQ(AccessibleRole(elements.items[4]), 0x30);
    EXPECT_EQ(AccessibleState(elements.items[4], false), 0x40 | 0x800);
}

// A screen reader announces the default action as what doing it would do:
// a checked box offers to clear it, a clear one to check it.
TEST(PageElements, DefaultActionNamesWhatTheActionDoes) {
    PageView view = View(PAGE_OPTIONS);
    view.options.startMenuEntry = false;
    PageElements elements;
    BuildPageElements(view, &elements);
    // The rows point into elements, so the list must not be filled again while the table is in
    // use.
    const struct {
        const PageElement* element;
        const wchar_t* english;
        const wchar_t* polish;
    } cases[] = {
        {ElementForFocus(elements, FOCUS_DESKTOP_ICON), L"Uncheck", L"Usu\u0144 zaznaczenie"},
        {ElementForFocus(elements, FOCUS_START_MENU), L"Check", L"Zaznacz"},
        {ElementForFocus(elements, FOCUS_BROWSE), L"Press", L"Naci\u015bnij"},
    };
    for (const auto& c : cases) {
        ASSERT_NE(c.element, nullptr);
        SCOPED_TRACE(c.english);
        // STRING_COUNT serves as a mark for "not set": it lets the last check show that a refused
        // call leaves the output alone.
        StringId name = STRING_COUNT;
        // Must hold before the texts are looked up, since name would otherwise still be the mark
        // and not a string of the table.
        ASSERT_TRUE(DefaultActionName(*c.element, &name));
        EXPECT_STREQ(UiTextFor(name, LANGUAGE_ENGLISH), c.english);
        EXPECT_STREQ(UiTextFor(name, LANGUAGE_POLISH), c.polish);
    }
    StringId none = STRING_COUNT;
    EXPECT_FALSE(DefaultActionName(elements.items[2], &none));  // a text
    EXPECT_EQ(none, STRING_COUNT);
}

}  // namespace
