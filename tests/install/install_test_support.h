// Helpers of the installation engine's tests in the Wine prefix.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>
#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <string>
#include <vector>

#include "tests/support/scratch.h"

namespace install_test {

inline std::string ReadBytes(const std::wstring& path) {
    HANDLE f =
        CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE) return "<missing>";
    std::string bytes;
    char buf[65536];
    DWORD n = 0;
    while (ReadFile(f, buf, sizeof buf, &n, nullptr) && n > 0) bytes.append(buf, n);
    CloseHandle(f);
    return bytes;
}

inline bool Exists(const std::wstring& path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

inline std::wstring ShellFolder(int csidl) {
    wchar_t path[MAX_PATH] = {};
    SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path);
    return path;
}

inline std::wstring TempFolder() {
    wchar_t path[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, path);
    return path;
}

// The private folders (kavro-*) of the temporary folder that hold a
// package file: none once an installation has ended.
inline std::vector<std::wstring> PackageFilesInTemp() {
    std::vector<std::wstring> files;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((TempFolder() + L"kavro-*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return files;
    do {
        std::wstring file = TempFolder() + found.cFileName + L"\\KavroSetup.zip";
        if (Exists(file)) files.push_back(file);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return files;
}

inline std::wstring OwnPath() {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    return path;
}

// A registry value as stored: its type and raw bytes. Read back, it is
// present (exists), missing (the value or its key not found) or unreadable
// (error holds why): an unreadable value must never count as missing.
struct RawValue {
    bool exists = false;
    LONG error = ERROR_SUCCESS;
    DWORD type = 0;
    std::vector<BYTE> data;

    bool failed() const { return error != ERROR_SUCCESS; }
    std::wstring Text() const {
        std::wstring text(reinterpret_cast<const wchar_t*>(data.data()), data.size() / 2);
        while (!text.empty() && text.back() == 0) text.pop_back();
        return text;
    }
    DWORD Number() const { return data.size() == 4 ? *reinterpret_cast<const DWORD*>(data.data()) : 0xFFFFFFFF; }
};

inline RawValue ReadRaw(HKEY hive, const wchar_t* path, const wchar_t* name) {
    RawValue value;
    HKEY key;
    LONG status = RegOpenKeyExW(hive, path, 0, KEY_QUERY_VALUE, &key);
    if (status == ERROR_SUCCESS) {
        DWORD size = 0;
        status = RegQueryValueExW(key, name, nullptr, &value.type, nullptr, &size);
        // Another writer may make the value longer between the two queries.
        while (status == ERROR_SUCCESS || status == ERROR_MORE_DATA) {
            value.data.resize(size);
            status = RegQueryValueExW(key, name, nullptr, &value.type, value.data.data(), &size);
            if (status == ERROR_SUCCESS) {
                value.data.resize(size);
                break;
            }
        }
        RegCloseKey(key);
    }
    value.exists = status == ERROR_SUCCESS;
    if (!value.exists) {
        value.data.clear();
        if (status != ERROR_FILE_NOT_FOUND) value.error = status;
    }
    return value;
}

// Stores value, or deletes the value when it is missing; an unreadable one
// is never written (what it held is not known). False when that failed.
inline bool WriteRaw(HKEY hive, const wchar_t* path, const wchar_t* name, const RawValue& value) {
    if (value.failed()) return false;
    HKEY key;
    if (RegCreateKeyExW(hive, path, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return false;
    LONG status;
    if (value.exists) {
        status = RegSetValueExW(key, name, 0, value.type, value.data.data(), static_cast<DWORD>(value.data.size()));
    } else {
        status = RegDeleteValueW(key, name);
        if (status == ERROR_FILE_NOT_FOUND) status = ERROR_SUCCESS;
    }
    RegCloseKey(key);
    return status == ERROR_SUCCESS;
}

inline RawValue TextValue(const std::wstring& text, DWORD type) {
    RawValue value;
    value.exists = true;
    value.type = type;
    const BYTE* p = reinterpret_cast<const BYTE*>(text.c_str());
    value.data.assign(p, p + (text.size() + 1) * sizeof(wchar_t));
    return value;
}

const wchar_t MACHINE_ENVIRONMENT[] = L"SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Environment";
const wchar_t USER_ENVIRONMENT[] = L"Environment";

// Keeps a registry value and puts it back when the test ends. A value it
// could not read fails the test (fatally, when it is a fixture's member)
// and is left as it is: restoring it as missing would delete it.
class SavedValue {
public:
    SavedValue(HKEY hive, const wchar_t* path, const wchar_t* name)
        : hive_(hive), path_(path), name_(name), saved_(ReadRaw(hive, path, name)) {
        if (saved_.failed()) [&] { FAIL() << "could not read " << Name() << ": error " << saved_.error; }();
    }
    ~SavedValue() {
        if (saved_.failed()) return;
        if (!WriteRaw(hive_, path_.c_str(), name_.c_str(), saved_)) ADD_FAILURE() << "could not restore " << Name();
    }
    // False when the value could not be read; a test must then not change it.
    bool ok() const { return !saved_.failed(); }
    const RawValue& saved() const { return saved_; }
    SavedValue(const SavedValue&) = delete;
    SavedValue& operator=(const SavedValue&) = delete;

private:
    std::string Name() const {
        std::string text;
        for (wchar_t c : path_ + L"\\" + name_) text += c < 128 ? static_cast<char>(c) : '?';
        return text;
    }
    HKEY hive_;
    std::wstring path_, name_;
    RawValue saved_;
};

// Moves a key with everything under it out of the way for the length of a
// test (into HKCU\Software\KavroTestSupport\Aside) and puts it back.
class KeyAside {
public:
    KeyAside(HKEY hive, const wchar_t* path) : hive_(hive), path_(path) {
        // One place per live instance, so that several can be aside at once.
        static int instances = 0;
        aside_ = std::wstring(L"Software\\KavroTestSupport\\Aside") + std::to_wstring(instances++);
        const wchar_t* ASIDE = aside_.c_str();
        RegDeleteTreeW(HKEY_CURRENT_USER, ASIDE);
        HKEY source = nullptr, copy = nullptr;
        if (RegOpenKeyExW(hive, path, 0, KEY_READ, &source) == ERROR_SUCCESS) {
            RegCreateKeyExW(HKEY_CURRENT_USER, ASIDE, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &copy, nullptr);
            moved_ = copy && RegCopyTreeW(source, nullptr, copy) == ERROR_SUCCESS;
            if (copy) RegCloseKey(copy);
            RegCloseKey(source);
        }
        if (moved_) DeleteKeyTree(hive, path);
    }
    ~KeyAside() {
        if (!moved_) return;
        const wchar_t* ASIDE = aside_.c_str();
        HKEY restored = nullptr, copy = nullptr;
        RegCreateKeyExW(hive_, path_.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &restored, nullptr);
        if (restored && RegOpenKeyExW(HKEY_CURRENT_USER, ASIDE, 0, KEY_READ, &copy) == ERROR_SUCCESS) {
            RegCopyTreeW(copy, nullptr, restored);
            RegCloseKey(copy);
        }
        if (restored) RegCloseKey(restored);
        DeleteKeyTree(HKEY_CURRENT_USER, ASIDE);
    }
    bool moved() const { return moved_; }
    KeyAside(const KeyAside&) = delete;
    KeyAside& operator=(const KeyAside&) = delete;

private:
    std::wstring aside_;
    HKEY hive_;
    std::wstring path_;
    bool moved_ = false;
};

// A hidden top-level window of the test thread that counts the
// WM_SETTINGCHANGE "Environment" broadcasts it receives and keeps the
// wParam of the last MSG_INSTALL_FINISHED.
struct TestWindow {
    HWND window = nullptr;
    int environmentBroadcasts = 0;
    bool finished = false;
    WPARAM outcome = 0;

    static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        TestWindow* self = reinterpret_cast<TestWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        if (self && message == WM_SETTINGCHANGE && lParam &&
            lstrcmpW(reinterpret_cast<const wchar_t*>(lParam), L"Environment") == 0)
            ++self->environmentBroadcasts;
        if (self && message == 0x8000 + 1) {  // MSG_INSTALL_FINISHED
            self->finished = true;
            self->outcome = wParam;
        }
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    TestWindow() {
        WNDCLASSW wc = {};
        wc.lpfnWndProc = Proc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"KavroInstallTestWnd";
        RegisterClassW(&wc);
        window = CreateWindowExW(0, wc.lpszClassName, L"install test", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                 wc.hInstance, nullptr);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    ~TestWindow() { DestroyWindow(window); }
    TestWindow(const TestWindow&) = delete;
    TestWindow& operator=(const TestWindow&) = delete;

    // Pumps messages until MSG_INSTALL_FINISHED arrives or limitMs pass.
    bool WaitFinished(DWORD limitMs) {
        DWORD start = GetTickCount();
        while (!finished) {
            DWORD elapsed = GetTickCount() - start;
            if (elapsed >= limitMs) return false;
            MsgWaitForMultipleObjects(0, nullptr, FALSE, limitMs - elapsed, QS_ALLINPUT);
            MSG msg;
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
        }
        return true;
    }

    // Pumps messages until thread ends or limitMs pass (INFINITE: until it
    // ends), so that what the thread sends this window is answered.
    static bool WaitThreadEnd(HANDLE thread, DWORD limitMs) {
        DWORD start = GetTickCount();
        for (;;) {
            DWORD elapsed = GetTickCount() - start;
            if (limitMs != INFINITE && elapsed >= limitMs) return false;
            DWORD left = limitMs == INFINITE ? INFINITE : limitMs - elapsed;
            if (MsgWaitForMultipleObjects(1, &thread, FALSE, left, QS_ALLINPUT) == WAIT_OBJECT_0) return true;
            MSG msg;
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
        }
    }
};

// What a .lnk file holds, read back through the Shell link object.
struct LinkFields {
    std::wstring target, workingFolder, icon, description;
    int iconIndex = -1;
};
inline LinkFields ReadShortcut(const std::wstring& link) {
    LinkFields fields;
    IShellLinkW* shellLink = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                reinterpret_cast<void**>(&shellLink)))) {
        fields.target = L"<no link object>";
        return fields;
    }
    IPersistFile* file = nullptr;
    if (SUCCEEDED(shellLink->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
        if (SUCCEEDED(file->Load(link.c_str(), STGM_READ))) {
            wchar_t text[MAX_PATH] = {};
            if (shellLink->GetPath(text, MAX_PATH, nullptr, 0) == S_OK) fields.target = text;
            text[0] = 0;
            shellLink->GetWorkingDirectory(text, MAX_PATH);
            fields.workingFolder = text;
            text[0] = 0;
            if (SUCCEEDED(shellLink->GetIconLocation(text, MAX_PATH, &fields.iconIndex))) fields.icon = text;
            text[0] = 0;
            shellLink->GetDescription(text, MAX_PATH);
            fields.description = text;
        } else {
            fields.target = L"<unreadable>";
        }
        file->Release();
    }
    shellLink->Release();
    return fields;
}

// The target of a .lnk file (and its working folder).
inline std::wstring ShortcutTarget(const std::wstring& link, std::wstring* workingFolder = nullptr) {
    LinkFields fields = ReadShortcut(link);
    if (workingFolder) *workingFolder = fields.workingFolder;
    return fields.target;
}

// True when the link shows the icon of its target (the first one in it).
inline bool ShowsTargetsIcon(const std::wstring& link) {
    LinkFields fields = ReadShortcut(link);
    return !fields.target.empty() && fields.icon == fields.target && fields.iconIndex == 0;
}

// The four shortcut files an installation may create.
inline std::vector<std::wstring> AllShortcutFiles() {
    std::vector<std::wstring> links;
    for (int csidl : {CSIDL_COMMON_PROGRAMS, CSIDL_PROGRAMS, CSIDL_COMMON_DESKTOPDIRECTORY, CSIDL_DESKTOPDIRECTORY})
        links.push_back(ShellFolder(csidl) + L"\\KAVRO.lnk");
    return links;
}

inline void DeleteAllShortcutFiles() {
    for (const std::wstring& link : AllShortcutFiles()) DeleteFileW(link.c_str());
}

// COM apartment for the test thread.
struct Apartment {
    Apartment() { CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }
    ~Apartment() { CoUninitialize(); }
};

}  // namespace install_test
