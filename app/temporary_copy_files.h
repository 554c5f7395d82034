// The setup program's copies that run in its place (app/temporary_copy.h):
// one made for this run, and those that earlier runs left removed.
#pragma once

#include "app/text.h"

// The process's temporary folder, under which the copies' private folders
// lie, in its long, full spelling without a trailing separator. False when
// it is unknown or does not fit.
bool CopiesTemporaryFolder(wchar_t (&out)[PATH_CAPACITY]);

// Makes a private folder (app/private_folder.h) and in it a copy of the
// program this process was started from (the file held since its start).
// folder and copy: their paths. False, nothing left behind, when either
// cannot be made.
bool MakeTemporaryCopy(wchar_t (&folder)[PATH_CAPACITY], wchar_t (&copy)[PATH_CAPACITY]);

// Copies left by earlier setups (a copy cannot delete its own file) are
// deleted with their private folders once no program runs from them: only
// a private folder that holds nothing but the copy, a plain file; never a
// folder or a link in its place or of the copy's name, never this program's
// own copy, and nothing through a link.
void RemoveStaleCopies();
