#include <windows.h>

#include "app/private_folder.h"
#include "app/private_folder_logic.h"
#include "app/single_setup.h"
#include "app/strings.h"
#include "app/text.h"
#include "install/registration.h"
#include "remove/cleanup_script_logic.h"
#include "remove/removal.h"

static_assert(SCRIPT_WC_ERR_INVALID_CHARS == WC_ERR_INVALID_CHARS, "flag value");
static_assert(SCRIPT_WC_NO_BEST_FIT_CHARS == WC_NO_BEST_FIT_CHARS, "flag value");

// Every character of the text in at most three bytes of the OEM code page.
static const int SCRIPT_BYTES_CAPACITY = 3 * CLEANUP_SCRIPT_CAPACITY;

// The system folder, where the script's programs are: named by full path,
// they are never found through Path or the current folder.
static bool SystemFolder(wchar_t (&folder)[PATH_CAPACITY]) {
    UINT n = GetSystemDirectoryW(folder, PATH_CAPACITY);
    return n > 0 && n < PATH_CAPACITY;
}

// The script for facts in the OEM code page, without terminator, into
// bytes; its length, or 0 when the code page cannot spell it exactly.
// Without best fit: a character the code page lacks would otherwise turn
// into a look-alike the escaping never saw (U+FF02 into a quote, U+FF05
// into a percent sign) or name another folder.
static int ScriptBytes(const CleanupScriptFacts& facts, char* bytes) {
    wchar_t text[CLEANUP_SCRIPT_CAPACITY];
    if (!BuildCleanupScript(facts, text, CLEANUP_SCRIPT_CAPACITY)) return 0;
    UINT codePage = GetOEMCP();
    ScriptConversion conversion = ScriptConversionFor(codePage);
    BOOL usedDefault = FALSE;
    int length = WideCharToMultiByte(codePage, conversion.flags, text, -1, bytes, SCRIPT_BYTES_CAPACITY, nullptr,
                                     conversion.checkUsedDefault ? &usedDefault : nullptr);
    if (length <= 1 || usedDefault) return 0;
    return length - 1;
}

// The script's bytes for folder: named as it is when the code page spells
// it, else by its short form (a profile folder named in letters the code
// page lacks still has an 8.3 name of plain letters).
static int ScriptBytesForFolder(const wchar_t* folder, bool removeFolder, char* bytes) {
    wchar_t system[PATH_CAPACITY];
    if (!SystemFolder(system)) return 0;
    CleanupScriptFacts facts = {};
    facts.folder = folder;
    facts.systemFolder = system;
    facts.keyPath = UNINSTALL_KEY_PATH;
    // Only this installation's registration goes with the folder.
    facts.machineKey = UninstallKeyNamesFolder(HKEY_LOCAL_MACHINE, folder);
    facts.userKey = UninstallKeyNamesFolder(HKEY_CURRENT_USER, folder);
    facts.removeFolder = removeFolder;
    int length = ScriptBytes(facts, bytes);
    wchar_t shortFolder[PATH_CAPACITY];
    DWORD n = length > 0 ? 0 : GetShortPathNameW(folder, shortFolder, PATH_CAPACITY);
    int shortLength = 0;
    if (n > 0 && n < PATH_CAPACITY) {
        facts.folder = shortFolder;
        shortLength = ScriptBytes(facts, bytes);
    }
    switch (ChooseScriptFolder(length > 0, shortLength > 0)) {
    case SCRIPT_FOLDER_LONG: return length;
    case SCRIPT_FOLDER_SHORT: return shortLength;
    default: return 0;
    }
}

// True when file holds exactly length bytes, and they are bytes.
static bool HoldsExactly(HANDLE file, const char* bytes, int length) {
    char read[SCRIPT_BYTES_CAPACITY + 1];
    DWORD n = 0;
    if (!ReadFile(file, read, sizeof read, &n, nullptr) || n != static_cast<DWORD>(length)) return false;
    for (int i = 0; i < length; ++i)
        if (read[i] != bytes[i]) return false;
    return true;
}

// Writes bytes into a new file of the private folder and keeps it open
// for reading only, letting others only read: the handle in script->held.
// The interpreter reads the script while this process still holds it.
static bool WriteAndHold(const char* bytes, int length, CleanupScriptFile* script) {
    HANDLE writer =
        CreatePrivateFile(script->folder, CLEANUP_SCRIPT_NAME, GENERIC_WRITE, 0, FILE_ATTRIBUTE_NORMAL, script->path);
    if (writer == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    bool ok = WriteFile(writer, bytes, static_cast<DWORD>(length), &written, nullptr) &&
              written == static_cast<DWORD>(length);
    if (!ok) {
        CloseHandle(writer);
        return false;
    }
    HANDLE reader = HoldForReading(writer, script->path);
    if (reader == INVALID_HANDLE_VALUE) return false;
    // Between the two handles the file could be written to: what is held
    // now is checked, and a changed script never runs.
    if (!HoldsExactly(reader, bytes, length)) {
        CloseHandle(reader);
        return false;
    }
    script->held = reader;
    return true;
}

CleanupScriptResult PrepareCleanupScript(const wchar_t* folder, bool removeFolder, CleanupScriptFile* script) {
    *script = {};
    // The interpreter reads scripts in the OEM code page; no BOM, no terminator.
    char bytes[SCRIPT_BYTES_CAPACITY];
    int length = ScriptBytesForFolder(folder, removeFolder, bytes);
    if (length == 0) return CLEANUP_FILE_NOT_CREATED;
    // Without a temporary folder the script has nowhere to go.
    wchar_t temp[PATH_CAPACITY], folderPath[PATH_CAPACITY], scriptPath[PATH_CAPACITY];
    if (!ProcessTempFolder(temp)) return CLEANUP_FILE_NOT_CREATED;
    if (!PrivateFolderPath(temp, 0, 0, folderPath) || !BuildText(scriptPath, {folderPath, L"\\", CLEANUP_SCRIPT_NAME}))
        return CLEANUP_PATH_TOO_LONG;
    if (!CreatePrivateFolder(script->folder)) return CLEANUP_FILE_NOT_CREATED;
    if (!WriteAndHold(bytes, length, script)) {
        DiscardCleanupScript(script);
        return CLEANUP_FILE_NOT_CREATED;
    }
    return CLEANUP_WRITTEN;
}

void ReleaseCleanupScript(CleanupScriptFile* script) {
    if (script->held) CloseHandle(script->held);
    script->held = nullptr;
}

void DiscardCleanupScript(CleanupScriptFile* script) {
    if (script->held) CloseHandle(script->held);
    if (script->folder[0]) RemovePrivateFolder(script->folder);
    *script = {};
}

// A job that ends its processes when its last handle closes, which the
// system does for a process that ends: null when none could be made.
static HANDLE KillOnCloseJob() {
    HANDLE job = CreateJobObjectW(nullptr, nullptr);
    if (!job) return nullptr;
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits = {};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    if (SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits)) return job;
    CloseHandle(job);
    return nullptr;
}

CleanupScriptResult StartCleanupScript(const CleanupScriptFile& file, CleanupScriptProcess* script) {
    script->thread = nullptr;
    script->job = nullptr;
    // Run from the folder above the script's, which it must be free to remove.
    wchar_t temp[PATH_CAPACITY];
    if (!file.held || !ProcessTempFolder(temp)) return CLEANUP_NOT_STARTED;
    wchar_t system[PATH_CAPACITY];
    wchar_t interpreter[PATH_CAPACITY];
    wchar_t commandLine[PATH_CAPACITY * 3 + 64];
    if (!SystemFolder(system) || !BuildText(interpreter, {system, L"\\cmd.exe"}) ||
        !CleanupCommandLine(system, file.path, file.folder, commandLine))
        return CLEANUP_NOT_STARTED;
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_HIDE;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessW(interpreter, commandLine, nullptr, nullptr, FALSE, CREATE_NO_WINDOW | CREATE_SUSPENDED, nullptr,
                        temp, &startup, &process))
        return CLEANUP_NOT_STARTED;
    // Where the system refuses a job (the uninstaller's own job forbids
    // one), the script runs as before, without that guard.
    HANDLE job = KillOnCloseJob();
    if (job && !AssignProcessToJobObject(job, process.hProcess)) {
        CloseHandle(job);
        job = nullptr;
    }
    HandOverCleanupMarker(process.hProcess);
    CloseHandle(process.hProcess);
    script->thread = process.hThread;
    script->job = job;
    return CLEANUP_STARTED;
}

void ResumeCleanupScript(CleanupScriptProcess* script) {
    if (!script->thread) return;
    if (script->job) {
        // From now on the script must outlive this process: the job no
        // longer ends it when its handle closes.
        JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits = {};
        SetInformationJobObject(script->job, JobObjectExtendedLimitInformation, &limits, sizeof limits);
        CloseHandle(script->job);
        script->job = nullptr;
    }
    ResumeThread(script->thread);
    CloseHandle(script->thread);
    script->thread = nullptr;
}
