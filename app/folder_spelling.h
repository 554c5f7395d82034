// The one spelling of a folder or path that enters the program (its own
// path, a registered location, a typed or picked folder): full and long.
#pragma once

#include "app/text.h"

// path made full (relative to the current folder, "." and ".." resolved)
// with every existing component in its long form (no 8.3 short name); the
// components that do not exist yet are kept as given. False, out empty,
// when path is empty or the result does not fit PATH_CAPACITY.
bool LongFullSpelling(const wchar_t* path, wchar_t (&out)[PATH_CAPACITY]);
