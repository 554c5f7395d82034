// Turning fuzz bytes into Windows-like text. wchar_t is 32 bits here, so two
// bytes (little endian) make one UTF-16 code unit: any value 0..0xFFFF,
// unpaired surrogates included. A zero code unit ends a field, which is also
// how the functions under test see the end of a text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace fuzz {

using Units = std::vector<wchar_t>;

// Every code unit of the input, zeros included (for functions taking a length).
inline Units CodeUnits(const uint8_t* data, size_t size) {
    Units out;
    for (size_t i = 0; i + 1 < size; i += 2) out.push_back(static_cast<wchar_t>(data[i] | (data[i + 1] << 8)));
    return out;
}

// The code units split at each zero: field i is the i-th text. A trailing
// field without a zero after it counts too.
inline std::vector<std::wstring> Fields(const uint8_t* data, size_t size) {
    std::vector<std::wstring> out(1);
    for (wchar_t c : CodeUnits(data, size)) {
        if (c == 0) out.emplace_back();
        else out.back().push_back(c);
    }
    return out;
}

// A terminated copy in a heap block of exactly its size, so that AddressSanitizer
// sees any read past the terminator.
struct HeapText {
    explicit HeapText(const std::wstring& s) : units(s.size() + 1) {
        for (size_t i = 0; i < s.size(); ++i) units[i] = s[i];
        units[s.size()] = 0;
    }
    const wchar_t* get() const { return units.data(); }
    std::vector<wchar_t> units;
};

inline wchar_t AsciiLowerRef(wchar_t c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<wchar_t>(c + ('a' - 'A')) : c;
}

inline std::wstring AsciiLowerRef(std::wstring s) {
    for (wchar_t& c : s) c = AsciiLowerRef(c);
    return s;
}

inline bool EndsWith(const std::wstring& s, const std::wstring& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Printable form for failure messages: ASCII as is, the rest as \uXXXX.
inline std::string Show(const std::wstring& s) {
    std::string out;
    char buffer[16];
    for (wchar_t c : s) {
        if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            std::snprintf(buffer, sizeof buffer, "\\u%04X", static_cast<unsigned>(c));
            out += buffer;
        }
    }
    return out;
}

// A property that failed: say which, with the inputs, and stop so that
// libFuzzer keeps the input as a crash artifact.
[[noreturn]] inline void Fail(const char* property, const std::wstring& a, const std::wstring& b = L"") {
    std::fprintf(stderr, "\nPROPERTY VIOLATED: %s\n  input: \"%s\"\n", property, Show(a).c_str());
    if (!b.empty()) std::fprintf(stderr, "  other: \"%s\"\n", Show(b).c_str());
    std::abort();
}

// Properties that a reported, not yet mended fault violates carry a tag.
// Listing the tag in KAVRO_FUZZ_SKIP (comma-separated) lets a long run go on
// looking for other faults: such a violation then only ends the checks of
// that one input. Nothing is skipped unless asked.
inline bool Skipped(const char* tag) {
    static const std::string list = [] {
        const char* value = std::getenv("KAVRO_FUZZ_SKIP");
        return "," + std::string(value ? value : "") + ",";
    }();
    return list.find("," + std::string(tag) + ",") != std::string::npos;
}

}  // namespace fuzz

#define FUZZ_CHECK(condition, ...)                               \
    do {                                                         \
        if (!(condition)) ::fuzz::Fail(#condition, __VA_ARGS__); \
    } while (0)

// True when the property holds; false when it fails and its tag is skipped;
// otherwise the run stops as for FUZZ_CHECK.
#define FUZZ_HOLDS(tag, condition, ...) \
    ((condition) ? true : ::fuzz::Skipped(tag) ? false : (::fuzz::Fail(tag ": " #condition, __VA_ARGS__), false))
