#include <gtest/gtest.h>
#include <windows.h>
#include <sddl.h>

#include <string>
#include <vector>

#include "app/elevation.h"
#include "app/private_folder.h"
#include "tests/support/scratch.h"

namespace {

// What the folder was asked for with: each path, and the access list given
// (as its descriptor string), or "" when none was. The first takenCount
// names are answered as taken; failWith, when set, answers every request.
struct Asked {
    std::vector<std::wstring> paths;
    std::vector<std::wstring> lists;
};
Asked g_asked;
int g_takenCount;
DWORD g_failWith;

BOOL WINAPI RecordingCreate(LPCWSTR path, LPSECURITY_ATTRIBUTES attributes) {
    g_asked.paths.push_back(path);
    std::wstring list;
    wchar_t* text = nullptr;
    if (attributes && attributes->lpSecurityDescriptor &&
        ConvertSecurityDescriptorToStringSecurityDescriptorW(attributes->lpSecurityDescriptor, SDDL_REVISION_1,
                                                             DACL_SECURITY_INFORMATION, &text, nullptr)) {
        list = text;
        LocalFree(text);
    }
    g_asked.lists.push_back(list);
    if (g_failWith) {
        SetLastError(g_failWith);
        return FALSE;
    }
    if (static_cast<int>(g_asked.paths.size()) <= g_takenCount) {
        SetLastError(ERROR_ALREADY_EXISTS);
        return FALSE;
    }
    return CreateDirectoryW(path, attributes);
}
const PrivateFolderCalls RECORDING = {RecordingCreate};

void ResetRecording(int takenCount, DWORD failWith) {
    g_asked = {};
    g_takenCount = takenCount;
    g_failWith = failWith;
}

bool IsFolder(const std::wstring& path) {
    DWORD a = GetFileAttributesW(path.c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

std::wstring TempFolder() {
    wchar_t temp[PATH_CAPACITY];
    EXPECT_TRUE(ProcessTempFolder(temp));
    return temp;
}

// Wine keeps no access list (it makes one from the Unix mode), so what is
// shown here is that the elevated process asks for the list; the list
// itself is checked natively (private_folder_logic_test).
TEST(PrivateFolder, AnElevatedRunAsksForItsFolderWithTheProtectedListUnderItsOwnTemporaryFolder) {
    ASSERT_TRUE(IsProcessElevated()) << "Wine 8 starts every process elevated";
    ResetRecording(0, 0);
    wchar_t folder[PATH_CAPACITY];
    ASSERT_TRUE(CreatePrivateFolder(folder, PATH_CAPACITY, RECORDING));
    ASSERT_EQ(g_asked.paths.size(), 1u);
    EXPECT_EQ(g_asked.paths[0], folder);
    EXPECT_EQ(g_asked.lists[0], L"D:P(A;OICI;FA;;;BA)(A;OICI;FA;;;SY)");
    const std::wstring temp = TempFolder();
    EXPECT_EQ(std::wstring(folder).compare(0, temp.size(), temp), 0) << "not in the process's temporary folder";
    EXPECT_EQ(std::wstring(folder).find(L"kavro-", temp.size()), temp.size());
    EXPECT_TRUE(IsFolder(folder));
    EXPECT_TRUE(RemovePrivateFolder(folder));
    EXPECT_FALSE(IsFolder(folder));
}

// A name somebody else made first is never taken over: the run asks again
// under another name; a failure that another name cannot mend ends it.
TEST(PrivateFolder, ANameThatIsTakenIsTriedAgainUnderAnotherAndOtherFailuresAreNone) {
    ResetRecording(3, 0);
    wchar_t folder[PATH_CAPACITY];
    ASSERT_TRUE(CreatePrivateFolder(folder, PATH_CAPACITY, RECORDING));
    ASSERT_EQ(g_asked.paths.size(), 4u);
    for (size_t i = 0; i < 3; ++i) EXPECT_NE(g_asked.paths[i], g_asked.paths[i + 1]);
    EXPECT_EQ(g_asked.paths[3], folder);
    EXPECT_TRUE(RemovePrivateFolder(folder));

    ResetRecording(0, ERROR_ACCESS_DENIED);
    wchar_t none[PATH_CAPACITY] = L"stale";
    EXPECT_FALSE(CreatePrivateFolder(none, PATH_CAPACITY, RECORDING));
    EXPECT_EQ(g_asked.paths.size(), 1u);
    EXPECT_STREQ(none, L"");

    ResetRecording(1000, 0);
    EXPECT_FALSE(CreatePrivateFolder(none, PATH_CAPACITY, RECORDING)) << "asked for ever";
}

TEST(PrivateFolder, EachCallMakesAFolderOfItsOwn) {
    wchar_t a[PATH_CAPACITY], b[PATH_CAPACITY];
    ASSERT_TRUE(CreatePrivateFolder(a));
    ASSERT_TRUE(CreatePrivateFolder(b));
    EXPECT_STRNE(a, b);
    EXPECT_TRUE(RemovePrivateFolder(a));
    EXPECT_TRUE(RemovePrivateFolder(b));
}

// A file of the folder is always the run's own: one that lies there
// already is neither opened nor overwritten.
TEST(PrivateFolder, AFileIsCreatedNewAndNeverOneThatIsThere) {
    wchar_t folder[PATH_CAPACITY];
    ASSERT_TRUE(CreatePrivateFolder(folder));
    wchar_t path[PATH_CAPACITY];
    HANDLE file = CreatePrivateFile(folder, L"a.txt", GENERIC_WRITE, FILE_SHARE_READ, FILE_ATTRIBUTE_NORMAL, path);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    EXPECT_EQ(std::wstring(path), std::wstring(folder) + L"\\a.txt");
    DWORD n = 0;
    WriteFile(file, "mine", 4, &n, nullptr);
    CloseHandle(file);
    wchar_t again[PATH_CAPACITY] = L"stale";
    HANDLE second = CreatePrivateFile(folder, L"a.txt", GENERIC_WRITE, FILE_SHARE_READ, FILE_ATTRIBUTE_NORMAL, again);
    EXPECT_EQ(second, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_EXISTS));
    EXPECT_STREQ(again, L"");
    if (second != INVALID_HANDLE_VALUE) CloseHandle(second);
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    ASSERT_TRUE(GetFileAttributesExW(path, GetFileExInfoStandard, &data));
    EXPECT_EQ(data.nFileSizeLow, 4u) << "the file there was overwritten";
    EXPECT_TRUE(RemovePrivateFolder(folder));
}

// The removal takes the files the run made (a read-only one too) and the
// folder; a file still held open keeps it, and a folder already gone is
// no failure.
TEST(PrivateFolder, TheRemovalTakesTheFilesAndTheFolderButNotAFileHeldOpen) {
    wchar_t folder[PATH_CAPACITY];
    ASSERT_TRUE(CreatePrivateFolder(folder));
    wchar_t path[PATH_CAPACITY];
    CloseHandle(CreatePrivateFile(folder, L"a.bat", GENERIC_WRITE, 0, FILE_ATTRIBUTE_NORMAL, path));
    CloseHandle(CreatePrivateFile(folder, L"b.zip", GENERIC_WRITE, 0, FILE_ATTRIBUTE_READONLY, path));
    HANDLE held = CreatePrivateFile(folder, L"c.txt", GENERIC_WRITE, FILE_SHARE_READ, FILE_ATTRIBUTE_NORMAL, path);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(RemovePrivateFolder(folder));
    EXPECT_TRUE(IsFolder(folder));
    EXPECT_EQ(GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES, true) << "the held file went";
    CloseHandle(held);
    EXPECT_TRUE(RemovePrivateFolder(folder));
    EXPECT_FALSE(IsFolder(folder));
    EXPECT_TRUE(RemovePrivateFolder(folder));
}

// A plain file where the folder should be is nothing of the run's: it stays.
TEST(PrivateFolder, TheRemovalLeavesWhatIsNoFolder) {
    ScratchFolder dir;
    ASSERT_TRUE(dir.WriteFile(L"kavro-file", "x"));
    EXPECT_FALSE(RemovePrivateFolder(dir.Child(L"kavro-file").c_str()));
    EXPECT_NE(GetFileAttributesW(dir.Child(L"kavro-file").c_str()), INVALID_FILE_ATTRIBUTES);
}

}  // namespace
