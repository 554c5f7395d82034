/*
 * Checks the language file in a real scratch folder: the bytes that land on disk, what a read
 * makes of odd content, and what happens when the path is too long. Each test makes its own
 * ScratchFolder, so no file carries over from one to the next.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "app/language_file.h"
#include "tests/support/scratch.h"

namespace {

std::string ReadAll(const std::wstring& path) {
    HANDLE f = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    // A marker that no expected content equals, so a missing file cannot pass for an empty one.
    if (f == INVALID_HANDLE_VALUE) return "<missing>";
    char buf[64];
    DWORD n = 0;
    ReadFile(f, buf, sizeof buf, &n, nullptr);
    CloseHandle(f);
    return std::string(buf, n);
}

TEST(LanguageFileOnDisk, HoldsExactlyTheTwoBytesAndReadsBack) {
    ScratchFolder dir;
    WriteLanguageFile(dir.path().c_str(), LANGUAGE_POLISH);
    EXPECT_EQ(ReadAll(dir.path() + L"\\install-lang.txt"), "pl");
    int language = LANGUAGE_ENGLISH;
    ASSERT_TRUE(ReadLanguageFile(dir.path().c_str(), &language));
    EXPECT_EQ(language, LANGUAGE_POLISH);

    WriteLanguageFile(dir.path().c_str(), LANGUAGE_ENGLISH);  // replaces the file
    EXPECT_EQ(ReadAll(dir.path() + L"\\install-lang.txt"), "en");
    ASSERT_TRUE(ReadLanguageFile(dir.path().c_str(), &language));
    EXPECT_EQ(language, LANGUAGE_ENGLISH);

    WriteLanguageFile(dir.path().c_str(), 7);  // not a language: nothing written
    EXPECT_EQ(ReadAll(dir.path() + L"\\install-lang.txt"), "en");
}

TEST(LanguageFileOnDisk, MissingFileKeepsTheLanguageAndOddContentGivesEnglish) {
    ScratchFolder dir;
    // Polish, not the English fallback, so that a failed read that still set the language would
    // show.
    int language = LANGUAGE_POLISH;
    EXPECT_FALSE(ReadLanguageFile(dir.path().c_str(), &language));
    EXPECT_EQ(language, LANGUAGE_POLISH);

    dir.WriteFile(L"install-lang.txt", "\xEF\xBB\xBFpl");
    EXPECT_TRUE(ReadLanguageFile(dir.path().c_str(), &language));
    EXPECT_EQ(language, LANGUAGE_ENGLISH);

    dir.WriteFile(L"install-lang.txt", "PL\r\n");
    EXPECT_TRUE(ReadLanguageFile(dir.path().c_str(), &language));
    EXPECT_EQ(language, LANGUAGE_POLISH);
}

TEST(LanguageFileOnDisk, FolderTooLongIsNeitherWrittenNorRead) {
    ScratchFolder dir;
    // Make a real folder whose path plus "\install-lang.txt" is 260 characters.
    std::wstring folder = dir.path() + L"\\";
    // 17 is the length of \install-lang.txt: the folder gets 243 characters and the file path 260,
    // which leaves no place for the terminator in MAX_PATH. The scratch path has to be shorter
    // than 243.
    folder += std::wstring(260 - 17 - folder.size(), L'd');
    ASSERT_TRUE(CreateDirectoryW((L"\\\\?\\" + folder).c_str(), nullptr));
    WriteLanguageFile(folder.c_str(), LANGUAGE_POLISH);
    // Asked in the long form, because a plain path of this length could fail by itself and look
    // like a missing file.
    EXPECT_EQ(GetFileAttributesW((L"\\\\?\\" + folder + L"\\install-lang.txt").c_str()), INVALID_FILE_ATTRIBUTES);
    int language = LANGUAGE_POLISH;
    EXPECT_FALSE(ReadLanguageFile(folder.c_str(), &language));
}

}  // namespace
