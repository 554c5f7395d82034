// InstallLocation as read: the input is the registry value's raw data, of
// any type and length, terminated the way FindInstalledLocation does it,
// then judged by the folder predicates against the shell folders of a
// Windows and of a Wine machine. Whatever Windows would resolve to a drive
// root or to one of the refused folders must be refused.
#include <cstring>

#include "app/text.h"
#include "fuzz_text.h"
#include "remove/safety_logic.h"
#include "windows_path.h"

namespace {

struct Machine {
    const wchar_t* refused[8];
    const wchar_t* temp;
};

const Machine kMachines[] = {
    {{L"C:\\Users\\bob\\AppData\\Local", L"C:\\Users\\bob\\AppData\\Roaming", L"C:\\Users\\bob", L"C:\\Program Files",
      L"C:\\Program Files (x86)", L"C:\\Windows", L"C:\\Windows\\system32", L"C:\\Program Files\\Common Files"},
     L"C:\\Users\\bob\\AppData\\Local\\Temp\\"},
    {{L"C:\\users\\root\\AppData\\Local", L"C:\\users\\root\\AppData\\Roaming", L"C:\\users\\root",
      L"C:\\Program Files", L"C:\\Program Files (x86)", L"C:\\windows", L"C:\\windows\\system32",
      L"C:\\Program Files\\Common Files"},
     L"C:\\users\\root\\AppData\\Local\\Temp\\"},
};

// The reader: a query with room for 518 bytes fails for a longer value and
// leaves the location empty; otherwise a zero goes at the byte count
// rounded down to even, and the text is copied into the caller's 260.
std::wstring ReadLocation(const uint8_t* data, size_t size) {
    wchar_t location[260];
    location[0] = 0;
    if (size <= 518) {
        uint16_t value[260];
        std::memcpy(value, data, size);
        value[size / 2] = 0;
        wchar_t wide[260];
        for (size_t i = 0; i < 260; ++i) wide[i] = value[i];
        BuildText(location, 260, {wide});
    }
    return location;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::wstring location = ReadLocation(data, size);
    // Whole up to 259 characters, or empty when the value is too long.
    FUZZ_CHECK(location.size() <= 259, location);
    if (size > 518) FUZZ_CHECK(location.empty(), location);
    else FUZZ_CHECK(location == fuzz::Fields(data, size & ~size_t(1))[0], location);

    const fuzz::HeapText path(location);
    std::optional<std::wstring> where = fuzz::Resolved(location);
    for (const Machine& m : kMachines) {
        const bool refused = IsRefusedFolder(path.get(), m.refused, 8, m.temp);
        FUZZ_CHECK(IsRefusedFolder(path.get(), m.refused, 8, m.temp) == refused, location);
        if (location.size() < 4) FUZZ_CHECK(refused, location);
        if (!where) continue;
        // A drive root by any spelling, a refused folder by any spelling.
        bool names = where->size() == 3 || *fuzz::Resolved(m.temp) == *where;
        for (const wchar_t* r : m.refused) names = names || *fuzz::Resolved(r) == *where;
        if (!FUZZ_HOLDS("location-alias", !names || refused, location, *where)) return 0;
    }
    return 0;
}
