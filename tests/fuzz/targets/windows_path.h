// What Windows makes of a drive path, for judging the folder predicates the
// way a deletion would see their argument. Test-side model only.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "fuzz_text.h"

namespace fuzz {

// Where Windows resolves a drive-absolute path to (GetFullPathNameW's
// rules, as far as they can be stated without the file system): '/' is
// '\', device prefixes \\?\ \\.\ \??\ name the same file, repeated
// separators are one, "." and ".." components are resolved, and trailing
// dots and blanks of the last component are dropped. ASCII case folded.
// Anything else (relative, UNC) is not modelled: no value.
inline std::optional<std::wstring> Resolved(std::wstring p) {
    for (wchar_t& c : p)
        if (c == L'/') c = L'\\';
    for (const wchar_t* prefix : {L"\\\\?\\", L"\\\\.\\", L"\\??\\"})
        if (p.compare(0, 4, prefix) == 0) {
            p.erase(0, 4);
            break;
        }
    if (p.size() < 3 || p[1] != L':' || p[2] != L'\\') return std::nullopt;
    wchar_t drive = AsciiLowerRef(p[0]);
    if (drive < L'a' || drive > L'z') return std::nullopt;
    std::vector<std::wstring> parts;
    size_t at = 3;
    while (at <= p.size()) {
        size_t end = p.find(L'\\', at);
        if (end == std::wstring::npos) end = p.size();
        std::wstring part = p.substr(at, end - at);
        if (part == L"..") {
            if (!parts.empty()) parts.pop_back();
        } else if (part != L".") {
            // A last "." or ".." is resolved as above, never trimmed to nothing.
            if (end == p.size())
                while (!part.empty() && (part.back() == L'.' || part.back() == L' ')) part.pop_back();
            if (!part.empty()) parts.push_back(part);
        }
        at = end + 1;
    }
    std::wstring out{drive, L':', L'\\'};
    for (size_t i = 0; i < parts.size(); ++i) out += (i ? L"\\" : L"") + parts[i];
    return AsciiLowerRef(out);
}

// A drive path already written the one way Windows would print it: "X:\"
// and names separated by single '\', at most one trailing '\', no "." or
// ".." and no name ending in a dot or a blank. Every way of resolving paths
// agrees on these, so two plain paths name one folder exactly when they are
// equal ignoring ASCII case and the trailing separator.
inline bool IsPlainDrivePath(const std::wstring& p) {
    if (p.size() < 3 || p[1] != L':' || p[2] != L'\\') return false;
    wchar_t drive = AsciiLowerRef(p[0]);
    if (drive < L'a' || drive > L'z') return false;
    std::wstring rest = p.substr(3);
    if (!rest.empty() && rest.back() == L'\\') rest.pop_back();
    if (rest.empty()) return true;
    size_t at = 0;
    for (;;) {
        size_t end = rest.find(L'\\', at);
        std::wstring name = rest.substr(at, end == std::wstring::npos ? std::wstring::npos : end - at);
        if (name.empty() || name == L"." || name == L".." || name.back() == L'.' || name.back() == L' ' ||
            name.find(L'/') != std::wstring::npos)
            return false;
        if (end == std::wstring::npos) return true;
        at = end + 1;
    }
}

}  // namespace fuzz
