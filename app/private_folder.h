// A folder of the run's own for its temporary files (the cleanup script,
// the package, the setup's temporary copy): new, under the process's own
// temporary folder, and when the process is elevated writable by
// Administrators and SYSTEM only, so that no standard user can put a file
// into it or change one there.
#pragma once

#include <windows.h>

#include <cstddef>

#include "app/text.h"

// The call the folder is made with, as a table: SystemPrivateFolderCalls()
// for the real one. A test hands in its own to see what is asked for.
struct PrivateFolderCalls {
    BOOL(WINAPI* createDirectory)(LPCWSTR, LPSECURITY_ATTRIBUTES);
};
const PrivateFolderCalls& SystemPrivateFolderCalls();

// The process's own temporary folder, with its trailing separator:
// GetTempPath2W where the system has it (SYSTEM then gets its own,
// C:\Windows\SystemTemp, instead of the Windows folder's Temp that every
// user may write), else GetTempPathW. False when there is none that fits.
bool ProcessTempFolder(wchar_t (&out)[PATH_CAPACITY]);

// Makes a new folder with a unique name for this run under the process's
// temporary folder, never one that exists already (a name that is taken is
// tried again with another), with the access list of PrivateFolderSecurity.
// out: the folder's path, without a trailing separator. False, out empty,
// when none could be made.
bool CreatePrivateFolder(wchar_t* out, size_t capacity);
bool CreatePrivateFolder(wchar_t* out, size_t capacity, const PrivateFolderCalls& calls);
template <size_t N>
bool CreatePrivateFolder(wchar_t (&out)[N]) {
    return CreatePrivateFolder(out, N);
}

// Creates the file name inside folder, new (CREATE_NEW: never one that lies
// there already), with the given access, sharing and flags; it inherits the
// folder's access list. path: the file's full path. INVALID_HANDLE_VALUE
// when it was not created, path then empty.
HANDLE CreatePrivateFile(const wchar_t* folder, const wchar_t* name, DWORD access, DWORD share, DWORD flags,
                         wchar_t (&path)[PATH_CAPACITY]);

// Closes writer, the handle a file at path was just written through, and
// opens that file again for reading only, letting others only read: from
// then on nobody can change it, and the programs that read it (which do not
// let others write while they read) still can. The handle, or
// INVALID_HANDLE_VALUE when the file could not be closed or opened again or
// is no longer the one written (its identity differs).
HANDLE HoldForReading(HANDLE writer, const wchar_t* path);

// Removes what lies directly in folder (files; a folder or a link inside
// goes only as itself, and only if empty), then folder itself. True when
// the folder is gone or was never there; false when something is left (a
// file still held open) or folder is not a plain folder.
bool RemovePrivateFolder(const wchar_t* folder);
