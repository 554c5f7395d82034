#include <gtest/gtest.h>

#include <string>

#include "app/strings.h"
#include "remove/cleanup_script_logic.h"

namespace {

std::wstring Script(const wchar_t* folder) {
    wchar_t text[CLEANUP_SCRIPT_CAPACITY];
    EXPECT_TRUE(BuildCleanupScript(folder, UNINSTALL_KEY_PATH, text, CLEANUP_SCRIPT_CAPACITY));
    return text;
}

// The script with the given (already escaped) text in place of the folder.
std::wstring Expected(const std::wstring& folder) {
    return L"@echo off\r\n"
           L"setlocal enabledelayedexpansion\r\n"
           L"set _n=0\r\n"
           L":del\r\n"
           L"rmdir /s /q \"" + folder + L"\" 2>nul\r\n"
           L"if not exist \"" + folder + L"\" goto gone\r\n"
           L"set /a _n+=1\r\n"
           L"if !_n! lss 40 ( ping 127.0.0.1 -n 2 >nul & goto del )\r\n"
           L"goto finish\r\n"
           L":gone\r\n"
           L"reg delete \"HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\KAVRO\" /f >nul 2>&1\r\n"
           L"reg delete \"HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\KAVRO\" /f >nul 2>&1\r\n"
           L":finish\r\n"
           L"del /f /q \"%~f0\" >nul 2>&1\r\n";
}

TEST(CleanupScript, PlainFolderGivesTheFourteenLinesExactly) {
    std::wstring text = Script(L"C:\\Program Files\\KAVRO");
    EXPECT_EQ(text, Expected(L"C:\\Program Files\\KAVRO"));
    // 14 lines, each ended by CR LF, and no stray CR or LF.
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
    EXPECT_EQ(crlf, 14u);
    EXPECT_EQ(text.substr(text.size() - 2), L"\r\n");
}

TEST(CleanupScript, EscapesPercentAlwaysAndCaretOnlyBesideAnExclamationMark) {
    struct Case { const wchar_t* folder; const wchar_t* escaped; } cases[] = {
        {L"C:\\Apps\\KAVRO", L"C:\\Apps\\KAVRO"},
        {L"C:\\Apps\\100% KAVRO", L"C:\\Apps\\100%% KAVRO"},
        {L"C:\\%PATH%\\KAVRO", L"C:\\%%PATH%%\\KAVRO"},
        {L"C:\\Apps\\a^b", L"C:\\Apps\\a^b"},
        {L"C:\\Apps\\Hey!", L"C:\\Apps\\Hey^!"},
        {L"C:\\Apps\\!_n!", L"C:\\Apps\\^!_n^!"},
        {L"C:\\Apps\\a^b!", L"C:\\Apps\\a^^b^!"},
        {L"C:\\Apps\\50% ^!x", L"C:\\Apps\\50%% ^^^!x"},
        {L"C:\\Apps\\\u0141\u00f3d\u017a", L"C:\\Apps\\\u0141\u00f3d\u017a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.folder)));
        wchar_t out[64];
        ASSERT_TRUE(EscapeScriptValue(c.folder, out, 64));
        EXPECT_EQ(std::wstring(out), c.escaped);
        // Only lines 5 and 6 carry the folder.
        EXPECT_EQ(Script(c.folder), Expected(c.escaped));
    }
}

TEST(CleanupScript, WorstCaseFolderFitsAndSmallBuffersFailEmpty) {
    // A folder of 259 characters that all double still fits the 2048 characters.
    std::wstring worst = L"C:\\" + std::wstring(256, L'!');
    wchar_t text[CLEANUP_SCRIPT_CAPACITY];
    ASSERT_TRUE(BuildCleanupScript(worst.c_str(), UNINSTALL_KEY_PATH, text, CLEANUP_SCRIPT_CAPACITY));
    std::wstring escaped = L"C:\\";
    for (int i = 0; i < 256; ++i) escaped += L"^!";
    EXPECT_EQ(std::wstring(text), Expected(escaped));

    wchar_t small[8];
    EXPECT_FALSE(EscapeScriptValue(L"C:\\%%%%", small, 8));
    EXPECT_STREQ(small, L"");
    EXPECT_TRUE(EscapeScriptValue(L"C:\\%%", small, 8));  // 7 characters and the terminator
    EXPECT_STREQ(small, L"C:\\%%%%");
    wchar_t shortText[100];
    EXPECT_FALSE(BuildCleanupScript(L"C:\\Apps\\KAVRO", UNINSTALL_KEY_PATH, shortText, 100));
    EXPECT_STREQ(shortText, L"");
}

TEST(CleanupScript, FolderThatWouldEndTheQuotedArgumentOrTheLineIsRefused) {
    for (const wchar_t* folder : {L"C:\\Apps\\a\" & del x & \"", L"C:\\Apps\\a\r\nrmdir C:\\x", L"C:\\a\nb"}) {
        wchar_t text[CLEANUP_SCRIPT_CAPACITY] = L"junk";
        EXPECT_FALSE(BuildCleanupScript(folder, UNINSTALL_KEY_PATH, text, CLEANUP_SCRIPT_CAPACITY));
        EXPECT_STREQ(text, L"");
    }
}

TEST(CleanupScript, ScriptPathAndCommandLine) {
    wchar_t path[260];
    ASSERT_TRUE(CleanupScriptPath(L"C:\\users\\me\\Temp\\", path, 260));
    EXPECT_STREQ(path, L"C:\\users\\me\\Temp\\kavro_cleanup.bat");
    // The longest temporary folder that fits: 242 + 17 characters and the terminator.
    std::wstring temp = L"C:\\" + std::wstring(238, L't') + L"\\";
    ASSERT_EQ(temp.size(), 242u);
    EXPECT_TRUE(CleanupScriptPath(temp.c_str(), path, 260));
    temp.insert(3, L"t");
    EXPECT_FALSE(CleanupScriptPath(temp.c_str(), path, 260));
    EXPECT_STREQ(path, L"");

    wchar_t command[292];
    ASSERT_TRUE(CleanupCommandLine(L"C:\\a b\\kavro_cleanup.bat", command, 292));
    EXPECT_STREQ(command, L"cmd.exe /c \"C:\\a b\\kavro_cleanup.bat\"");
    std::wstring longest(259, L'x');
    EXPECT_TRUE(CleanupCommandLine(longest.c_str(), command, 292));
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

// A hive whose key is another copy's loses its line; the rest stays as is.
TEST(CleanupScript, OnlyTheKeysOfTheFolderAreDeleted) {
    wchar_t text[CLEANUP_SCRIPT_CAPACITY];
    const std::wstring both = Expected(L"C:\\Apps\\KAVRO");
    const std::wstring machine = L"reg delete \"HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\KAVRO\" /f >nul 2>&1\r\n";
    const std::wstring user = L"reg delete \"HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\KAVRO\" /f >nul 2>&1\r\n";
    auto without = [&](const std::wstring& line) {
        std::wstring s = both;
        return s.erase(s.find(line), line.size());
    };
    ASSERT_TRUE(BuildCleanupScriptFor(L"C:\\Apps\\KAVRO", UNINSTALL_KEY_PATH, true, true, text, CLEANUP_SCRIPT_CAPACITY));
    EXPECT_EQ(std::wstring(text), both);
    ASSERT_TRUE(BuildCleanupScriptFor(L"C:\\Apps\\KAVRO", UNINSTALL_KEY_PATH, false, true, text, CLEANUP_SCRIPT_CAPACITY));
    EXPECT_EQ(std::wstring(text), without(machine));
    ASSERT_TRUE(BuildCleanupScriptFor(L"C:\\Apps\\KAVRO", UNINSTALL_KEY_PATH, true, false, text, CLEANUP_SCRIPT_CAPACITY));
    EXPECT_EQ(std::wstring(text), without(user));
}

}  // namespace
