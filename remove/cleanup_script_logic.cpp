#include "remove/cleanup_script_logic.h"

#include "app/text.h"

static bool Contains(const wchar_t* text, wchar_t c) {
    for (; *text; ++text)
        if (*text == c) return true;
    return false;
}

bool EscapeScriptValue(const wchar_t* value, wchar_t* out, size_t capacity) {
    if (capacity == 0) return false;
    // '%' is read in every line; '!' and '^' only matter once a line holds a
    // '!', for delayed expansion then strips carets and expands !name!.
    bool bang = Contains(value, L'!');
    size_t used = 0;
    for (const wchar_t* p = value; *p; ++p) {
        wchar_t prefix = 0;
        if (*p == L'%') prefix = L'%';
        else if (bang && (*p == L'!' || *p == L'^')) prefix = L'^';
        size_t needed = prefix ? 2 : 1;
        if (used + needed >= capacity) {
            out[0] = 0;
            return false;
        }
        if (prefix) out[used++] = prefix;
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

bool BuildCleanupScript(const wchar_t* folder, const wchar_t* keyPath, wchar_t* out, size_t capacity) {
    return BuildCleanupScriptFor(folder, keyPath, true, true, out, capacity);
}

bool BuildCleanupScriptFor(const wchar_t* folder, const wchar_t* keyPath, bool machineKey, bool userKey, wchar_t* out,
                           size_t capacity) {
    // An escaped value at most doubles.
    wchar_t f[CLEANUP_SCRIPT_CAPACITY];
    wchar_t k[CLEANUP_SCRIPT_CAPACITY];
    if (BreaksScriptLine(folder) || BreaksScriptLine(keyPath) || !EscapeScriptValue(folder, f, CLEANUP_SCRIPT_CAPACITY) ||
        !EscapeScriptValue(keyPath, k, CLEANUP_SCRIPT_CAPACITY)) {
        if (capacity) out[0] = 0;
        return false;
    }
    return BuildText(out, capacity,
                     {L"@echo off\r\n",
                      L"setlocal enabledelayedexpansion\r\n",
                      L"set _n=0\r\n",
                      L":del\r\n",
                      L"rmdir /s /q \"", f, L"\" 2>nul\r\n",
                      L"if not exist \"", f, L"\" goto gone\r\n",
                      L"set /a _n+=1\r\n",
                      L"if !_n! lss 40 ( ping 127.0.0.1 -n 2 >nul & goto del )\r\n",
                      L"goto finish\r\n",
                      L":gone\r\n",
                      machineKey ? L"reg delete \"HKLM\\" : L"", machineKey ? k : L"",
                      machineKey ? L"\" /f >nul 2>&1\r\n" : L"",
                      userKey ? L"reg delete \"HKCU\\" : L"", userKey ? k : L"",
                      userKey ? L"\" /f >nul 2>&1\r\n" : L"",
                      L":finish\r\n",
                      L"del /f /q \"%~f0\" >nul 2>&1\r\n"});
}

bool CleanupScriptPath(const wchar_t* tempFolder, wchar_t* out, size_t capacity) {
    return BuildText(out, capacity, {tempFolder, L"kavro_cleanup.bat"});
}

bool CleanupCommandLine(const wchar_t* scriptPath, wchar_t* out, size_t capacity) {
    return BuildText(out, capacity, {L"cmd.exe /c \"", scriptPath, L"\""});
}

ScriptConversion ScriptConversionFor(unsigned int codePage) {
    if (codePage == 65001 || codePage == 54936) return {SCRIPT_WC_ERR_INVALID_CHARS, false};
    return {SCRIPT_WC_NO_BEST_FIT_CHARS, true};
}

ScriptFolderChoice ChooseScriptFolder(bool longSpelled, bool shortSpelled) {
    if (longSpelled) return SCRIPT_FOLDER_LONG;
    return shortSpelled ? SCRIPT_FOLDER_SHORT : SCRIPT_FOLDER_NONE;
}
