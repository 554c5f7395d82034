// The product's package: RCDATA 103 of the setup program, a ZIP archive
// scrambled with the build's seed; turned back into a ZIP file in a private
// folder of the install worker's and extracted from there by the Shell's
// compressed folders.
#pragma once

#include <windows.h>

#include "app/text.h"

const int PACKAGE_RESOURCE_ID = 103;

// The package as a file: a private folder of this run's (app/private_folder.h),
// the ZIP file in it, and the handle that keeps the file from being changed
// (others may only read it) until RemovePackageFile.
struct PackageArchive {
    wchar_t folder[PATH_CAPACITY];
    wchar_t path[PATH_CAPACITY];
    HANDLE held;  // null when none is written
};
extern const wchar_t PACKAGE_FILE_NAME[];
// The package is descrambled and written this many bytes at a time, so that
// the memory it takes does not grow with the product.
const DWORD PACKAGE_PIECE_BYTES = 4u << 20;

// Makes the private folder and writes the descrambled package of module
// g_state.ui.instance into a new file there. True only when the whole
// archive is on disk; when false, nothing is left of it.
bool WritePackageFile(PackageArchive* package);
// Lets go of the file and removes it with its folder; nothing when none was written.
void RemovePackageFile(PackageArchive* package);

// Lets the Shell copy the archive's root into destinationFolder (created
// with its parents when missing) and waits, polling, until every top-level
// entry of the archive has arrived, for about two minutes at most. Needs a
// single-threaded COM apartment on the calling thread. An archive whose root
// holds no entry fails.
bool ExtractPackage(const wchar_t* zipPath, const wchar_t* destinationFolder);
