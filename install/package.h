// The product's package: RCDATA 103 of the setup program, a ZIP archive
// scrambled with the build's seed; turned back into a ZIP file in the
// temporary folder and extracted there by the Shell's compressed folders.
#pragma once

#include <windows.h>

#include "app/text.h"

const int PACKAGE_RESOURCE_ID = 103;

// The temporary folder followed by "KavroSetup.zip" into out. False when the
// temporary folder is unknown or the path does not fit; the installation then
// fails like an unwritable package.
bool PackageFilePath(wchar_t (&out)[PATH_CAPACITY]);

// Writes the descrambled package of module g_state.ui.instance to zipPath.
// True only when the whole archive is on disk.
bool WritePackageFile(const wchar_t* zipPath);

// Lets the Shell copy the archive's root into destinationFolder (created
// with its parents when missing) and waits, polling, until every top-level
// entry of the archive has arrived, for about two minutes at most. Needs a
// single-threaded COM apartment on the calling thread. An archive whose root
// holds no entry fails.
bool ExtractPackage(const wchar_t* zipPath, const wchar_t* destinationFolder);
