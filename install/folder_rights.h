// The rights of installation folders: who may change one, read through a
// handle, and the protected access list a per-machine one gets.
#pragma once

#include <windows.h>

#include "install/folder_rights_logic.h"

// The owner and access list of the file or folder open as handle (with
// READ_CONTROL), in the decision's terms, and the decision on them. False
// from the read when the descriptor cannot be had; a folder whose rights
// cannot be read counts as one others can change.
bool OthersCanChangeOpenFolder(HANDLE folder);

// The same decision on an owner and an access list (null: none, which
// gives everyone full control).
bool OthersCanChangeRights(PSID owner, PACL list);

// The protected access list of PROTECTED_FOLDER_ENTRIES and its owner,
// built into one record (the list in acl, its SIDs beside it).
struct ProtectedList {
    BYTE acl[512];
    BYTE sids[3][SECURITY_MAX_SID_SIZE];
    BYTE owner[SECURITY_MAX_SID_SIZE];
};
bool BuildProtectedList(ProtectedList* out);

// True when someone but administrators could change folder, read through
// a handle to the folder itself (a link is judged as itself, not its
// target): a missing or unreadable folder counts as changeable too.
bool OthersControlFolder(const wchar_t* folder);

// True when a per-machine installation may not go into folder: it exists
// and others could change it, or one of the folders above it that exist
// lets others replace what is in it (the one that holds the installation
// could otherwise be renamed away and another put in its place), or one of
// them is a link. A folder that does not exist yet is judged by those
// above it.
bool InstallFolderOpenToOthers(const wchar_t* folder);

// Readies the folder of a per-machine installation, before anything is
// written into it: each missing folder is made with the protected access
// list (under Program Files, with what it inherits), and the folder itself,
// opened once and checked to be a plain folder that others cannot change,
// gets the list through that handle when it was made or taken empty.
// False when it cannot be made, is a link or others could change it.
bool PrepareMachineFolder(const wchar_t* folder);
