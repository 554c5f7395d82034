// The installation folder in the Path environment value of a hive.
#pragma once

#include <windows.h>

// hive is HKLM (the machine environment) or HKCU (the user's). True when
// folder is in Path afterwards: already there, or appended and written (the
// change is then broadcast).
bool AddToPath(HKEY hive, const wchar_t* folder);
// Drops every entry equal to folder (and, when one matched, every empty
// entry) and broadcasts; a value without the folder is left untouched.
void RemoveFromPath(HKEY hive, const wchar_t* folder);

// Reads "Path" of an open environment key into a new text that the caller
// releases with HeapFree(GetProcessHeap(), 0, text). A missing or empty value
// gives an empty text of type REG_EXPAND_SZ. Null only when memory runs out
// or the value changed between the size query and the read.
wchar_t* ReadPathValue(HKEY key, DWORD* type);

// WM_SETTINGCHANGE "Environment" to every top-level window, 3 s at most.
void BroadcastEnvironmentChange();
