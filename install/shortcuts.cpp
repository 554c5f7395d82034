#include "install/shortcuts.h"

#include <shlobj.h>
#include <shobjidl.h>

#include "app/folder_path.h"
#include "app/strings.h"
#include "app/text.h"
#include "install/registration_text.h"

bool FindMainExecutable(const wchar_t* folder, wchar_t* name, size_t capacity) {
    WIN32_FIND_DATAW found;
    wchar_t probe[PATH_CAPACITY];
    // Probing for the exact name first lets the main program win over other .exe files, whatever
    // order the wildcard listing below has.
    if (BuildText(probe, {folder, L"\\", MAIN_EXE_NAME})) {
        HANDLE search = FindFirstFileW(probe, &found);
        if (search != INVALID_HANDLE_VALUE) {
            FindClose(search);
            // The stored spelling, which may differ from kavro.exe in case.
            return BuildText(name, capacity, {found.cFileName});
        }
    }
    wchar_t pattern[PATH_CAPACITY];
    if (!BuildText(pattern, {folder, L"\\*.exe"})) return false;
    HANDLE search = FindFirstFileW(pattern, &found);
    if (search == INVALID_HANDLE_VALUE) return false;
    bool result = false;
    do {
        // In a do-while loop, continue jumps to the condition, so the search still moves on to the
        // next file.
        if (AsciiEqualNoCase(found.cFileName, UNINSTALLER_FILE_NAME)) continue;
        result = BuildText(name, capacity, {found.cFileName});
        break;
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return result;
}

void CreateShortcut(const wchar_t* linkPath, const wchar_t* targetPath, const wchar_t* workingFolder) {
    IShellLinkW* link = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                reinterpret_cast<void**>(&link))) ||
        !link)
        return;
    link->SetPath(targetPath);
    link->SetWorkingDirectory(workingFolder);
    link->SetIconLocation(targetPath, 0);
    link->SetDescription(PRODUCT_NAME);
    IPersistFile* file = nullptr;
    // The setters above change only the object in memory; its IPersistFile side writes the file,
    // so Save has to come after them.
    if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file))) && file) {
        file->Save(linkPath, TRUE);
        file->Release();
    }
    link->Release();
}

bool ShortcutFilePath(int csidl, wchar_t (&out)[PATH_CAPACITY]) {
    wchar_t folder[MAX_PATH];
    if (FAILED(SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, folder))) return false;
    return BuildText(out, {folder, L"\\", PRODUCT_NAME, L".lnk"});
}

bool AddAutostart(const wchar_t* targetPath) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, RUN_KEY_PATH, 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS) return false;
    wchar_t data[PATH_CAPACITY + 2];
    bool written = false;
    // The quotes keep a path with spaces in one piece, and RunValueProgram takes them off again at
    // removal. The byte count includes the terminator, as REG_SZ data should.
    if (BuildText(data, {L"\"", targetPath, L"\""}))
        written = RegSetValueExW(key, PRODUCT_NAME, 0, REG_SZ, reinterpret_cast<const BYTE*>(data),
                                 static_cast<DWORD>((TextLength(data) + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
    RegCloseKey(key);
    return written;
}

// Where a shortcut of ours may be: the Start menu and the desktop, common
// and per user.
static const int SHORTCUT_FOLDERS[] = {CSIDL_COMMON_PROGRAMS, CSIDL_PROGRAMS, CSIDL_COMMON_DESKTOPDIRECTORY,
                                       CSIDL_DESKTOPDIRECTORY};

// True when the last name of path is the product's main program.
static bool IsMainProgramPath(const wchar_t* path) {
    const wchar_t* name = path;
    // For C:\a\kavro.exe name ends at kavro.exe; without a separator it stays at the start of the
    // path.
    for (const wchar_t* p = path; *p; ++p)
        if (IsPathSeparator(*p)) name = p + 1;
    return AsciiEqualNoCase(name, MAIN_EXE_NAME);
}

// True when target lies inside folder (folder itself not counted). An
// uninstall key without InstallLocation gives no folder: then every target
// that is the product's main program, wherever it lies, is the product's.
static bool PointsInto(const wchar_t* target, const wchar_t* folder) {
    size_t n = folder ? FolderLengthWithoutSeparator(folder) : 0;
    // A null folder matches nothing, so nothing is deleted for it; an empty one falls back to
    // comparing the target's file name.
    if (n == 0) return folder && IsMainProgramPath(target);
    return IsPathInsideFolder(target, folder, n);
}

// The target a .lnk file names; false when it cannot be read. Read through
// the link's ID list, which holds the names as stored: GetPath gives the
// path's ANSI spelling where the link keeps no Unicode one (Wine's links:
// C:\Zażółć\KAVRO comes back as C:\Zazólc\KAVRO), which names no folder of
// ours. A link without an ID list is read by its path.
static bool ShortcutTarget(const wchar_t* linkPath, wchar_t (&target)[MAX_PATH]) {
    target[0] = 0;
    IShellLinkW* link = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                reinterpret_cast<void**>(&link))) ||
        !link)
        return false;
    bool read = false;
    IPersistFile* file = nullptr;
    if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file))) && file) {
        if (SUCCEEDED(file->Load(linkPath, STGM_READ))) {
            PIDLIST_ABSOLUTE idList = nullptr;
            if (SUCCEEDED(link->GetIDList(&idList)) && idList) {
                read = SHGetPathFromIDListEx(idList, target, MAX_PATH, GPFIDL_DEFAULT) != FALSE;
                CoTaskMemFree(idList);
            } else {
                read = link->GetPath(target, MAX_PATH, nullptr, 0) == S_OK;
            }
        }
        file->Release();
    }
    link->Release();
    if (!read) target[0] = 0;
    return read && target[0];
}

void DeleteShortcutsInto(const wchar_t* folder) {
    // The uninstaller's thread may not have joined COM; one more join is harmless.
    HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    for (int csidl : SHORTCUT_FOLDERS) {
        wchar_t link[PATH_CAPACITY];
        wchar_t target[MAX_PATH];
        if (ShortcutFilePath(csidl, link) && ShortcutTarget(link, target) && PointsInto(target, folder))
            DeleteFileW(link);
    }
    // A join that finds COM already initialized in the same mode also succeeds and needs its own
    // CoUninitialize; one refused because of another mode must not be balanced.
    if (SUCCEEDED(com)) CoUninitialize();
}

void RemoveAutostartInto(HKEY hive, const wchar_t* folder) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(hive, RUN_KEY_PATH, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, &key) != ERROR_SUCCESS) return;
    wchar_t data[600];
    DWORD type = 0;
    // Registry strings may be stored without a terminator, so one character is held back: at most
    // 1198 bytes are read, and the zero then lands at index 599, the last slot. A longer value
    // makes the query fail and stays in the registry.
    DWORD bytes = sizeof data - sizeof(wchar_t);
    wchar_t program[600];
    if (RegQueryValueExW(key, PRODUCT_NAME, nullptr, &type, reinterpret_cast<BYTE*>(data), &bytes) == ERROR_SUCCESS &&
        (type == REG_SZ || type == REG_EXPAND_SZ)) {
        data[bytes / sizeof(wchar_t)] = 0;
        if (RunValueProgram(data, program) && PointsInto(program, folder)) RegDeleteValueW(key, PRODUCT_NAME);
    }
    RegCloseKey(key);
}
