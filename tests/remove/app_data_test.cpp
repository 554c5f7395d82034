/*
 * Runs the removal of per-user data and the tree deletion against the real file system and
 * registry of the machine. The RemoveAppData tests plant folders and extra profile keys, call it
 * for the current user or for all users, then check what is gone and what stayed. Their fixture
 * clears the same fixed paths before and after each test, so no test depends on what another left.
 * The DeleteTree tests use scratch folders instead and cover path lengths around MAX_PATH,
 * read-only files and a file in use.
 */
#include <gtest/gtest.h>
#include <windows.h>
#include <shlobj.h>

#include <string>

#include "remove/removal.h"
#include "tests/remove/removal_support.h"

namespace {

const wchar_t PROFILE_LIST[] = L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\ProfileList";

std::wstring ShellFolder(int csidl) {
    wchar_t path[MAX_PATH] = {};
    SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path);
    return path;
}

// Creates folder (and its parents) holding one file.
void MakeFolderWithFile(const std::wstring& folder) {
    SHCreateDirectoryExW(nullptr, folder.c_str(), nullptr);
    // Closed at once, since a handle opened with share mode 0 would block the deletion under test.
    HANDLE f = CreateFileW((folder + L"\\settings.ini").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    CloseHandle(f);
}

class RemoveAppDataTest : public ::testing::Test {
protected:
    std::wstring roaming = ShellFolder(CSIDL_APPDATA) + L"\\KAVRO";
    std::wstring local = ShellFolder(CSIDL_LOCAL_APPDATA) + L"\\KAVRO";
    // Begins with the same name as the product folder, so a deletion that matched by prefix would
    // take it too.
    std::wstring neighbour = ShellFolder(CSIDL_LOCAL_APPDATA) + L"\\KAVRO2";
    // An aborted run skips its TearDown; clearing here keeps its leftovers from deciding this
    // test.
    void SetUp() override { TearDown(); }
    void TearDown() override {
        ShellDelete(roaming);
        ShellDelete(local);
        ShellDelete(neighbour);
        for (const wchar_t* sid : {L"S-1-5-21-kavro-1", L"S-1-5-21-kavro-2", L"S-1-5-21-kavro-3", L"S-1-5-21-kavro-4"})
            DeleteKeyTree(HKEY_LOCAL_MACHINE, (std::wstring(PROFILE_LIST) + L"\\" + sid).c_str());
        // Lies outside the scratch folder because its profile path is built from %SystemDrive%, so
        // it needs its own removal.
        ShellDelete(L"C:\\kavro-profile-test");
    }
    // A null imagePath still creates the key, through an unrelated value, giving a profile without
    // a path. Otherwise the path is stored as REG_EXPAND_SZ, with variables such as %SystemDrive%
    // left for the reader to expand.
    void AddProfile(const wchar_t* sid, const std::wstring* imagePath) {
        std::wstring key = std::wstring(PROFILE_LIST) + L"\\" + sid;
        if (imagePath) SetStringValue(HKEY_LOCAL_MACHINE, key.c_str(), L"ProfileImagePath", *imagePath, REG_EXPAND_SZ);
        else SetStringValue(HKEY_LOCAL_MACHINE, key.c_str(), L"Flags", L"0");
    }
};

TEST_F(RemoveAppDataTest, CurrentUserDeletesWhatExistsAndNothingBeside) {
    // Only the local folder exists in this first pass: the absent roaming one must not stop the
    // deletion. The second pass has both.
    MakeFolderWithFile(local + L"\\cache");
    MakeFolderWithFile(neighbour);
    RemoveAppData(false);
    EXPECT_FALSE(Exists(local));
    EXPECT_FALSE(Exists(roaming));
    EXPECT_TRUE(Exists(neighbour + L"\\settings.ini"));

    MakeFolderWithFile(local);
    MakeFolderWithFile(roaming);
    RemoveAppData(false);
    EXPECT_FALSE(Exists(local));
    EXPECT_FALSE(Exists(roaming));
}

TEST_F(RemoveAppDataTest, AllUsersVisitsEveryProfileAndExpandsItsPath) {
    ScratchFolder dir(L"kavro-profiles");
    const std::wstring one = dir.Child(L"one");
    const std::wstring empty = dir.Child(L"empty");
    // The checks below spell this folder with C:, so the test needs Windows on that drive.
    const std::wstring expanded = L"%SystemDrive%\\kavro-profile-test";
    AddProfile(L"S-1-5-21-kavro-1", &one);
    AddProfile(L"S-1-5-21-kavro-2", &expanded);
    AddProfile(L"S-1-5-21-kavro-3", &empty);
    AddProfile(L"S-1-5-21-kavro-4", nullptr);  // no ProfileImagePath: passed over
    MakeFolderWithFile(one + L"\\AppData\\Roaming\\KAVRO");
    MakeFolderWithFile(one + L"\\AppData\\Local\\KAVRO\\logs");
    MakeFolderWithFile(one + L"\\AppData\\Local\\Other");
    MakeFolderWithFile(L"C:\\kavro-profile-test\\AppData\\Local\\KAVRO");
    MakeFolderWithFile(empty + L"\\AppData\\Local\\Other");
    MakeFolderWithFile(local);  // the current user is in the list too

    RemoveAppData(true);
    EXPECT_FALSE(Exists(one + L"\\AppData\\Roaming\\KAVRO"));
    EXPECT_FALSE(Exists(one + L"\\AppData\\Local\\KAVRO"));
    EXPECT_TRUE(Exists(one + L"\\AppData\\Local\\Other\\settings.ini"));
    EXPECT_FALSE(Exists(L"C:\\kavro-profile-test\\AppData\\Local\\KAVRO"));
    EXPECT_TRUE(Exists(L"C:\\kavro-profile-test\\AppData\\Local"));
    EXPECT_TRUE(Exists(empty + L"\\AppData\\Local\\Other\\settings.ini"));
    EXPECT_FALSE(Exists(local));
}

TEST_F(RemoveAppDataTest, AllUsersWithoutAProfileListDeletesNothing) {
    const std::wstring backup = L"Software\\kavro-test-profile-list-backup";
    DeleteKeyTree(HKEY_CURRENT_USER, backup.c_str());
    HKEY source, target;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, PROFILE_LIST, 0, KEY_READ, &source), ERROR_SUCCESS);
    ASSERT_EQ(
        RegCreateKeyExW(HKEY_CURRENT_USER, backup.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &target, nullptr),
        ERROR_SUCCESS);
    // The list is deleted only after this copy has succeeded; a failed assertion up to here leaves
    // the test with the real list untouched.
    ASSERT_EQ(RegCopyTreeW(source, nullptr, target), ERROR_SUCCESS);
    RegCloseKey(source);
    ASSERT_EQ(RegDeleteTreeW(HKEY_LOCAL_MACHINE, PROFILE_LIST), ERROR_SUCCESS);
    RegDeleteKeyW(HKEY_LOCAL_MACHINE, PROFILE_LIST);

    MakeFolderWithFile(local);
    RemoveAppData(true);
    // Only stored for now and judged at the end, once the machine has its profile list back.
    bool kept = Exists(local);

    HKEY restored;
    ASSERT_EQ(
        RegCreateKeyExW(HKEY_LOCAL_MACHINE, PROFILE_LIST, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &restored, nullptr),
        ERROR_SUCCESS);
    EXPECT_EQ(RegCopyTreeW(target, nullptr, restored), ERROR_SUCCESS);
    RegCloseKey(restored);
    RegCloseKey(target);
    DeleteKeyTree(HKEY_CURRENT_USER, backup.c_str());
    EXPECT_TRUE(kept);
}

// A file path of exactly length characters under folder, made with the long-path prefix.
std::wstring FileOfLength(const std::wstring& folder, size_t length) {
    std::wstring path = folder + L"\\";
    // Adds folders of 90 characters until at most 100 characters remain for the file name, well
    // below the 255 a name may have. With a folder of 40 and a length of 259, path grows from 41
    // to 132 to 223, and the name takes the last 36. The folder plus its backslash must be shorter
    // than length, or the unsigned subtraction below wraps.
    while (path.size() + 100 < length) {
        path += std::wstring(90, L'd');
        // Fails harmlessly when an earlier call with the same folder already made this directory.
        CreateDirectoryW((L"\\\\?\\" + path).c_str(), nullptr);
        path += L"\\";
    }
    path += std::wstring(length - path.size(), L'f');
    HANDLE f = CreateFileW((L"\\\\?\\" + path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    CloseHandle(f);
    return path;
}

// Any length: the walk reaches every path through the long form, read-only
// files included.
TEST(DeleteTree, DeletesFilesAndTreesOfAnyLength) {
    ScratchFolder dir(L"kavro-tree");
    const std::wstring tree = dir.Child(L"tree");
    MakeFolderWithFile(tree + L"\\a\\b");
    std::wstring readOnly = tree + L"\\a\\locked.txt";
    // Windows refuses to delete a file while it has the read-only attribute, so the tree goes only
    // if that is dealt with first.
    CloseHandle(
        CreateFileW(readOnly.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_READONLY, nullptr));
    DeleteTree(tree.c_str());
    EXPECT_FALSE(Exists(tree));

    MakeFolderWithFile(tree);
    // Given a file instead of a folder, it removes just that file and leaves the parent.
    DeleteTree((tree + L"\\settings.ini").c_str());
    EXPECT_FALSE(Exists(tree + L"\\settings.ini"));
    EXPECT_TRUE(Exists(tree));

    // MAX_PATH is 260 with the terminator, so 259 characters is the longest ordinary path and 260
    // the first beyond it.
    std::wstring at259 = FileOfLength(dir.path(), 259);
    std::wstring at260 = FileOfLength(dir.path(), 260);
    ASSERT_EQ(at259.size(), 259u);
    ASSERT_TRUE(Exists(L"\\\\?\\" + at260));
    DeleteTree(at259.c_str());
    DeleteTree(at260.c_str());
    // Checked with the prefix, as a plain path of 260 characters could seem missing merely for
    // being too long.
    EXPECT_FALSE(Exists(L"\\\\?\\" + at259));
    EXPECT_FALSE(Exists(L"\\\\?\\" + at260));

    // Null, empty and missing paths have nothing to delete; the calls only have to return.
    DeleteTree(nullptr);
    DeleteTree(L"");
    DeleteTree(dir.Child(L"missing").c_str());
}

TEST(DeleteTree, FileInUseStaysWithoutAnyDialog) {
    ScratchFolder dir(L"kavro-tree");
    const std::wstring tree = dir.Child(L"busy");
    MakeFolderWithFile(tree);
    // Share mode 0 makes every attempt to delete this file fail for as long as held is open.
    HANDLE held = CreateFileW((tree + L"\\held.txt").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    // A dialog would wait for an answer nobody gives.
    EXPECT_TRUE(ReturnsWithin([&] { DeleteTree(tree.c_str()); }, 30000)) << "waits for an answer";
    EXPECT_TRUE(Exists(tree + L"\\held.txt"));
    // No window of this process was left open either.
    EXPECT_FALSE(ProcessHasWindow(GetCurrentProcessId()));
    CloseHandle(held);
}

}  // namespace
