#include "app/file_write.h"

const FileCalls& SystemFileCalls() {
    static const FileCalls calls = {CreateFileW, WriteFile, FlushFileBuffers, CloseHandle};
    return calls;
}

bool WriteWholeFile(const wchar_t* path, const char* bytes, DWORD length, const FileCalls& calls) {
    HANDLE file = calls.create(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    bool ok = calls.write(file, bytes, length, &written, nullptr) && written == length;
    // A full disk may show only when the data is flushed or the file closed.
    ok = calls.flush(file) && ok;
    ok = calls.close(file) && ok;
    if (!ok) DeleteFileW(path);
    return ok;
}
