/*
 * Turns dates, byte counts and registry strings into the values an uninstall or Run entry needs,
 * working only on its arguments. The text functions empty an output that has room before they
 * refuse, so no stale value is left in it.
 */
#include "install/registration_text.h"

#include "app/folder_path.h"
#include "app/text.h"

// Fills from the right, so 7 at width 2 becomes 07; no terminator is added.
static size_t PutDigits(wchar_t* out, size_t used, int value, int width) {
    for (int i = width - 1; i >= 0; --i) {
        out[used + i] = static_cast<wchar_t>(L'0' + value % 10);
        value /= 10;
    }
    return used + width;
}

void FormatInstallDate(int year, int month, int day, wchar_t* out, size_t capacity) {
    if (capacity < 9 || year < 0 || year > 9999 || month < 0 || month > 99 || day < 0 || day > 99) {
        if (capacity > 0) out[0] = 0;
        return;
    }
    size_t used = PutDigits(out, 0, year, 4);
    used = PutDigits(out, used, month, 2);
    used = PutDigits(out, used, day, 2);
    out[used] = 0;
}

uint32_t EstimatedSizeKiB(uint64_t bytes) {
    return static_cast<uint32_t>(bytes >> 10);
}

bool RunValueProgram(const wchar_t* data, wchar_t* out, size_t capacity) {
    if (capacity) out[0] = 0;
    const wchar_t* start = data;
    size_t length = TextLength(data);
    // From "C:\a b\x.exe" /q this takes C:\a b\x.exe and drops the arguments; without a closing
    // quote the rest of the text is taken.
    if (data[0] == L'"') {
        ++start;
        length = 0;
        while (start[length] && start[length] != L'"') ++length;
    }
    if (length == 0 || length + 1 > capacity) return false;
    for (size_t i = 0; i < length; ++i) out[i] = start[i];
    out[length] = 0;
    return true;
}

bool UninstallKeyBelongsTo(const wchar_t* location, const wchar_t* folder) {
    if (!location[0]) return true;
    return folder && folder[0] && IsSameFolder(location, folder);
}
