// What the product's package puts into an installation folder, generated at
// build time from the same product folder that is packed
// (resources/package_names.cmake): the program holds no ZIP reader.
#pragma once

#include <cstddef>

#include "install/folder_proof.h"
#include "install/install_record.h"

// The names of the archive root's entries, files and folders.
extern const wchar_t* const PACKAGE_TOP_LEVEL_NAMES[];
extern const size_t PACKAGE_TOP_LEVEL_NAME_COUNT;
// Characters of the longest path below the installation folder that the
// package's tree makes a step build ("bin\kavro-helper.exe"; a folder
// counts with the "\*" of a listing inside it).
extern const size_t PACKAGE_LONGEST_PATH;
// Every file and folder of the package's tree, a folder before what it
// holds, relative to the installation folder: what an installation records.
extern const RecordEntry PACKAGE_ENTRIES[];
extern const size_t PACKAGE_ENTRY_COUNT;
// Every file of the package's tree with its size and SHA-256 as packed: a
// file found in a folder is the package's only when both are the same.
extern const PackageFile PACKAGE_FILES[];
extern const size_t PACKAGE_FILE_COUNT;
