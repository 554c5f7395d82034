#include <gtest/gtest.h>

#include <string>

#include "app/exit_code.h"
#include "app/text.h"
#include "remove/uninstaller_logic.h"

namespace {

// Only a backslash is a place to cut; a slash is kept as part of the name. A program in the drive
// root yields C: without a backslash, a form that IsUnsafeInstallDirectory refuses.
TEST(ProgramFolder, CutsAtTheLastBackslash) {
    struct Case {
        const wchar_t* path;
        bool ok;
        const wchar_t* folder;
    } cases[] = {
        {L"C:\\Program Files\\KAVRO\\uninstall.exe", true, L"C:\\Program Files\\KAVRO"},
        {L"C:\\uninstall.exe", true, L"C:"},
        {L"\\\\server\\share\\KAVRO\\uninstall.exe", true, L"\\\\server\\share\\KAVRO"},
        {L"C:\\Apps/KAVRO\\uninstall.exe", true, L"C:\\Apps/KAVRO"},
        {L"C:/Apps/uninstall.exe", false, L""},
        {L"uninstall.exe", false, L""},
        {L"", false, L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.path)));
        // Filled beforehand to show that a failed call empties the buffer and does not leave the
        // old text in it.
        wchar_t folder[PATH_CAPACITY] = L"junk";
        EXPECT_EQ(ProgramFolder(c.path, folder), c.ok);
        EXPECT_STREQ(folder, c.folder);
    }
}

TEST(UninstallTexts, AreTheFixedEnglishMessages) {
    wchar_t text[512];
    ASSERT_TRUE(FormatUninstallConfirmation(L"C:\\Program Files\\KAVRO", text, 512));
    EXPECT_STREQ(
        text,
        L"Are you sure you want to uninstall KAVRO?\n\nThe files KAVRO installed will be removed from:\nC:\\Program "
        L"Files\\KAVRO");
    // The folder is named as it stands, a "%s" in its name too.
    ASSERT_TRUE(FormatUninstallConfirmation(L"C:\\100%s", text, 512));
    EXPECT_STREQ(
        text,
        L"Are you sure you want to uninstall KAVRO?\n\nThe files KAVRO installed will be removed from:\nC:\\100%s");
    EXPECT_STREQ(DataQuestionText(true),
                 L"Also remove KAVRO application data and settings for ALL users?\n\nThis deletes each user's "
                 L"AppData\\Roaming\\KAVRO and AppData\\Local\\KAVRO and cannot be undone.");
    EXPECT_STREQ(DataQuestionText(false),
                 L"Also remove KAVRO application data and settings?\n\nThis deletes AppData\\Roaming\\KAVRO and "
                 L"AppData\\Local\\KAVRO and cannot be undone.");
    EXPECT_STREQ(CleanupOutcomeText(CLEANUP_STARTED), L"KAVRO has been uninstalled.");
    EXPECT_STREQ(CleanupOutcomeText(CLEANUP_FILE_NOT_CREATED), L"Could not prepare the uninstall.");
    EXPECT_STREQ(CleanupOutcomeText(CLEANUP_NOT_STARTED), L"Could not start the uninstall.");
    // KAVRO's own programs were closed before: what holds a file is another program.
    EXPECT_STREQ(CleanupOutcomeText(CLEANUP_FILES_IN_USE),
                 L"Some files of KAVRO are held open by a program that is still running. Close that program and run "
                 L"the uninstaller again.");
    // A file or link that went nowhere though no program holds it is not "in use".
    EXPECT_STREQ(CleanupOutcomeText(CLEANUP_FILES_NOT_REMOVED),
                 L"Some files KAVRO installed could not be removed, although no program holds them. KAVRO is still "
                 L"listed as installed: run the uninstaller again to retry.");
    EXPECT_EQ(CleanupOutcomeText(CLEANUP_PATH_TOO_LONG), nullptr);
    EXPECT_STREQ(UninstallText(STR_UNINSTALL_CAPTION), L"KAVRO Uninstall");
    EXPECT_STREQ(UninstallText(STR_UNINSTALL_INVALID_FOLDER), L"Uninstall aborted: invalid installation directory.");
    EXPECT_STREQ(UninstallText(STR_UNINSTALL_NEEDS_ADMIN),
                 L"Uninstalling from Program Files requires administrator rights.");
}

// Only a started script is a removal; every other end of the removal,
// with a message or without (a script path too long), fails the process
// as well, so that a silent uninstall cannot report a failure as success.
TEST(UninstallOutcomeFor, OnlyAStartedScriptSucceeds) {
    const struct {
        CleanupScriptResult result;
        SetupOutcome outcome;
        int code;
    } cases[] = {
        {CLEANUP_STARTED, OUTCOME_SUCCEEDED, 0},
        {CLEANUP_FILE_NOT_CREATED, OUTCOME_NOT_PREPARED, 1603},
        {CLEANUP_PATH_TOO_LONG, OUTCOME_NOT_PREPARED, 1603},
        {CLEANUP_NOT_STARTED, OUTCOME_NOT_STARTED, 1603},
        {CLEANUP_WRITTEN, OUTCOME_NOT_STARTED, 1603},
        {CLEANUP_FILES_IN_USE, OUTCOME_NOT_STARTED, 1603},
        {CLEANUP_FILES_NOT_REMOVED, OUTCOME_NOT_STARTED, 1603},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.result));
        EXPECT_EQ(UninstallOutcomeFor(c.result), c.outcome);
        EXPECT_EQ(ExitCodeFor(UninstallOutcomeFor(c.result)), c.code);
    }
}

TEST(UninstallTexts, ConfirmationFitsTheLongestFolder) {
    std::wstring folder = L"C:\\" + std::wstring(256, L'k');
    wchar_t text[512];
    EXPECT_TRUE(FormatUninstallConfirmation(folder.c_str(), text, 512));
    wchar_t longer[1024];
    for (bool done : {false, true}) EXPECT_TRUE(FormatRegistrationOnlyText(done, folder.c_str(), longer));
}

// A registered folder without a record loses no file: the question before
// and the message after say so, and why, naming the folder as it stands.
TEST(UninstallTexts, TheRegistrationOnlyUninstallAsksAndSaysThatNoFileWent) {
    wchar_t text[1024];
    ASSERT_TRUE(FormatRegistrationOnlyText(false, L"C:\\Apps\\100%s", text));
    EXPECT_STREQ(text,
                 L"The folder C:\\Apps\\100%s holds no record of what KAVRO installed there, so no file can be "
                 L"removed from it.\n\nRemove KAVRO from the list of installed apps, with its shortcuts and startup "
                 L"entry? The folder is left as it is.");
    ASSERT_TRUE(FormatRegistrationOnlyText(true, L"C:\\Apps\\KAVRO", text));
    EXPECT_STREQ(text,
                 L"Only KAVRO's registration, shortcuts and startup entry were removed. No file was removed from "
                 L"C:\\Apps\\KAVRO: it holds no record of what KAVRO installed there.");
    EXPECT_STRNE(text, UninstallText(STR_UNINSTALL_DONE));
}

}  // namespace
