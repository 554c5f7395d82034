// The setup program's copy that runs in its place when it lies inside the
// installation: where the copy lies, and what a setup does with one it
// finds left behind. Pure: no <windows.h>.
//
// The copy is made by the process that goes on (after the elevation
// relaunch), each in a private folder of its own under that process's
// temporary folder (app/private_folder.h): for an elevated setup one that
// only Administrators and SYSTEM can write, so that no standard user can
// change or replace what runs elevated.
#pragma once

#include <cstddef>

// The copy's file name.
extern const wchar_t TEMPORARY_COPY_NAME[];

// The copy's path: its private folder (with or without its trailing
// separator), then TEMPORARY_COPY_NAME. False, out empty, for an empty
// folder or a path that does not fit capacity.
bool TemporaryCopyPath(const wchar_t* folder, wchar_t* out, size_t capacity);
template <size_t N>
bool TemporaryCopyPath(const wchar_t* folder, wchar_t (&out)[N]) {
    return TemporaryCopyPath(folder, out, N);
}

// True for the name of a private folder as CreatePrivateFolder makes them
// ("kavro-", eight hexadecimal digits, "-", sixteen more), ASCII case ignored.
bool IsPrivateFolderName(const wchar_t* name);

// True when path names a copy: TEMPORARY_COPY_NAME directly inside a private
// folder directly inside tempFolder, ASCII case ignored. Both are given in
// the same spelling.
bool IsTemporaryCopyPath(const wchar_t* path, const wchar_t* tempFolder);

// What a private folder of the temporary folder holds when a setup starts.
enum FoundCopy {
    FOUND_NOTHING,  // no copy (an empty folder: another run's, just made)
    FOUND_FILE,     // the copy alone, a plain file: left by an earlier setup
    FOUND_OTHER,    // anything else: a folder or a link of the copy's name, other files
};

// True when a setup deletes what it found, and with it the copy's folder: a
// copy alone in its folder that no running program holds (a copy still
// running is another setup's), and never the file this setup runs from.
bool DeletesFoundCopy(bool selfIsCopy, FoundCopy found, bool held);
