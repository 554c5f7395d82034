// InstallLocation as read: the input is the registry value's raw data, of
// any type and length, terminated the way FindInstalledLocation does it,
// then judged by the folder predicates against the shell folders of a
// Windows and of a Wine machine. Whatever Windows would resolve to a drive
// root or to one of the refused folders must be refused.
#include <cstring>
#include <optional>

#include "app/text.h"
#include "fuzz_text.h"
#include "remove/safety_logic.h"

namespace {

struct Machine {
    const wchar_t* refused[8];
    const wchar_t* temp;
};

const Machine kMachines[] = {
    {{L"C:\\Users\\bob\\AppData\\Local", L"C:\\Users\\bob\\AppData\\Roaming", L"C:\\Users\\bob",
      L"C:\\Program Files", L"C:\\Program Files (x86)", L"C:\\Windows", L"C:\\Windows\\system32",
      L"C:\\Program Files\\Common Files"},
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

// Where Windows resolves a drive-absolute path to (GetFullPathNameW's
// rules, as far as they can be stated without the file system): '/' is
// '\', device prefixes \\?\ \\.\ \??\ name the same file, repeated
// separators are one, "." and ".." components are resolved, and trailing
// dots and blanks of the last component are dropped. ASCII case folded.
// Anything else (relative, UNC) is not modelled: no value.
std::optional<std::wstring> Resolved(std::wstring p) {
    for (wchar_t& c : p)
        if (c == L'/') c = L'\\';
    for (const wchar_t* prefix : {L"\\\\?\\", L"\\\\.\\", L"\\??\\"})
        if (p.compare(0, 4, prefix) == 0) {
            p.erase(0, 4);
            break;
        }
    if (p.size() < 3 || p[1] != L':' || p[2] != L'\\') return std::nullopt;
    wchar_t drive = fuzz::AsciiLowerRef(p[0]);
    if (drive < L'a' || drive > L'z') return std::nullopt;
    std::vector<std::wstring> parts;
    size_t at = 3;
    while (at <= p.size()) {
        size_t end = p.find(L'\\', at);
        if (end == std::wstring::npos) end = p.size();
        std::wstring part = p.substr(at, end - at);
        if (end == p.size())
            while (!part.empty() && (part.back() == L'.' || part.back() == L' ')) part.pop_back();
        if (part == L"..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != L".") {
            parts.push_back(part);
        }
        at = end + 1;
    }
    std::wstring out{drive, L':', L'\\'};
    for (size_t i = 0; i < parts.size(); ++i) out += (i ? L"\\" : L"") + parts[i];
    return fuzz::AsciiLowerRef(out);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::wstring location = ReadLocation(data, size);
    // Whole up to 259 characters, or empty when the value is too long.
    FUZZ_CHECK(location.size() <= 259, location);
    if (size > 518) FUZZ_CHECK(location.empty(), location);
    else FUZZ_CHECK(location == fuzz::Fields(data, size & ~size_t(1))[0], location);

    const fuzz::HeapText path(location);
    std::optional<std::wstring> where = Resolved(location);
    for (const Machine& m : kMachines) {
        const bool refused = IsRefusedFolder(path.get(), m.refused, 8, m.temp);
        FUZZ_CHECK(IsRefusedFolder(path.get(), m.refused, 8, m.temp) == refused, location);
        if (location.size() < 4) FUZZ_CHECK(refused, location);
        if (!where) continue;
        // A drive root by any spelling, a refused folder by any spelling.
        bool names = where->size() == 3 || *Resolved(m.temp) == *where;
        for (const wchar_t* r : m.refused) names = names || *Resolved(r) == *where;
        if (!FUZZ_HOLDS("location-alias", !names || refused, location, *where)) return 0;
    }
    return 0;
}
