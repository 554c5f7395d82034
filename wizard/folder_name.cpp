/*
 * Adds the product's sub-folder to a picked path in place, measuring the result before the first
 * write.
 */
#include "wizard/folder_name.h"

#include "app/strings.h"
#include "app/text.h"

bool AppendProductFolder(wchar_t* path, size_t capacity) {
    size_t n = TextLength(path);
    const size_t suffix = TextLength(PRODUCT_NAME) + 1;
    if (n >= suffix && path[n - suffix] == L'\\' && AsciiEqualNoCase(path + n - suffix + 1, PRODUCT_NAME)) return true;
    bool slash = n > 0 && path[n - 1] == L'\\';
    // "C:\Apps" with "KAVRO" needs 7 + 6 + 1 = 14 characters, "D:\" needs 3 + 5 + 1 = 9.
    size_t needed = n + (slash ? suffix - 1 : suffix) + 1;
    if (needed > capacity) return false;
    size_t at = n;
    if (!slash) path[at++] = L'\\';
    for (const wchar_t* p = PRODUCT_NAME; *p; ++p) path[at++] = *p;
    path[at] = 0;
    return true;
}
