// Names shared across subsystems that need no Windows header: the wizard's
// window class, pages, focus targets, control ids and the three private
// messages.
#pragma once

// The wizard window's class: the running wizard is found by it.
const wchar_t WIZARD_CLASS_NAME[] = L"KavroInstallerWnd";

enum WizardPage : int {
    PAGE_LANGUAGE = 0,
    PAGE_PREVIOUS_VERSION = 1,
    PAGE_WELCOME = 2,
    PAGE_LICENSE = 3,
    PAGE_OPTIONS = 4,
    PAGE_INSTALLING = 5,
    PAGE_FINISHED = 6,
    PAGE_UPDATE = 7,
};

enum FocusId : int {
    FOCUS_NONE = 0,
    FOCUS_LICENSE_TEXT = 1,
    FOCUS_FOLDER_EDIT = 2,
    FOCUS_BROWSE = 3,
    FOCUS_DESKTOP_ICON = 4,
    FOCUS_START_MENU = 5,
    FOCUS_STARTUP = 6,
    FOCUS_BACK = 7,
    FOCUS_NEXT = 8,
    FOCUS_LAUNCH_NOW = 9,
    FOCUS_LANGUAGE_LIST = 10,
};

// The drawn title-bar buttons and check rows the pointer is over or pressing.
enum TitleButton : int { TITLE_NONE = 0, TITLE_MINIMIZE = 1, TITLE_CLOSE = 2 };
enum OptionRow : int { ROW_NONE = 0, ROW_DESKTOP_ICON = 1, ROW_START_MENU = 2, ROW_STARTUP = 3, ROW_LAUNCH_NOW = 4 };

// WM_APP is 0x8000; spelled out so this header stays free of <windows.h>.
const unsigned MSG_INSTALL_FINISHED = 0x8000 + 1;
const unsigned MSG_PREVIOUS_REMOVED = 0x8000 + 2;
// A drawn button's accessible default action, run from the message loop.
const unsigned MSG_ELEMENT_ACTION = 0x8000 + 3;

const int ID_NEXT = 1001;
const int ID_BACK = 1002;
const int ID_LICENSE_TEXT = 1003;
const int ID_FOLDER_EDIT = 1004;
const int ID_LANGUAGE_LIST = 1009;
