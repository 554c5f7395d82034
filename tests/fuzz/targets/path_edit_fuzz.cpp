// The Path value edits. Input: the value's text, then the folder (fields),
// then raw code units for the length-taking entry match.
#include "install/path_edit.h"
#include "fuzz_text.h"

namespace {

using Entries = std::vector<std::wstring>;

// The walk as the value's format defines it: a;;b is a, "", b; a; is a; ;a is "", a.
Entries EntriesOf(const std::wstring& text) {
    Entries out;
    size_t at = 0;
    if (text.empty()) return out;
    for (;;) {
        size_t sep = text.find(L';', at);
        out.push_back(text.substr(at, sep == std::wstring::npos ? std::wstring::npos : sep - at));
        if (sep == std::wstring::npos || sep + 1 == text.size()) return out;
        at = sep + 1;
    }
}

bool Matches(const std::wstring& entry, const std::wstring& folder) {
    return fuzz::AsciiLowerRef(entry) == fuzz::AsciiLowerRef(folder);
}

Entries Walk(const wchar_t* text) {
    Entries out;
    size_t position = 0, start = 0, length = 0;
    while (NextPathEntry(text, &position, &start, &length)) out.emplace_back(text + start, length);
    return out;
}

// The edit's output in a block of exactly the size it claims to need,
// checked to be terminated inside it.
std::wstring Terminated(const std::vector<wchar_t>& out, const std::wstring& text) {
    for (size_t i = 0; i < out.size(); ++i)
        if (out[i] == 0) return std::wstring(out.data(), i);
    fuzz::Fail("output terminated within its capacity", text);
}

std::wstring Add(const std::wstring& text, const std::wstring& folder) {
    fuzz::HeapText t(text), f(folder);
    if (PathHasEntry(t.get(), f.get())) return text;
    std::vector<wchar_t> out(PathAppendCapacity(t.get(), f.get()), 0x7777);
    AppendPathEntry(t.get(), f.get(), out.data());
    return Terminated(out, text);
}

std::wstring Remove(const std::wstring& text, const std::wstring& folder, bool* matched) {
    fuzz::HeapText t(text), f(folder);
    std::vector<wchar_t> out(text.size() + 1, 0x7777);
    *matched = RemovePathEntries(t.get(), f.get(), out.data());
    std::wstring result = Terminated(out, text);
    return *matched ? result : text;  // the value is only rewritten after a match
}

void CheckEntryMatch(const fuzz::Units& units, const std::wstring& folder) {
    // An entry given by its length may hold zeros and has no terminator.
    fuzz::HeapText f(folder);
    std::vector<wchar_t> entry(units.begin(), units.end());
    std::wstring asText(entry.begin(), entry.end());
    bool expected = entry.size() == folder.size() && Matches(asText, folder);
    FUZZ_CHECK(PathEntryMatches(entry.data(), entry.size(), f.get()) == expected, asText, folder);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::wstring> fields = fuzz::Fields(data, size);
    const std::wstring text = fields[0];
    const std::wstring folder = fields.size() > 1 ? fields[1] : L"C:\\Apps\\KAVRO";
    fuzz::HeapText t(text), f(folder);

    const Entries entries = EntriesOf(text);
    FUZZ_CHECK(Walk(t.get()) == entries, text);
    bool present = false, hasEmpty = false;
    for (const std::wstring& e : entries) {
        present = present || Matches(e, folder);
        hasEmpty = hasEmpty || e.empty();
    }
    FUZZ_CHECK(PathHasEntry(t.get(), f.get()) == present, text, folder);

    // Adding keeps every entry as it was, in order, and puts the folder last.
    const std::wstring added = Add(text, folder);
    const Entries afterAdd = EntriesOf(added);
    if (present) {
        FUZZ_CHECK(added == text, text, folder);
    } else {
        FUZZ_CHECK(afterAdd.size() >= entries.size(), text, folder);
        for (size_t i = 0; i < entries.size(); ++i) FUZZ_CHECK(afterAdd[i] == entries[i], text, folder);
    }
    // A folder that can be an entry at all (not empty, no separator in it)
    // is one afterwards, and adding it again changes nothing.
    const bool representable = !folder.empty() && folder.find(L';') == std::wstring::npos;
    if (representable) {
        FUZZ_CHECK(PathHasEntry(fuzz::HeapText(added).get(), f.get()), text, folder);
        FUZZ_CHECK(Add(added, folder) == added, text, folder);
        if (!present) FUZZ_CHECK(afterAdd.size() == entries.size() + 1 && afterAdd.back() == folder, text, folder);
    }

    // Removing drops the matching entries and the empty ones, and nothing else.
    bool matched = false;
    const std::wstring removed = Remove(text, folder, &matched);
    FUZZ_CHECK(matched == present, text, folder);
    if (matched) {
        Entries kept;
        for (const std::wstring& e : entries)
            if (!e.empty() && !Matches(e, folder)) kept.push_back(e);
        std::wstring joined;
        for (const std::wstring& e : kept) joined += (joined.empty() ? L"" : L";") + e;
        FUZZ_CHECK(removed == joined, text, folder);
        bool again = false;
        FUZZ_CHECK(Remove(removed, folder, &again) == removed && !again, text, folder);
    }

    // Without empty entries and without the folder, removing what was added
    // gives back the original entries.
    if (representable && !present && !hasEmpty) {
        bool roundMatched = false;
        const std::wstring back = Remove(added, folder, &roundMatched);
        FUZZ_CHECK(roundMatched && EntriesOf(back) == entries, text, folder);
    }

    // The length-taking match, on raw code units (zeros included) after the fields.
    fuzz::Units units = fuzz::CodeUnits(data, size);
    CheckEntryMatch(fuzz::Units(units.begin() + (units.size() / 2), units.end()), folder);
    CheckEntryMatch(fuzz::Units(folder.begin(), folder.end()), fuzz::AsciiLowerRef(folder));
    return 0;
}
