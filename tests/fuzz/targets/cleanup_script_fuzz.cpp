// The cleanup script's text. Input: the installation folder (first field);
// its first byte also picks a capacity for the escaping alone.
#include "app/strings.h"
#include "fuzz_text.h"
#include "remove/cleanup_script_logic.h"

namespace {

// \x01 the escaped folder, \x02 the key, \x03 the system folder.
const size_t kLines = 23;
const wchar_t* const kTemplate[kLines] = {
    L"@echo off",
    L"set _n=0",
    L":del",
    L"set \"_a=-\"",
    L"for %%A in (\"\x01\\uninstall.exe\") do set \"_a=-%%~aA\"",
    L"if not \"%_a:d=%%_a:l=%\"==\"%_a%%_a%\" goto finish",
    L"del /f /q \"\x01\\uninstall.exe\" >nul 2>&1",
    L"if not exist \"\x01\\uninstall.exe\" goto gone",
    L"set /a _n+=1",
    L"if %_n% lss 40 ( \"\x03\\ping.exe\" 127.0.0.1 -n 2 >nul & goto del )",
    L"goto finish",
    L":gone",
    L"set \"_a=-\"",
    L"for %%A in (\"\x01\\install-record.txt\") do set \"_a=-%%~aA\"",
    L"if \"%_a:d=%%_a:l=%\"==\"%_a%%_a%\" del /f /q \"\x01\\install-record.txt\" >nul 2>&1",
    L"set \"_a=-\"",
    L"for %%A in (\"\x01\\install-lang.txt\") do set \"_a=-%%~aA\"",
    L"if \"%_a:d=%%_a:l=%\"==\"%_a%%_a%\" del /f /q \"\x01\\install-lang.txt\" >nul 2>&1",
    L"rmdir \"\x01\" >nul 2>&1",
    L"\"\x03\\reg.exe\" delete \"HKLM\\\x02\" /f >nul 2>&1",
    L"\"\x03\\reg.exe\" delete \"HKCU\\\x02\" /f >nul 2>&1",
    L":finish",
    L"del /f /q \"%~f0\" >nul 2>&1",
};
const wchar_t kSystem[] = L"C:\\Windows\\system32";

// The script's lines; false when it is not exactly kLines lines ended by CR LF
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
    return lines->size() == kLines;
}

// What the command interpreter (delayed expansion off) makes of a script
// line's text: %% is one %, a lone % starts an expansion. Returns false on
// an expansion; '!' and '^' inside quotes stay as they are.
bool ReadAsCmd(const std::wstring& line, std::wstring* out) {
    out->clear();
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] != L'%') {
            *out += line[i];
        } else if (i + 1 < line.size() && line[i + 1] == L'%') {
            *out += L'%';
            ++i;
        } else {
            return false;
        }
    }
    return true;
}

void CheckScript(const std::wstring& folder) {
    fuzz::HeapText f(folder);
    std::vector<wchar_t> out(CLEANUP_SCRIPT_CAPACITY + 1, 0x7777);  // one guard unit
    CleanupScriptFacts facts = {f.get(), kSystem, UNINSTALL_KEY_PATH, true, true, true};
    bool ok = BuildCleanupScript(facts, out.data(), CLEANUP_SCRIPT_CAPACITY);
    FUZZ_CHECK(out[CLEANUP_SCRIPT_CAPACITY] == 0x7777, folder);

    std::vector<wchar_t> escaped(CLEANUP_SCRIPT_CAPACITY);
    bool escapedFits = EscapeScriptValue(f.get(), escaped.data(), escaped.size());
    std::wstring e = escapedFits ? std::wstring(escaped.data()) : L"";
    std::wstring expected;
    for (const wchar_t* row : kTemplate) {
        for (const wchar_t* c = row; *c; ++c) {
            if (*c == L'\x01') expected += e;
            else if (*c == L'\x02') expected += UNINSTALL_KEY_PATH;
            else if (*c == L'\x03') expected += kSystem;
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

    // kLines lines, each ended by CR LF and holding no other CR or LF.
    std::vector<std::wstring> lines;
    FUZZ_CHECK(Lines(script, &lines), folder, script);
    // The lines that name the folder hand it, quoted, to the command whole:
    // no % of it is read as an expansion and the quotes hold exactly the
    // folder (and a name inside it).
    // A guarded delete is read from its del on: the test before it expands
    // the script's own variable.
    const std::wstring plain = L"if \"%_a:d=%%_a:l=%\"==\"%_a%%_a%\" ";
    struct Line {
        size_t index;
        std::wstring head, tail;
        size_t quotes;
        bool guarded;
    } named[] = {
        {4, L"for %A in (\"", L"\\uninstall.exe\") do set \"_a=-%~aA\"", 4, false},
        {6, L"del /f /q \"", L"\\uninstall.exe\" >nul 2>&1", 2, false},
        {7, L"if not exist \"", L"\\uninstall.exe\" goto gone", 2, false},
        {13, L"for %A in (\"", L"\\install-record.txt\") do set \"_a=-%~aA\"", 4, false},
        {14, L"del /f /q \"", L"\\install-record.txt\" >nul 2>&1", 2, true},
        {16, L"for %A in (\"", L"\\install-lang.txt\") do set \"_a=-%~aA\"", 4, false},
        {17, L"del /f /q \"", L"\\install-lang.txt\" >nul 2>&1", 2, true},
        {18, L"rmdir \"", L"\" >nul 2>&1", 2, false},
    };
    for (const Line& line : named) {
        std::wstring text = lines[line.index];
        if (line.guarded) {
            FUZZ_CHECK(text.compare(0, plain.size(), plain) == 0, folder, text);
            text = text.substr(plain.size());
        }
        std::wstring read;
        FUZZ_CHECK(ReadAsCmd(text, &read), folder, text);
        FUZZ_CHECK(read == line.head + folder + line.tail, folder, read);
        // Exactly the quotes of the template: the folder cannot close them.
        size_t quotes = 0;
        for (wchar_t c : read) quotes += c == L'"';
        FUZZ_CHECK(quotes == line.quotes, folder, read);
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
    const std::wstring script = temp + L"\\" + CLEANUP_SCRIPT_NAME;
    fuzz::HeapText s(script);
    // Any folder and script that fit their 260 characters fit the command line.
    std::vector<wchar_t> command(801, 0x7777);
    bool ok = CleanupCommandLine(kSystem, s.get(), t.get(), command.data(), 800);
    FUZZ_CHECK(command[800] == 0x7777, temp);
    bool quoteOrBreak = temp.find_first_of(L"\"\r\n") != std::wstring::npos;
    if (script.size() < 260) FUZZ_CHECK(ok == !quoteOrBreak, temp);
    if (!ok) return;
    FUZZ_CHECK(std::wstring(command.data()) == L"\"" + std::wstring(kSystem) + L"\\cmd.exe\" /d /c \"call \"" + script +
                                                   L"\" & rmdir \"" + temp + L"\"\"",
               temp);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::wstring folder = fuzz::Fields(data, size)[0];
    CheckScript(folder);
    CheckEscapeCapacity(folder, size > 0 ? data[0] : 0);
    CheckPaths(folder);
    return 0;
}
