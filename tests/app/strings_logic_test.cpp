#include <gtest/gtest.h>

#include <string>

#include "app/strings.h"
#include "app/text.h"

namespace {

// Counts the format specifiers of a text: every '%' that is not part of "%%".
size_t FormatSpecifiers(const wchar_t* text) {
    size_t n = 0;
    for (const wchar_t* p = text; *p; ++p) {
        if (*p != L'%') continue;
        if (p[1] == L'%') ++p;
        else ++n;
    }
    return n;
}

// A row marked ENGLISH_ONLY in UiStrings: no Polish column, so that the
// Polish wizard shows the English text.
bool IsEnglishOnly(int id) {
    return UiStrings[id][LANGUAGE_POLISH] == nullptr;
}

// How many "%s" the folder replaces in each format text; every other text
// is joined with values, never used as a format (a stray specifier would be
// shown as it stands).
size_t ExpectedSpecifiers(int id) {
    switch (id) {
    case STR_ERROR_FOLDER_REFUSED: return 2;
    case STR_ERROR_FOLDER_OPEN_TO_OTHERS: return 2;
    case STR_ERROR_FOLDER_NOT_EMPTY: return 1;
    case STR_FILES_KEPT: return 1;
    case STR_UNINSTALL_CONFIRMATION: return 1;
    case STR_UNINSTALL_REGISTRATION_CONFIRMATION: return 1;
    case STR_UNINSTALL_REGISTRATION_REMOVED: return 1;
    default: return 0;
    }
}

TEST(UiStrings, EveryRowHasATextInBothLanguagesThatIsItsOwn) {
    for (int id = 0; id < STRING_COUNT; ++id) {
        SCOPED_TRACE(id);
        ASSERT_NE(UiStrings[id][LANGUAGE_ENGLISH], nullptr);
        for (int language : {LANGUAGE_ENGLISH, LANGUAGE_POLISH}) {
            const wchar_t* text = UiTextFor(static_cast<StringId>(id), language);
            ASSERT_NE(text, nullptr);
            ASSERT_GT(TextLength(text), 0u);
            if (UiStrings[id][language]) {
                EXPECT_EQ(text, UiStrings[id][language]);
            }
            // No text begins or ends with a blank or a line break, but the
            // location's prefix ends in the one blank before the folder and
            // the license's last line ends in CR LF as every line of it does.
            size_t n = TextLength(text);
            EXPECT_GT(text[0], L' ');
            if (id == STR_LOCATION_PREFIX) {
                ASSERT_GE(n, 2u);
                EXPECT_EQ(text[n - 1], L' ');
                EXPECT_GT(text[n - 2], L' ');
            } else if (id == STR_LICENSE) {
                ASSERT_GE(n, 3u);
                EXPECT_GT(text[n - 3], L' ');
            } else {
                EXPECT_GT(text[n - 1], L' ');
            }
            EXPECT_EQ(FormatSpecifiers(text), ExpectedSpecifiers(id));
        }
        const wchar_t* english = UiTextFor(static_cast<StringId>(id), LANGUAGE_ENGLISH);
        const wchar_t* polish = UiTextFor(static_cast<StringId>(id), LANGUAGE_POLISH);
        if (IsEnglishOnly(id)) {
            EXPECT_EQ(polish, english);
        } else {
            // A row that reads the same in both columns was not translated.
            EXPECT_STRNE(english, polish);
        }
        // Any other language reads the English column.
        EXPECT_EQ(UiTextFor(static_cast<StringId>(id), 2), english);
        EXPECT_EQ(UiTextFor(static_cast<StringId>(id), -1), english);
    }
}

TEST(UiStrings, NoTwoRowsOfALanguageShareAText) {
    for (int language : {LANGUAGE_ENGLISH, LANGUAGE_POLISH})
        for (int a = 0; a < STRING_COUNT; ++a)
            for (int b = a + 1; b < STRING_COUNT; ++b) {
                SCOPED_TRACE(std::to_string(language) + ": rows " + std::to_string(a) + ", " + std::to_string(b));
                EXPECT_STRNE(UiTextFor(static_cast<StringId>(a), language),
                             UiTextFor(static_cast<StringId>(b), language));
            }
}

TEST(UiStrings, TheLanguageCodeIsWhatTheLanguageFileIsReadBack) {
    // The language file holds the code row; reading it back gives the language.
    for (Language language : {LANGUAGE_ENGLISH, LANGUAGE_POLISH}) {
        SCOPED_TRACE(language);
        const wchar_t* code = UiTextFor(STR_LANGUAGE_CODE, language);
        ASSERT_EQ(TextLength(code), 2u);
        const unsigned char bytes[2] = {static_cast<unsigned char>(code[0]), static_cast<unsigned char>(code[1])};
        EXPECT_EQ(LanguageFromFileBytes(bytes, 2), language);
    }
}

TEST(LicenseText, FollowsTheAgreedStructure) {
    std::wstring text = UiTextFor(STR_LICENSE, LANGUAGE_ENGLISH);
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
    const wchar_t* headings[] = {L"1.  GRANT OF LICENSE",        L"2.  RESTRICTIONS",
                                 L"3.  INTELLECTUAL PROPERTY",   L"4.  DISCLAIMER OF WARRANTY",
                                 L"5.  LIMITATION OF LIABILITY", L"6.  TERM AND TERMINATION",
                                 L"7.  GOVERNING LAW",           L"8.  MISCELLANEOUS",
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
    struct Case {
        const char* bytes;
        size_t n;
        Language expected;
    } cases[] = {
        {"pl", 2, LANGUAGE_POLISH},     {"PL", 2, LANGUAGE_POLISH},
        {"Pl", 2, LANGUAGE_POLISH},     {"pL", 2, LANGUAGE_POLISH},
        {"pl\r\n", 4, LANGUAGE_POLISH}, {"plx", 3, LANGUAGE_POLISH},
        {"en", 2, LANGUAGE_ENGLISH},    {"Po", 2, LANGUAGE_ENGLISH},
        {" pl", 3, LANGUAGE_ENGLISH},   {"\xEF\xBB\xBFpl", 5, LANGUAGE_ENGLISH},
        {"p", 1, LANGUAGE_ENGLISH},     {"", 0, LANGUAGE_ENGLISH},
        {"pl", 1, LANGUAGE_ENGLISH},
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
