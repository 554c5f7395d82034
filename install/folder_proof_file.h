// Whether an existing folder is KAVRO's by proof (install/folder_proof.h),
// judged from what it holds now.
#pragma once

#include "install/folder_proof.h"

// Lists folder at every depth the package reaches and judges each entry: a
// package file counts when its size and SHA-256 are the package's, the
// language file when it holds a language code as written, uninstall.exe
// when its bytes are this program's, the record when it is a readable
// record of an installation that made the folder. A link inside it is never
// followed, and the first entry that is none of these ends the listing.
FolderOwnership FolderOwnershipOf(const wchar_t* folder);
