/*
 * Compares, measures and builds zero-terminated wide texts without locale rules or allocation. The
 * building functions write into the caller's buffer and never cut a text short: if it does not
 * fit, they return false with the buffer empty, or untouched when its capacity is 0.
 */
#include "app/text.h"

wchar_t AsciiLower(wchar_t c) {
    return (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c - L'A' + L'a') : c;
}

bool AsciiEqualNoCase(const wchar_t* a, const wchar_t* b) {
    for (;; ++a, ++b) {
        if (AsciiLower(*a) != AsciiLower(*b)) return false;
        // Both characters matched, so a zero in a means b ends here too.
        if (*a == 0) return true;
    }
}

bool AsciiEqualNoCaseN(const wchar_t* a, const wchar_t* b, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
        if (a[i] == 0) return true;
    }
    return true;
}

size_t TextLength(const wchar_t* s) {
    size_t n = 0;
    while (s[n]) ++n;
    return n;
}

bool BuildText(wchar_t* out, size_t capacity, std::initializer_list<const wchar_t*> parts) {
    if (capacity == 0) return false;
    size_t used = 0;
    for (const wchar_t* part : parts) {
        for (const wchar_t* p = part; *p; ++p) {
            // One place stays free for the terminator: with capacity 3, "ab" fits and "abc" fails
            // at its third character.
            if (used + 1 >= capacity) {
                out[0] = 0;
                return false;
            }
            out[used++] = *p;
        }
    }
    out[used] = 0;
    return true;
}

bool FormatFolderText(const wchar_t* pattern, const wchar_t* folder, wchar_t* out, size_t capacity) {
    return FormatFoldersText(pattern, folder, folder, out, capacity);
}

bool FormatFoldersText(const wchar_t* pattern, const wchar_t* first, const wchar_t* later, wchar_t* out,
                       size_t capacity) {
    size_t used = 0;
    bool firstDone = false;
    for (const wchar_t* p = pattern; *p; ++p) {
        const wchar_t* part = p;
        size_t length = 1;
        // Only the pair %s is replaced; a lone % is copied, and a %s inside a folder's name is not
        // expanded again.
        if (p[0] == L'%' && p[1] == L's') {
            part = firstDone ? later : first;
            firstDone = true;
            length = TextLength(part);
            ++p;
        }
        if (used + length >= capacity) {
            if (capacity) out[0] = 0;
            return false;
        }
        for (size_t i = 0; i < length; ++i) out[used++] = part[i];
    }
    // With capacity 0, only an empty pattern gets this far.
    if (capacity == 0) return false;
    out[used] = 0;
    return true;
}

bool DecimalText(unsigned value, wchar_t* out, size_t capacity) {
    wchar_t reversed[12];
    size_t n = 0;
    // The body runs before the test so that 0 still gives one digit. Digits come out last first:
    // 305 is stored as 5, 0, 3 and turned round below.
    do {
        reversed[n++] = static_cast<wchar_t>(L'0' + value % 10);
        value /= 10;
    } while (value);
    if (n >= capacity) {
        if (capacity) out[0] = 0;
        return false;
    }
    for (size_t i = 0; i < n; ++i) out[i] = reversed[n - 1 - i];
    out[n] = 0;
    return true;
}
