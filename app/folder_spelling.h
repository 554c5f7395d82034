// The one spelling of a folder or path that enters the program (its own
// path, a registered location, a typed or picked folder): full and long.
#pragma once

#include "app/text.h"

// path made full ("." and ".." resolved) with every existing component in
// its long form (no 8.3 short name); the components that do not exist yet
// are kept as given. Only a path that names its own drive or share
// (IsFullyQualifiedPath) is spelled: any other would be taken from a current
// folder (C: is the current folder of drive C:), which the user never named.
// False, out empty, for such a path, when the full path would leave the
// path's root (C:\Apps\CON names the device \\.\CON), or when the result
// does not fit PATH_CAPACITY.
bool LongFullSpelling(const wchar_t* path, wchar_t (&out)[PATH_CAPACITY]);
