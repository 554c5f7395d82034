#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>

#include "app/language_file.h"
#include "app/state.h"
#include "app/strings.h"
#include "app/text.h"
#include "install/install_worker.h"
#include "install/registration.h"
#include "install/shortcuts.h"
#include "remove/previous_removal.h"
#include "wizard/page_rules.h"
#include "wizard/wizard.h"

static void SetCaption(HWND button, StringId id, bool arrow) {
    wchar_t caption[64];
    if (!arrow || !ArrowCaption(UiText(id), caption)) BuildText(caption, {UiText(id)});
    SetWindowTextW(button, caption);
}

HWND FocusWindow(FocusId focus) {
    switch (focus) {
    case FOCUS_LICENSE_TEXT: return g_state.licenseEdit;
    case FOCUS_FOLDER_EDIT: return g_state.folderEdit;
    case FOCUS_BACK: return g_state.backButton;
    case FOCUS_NEXT: return g_state.nextButton;
    case FOCUS_LANGUAGE_LIST: return g_state.languageList;
    default: return g_state.mainWindow;
    }
}

void ShowPage(WizardPage page) {
    g_state.currentPage = page;
    PageConfig config = PageConfigFor(page);
    ShowWindow(g_state.licenseEdit, config.showLicense ? SW_SHOW : SW_HIDE);
    ShowWindow(g_state.folderEdit, config.showFolder ? SW_SHOW : SW_HIDE);
    ShowWindow(g_state.languageList, config.showLanguageList ? SW_SHOW : SW_HIDE);
    if (config.backVisible) {
        ShowWindow(g_state.backButton, SW_SHOW);
        EnableWindow(g_state.backButton, TRUE);
    } else {
        ShowWindow(g_state.backButton, SW_HIDE);
    }
    EnableWindow(g_state.nextButton, config.nextEnabled ? TRUE : FALSE);
    SetCaption(g_state.nextButton, config.nextCaption, config.nextArrow);
    SetCaption(g_state.backButton, STR_BUTTON_BACK, false);
    LayoutNavButtons();
    g_state.focusId = config.focus;
    SetFocus(FocusWindow(config.focus));
    InvalidateRect(g_state.mainWindow, nullptr, TRUE);
    NotifyPageChanged();
}

PageView CurrentPageView() {
    PageView v;
    RECT client = {0, 0, 0, 0};
    GetClientRect(g_state.mainWindow, &client);
    v.page = g_state.currentPage;
    v.language = g_state.language;
    v.width = client.right;
    v.height = client.bottom;
    v.busy = g_state.busy;
    v.previousRemovalFailed = g_state.previousRemovalFailed;
    v.upgradeMode = g_state.upgradeMode;
    v.installSucceeded = g_state.installSucceeded;
    v.perMachine = g_state.perMachine;
    v.desktopIcon = g_state.desktopIcon;
    v.startMenuEntry = g_state.startMenuEntry;
    v.runAtStartup = g_state.runAtStartup;
    v.launchAfterFinish = g_state.launchAfterFinish;
    v.installFolder = g_state.installFolder;
    v.resultText = g_state.resultText;
    return v;
}

void CurrentPageElements(PageElements* out) { BuildPageElements(CurrentPageView(), out); }

bool ToggleOption(FocusId focus) {
    bool* option = nullptr;
    switch (SpaceActionFor(focus)) {
    case SPACE_TOGGLE_DESKTOP_ICON: option = &g_state.desktopIcon; break;
    case SPACE_TOGGLE_START_MENU: option = &g_state.startMenuEntry; break;
    case SPACE_TOGGLE_STARTUP: option = &g_state.runAtStartup; break;
    case SPACE_TOGGLE_LAUNCH_NOW: option = &g_state.launchAfterFinish; break;
    default: return false;
    }
    *option = !*option;
    InvalidateRect(g_state.mainWindow, nullptr, FALSE);
    NotifyElementState(focus);
    return true;
}

bool DefaultFolderFor(bool perMachine, wchar_t (&out)[PATH_CAPACITY]) {
    out[0] = 0;
    wchar_t folder[MAX_PATH];
    int csidl = perMachine ? CSIDL_PROGRAM_FILES : CSIDL_LOCAL_APPDATA;
    if (FAILED(SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, folder))) return false;
    if (perMachine) return BuildText(out, {folder, L"\\", PRODUCT_NAME});
    return BuildText(out, {folder, L"\\Programs\\", PRODUCT_NAME});
}

void DefaultInstallFolder() {
    wchar_t folder[PATH_CAPACITY];
    if (DefaultFolderFor(g_state.perMachine, folder)) BuildText(g_state.installFolder, {folder});
}

static bool StartThread(LPTHREAD_START_ROUTINE entry) {
    HANDLE thread = CreateThread(nullptr, 0, entry, nullptr, 0, nullptr);
    if (!thread) return false;
    CloseHandle(thread);
    return true;
}

static void SetResultText(StringId id) { BuildText(g_state.resultText, {UiText(id)}); }

void StartInstallWorker() {
    ShowPage(PAGE_INSTALLING);
    if (StartThread(ClosingInstallWorker)) return;
    g_state.installSucceeded = false;
    SetResultText(STR_ERROR_START_FAILED);
    ShowPage(PAGE_FINISHED);
}

void StartPreviousRemoval() {
    g_state.previousRemovalFailed = false;
    g_state.previousFilesKept = false;
    g_state.previousFolderCreated = false;
    g_state.busy = true;
    EnableWindow(g_state.nextButton, FALSE);
    if (g_state.currentPage == PAGE_PREVIOUS_VERSION) EnableWindow(g_state.backButton, FALSE);
    g_state.focusId = FOCUS_NONE;
    SetFocus(g_state.mainWindow);
    InvalidateRect(g_state.mainWindow, nullptr, TRUE);
    NotifyPageChanged();
    if (StartThread(PreviousRemovalWorker)) return;

    g_state.busy = false;
    if (g_state.currentPage == PAGE_PREVIOUS_VERSION) {
        g_state.previousRemovalFailed = true;
        EnableWindow(g_state.nextButton, TRUE);
        EnableWindow(g_state.backButton, TRUE);
        InvalidateRect(g_state.mainWindow, nullptr, TRUE);
    } else {
        StartInstallWorker();
    }
}

void LaunchProduct() {
    wchar_t name[PATH_CAPACITY];
    if (!FindMainExecutable(g_state.installFolder, name)) BuildText(name, {MAIN_EXE_NAME});
    wchar_t path[PATH_CAPACITY];
    if (!BuildText(path, {g_state.installFolder, L"\\", name})) return;
    if (g_state.perMachine) {
        // Through the shell, so the product does not inherit the elevated token.
        wchar_t quoted[PATH_CAPACITY + 2];
        if (!BuildText(quoted, {L"\"", path, L"\""})) return;
        ShellExecuteW(nullptr, nullptr, L"explorer.exe", quoted, nullptr, SW_SHOWNORMAL);
    } else {
        ShellExecuteW(nullptr, L"open", path, nullptr, g_state.installFolder, SW_SHOWNORMAL);
    }
}

static int SelectedLanguage() {
    LRESULT selection = SendMessageW(g_state.languageList, LB_GETCURSEL, 0, 0);
    return selection == 0 || selection == 1 ? static_cast<int>(selection) : -1;
}

static void OnLanguageList(HWND window, int code) {
    if (code == LBN_SELCHANGE) {
        int selection = SelectedLanguage();
        if (selection < 0 || selection == g_state.language) return;
        g_state.language = selection;
        SetCaption(g_state.nextButton, STR_BUTTON_NEXT, true);
        SetCaption(g_state.backButton, STR_BUTTON_BACK, false);
        LayoutNavButtons();
        InvalidateRect(window, nullptr, FALSE);
        NotifyPageChanged();
    } else if (code == LBN_DBLCLK) {
        SendMessageW(window, WM_COMMAND, ID_NEXT, 0);
    }
}

void RestoreFocus() {
    HWND target = FocusWindow(g_state.focusId);
    SetFocus(target ? target : g_state.mainWindow);
    InvalidateRect(g_state.mainWindow, nullptr, FALSE);
}

int AskUser(HWND owner, const wchar_t* text, const wchar_t* caption, UINT style) {
    // The box takes the focus with it; the user comes back to the element
    // they left, whichever window of ours that is.
    g_state.focusId = CurrentFocusId();
    int answer = MessageBoxW(owner, text, caption, style);
    if (IsWindow(g_state.mainWindow)) RestoreFocus();
    return answer;
}

static void OnNext(HWND window) {
    switch (g_state.currentPage) {
    case PAGE_LANGUAGE: {
        int selection = SelectedLanguage();
        if (selection >= 0) g_state.language = selection;
        bool installed = FindInstalledLocation(g_state.previousLocation);
        ShowPage(installed ? PAGE_PREVIOUS_VERSION : PAGE_WELCOME);
        break;
    }
    case PAGE_PREVIOUS_VERSION: StartPreviousRemoval(); break;
    case PAGE_WELCOME: ShowPage(PAGE_LICENSE); break;
    case PAGE_LICENSE: ShowPage(PAGE_OPTIONS); break;
    case PAGE_OPTIONS:
        if (AcceptTypedFolder(window)) StartInstallWorker();
        break;
    case PAGE_INSTALLING: break;
    case PAGE_FINISHED:
        if (g_state.installSucceeded && g_state.launchAfterFinish) LaunchProduct();
        DestroyWindow(window);
        break;
    case PAGE_UPDATE:
        if (g_state.previousLocation[0])
            StartPreviousRemoval();
        else
            StartInstallWorker();
        break;
    }
}

LRESULT OnWizardCommand(HWND window, WPARAM wParam, LPARAM) {
    switch (LOWORD(wParam)) {
    case ID_LANGUAGE_LIST: OnLanguageList(window, HIWORD(wParam)); break;
    case ID_NEXT: OnNext(window); break;
    case ID_BACK: {
        WizardPage target;
        if (BackTarget(g_state.currentPage, &target)) ShowPage(target);
        break;
    }
    }
    return 0;
}

void OnCloseRequest(HWND window) {
    switch (CloseRule(g_state.currentPage, g_state.busy)) {
    case CLOSE_REFUSE:
        AskUser(window, UiText(STR_PLEASE_WAIT), UiText(STR_INSTALLER_CAPTION), MB_OK | MB_ICONINFORMATION);
        break;
    case CLOSE_NOW: DestroyWindow(window); break;
    case CLOSE_CONFIRM:
        if (AskUser(window, UiText(STR_CONFIRM_CANCEL), UiText(STR_CONFIRM_CANCEL_TITLE),
                    MB_YESNO | MB_ICONQUESTION) == IDYES)
            DestroyWindow(window);
        break;
    }
}

void OnInstallFinished(WPARAM succeeded) {
    g_state.installSucceeded = succeeded != 0;
    ShowPage(PAGE_FINISHED);
}

void OnPreviousRemoved(WPARAM removed, LPARAM kept) {
    g_state.busy = false;
    g_state.previousFilesKept = removed && (kept & PREVIOUS_FILES_KEPT);
    g_state.previousFolderCreated = removed && (kept & PREVIOUS_FOLDER_CREATED);
    if (removed) {
        if (g_state.upgradeMode)
            StartInstallWorker();
        else
            ShowPage(PAGE_WELCOME);
        return;
    }
    if (g_state.upgradeMode) {
        g_state.installSucceeded = false;
        SetResultText(STR_PREVIOUS_REMOVAL_FAILED);
        ShowPage(PAGE_FINISHED);
        return;
    }
    g_state.previousRemovalFailed = true;
    EnableWindow(g_state.nextButton, TRUE);
    EnableWindow(g_state.backButton, TRUE);
    g_state.focusId = FOCUS_NEXT;
    SetFocus(g_state.nextButton);
    InvalidateRect(g_state.mainWindow, nullptr, TRUE);
    NotifyPageChanged();
}
