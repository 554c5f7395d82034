// Whether an existing folder is KAVRO's by proof: what the Options page
// accepts and what an installation may later remove with the folder. Only a
// readable record of ours, or entries that are, name for name and byte for
// byte, what an installation of this build writes (the leftovers of one that
// was stopped), make a folder ours; a name alone never does. Pure: no
// <windows.h>; the walk over the folder is folder_proof_file.cpp.
#pragma once

#include <cstddef>
#include <cstdint>

#include "install/install_record.h"

// SHA-256, for comparing a found file with the package's.
struct Sha256 {
    uint32_t state[8];
    uint64_t length;  // bytes so far
    unsigned char block[64];
    size_t filled;
};
void Sha256Begin(Sha256* hash);
void Sha256Add(Sha256* hash, const void* bytes, size_t count);
// The digest as 64 lower-case hex digits and a terminator.
void Sha256End(Sha256* hash, char (&hex)[65]);

// A file of the package's tree with the size and hash of its bytes, taken at
// build time from the folder that is packed.
struct PackageFile {
    const wchar_t* path;  // relative, '\' between names
    unsigned long long size;
    const char* sha256;  // 64 lower-case hex digits
};

// What was found at one place inside the folder.
enum FoundKind { FOUND_ENTRY_FILE, FOUND_ENTRY_FOLDER, FOUND_ENTRY_OTHER };  // OTHER: a link, a device
struct FoundEntry {
    const wchar_t* path;  // relative to the folder, '\' between names
    FoundKind kind;
    unsigned long long size;  // for a file
};

// True when a folder found at path is one the package makes (a folder entry
// of entries, ASCII case ignored): only then is what it holds looked at.
bool IsPackageFolder(const wchar_t* path, const RecordEntry* entries, size_t count);
// The package's file at path (ASCII case ignored) whose size is the found
// one, or null: a file that is not, or is not that size, is not a leftover
// and needs no hashing.
const PackageFile* PackageFileFor(const FoundEntry& entry, const PackageFile* files, size_t count);

// How an existing folder stands, once each entry in it has been judged.
enum FolderOwnership {
    OWNED_MISSING,    // nothing there: the installation makes it
    OWNED_EMPTY,      // a folder holding nothing
    OWNED_LEFTOVERS,  // nothing but what an installation of this build writes, with the same bytes
    OWNED_RECORDED,   // holds a readable record of ours (and things beside it)
    OWNED_FOREIGN,    // anything else: the user's, or not readable
};
struct FolderFacts {
    bool exists;
    bool folder;     // a folder, not a file
    bool listed;     // every entry could be read and judged
    bool record;     // it holds a record of ours that can be read
    size_t entries;  // entries found, at every depth
    size_t foreign;  // entries found that are not leftovers (the listing may stop at the first)
};
FolderOwnership JudgeFolderOwnership(const FolderFacts& facts);

// True when an installation may take the folder: it makes it, it is empty,
// it holds only leftovers, or it holds a record of ours.
bool MayInstallInto(FolderOwnership ownership);
// True when the folder counts as the installation's own ("folder-created"):
// it did not exist, was empty, or held only leftovers.
bool FolderBecomesOurs(FolderOwnership ownership);
