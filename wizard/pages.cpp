/*
 * Holds one constant row per wizard page and the function that lists what that page shows.
 * PageRowFor hands a row to the flow rules and the painter; its build function reads b.view and
 * appends elements through the ElementBuilder, drawing nothing itself. Two coordinate systems meet
 * here: layout boxes and focus rings have their origin below the title bar, while an element's
 * rect is in window coordinates.
 */
#include "wizard/pages.h"

#include "app/strings.h"
#include "app/text.h"

namespace {

void Language(ElementBuilder& b) {
    b.AddTitle(STR_SELECT_LANGUAGE_TITLE);
    b.AddText(b.Text(STR_SELECT_LANGUAGE_PROMPT), STYLE_BODY, 30, 74);
    b.AddControl(ID_LANGUAGE_LIST, b.Text(STR_SELECT_LANGUAGE_PROMPT), LanguageListRect(b.view.width, b.view.height),
                 FOCUS_LANGUAGE_LIST, true);
}

void PreviousVersion(ElementBuilder& b) {
    // The order decides: a removal in progress hides an earlier failure, and a failure hides the
    // unreachable note.
    b.AddMessage(STR_PREVIOUS_VERSION_TITLE, b.view.busy                    ? STR_REMOVING_PREVIOUS
                                             : b.view.previousRemovalFailed ? STR_PREVIOUS_REMOVAL_FAILED
                                             : b.view.previousUnreachable   ? STR_PREVIOUS_VERSION_UNREACHABLE
                                                                            : STR_PREVIOUS_VERSION_FOUND);
}

void Welcome(ElementBuilder& b) {
    int C = b.view.height - TITLE_HEIGHT;
    // The block hangs from one top edge at 22 percent of the content height, so it moves as a
    // whole. At C = 400, t is 88: logo at 88, wordmark at 188, text lines at 262 and 288.
    float t = static_cast<float>(C) * 0.22f;
    b.AddGraphic(PICTURE_LOGO, b.Text(STR_LOGO_NAME), (b.view.width - 88) / 2, static_cast<int>(t), 88, 88);
    b.AddGraphic(PICTURE_WORDMARK, PRODUCT_NAME, (b.view.width - 224) / 2, static_cast<int>(t + 100), 224, 56);
    float W = static_cast<float>(b.view.width);
    // The box spans the full width because the painter centres STYLE_WELCOME text inside its box.
    b.AddText(b.Text(STR_WELCOME_LINE), STYLE_WELCOME, 0, t + 174, W, 24);
    b.AddText(b.Text(STR_WELCOME_NEXT_LINE), STYLE_WELCOME, 0, t + 200, W, 24);
}

void License(ElementBuilder& b) {
    b.AddTitle(STR_LICENSE_TITLE);
    PageElement& text = b.AddControl(ID_LICENSE_TEXT, b.Text(STR_LICENSE_TITLE),
                                     LicenseEditRect(b.view.width, b.view.height), FOCUS_LICENSE_TEXT, true);
    // The control's rect is in window coordinates but the ring is drawn in content coordinates, so
    // the rect goes through ContentBox first.
    b.SetRing(text, ContentBox(text.rect), 3);
}

void Options(ElementBuilder& b) {
    int W = b.view.width;
    b.AddTitle(STR_OPTIONS_TITLE);
    b.AddText(b.Text(STR_FOLDER_LABEL), STYLE_BODY, 30, 100);
    PageElement& field = b.AddControl(ID_FOLDER_EDIT, b.Text(STR_FOLDER_LABEL), FolderEditRect(W, b.view.height),
                                      FOCUS_FOLDER_EDIT, false);
    // The field ends where Browse begins: at W = 560 it covers x 30 to 430 and Browse 430 to 530.
    // DrawFolderField derives the same edges from browse.layout and repeats the other numbers, so
    // both places must change together.
    b.SetRing(field, {30, 125, static_cast<float>(W - 160), 32}, 6);
    PageElement& browse = b.Add(ELEMENT_BUTTON, b.Text(STR_BUTTON_BROWSE));
    browse.layout = {static_cast<float>(W - 130), 125, 100, 32};
    browse.rect = BrowseRect(W);
    browse.focus = FOCUS_BROWSE;
    b.SetRing(browse, browse.layout, 6);
    b.AddText(b.Text(ScopeLineText(b.view.perMachine)), STYLE_SECONDARY, 30, 165);
    b.AddOptionBoxes();
}

void Installing(ElementBuilder& b) {
    StringId title = b.view.upgradeMode ? STR_UPDATING_TITLE : STR_INSTALLING_TITLE;
    b.AddTitle(title);
    int C = b.view.height - TITLE_HEIGHT;
    b.AddText(b.Text(STR_INSTALLING_PROMPT), STYLE_BODY, 30, static_cast<float>(C / 2 - 44));
    PageElement& bar = b.Add(ELEMENT_PROGRESS, b.Text(title));
    float y = static_cast<float>(C) * 0.5f + 6;
    bar.layout = {30, y, static_cast<float>(b.view.width - 60), 6};
    // The same bar in window coordinates, hence the added title height; at C = 400 its layout lies
    // at content y 206.
    bar.rect = {30, static_cast<int>(y) + TITLE_HEIGHT, b.view.width - 60, 6};
}

void Finished(ElementBuilder& b) {
    const PageView& view = b.view;
    b.AddTitle(STR_FINISHED_TITLE);
    if (!view.installSucceeded) {
        b.AddText(b.Text(STR_INSTALL_FAILED), STYLE_FAILURE, 30, 110);
        // Wrapped within the page: a reason may name a long folder.
        b.AddText(view.resultText, STYLE_BODY, 30, 160, static_cast<float>(view.width - 60));
        return;
    }
    b.AddText(b.Text(STR_INSTALL_SUCCEEDED), STYLE_LARGE, 30, 110);
    // The joined line is kept in b.out, which outlasts this function; when it does not fit, the
    // buffer is emptied so that no partial path is shown.
    if (!BuildText(b.out->location, {b.Text(STR_LOCATION_PREFIX), view.installFolder})) b.out->location[0] = 0;
    b.AddText(b.out->location, STYLE_SECONDARY, 30, 160);
    // Wrapped within the page: the note of kept files names a folder, and a
    // second line still ends above the launch row.
    if (view.resultText[0]) b.AddText(view.resultText, STYLE_WARNING, 30, 195, static_cast<float>(view.width - 60));
    b.AddOptionBoxes();
}

void Update(ElementBuilder& b) {
    b.AddMessage(STR_UPDATE_TITLE, b.view.busy ? STR_REMOVING_PREVIOUS : STR_UPDATE_PROMPT);
}

// TabOrder relies on the rows of PAGES: tabCount must equal the number of targets listed, and
// boxesAt must not exceed it, or the loop ends before the boxes are added. Finished has boxesAt 0,
// which puts the launch box ahead of Next.
const FocusId N = FOCUS_NEXT, B = FOCUS_BACK;

// clang-format off
const PageRow PAGES[] = {
    // page, {license folder list back next caption arrow focus}, back, next, tab, boxes at, tab while busy, rule, build
    {PAGE_LANGUAGE, {false, false, true, false, true, STR_BUTTON_NEXT, true, FOCUS_LANGUAGE_LIST},
     false, PAGE_LANGUAGE, NEXT_AFTER_LANGUAGE, PAGE_LANGUAGE, {FOCUS_LANGUAGE_LIST, N}, 2, 2, true, true, Language},
    {PAGE_PREVIOUS_VERSION, {false, false, false, true, true, STR_BUTTON_UNINSTALL_CONTINUE, false, N},
     true, PAGE_LANGUAGE, NEXT_REMOVE_PREVIOUS, PAGE_PREVIOUS_VERSION, {N, B}, 2, 2, false, true, PreviousVersion},
    {PAGE_WELCOME, {false, false, false, false, true, STR_BUTTON_NEXT, true, N},
     false, PAGE_WELCOME, NEXT_SHOW_PAGE, PAGE_LICENSE, {N}, 1, 1, true, false, Welcome},
    {PAGE_LICENSE, {true, false, false, true, true, STR_BUTTON_ACCEPT, true, N},
     true, PAGE_WELCOME, NEXT_SHOW_PAGE, PAGE_OPTIONS, {FOCUS_LICENSE_TEXT, B, N}, 3, 3, true, true, License},
    {PAGE_OPTIONS, {false, true, false, true, true, STR_BUTTON_INSTALL, false, N},
     true, PAGE_LICENSE, NEXT_INSTALL_TYPED_FOLDER, PAGE_OPTIONS, {N, FOCUS_FOLDER_EDIT, FOCUS_BROWSE, B}, 4, 3, true,
     true, Options},
    {PAGE_INSTALLING, {false, false, false, false, false, STR_BUTTON_INSTALLING, false, FOCUS_NONE},
     false, PAGE_INSTALLING, NEXT_NOTHING, PAGE_INSTALLING, {}, 0, 0, true, true, Installing},
    {PAGE_FINISHED, {false, false, false, false, true, STR_BUTTON_FINISH, false, N},
     false, PAGE_FINISHED, NEXT_FINISH, PAGE_FINISHED, {N}, 1, 0, true, true, Finished},
    {PAGE_UPDATE, {false, false, false, false, true, STR_BUTTON_UPDATE, false, N},
     false, PAGE_UPDATE, NEXT_UPDATE, PAGE_UPDATE, {N}, 1, 1, true, true, Update},
};
// clang-format on

}  // namespace

const PageRow& PageRowFor(WizardPage page) {
    for (const PageRow& row : PAGES)
        if (row.page == page) return row;
    // A page without a row gets the last one, Update, so the returned reference is always valid.
    return PAGES[sizeof PAGES / sizeof PAGES[0] - 1];
}
