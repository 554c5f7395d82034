#include "install/folder_rights_logic.h"

const RightsEntry PROTECTED_FOLDER_ENTRIES[3] = {
    {HOLDER_ADMINISTRATORS, true, RIGHTS_FULL_CONTROL, ENTRY_OBJECT_INHERIT | ENTRY_CONTAINER_INHERIT},
    {HOLDER_SYSTEM, true, RIGHTS_FULL_CONTROL, ENTRY_OBJECT_INHERIT | ENTRY_CONTAINER_INHERIT},
    {HOLDER_USERS, true, RIGHTS_READ_EXECUTE, ENTRY_OBJECT_INHERIT | ENTRY_CONTAINER_INHERIT},
};

static bool Trusted(RightsHolder holder) {
    return holder == HOLDER_ADMINISTRATORS || holder == HOLDER_SYSTEM || holder == HOLDER_TRUSTED_INSTALLER ||
           holder == HOLDER_RUNNING_USER;
}

// Every right that changes a folder or a file: write, append, add a file or
// a sub-folder, delete, delete a child, attributes, the rights, the owner;
// the generic ones that stand for them.
static const uint32_t CHANGING_RIGHTS = RIGHT_WRITE_DATA | RIGHT_APPEND_DATA | RIGHT_WRITE_EA | RIGHT_DELETE_CHILD |
                                        RIGHT_WRITE_ATTRIBUTES | RIGHT_DELETE | RIGHT_WRITE_DAC | RIGHT_WRITE_OWNER |
                                        RIGHT_MAXIMUM_ALLOWED | RIGHT_GENERIC_ALL | RIGHT_GENERIC_WRITE;
// What lets a child be taken away or the folder itself be moved.
static const uint32_t REPLACING_RIGHTS =
    RIGHT_DELETE_CHILD | RIGHT_WRITE_DAC | RIGHT_WRITE_OWNER | RIGHT_MAXIMUM_ALLOWED | RIGHT_GENERIC_ALL;

// True when an allowing entry of rights gives an untrusted holder one of
// mask; entries only children inherit count when withInherited.
static bool OthersAllowed(const FolderRights& rights, uint32_t mask, bool withInherited) {
    for (size_t i = 0; i < rights.count; ++i) {
        const RightsEntry& entry = rights.entries[i];
        if (!entry.allow || Trusted(entry.holder) || entry.holder == HOLDER_CREATOR_OWNER) continue;
        bool onFolder = !(entry.flags & ENTRY_INHERIT_ONLY);
        bool inherited = (entry.flags & (ENTRY_OBJECT_INHERIT | ENTRY_CONTAINER_INHERIT)) != 0;
        if ((onFolder || (withInherited && inherited)) && (entry.mask & mask)) return true;
    }
    return false;
}

bool OthersCanChangeFolder(const FolderRights& rights) {
    if (!Trusted(rights.owner) || !rights.hasList) return true;
    return OthersAllowed(rights, CHANGING_RIGHTS, true);
}

bool OthersCanReplaceChildren(const FolderRights& rights, bool root) {
    if (!Trusted(rights.owner) || !rights.hasList) return true;
    return OthersAllowed(rights, root ? REPLACING_RIGHTS : REPLACING_RIGHTS | RIGHT_DELETE, false);
}
