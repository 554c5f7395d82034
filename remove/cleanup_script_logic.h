// The text of the deferred cleanup script. Pure: no <windows.h>.
#pragma once

#include <cstddef>

// The script's text buffer, in characters.
const size_t CLEANUP_SCRIPT_CAPACITY = 2048;

// value with every '%' doubled and, when it holds a '!', every '^' and '!'
// preceded by '^', so that the command interpreter (with delayed expansion
// on) reads it literally. False, out empty, when it does not fit.
bool EscapeScriptValue(const wchar_t* value, wchar_t* out, size_t capacity);

// The 14-line script (CR LF after every line) that removes folder, then,
// once it is gone, the uninstall key keyPath under HKLM and HKCU, and
// finally deletes itself. False, out empty, when it does not fit, or when
// folder or keyPath holds a double quote, a CR or a LF (no Windows path
// does; none may end the quoted argument or the line early).
bool BuildCleanupScript(const wchar_t* folder, const wchar_t* keyPath, wchar_t* out, size_t capacity);

// The same with the line of a hive left out when that hive's uninstall key
// is not the registration of folder (another installation's key stays).
bool BuildCleanupScriptFor(const wchar_t* folder, const wchar_t* keyPath, bool machineKey, bool userKey, wchar_t* out,
                           size_t capacity);

// tempFolder (ending with a separator) + "kavro_cleanup.bat".
bool CleanupScriptPath(const wchar_t* tempFolder, wchar_t* out, size_t capacity);
template <size_t N>
bool CleanupScriptPath(const wchar_t* tempFolder, wchar_t (&out)[N]) {
    return CleanupScriptPath(tempFolder, out, N);
}

// cmd.exe /c "scriptPath"
bool CleanupCommandLine(const wchar_t* scriptPath, wchar_t* out, size_t capacity);
template <size_t N>
bool CleanupCommandLine(const wchar_t* scriptPath, wchar_t (&out)[N]) {
    return CleanupCommandLine(scriptPath, out, N);
}

// What starting the cleanup script came to.
enum CleanupScriptResult : int {
    CLEANUP_STARTED = 0,           // written and its process started
    CLEANUP_FILE_NOT_CREATED = 1,  // the file could not be created (or there is no temporary folder)
    CLEANUP_NOT_STARTED = 2,       // written, but its process could not be started
    CLEANUP_PATH_TOO_LONG = 3,     // the script's path does not fit a path buffer
    CLEANUP_WRITTEN = 4,           // written whole, not started yet
};

// How the script text is converted into the OEM code page. The system's
// values of the two flags, so this file needs no Windows header.
const unsigned long SCRIPT_WC_ERR_INVALID_CHARS = 0x80;
const unsigned long SCRIPT_WC_NO_BEST_FIT_CHARS = 0x400;
struct ScriptConversion {
    unsigned long flags;
    bool checkUsedDefault;  // pass a used-default pointer and refuse the text when it is set
};
// UTF-8 (65001) and GB 18030 (54936) spell every character and take only
// WC_ERR_INVALID_CHARS and no default-character pointers; every other code
// page is converted without best fit, a character it lacks refusing the text.
ScriptConversion ScriptConversionFor(unsigned int codePage);

// Which spelling of the folder the script names: the folder as it is when
// the code page spells it exactly, else its short (8.3) form when there is
// one that the code page spells, else none (the uninstall is refused).
enum ScriptFolderChoice { SCRIPT_FOLDER_LONG, SCRIPT_FOLDER_SHORT, SCRIPT_FOLDER_NONE };
ScriptFolderChoice ChooseScriptFolder(bool longSpelled, bool shortSpelled);
