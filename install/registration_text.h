// Values of the uninstall key that are plain arithmetic and formatting.
// Pure: no <windows.h>.
#pragma once

#include <cstddef>
#include <cstdint>

// "%04d%02d%02d": eight digits for years 0-9999. out holds at least 9 characters.
void FormatInstallDate(int year, int month, int day, wchar_t* out, size_t capacity);

// EstimatedSize: the byte total in KiB, rounded down, low 32 bits.
uint32_t EstimatedSizeKiB(uint64_t bytes);
