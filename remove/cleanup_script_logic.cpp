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

// Sets _a to "-" and the attributes of folder\name (d a folder, l a link or
// other reparse point; none when it is missing).
const size_t ATTRIBUTE_LINES_CAPACITY = ESCAPED_CAPACITY + 128;
static bool AttributeLines(const wchar_t* folder, const wchar_t* name, wchar_t (&out)[ATTRIBUTE_LINES_CAPACITY]) {
    return BuildText(out,
                     {L"set \"_a=-\"\r\n", L"for %%A in (\"", folder, L"\\", name, L"\") do set \"_a=-%%~aA\"\r\n"});
}
// True in the script when what AttributeLines saw is a plain file or
// nothing: _a holds neither d nor l.
const wchar_t PLAIN_OR_MISSING[] = L"\"%_a:d=%%_a:l=%\"==\"%_a%%_a%\"";

bool BuildCleanupScript(const CleanupScriptFacts& facts, wchar_t* out, size_t capacity) {
    EscapedFacts e;
    if (!Escape(facts.folder, e.folder) || !Escape(facts.systemFolder, e.system) || !Escape(facts.keyPath, e.key)) {
        if (capacity) out[0] = 0;
        return false;
    }
    const wchar_t* f = e.folder;
    const wchar_t* k = e.key;
    const wchar_t* sys = e.system;
    wchar_t attempts[12];
    DecimalText(REMOVAL_ATTEMPTS, attempts);
    wchar_t uninstaller[ATTRIBUTE_LINES_CAPACITY], record[ATTRIBUTE_LINES_CAPACITY], language[ATTRIBUTE_LINES_CAPACITY];
    if (!AttributeLines(f, UNINSTALLER_FILE_NAME, uninstaller) || !AttributeLines(f, RECORD_FILE_NAME, record) ||
        !AttributeLines(f, LANGUAGE_FILE_NAME, language)) {
        if (capacity) out[0] = 0;
        return false;
    }
    // No delayed expansion: '!' in a folder name stays a '!'. The counter is
    // read afresh each time the loop's goto parses its line again. A folder
    // or a link where uninstall.exe was is no installation of ours to finish.
    return BuildText(out, capacity,
                     {L"@echo off\r\n",
                      L"set _n=0\r\n",
                      L":del\r\n",
                      uninstaller,
                      L"if not ",
                      PLAIN_OR_MISSING,
                      L" goto finish\r\n",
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
                      record,
                      L"if ",
                      PLAIN_OR_MISSING,
                      L" del /f /q \"",
                      f,
                      L"\\",
                      RECORD_FILE_NAME,
                      L"\" >nul 2>&1\r\n",
                      language,
                      L"if ",
                      PLAIN_OR_MISSING,
                      L" del /f /q \"",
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

const wchar_t CLEANUP_SCRIPT_NAME[] = L"kavro_cleanup.bat";

bool CleanupCommandLine(const wchar_t* systemFolder, const wchar_t* scriptPath, const wchar_t* scriptFolder,
                        wchar_t* out, size_t capacity) {
    if (BreaksScriptLine(scriptPath) || BreaksScriptLine(scriptFolder)) {
        if (capacity) out[0] = 0;
        return false;
    }
    // More than two quotes: the interpreter takes away the first and the
    // last and runs what is between as one line.
    return BuildText(
        out, capacity,
        {L"\"", systemFolder, L"\\cmd.exe\" /d /c \"call \"", scriptPath, L"\" & rmdir \"", scriptFolder, L"\"\""});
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
