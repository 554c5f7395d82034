// Whether a file's first bytes are the headers of the image this process
// was loaded from. Pure: no <windows.h>.
#pragma once

#include <cstddef>

// True when file and loaded, size bytes each, hold the same PE headers: a
// DOS header naming NT headers that lie whole within size, the same bytes
// everywhere but the image base, which the loader rewrites when it places
// the image elsewhere.
bool SameImageHeaders(const unsigned char* file, const unsigned char* loaded, size_t size);
