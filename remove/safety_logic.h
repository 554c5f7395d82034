// Folder predicates of the removal, over folder locations given as values
// (the Win32 side fetches the shell folders). Pure: no <windows.h>.
#pragma once

#include <cstddef>

// Length of folder without one trailing '\' or '/'.
size_t FolderLengthWithoutSeparator(const wchar_t* folder);

// True when a and b name the same folder: equal ignoring ASCII case, with
// one trailing separator on either side ignored.
bool IsSameFolder(const wchar_t* a, const wchar_t* b);

// True when path must never be removed as a whole: null, shorter than 4
// characters, or equal to one of the refused shell folders or to the
// temporary folder (tempFolder may be null when it could not be fetched).
// One trailing separator on path is ignored, so "C:\Windows\" is refused
// like "C:\Windows" and "C:\\" like "C:\".
bool IsRefusedFolder(const wchar_t* path, const wchar_t* const* refusedFolders, size_t count,
                     const wchar_t* tempFolder);

// True when folder is one of roots, or lies beneath one of them. Empty
// roots are passed over.
bool IsFolderAtOrUnder(const wchar_t* folder, const wchar_t* const* roots, size_t count);

// True when image (a program's full path) lies inside folder or any of its
// subfolders. Only the first folderLength characters of folder count; a
// sibling whose name merely begins with the folder's name does not match.
bool IsPathInsideFolder(const wchar_t* image, const wchar_t* folder, size_t folderLength);
