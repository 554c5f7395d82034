// Every text a user sees, product constants and the language file's content
// rules. Pure: no <windows.h>.
#pragma once

#include <cstddef>

enum Language : int { LANGUAGE_ENGLISH = 0, LANGUAGE_POLISH = 1 };

enum StringId : int {
    STR_LANGUAGE_CODE,
    STR_LANGUAGE_NAME,
    STR_SELECT_LANGUAGE_TITLE,
    STR_SELECT_LANGUAGE_PROMPT,
    STR_PREVIOUS_VERSION_TITLE,
    STR_PREVIOUS_VERSION_FOUND,
    STR_REMOVING_PREVIOUS,
    STR_PREVIOUS_REMOVAL_FAILED,
    STR_LICENSE_TITLE,
    STR_OPTIONS_TITLE,
    STR_FOLDER_LABEL,
    STR_SCOPE_ALL_USERS,
    STR_SCOPE_CURRENT_USER,
    STR_OPTION_DESKTOP_ICON,
    STR_OPTION_START_MENU,
    STR_OPTION_STARTUP,
    STR_INSTALLING_TITLE,
    STR_INSTALLING_PROMPT,
    STR_FINISHED_TITLE,
    STR_INSTALL_SUCCEEDED,
    STR_LOCATION_PREFIX,
    STR_INSTALL_FAILED,
    STR_BUTTON_NEXT,
    STR_BUTTON_BACK,
    STR_BUTTON_ACCEPT,
    STR_BUTTON_INSTALL,
    STR_BUTTON_FINISH,
    STR_BUTTON_INSTALLING,
    STR_BUTTON_BROWSE,
    STR_BUTTON_UNINSTALL_CONTINUE,
    STR_ERROR_FOLDER_EMPTY,
    STR_ERROR_PATH_TOO_LONG,
    STR_ERROR_START_FAILED,
    STR_CONFIRM_CANCEL,
    STR_CONFIRM_CANCEL_TITLE,
    STR_PLEASE_WAIT,
    STR_BROWSE_TITLE,
    STR_OPTION_LAUNCH_NOW,
    STR_UPDATE_TITLE,
    STR_UPDATE_PROMPT,
    STR_BUTTON_UPDATE,
    STR_UPDATING_TITLE,
    STR_FILES_INCOMPLETE,
    STR_TITLE_MINIMIZE,
    STR_TITLE_CLOSE,
    STR_LOGO_NAME,
    STR_ACTION_CHECK,
    STR_ACTION_UNCHECK,
    STR_ACTION_PRESS,
    STR_ALREADY_RUNNING,
    STR_ERROR_FOLDER_NOT_FULL_PATH,
    STR_ERROR_FOLDER_REFUSED,    // %s: the folder, then the default folder
    STR_ERROR_FOLDER_NOT_EMPTY,  // %s: the folder
    STR_FILES_KEPT,              // %s: the folder
    STR_UNINSTALL_FILES_IN_USE,  // the uninstaller reads it in English
    STR_FILES_NOT_COMPLETED,
    STR_NO_TEMPORARY_COPY,
    STR_PREVIOUS_VERSION_UNREACHABLE,
    STR_PREVIOUS_FOLDER_NOT_USED,
    STR_PREVIOUS_FOLDER_UNREACHABLE,
    // Shown in English whatever the language.
    STR_INSTALLER_CAPTION,
    STR_NEEDS_ADMIN_TO_INSTALL,
    STR_INITIAL_NEXT_CAPTION,
    STR_INITIAL_BACK_CAPTION,
    STR_WELCOME_LINE,
    STR_WELCOME_NEXT_LINE,
    STR_INSTALL_PACKAGE_FAILED,
    STR_INSTALL_EXTRACT_FAILED,
    STR_INSTALL_UNINSTALLER_WARNING,
    STR_INSTALL_STARTUP_WARNING,
    STR_UNINSTALL_CAPTION,
    STR_UNINSTALL_CONFIRMATION,  // %s: the folder
    STR_UNINSTALL_DATA_ALL_USERS,
    STR_UNINSTALL_DATA_CURRENT_USER,
    STR_UNINSTALL_INVALID_FOLDER,
    STR_UNINSTALL_NEEDS_ADMIN,
    STR_UNINSTALL_NOT_PREPARED,
    STR_UNINSTALL_NOT_STARTED,
    STR_UNINSTALL_DONE,
    STR_LICENSE,
    STR_ERROR_FOLDER_OPEN_TO_OTHERS,  // %s: the folder, then the default folder
    // The uninstaller reads these in English; the wizard the last one.
    STR_UNINSTALL_FILES_NOT_REMOVED,
    STR_UNINSTALL_REGISTRATION_CONFIRMATION,  // %s: the folder
    STR_UNINSTALL_REGISTRATION_REMOVED,       // %s: the folder
    STR_TEMPORARY_COPY_NOT_STARTED,
    STR_PREVIOUS_FOLDER_NOT_INSTALLED,
    STRING_COUNT
};

// One row per text: the English column, then the Polish one. A row whose
// Polish column is null (ENGLISH_ONLY in the table) reads English in both.
extern const wchar_t* const UiStrings[STRING_COUNT][2];

// The text of id in the given language; any language other than Polish,
// and an English-only row, read the English column.
const wchar_t* UiTextFor(StringId id, int language);

extern const wchar_t PRODUCT_NAME[];
extern const wchar_t PRODUCT_VERSION[];
extern const wchar_t PUBLISHER_NAME[];
extern const wchar_t PRODUCT_URL[];
extern const wchar_t RUN_KEY_PATH[];
extern const wchar_t UNINSTALL_KEY_PATH[];
extern const wchar_t UNINSTALLER_FILE_NAME[];
extern const wchar_t MAIN_EXE_NAME[];

extern const wchar_t LANGUAGE_FILE_NAME[];
// The installation's record of what it made (install/install_record.h).
extern const wchar_t RECORD_FILE_NAME[];

// The language named by the first bytes of a language file: Polish when the
// first two bytes are P/p and L/l, English for anything else.
Language LanguageFromFileBytes(const unsigned char* bytes, size_t count);

// folder + "\install-lang.txt" into out; false when it does not fit.
bool LanguageFilePath(const wchar_t* folder, wchar_t* out, size_t capacity);
template <size_t N>
bool LanguageFilePath(const wchar_t* folder, wchar_t (&out)[N]) {
    return LanguageFilePath(folder, out, N);
}
