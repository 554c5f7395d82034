// The folder predicates on given folders. Input fields: the path judged,
// eight refused shell folders, the temporary folder and a program image
// path, after three bytes: the first one's bits mark shell folders that
// "could not be fetched" (null), bit 0 of the second the temporary folder,
// the third drives the letter-case variants.
#include <algorithm>

#include "fuzz_text.h"
#include "remove/safety_logic.h"
#include "windows_path.h"

namespace {

bool IsSep(wchar_t c) {
    return c == L'\\' || c == L'/';
}

struct Judge {
    std::vector<fuzz::HeapText> texts;
    std::vector<const wchar_t*> refused;
    const wchar_t* temp = nullptr;

    Judge(const std::vector<std::wstring>& folders, unsigned nullMask, const std::wstring* tempFolder) {
        texts.reserve(folders.size() + 1);
        for (const std::wstring& f : folders) texts.emplace_back(f);
        for (size_t i = 0; i < folders.size(); ++i) refused.push_back((nullMask >> i) & 1 ? nullptr : texts[i].get());
        if (tempFolder) {
            texts.emplace_back(*tempFolder);
            temp = texts.back().get();
        }
    }
    bool Refuses(const std::wstring& path) const {
        fuzz::HeapText p(path);
        return IsRefusedFolder(p.get(), refused.data(), refused.size(), temp);
    }
};

// path in letter case picked by bits (only ASCII letters change).
std::wstring Recase(const std::wstring& path, uint8_t bits) {
    std::wstring out(path);
    for (size_t i = 0; i < out.size(); ++i) {
        wchar_t c = out[i];
        bool upper = (bits >> (i % 8)) & 1;
        if (upper && c >= L'a' && c <= L'z') out[i] = static_cast<wchar_t>(c - 32);
        if (!upper && c >= L'A' && c <= L'Z') out[i] = static_cast<wchar_t>(c + 32);
    }
    return out;
}

std::wstring WithoutSeparator(const std::wstring& s) {
    return (!s.empty() && IsSep(s.back())) ? s.substr(0, s.size() - 1) : s;
}

// Whether path and a refused folder name one folder: equal ignoring ASCII
// case and one trailing separator, or resolving to the same place.
bool Names(const std::wstring& path, const std::wstring& refused) {
    if (fuzz::AsciiLowerRef(WithoutSeparator(path)) == fuzz::AsciiLowerRef(WithoutSeparator(refused))) return true;
    std::optional<std::wstring> a = fuzz::Resolved(path), b = fuzz::Resolved(refused);
    return a && b && *a == *b;
}

// True when path (resolved) holds the refused folder somewhere beneath it.
bool Holds(const std::wstring& path, const std::wstring& refused) {
    std::optional<std::wstring> a = fuzz::Resolved(path), b = fuzz::Resolved(refused);
    if (!a || !b) return false;
    const std::wstring outer = fuzz::AsciiLowerRef(WithoutSeparator(*a));
    const std::wstring inner = fuzz::AsciiLowerRef(WithoutSeparator(*b));
    return inner.size() > outer.size() + 1 && inner.compare(0, outer.size(), outer) == 0 && IsSep(inner[outer.size()]);
}

// The verdict judged from both sides: what must be refused (too short, a
// refused folder in another case or with one separator; by any other
// spelling too, as Windows resolves it), and what must be allowed (a plain
// drive path naming none of them).
void CheckVerdict(bool refused, const std::wstring& path, const std::vector<std::wstring>& refusedTexts) {
    const std::wstring bare = fuzz::AsciiLowerRef(WithoutSeparator(path));
    bool literal = bare.size() < 4, names = false;
    for (const std::wstring& r : refusedTexts) {
        literal = literal || bare == fuzz::AsciiLowerRef(WithoutSeparator(r));
        names = names || Names(path, r) || Holds(path, r);
    }
    std::optional<std::wstring> where = fuzz::Resolved(path);
    names = names || literal || (where && where->size() == 3);
    if (literal) FUZZ_CHECK(refused, path);
    FUZZ_HOLDS("location-alias", !names || refused, path);
    if (!names && fuzz::IsPlainDrivePath(path)) FUZZ_CHECK(!refused, path);
}

// The resolution the predicates compare through: whole or refused within
// its capacity, settled (resolving it again changes nothing), and for a
// plain drive path the path itself less its trailing separator.
void CheckResolution(const std::wstring& path, size_t capacity) {
    const fuzz::HeapText p(path);
    std::vector<wchar_t> out(capacity + 1, 0x7777);
    const bool ok = ResolveDrivePath(p.get(), out.data(), capacity);
    FUZZ_CHECK(out[capacity] == 0x7777, path);
    if (capacity == 0) return;
    if (!ok) {
        FUZZ_CHECK(out[0] == 0, path);
        return;
    }
    size_t length = 0;
    while (length < capacity && out[length]) ++length;
    FUZZ_CHECK(length < capacity, path);
    const std::wstring resolved(out.data(), length);
    // A last name ending in a blank or period comes out without the
    // separator that kept it ("C:\a \" gives "C:\a "); put back, the
    // spelling resolves to itself.
    const bool trimmable = resolved.size() > 3 && (resolved.back() == L' ' || resolved.back() == L'.');
    const std::wstring respelled = resolved + (trimmable ? L"\\" : L"");
    std::vector<wchar_t> again(respelled.size() + 1);
    FUZZ_CHECK(ResolveDrivePath(fuzz::HeapText(respelled).get(), again.data(), again.size()) &&
                   std::wstring(again.data()) == resolved,
               path, resolved);
    if (fuzz::IsPlainDrivePath(path))
        FUZZ_CHECK(fuzz::AsciiLowerRef(resolved) == *fuzz::Resolved(path), path, resolved);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    const unsigned nullMask = data[0];
    const bool tempMissing = data[1] & 1;
    const uint8_t caseBits = data[2];
    std::vector<std::wstring> fields = fuzz::Fields(data + 3, size - 3);
    fields.resize(std::max<size_t>(fields.size(), 11));
    // Folders as the callers hold them, in buffers of 260 characters.
    for (std::wstring& f : fields)
        if (f.size() > 259) f.resize(259);
    const std::wstring path = fields[0];
    const std::vector<std::wstring> folders(fields.begin() + 1, fields.begin() + 9);
    const std::wstring tempText = fields[9];
    const std::wstring image = fields[10];
    const std::wstring* temp = tempMissing ? nullptr : &tempText;
    const Judge judge(folders, nullMask, temp);

    // Stable, and no input is touched.
    const bool verdict = judge.Refuses(path);
    FUZZ_CHECK(judge.Refuses(path) == verdict, path);
    for (size_t i = 0; i < folders.size(); ++i)
        FUZZ_CHECK(std::wstring(judge.texts[i].get()) == folders[i], folders[i]);
    FUZZ_CHECK(IsRefusedFolder(nullptr, judge.refused.data(), judge.refused.size(), judge.temp), path);

    // Too short to be an installation folder: a drive, a drive root.
    if (WithoutSeparator(path).size() < 4) FUZZ_CHECK(verdict, path);

    // One trailing separator, '\' or '/', never changes the verdict. Except
    // after a blank or a period: Windows drops those at the end of a path
    // only, so "C:\Windows " is C:\Windows and "C:\Windows \" another folder.
    if (path.empty() || (!IsSep(path.back()) && path.back() != L' ' && path.back() != L'.')) {
        FUZZ_CHECK(judge.Refuses(path + L"\\") == verdict, path);
        FUZZ_CHECK(judge.Refuses(path + L"/") == verdict, path);
    }

    // Each refused folder, and the temporary folder, is refused in any ASCII
    // case, with or without one trailing separator.
    std::vector<std::wstring> refusedTexts;
    for (size_t i = 0; i < folders.size(); ++i)
        if (judge.refused[i]) refusedTexts.push_back(folders[i]);
    if (temp && !temp->empty()) refusedTexts.push_back(*temp);
    for (const std::wstring& r : refusedTexts) {
        FUZZ_CHECK(judge.Refuses(Recase(r, caseBits)), r);
        const std::wstring bare = WithoutSeparator(r);
        if (!bare.empty() && IsSep(bare.back())) continue;  // shell folders come with one separator at most
        for (const std::wstring& v : {bare, bare + L"\\", bare + L"/"}) {
            FUZZ_CHECK(judge.Refuses(Recase(v, caseBits)), v, r);
        }
        // Other spellings of it that Windows resolves to the same folder.
        if (fuzz::Resolved(r)) {
            std::wstring slashed = bare;
            size_t at = slashed.find(L'\\', 3 + caseBits % 8);
            if (at != std::wstring::npos) slashed[at] = L'/';
            for (const std::wstring& alias :
                 {bare + L"\\\\", bare + L".", bare + L"\\.", bare + L"\\x\\..", L"\\\\?\\" + bare, slashed}) {
                if (alias.size() <= 259) CheckVerdict(judge.Refuses(alias), alias, refusedTexts);
            }
        }
        // Anything equal to it ignoring ASCII case and one separator is refused.
        if (fuzz::AsciiLowerRef(WithoutSeparator(path)) == fuzz::AsciiLowerRef(bare)) FUZZ_CHECK(verdict, path, r);
    }
    // And nothing else: a plain drive path naming none of them may go, and
    // so may a near miss, one bit away from a refused folder (bit 5 is the
    // ASCII case, and also '\' against '|').
    CheckVerdict(verdict, path, refusedTexts);
    for (size_t i = 0; i < refusedTexts.size(); ++i) {
        std::wstring miss = refusedTexts[i];
        if (miss.empty()) continue;
        wchar_t& c = miss[(caseBits + i) % miss.size()];
        c ^= static_cast<wchar_t>(1u << ((caseBits >> 4) + i) % 16);
        if (c == 0) continue;  // a zero would end the text early
        CheckVerdict(judge.Refuses(miss), miss, refusedTexts);
    }

    // More refused folders never free a refused path; their order does not matter.
    std::vector<const wchar_t*> reversed(judge.refused.rbegin(), judge.refused.rend());
    FUZZ_CHECK(IsRefusedFolder(fuzz::HeapText(path).get(), reversed.data(), reversed.size(), judge.temp) == verdict,
               path);
    if (verdict) {
        std::vector<const wchar_t*> fewerNulls(judge.refused);
        for (size_t i = 0; i < fewerNulls.size(); ++i) fewerNulls[i] = judge.texts[i].get();
        FUZZ_CHECK(IsRefusedFolder(fuzz::HeapText(path).get(), fewerNulls.data(), fewerNulls.size(), judge.temp), path);
    }

    CheckResolution(path, 260);
    CheckResolution(path, caseBits % 64);

    // A folder that may be installed into names its own drive or share
    // without a device prefix, so that no current folder spells it, and as
    // Windows resolves it is neither a drive root nor at or under the
    // Windows folder (the sixth shell folder here), in any ASCII case.
    const fuzz::HeapText windows(folders[5]);
    if (!IsNeverInstalledInto(fuzz::HeapText(Recase(path, caseBits)).get(), windows.get())) {
        const fuzz::HeapText plain(path);
        FUZZ_CHECK(IsFullyQualifiedPath(plain.get()) && WithoutDevicePrefix(plain.get()) == plain.get(), path);
        std::optional<std::wstring> where = fuzz::Resolved(path), system = fuzz::Resolved(folders[5]);
        if (where) FUZZ_CHECK(where->size() > 3, path);
        if (where && system && system->size() > 3) {  // a Windows folder is never a root
            const std::wstring w = WithoutSeparator(*system);
            FUZZ_CHECK(
                !(where->compare(0, w.size(), w) == 0 && (where->size() == w.size() || IsSep((*where)[w.size()]))),
                path, folders[5]);
        }
    }

    // IsSameFolder: reflexive, symmetric, blind to ASCII case.
    const fuzz::HeapText p(path), q(folders[0]), pc(Recase(path, caseBits));
    FUZZ_CHECK(IsSameFolder(p.get(), p.get()) && IsSameFolder(p.get(), pc.get()), path);
    FUZZ_CHECK(IsSameFolder(p.get(), q.get()) == IsSameFolder(q.get(), p.get()), path, folders[0]);

    // At or under a root: the root itself and everything below a separator;
    // never a sibling whose name only begins like the root.
    const fuzz::HeapText r0(folders[0]), r1(folders[1]);
    const wchar_t* roots[2] = {r0.get(), r1.get()};
    const bool under = IsFolderAtOrUnder(p.get(), roots, 2);
    bool expectedUnder = false;
    for (const std::wstring& root : {folders[0], folders[1]}) {
        if (root.empty() || path.size() < root.size()) continue;
        if (fuzz::AsciiLowerRef(path.substr(0, root.size())) != fuzz::AsciiLowerRef(root)) continue;
        expectedUnder = expectedUnder || path.size() == root.size() || IsSep(path[root.size()]);
    }
    FUZZ_CHECK(under == expectedUnder, path, folders[0]);
    if (!folders[0].empty()) {
        for (const std::wstring& below : {folders[0], folders[0] + L"\\" + image, folders[0] + L"/" + image})
            FUZZ_CHECK(IsFolderAtOrUnder(fuzz::HeapText(Recase(below, caseBits)).get(), roots, 2), below);
    }

    // A program inside the folder: below it after a separator, nothing else.
    const size_t n = FolderLengthWithoutSeparator(q.get());
    FUZZ_CHECK(n == WithoutSeparator(folders[0]).size(), folders[0]);
    const fuzz::HeapText img(image);
    bool inside = IsPathInsideFolder(img.get(), q.get(), n);
    bool expectedInside = image.size() > n &&
                          fuzz::AsciiLowerRef(image.substr(0, n)) == fuzz::AsciiLowerRef(folders[0].substr(0, n)) &&
                          IsSep(image[n]);
    FUZZ_CHECK(inside == expectedInside, image, folders[0]);
    const std::wstring planted = WithoutSeparator(folders[0]) + L"\\" + image;
    FUZZ_CHECK(IsPathInsideFolder(fuzz::HeapText(planted).get(), q.get(), n), planted, folders[0]);
    return 0;
}
