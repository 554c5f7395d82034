#include "app/private_folder_logic.h"

#include "app/folder_path.h"
#include "app/text.h"

// value in exactly digits hexadecimal digits, lower case.
static void HexText(unsigned long long value, int digits, wchar_t* out) {
    static const wchar_t HEX[] = L"0123456789abcdef";
    for (int i = digits - 1; i >= 0; --i) {
        out[i] = HEX[value & 0xF];
        value >>= 4;
    }
    out[digits] = 0;
}

bool PrivateFolderPath(const wchar_t* tempFolder, unsigned long processId, unsigned long long unique, wchar_t* out,
                       size_t capacity) {
    if (capacity > 0) out[0] = 0;
    size_t length = FolderLengthWithoutSeparator(tempFolder);
    if (length == 0) return false;
    const wchar_t* separator = length == TextLength(tempFolder) ? L"\\" : L"";
    wchar_t process[9];
    wchar_t rest[17];
    HexText(processId & 0xFFFFFFFFul, 8, process);
    HexText(unique, 16, rest);
    return BuildText(out, capacity, {tempFolder, separator, L"kavro-", process, L"-", rest});
}

const wchar_t* PrivateFolderSecurity(bool elevated) {
    // D: the access list; P: protected (nothing inherited from above);
    // OICI: inherited by files and folders inside; FA: full control.
    return elevated ? L"D:P(A;OICI;FA;;;BA)(A;OICI;FA;;;SY)" : nullptr;
}
