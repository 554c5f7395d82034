#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/private_folder_logic.h"

namespace {

TEST(PrivateFolderPath, TheTemporaryFolderThenTheProcessAndTheUniquePartInHex) {
    struct Case {
        const wchar_t* temp;
        unsigned long process;
        unsigned long long unique;
        const wchar_t* path;  // nullptr: no path
    } cases[] = {
        {L"C:\\Windows\\SystemTemp\\", 0x1a2b, 0x0123456789abcdefull,
         L"C:\\Windows\\SystemTemp\\kavro-00001a2b-0123456789abcdef"},
        {L"C:\\T", 0xffffffff, 0, L"C:\\T\\kavro-ffffffff-0000000000000000"},
        {L"", 1, 1, nullptr},
        {L"\\", 1, 1, nullptr},
    };
    for (const Case& c : cases) {
        wchar_t out[80] = L"stale";
        EXPECT_EQ(PrivateFolderPath(c.temp, c.process, c.unique, out), c.path != nullptr);
        EXPECT_EQ(std::wstring(out), c.path ? c.path : L"") << testing::PrintToString(std::wstring(c.temp));
    }
    // Only the unique part differs between two attempts of one process.
    wchar_t a[80], b[80];
    ASSERT_TRUE(PrivateFolderPath(L"C:\\T\\", 7, 1, a));
    ASSERT_TRUE(PrivateFolderPath(L"C:\\T\\", 7, 1ull << 60, b));
    EXPECT_NE(std::wstring(a), std::wstring(b));
}

TEST(PrivateFolderPath, APathThatDoesNotFitIsNone) {
    wchar_t exact[sizeof "C:\\T\\kavro-00000001-0000000000000001"];
    EXPECT_TRUE(PrivateFolderPath(L"C:\\T\\", 1, 1, exact));
    wchar_t tooSmall[sizeof "C:\\T\\kavro-00000001-0000000000000001" - 1] = L"stale";
    EXPECT_FALSE(PrivateFolderPath(L"C:\\T\\", 1, 1, tooSmall));
    EXPECT_STREQ(tooSmall, L"");
}

// One entry of an access list, as the descriptor string spells it.
struct Ace {
    std::wstring type, flags, rights, objectGuid, inheritGuid, sid;
};

// The string split into its parts: "D:" and the list's flags, then the
// entries; anything else (an owner, a group, an audit list) left in rest.
struct Descriptor {
    std::wstring listFlags;
    std::vector<Ace> aces;
    std::wstring rest;
};

Descriptor Parse(const std::wstring& text) {
    Descriptor d;
    if (text.compare(0, 2, L"D:") != 0) {
        d.rest = text;
        return d;
    }
    size_t at = 2;
    while (at < text.size() && text[at] != L'(') d.listFlags += text[at++];
    while (at < text.size() && text[at] == L'(') {
        size_t end = text.find(L')', at);
        if (end == std::wstring::npos) break;
        std::vector<std::wstring> fields(1);
        for (size_t i = at + 1; i < end; ++i)
            if (text[i] == L';') fields.emplace_back();
            else fields.back() += text[i];
        if (fields.size() != 6) break;
        d.aces.push_back({fields[0], fields[1], fields[2], fields[3], fields[4], fields[5]});
        at = end + 1;
    }
    d.rest = text.substr(at);
    return d;
}

// The elevated run's folder: nothing inherited from the temporary folder
// (whose list lets every user create there), and nobody but Administrators
// and SYSTEM let in, on the folder and on everything made inside it.
TEST(PrivateFolderSecurity, AProtectedListOfAdministratorsAndSystemOnlyPassedOnToEverythingInside) {
    const wchar_t* text = PrivateFolderSecurity(true);
    ASSERT_NE(text, nullptr);
    Descriptor d = Parse(text);
    EXPECT_EQ(d.rest, L"") << "more than an access list, or a list the parse could not read";
    EXPECT_EQ(d.listFlags, L"P") << "the list must be protected, and not marked as inherited";
    std::set<std::wstring> sids;
    for (const Ace& ace : d.aces) {
        SCOPED_TRACE(testing::PrintToString(ace.sid));
        EXPECT_EQ(ace.type, L"A") << "an entry that is not an allowing one";
        // Object and container inherit, and neither inherit-only (the folder
        // itself would then be left out) nor no-propagate.
        EXPECT_EQ(ace.flags, L"OICI");
        EXPECT_TRUE(ace.rights == L"FA" || ace.rights == L"0x1f01ff") << "not full control";
        EXPECT_EQ(ace.objectGuid + ace.inheritGuid, L"");
        sids.insert(ace.sid);
    }
    EXPECT_EQ(d.aces.size(), 2u);
    // BA: S-1-5-32-544, the Administrators group; SY: S-1-5-18, LocalSystem.
    EXPECT_EQ(sids, (std::set<std::wstring>{L"BA", L"SY"}));
}

TEST(PrivateFolderSecurity, ANonElevatedRunsFolderKeepsWhatTheUsersOwnTemporaryFolderGives) {
    EXPECT_EQ(PrivateFolderSecurity(false), nullptr);
}

}  // namespace
