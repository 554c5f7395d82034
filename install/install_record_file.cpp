/*
 * Carries install records between memory, as UTF-16, and the record file in an installation's
 * folder, as UTF-8. Writing lists the package's entries and the installation's own files, formats
 * them and hands the bytes to WriteWholeFile. Loading reads and decodes the whole file and lets
 * ParseInstallRecord cut it up, while LegacyInstallRecord builds a record from the same list
 * without reading anything. A loaded record owns up to two heap blocks, which FreeInstallRecord
 * releases together.
 */
#include "install/install_record_file.h"

#include <windows.h>

#include "app/folder_path.h"
#include "app/strings.h"
#include "app/text.h"
#include "install/package_contents.h"

// No record of ours comes near this; a larger file is not one.
static const DWORD MAX_RECORD_BYTES = 4u << 20;

static void* Allocate(size_t bytes) {
    return HeapAlloc(GetProcessHeap(), 0, bytes);
}

static void Free(void* block) {
    if (block) HeapFree(GetProcessHeap(), 0, block);
}

// The package's entries and the installation's own files, into a new block.
static RecordEntry* InstallationEntries(size_t* count) {
    // Only pointers are copied out of this array, so the entries stay valid after it is gone. The
    // block itself is the caller's to free.
    const wchar_t* const markers[] = {UNINSTALLER_FILE_NAME, LANGUAGE_FILE_NAME, RECORD_FILE_NAME};
    const size_t markerCount = sizeof markers / sizeof markers[0];
    auto* entries = static_cast<RecordEntry*>(Allocate((PACKAGE_ENTRY_COUNT + markerCount) * sizeof(RecordEntry)));
    if (!entries) return nullptr;
    size_t n = 0;
    for (size_t i = 0; i < PACKAGE_ENTRY_COUNT; ++i) entries[n++] = PACKAGE_ENTRIES[i];
    for (const wchar_t* marker : markers) entries[n++] = {RECORD_FILE, marker};
    *count = n;
    return entries;
}

static bool RecordFilePath(const wchar_t* folder, wchar_t (&path)[PATH_CAPACITY]) {
    return BuildText(path, {folder, L"\\", RECORD_FILE_NAME});
}

bool WriteInstallRecord(const wchar_t* folder, bool folderCreated, RecordPathHive pathHive, const FileCalls& calls) {
    wchar_t path[PATH_CAPACITY];
    if (!RecordFilePath(folder, path)) return false;
    size_t count = 0;
    RecordEntry* entries = InstallationEntries(&count);
    if (!entries) return false;
    bool ok = false;
    // The first pass only measures, terminator included. A 0 means that some path is not
    // recordable, and then nothing is written.
    size_t capacity = FormatInstallRecord(folderCreated, pathHive, entries, count, nullptr, 0);
    auto* text = capacity ? static_cast<wchar_t*>(Allocate(capacity * sizeof(wchar_t))) : nullptr;
    if (text && FormatInstallRecord(folderCreated, pathHive, entries, count, text, capacity)) {
        // A length of -1 makes the byte count include the terminator, which is left out of the
        // file by bytes - 1 below. WC_ERR_INVALID_CHARS makes an unpaired surrogate fail instead
        // of being replaced, which would record a different name.
        int bytes = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, -1, nullptr, 0, nullptr, nullptr);
        char* utf8 = bytes > 1 ? static_cast<char*>(Allocate(static_cast<size_t>(bytes))) : nullptr;
        if (utf8 &&
            WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, -1, utf8, bytes, nullptr, nullptr) == bytes)
            ok = WriteWholeFile(path, utf8, static_cast<DWORD>(bytes - 1), calls);
        Free(utf8);
    }
    Free(text);
    Free(entries);
    return ok;
}

// The file's UTF-8 bytes as UTF-16 text in a new block, or null.
static wchar_t* ReadRecordText(const wchar_t* path) {
    // Sharing for reading only makes the open fail while another handle may write to the file, and
    // keeps new writers out until the handle is closed.
    HANDLE file =
        CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return nullptr;
    LARGE_INTEGER size = {};
    char* bytes = nullptr;
    DWORD read = 0;
    // The upper bound also keeps the size within the DWORD and the int that the calls below take.
    if (GetFileSizeEx(file, &size) && size.QuadPart > 0 && size.QuadPart <= MAX_RECORD_BYTES) {
        bytes = static_cast<char*>(Allocate(static_cast<size_t>(size.QuadPart)));
        if (bytes && (!ReadFile(file, bytes, static_cast<DWORD>(size.QuadPart), &read, nullptr) ||
                      read != static_cast<DWORD>(size.QuadPart))) {
            Free(bytes);
            bytes = nullptr;
        }
    }
    CloseHandle(file);
    if (!bytes) return nullptr;
    int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bytes, static_cast<int>(read), nullptr, 0);
    // With an explicit byte count the conversion adds no terminator, so one more character is
    // allocated and set by hand.
    auto* text = n > 0 ? static_cast<wchar_t*>(Allocate((static_cast<size_t>(n) + 1) * sizeof(wchar_t))) : nullptr;
    if (text && MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bytes, static_cast<int>(read), text, n) == n) {
        text[n] = 0;
    } else {
        Free(text);
        text = nullptr;
    }
    Free(bytes);
    return text;
}

bool LoadInstallRecord(const wchar_t* folder, LoadedRecord* out) {
    *out = {};
    wchar_t path[PATH_CAPACITY];
    if (!RecordFilePath(folder, path)) return false;
    wchar_t* text = ReadRecordText(path);
    if (!text) return false;
    size_t capacity = RecordLineCount(text);
    auto* entries = static_cast<RecordEntry*>(Allocate(capacity * sizeof(RecordEntry)));
    // Parsing can fail after filling part of the record with pointers into both blocks, so out is
    // cleared once they are freed.
    if (!entries || !ParseInstallRecord(text, entries, capacity, &out->record)) {
        Free(entries);
        Free(text);
        *out = {};
        return false;
    }
    // The entries' paths point into text, so both blocks have to live until FreeInstallRecord.
    out->text = text;
    out->entries = entries;
    return true;
}

bool LegacyInstallRecord(LoadedRecord* out) {
    *out = {};
    size_t count = 0;
    RecordEntry* entries = InstallationEntries(&count);
    if (!entries) return false;
    out->entries = entries;
    // ReadHeader accepts no version below 1, so 0 tells this record from one read out of a file.
    // text stays null, as no path here points into a loaded text.
    out->record.version = 0;
    out->record.folderCreated = true;
    out->record.pathHive = RECORD_PATH_UNKNOWN;
    out->record.entries = entries;
    out->record.count = count;
    return true;
}

// Clearing the record makes a second call harmless, because Free passes over null.
void FreeInstallRecord(LoadedRecord* record) {
    Free(record->entries);
    Free(record->text);
    *record = {};
}
