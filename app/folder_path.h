// Folder and path comparisons that the installation and the removal both
// make, over locations given as values. Pure: no <windows.h>.
#pragma once

#include <cstddef>

// '\' or '/'.
bool IsPathSeparator(wchar_t c);

// True for "." and "..", the names a folder listing gives for the folder
// itself and its parent.
bool IsDotName(const wchar_t* name);

// True for uninstall.exe, install-lang.txt and install-record.txt (any
// ASCII case): the files an installation keeps beside the product's, which
// its removal takes last.
bool IsInstallationMarkerName(const wchar_t* name);

// True when path names its drive or share itself, so that the system
// resolves it without any current folder: X:\... or X:/..., \\server\share
// with both names (either separator), or behind \\?\ a drive path or
// UNC\server\share, behind \\.\ a drive path. Not a drive-relative path
// (C:, C:foo, \foo), a relative one, or any other device path.
bool IsFullyQualifiedPath(const wchar_t* path);

// Length of folder without one trailing '\' or '/'.
size_t FolderLengthWithoutSeparator(const wchar_t* folder);

// True when a and b name the same folder: equal ignoring ASCII case, with
// one trailing separator on either side ignored.
bool IsSameFolder(const wchar_t* a, const wchar_t* b);

// True when image (a program's full path) lies inside folder or any of its
// subfolders. Only the first folderLength characters of folder count; a
// sibling whose name merely begins with the folder's name does not match.
bool IsPathInsideFolder(const wchar_t* image, const wchar_t* folder, size_t folderLength);
