#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <string>

#include "app/file_write.h"
#include "app/language_file.h"
#include "install/install_record_file.h"
#include "tests/support/scratch.h"

namespace {

// The system's calls, but for one that fails as a full disk does: the data
// seems written and the failure shows only at the flush or the close. The
// real handle is closed all the same.
enum FailingCall { FAIL_WRITE, FAIL_SHORT_WRITE, FAIL_FLUSH, FAIL_CLOSE };
FailingCall g_failing;

BOOL WINAPI Write(HANDLE file, LPCVOID bytes, DWORD length, LPDWORD written, LPOVERLAPPED overlapped) {
    if (g_failing == FAIL_WRITE) {
        SetLastError(ERROR_DISK_FULL);
        return FALSE;
    }
    if (g_failing == FAIL_SHORT_WRITE && length > 0) --length;
    return WriteFile(file, bytes, length, written, overlapped);
}
BOOL WINAPI Flush(HANDLE file) {
    BOOL ok = FlushFileBuffers(file);
    if (g_failing != FAIL_FLUSH) return ok;
    SetLastError(ERROR_DISK_FULL);
    return FALSE;
}
BOOL WINAPI Close(HANDLE file) {
    BOOL ok = CloseHandle(file);
    if (g_failing != FAIL_CLOSE) return ok;
    SetLastError(ERROR_DISK_FULL);
    return FALSE;
}
const FileCalls FAILING = {CreateFileW, Write, Flush, Close};

bool Exists(const std::wstring& path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Both files an installation cannot do without: written whole or counted as
// not written (which fails the installation), and then not left behind.
TEST(FileWrite, AFailureOfAnyCallCountsAsNotWrittenAndLeavesNoFile) {
    const struct {
        const char* name;
        const wchar_t* file;
        std::function<bool(const std::wstring&, const FileCalls&)> write;
    } writers[] = {
        {"language file", L"install-lang.txt",
         [](const std::wstring& folder, const FileCalls& calls) {
             return WriteLanguageFile(folder.c_str(), LANGUAGE_POLISH, calls);
         }},
        {"record", L"install-record.txt",
         [](const std::wstring& folder, const FileCalls& calls) {
             return WriteInstallRecord(folder.c_str(), true, RECORD_PATH_NONE, calls);
         }},
    };
    const struct {
        FailingCall call;
        const char* name;
    } failures[] = {
        {FAIL_WRITE, "write"}, {FAIL_SHORT_WRITE, "short write"}, {FAIL_FLUSH, "flush"}, {FAIL_CLOSE, "close"}};
    for (const auto& w : writers) {
        SCOPED_TRACE(w.name);
        ScratchFolder dir;
        const std::wstring path = dir.Child(w.file);
        ASSERT_TRUE(w.write(dir.path(), SystemFileCalls())) << "not written with the system's calls";
        EXPECT_TRUE(Exists(path));
        for (const auto& f : failures) {
            SCOPED_TRACE(f.name);
            g_failing = f.call;
            EXPECT_FALSE(w.write(dir.path(), FAILING)) << "counted as written";
            EXPECT_FALSE(Exists(path)) << "a file that failed was left";
        }
    }
}

}  // namespace
