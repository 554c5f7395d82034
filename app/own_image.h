// The setup program's own file, held from the start: what it copies of
// itself (uninstall.exe, the copy that runs in its place) is the program
// that was started and approved, whatever is put at its path meanwhile.
#pragma once

#include <windows.h>

// Opens the running program's file once, for reading, sharing only reading
// with others: while this process runs, the file can be neither written,
// renamed nor deleted. Kept only when its headers are the loaded image's;
// otherwise nothing is held and every copy fails. Called once at start.
void HoldOwnImage();

// True while the program's own file is held.
bool OwnImageHeld();

// Bytes of the held file; 0 when none is held.
unsigned long long OwnImageSize();

// Copies the held file whole into destination, which is created new: it
// must not exist. False when no file is held or the copy fails; a copy
// begun is then deleted again, through its own handle.
bool CopyOwnImage(const wchar_t* destination);
