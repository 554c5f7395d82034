// The folder picker's suffix rule. Input: the picked path (first field, as
// the picker returns it into 260 characters) and, from its first byte, a
// second, smaller or larger capacity for the same rule.
#include "app/strings.h"
#include "fuzz_text.h"
#include "wizard/folder_name.h"

namespace {

const std::wstring kSuffix = std::wstring(L"\\") + PRODUCT_NAME;

bool EndsWithProductFolder(const std::wstring& s) {
    return s.size() >= kSuffix.size() &&
           fuzz::AsciiLowerRef(s.substr(s.size() - kSuffix.size())) == fuzz::AsciiLowerRef(kSuffix);
}

std::wstring Terminated(const std::vector<wchar_t>& buffer, size_t capacity, const std::wstring& path) {
    for (size_t i = 0; i < capacity; ++i)
        if (buffer[i] == 0) return std::wstring(buffer.data(), i);
    fuzz::Fail("result terminated within the capacity", path);
}

void Check(const std::wstring& path, size_t capacity) {
    if (path.size() + 1 > capacity) return;             // the caller's buffer holds the path
    std::vector<wchar_t> buffer(capacity + 1, 0x7777);  // one guard unit past the capacity
    for (size_t i = 0; i < path.size(); ++i) buffer[i] = path[i];
    buffer[path.size()] = 0;
    const std::vector<wchar_t> before(buffer);

    bool ok = AppendProductFolder(buffer.data(), capacity);
    FUZZ_CHECK(buffer[capacity] == 0x7777, path);
    const std::wstring expected = EndsWithProductFolder(path)               ? path
                                  : (!path.empty() && path.back() == L'\\') ? path + PRODUCT_NAME
                                                                            : path + kSuffix;
    FUZZ_CHECK(ok == (expected.size() + 1 <= capacity), path);
    if (!ok) {
        // Refused: the picked path is left exactly as it was, never used bare.
        FUZZ_CHECK(buffer == before, path);
        return;
    }
    const std::wstring result = Terminated(buffer, capacity, path);
    FUZZ_CHECK(result == expected, path, result);
    FUZZ_CHECK(EndsWithProductFolder(result), path, result);
    FUZZ_CHECK(result.compare(0, path.size(), path) == 0, path, result);
    FUZZ_CHECK(capacity != 260 || result.size() <= 259, path, result);
    // Once it ends in the product folder, the rule leaves it alone.
    std::vector<wchar_t> again(buffer);
    FUZZ_CHECK(AppendProductFolder(again.data(), capacity) && again == buffer, path, result);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::wstring path = fuzz::Fields(data, size)[0];
    if (path.size() > 259) path.resize(259);
    Check(path, 260);
    Check(path, path.size() + 1 + (size > 0 ? data[0] % 8 : 0));
    return 0;
}
