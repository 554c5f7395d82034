/*
 * Looks up texts in the language held in g_state.model, and keeps an installation's language in a
 * small file as a UTF-8 code. Writing turns the language number into its code; reading leaves the
 * way back to LanguageFromFileBytes.
 */
#include <windows.h>

#include "app/language_file.h"
#include "app/state.h"
#include "app/strings.h"
#include "app/text.h"

const wchar_t* UiText(StringId id) {
    return UiTextFor(id, g_state.model.language);
}

void SetResultText(StringId id) {
    BuildText(g_state.model.resultText, {UiText(id)});
}

bool WriteLanguageFile(const wchar_t* folder, int language, const FileCalls& calls) {
    if (language != LANGUAGE_ENGLISH && language != LANGUAGE_POLISH) return false;
    const wchar_t* code = UiTextFor(STR_LANGUAGE_CODE, language);
    if (!code[0]) return false;
    wchar_t path[PATH_CAPACITY];
    if (!LanguageFilePath(folder, path)) return false;
    char bytes[16];
    int n = WideCharToMultiByte(CP_UTF8, 0, code, -1, bytes, sizeof bytes, nullptr, nullptr);
    // The length -1 makes the conversion include the terminator, so n > 1 means at least one byte
    // of text and n - 1 keeps the zero out of the file. A failed conversion gives 0.
    return n > 1 && WriteWholeFile(path, bytes, static_cast<DWORD>(n - 1), calls);
}

bool ReadLanguageFile(const wchar_t* folder, int* language) {
    wchar_t path[PATH_CAPACITY];
    if (!LanguageFilePath(folder, path)) return false;
    HANDLE file =
        CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    unsigned char bytes[16] = {};
    DWORD read = 0;
    // A failed read counts as an empty file: language is still set and the result is still true.
    if (!ReadFile(file, bytes, 15, &read, nullptr)) read = 0;
    CloseHandle(file);
    *language = LanguageFromFileBytes(bytes, read);
    return true;
}
