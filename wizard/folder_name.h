// The installation folder made from a picked folder. Pure.
#pragma once

#include <cstddef>

// Appends the product's own folder to path unless it already ends in
// "\KAVRO" (any ASCII case): "KAVRO" after a trailing backslash, "\KAVRO"
// otherwise. Returns false and leaves path unchanged when the result would
// not fit capacity: a picked folder is never used without its sub-folder,
// since removal deletes the whole installation folder.
bool AppendProductFolder(wchar_t* path, size_t capacity);
template <size_t N>
bool AppendProductFolder(wchar_t (&path)[N]) {
    return AppendProductFolder(path, N);
}
