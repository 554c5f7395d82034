#include "wizard/page_rules.h"

#include "app/text.h"

PageConfig PageConfigFor(WizardPage page) {
    //                  license folder list   back   next   caption                        arrow  focus
    switch (page) {
    case PAGE_LANGUAGE:
        return {false, false, true, false, true, STR_BUTTON_NEXT, true, FOCUS_LANGUAGE_LIST};
    case PAGE_PREVIOUS_VERSION:
        return {false, false, false, true, true, STR_BUTTON_UNINSTALL_CONTINUE, false, FOCUS_NEXT};
    case PAGE_WELCOME:
        return {false, false, false, false, true, STR_BUTTON_NEXT, true, FOCUS_NEXT};
    case PAGE_LICENSE:
        return {true, false, false, true, true, STR_BUTTON_ACCEPT, true, FOCUS_NEXT};
    case PAGE_OPTIONS:
        return {false, true, false, true, true, STR_BUTTON_INSTALL, false, FOCUS_NEXT};
    case PAGE_INSTALLING:
        return {false, false, false, false, false, STR_BUTTON_INSTALLING, false, FOCUS_NONE};
    case PAGE_FINISHED:
        return {false, false, false, false, true, STR_BUTTON_FINISH, false, FOCUS_NEXT};
    case PAGE_UPDATE:
        break;
    }
    return {false, false, false, false, true, STR_BUTTON_UPDATE, false, FOCUS_NEXT};
}

bool ArrowCaption(const wchar_t* text, wchar_t* out, size_t capacity) {
    return BuildText(out, capacity, {text, L"  \u203A"});
}

WizardPage FirstPage(bool upgradeMode) { return upgradeMode ? PAGE_UPDATE : PAGE_LANGUAGE; }

StringId ScopeLineText(bool perMachine) { return perMachine ? STR_SCOPE_ALL_USERS : STR_SCOPE_CURRENT_USER; }

bool BackTarget(WizardPage page, WizardPage* target) {
    switch (page) {
    case PAGE_PREVIOUS_VERSION: *target = PAGE_LANGUAGE; return true;
    case PAGE_LICENSE: *target = PAGE_WELCOME; return true;
    case PAGE_OPTIONS: *target = PAGE_LICENSE; return true;
    default: return false;
    }
}

CloseAction CloseRule(WizardPage page, bool busy) {
    if (page == PAGE_INSTALLING || busy) return CLOSE_REFUSE;
    if (page == PAGE_FINISHED) return CLOSE_NOW;
    return CLOSE_CONFIRM;
}

FolderCheck CheckInstallFolder(size_t length) {
    if (length == 0) return FOLDER_EMPTY;
    if (length + 16 >= 260) return FOLDER_TOO_LONG;
    return FOLDER_OK;
}

size_t TabOrder(WizardPage page, bool busy, bool installSucceeded, FocusId* out) {
    size_t n = 0;
    auto add = [&](FocusId id) { out[n++] = id; };
    switch (page) {
    case PAGE_LANGUAGE: add(FOCUS_LANGUAGE_LIST); add(FOCUS_NEXT); break;
    case PAGE_PREVIOUS_VERSION:
        if (!busy) { add(FOCUS_NEXT); add(FOCUS_BACK); }
        break;
    case PAGE_WELCOME: add(FOCUS_NEXT); break;
    case PAGE_LICENSE: add(FOCUS_LICENSE_TEXT); add(FOCUS_BACK); add(FOCUS_NEXT); break;
    case PAGE_OPTIONS:
        add(FOCUS_NEXT); add(FOCUS_FOLDER_EDIT); add(FOCUS_BROWSE); add(FOCUS_DESKTOP_ICON);
        add(FOCUS_START_MENU); add(FOCUS_STARTUP); add(FOCUS_BACK);
        break;
    case PAGE_INSTALLING: break;
    case PAGE_FINISHED:
        if (installSucceeded) add(FOCUS_LAUNCH_NOW);
        add(FOCUS_NEXT);
        break;
    case PAGE_UPDATE: add(FOCUS_NEXT); break;
    }
    return n;
}

FocusId NextTabFocus(const FocusId* order, size_t count, FocusId current, int step) {
    if (count == 0) return current;
    size_t position = 0;
    for (size_t i = 0; i < count; ++i) {
        if (order[i] == current) { position = i; break; }
    }
    long n = static_cast<long>(count);
    long next = (static_cast<long>(position) + n + step) % n;
    return order[next];
}

SpaceAction SpaceActionFor(FocusId focus) {
    switch (focus) {
    case FOCUS_DESKTOP_ICON: return SPACE_TOGGLE_DESKTOP_ICON;
    case FOCUS_START_MENU: return SPACE_TOGGLE_START_MENU;
    case FOCUS_STARTUP: return SPACE_TOGGLE_STARTUP;
    case FOCUS_LAUNCH_NOW: return SPACE_TOGGLE_LAUNCH_NOW;
    case FOCUS_BROWSE: return SPACE_BROWSE;
    default: return SPACE_PASS;
    }
}
