#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <map>
#include <string>

#include "app/state.h"
#include "app/text.h"
#include "install/package.h"
#include "tests/install/install_test_support.h"

using namespace install_test;

namespace {

// Paths of the build tree, which the test prefix maps as drive Y:.
std::wstring FromBuild(const char* path) {
    std::wstring w = L"Y:\\";
    for (const char* p = path; *p; ++p) w += *p == '/' ? L'\\' : static_cast<wchar_t>(*p);
    return w;
}

// Every file below folder, by relative path, with its bytes.
void CollectTree(const std::wstring& folder, const std::wstring& prefix, std::map<std::wstring, std::string>* out) {
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        std::wstring name = found.cFileName;
        if (name == L"." || name == L"..") continue;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            (*out)[prefix + name + L"\\"] = "";
            CollectTree(folder + L"\\" + name, prefix + name + L"\\", out);
        } else {
            (*out)[prefix + name] = ReadBytes(folder + L"\\" + name);
        }
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

std::map<std::wstring, std::string> Tree(const std::wstring& folder) {
    std::map<std::wstring, std::string> tree;
    CollectTree(folder, L"", &tree);
    return tree;
}

const wchar_t DELAY_KEY[] = L"Software\\KavroTestSupport\\ShellZip";

// The stand-in's extraction, slowed for the length of a test.
struct SlowExtraction {
    explicit SlowExtraction(DWORD ms) {
        HKEY key;
        RegCreateKeyExW(HKEY_CURRENT_USER, DELAY_KEY, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr);
        RegSetValueExW(key, L"ExtractDelayMs", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&ms), sizeof ms);
        RegCloseKey(key);
    }
    ~SlowExtraction() { RegDeleteKeyValueW(HKEY_CURRENT_USER, DELAY_KEY, L"ExtractDelayMs"); }
};

class Package : public ::testing::Test {
protected:
    void SetUp() override {
        g_state = InstallerState();
        g_state.ui.instance = GetModuleHandleW(nullptr);  // test programs carry the package too
        package_ = {};
    }
    void TearDown() override { RemovePackageFile(&package_); }

    // Extracts the real package into destination; returns the milliseconds it
    // took, by the steady clock: Wine's tick count can lag on a loaded machine.
    long long Extract(const std::wstring& destination, bool* result) {
        Apartment apartment;
        if (!WritePackageFile(&package_)) {
            ADD_FAILURE() << "package not written";
            *result = false;
            return 0;
        }
        auto start = std::chrono::steady_clock::now();
        *result = ExtractPackage(package_.path, destination.c_str());
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    }

    PackageArchive package_;
    const std::map<std::wstring, std::string> product_ = Tree(FromBuild(KAVRO_PRODUCT_ROOT));
};

// The build's ZIP, written anew into a new folder of this run's, where
// nobody can change it while it is extracted, and then removed with it.
TEST_F(Package, ThePackageFileIsTheBuildsZipArchiveInAFolderOfItsOwn) {
    ASSERT_TRUE(WritePackageFile(&package_));
    const std::wstring folder = package_.folder, path = package_.path;
    EXPECT_EQ(folder.compare(0, TempFolder().size() + 6, TempFolder() + L"kavro-"), 0) << "not a private folder";
    EXPECT_EQ(path, folder + L"\\KavroSetup.zip");
    std::string zip = ReadBytes(path);
    EXPECT_EQ(zip.substr(0, 4), std::string("PK\x03\x04", 4));
    // The program's descrambler and the build's scrambler agree on the seed.
    EXPECT_TRUE(zip == ReadBytes(FromBuild(KAVRO_PACKAGE_ZIP))) << "descrambled package differs from the build's ZIP";
    HANDLE writer = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_EQ(writer, INVALID_HANDLE_VALUE) << "the package could be changed while held";
    if (writer != INVALID_HANDLE_VALUE) CloseHandle(writer);

    // Two installations at once have one each.
    PackageArchive other;
    ASSERT_TRUE(WritePackageFile(&other));
    EXPECT_STRNE(other.folder, package_.folder);
    RemovePackageFile(&other);

    RemovePackageFile(&package_);
    EXPECT_FALSE(Exists(path));
    EXPECT_FALSE(Exists(folder)) << "the package's folder was left";
}

// Restores an environment variable at the end of a scope.
struct SavedVariable {
    const wchar_t* name;
    wchar_t value[4096];
    bool present;
    explicit SavedVariable(const wchar_t* n) : name(n) { present = GetEnvironmentVariableW(name, value, 4096) > 0; }
    ~SavedVariable() { SetEnvironmentVariableW(name, present ? value : nullptr); }
};

TEST_F(Package, NoPackageOrNoTemporaryFolderWritesNothing) {
    g_state.ui.instance = GetModuleHandleW(L"kernel32.dll");  // a module without RCDATA 103
    const std::vector<std::wstring> before = PackageFilesInTemp();
    EXPECT_FALSE(WritePackageFile(&package_));
    EXPECT_EQ(PackageFilesInTemp(), before);

    g_state.ui.instance = GetModuleHandleW(nullptr);
    SavedVariable tmp(L"TMP"), temp(L"TEMP");
    SetEnvironmentVariableW(L"TMP", L"C:\\no-such-kavro-temp");
    SetEnvironmentVariableW(L"TEMP", L"C:\\no-such-kavro-temp");
    EXPECT_FALSE(WritePackageFile(&package_));
    EXPECT_STREQ(package_.folder, L"");
}

TEST_F(Package, ExtractsTheWholeTreeIntoAFolderWhoseParentsAreMissing) {
    ScratchFolder dir;
    std::wstring destination = dir.Child(L"Programs\\KAVRO");
    bool result = false;
    Extract(destination, &result);
    ASSERT_TRUE(result);
    EXPECT_EQ(Tree(destination), product_);
    EXPECT_TRUE(Exists(destination + L"\\bin\\kavro-helper.exe"));
    EXPECT_TRUE(Exists(destination + L"\\kavro.exe"));
}

// Completion is judged by the archive's own top-level names and sizes, not
// by how many entries the destination holds.
TEST_F(Package, ForeignEntriesDoNotCountAsExtracted) {
    ScratchFolder dir;
    for (const wchar_t* name : {L"a.txt", L"b.txt", L"c.txt", L"d.txt", L"e.txt", L"f.txt"})
        dir.WriteFile(name, "foreign");
    SlowExtraction slow(1200);
    bool result = false;
    long long took = Extract(dir.path(), &result);
    ASSERT_TRUE(result);
    // Counting entries would have ended at the first look, long before the
    // archive's own files had all come.
    EXPECT_GE(took, 1200);
    std::map<std::wstring, std::string> tree = Tree(dir.path());
    for (const auto& entry : product_) {
        SCOPED_TRACE(std::string(entry.first.begin(), entry.first.end()));
        EXPECT_TRUE(tree.count(entry.first) && tree[entry.first] == entry.second);
    }
    EXPECT_EQ(tree[L"a.txt"], "foreign");
}

TEST_F(Package, TruncatedFilesOfTheArchivesNamesAreWaitedFor) {
    ScratchFolder dir;
    dir.WriteFile(L"kavro.exe", "MZ truncated");
    dir.WriteFile(L"readme.txt", "r");
    dir.WriteFile(L"notices.txt", "");
    CreateDirectoryW(dir.Child(L"bin").c_str(), nullptr);
    SlowExtraction slow(1200);
    bool result = false;
    Extract(dir.path(), &result);
    ASSERT_TRUE(result);
    EXPECT_EQ(Tree(dir.path()), product_);
}

// A valid archive whose root holds no entry: nothing could arrive, so the
// extraction must not count as done.
TEST_F(Package, ArchiveWithAnEmptyRootFails) {
    Apartment apartment;
    ScratchFolder dir;
    const char endOfCentralDirectory[22] = {'P', 'K', 5, 6};
    const std::wstring zip = dir.Child(L"empty.zip");
    HANDLE file = CreateFileW(zip.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(file, endOfCentralDirectory, sizeof endOfCentralDirectory, &written, nullptr);
    CloseHandle(file);
    ASSERT_EQ(written, sizeof endOfCentralDirectory);
    EXPECT_FALSE(ExtractPackage(zip.c_str(), dir.Child(L"dest").c_str()));
}

TEST_F(Package, UnusableDestinationOrMissingArchiveFails) {
    Apartment apartment;
    ScratchFolder dir;
    dir.WriteFile(L"file", "x");
    ASSERT_TRUE(WritePackageFile(&package_));
    const std::wstring zip = package_.path;
    EXPECT_FALSE(ExtractPackage(zip.c_str(), dir.Child(L"file\\sub").c_str()));
    EXPECT_FALSE(ExtractPackage(zip.c_str(), dir.Child(L"file").c_str()));
    RemovePackageFile(&package_);
    // No archive Folder: no polling, which would go on for two minutes.
    bool result = true;
    EXPECT_TRUE(ReturnsWithin([&] { result = ExtractPackage(zip.c_str(), dir.Child(L"dest").c_str()); }, 60000))
        << "polls without an archive";
    EXPECT_FALSE(result);
}

}  // namespace
