#include "install/registration_text.h"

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
