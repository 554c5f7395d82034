// The folder a run keeps its temporary files in: its name and the access
// list it is made with. Pure: no <windows.h>.
#pragma once

#include <cstddef>

// The folder's path: tempFolder (with or without its trailing separator),
// then "kavro-", the process's id and unique, both in hexadecimal. False,
// out empty, for an empty folder or a path that does not fit capacity.
bool PrivateFolderPath(const wchar_t* tempFolder, unsigned long processId, unsigned long long unique, wchar_t* out,
                       size_t capacity);
template <size_t N>
bool PrivateFolderPath(const wchar_t* tempFolder, unsigned long processId, unsigned long long unique,
                       wchar_t (&out)[N]) {
    return PrivateFolderPath(tempFolder, processId, unique, out, N);
}

// The access list an elevated run makes its folder with, as a security
// descriptor string: protected from the temporary folder's own entries,
// full control for Administrators and SYSTEM only, passed on to every file
// and folder made inside. Null when the run is not elevated: its folder
// then inherits the user's own temporary folder's list, which is theirs.
const wchar_t* PrivateFolderSecurity(bool elevated);

// How often a run asks for a new name when one is taken.
const int PRIVATE_FOLDER_ATTEMPTS = 64;
