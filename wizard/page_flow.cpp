#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>

#include "app/language_file.h"
#include "app/state.h"
#include "app/strings.h"
#include "app/system_program.h"
#include "app/text.h"
#include "install/install_worker.h"
#include "install/registration.h"
#include "install/shortcuts.h"
#include "remove/previous_removal.h"
#include "wizard/page_rules.h"
#include "wizard/wizard.h"

static void SetCaption(HWND button, StringId id, bool arrow) {
    wchar_t caption[64];
    // Falls back to the plain caption when the one with the arrow cannot be made.
    if (!arrow || !ArrowCaption(UiText(id), caption)) BuildText(caption, {UiText(id)});
    SetWindowTextW(button, caption);
}

void ShowPage(WizardPage page) {
    g_state.model.currentPage = page;
    PageConfig config = PageConfigFor(page);
    MakePageControls(config.showLicense, config.showFolder, config.showLanguageList);
    ShowWindow(g_state.ui.licenseEdit, config.showLicense ? SW_SHOW : SW_HIDE);
    ShowWindow(g_state.ui.folderEdit, config.showFolder ? SW_SHOW : SW_HIDE);
    ShowWindow(g_state.ui.languageList, config.showLanguageList ? SW_SHOW : SW_HIDE);
    if (config.backVisible) {
        ShowWindow(g_state.ui.backButton, SW_SHOW);
        EnableWindow(g_state.ui.backButton, TRUE);
    } else {
        ShowWindow(g_state.ui.backButton, SW_HIDE);
    }
    EnableWindow(g_state.ui.nextButton, config.nextEnabled ? TRUE : FALSE);
    SetCaption(g_state.ui.nextButton, config.nextCaption, config.nextArrow);
    SetCaption(g_state.ui.backButton, STR_BUTTON_BACK, false);
    LayoutNavButtons();
    SetFocusTarget(config.focus);
    InvalidateRect(g_state.ui.mainWindow, nullptr, TRUE);
    NotifyPageChanged();
}

// The folder and result text go in as pointers, so the view is meant for immediate use. If the
// client size cannot be read, width and height stay 0.
PageView CurrentPageView() {
    PageView v;
    RECT client = {0, 0, 0, 0};
    GetClientRect(g_state.ui.mainWindow, &client);
    v.page = g_state.model.currentPage;
    v.language = g_state.model.language;
    v.width = client.right;
    v.height = client.bottom;
    v.busy = g_state.model.busy;
    v.previousRemovalFailed = g_state.model.previousRemovalFailed;
    v.previousUnreachable = g_state.model.previousUnreachable;
    v.upgradeMode = g_state.model.upgradeMode;
    v.installSucceeded = g_state.model.installSucceeded;
    v.perMachine = g_state.model.perMachine;
    v.options = g_state.model.options;
    v.installFolder = g_state.model.installFolder;
    v.resultText = g_state.model.resultText;
    return v;
}

void CurrentPageElements(PageElements* out) {
    BuildPageElements(CurrentPageView(), out);
}

// Returns false for a target that is no check box. The notification comes after the flip, so
// listeners that ask for the state get the new one.
bool ToggleOption(FocusId focus) {
    const OptionBox* box = OptionBoxFor(focus);
    if (!box) return false;
    bool& option = g_state.model.options.*box->option;
    option = !option;
    InvalidateRect(g_state.ui.mainWindow, nullptr, FALSE);
    NotifyElementState(focus);
    return true;
}

// Gives Program Files\KAVRO for all users and Programs\KAVRO under the local application data for
// one user. When the system folder cannot be found, out is left empty.
bool DefaultFolderFor(bool perMachine, wchar_t (&out)[PATH_CAPACITY]) {
    out[0] = 0;
    wchar_t folder[MAX_PATH];
    int csidl = perMachine ? CSIDL_PROGRAM_FILES : CSIDL_LOCAL_APPDATA;
    if (FAILED(SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, folder))) return false;
    if (perMachine) return BuildText(out, {folder, L"\\", PRODUCT_NAME});
    return BuildText(out, {folder, L"\\Programs\\", PRODUCT_NAME});
}

// Builds in a local buffer first, so a failed lookup keeps the folder already in the model.
void DefaultInstallFolder() {
    wchar_t folder[PATH_CAPACITY];
    if (DefaultFolderFor(g_state.model.perMachine, folder)) BuildText(g_state.model.installFolder, {folder});
}

void JudgePreviousLocation(bool registered) {
    // A key without a location names no folder to judge: the new version
    // installs at once, with nothing removed first.
    bool named = registered && g_state.model.previousLocation[0];
    LocationWorth worth = named ? RegisteredLocationWorth(g_state.model.previousLocation) : LOCATION_INSTALLABLE;
    g_state.model.previousRegistrationOnly = worth != LOCATION_INSTALLABLE;
    g_state.model.previousUnreachable = worth == LOCATION_UNREACHABLE;
    g_state.model.previousNotInstalled = worth == LOCATION_NOT_INSTALLED;
}

static bool StartThread(LPTHREAD_START_ROUTINE entry) {
    HANDLE thread = CreateThread(nullptr, 0, entry, nullptr, 0, nullptr);
    if (!thread) return false;
    // Closing the handle does not stop the thread; it only gives up a reference nobody waits on.
    CloseHandle(thread);
    return true;
}

void StartInstallWorker() {
    ShowPage(PAGE_INSTALLING);
    if (StartThread(ClosingInstallWorker)) return;
    // No worker runs, so none will report; the failure is recorded here, before the Finished page
    // is shown from it.
    g_state.model.installSucceeded = false;
    SetResultText(STR_ERROR_START_FAILED);
    ShowPage(PAGE_FINISHED);
}

// Clears the results of an earlier attempt and locks the buttons before the worker starts, so its
// report finds the state already prepared.
void StartPreviousRemoval() {
    g_state.model.previousRemovalFailed = false;
    g_state.model.previousFilesKept = false;
    g_state.model.previousFolderCreated = false;
    g_state.model.busy = true;
    EnableWindow(g_state.ui.nextButton, FALSE);
    if (g_state.model.currentPage == PAGE_PREVIOUS_VERSION) EnableWindow(g_state.ui.backButton, FALSE);
    // Moves the keyboard focus to the wizard window, as a button just disabled would otherwise
    // keep it and swallow the keys.
    SetFocusTarget(FOCUS_NONE);
    InvalidateRect(g_state.ui.mainWindow, nullptr, TRUE);
    NotifyPageChanged();
    if (StartThread(PreviousRemovalWorker)) return;

    // OnPreviousRemoved will not be called without a worker, so busy has to be cleared here.
    g_state.model.busy = false;
    if (g_state.model.currentPage == PAGE_PREVIOUS_VERSION) {
        g_state.model.previousRemovalFailed = true;
        EnableWindow(g_state.ui.nextButton, TRUE);
        EnableWindow(g_state.ui.backButton, TRUE);
        InvalidateRect(g_state.ui.mainWindow, nullptr, TRUE);
    } else {
        StartInstallWorker();
    }
}

void LaunchProduct() {
    wchar_t name[PATH_CAPACITY];
    if (!FindMainExecutable(g_state.model.installFolder, name)) BuildText(name, {MAIN_EXE_NAME});
    wchar_t path[PATH_CAPACITY];
    if (!BuildText(path, {g_state.model.installFolder, L"\\", name})) return;
    JoinComApartment();  // the shell may hand the start to its extensions
    if (g_state.model.perMachine) {
        // Through the shell, so the product does not inherit the elevated token;
        // the Windows folder's explorer.exe by its full path, never one a
        // search of the current folder or the Path would find first.
        wchar_t quoted[PATH_CAPACITY + 2];
        if (!BuildText(quoted, {L"\"", path, L"\""})) return;
        wchar_t windows[PATH_CAPACITY];
        UINT length = GetSystemWindowsDirectoryW(windows, PATH_CAPACITY);
        wchar_t explorer[PATH_CAPACITY];
        if (length == 0 || length >= PATH_CAPACITY || !SystemProgramPath(windows, L"explorer.exe", explorer)) return;
        ShellExecuteW(nullptr, nullptr, explorer, quoted, nullptr, SW_SHOWNORMAL);
    } else {
        ShellExecuteW(nullptr, L"open", path, nullptr, g_state.model.installFolder, SW_SHOWNORMAL);
    }
}

// The row index serves as the language number. No selection, which the list reports as LB_ERR,
// becomes -1.
static int SelectedLanguage() {
    LRESULT selection = SendMessageW(g_state.ui.languageList, LB_GETCURSEL, 0, 0);
    return selection == 0 || selection == 1 ? static_cast<int>(selection) : -1;
}

static void OnLanguageList(HWND window, int code) {
    if (code == LBN_SELCHANGE) {
        int selection = SelectedLanguage();
        // Picking the current language again changes nothing, so the repaint and the notification
        // are skipped.
        if (selection < 0 || selection == g_state.model.language) return;
        g_state.model.language = selection;
        SetCaption(g_state.ui.nextButton, STR_BUTTON_NEXT, true);
        SetCaption(g_state.ui.backButton, STR_BUTTON_BACK, false);
        // The new Next caption may differ in width, so the buttons are placed again.
        LayoutNavButtons();
        InvalidateRect(window, nullptr, FALSE);
        NotifyPageChanged();
    } else if (code == LBN_DBLCLK) {
        // A double click counts as pressing Next, which reads the selection itself.
        SendMessageW(window, WM_COMMAND, ID_NEXT, 0);
    }
}

// A target whose window is null falls back to the wizard window, so the keyboard still reaches it.
void RestoreFocus() {
    HWND target = FocusWindow(g_state.model.focusId);
    SetFocus(target ? target : g_state.ui.mainWindow);
    InvalidateRect(g_state.ui.mainWindow, nullptr, FALSE);
}

int AskUser(HWND owner, const wchar_t* text, const wchar_t* caption, UINT style) {
    // The box takes the focus with it; the user comes back to the element
    // they left, whichever window of ours that is.
    g_state.model.focusId = CurrentFocusId();
    int answer = MessageBoxW(owner, text, caption, style);
    // The message box runs its own message loop, during which the wizard window may have been
    // destroyed.
    if (IsWindow(g_state.ui.mainWindow)) RestoreFocus();
    return answer;
}

static void OnNext(HWND window) {
    WizardPage nextPage;
    switch (NextActionFor(g_state.model.currentPage, &nextPage)) {
    case NEXT_AFTER_LANGUAGE: {
        int selection = SelectedLanguage();
        if (selection >= 0) g_state.model.language = selection;
        bool installed = FindInstalledLocation(g_state.model.perMachine, g_state.model.previousLocation);
        JudgePreviousLocation(installed);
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
        if (g_state.model.installSucceeded && g_state.model.options.launchAfterFinish) LaunchProduct();
        DestroyWindow(window);
        break;
    case NEXT_UPDATE:
        if (g_state.model.previousLocation[0] || g_state.model.previousRegistrationOnly) StartPreviousRemoval();
        else StartInstallWorker();
        break;
    }
}

bool OnWizardCommand(HWND window, int control, int code) {
    switch (control) {
    case ID_LANGUAGE_LIST: OnLanguageList(window, code); return true;
    case ID_NEXT: OnNext(window); return true;
    case ID_BACK: {
        WizardPage target;
        // On a page without a way back the command is still reported as handled, but nothing
        // changes.
        if (BackTarget(g_state.model.currentPage, &target)) ShowPage(target);
        return true;
    }
    default: return false;
    }
}

// Closing goes through CloseRule, so a page or a running worker can refuse it or ask first; any
// answer but Yes keeps the window open.
void OnCloseRequest(HWND window) {
    switch (CloseRule(g_state.model.currentPage, g_state.model.busy)) {
    case CLOSE_REFUSE:
        AskUser(window, UiText(STR_PLEASE_WAIT), UiText(STR_INSTALLER_CAPTION), MB_OK | MB_ICONINFORMATION);
        break;
    case CLOSE_NOW: DestroyWindow(window); break;
    case CLOSE_CONFIRM:
        if (AskUser(window, UiText(STR_CONFIRM_CANCEL), UiText(STR_CONFIRM_CANCEL_TITLE), MB_YESNO | MB_ICONQUESTION) ==
            IDYES)
            DestroyWindow(window);
        break;
    }
}

void OnInstallFinished(bool succeeded) {
    // Stored before ShowPage, because the Finished page's elements depend on it.
    g_state.model.installSucceeded = succeeded;
    ShowPage(PAGE_FINISHED);
}

void OnPreviousRemoved(bool removed, unsigned kept) {
    // Cleared first, so the page shown next is not built as busy.
    g_state.model.busy = false;
    // The kept bits count only after a successful removal: with removed false both flags become
    // false, whatever kept holds.
    g_state.model.previousFilesKept = removed && (kept & PREVIOUS_FILES_KEPT);
    g_state.model.previousFolderCreated = removed && (kept & PREVIOUS_FOLDER_CREATED);
    if (removed) {
        if (g_state.model.upgradeMode) StartInstallWorker();
        else ShowPage(PAGE_WELCOME);
        return;
    }
    // An upgrade ends on the Finished page with the failure text, whereas the Previous Version
    // page below stays up for another try.
    if (g_state.model.upgradeMode) {
        g_state.model.installSucceeded = false;
        SetResultText(STR_PREVIOUS_REMOVAL_FAILED);
        ShowPage(PAGE_FINISHED);
        return;
    }
    g_state.model.previousRemovalFailed = true;
    EnableWindow(g_state.ui.nextButton, TRUE);
    EnableWindow(g_state.ui.backButton, TRUE);
    // Next is enabled above before it gets back the focus that StartPreviousRemoval took away.
    SetFocusTarget(FOCUS_NEXT);
    InvalidateRect(g_state.ui.mainWindow, nullptr, TRUE);
    NotifyPageChanged();
}
