#include <gtest/gtest.h>

#include <cwchar>
#include <string>

#include "app/strings.h"
#include "remove/cleanup_script_logic.h"
#include "remove/removal_logic.h"

namespace {

const wchar_t SYSTEM[] = L"C:\\Windows\\system32";

CleanupScriptFacts Facts(const wchar_t* folder) {
    return {folder, SYSTEM, UNINSTALL_KEY_PATH, true, true, true};
}

std::wstring Script(const CleanupScriptFacts& facts) {
    wchar_t text[CLEANUP_SCRIPT_CAPACITY];
    EXPECT_TRUE(BuildCleanupScript(facts, text, CLEANUP_SCRIPT_CAPACITY));
    return text;
}

std::wstring Script(const wchar_t* folder) {
    return Script(Facts(folder));
}

const std::wstring MACHINE_KEY_LINE =
    L"\"C:\\Windows\\system32\\reg.exe\" delete \"HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\KAVRO\" /f >nul 2>&1\r\n";
const std::wstring USER_KEY_LINE =
    L"\"C:\\Windows\\system32\\reg.exe\" delete \"HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\KAVRO\" /f >nul 2>&1\r\n";

// The lines that set _a to the attributes of folder\name, and the test of
// a plain file (or none) that follows them.
std::wstring Attributes(const std::wstring& folder, const wchar_t* name) {
    return L"set \"_a=-\"\r\nfor %%A in (\"" + folder + L"\\" + name + L"\") do set \"_a=-%%~aA\"\r\n";
}
const std::wstring PLAIN = L"\"%_a:d=%%_a:l=%\"==\"%_a%%_a%\"";

// The script with the given (already escaped) text in place of the folder.
std::wstring Expected(const std::wstring& folder) {
    return L"@echo off\r\n"
           L"set _n=0\r\n"
           L":del\r\n" +
           Attributes(folder, L"uninstall.exe") + L"if not " + PLAIN + L" goto finish\r\n" + L"del /f /q \"" + folder +
           L"\\uninstall.exe\" >nul 2>&1\r\n"
           L"if not exist \"" +
           folder +
           L"\\uninstall.exe\" goto gone\r\n"
           L"set /a _n+=1\r\n"
           L"if %_n% lss " +
           std::to_wstring(REMOVAL_ATTEMPTS) +
           L" ( \"C:\\Windows\\system32\\ping.exe\" 127.0.0.1 -n 2 >nul & goto del )\r\n"
           L"goto finish\r\n"
           L":gone\r\n" +
           Attributes(folder, L"install-record.txt") + L"if " + PLAIN + L" del /f /q \"" + folder +
           L"\\install-record.txt\" >nul 2>&1\r\n" + Attributes(folder, L"install-lang.txt") + L"if " + PLAIN +
           L" del /f /q \"" + folder +
           L"\\install-lang.txt\" >nul 2>&1\r\n"
           L"rmdir \"" +
           folder + L"\" >nul 2>&1\r\n" + MACHINE_KEY_LINE + USER_KEY_LINE +
           L":finish\r\n"
           L"del /f /q \"%~f0\" >nul 2>&1\r\n";
}

std::wstring Without(std::wstring text, const std::wstring& line) {
    size_t at = text.find(line);
    EXPECT_NE(at, std::wstring::npos);
    return at == std::wstring::npos ? text : text.erase(at, line.size());
}

TEST(CleanupScript, PlainFolderGivesTheTwentyThreeLinesExactly) {
    std::wstring text = Script(L"C:\\Program Files\\KAVRO");
    EXPECT_EQ(text, Expected(L"C:\\Program Files\\KAVRO"));
    // 23 lines, each ended by CR LF, and no stray CR or LF.
    size_t crlf = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'\r') {
            ASSERT_LT(i + 1, text.size());
            EXPECT_EQ(text[i + 1], L'\n');
            ++crlf;
        } else if (text[i] == L'\n') {
            EXPECT_GT(i, 0u);
            EXPECT_EQ(text[i - 1], L'\r');
        }
    }
    EXPECT_EQ(crlf, 23u);
    EXPECT_EQ(text.substr(text.size() - 2), L"\r\n");
}

// The script never takes a tree, never turns on delayed expansion (under
// which a '!' in a folder name is read as a variable), and runs no program
// it finds through Path: each is named by its full path.
TEST(CleanupScript, RemovesNoTreeAndFindsNoProgramThroughPath) {
    std::wstring text = Script(L"C:\\Apps\\KAVRO");
    EXPECT_EQ(text.find(L"/s"), std::wstring::npos);
    EXPECT_EQ(text.find(L"delayed"), std::wstring::npos);
    EXPECT_EQ(text.find(L"!"), std::wstring::npos);
    for (const wchar_t* program : {L"ping", L"reg"}) {
        for (size_t at = text.find(program); at != std::wstring::npos; at = text.find(program, at + 1)) {
            SCOPED_TRACE(testing::PrintToString(std::wstring(program)));
            ASSERT_GE(at, 21u);
            EXPECT_EQ(text.substr(at - 21, 21), L"\"C:\\Windows\\system32\\");
        }
    }
}

TEST(CleanupScript, EscapesPercentOnlyAndKeepsCaretsAndExclamationMarks) {
    struct Case {
        const wchar_t* folder;
        const wchar_t* escaped;
    } cases[] = {
        {L"C:\\Apps\\KAVRO", L"C:\\Apps\\KAVRO"},
        {L"C:\\Apps\\100% KAVRO", L"C:\\Apps\\100%% KAVRO"},
        {L"C:\\%PATH%\\KAVRO", L"C:\\%%PATH%%\\KAVRO"},
        {L"C:\\Apps\\a^b", L"C:\\Apps\\a^b"},
        {L"C:\\Apps\\Hey!", L"C:\\Apps\\Hey!"},
        {L"C:\\Apps\\!_n!", L"C:\\Apps\\!_n!"},
        {L"C:\\Apps\\50% ^!x & y", L"C:\\Apps\\50%% ^!x & y"},
        {L"C:\\Apps\\\u0141\u00f3d\u017a", L"C:\\Apps\\\u0141\u00f3d\u017a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.folder)));
        wchar_t out[64];
        ASSERT_TRUE(EscapeScriptValue(c.folder, out, 64));
        EXPECT_EQ(std::wstring(out), c.escaped);
        EXPECT_EQ(Script(c.folder), Expected(c.escaped));
    }
}

TEST(CleanupScript, WorstCaseFolderFitsAndSmallBuffersFailEmpty) {
    // A folder of 259 characters that all double still fits the script's capacity.
    std::wstring worst = L"C:\\" + std::wstring(256, L'%');
    std::wstring escaped = L"C:\\" + std::wstring(512, L'%');
    EXPECT_EQ(Script(worst.c_str()), Expected(escaped));

    wchar_t small[8];
    EXPECT_FALSE(EscapeScriptValue(L"C:\\%%%%", small, 8));
    EXPECT_STREQ(small, L"");
    EXPECT_TRUE(EscapeScriptValue(L"C:\\%%", small, 8));  // 7 characters and the terminator
    EXPECT_STREQ(small, L"C:\\%%%%");
    wchar_t shortText[100];
    EXPECT_FALSE(BuildCleanupScript(Facts(L"C:\\Apps\\KAVRO"), shortText, 100));
    EXPECT_STREQ(shortText, L"");
}

TEST(CleanupScript, ValueThatWouldEndTheQuotedArgumentOrTheLineIsRefused) {
    for (const wchar_t* bad : {L"C:\\Apps\\a\" & del x & \"", L"C:\\Apps\\a\r\nrmdir C:\\x", L"C:\\a\nb"}) {
        CleanupScriptFacts asFolder = Facts(bad);
        CleanupScriptFacts asSystem = Facts(L"C:\\Apps\\KAVRO");
        asSystem.systemFolder = bad;
        for (const CleanupScriptFacts& facts : {asFolder, asSystem}) {
            wchar_t text[CLEANUP_SCRIPT_CAPACITY] = L"junk";
            EXPECT_FALSE(BuildCleanupScript(facts, text, CLEANUP_SCRIPT_CAPACITY));
            EXPECT_STREQ(text, L"");
        }
    }
}

// A hive whose key is another copy's loses its line, and a folder the
// installation did not make is never removed; the rest stays as is.
TEST(CleanupScript, OnlyTheKeysOfTheFolderAndTheFolderTheInstallationMade) {
    const std::wstring all = Expected(L"C:\\Apps\\KAVRO");
    const std::wstring folderLine = L"rmdir \"C:\\Apps\\KAVRO\" >nul 2>&1\r\n";
    CleanupScriptFacts facts = Facts(L"C:\\Apps\\KAVRO");
    facts.machineKey = false;
    EXPECT_EQ(Script(facts), Without(all, MACHINE_KEY_LINE));
    facts = Facts(L"C:\\Apps\\KAVRO");
    facts.userKey = false;
    EXPECT_EQ(Script(facts), Without(all, USER_KEY_LINE));
    facts = Facts(L"C:\\Apps\\KAVRO");
    facts.removeFolder = false;
    EXPECT_EQ(Script(facts), Without(all, folderLine));
}

// The interpreter by its full path, without AutoRun, the script called so
// that its private folder can go once the script has ended; no value may
// end a quoted argument early.
TEST(CleanupScript, CommandLine) {
    wchar_t command[260 * 3 + 64];
    ASSERT_TRUE(
        CleanupCommandLine(SYSTEM, L"C:\\a b\\kavro-1\\kavro_cleanup.bat", L"C:\\a b\\kavro-1", command, 260 * 3 + 64));
    EXPECT_STREQ(command,
                 L"\"C:\\Windows\\system32\\cmd.exe\" /d /c \"call \"C:\\a b\\kavro-1\\kavro_cleanup.bat\" & rmdir "
                 L"\"C:\\a b\\kavro-1\"\"");
    std::wstring longest(259, L'x');
    EXPECT_TRUE(
        CleanupCommandLine(std::wstring(259, L's').c_str(), longest.c_str(), longest.c_str(), command, 260 * 3 + 64));
    for (const wchar_t* bad : {L"C:\\a\"b", L"C:\\a\nb", L"C:\\a\rb"}) {
        wcscpy(command, L"stale");
        EXPECT_FALSE(CleanupCommandLine(SYSTEM, bad, L"C:\\a", command, 260 * 3 + 64));
        EXPECT_STREQ(command, L"");
        EXPECT_FALSE(CleanupCommandLine(SYSTEM, L"C:\\a\\s.bat", bad, command, 260 * 3 + 64));
    }
}

// The conversion into the OEM code page: UTF-8 takes no best-fit flag and no
// used-default pointer (the system refuses both there); the single-byte code
// pages refuse what they cannot spell instead of guessing a look-alike.
TEST(CleanupScript, ConversionFlagsPerOemCodePage) {
    struct Case {
        unsigned int codePage;
        unsigned long flags;
        bool checkUsedDefault;
    } cases[] = {
        {437, SCRIPT_WC_NO_BEST_FIT_CHARS, true},
        {852, SCRIPT_WC_NO_BEST_FIT_CHARS, true},
        {1252, SCRIPT_WC_NO_BEST_FIT_CHARS, true},
        {65001, SCRIPT_WC_ERR_INVALID_CHARS, false},
    };
    for (const Case& c : cases) {
        ScriptConversion conversion = ScriptConversionFor(c.codePage);
        EXPECT_EQ(conversion.flags, c.flags) << c.codePage;
        EXPECT_EQ(conversion.checkUsedDefault, c.checkUsedDefault) << c.codePage;
    }
}

// A folder the code page cannot spell is named by its short form; without
// one that it spells, the uninstall is refused (Wine always makes a short
// name, so this case is only reached here).
TEST(CleanupScript, ShortFormOnlyWhenTheFolderCannotBeSpelledAndNoneRefuses) {
    EXPECT_EQ(ChooseScriptFolder(true, true), SCRIPT_FOLDER_LONG);
    EXPECT_EQ(ChooseScriptFolder(true, false), SCRIPT_FOLDER_LONG);
    EXPECT_EQ(ChooseScriptFolder(false, true), SCRIPT_FOLDER_SHORT);
    EXPECT_EQ(ChooseScriptFolder(false, false), SCRIPT_FOLDER_NONE);
}

}  // namespace
