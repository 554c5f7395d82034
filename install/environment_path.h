// The installation folder in the Path environment value of a hive.
#pragma once

#include <windows.h>

// hive is HKLM (the machine environment) or HKCU (the user's). True when
// folder is in Path afterwards: already there, or appended and written (the
// change is then broadcast). A value that cannot be read or is not text is
// left as it is (false).
bool AddToPath(HKEY hive, const wchar_t* folder);
// Drops every entry equal to folder (and, when one matched, every empty
// entry) and broadcasts; a value without the folder is left untouched.
void RemoveFromPath(HKEY hive, const wchar_t* folder);

// Whether hive's Path holds an entry equal to folder: what an installation
// tells its record before it adds one, so that its removal takes only an
// entry it added.
enum PathEntryState { PATH_ENTRY_ABSENT, PATH_ENTRY_PRESENT, PATH_ENTRY_UNREADABLE };
PathEntryState PathEntryIn(HKEY hive, const wchar_t* folder);

// Reads "Path" of an open environment key into a new text that the caller
// releases with HeapFree(GetProcessHeap(), 0, text). A missing value gives an
// empty text of type REG_EXPAND_SZ, an empty one an empty text of its type.
// Null, and the value is then not to be written, when it cannot be read, is
// not of type REG_SZ or REG_EXPAND_SZ, or memory runs out.
wchar_t* ReadPathValue(HKEY key, DWORD* type);

// WM_SETTINGCHANGE "Environment" to every top-level window, 3 s at most.
void BroadcastEnvironmentChange();
