// kavro_reg: the registry reads and writes of the end-to-end scripts, in one
// quick process each (Wine's reg.exe takes about a second per call).
//   kavro_reg exists KEY               exit 0 when the key exists
//   kavro_reg query KEY NAME           "    NAME    TYPE    DATA" as reg.exe prints it (a
//                                      REG_MULTI_SZ as its strings, each followed by "\0")
//   kavro_reg list KEY                 the key's full name, then each value as above
// A missing key or value exits with 4, which neither Wine nor a program it
// could not start returns; any other failure to read exits with 3.
//   kavro_reg add KEY NAME TYPE DATA   TYPE: REG_SZ, REG_EXPAND_SZ or REG_DWORD (decimal or 0x hex);
//                                      exit 5 when it cannot be written
//   kavro_reg delete KEY [NAME]        the whole key with its subkeys, or one value; missing is fine
// KEY starts with HKLM\, HKCU\, HKEY_LOCAL_MACHINE\ or HKEY_CURRENT_USER\.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

static bool SplitKey(const std::wstring& key, HKEY* hive, std::wstring* path, std::wstring* fullName) {
    struct {
        const wchar_t* prefix;
        HKEY hive;
        const wchar_t* full;
    } hives[] = {
        {L"HKLM\\", HKEY_LOCAL_MACHINE, L"HKEY_LOCAL_MACHINE\\"},
        {L"HKEY_LOCAL_MACHINE\\", HKEY_LOCAL_MACHINE, L"HKEY_LOCAL_MACHINE\\"},
        {L"HKCU\\", HKEY_CURRENT_USER, L"HKEY_CURRENT_USER\\"},
        {L"HKEY_CURRENT_USER\\", HKEY_CURRENT_USER, L"HKEY_CURRENT_USER\\"},
    };
    for (auto& h : hives) {
        size_t n = wcslen(h.prefix);
        if (_wcsnicmp(key.c_str(), h.prefix, n) == 0) {
            *hive = h.hive;
            *path = key.substr(n);
            *fullName = std::wstring(h.full) + *path;
            return true;
        }
    }
    return false;
}

static const wchar_t* TypeName(DWORD type) {
    switch (type) {
    case REG_SZ: return L"REG_SZ";
    case REG_EXPAND_SZ: return L"REG_EXPAND_SZ";
    case REG_DWORD: return L"REG_DWORD";
    case REG_MULTI_SZ: return L"REG_MULTI_SZ";
    case REG_QWORD: return L"REG_QWORD";
    default: return L"REG_BINARY";
    }
}

static void PrintValue(const wchar_t* name, DWORD type, const BYTE* data, DWORD size) {
    std::wstring shown;
    if (type == REG_SZ || type == REG_EXPAND_SZ) {
        shown.assign(reinterpret_cast<const wchar_t*>(data), size / sizeof(wchar_t));
        while (!shown.empty() && shown.back() == 0) shown.pop_back();
    } else if (type == REG_MULTI_SZ) {
        // As reg.exe shows it: each string followed by "\0", the list's own
        // terminator left out.
        const wchar_t* text = reinterpret_cast<const wchar_t*>(data);
        size_t count = size / sizeof(wchar_t);
        if (count > 0 && text[count - 1] == 0) --count;
        for (size_t i = 0; i < count; ++i) shown += text[i] ? std::wstring(1, text[i]) : std::wstring(L"\\0");
    } else if (type == REG_DWORD && size == 4) {
        wchar_t text[16];
        swprintf(text, 16, L"0x%lx", *reinterpret_cast<const DWORD*>(data));
        shown = text;
    } else {
        for (DWORD i = 0; i < size; ++i) {
            wchar_t text[4];
            swprintf(text, 4, L"%02X", data[i]);
            shown += text;
        }
    }
    wprintf(L"    %ls    %ls    %ls\n", name, TypeName(type), shown.c_str());
}

// Missing is an answer; any other failure is not, so that a script cannot
// take an unreadable value, or a Wine that failed (exit 1), for an absent one.
// Never 1, which is what Wine returns for a program it could not run.
static const int EXIT_MISSING = 4, EXIT_UNREADABLE = 3, EXIT_UNWRITABLE = 5;
static int Missing(LONG r) {
    return r == ERROR_FILE_NOT_FOUND || r == ERROR_PATH_NOT_FOUND ? EXIT_MISSING : EXIT_UNREADABLE;
}

static int Query(HKEY hive, const std::wstring& path, const wchar_t* name) {
    HKEY key;
    LONG opened = RegOpenKeyExW(hive, path.c_str(), 0, KEY_READ, &key);
    if (opened != ERROR_SUCCESS) return Missing(opened);
    DWORD type = 0, size = 0;
    LONG r = RegQueryValueExW(key, name, nullptr, &type, nullptr, &size);
    std::string data(size + 2, '\0');
    if (r == ERROR_SUCCESS) r = RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&data[0]), &size);
    RegCloseKey(key);
    if (r != ERROR_SUCCESS) return Missing(r);
    PrintValue(name, type, reinterpret_cast<const BYTE*>(data.data()), size);
    return 0;
}

static int List(HKEY hive, const std::wstring& path, const std::wstring& fullName) {
    HKEY key;
    LONG opened = RegOpenKeyExW(hive, path.c_str(), 0, KEY_READ, &key);
    if (opened != ERROR_SUCCESS) return Missing(opened);
    wprintf(L"%ls\n", fullName.c_str());
    // Only the end of the values ends the list: a value left out is no state
    // to compare.
    LONG r = ERROR_SUCCESS;
    for (DWORD i = 0;; ++i) {
        wchar_t name[512];
        DWORD nameLength = 512, type = 0, size = 0;
        r = RegEnumValueW(key, i, name, &nameLength, nullptr, &type, nullptr, &size);
        if (r != ERROR_SUCCESS) break;
        std::string data(size + 2, '\0');
        nameLength = 512;
        r = RegEnumValueW(key, i, name, &nameLength, nullptr, &type, reinterpret_cast<BYTE*>(&data[0]), &size);
        if (r != ERROR_SUCCESS) break;
        PrintValue(name, type, reinterpret_cast<const BYTE*>(data.data()), size);
    }
    RegCloseKey(key);
    return r == ERROR_NO_MORE_ITEMS ? 0 : EXIT_UNREADABLE;
}

static int Add(HKEY hive, const std::wstring& path, const wchar_t* name, const std::wstring& type,
               const wchar_t* data) {
    HKEY key;
    if (RegCreateKeyExW(hive, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return EXIT_UNWRITABLE;
    LONG r;
    if (type == L"REG_DWORD") {
        DWORD value = wcstoul(data, nullptr, 0);
        r = RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), 4);
    } else {
        DWORD kind = type == L"REG_EXPAND_SZ" ? REG_EXPAND_SZ : REG_SZ;
        r = RegSetValueExW(key, name, 0, kind, reinterpret_cast<const BYTE*>(data),
                           static_cast<DWORD>((wcslen(data) + 1) * sizeof(wchar_t)));
    }
    RegCloseKey(key);
    return r == ERROR_SUCCESS ? 0 : EXIT_UNWRITABLE;
}

static int Delete(HKEY hive, const std::wstring& path, const wchar_t* name) {
    if (!name) {
        RegDeleteTreeW(hive, path.c_str());
        RegDeleteKeyW(hive, path.c_str());
        return 0;
    }
    HKEY key;
    if (RegOpenKeyExW(hive, path.c_str(), 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS) return 0;
    RegDeleteValueW(key, name);
    RegCloseKey(key);
    return 0;
}

int wmain(int argc, wchar_t** argv) {
    HKEY hive;
    std::wstring path, fullName;
    if (argc < 3 || !SplitKey(argv[2], &hive, &path, &fullName)) {
        fwprintf(stderr, L"usage: kavro_reg exists|query|list|add|delete KEY ...\n");
        return 2;
    }
    std::wstring command = argv[1];
    if (command == L"exists" && argc == 3) {
        HKEY key;
        LONG opened = RegOpenKeyExW(hive, path.c_str(), 0, KEY_READ, &key);
        if (opened != ERROR_SUCCESS) return Missing(opened);
        RegCloseKey(key);
        return 0;
    }
    if (command == L"query" && argc == 4) return Query(hive, path, argv[3]);
    if (command == L"list" && argc == 3) return List(hive, path, fullName);
    if (command == L"add" && argc == 6) return Add(hive, path, argv[3], argv[4], argv[5]);
    if (command == L"delete" && (argc == 3 || argc == 4)) return Delete(hive, path, argc == 4 ? argv[3] : nullptr);
    fwprintf(stderr, L"kavro_reg: bad arguments\n");
    return 2;
}
