// The language file: its bytes as read (at most 15 into a zeroed buffer) give
// Polish exactly when the first two are P/p and L/l; and the file's path
// built from an installation folder is whole or refused, never cut.
#include <cstring>

#include "app/strings.h"
#include "fuzz_text.h"

namespace {

void CheckBytes(const uint8_t* data, size_t size) {
    // The exact bytes, in a block of their own size.
    std::vector<unsigned char> exact(data, data + size);
    bool polish = size >= 2 && (data[0] == 'P' || data[0] == 'p') && (data[1] == 'L' || data[1] == 'l');
    std::wstring shown(data, data + (size < 16 ? size : 16));
    FUZZ_CHECK(LanguageFromFileBytes(exact.data(), exact.size()) == (polish ? LANGUAGE_POLISH : LANGUAGE_ENGLISH),
               shown);
    // What the reader hands over: one read of at most 15 bytes.
    unsigned char buffer[16] = {};
    size_t read = size < 15 ? size : 15;
    std::memcpy(buffer, data, read);
    FUZZ_CHECK(LanguageFromFileBytes(buffer, read) == LanguageFromFileBytes(exact.data(), exact.size()), shown);
    FUZZ_CHECK(LanguageFromFileBytes(nullptr, 0) == LANGUAGE_ENGLISH, shown);
}

void CheckPath(const std::wstring& folder, size_t capacity) {
    fuzz::HeapText in(folder);
    const std::wstring expected = folder + L"\\install-lang.txt";
    std::vector<wchar_t> out(capacity + 1, 0x7777);  // one guard unit past the capacity
    bool ok = LanguageFilePath(in.get(), out.data(), capacity);
    FUZZ_CHECK(ok == (expected.size() + 1 <= capacity), folder);
    FUZZ_CHECK(out[capacity] == 0x7777, folder);
    if (capacity == 0) return;
    if (ok) FUZZ_CHECK(std::wstring(out.data()) == expected, folder);
    else FUZZ_CHECK(out[0] == 0, folder);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CheckBytes(data, size);
    std::wstring folder = fuzz::Fields(data, size)[0];
    CheckPath(folder, 260);
    CheckPath(folder, size > 0 ? data[0] + size % 64 : 0);
    // Any language value reads a column of the table; only 1 reads Polish,
    // and an English-only row reads English in it too.
    int language =
        size >= 4 ? static_cast<int>(data[0] | data[1] << 8 | data[2] << 16 | static_cast<unsigned>(data[3]) << 24) : 0;
    for (int id = 0; id < STRING_COUNT; ++id) {
        const wchar_t* text = UiTextFor(static_cast<StringId>(id), language);
        const wchar_t* polish = UiStrings[id][LANGUAGE_POLISH];
        FUZZ_CHECK(text == (language == 1 && polish ? polish : UiStrings[id][LANGUAGE_ENGLISH]), folder);
    }
    return 0;
}
