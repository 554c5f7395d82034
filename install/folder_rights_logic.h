// Who may change an installation folder, decided over its owner and access
// list reduced to what matters here. Pure: no <windows.h>.
#pragma once

#include <cstddef>
#include <cstdint>

// Whom an access entry (or the owner) names.
enum RightsHolder {
    HOLDER_ADMINISTRATORS,
    HOLDER_SYSTEM,
    HOLDER_TRUSTED_INSTALLER,
    HOLDER_RUNNING_USER,   // the user this process runs as
    HOLDER_CREATOR_OWNER,  // CREATOR OWNER or OWNER RIGHTS: whoever owns the folder or a child
    HOLDER_USERS,          // the local Users group
    HOLDER_OTHER,          // anyone else: Authenticated Users, Everyone, a user, CREATOR GROUP
};

// The access rights and entry flags the decision reads, as the system
// numbers them.
const uint32_t RIGHT_WRITE_DATA = 0x2;   // a folder: add a file
const uint32_t RIGHT_APPEND_DATA = 0x4;  // a folder: add a sub-folder
const uint32_t RIGHT_READ_DATA = 0x1;
const uint32_t RIGHT_READ_EA = 0x8;
const uint32_t RIGHT_WRITE_EA = 0x10;
const uint32_t RIGHT_EXECUTE = 0x20;
const uint32_t RIGHT_DELETE_CHILD = 0x40;
const uint32_t RIGHT_READ_ATTRIBUTES = 0x80;
const uint32_t RIGHT_WRITE_ATTRIBUTES = 0x100;
const uint32_t RIGHT_DELETE = 0x10000;
const uint32_t RIGHT_READ_CONTROL = 0x20000;
const uint32_t RIGHT_WRITE_DAC = 0x40000;
const uint32_t RIGHT_WRITE_OWNER = 0x80000;
const uint32_t RIGHT_SYNCHRONIZE = 0x100000;
const uint32_t RIGHT_MAXIMUM_ALLOWED = 0x2000000;
const uint32_t RIGHT_GENERIC_ALL = 0x10000000;
const uint32_t RIGHT_GENERIC_WRITE = 0x40000000;
const uint32_t RIGHTS_FULL_CONTROL = 0x1F01FF;
const uint32_t RIGHTS_READ_EXECUTE = 0x1200A9;

const uint8_t ENTRY_OBJECT_INHERIT = 0x1;
const uint8_t ENTRY_CONTAINER_INHERIT = 0x2;
const uint8_t ENTRY_NO_PROPAGATE = 0x4;
const uint8_t ENTRY_INHERIT_ONLY = 0x8;

// One entry of an access list: allowing or denying mask to holder.
struct RightsEntry {
    RightsHolder holder;
    bool allow;
    uint32_t mask;
    uint8_t flags;
};

// A folder's descriptor: its owner and its access list (entries null and
// count 0 for an empty one). Without a list (hasList false) everyone has
// full control.
struct FolderRights {
    RightsHolder owner;
    bool hasList;
    const RightsEntry* entries;
    size_t count;
};

// True when someone other than Administrators, SYSTEM, TrustedInstaller and
// the running user could change the folder or what is put into it: they
// own it, or an allowing entry gives them a right that writes, deletes, or
// changes the rights or the owner. An entry that only children inherit
// counts too (the installation's files would get it); CREATOR OWNER and
// OWNER RIGHTS name whoever owns the folder or creates a child, so they
// give no one else anything. Denying entries are passed over: they never
// make a folder safe that an allowing entry opens.
bool OthersCanChangeFolder(const FolderRights& rights);

// True when someone other than those could take one of the folder's
// children away or put another in its place: they own it, or an entry
// that applies to the folder itself lets them delete children, delete or
// rename the folder (root false: a drive's root cannot be), or change its
// rights or its owner. Read for every folder above an installation folder.
bool OthersCanReplaceChildren(const FolderRights& rights, bool root);

// The access list an installation folder outside Program Files gets, not
// inherited from the folder above and inherited by everything in it:
// Administrators and SYSTEM full control, Users read and execute.
extern const RightsEntry PROTECTED_FOLDER_ENTRIES[3];
const RightsHolder PROTECTED_FOLDER_OWNER = HOLDER_ADMINISTRATORS;
