// A small file written whole: the language file, the install record.
#pragma once

#include <windows.h>

// The system calls a write goes through, as a table: SystemFileCalls() for
// the real ones. A caller may hand in its own to see how a writer meets a
// disk that fails only at the end (a full disk, a delayed write that the
// flush or the close reports).
struct FileCalls {
    HANDLE(WINAPI* create)(LPCWSTR, DWORD, DWORD, LPSECURITY_ATTRIBUTES, DWORD, DWORD, HANDLE);
    BOOL(WINAPI* write)(HANDLE, LPCVOID, DWORD, LPDWORD, LPOVERLAPPED);
    BOOL(WINAPI* flush)(HANDLE);
    BOOL(WINAPI* close)(HANDLE);
};
const FileCalls& SystemFileCalls();

// Replaces the file at path with exactly these bytes, flushed and closed.
// False when any call fails, and the file is then deleted: a part of it
// would read as something it is not.
bool WriteWholeFile(const wchar_t* path, const char* bytes, DWORD length, const FileCalls& calls);
