// The rights of installation folders on the Win32 side: the descriptor a
// per-machine folder gets, built with the system's calls, and a folder's
// descriptor read into the decision. Wine keeps no access list it is given
// (it reports one made from the Unix mode), so the list is checked as built,
// and the folder only for being made and accepted.
#include <gtest/gtest.h>
#include <windows.h>
#include <sddl.h>

#include <string>

#include "install/folder_rights.h"
#include "tests/install/install_test_support.h"

using namespace install_test;

namespace {

std::wstring RunningUserSid() {
    HANDLE token = nullptr;
    OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token);
    BYTE buffer[256];
    DWORD size = 0;
    GetTokenInformation(token, TokenUser, buffer, sizeof buffer, &size);
    CloseHandle(token);
    wchar_t* text = nullptr;
    ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer)->User.Sid, &text);
    std::wstring sid = text ? text : L"";
    LocalFree(text);
    return sid;
}

// The decision on a descriptor written in the system's descriptor language.
bool OthersCanChangeText(const std::wstring& sddl) {
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    EXPECT_TRUE(
        ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1, &descriptor, nullptr));
    PSID owner = nullptr;
    PACL list = nullptr;
    BOOL ownerDefaulted = FALSE, present = FALSE, listDefaulted = FALSE;
    GetSecurityDescriptorOwner(descriptor, &owner, &ownerDefaulted);
    GetSecurityDescriptorDacl(descriptor, &present, &list, &listDefaulted);
    bool others = OthersCanChangeRights(owner, present ? list : nullptr);
    LocalFree(descriptor);
    return others;
}

TEST(FolderRightsOnWindows, TheProtectedListIsBuiltAsDecidedAndAccepted) {
    ProtectedList list;
    ASSERT_TRUE(BuildProtectedList(&list));
    SECURITY_DESCRIPTOR descriptor;
    ASSERT_TRUE(InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION));
    ASSERT_TRUE(SetSecurityDescriptorOwner(&descriptor, list.owner, FALSE));
    ASSERT_TRUE(SetSecurityDescriptorDacl(&descriptor, TRUE, reinterpret_cast<PACL>(list.acl), FALSE));
    ASSERT_TRUE(SetSecurityDescriptorControl(&descriptor, SE_DACL_PROTECTED, SE_DACL_PROTECTED));
    wchar_t* text = nullptr;
    ASSERT_TRUE(ConvertSecurityDescriptorToStringSecurityDescriptorW(
        &descriptor, SDDL_REVISION_1, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, &text, nullptr));
    EXPECT_EQ(std::wstring(text), L"O:BAD:P(A;OICI;FA;;;BA)(A;OICI;FA;;;SY)(A;OICI;0x1200a9;;;BU)");
    LocalFree(text);
    EXPECT_FALSE(OthersCanChangeRights(list.owner, reinterpret_cast<PACL>(list.acl)));
}

// Each holder and kind of entry as the system spells it reaches the
// decision as what it is.
TEST(FolderRightsOnWindows, DescriptorsAreReadAsTheyAre) {
    const std::wstring me = RunningUserSid();
    ASSERT_FALSE(me.empty());
    const std::wstring trustedInstaller = L"S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464";
    struct Case {
        const char* what;
        std::wstring sddl;
        bool others;
    } cases[] = {
        {"Program Files' own list",
         L"O:" + trustedInstaller + L"D:PAI(A;;FA;;;" + trustedInstaller + L")(A;OICIIO;GA;;;" + trustedInstaller +
             L")(A;;0x1301bf;;;SY)(A;OICIIO;GA;;;SY)(A;;0x1301bf;;;BA)(A;OICIIO;GA;;;BA)(A;;0x1200a9;;;BU)"
             L"(A;OICIIO;GXGR;;;BU)(A;OICIIO;GA;;;CO)(A;;0x1200a9;;;AC)(A;OICIIO;GXGR;;;AC)",
         false},
        {"what Wine reports for mode 755",
         L"O:" + me + L"D:(A;OICI;FA;;;SY)(A;OICI;FA;;;" + me + L")(A;OICI;0x1200a9;;;WD)", false},
        {"what Wine reports for mode 777",
         L"O:" + me + L"D:(A;OICI;FA;;;SY)(A;OICI;FA;;;" + me + L")(A;OICI;0x1301ff;;;WD)", true},
        {"owned by another user", L"O:S-1-5-21-1-2-3-1001D:(A;OICI;FA;;;BA)", true},
        {"Users: Modify", L"O:BAD:(A;OICI;FA;;;BA)(A;OICI;0x1301bf;;;BU)", true},
        {"Authenticated Users: Write", L"O:BAD:(A;OICI;FA;;;BA)(A;OICI;0x116;;;AU)", true},
        {"Users: Modify, inherited only", L"O:BAD:(A;OICI;FA;;;BA)(A;OICIIO;0x1301bf;;;BU)", true},
        {"CREATOR OWNER: Full control, inherited only", L"O:SYD:(A;OICI;FA;;;BA)(A;OICIIO;FA;;;CO)", false},
        {"CREATOR GROUP is someone else", L"O:SYD:(A;OICI;FA;;;BA)(A;OICIIO;FA;;;CG)", true},
        {"Everyone denied, Users reading", L"O:BAD:(D;OICI;0x116;;;WD)(A;OICI;FA;;;BA)(A;OICI;0x1200a9;;;BU)", false},
        {"an empty list", L"O:BAD:", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(OthersCanChangeText(c.sddl), c.others);
    }
    // No list at all (Wine reads "D:NO_ACCESS_CONTROL" as an empty one).
    BYTE administrators[SECURITY_MAX_SID_SIZE];
    DWORD size = sizeof administrators;
    ASSERT_TRUE(CreateWellKnownSid(WinBuiltinAdministratorsSid, nullptr, administrators, &size));
    EXPECT_TRUE(OthersCanChangeRights(administrators, nullptr));
}

// A per-machine folder outside Program Files, and the folders above it,
// are made, and one that exists is taken; each is accepted (Wine reports
// the prefix's folders as the running user's, who is an administrator).
TEST(FolderRightsOnWindows, AMachineFolderIsMadeAndAccepted) {
    ScratchFolder dir;
    const std::wstring folder = dir.Child(L"Apps\\KAVRO");
    EXPECT_FALSE(InstallFolderOpenToOthers(folder.c_str()));
    ASSERT_TRUE(PrepareMachineFolder(folder.c_str()));
    EXPECT_TRUE(Exists(folder));
    EXPECT_FALSE(OthersControlFolder(folder.c_str()));
    EXPECT_TRUE(PrepareMachineFolder(folder.c_str()));  // taken empty
    EXPECT_TRUE(OthersControlFolder(dir.Child(L"missing").c_str()));
    RemoveDirectoryW(folder.c_str());
    RemoveDirectoryW(dir.Child(L"Apps").c_str());
}

}  // namespace
