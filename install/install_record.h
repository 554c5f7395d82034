// The record an installation keeps in its folder of what it made there, so
// that its removal takes exactly that and nothing the user put beside it.
// Its text and its reading. Pure: no <windows.h>; the file side is
// install_record_file.cpp.
//
// The text, one entry a line (UTF-8 on disk, lines ended by CR LF):
//   KAVRO install record 1          the header: the product and the format's version
//   folder-created yes|no           whether the installation made the folder itself
//   path machine|user|none          the hive whose Path entry this installation added
//   folder bin                      a folder the installation made, relative to its folder
//   file bin\kavro-helper.exe       a file the installation made
//   end 2                           the last line: the number of entry lines above
// A later version may add keywords; a reader passes over those it does not know.
// Only a whole record is read: one that ends with its end line, whose count
// is that of its entry lines. A record cut short (a disk error, a folder
// copied half way) and one of a build that wrote no end line name only some
// of what the installation made, and are not taken for its record.
#pragma once

#include <cstddef>

// The version this build writes; every version from 1 on is read. Version 2
// is the first that ends with the end line.
const int RECORD_VERSION = 2;

enum RecordEntryKind { RECORD_FILE, RECORD_FOLDER };
struct RecordEntry {
    RecordEntryKind kind;
    const wchar_t* path;  // relative to the installation folder, '\' between names
};

// Whose Path entry the installation added. RECORD_PATH_UNKNOWN is an
// installation without a record to trust (an older build's, a record cut
// short): its entry is looked for in the hive of its registration.
enum RecordPathHive { RECORD_PATH_NONE, RECORD_PATH_MACHINE, RECORD_PATH_USER, RECORD_PATH_UNKNOWN };

struct InstallRecord {
    int version;
    bool folderCreated;
    RecordPathHive pathHive;
    const RecordEntry* entries;
    size_t count;
    size_t refused;  // entry lines passed over: unreadable, or naming a place outside the folder
};

// True when path may stand in a record: one or more names joined by '\',
// none empty, "." or "..", none with a character Windows refuses in a name
// (control characters, < > : " / | ? *) or ending in a blank or a period.
// Such a path cannot name the folder itself, anything outside it, a drive,
// a device path or a stream.
bool IsRecordablePath(const wchar_t* path);

// The record's text for the given facts and entries into out (capacity in
// characters, terminator included); its length without the terminator, or 0
// when it does not fit or an entry is not recordable. With out null, the
// characters it needs (terminator included), 0 for an entry not recordable.
size_t FormatInstallRecord(bool folderCreated, RecordPathHive pathHive, const RecordEntry* entries, size_t count,
                           wchar_t* out, size_t capacity);

// Lines in text: an upper bound of the entries ParseInstallRecord yields.
size_t RecordLineCount(const wchar_t* text);

// Reads a record's text, which it cuts into lines in place (the entries
// point into it). Entry lines whose path is not recordable are passed over
// and counted in refused; so are unknown keywords' lines (not counted).
// False when the first line is not a record's header, the record is not
// whole (its last line, ended by a line break, is not "end N" with N its
// entry lines, refused ones included; or an end line comes before it), or
// the text holds more entries than capacity.
bool ParseInstallRecord(wchar_t* text, RecordEntry* entries, size_t capacity, InstallRecord* out);

// True when entry is one of the files the installation keeps beside the
// product's (uninstall.exe, the language file, the record), at the top.
bool IsMarkerEntry(const RecordEntry& entry);

// The order a removal takes a record's entries in, as indices into entries:
// the product's files first, then its folders deepest first (each can only
// go once empty), then, when withMarkers, the marker files, the record
// itself last, so that a removal stopped half way still finds a record of
// what is left. Returns the number of indices written (out holds count).
size_t RemovalOrder(const RecordEntry* entries, size_t count, bool withMarkers, size_t* out);

// True when name, an entry found directly in an existing folder, is one that
// an installation puts there: a top-level name of the package, uninstall.exe,
// the language file or the record (ASCII case ignored).
bool IsInstallationEntryName(const wchar_t* name, const wchar_t* const* packageNames, size_t count);
