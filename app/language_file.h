// The current language: the wizard's texts in it, and the language file an
// installation keeps it in.
#pragma once

#include "app/file_write.h"
#include "app/strings.h"

// The wizard's UI text of id in the current language.
const wchar_t* UiText(StringId id);
// g_state.model.resultText, the text a worker or the page flow leaves for the
// page that reports how things went, set to UiText(id). Bounded to the
// field; every such text fits.
void SetResultText(StringId id);

// install-lang.txt in the installation folder; false when it was not written whole.
bool WriteLanguageFile(const wchar_t* folder, int language, const FileCalls& calls = SystemFileCalls());
// Returns false when the file cannot be opened (language is then untouched).
bool ReadLanguageFile(const wchar_t* folder, int* language);
