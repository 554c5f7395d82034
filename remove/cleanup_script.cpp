#include <windows.h>

#include "app/strings.h"
#include "remove/cleanup_script_logic.h"
#include "remove/removal.h"

CleanupScriptResult WriteCleanupScript(const wchar_t* folder) {
    wchar_t temp[260];
    DWORD n = GetTempPathW(260, temp);
    // Without a temporary folder the script has nowhere to go.
    if (n == 0 || n >= 260) return CLEANUP_FILE_NOT_CREATED;
    wchar_t scriptPath[260];
    if (!CleanupScriptPath(temp, scriptPath, 260)) return CLEANUP_PATH_TOO_LONG;
    wchar_t text[CLEANUP_SCRIPT_CAPACITY];
    if (!BuildCleanupScript(folder, UNINSTALL_KEY_PATH, text, CLEANUP_SCRIPT_CAPACITY)) return CLEANUP_FILE_NOT_CREATED;

    // The interpreter reads scripts in the OEM code page; no BOM, no terminator.
    // Without best fit: a character the code page lacks would otherwise turn
    // into a look-alike the escaping never saw (U+FF02 into a quote, U+FF05
    // into a percent sign) or name another folder. Such a folder is refused.
    char bytes[4096];
    BOOL usedDefault = FALSE;
    int length = WideCharToMultiByte(CP_OEMCP, WC_NO_BEST_FIT_CHARS, text, -1, bytes, sizeof bytes, nullptr,
                                     &usedDefault);
    if (length <= 1 || usedDefault) return CLEANUP_FILE_NOT_CREATED;

    HANDLE file = CreateFileW(scriptPath, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return CLEANUP_FILE_NOT_CREATED;
    DWORD written = 0;
    WriteFile(file, bytes, static_cast<DWORD>(length - 1), &written, nullptr);
    CloseHandle(file);

    wchar_t commandLine[292];
    if (!CleanupCommandLine(scriptPath, commandLine, 292)) return CLEANUP_NOT_STARTED;
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_HIDE;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessW(nullptr, commandLine, nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, temp, &startup,
                        &process))
        return CLEANUP_NOT_STARTED;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return CLEANUP_STARTED;
}
