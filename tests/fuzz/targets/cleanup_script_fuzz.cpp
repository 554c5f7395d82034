// The cleanup script's text. Input: the installation folder (first field);
// its first byte also picks a capacity for the escaping alone.
#include "app/strings.h"
#include "fuzz_text.h"
#include "remove/cleanup_script_logic.h"

namespace {

const wchar_t* const kTemplate[14] = {
    L"@echo off",
    L"setlocal enabledelayedexpansion",
    L"set _n=0",
    L":del",
    L"rmdir /s /q \"\x01\" 2>nul",
    L"if not exist \"\x01\" goto gone",
    L"set /a _n+=1",
    L"if !_n! lss 40 ( ping 127.0.0.1 -n 2 >nul & goto del )",
    L"goto finish",
    L":gone",
    L"reg delete \"HKLM\\\x02\" /f >nul 2>&1",
    L"reg delete \"HKCU\\\x02\" /f >nul 2>&1",
    L":finish",
    L"del /f /q \"%~f0\" >nul 2>&1",
};

// The script's lines; false when it is not exactly 14 lines ended by CR LF
// with no other CR or LF in them.
bool Lines(const std::wstring& script, std::vector<std::wstring>* lines) {
    size_t at = 0;
    while (at < script.size()) {
        size_t end = script.find(L"\r\n", at);
        if (end == std::wstring::npos) return false;
        std::wstring line = script.substr(at, end - at);
        if (line.find(L'\r') != std::wstring::npos || line.find(L'\n') != std::wstring::npos) return false;
        lines->push_back(line);
        at = end + 2;
    }
    return lines->size() == 14;
}

// What the command interpreter makes of a script line's text: percent signs
// are read first (%% is one %, a lone % starts an expansion); then, with
// delayed expansion on and a ! left in the line, ^ takes the next character
// literally and a bare ! starts an expansion. Returns false on an expansion.
bool ReadAsCmd(const std::wstring& line, std::wstring* out) {
    std::wstring afterPercent;
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] != L'%') {
            afterPercent += line[i];
        } else if (i + 1 < line.size() && line[i + 1] == L'%') {
            afterPercent += L'%';
            ++i;
        } else {
            return false;
        }
    }
    if (afterPercent.find(L'!') == std::wstring::npos) {
        *out = afterPercent;
        return true;
    }
    out->clear();
    for (size_t i = 0; i < afterPercent.size(); ++i) {
        if (afterPercent[i] == L'^' && i + 1 < afterPercent.size()) out->push_back(afterPercent[++i]);
        else if (afterPercent[i] == L'!') return false;
        else out->push_back(afterPercent[i]);
    }
    return true;
}

void CheckScript(const std::wstring& folder) {
    fuzz::HeapText f(folder);
    std::vector<wchar_t> out(CLEANUP_SCRIPT_CAPACITY + 1, 0x7777);  // one guard unit
    bool ok = BuildCleanupScript(f.get(), UNINSTALL_KEY_PATH, out.data(), CLEANUP_SCRIPT_CAPACITY);
    FUZZ_CHECK(out[CLEANUP_SCRIPT_CAPACITY] == 0x7777, folder);

    std::vector<wchar_t> escaped(CLEANUP_SCRIPT_CAPACITY);
    bool escapedFits = EscapeScriptValue(f.get(), escaped.data(), escaped.size());
    std::wstring e = escapedFits ? std::wstring(escaped.data()) : L"";
    std::wstring expected;
    for (const wchar_t* row : kTemplate) {
        for (const wchar_t* c = row; *c; ++c) {
            if (*c == L'\x01') expected += e;
            else if (*c == L'\x02') expected += UNINSTALL_KEY_PATH;
            else expected += *c;
        }
        expected += L"\r\n";
    }
    if (!ok) FUZZ_CHECK(out[0] == 0, folder);
    // A quote would end the quoted argument early and a CR or LF the line:
    // no escaping helps, so such a folder is refused.
    const bool breaksLine = folder.find_first_of(L"\"\r\n") != std::wstring::npos;
    if (breaksLine) {
        FUZZ_HOLDS("script-unsafe-folder", !ok, folder);
        return;
    }
    // Whole or refused: never a cut folder.
    FUZZ_CHECK(ok == (escapedFits && expected.size() < CLEANUP_SCRIPT_CAPACITY), folder);
    if (!ok) return;
    const std::wstring script(out.data());
    FUZZ_CHECK(script == expected, folder, script);

    // Fourteen lines, each ended by CR LF and holding no other CR or LF.
    std::vector<std::wstring> lines;
    FUZZ_CHECK(Lines(script, &lines), folder, script);
    // Lines 5 and 6 hand the folder, quoted, to the command whole: no % or !
    // of it is read as an expansion and the quotes hold exactly the folder.
    const std::wstring heads[2] = {L"rmdir /s /q \"", L"if not exist \""};
    const std::wstring tails[2] = {L"\" 2>nul", L"\" goto gone"};
    for (int k = 0; k < 2; ++k) {
        std::wstring read;
        FUZZ_CHECK(ReadAsCmd(lines[4 + k], &read), folder, lines[4 + k]);
        FUZZ_CHECK(read == heads[k] + folder + tails[k], folder, read);
        // Exactly the two quotes of the template: the folder cannot close them.
        size_t quotes = 0;
        for (wchar_t c : read) quotes += c == L'"';
        FUZZ_CHECK(quotes == 2, folder, read);
    }
}

void CheckEscapeCapacity(const std::wstring& value, size_t capacity) {
    fuzz::HeapText v(value);
    std::vector<wchar_t> out(capacity + 1, 0x7777);
    bool ok = EscapeScriptValue(v.get(), out.data(), capacity);
    FUZZ_CHECK(out[capacity] == 0x7777, value);
    std::vector<wchar_t> big(2 * value.size() + 1);
    EscapeScriptValue(v.get(), big.data(), big.size());
    std::wstring whole(big.data());
    FUZZ_CHECK(ok == (whole.size() + 1 <= capacity), value);
    if (capacity == 0) return;
    FUZZ_CHECK(ok ? std::wstring(out.data()) == whole : out[0] == 0, value);
}

void CheckPaths(const std::wstring& temp) {
    fuzz::HeapText t(temp);
    std::vector<wchar_t> path(261, 0x7777);
    bool ok = CleanupScriptPath(t.get(), path.data(), 260);
    FUZZ_CHECK(path[260] == 0x7777, temp);
    FUZZ_CHECK(ok == (temp.size() + 17 <= 259), temp);
    if (!ok) return;
    FUZZ_CHECK(std::wstring(path.data()) == temp + L"kavro_cleanup.bat", temp);
    // Any script path that fits its 260 characters fits the command line.
    std::vector<wchar_t> command(293, 0x7777);
    FUZZ_CHECK(CleanupCommandLine(path.data(), command.data(), 292), temp);
    FUZZ_CHECK(command[292] == 0x7777, temp);
    FUZZ_CHECK(std::wstring(command.data()) == L"cmd.exe /c \"" + temp + L"kavro_cleanup.bat\"", temp);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::wstring folder = fuzz::Fields(data, size)[0];
    CheckScript(folder);
    CheckEscapeCapacity(folder, size > 0 ? data[0] : 0);
    CheckPaths(folder);
    return 0;
}
