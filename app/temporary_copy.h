// The setup program's copy in the temporary folder, which runs in its place
// when it lies inside the installation: where the copy lies, and what a
// setup does with one it finds there. Pure: no <windows.h>.
#pragma once

#include <cstddef>

// The copy's file name.
extern const wchar_t TEMPORARY_COPY_NAME[];

// The copy's path: tempFolder (with or without its trailing separator), then
// TEMPORARY_COPY_NAME. False, out empty, for an empty folder or a path that
// does not fit capacity.
bool TemporaryCopyPath(const wchar_t* tempFolder, wchar_t* out, size_t capacity);
template <size_t N>
bool TemporaryCopyPath(const wchar_t* tempFolder, wchar_t (&out)[N]) {
    return TemporaryCopyPath(tempFolder, out, N);
}

// True when path names the copy: TEMPORARY_COPY_NAME directly inside
// tempFolder, ASCII case ignored. Both are given in the same spelling.
bool IsTemporaryCopyPath(const wchar_t* path, const wchar_t* tempFolder);

// What lies at the copy's path when a setup starts.
enum FoundCopy {
    FOUND_NOTHING,
    FOUND_FILE,   // a plain file: a copy left by an earlier setup
    FOUND_OTHER,  // a folder or a link, which no setup makes
};

// True when a setup deletes what it found at the copy's path: a plain file
// that no running program holds (a copy still running is another setup's),
// and never the file this setup itself runs from.
bool DeletesFoundCopy(bool selfIsCopy, FoundCopy found, bool held);
