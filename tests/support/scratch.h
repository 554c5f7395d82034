// Test helpers over the Wine prefix: a scratch folder removed afterwards,
// and registry keys reset to a known state.
#pragma once

#include <windows.h>
#include <shellapi.h>

#include <string>

// Deletes a file or a whole folder, quietly; a missing one is fine.
inline void ShellDelete(const std::wstring& path) {
    std::wstring from = path + L'\0';
    SHFILEOPSTRUCTW op = {};
    op.wFunc = FO_DELETE;
    op.pFrom = from.c_str();
    op.fFlags = FOF_NO_UI;
    SHFileOperationW(&op);
}

class ScratchFolder {
public:
    explicit ScratchFolder(const wchar_t* name = L"kavro-test") {
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        path_ = temp;
        if (!path_.empty() && path_.back() == L'\\') path_.pop_back();
        path_ += L"\\";
        path_ += name;
        path_ += L"-" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(counter_++);
        Remove();
        CreateDirectoryW(path_.c_str(), nullptr);
    }
    ~ScratchFolder() { Remove(); }
    const std::wstring& path() const { return path_; }
    std::wstring Child(const std::wstring& name) const { return path_ + L"\\" + name; }
    bool WriteFile(const std::wstring& name, const std::string& bytes) const {
        HANDLE f = CreateFileW(Child(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        if (f == INVALID_HANDLE_VALUE) return false;
        DWORD n = 0;
        BOOL ok = ::WriteFile(f, bytes.data(), static_cast<DWORD>(bytes.size()), &n, nullptr);
        CloseHandle(f);
        return ok && n == bytes.size();
    }

private:
    void Remove() { ShellDelete(path_); }
    std::wstring path_;
    static inline int counter_ = 0;
};

// Runs call on a thread of its own and tells whether it returned within
// limitMs. Meant for a call that, when faulty, blocks for good or for far
// longer than the bound (a dialog nobody answers, a wait the code should
// skip): the bound is generous, never a measure of speed. A call still
// running then is ended, so it cannot outlive what it refers to.
template <typename Call>
bool ReturnsWithin(Call call, DWORD limitMs) {
    struct Box {
        Call call;
    }* box = new Box{call};
    HANDLE thread = CreateThread(
        nullptr, 0,
        [](void* p) -> DWORD {
            Box* b = static_cast<Box*>(p);
            b->call();
            delete b;
            return 0;
        },
        box, 0, nullptr);
    if (!thread) {
        delete box;
        return false;
    }
    bool returned = WaitForSingleObject(thread, limitMs) == WAIT_OBJECT_0;
    if (!returned) TerminateThread(thread, 1);
    CloseHandle(thread);
    return returned;
}

inline void DeleteKeyTree(HKEY hive, const wchar_t* path) {
    RegDeleteTreeW(hive, path);
    RegDeleteKeyW(hive, path);
}

inline void SetStringValue(HKEY hive, const wchar_t* path, const wchar_t* name, const std::wstring& data,
                           DWORD type = REG_SZ) {
    HKEY key;
    if (RegCreateKeyExW(hive, path, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) != ERROR_SUCCESS) return;
    RegSetValueExW(key, name, 0, type, reinterpret_cast<const BYTE*>(data.c_str()),
                   static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
}
