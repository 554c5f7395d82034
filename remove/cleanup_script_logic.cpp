/*
 * Composes the batch script that finishes an uninstall, along with its path and command line,
 * purely as text: no file, process or registry is touched here. Folder, system folder and key path
 * are first checked and escaped into EscapedFacts, then BuildCleanupScript joins them with the
 * fixed lines. The last two functions hold decisions for the code that writes the script: how to
 * convert it to a code page without silent substitutions, and which spelling of the folder to use.
 */
#include "remove/cleanup_script_logic.h"

#include "app/strings.h"
#include "app/text.h"
#include "remove/removal_logic.h"

static bool Contains(const wchar_t* text, wchar_t c) {
    for (; *text; ++text)
        if (*text == c) return true;
    return false;
}

// Doubles percent signs, because a batch file reads %% as one literal percent: 50%off becomes
// 50%%off. Without this, a folder name could be expanded as a variable.
bool EscapeScriptValue(const wchar_t* value, wchar_t* out, size_t capacity) {
    if (capacity == 0) return false;
    size_t used = 0;
    for (const wchar_t* p = value; *p; ++p) {
        size_t needed = *p == L'%' ? 2 : 1;
        // The >= keeps a slot for the terminator. With capacity 4, a% needs 1 + 2 = 3 characters
        // and fits; one more character is refused.
        if (used + needed >= capacity) {
            // A shortened path could name a different folder, so nothing is handed out at all.
            out[0] = 0;
            return false;
        }
        if (*p == L'%') out[used++] = L'%';
        out[used++] = *p;
    }
    out[used] = 0;
    return true;
}

// A quote would close the command's quoted argument and a line break would
// start a command of its own; neither can be escaped for the interpreter.
static bool BreaksScriptLine(const wchar_t* value) {
    return Contains(value, L'"') || Contains(value, L'\r') || Contains(value, L'\n');
}

// Each value escaped into its own buffer; an escaped path at most doubles.
const size_t ESCAPED_CAPACITY = 1024;
struct EscapedFacts {
    wchar_t folder[ESCAPED_CAPACITY];
    wchar_t system[ESCAPED_CAPACITY];
    wchar_t key[ESCAPED_CAPACITY];
};

// The null test has to come first, since the other two read the text.
static bool Escape(const wchar_t* value, wchar_t (&out)[ESCAPED_CAPACITY]) {
    return value && !BreaksScriptLine(value) && EscapeScriptValue(value, out, ESCAPED_CAPACITY);
}

// The script retries deleting the uninstaller, which fails while that program still runs, with
// ping as a pause of about a second. Once the file is gone it deletes the record and language
// files, then, if asked, the folder and keys. If the attempts run out it jumps to finish and
// leaves all of these in place. rmdir has no /s, so a folder that still holds something stays. The
// script deletes itself last, as the interpreter reads it line by line.
bool BuildCleanupScript(const CleanupScriptFacts& facts, wchar_t* out, size_t capacity) {
    EscapedFacts e;
    if (!Escape(facts.folder, e.folder) || !Escape(facts.systemFolder, e.system) || !Escape(facts.keyPath, e.key)) {
        if (capacity) out[0] = 0;
        return false;
    }
    // These point into e, which therefore has to live until BuildText has copied the text.
    const wchar_t* f = e.folder;
    const wchar_t* k = e.key;
    const wchar_t* sys = e.system;
    wchar_t attempts[12];
    DecimalText(REMOVAL_ATTEMPTS, attempts);
    // No delayed expansion: '!' in a folder name stays a '!'. The counter is
    // read afresh each time the loop's goto parses its line again.
    return BuildText(out, capacity,
                     {L"@echo off\r\n",
                      L"set _n=0\r\n",
                      L":del\r\n",
                      L"del /f /q \"",
                      f,
                      L"\\",
                      UNINSTALLER_FILE_NAME,
                      L"\" >nul 2>&1\r\n",
                      L"if not exist \"",
                      f,
                      L"\\",
                      UNINSTALLER_FILE_NAME,
                      L"\" goto gone\r\n",
                      L"set /a _n+=1\r\n",
                      L"if %_n% lss ",
                      attempts,
                      L" ( \"",
                      sys,
                      L"\\ping.exe\" 127.0.0.1 -n 2 >nul & goto del )\r\n",
                      L"goto finish\r\n",
                      L":gone\r\n",
                      L"del /f /q \"",
                      f,
                      L"\\",
                      RECORD_FILE_NAME,
                      L"\" >nul 2>&1\r\n",
                      L"del /f /q \"",
                      f,
                      L"\\",
                      LANGUAGE_FILE_NAME,
                      L"\" >nul 2>&1\r\n",
                      facts.removeFolder ? L"rmdir \"" : L"",
                      facts.removeFolder ? f : L"",
                      facts.removeFolder ? L"\" >nul 2>&1\r\n" : L"",
                      facts.machineKey ? L"\"" : L"",
                      facts.machineKey ? sys : L"",
                      facts.machineKey ? L"\\reg.exe\" delete \"HKLM\\" : L"",
                      facts.machineKey ? k : L"",
                      facts.machineKey ? L"\" /f >nul 2>&1\r\n" : L"",
                      facts.userKey ? L"\"" : L"",
                      facts.userKey ? sys : L"",
                      facts.userKey ? L"\\reg.exe\" delete \"HKCU\\" : L"",
                      facts.userKey ? k : L"",
                      facts.userKey ? L"\" /f >nul 2>&1\r\n" : L"",
                      L":finish\r\n",
                      L"del /f /q \"%~f0\" >nul 2>&1\r\n"});
}

// No separator is inserted, so tempFolder has to end in one, as the result of GetTempPathW does.
bool CleanupScriptPath(const wchar_t* tempFolder, wchar_t* out, size_t capacity) {
    return BuildText(out, capacity, {tempFolder, L"kavro_cleanup.bat"});
}

// The first quoted part only fills the program-name position; what the interpreter carries out
// starts at /c.
bool CleanupCommandLine(const wchar_t* systemFolder, const wchar_t* scriptPath, wchar_t* out, size_t capacity) {
    return BuildText(out, capacity, {L"\"", systemFolder, L"\\cmd.exe\" /c \"", scriptPath, L"\""});
}

ScriptConversion ScriptConversionFor(unsigned int codePage) {
    // For UTF-8 (65001) and GB18030 (54936) WideCharToMultiByte rejects the best-fit flag and the
    // used-default pointer, so malformed text is made to fail the call instead. Other code pages
    // report a missing character through the used-default flag.
    if (codePage == 65001 || codePage == 54936) return {SCRIPT_WC_ERR_INVALID_CHARS, false};
    return {SCRIPT_WC_NO_BEST_FIT_CHARS, true};
}

ScriptFolderChoice ChooseScriptFolder(bool longSpelled, bool shortSpelled) {
    // The long name wins even when both can be spelled; the short one is only a fallback.
    if (longSpelled) return SCRIPT_FOLDER_LONG;
    return shortSpelled ? SCRIPT_FOLDER_SHORT : SCRIPT_FOLDER_NONE;
}
