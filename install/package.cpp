#include "install/package.h"

#include <shldisp.h>
#include <shlobj.h>

#include "app/private_folder.h"
#include "app/state.h"
#include "app/text.h"
#include "install/descramble.h"
#include "install/extraction_check.h"

const wchar_t PACKAGE_FILE_NAME[] = L"KavroSetup.zip";

// Descrambles the resource into file a piece at a time, through one buffer
// of at most PACKAGE_PIECE_BYTES (resource memory is read-only).
static bool WriteDescrambled(HANDLE file, const unsigned char* resource, DWORD size) {
    DWORD pieceBytes = size < PACKAGE_PIECE_BYTES ? size : PACKAGE_PIECE_BYTES;
    unsigned char* piece = static_cast<unsigned char*>(HeapAlloc(GetProcessHeap(), 0, pieceBytes));
    if (!piece) return false;
    DescrambleStream stream = DescrambleStreamWithSeed(PACKAGE_SEED);
    bool ok = true;
    for (DWORD done = 0; ok && done < size;) {
        DWORD length = size - done < pieceBytes ? size - done : pieceBytes;
        CopyMemory(piece, resource + done, length);
        DescrambleNext(&stream, piece, length);
        DWORD written = 0;
        ok = WriteFile(file, piece, length, &written, nullptr) && written == length;
        done += length;
    }
    HeapFree(GetProcessHeap(), 0, piece);
    return ok;
}

bool WritePackageFile(PackageArchive* package) {
    *package = {};
    HINSTANCE module = g_state.ui.instance;
    HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(PACKAGE_RESOURCE_ID), MAKEINTRESOURCEW(10));  // RT_RCDATA
    if (!found) return false;
    HGLOBAL loaded = LoadResource(module, found);
    DWORD size = SizeofResource(module, found);
    const void* resource = loaded ? LockResource(loaded) : nullptr;
    if (!resource || size == 0) return false;

    if (!CreatePrivateFolder(package->folder)) return false;
    HANDLE file =
        CreatePrivateFile(package->folder, PACKAGE_FILE_NAME, GENERIC_WRITE, 0, FILE_ATTRIBUTE_NORMAL, package->path);
    bool ok = file != INVALID_HANDLE_VALUE && WriteDescrambled(file, static_cast<const unsigned char*>(resource), size);
    // Held from now on for reading only, as the Shell reads it.
    if (ok) {
        package->held = HoldForReading(file, package->path);
        ok = package->held != INVALID_HANDLE_VALUE;
        if (!ok) package->held = nullptr;
    } else if (file != INVALID_HANDLE_VALUE) {
        CloseHandle(file);
    }
    if (!ok) RemovePackageFile(package);
    return ok;
}

void RemovePackageFile(PackageArchive* package) {
    if (package->held) CloseHandle(package->held);
    if (package->folder[0]) RemovePrivateFolder(package->folder);
    *package = {};
}

static bool EnsureFolder(const wchar_t* folder) {
    if (SHCreateDirectoryExW(nullptr, folder, nullptr) == ERROR_SUCCESS) return true;
    DWORD error = GetLastError();
    if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS) return true;
    DWORD attributes = GetFileAttributesW(folder);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Gives the caller a reference to release, or null when the path cannot be bound. The Shell
// expects a BSTR, which carries its length in front of the text, so a plain wide string will not
// do as the argument.
static Folder* NameSpaceOf(IShellDispatch* shell, const wchar_t* path) {
    VARIANT where;
    VariantInit(&where);
    where.vt = VT_BSTR;
    where.bstrVal = SysAllocString(path);
    Folder* folder = nullptr;
    if (where.bstrVal) {
        if (FAILED(shell->NameSpace(where, &folder))) folder = nullptr;
        SysFreeString(where.bstrVal);
    }
    return folder;
}

// One top-level entry of the archive: where it must appear, and its size.
struct ExpectedEntry {
    wchar_t destinationPath[PATH_CAPACITY];
    uint32_t size;
};

// Fills expected[0..count) from the archive's root items; false when an item
// or its path cannot be read or the destination path would not fit.
static bool ReadExpectedEntries(FolderItems* items, long count, const wchar_t* destinationFolder,
                                ExpectedEntry* expected) {
    for (long i = 0; i < count; ++i) {
        VARIANT index;
        VariantInit(&index);
        index.vt = VT_I4;
        index.lVal = i;
        FolderItem* item = nullptr;
        if (FAILED(items->Item(index, &item)) || !item) return false;
        BSTR path = nullptr;
        LONG size = 0;
        bool ok = SUCCEEDED(item->get_Path(&path)) && path && SUCCEEDED(item->get_Size(&size));
        wchar_t name[PATH_CAPACITY];
        ok = ok && TopLevelName(path, name) && BuildText(expected[i].destinationPath, {destinationFolder, L"\\", name});
        expected[i].size = static_cast<uint32_t>(size);
        if (path) SysFreeString(path);
        item->Release();
        // Tested only after the string and the item are released, so an unreadable item leaks
        // neither.
        if (!ok) return false;
    }
    return true;
}

// Starts over at the first entry on each call and stops at the first one not there yet; a missing
// path reaches TopLevelEntryArrived as a zeroed entry.
static bool AllEntriesArrived(const ExpectedEntry* expected, long count) {
    for (long i = 0; i < count; ++i) {
        WIN32_FILE_ATTRIBUTE_DATA data;
        DestinationEntry found = {};
        if (GetFileAttributesExW(expected[i].destinationPath, GetFileExInfoStandard, &data)) {
            found.exists = true;
            found.isDirectory = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
            found.size = (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
        }
        if (!TopLevelEntryArrived(found, expected[i].size)) return false;
    }
    return true;
}

bool ExtractPackage(const wchar_t* zipPath, const wchar_t* destinationFolder) {
    if (!EnsureFolder(destinationFolder)) return false;

    IShellDispatch* shell = nullptr;
    if (FAILED(CoCreateInstance(CLSID_Shell, nullptr, CLSCTX_INPROC_SERVER, IID_IShellDispatch,
                                reinterpret_cast<void**>(&shell))) ||
        !shell)
        return false;

    // From here one exit serves success and failure: each pointer below starts null and is
    // released at the end only if it was obtained.
    bool result = false;
    Folder* destination = NameSpaceOf(shell, destinationFolder);
    Folder* archive = NameSpaceOf(shell, zipPath);
    FolderItems* rootItems = nullptr;
    ExpectedEntry* expected = nullptr;
    long sourceCount = 0;
    if (destination && archive && SUCCEEDED(archive->Items(&rootItems)) && rootItems) {
        // An archive whose root lists nothing would count as extracted at
        // once, leaving an installation without files.
        if (SUCCEEDED(rootItems->get_Count(&sourceCount)) && sourceCount > 0)
            expected = static_cast<ExpectedEntry*>(HeapAlloc(GetProcessHeap(), 0, sizeof(ExpectedEntry) * sourceCount));
    }
    if (expected && ReadExpectedEntries(rootItems, sourceCount, destinationFolder, expected)) {
        VARIANT what, options;
        VariantInit(&what);
        VariantInit(&options);
        what.vt = VT_DISPATCH;
        what.pdispVal = rootItems;
        options.vt = VT_I4;
        // FOF_SILENT | FOF_NOCONFIRMATION | FOF_NOCONFIRMMKDIR | FOF_NOERRORUI
        options.lVal = 0x0004 | 0x0010 | 0x0200 | 0x0400;
        if (SUCCEEDED(destination->CopyHere(what, options))) {
            // The copy goes on in the background; nothing says when it ends.
            for (int poll = 0; poll < 1200; ++poll) {
                // 1200 rounds of 100 ms make the limit of 120 s, plus the time the checks take;
                // running out of rounds leaves result false.
                Sleep(100);
                if (AllEntriesArrived(expected, sourceCount)) {
                    Sleep(500);  // let the last files settle
                    result = true;
                    break;
                }
            }
        }
    }
    if (expected) HeapFree(GetProcessHeap(), 0, expected);
    if (rootItems) rootItems->Release();
    if (archive) archive->Release();
    if (destination) destination->Release();
    shell->Release();
    return result;
}
