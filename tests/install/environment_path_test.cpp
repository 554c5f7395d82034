/*
 * Runs AddToPath and RemoveFromPath against the live registry and compares the stored text, its
 * type and the environment broadcasts with what is expected. Each test first saves the Path value
 * or moves the environment key aside, and asserts that this worked before it edits anything. The
 * usual flow is then WriteRaw for the starting state, the edit, and ReadRaw for the result, while
 * the machine test begins with the value it finds. Where announcements are checked, the TestWindow
 * that counts them has to exist before the edit.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "install/environment_path.h"
#include "tests/install/install_test_support.h"

using namespace install_test;

namespace {

// The rows below depend on this exact spelling: another letter case counts as the same entry,
// while the same text with a trailing backslash does not.
const wchar_t FOLDER[] = L"C:\\Program Files\\KAVRO";

// The user's Path in each starting state, then AddToPath or RemoveFromPath:
// what is stored afterwards, with which type, and whether it was announced.
TEST(PathInRegistry, UserValueEditsKeepTypeAndAnnounceOnlyChanges) {
    SavedValue saved(HKEY_CURRENT_USER, USER_ENVIRONMENT, L"Path");
    ASSERT_TRUE(saved.ok());
    TestWindow window;
    RawValue missing;
    RawValue zeroBytes;
    zeroBytes.exists = true;
    zeroBytes.type = REG_EXPAND_SZ;
    struct Case {
        const char* what;
        RawValue before;
        bool add;
        bool result;  // AddToPath's result
        bool written;
        std::wstring after;
        DWORD typeAfter;
    } cases[] = {
        {"missing value", missing, true, true, true, FOLDER, REG_EXPAND_SZ},
        {"zero bytes", zeroBytes, true, true, true, FOLDER, REG_EXPAND_SZ},
        {"REG_SZ holding only its terminator", TextValue(L"", REG_SZ), true, true, true, FOLDER, REG_SZ},
        {"REG_SZ kept", TextValue(L"C:\\A", REG_SZ), true, true, true, L"C:\\A;C:\\Program Files\\KAVRO", REG_SZ},
        {"trailing separator", TextValue(L"C:\\A;", REG_EXPAND_SZ), true, true, true, L"C:\\A;C:\\Program Files\\KAVRO",
         REG_EXPAND_SZ},
        {"other letter case", TextValue(L"C:\\A;c:\\PROGRAM files\\kavro", REG_SZ), true, true, false,
         L"C:\\A;c:\\PROGRAM files\\kavro", REG_SZ},
        {"trailing backslash is another entry", TextValue(L"C:\\Program Files\\KAVRO\\", REG_EXPAND_SZ), true, true,
         true, L"C:\\Program Files\\KAVRO\\;C:\\Program Files\\KAVRO", REG_EXPAND_SZ},
        {"REG_MULTI_SZ left alone", TextValue(L"C:\\A", REG_MULTI_SZ), true, false, false, L"C:\\A", REG_MULTI_SZ},
        {"remove every match and every empty entry",
         TextValue(L"C:\\A;;C:\\Program Files\\KAVRO;C:\\B;C:\\Program Files\\KAVRO;", REG_SZ), false, false, true,
         L"C:\\A;C:\\B", REG_SZ},
        {"remove: folder absent, nothing written", TextValue(L"C:\\A;;C:\\B", REG_EXPAND_SZ), false, false, false,
         L"C:\\A;;C:\\B", REG_EXPAND_SZ},
        {"remove: trailing backslash stays", TextValue(L"C:\\Program Files\\KAVRO\\", REG_SZ), false, false, false,
         L"C:\\Program Files\\KAVRO\\", REG_SZ},
        {"remove the only entry", TextValue(FOLDER, REG_EXPAND_SZ), false, false, true, L"", REG_EXPAND_SZ},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteRaw(HKEY_CURRENT_USER, USER_ENVIRONMENT, L"Path", c.before);
        // Cleared after the starting value is written, so that the count checked at the end of the
        // round belongs to this row's edit alone.
        window.environmentBroadcasts = 0;
        // A removal is judged by the registry and the broadcast count, so the result column is not
        // read in the removal rows.
        if (c.add) EXPECT_EQ(AddToPath(HKEY_CURRENT_USER, FOLDER), c.result);
        else RemoveFromPath(HKEY_CURRENT_USER, FOLDER);
        RawValue after = ReadRaw(HKEY_CURRENT_USER, USER_ENVIRONMENT, L"Path");
        // Removing the last entry must leave an empty value behind, not delete it, so a value that
        // existed before is expected in every such row.
        if (c.written || c.before.exists) {
            ASSERT_TRUE(after.exists);
            EXPECT_EQ(after.Text(), c.after);
            EXPECT_EQ(after.type, c.typeAfter);
        } else {
            EXPECT_FALSE(after.exists);
        }
        if (c.written) {
            // Checks the byte count, which Text() alone might not reveal: "C:\A" plus the folder
            // is 4 + 1 + 22 = 27 characters, so 28 with the terminator, or 56 bytes.
            EXPECT_EQ(after.data.size(), (c.after.size() + 1) * sizeof(wchar_t));  // with its terminator
        } else {
            EXPECT_EQ(after.data, c.before.data);
        }
        // A folder that is already present makes AddToPath return true without a write, so success
        // alone must not cause a broadcast.
        EXPECT_EQ(window.environmentBroadcasts, c.written ? 1 : 0);
    }
}

// A Path of another type (three strings, the folder among them) is the
// same, byte for byte, after an installation's edit and an uninstall's.
TEST(PathInRegistry, ValueOfAnotherTypeIsNeverRewritten) {
    SavedValue saved(HKEY_CURRENT_USER, USER_ENVIRONMENT, L"Path");
    ASSERT_TRUE(saved.ok());
    TestWindow window;
    // The explicit length keeps the embedded zeros, where a plain literal would stop after "C:\A".
    // It is 4 + 1 + 22 + 1 + 4 + 1 = 33, each string counted with its zero.
    std::wstring strings(L"C:\\A\0C:\\Program Files\\KAVRO\0C:\\B\0", 33);
    for (DWORD type : {static_cast<DWORD>(REG_MULTI_SZ), static_cast<DWORD>(REG_BINARY)}) {
        SCOPED_TRACE(type);
        RawValue before = TextValue(strings, type);
        WriteRaw(HKEY_CURRENT_USER, USER_ENVIRONMENT, L"Path", before);
        // The added folder is not among the strings and the removed one is, so both edits would
        // have something to change if the type did not stop them.
        EXPECT_FALSE(AddToPath(HKEY_CURRENT_USER, L"C:\\Apps\\KAVRO"));
        RemoveFromPath(HKEY_CURRENT_USER, FOLDER);
        RawValue after = ReadRaw(HKEY_CURRENT_USER, USER_ENVIRONMENT, L"Path");
        EXPECT_EQ(after.type, type);
        EXPECT_EQ(after.data, before.data);
    }
    // The counter is not reset inside the loop, so this covers both edits on both types.
    EXPECT_EQ(window.environmentBroadcasts, 0);
}

TEST(PathInRegistry, MissingEnvironmentKeyFailsWithoutCreatingIt) {
    KeyAside aside(HKEY_CURRENT_USER, USER_ENVIRONMENT);
    ASSERT_TRUE(aside.moved());
    TestWindow window;
    EXPECT_FALSE(AddToPath(HKEY_CURRENT_USER, FOLDER));
    RemoveFromPath(HKEY_CURRENT_USER, FOLDER);
    HKEY key;
    // The edits must not bring the key back as a side effect; as the open is expected to fail,
    // there is no handle to close.
    EXPECT_NE(RegOpenKeyExW(HKEY_CURRENT_USER, USER_ENVIRONMENT, 0, KEY_READ, &key), ERROR_SUCCESS);
    EXPECT_EQ(window.environmentBroadcasts, 0);
}

// Wine's machine value is "PATH", REG_EXPAND_SZ with %SystemRoot% entries.
TEST(PathInRegistry, MachineValueKeepsUnexpandedEntriesAndLongTexts) {
    SavedValue saved(HKEY_LOCAL_MACHINE, MACHINE_ENVIRONMENT, L"Path");
    ASSERT_TRUE(saved.saved().exists);
    std::wstring original = saved.saved().Text();
    ASSERT_EQ(saved.saved().type, static_cast<DWORD>(REG_EXPAND_SZ));
    // Finding this text also proves that the value is not empty, which original.back() below
    // needs.
    ASSERT_NE(original.find(L"%SystemRoot%"), std::wstring::npos) << "expected Wine's unexpanded machine Path";

    ASSERT_TRUE(AddToPath(HKEY_LOCAL_MACHINE, FOLDER));
    RawValue after = ReadRaw(HKEY_LOCAL_MACHINE, MACHINE_ENVIRONMENT, L"Path");
    EXPECT_EQ(after.type, static_cast<DWORD>(REG_EXPAND_SZ));
    EXPECT_EQ(after.Text(), original + (original.back() == L';' ? L"" : L";") + FOLDER);
    RemoveFromPath(HKEY_LOCAL_MACHINE, FOLDER);
    after = ReadRaw(HKEY_LOCAL_MACHINE, MACHINE_ENVIRONMENT, L"Path");
    EXPECT_EQ(after.type, static_cast<DWORD>(REG_EXPAND_SZ));
    // The text is not compared with the original as a whole, because a removal that finds a match
    // also drops empty entries and a trailing separator.
    EXPECT_NE(after.Text().find(L"%SystemRoot%"), std::wstring::npos);
    EXPECT_EQ(after.Text().find(FOLDER), std::wstring::npos);

    // A value far beyond 2,048 characters survives both edits whole.
    std::wstring longPath;
    // Stops at the first length of 5000 or more: entries 0 to 283 give 160 + 1530 + 184 * 18 =
    // 5002 characters. Dropping the last separator leaves 5001, so the removal can return exactly
    // the same text.
    for (int i = 0; longPath.size() < 5000; ++i) longPath += L"C:\\Tools\\Entry" + std::to_wstring(i) + L";";
    longPath.pop_back();
    WriteRaw(HKEY_LOCAL_MACHINE, MACHINE_ENVIRONMENT, L"Path", TextValue(longPath, REG_EXPAND_SZ));
    ASSERT_TRUE(AddToPath(HKEY_LOCAL_MACHINE, FOLDER));
    EXPECT_EQ(ReadRaw(HKEY_LOCAL_MACHINE, MACHINE_ENVIRONMENT, L"Path").Text(), longPath + L";" + FOLDER);
    RemoveFromPath(HKEY_LOCAL_MACHINE, FOLDER);
    EXPECT_EQ(ReadRaw(HKEY_LOCAL_MACHINE, MACHINE_ENVIRONMENT, L"Path").Text(), longPath);
}

}  // namespace
