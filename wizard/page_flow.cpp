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
    SetFocusTarget(config.focus);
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
    v.options = g_state.options;
    v.installFolder = g_state.installFolder;
    v.resultText = g_state.resultText;
    return v;
}

void CurrentPageElements(PageElements* out) { BuildPageElements(CurrentPageView(), out); }

bool ToggleOption(FocusId focus) {
    const OptionBox* box = OptionBoxFor(focus);
    if (!box) return false;
    bool& option = g_state.options.*box->option;
    option = !option;
    InvalidateRect(g_state.mainWindow, nullptr, FALSE);
    NotifyElementState(focus);
    return true;
}

void DefaultInstallFolder() {
    wchar_t folder[MAX_PATH];
    int csidl = g_state.perMachine ? CSIDL_PROGRAM_FILES : CSIDL_LOCAL_APPDATA;
    if (FAILED(SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, folder))) return;
    if (g_state.perMachine)
        BuildText(g_state.installFolder, {folder, L"\\", PRODUCT_NAME});
    else
        BuildText(g_state.installFolder, {folder, L"\\Programs\\", PRODUCT_NAME});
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
    if (StartThread(InstallWorker)) return;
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
    SetFocusTarget(FOCUS_NONE);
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
    WizardPage nextPage;
    switch (NextActionFor(g_state.currentPage, &nextPage)) {
    case NEXT_AFTER_LANGUAGE: {
        int selection = SelectedLanguage();
        if (selection >= 0) g_state.language = selection;
        bool installed = FindInstalledLocation(g_state.previousLocation);
        ShowPage(installed ? PAGE_PREVIOUS_VERSION : PAGE_WELCOME);
        break;
    }
    case NEXT_REMOVE_PREVIOUS: StartPreviousRemoval(); break;
    case NEXT_SHOW_PAGE: ShowPage(nextPage); break;
    case NEXT_INSTALL_TYPED_FOLDER:
        if (AcceptTypedFolder(window)) StartInstallWorker();
        break;
    case NEXT_NOTHING: break;
    case NEXT_FINISH:
        if (g_state.installSucceeded && g_state.options.launchAfterFinish) LaunchProduct();
        DestroyWindow(window);
        break;
    case NEXT_UPDATE:
        if (g_state.previousLocation[0])
            StartPreviousRemoval();
        else
            StartInstallWorker();
        break;
    }
}

bool OnWizardCommand(HWND window, int control, int code) {
    switch (control) {
    case ID_LANGUAGE_LIST: OnLanguageList(window, code); return true;
    case ID_NEXT: OnNext(window); return true;
    case ID_BACK: {
        WizardPage target;
        if (BackTarget(g_state.currentPage, &target)) ShowPage(target);
        return true;
    }
    default: return false;
    }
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

void OnInstallFinished(bool succeeded) {
    g_state.installSucceeded = succeeded;
    ShowPage(PAGE_FINISHED);
}

void OnPreviousRemoved(bool removed, unsigned kept) {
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
    SetFocusTarget(FOCUS_NEXT);
    InvalidateRect(g_state.mainWindow, nullptr, TRUE);
    NotifyPageChanged();
}
