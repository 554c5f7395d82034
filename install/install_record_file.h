// The installation's record on disk: written by the install worker, read by
// every removal.
#pragma once

#include "app/file_write.h"
#include "install/install_record.h"

// Writes folder\install-record.txt listing the package's tree, uninstall.exe,
// the language file and the record itself. True only when every byte has
// reached the disk (a record that fails only when closed counts as failed);
// a failed record is deleted again.
bool WriteInstallRecord(const wchar_t* folder, bool folderCreated, RecordPathHive pathHive,
                        const FileCalls& calls = SystemFileCalls());

// A record read into memory, with the storage its entries point into.
struct LoadedRecord {
    InstallRecord record;
    wchar_t* text;
    RecordEntry* entries;
};

// Reads folder's record. False when there is none, it cannot be read, or
// it is not a whole record (no memory is held then).
bool LoadInstallRecord(const wchar_t* folder, LoadedRecord* out);

// What an installation without a record to trust made (an older build's,
// which kept none or one without its end line; one whose record was cut
// short): the package's own tree and the files it kept beside it, the
// folder taken as its own and its Path entry looked for in the hive of its
// registration.
bool LegacyInstallRecord(LoadedRecord* out);

// Frees what either of the two above holds; a zeroed record is passed over.
void FreeInstallRecord(LoadedRecord* record);
