#include <gtest/gtest.h>

#include <string>

#include "app/strings.h"
#include "app/text.h"

namespace {

TEST(UiStrings, EveryRowHasBothTextsAndTheyDifferWhereTranslated) {
    for (int id = 0; id < STRING_COUNT; ++id) {
        SCOPED_TRACE(id);
        ASSERT_NE(UiStrings[id][0], nullptr);
        ASSERT_NE(UiStrings[id][1], nullptr);
        EXPECT_GT(TextLength(UiStrings[id][0]), 0u);
        EXPECT_GT(TextLength(UiStrings[id][1]), 0u);
        EXPECT_STRNE(UiStrings[id][0], UiStrings[id][1]);
    }
}

TEST(UiStrings, SpotChecksOfTheTableIncludingNonAsciiCharacters) {
    EXPECT_EQ(STRING_COUNT, 49);
    struct Row { StringId id; const wchar_t* en; const wchar_t* pl; } rows[] = {
        {STR_LANGUAGE_CODE, L"en", L"pl"},
        {STR_LANGUAGE_NAME, L"English", L"Polski"},
        {STR_SELECT_LANGUAGE_TITLE, L"Select installation language", L"Wybierz j\u0119zyk instalacji"},
        {STR_REMOVING_PREVIOUS, L"Removing the previous version\u2026", L"Usuwanie poprzedniej wersji\u2026"},
        {STR_ERROR_PATH_TOO_LONG, L"The installation path is too long. Choose a shorter location.",
         L"\u015acie\u017cka instalacji jest zbyt d\u0142uga. Wybierz kr\u00f3tsz\u0105 lokalizacj\u0119."},
        {STR_BUTTON_BROWSE, L"Browse\u2026", L"Przegl\u0105daj\u2026"},
        {STR_BUTTON_FINISH, L"Finish", L"Zako\u0144cz"},
        {STR_TITLE_MINIMIZE, L"Minimize", L"Minimalizuj"},
        {STR_ACTION_UNCHECK, L"Uncheck", L"Usu\u0144 zaznaczenie"},
        {STR_CONFIRM_CANCEL, L"Are you sure you want to cancel the installation?",
         L"Czy na pewno chcesz przerwa\u0107 instalacj\u0119?"},
        {STR_UPDATING_TITLE, L"Updating", L"Aktualizowanie"},
        {STR_FILES_INCOMPLETE, L"Installed files could not be completed: the disk may be full.",
         L"Nie uda\u0142o si\u0119 doko\u0144czy\u0107 instalacji plik\u00f3w: dysk mo\u017ce by\u0107 pe\u0142ny."},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.id);
        EXPECT_STREQ(UiTextFor(r.id, LANGUAGE_ENGLISH), r.en);
        EXPECT_STREQ(UiTextFor(r.id, LANGUAGE_POLISH), r.pl);
    }
}

TEST(LicenseText, FollowsTheAgreedStructure) {
    std::wstring text = LICENSE_TEXT;
    ASSERT_GE(text.size(), 2u);
    EXPECT_EQ(text.substr(text.size() - 2), L"\r\n");
    EXPECT_EQ(text.find(L"END-USER LICENSE AGREEMENT\r\nKAVRO \u2014 version 1.0\r\n" + std::wstring(64, L'\u2500') +
                        L"\r\n\r\n"),
              0u);
    // No bare line feeds or carriage returns.
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'\r') {
            EXPECT_EQ(text[i + 1], L'\n') << i;
        }
        if (text[i] == L'\n') {
            EXPECT_EQ(text[i - 1], L'\r') << i;
        }
    }
    const wchar_t* headings[] = {L"1.  GRANT OF LICENSE", L"2.  RESTRICTIONS", L"3.  INTELLECTUAL PROPERTY",
                                 L"4.  DISCLAIMER OF WARRANTY", L"5.  LIMITATION OF LIABILITY",
                                 L"6.  TERM AND TERMINATION", L"7.  GOVERNING LAW", L"8.  MISCELLANEOUS",
                                 L"9.  THIRD-PARTY SOFTWARE"};
    size_t at = 0;
    for (const wchar_t* h : headings) {
        size_t found = text.find(L"\r\n\r\n" + std::wstring(h) + L"\r\n\r\n", at);
        ASSERT_NE(found, std::wstring::npos) << std::wstring(h).size();
        at = found + 1;
    }
    for (const wchar_t* item : {L"\r\n  a) ", L"\r\n  b) ", L"\r\n  c) ", L"\r\n  d) ", L"\r\n  e) "})
        EXPECT_NE(text.find(item), std::wstring::npos);
}

TEST(LanguageFile, FirstTwoBytesDecide) {
    struct Case { const char* bytes; size_t n; Language expected; } cases[] = {
        {"pl", 2, LANGUAGE_POLISH},   {"PL", 2, LANGUAGE_POLISH},      {"Pl", 2, LANGUAGE_POLISH},
        {"pL", 2, LANGUAGE_POLISH},   {"pl\r\n", 4, LANGUAGE_POLISH},  {"plx", 3, LANGUAGE_POLISH},
        {"en", 2, LANGUAGE_ENGLISH},  {"Po", 2, LANGUAGE_ENGLISH},     {" pl", 3, LANGUAGE_ENGLISH},
        {"\xEF\xBB\xBFpl", 5, LANGUAGE_ENGLISH},                   {"p", 1, LANGUAGE_ENGLISH},
        {"", 0, LANGUAGE_ENGLISH},    {"pl", 1, LANGUAGE_ENGLISH},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(LanguageFromFileBytes(reinterpret_cast<const unsigned char*>(c.bytes), c.n), c.expected);
    }
}

TEST(LanguageFile, PathMustFit260Characters) {
    wchar_t out[260];
    std::wstring folder(259 - 17, L'a');  // + "\install-lang.txt" (17) = 259: fits
    EXPECT_TRUE(LanguageFilePath(folder.c_str(), out, 260));
    EXPECT_EQ(std::wstring(out), folder + L"\\install-lang.txt");
    folder += L'a';
    EXPECT_FALSE(LanguageFilePath(folder.c_str(), out, 260));
    EXPECT_STREQ(out, L"");
}

}  // namespace
