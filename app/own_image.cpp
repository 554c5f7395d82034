#include "app/own_image.h"

#include "app/image_headers.h"
#include "app/text.h"

static HANDLE g_ownImage = INVALID_HANDLE_VALUE;

// The longest path the system's wide calls take, terminator included.
static const DWORD LONGEST_PATH = 32768;

// Reads size bytes at offset; false unless all of them came.
static bool ReadAt(HANDLE file, unsigned long long offset, void* buffer, DWORD size) {
    OVERLAPPED at = {};
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    DWORD read = 0;
    return ReadFile(file, buffer, size, &read, &at) && read == size;
}

// True when the file's headers are those this process was loaded from.
static bool IsLoadedImage(HANDLE file) {
    const auto* loaded = reinterpret_cast<const unsigned char*>(GetModuleHandleW(nullptr));
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(loaded);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(loaded + dos->e_lfanew);
    DWORD size = nt->OptionalHeader.SizeOfHeaders;
    if (size == 0 || size > 0x10000) return false;
    auto* bytes = static_cast<unsigned char*>(HeapAlloc(GetProcessHeap(), 0, size));
    bool same = bytes && ReadAt(file, 0, bytes, size) && SameImageHeaders(bytes, loaded, size);
    if (bytes) HeapFree(GetProcessHeap(), 0, bytes);
    return same;
}

// This program's own path, spelled so that a file call opens it at any
// length: a download folder may be deeper than 260 characters. False when
// it cannot be had whole.
static bool OwnLongFormPath(wchar_t* out, DWORD capacity) {
    auto* self = static_cast<wchar_t*>(HeapAlloc(GetProcessHeap(), 0, LONGEST_PATH * sizeof(wchar_t)));
    if (!self) return false;
    DWORD length = GetModuleFileNameW(nullptr, self, LONGEST_PATH);
    bool ok = length > 0 && length < LONGEST_PATH;  // a full buffer means the path was cut
    if (ok && length >= PATH_CAPACITY && self[0] == L'\\' && self[1] == L'\\' && self[2] != L'?')
        ok = BuildText(out, capacity, {L"\\\\?\\UNC\\", self + 2});
    else if (ok && length >= PATH_CAPACITY && self[0] != L'\\') ok = BuildText(out, capacity, {L"\\\\?\\", self});
    else if (ok) ok = BuildText(out, capacity, {self});
    HeapFree(GetProcessHeap(), 0, self);
    return ok;
}

void HoldOwnImage() {
    if (OwnImageHeld()) return;
    auto* self = static_cast<wchar_t*>(HeapAlloc(GetProcessHeap(), 0, (LONGEST_PATH + 8) * sizeof(wchar_t)));
    if (!self) return;
    if (OwnLongFormPath(self, LONGEST_PATH + 8)) {
        HANDLE file =
            CreateFileW(self, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE && IsLoadedImage(file)) g_ownImage = file;
        else if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    }
    HeapFree(GetProcessHeap(), 0, self);
}

bool OwnImageHeld() {
    return g_ownImage != INVALID_HANDLE_VALUE;
}

unsigned long long OwnImageSize() {
    LARGE_INTEGER size;
    if (!OwnImageHeld() || !GetFileSizeEx(g_ownImage, &size)) return 0;
    return static_cast<unsigned long long>(size.QuadPart);
}

// Copies the held file from its start into file; false unless all of it went.
static bool CopyInto(HANDLE file) {
    const DWORD CHUNK = 64 * 1024;
    auto* buffer = static_cast<unsigned char*>(HeapAlloc(GetProcessHeap(), 0, CHUNK));
    if (!buffer) return false;
    unsigned long long size = OwnImageSize(), offset = 0;
    bool ok = size > 0;
    while (ok && offset < size) {
        DWORD part = size - offset < CHUNK ? static_cast<DWORD>(size - offset) : CHUNK;
        DWORD written = 0;
        ok = ReadAt(g_ownImage, offset, buffer, part) && WriteFile(file, buffer, part, &written, nullptr) &&
             written == part;
        offset += part;
    }
    HeapFree(GetProcessHeap(), 0, buffer);
    return ok && FlushFileBuffers(file);
}

bool CopyOwnImage(const wchar_t* destination) {
    if (!OwnImageHeld()) return false;
    HANDLE file =
        CreateFileW(destination, GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    bool copied = CopyInto(file);
    if (!copied) {
        // A cut program would not start: the copy goes, by this handle.
        FILE_DISPOSITION_INFO dispose = {TRUE};
        SetFileInformationByHandle(file, FileDispositionInfo, &dispose, sizeof dispose);
    }
    CloseHandle(file);
    return copied;
}
