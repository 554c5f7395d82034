// The text of the deferred cleanup script. Pure: no <windows.h>.
#pragma once

#include <cstddef>

// The script's text buffer, in characters.
const size_t CLEANUP_SCRIPT_CAPACITY = 8192;

// value with every '%' doubled, so that the command interpreter (delayed
// expansion off, every value inside quotes) reads it literally. False, out
// empty, when it does not fit.
bool EscapeScriptValue(const wchar_t* value, wchar_t* out, size_t capacity);

// What the cleanup script is written for.
struct CleanupScriptFacts {
    const wchar_t* folder;        // the installation folder, as the script names it
    const wchar_t* systemFolder;  // where reg.exe and ping.exe are: never found through Path
    const wchar_t* keyPath;       // the uninstall key, below HKLM or HKCU
    bool machineKey, userKey;     // the hives whose key is this installation's registration
    bool removeFolder;            // the folder goes too, once empty (the installation made it)
};

// The script (CR LF after every line) that, once the uninstaller's file
// can go, deletes uninstall.exe, then the record and the language file,
// removes the folder if asked and empty, deletes the uninstall key of each
// hive asked for, and finally itself. Each of the three files goes only
// when it is a plain file: a folder or a link in its place stays, and with
// it everything it leads to (del on a folder empties it), and in place of
// uninstall.exe it ends the script. It never removes a tree and runs no
// program but by its full path. False, out empty, when it does not fit, or
// when a value holds a double quote, a CR or a LF (no Windows path does;
// none may end the quoted argument or the line early).
bool BuildCleanupScript(const CleanupScriptFacts& facts, wchar_t* out, size_t capacity);

// The script's file name, in the uninstaller's private folder (a new one
// for each uninstall, so that no two share a script).
extern const wchar_t CLEANUP_SCRIPT_NAME[];

// "systemFolder\cmd.exe" /d /c "call "scriptPath" & rmdir "scriptFolder"":
// the interpreter by its full path, not one found in the uninstaller's
// folder or the current one, without the AutoRun commands of the registry
// (/d); once the script has deleted itself, its private folder goes too
// (from inside the script that would fail where the interpreter keeps the
// script open while it runs). False, out empty, when it does not fit or a
// path holds a double quote.
bool CleanupCommandLine(const wchar_t* systemFolder, const wchar_t* scriptPath, const wchar_t* scriptFolder,
                        wchar_t* out, size_t capacity);
template <size_t N>
bool CleanupCommandLine(const wchar_t* systemFolder, const wchar_t* scriptPath, const wchar_t* scriptFolder,
                        wchar_t (&out)[N]) {
    return CleanupCommandLine(systemFolder, scriptPath, scriptFolder, out, N);
}

// What starting the cleanup script came to.
enum CleanupScriptResult : int {
    CLEANUP_STARTED = 0,            // written and its process started
    CLEANUP_FILE_NOT_CREATED = 1,   // the file could not be created (or there is no temporary folder)
    CLEANUP_NOT_STARTED = 2,        // written, but its process could not be started
    CLEANUP_PATH_TOO_LONG = 3,      // the script's path does not fit a path buffer
    CLEANUP_WRITTEN = 4,            // written whole, not started yet
    CLEANUP_FILES_IN_USE = 5,       // not started: a file of the installation is held open
    CLEANUP_FILES_NOT_REMOVED = 6,  // not started: a file or link went nowhere, though nothing holds it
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
