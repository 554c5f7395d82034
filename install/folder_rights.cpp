#include "install/folder_rights.h"

#include <aclapi.h>
#include <sddl.h>
#include <shlobj.h>

#include "app/folder_path.h"
#include "app/text.h"

// TrustedInstaller's service SID; it has no well-known SID type.
static const wchar_t TRUSTED_INSTALLER_SID[] = L"S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464";

// The user this process runs as; false when the token cannot be read.
struct TokenUserBuffer {
    BYTE bytes[SECURITY_MAX_SID_SIZE + sizeof(TOKEN_USER)];
};
static PSID RunningUser(TokenUserBuffer* buffer) {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return nullptr;
    DWORD size = 0;
    BOOL ok = GetTokenInformation(token, TokenUser, buffer->bytes, sizeof buffer->bytes, &size);
    CloseHandle(token);
    return ok ? reinterpret_cast<TOKEN_USER*>(buffer->bytes)->User.Sid : nullptr;
}

static RightsHolder HolderOf(PSID sid, PSID runningUser, PSID trustedInstaller) {
    if (!sid || !IsValidSid(sid)) return HOLDER_OTHER;
    if (IsWellKnownSid(sid, WinBuiltinAdministratorsSid)) return HOLDER_ADMINISTRATORS;
    if (IsWellKnownSid(sid, WinLocalSystemSid)) return HOLDER_SYSTEM;
    if (trustedInstaller && EqualSid(sid, trustedInstaller)) return HOLDER_TRUSTED_INSTALLER;
    if (runningUser && EqualSid(sid, runningUser)) return HOLDER_RUNNING_USER;
    if (IsWellKnownSid(sid, WinCreatorOwnerSid) || IsWellKnownSid(sid, WinCreatorOwnerRightsSid))
        return HOLDER_CREATOR_OWNER;
    if (IsWellKnownSid(sid, WinBuiltinUsersSid)) return HOLDER_USERS;
    return HOLDER_OTHER;
}

// One entry of a list as the decision reads it. An entry of a kind not
// known here counts as one that gives anyone everything.
static RightsEntry EntryOf(const ACE_HEADER* header, PSID runningUser, PSID trustedInstaller) {
    RightsEntry entry = {HOLDER_OTHER, true, RIGHT_GENERIC_ALL, header->AceFlags};
    switch (header->AceType) {
    case ACCESS_ALLOWED_ACE_TYPE:
    case ACCESS_ALLOWED_CALLBACK_ACE_TYPE: {
        auto* ace = reinterpret_cast<const ACCESS_ALLOWED_ACE*>(header);
        entry.holder = HolderOf(const_cast<DWORD*>(&ace->SidStart), runningUser, trustedInstaller);
        entry.mask = ace->Mask;
        break;
    }
    case ACCESS_DENIED_ACE_TYPE:
    case ACCESS_DENIED_CALLBACK_ACE_TYPE:
    case ACCESS_DENIED_OBJECT_ACE_TYPE:
    case ACCESS_DENIED_CALLBACK_OBJECT_ACE_TYPE: entry.allow = false; break;
    default: break;
    }
    return entry;
}

// Which question is asked of a descriptor.
enum RightsQuestion { ASK_CHANGE, ASK_REPLACE_CHILDREN, ASK_REPLACE_CHILDREN_OF_ROOT };

// The owner and access list (null: none) judged; true (others can) also
// when the list cannot be read.
static bool OthersCan(PSID owner, PACL list, RightsQuestion question) {
    TokenUserBuffer userBuffer;
    PSID runningUser = RunningUser(&userBuffer);
    PSID trustedInstaller = nullptr;
    if (!ConvertStringSidToSidW(TRUSTED_INSTALLER_SID, &trustedInstaller)) trustedInstaller = nullptr;

    bool others = true;
    DWORD count = list ? list->AceCount : 0;
    auto* entries = static_cast<RightsEntry*>(HeapAlloc(GetProcessHeap(), 0, (count + 1) * sizeof(RightsEntry)));
    if (entries) {
        bool read = true;
        for (DWORD i = 0; i < count && read; ++i) {
            void* ace = nullptr;
            read = GetAce(list, i, &ace) != 0;
            if (read) entries[i] = EntryOf(static_cast<ACE_HEADER*>(ace), runningUser, trustedInstaller);
        }
        FolderRights rights = {HolderOf(owner, runningUser, trustedInstaller), list != nullptr, entries, count};
        if (read && question == ASK_CHANGE) others = OthersCanChangeFolder(rights);
        else if (read) others = OthersCanReplaceChildren(rights, question == ASK_REPLACE_CHILDREN_OF_ROOT);
        HeapFree(GetProcessHeap(), 0, entries);
    }
    if (trustedInstaller) LocalFree(trustedInstaller);
    return others;
}

bool OthersCanChangeRights(PSID owner, PACL list) {
    return OthersCan(owner, list, ASK_CHANGE);
}

// The same for the object open as handle, its descriptor read through it.
static bool OthersCan(HANDLE handle, RightsQuestion question) {
    PSID owner = nullptr;
    PACL list = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetSecurityInfo(handle, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, &owner, nullptr,
                        &list, nullptr, &descriptor) != ERROR_SUCCESS)
        return true;
    bool others = OthersCan(owner, list, question);
    LocalFree(descriptor);
    return others;
}

bool OthersCanChangeOpenFolder(HANDLE folder) {
    return OthersCan(folder, ASK_CHANGE);
}

// Opens path itself, a link as the link, for reading its descriptor and
// what it is (and, with extra, more rights).
static HANDLE OpenItself(const wchar_t* path, DWORD extra = 0) {
    return CreateFileW(path, READ_CONTROL | FILE_READ_ATTRIBUTES | extra,
                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                       FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
}

// What the open handle names: a plain folder (not a link), or not.
static bool IsPlainFolder(HANDLE handle) {
    BY_HANDLE_FILE_INFORMATION info;
    return GetFileInformationByHandle(handle, &info) && (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
           !(info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

bool OthersControlFolder(const wchar_t* folder) {
    HANDLE handle = OpenItself(folder);
    if (handle == INVALID_HANDLE_VALUE) return true;
    bool others = OthersCanChangeOpenFolder(handle);
    CloseHandle(handle);
    return others;
}

// Length of the folder above path[0..length), or 0 at a root ("C:\" is
// the last folder above "C:\a"; a share's root is \\server\share\).
static size_t ParentLength(const wchar_t* path, size_t length) {
    size_t rootLength = 0;
    if (length >= 3 && path[1] == L':' && path[2] == L'\\') rootLength = 3;
    else if (length >= 2 && path[0] == L'\\' && path[1] == L'\\') {
        // \\server\share\: the separator after the share.
        size_t separators = 0;
        for (size_t i = 2; i < length; ++i)
            if (path[i] == L'\\' && ++separators == 2) {
                rootLength = i + 1;
                break;
            }
    }
    if (rootLength == 0 || length <= rootLength) return 0;
    size_t i = length;
    while (i > rootLength && path[i - 1] != L'\\') --i;
    while (i > rootLength && path[i - 1] == L'\\') --i;
    return i < rootLength ? rootLength : i;
}

// Whether, for path cut at length, others can do what question asks. What
// is not there, or is a file (the folder then cannot be made, which the
// installation reports), asks nothing; a link is refused: what it names
// may change.
static bool OthersCanAt(const wchar_t* path, size_t length, RightsQuestion question) {
    wchar_t cut[PATH_CAPACITY];
    if (length >= PATH_CAPACITY) return true;
    for (size_t i = 0; i < length; ++i) cut[i] = path[i];
    cut[length] = 0;
    HANDLE handle = OpenItself(cut);
    if (handle == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_ACCESS_DENIED;
    BY_HANDLE_FILE_INFORMATION info;
    bool others = true;
    if (GetFileInformationByHandle(handle, &info)) {
        if (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) others = true;
        else if (!(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) others = false;
        else others = OthersCan(handle, question);
    }
    CloseHandle(handle);
    return others;
}

bool InstallFolderOpenToOthers(const wchar_t* folder) {
    size_t length = TextLength(folder);
    while (length > 3 && folder[length - 1] == L'\\') --length;
    if (OthersCanAt(folder, length, ASK_CHANGE)) return true;
    for (size_t above = ParentLength(folder, length); above > 0; above = ParentLength(folder, above)) {
        bool root = ParentLength(folder, above) == 0;
        if (OthersCanAt(folder, above, root ? ASK_REPLACE_CHILDREN_OF_ROOT : ASK_REPLACE_CHILDREN)) return true;
    }
    return false;
}

static PSID HolderSid(RightsHolder holder, BYTE (&buffer)[SECURITY_MAX_SID_SIZE]) {
    WELL_KNOWN_SID_TYPE type = WinBuiltinUsersSid;
    if (holder == HOLDER_ADMINISTRATORS) type = WinBuiltinAdministratorsSid;
    else if (holder == HOLDER_SYSTEM) type = WinLocalSystemSid;
    else if (holder != HOLDER_USERS) return nullptr;
    DWORD size = sizeof buffer;
    return CreateWellKnownSid(type, nullptr, buffer, &size) ? buffer : nullptr;
}

bool BuildProtectedList(ProtectedList* out) {
    PACL acl = reinterpret_cast<PACL>(out->acl);
    if (!InitializeAcl(acl, sizeof out->acl, ACL_REVISION)) return false;
    for (size_t i = 0; i < 3; ++i) {
        const RightsEntry& entry = PROTECTED_FOLDER_ENTRIES[i];
        PSID sid = HolderSid(entry.holder, out->sids[i]);
        if (!sid || !AddAccessAllowedAceEx(acl, ACL_REVISION, entry.flags, entry.mask, sid)) return false;
    }
    return HolderSid(PROTECTED_FOLDER_OWNER, out->owner) != nullptr;
}

static bool FolderIsEmpty(const wchar_t* folder) {
    wchar_t pattern[PATH_CAPACITY];
    if (!BuildText(pattern, {folder, L"\\*"})) return false;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(pattern, &found);
    if (search == INVALID_HANDLE_VALUE) return false;
    bool empty = true;
    do empty = IsDotName(found.cFileName);
    while (empty && FindNextFileW(search, &found));
    FindClose(search);
    return empty;
}

// Makes each missing folder of path, the last one too, with descriptor
// (null: what it inherits).
static bool MakeFolders(const wchar_t* path, SECURITY_ATTRIBUTES* attributes) {
    size_t length = TextLength(path);
    size_t above = ParentLength(path, length);
    if (above > 0 && GetFileAttributesW(path) == INVALID_FILE_ATTRIBUTES) {
        wchar_t parent[PATH_CAPACITY];
        if (above >= PATH_CAPACITY) return false;
        for (size_t i = 0; i < above; ++i) parent[i] = path[i];
        parent[above] = 0;
        if (!MakeFolders(parent, attributes)) return false;
    }
    return CreateDirectoryW(path, attributes) || GetLastError() == ERROR_ALREADY_EXISTS;
}

// Inside one of the Program Files folders, whose rights it inherits.
static bool UnderProgramFiles(const wchar_t* folder) {
    for (int csidl : {CSIDL_PROGRAM_FILES, CSIDL_PROGRAM_FILESX86}) {
        wchar_t root[PATH_CAPACITY];
        if (SUCCEEDED(SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, root)) && root[0] &&
            IsPathInsideFolder(folder, root, FolderLengthWithoutSeparator(root)))
            return true;
    }
    return false;
}

bool PrepareMachineFolder(const wchar_t* folder) {
    if (InstallFolderOpenToOthers(folder)) return false;
    bool underProgramFiles = UnderProgramFiles(folder);
    ProtectedList list;
    if (!BuildProtectedList(&list)) return false;
    SECURITY_DESCRIPTOR descriptor;
    SECURITY_ATTRIBUTES attributes = {sizeof attributes, &descriptor, FALSE};
    if (!InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION) ||
        !SetSecurityDescriptorDacl(&descriptor, TRUE, reinterpret_cast<PACL>(list.acl), FALSE) ||
        !SetSecurityDescriptorControl(&descriptor, SE_DACL_PROTECTED, SE_DACL_PROTECTED))
        return false;
    bool existed = GetFileAttributesW(folder) != INVALID_FILE_ATTRIBUTES;
    if (!MakeFolders(folder, underProgramFiles ? nullptr : &attributes)) return false;

    HANDLE handle = OpenItself(folder, WRITE_DAC | WRITE_OWNER);
    if (handle == INVALID_HANDLE_VALUE) return false;
    bool ok = IsPlainFolder(handle) && !OthersCanChangeOpenFolder(handle);
    // Through the handle just checked, before anything is written into it;
    // a folder holding files (the user's, kept by the previous version's
    // removal) keeps its list, which the check above found closed.
    if (ok && !underProgramFiles && (!existed || FolderIsEmpty(folder)))
        ok = SetSecurityInfo(
                 handle, SE_FILE_OBJECT,
                 OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION,
                 list.owner, nullptr, reinterpret_cast<PACL>(list.acl), nullptr) == ERROR_SUCCESS;
    CloseHandle(handle);
    return ok;
}
