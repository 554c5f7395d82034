// Folder predicates of the removal, over folder locations given as values
// (the Win32 side fetches the shell folders). Pure: no <windows.h>.
#pragma once

#include <cstddef>

// The folder comparisons the predicates are made of.
#include "app/folder_path.h"
#include "install/install_record.h"

// The folder a drive-absolute path names, spelled one way: the way the
// system resolves a path before it opens it ('/' is '\', a \\?\, \\.\ or
// \??\ prefix names the same file, repeated separators are one, "." and
// ".." components are resolved, a segment's single trailing period and the
// last segment's trailing periods and blanks go), without a trailing
// separator except at the drive root ("C:\"). False, out empty, for a path
// that is not drive-absolute or does not fit.
bool ResolveDrivePath(const wchar_t* path, wchar_t* out, size_t capacity);

// path behind a \\?\, \\.\ or \??\ prefix (written with either separator),
// or path itself when it has none.
const wchar_t* WithoutDevicePrefix(const wchar_t* path);

// True when path must never be removed as a whole: null, shorter than 4
// characters, a drive root, or one of the refused shell folders or the
// temporary folder (tempFolder may be null when it could not be fetched),
// in any ASCII case and however it is spelled: one trailing separator is
// ignored, and so is every other spelling ResolveDrivePath sees through
// ("C:\Windows\.", "C:/Windows", "\\?\C:\Windows", "C:\\\"). A folder that
// holds one of them (C:\Users above a profile) is refused as well.
bool IsRefusedFolder(const wchar_t* path, const wchar_t* const* refusedFolders, size_t count,
                     const wchar_t* tempFolder);

// True when folder is one of roots, or lies beneath one of them. Empty
// roots are passed over.
bool IsFolderAtOrUnder(const wchar_t* folder, const wchar_t* const* roots, size_t count);

// The root a full path lies on: "X:\" for a drive path, "\\server\share\"
// for a UNC path (either separator accepted, '\' written). False, out empty,
// for anything else or when it does not fit.
bool PathRoot(const wchar_t* path, wchar_t* out, size_t capacity);
template <size_t N>
bool PathRoot(const wchar_t* path, wchar_t (&out)[N]) {
    return PathRoot(path, out, N);
}

// True when folder is no place to install into, however it is spelled: not
// a folder below the root of a drive or share named plainly (a root, a
// drive-relative or relative path, a device path, a share path with "." or
// ".." in it), or the Windows folder (windowsFolder; null or empty when it
// is not known) or anything inside it, in any ASCII case. Whatever a
// removal may take (IsRefusedFolder) is a separate question: this one is
// asked only before installing.
bool IsNeverInstalledInto(const wchar_t* folder, const wchar_t* windowsFolder);

// What a registered InstallLocation is worth to a setup that finds it.
enum LocationWorth {
    LOCATION_INSTALLABLE,        // the installation's folder: removed and installed into again
    LOCATION_REGISTRATION_ONLY,  // no folder to install into: the registration goes, its files stay
    LOCATION_UNREACHABLE,        // missing with its drive or share: the registration goes
    LOCATION_NOT_INSTALLED,      // a readable folder without an installation of ours: the registration goes
};
// What the system says of a registered location.
struct LocationFacts {
    bool named;       // the value was read whole, as text (expanded), not empty
    bool refused;     // a folder never installed into (IsUnsafeInstallDirectory, IsNeverInstalledInto)
    bool exists;      // something is at the path
    bool folder;      // and it is a folder
    bool listable;    // whose entries can be read
    bool installed;   // and it holds an installation of ours (HoldsInstallation, as registered)
    bool rootExists;  // its drive or share is there
    // a user without administrator rights could change it, and this run is
    // elevated: nothing in it is deleted, nor installed into
    bool othersControl;
};
// A folder that is missing while its drive is there is installable: it is
// made again. An existing folder is installed into only when it holds an
// installation of ours; anything else at the path (an ordinary folder, a
// file) and any refused folder never is.
LocationWorth JudgeRegisteredLocation(const LocationFacts& facts);

// True when image (a running program's full path) is one of the files
// record lists in folder (only its first folderLength characters count; '/'
// and '\\' alike, ASCII case ignored): the only programs a removal or an
// installation closes. Any other program in the folder is the user's.
bool IsRecordedImage(const wchar_t* image, const wchar_t* folder, size_t folderLength, const InstallRecord& record);
