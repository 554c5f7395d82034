// Small text helpers over UTF-16 buffers, free of <windows.h> so that the
// pure logic built on them also compiles natively (where wchar_t is 32 bits).
#pragma once

#include <cstddef>
#include <initializer_list>

// Characters, terminator included, of every path buffer: the Windows path
// limit, which the Win32 calls filling these buffers share.
constexpr size_t PATH_CAPACITY = 260;

// The case-insensitive comparison that options and folder checks mean:
// ASCII letters only, everything else compared as is.
wchar_t AsciiLower(wchar_t c);
bool AsciiEqualNoCase(const wchar_t* a, const wchar_t* b);
// True when the first n characters of a and b match ignoring ASCII case.
bool AsciiEqualNoCaseN(const wchar_t* a, const wchar_t* b, size_t n);

size_t TextLength(const wchar_t* s);

// Concatenates parts into out (capacity in characters, terminator included).
// Returns false and leaves out empty when the result would not fit, so that
// no step ever runs with a cut path.
bool BuildText(wchar_t* out, size_t capacity, std::initializer_list<const wchar_t*> parts);

// The same into an array, whose size is the capacity.
template <size_t N>
bool BuildText(wchar_t (&out)[N], std::initializer_list<const wchar_t*> parts) {
    return BuildText(out, N, parts);
}

// value in decimal digits, no sign or padding; false (out empty) when it does not fit.
bool DecimalText(unsigned value, wchar_t* out, size_t capacity);
template <size_t N>
bool DecimalText(unsigned value, wchar_t (&out)[N]) {
    return DecimalText(value, out, N);
}

// pattern with every "%s" replaced by folder; false (out empty) when it does not fit.
bool FormatFolderText(const wchar_t* pattern, const wchar_t* folder, wchar_t* out, size_t capacity);
template <size_t N>
bool FormatFolderText(const wchar_t* pattern, const wchar_t* folder, wchar_t (&out)[N]) {
    return FormatFolderText(pattern, folder, out, N);
}
// The same with the first "%s" replaced by first and every later one by later.
bool FormatFoldersText(const wchar_t* pattern, const wchar_t* first, const wchar_t* later, wchar_t* out,
                       size_t capacity);
template <size_t N>
bool FormatFoldersText(const wchar_t* pattern, const wchar_t* first, const wchar_t* later, wchar_t (&out)[N]) {
    return FormatFoldersText(pattern, first, later, out, N);
}
