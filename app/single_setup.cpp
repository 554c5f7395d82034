#include "app/single_setup.h"

#include <aclapi.h>
#include <sddl.h>

#include "app/elevation.h"
#include "app/ids.h"
#include "app/single_setup_logic.h"

// The owner of an object this process holds a handle to (with READ_CONTROL).
static ObjectOwner OwnerOf(HANDLE object) {
    PSID owner = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetSecurityInfo(object, SE_KERNEL_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr, nullptr, nullptr,
                        &descriptor) != ERROR_SUCCESS)
        return OWNER_UNKNOWN;
    ObjectOwner found = OWNER_UNKNOWN;
    if (owner && IsWellKnownSid(owner, WinBuiltinAdministratorsSid)) found = OWNER_ADMINISTRATORS;
    else if (owner && IsWellKnownSid(owner, WinLocalSystemSid)) found = OWNER_SYSTEM;
    else if (owner) found = OWNER_OTHER;
    LocalFree(descriptor);
    return found;
}

// A new machine-wide object of this setup's, or the one another setup made
// (create makes it or opens the existing one, with the attributes given):
// null when the name is a squatter's, which this setup passes over.
template <typename Create>
static HANDLE MachineObject(const wchar_t* name, Create create) {
    SECURITY_ATTRIBUTES attributes = {};
    attributes.nLength = sizeof attributes;
    const wchar_t* security = MachineObjectSecurity(IsProcessElevated());
    if (security && !ConvertStringSecurityDescriptorToSecurityDescriptorW(security, SDDL_REVISION_1,
                                                                          &attributes.lpSecurityDescriptor, nullptr))
        return nullptr;
    HANDLE object = create(security ? &attributes : nullptr, name);
    MachineObjectFound found = FOUND_NONE;
    if (!object) found = FOUND_NOT_OPENABLE;
    else if (GetLastError() == ERROR_ALREADY_EXISTS) found = FOUND_OPENED;
    if (attributes.lpSecurityDescriptor) LocalFree(attributes.lpSecurityDescriptor);
    if (found == FOUND_NONE || MeetsMachineObject(found, found == FOUND_OPENED ? OwnerOf(object) : OWNER_UNKNOWN))
        return object;
    if (object) CloseHandle(object);
    return nullptr;
}

static HANDLE CreateGuardMutex(SECURITY_ATTRIBUTES* attributes, const wchar_t* name) {
    return CreateMutexW(attributes, FALSE, name);
}

static HANDLE CreateMarkerEvent(SECURITY_ATTRIBUTES* attributes, const wchar_t* name) {
    return CreateEventW(attributes, TRUE, FALSE, name);
}

static HANDLE g_guards[2];
static bool g_owned[2];

static bool Take(HANDLE mutex, DWORD ms) {
    DWORD result = WaitForSingleObject(mutex, ms);
    // An abandoned mutex belonged to a setup that ended without releasing it.
    return result == WAIT_OBJECT_0 || result == WAIT_ABANDONED;
}

static void BringToFront(HWND window) {
    if (IsIconic(window)) ShowWindowAsync(window, SW_RESTORE);
    SetForegroundWindow(window);
}

SetupGuardResult AcquireSetupGuard(bool machineWide, DWORD waitMs) {
    DWORD start = GetTickCount();
    SetupScope scopes[2];
    size_t count = GuardScopes(machineWide, IsProcessElevated(), scopes);
    for (size_t k = 0; k < count; ++k) {
        int i = scopes[k];
        if (scopes[k] == SCOPE_MACHINE) {
            // Only an elevated setup gets here: a name it cannot trust, which a
            // standard user made first, is passed over rather than waited for.
            if (!g_guards[i]) g_guards[i] = MachineObject(GuardName(SCOPE_MACHINE), CreateGuardMutex);
            if (!g_guards[i]) continue;
        }
        for (;;) {
            // No handle while another's mutex is out of this token's reach:
            // the name then opens once that setup has ended.
            if (!g_guards[i]) g_guards[i] = CreateMutexW(nullptr, FALSE, GuardName(scopes[k]));
            if (g_guards[i] && Take(g_guards[i], 0)) break;
            SetupGuardResult other = GUARD_BUSY;
            HWND window = FindWindowW(WIZARD_CLASS_NAME, nullptr);
            if (window) {
                BringToFront(window);
                other = GUARD_OTHER_WINDOW;
            }
            if (window || GetTickCount() - start >= waitMs) {
                ReleaseSetupGuard();
                return other;
            }
            if (!g_guards[i]) Sleep(200);
            else if (Take(g_guards[i], 200)) break;
        }
        g_owned[i] = true;
    }
    return GUARD_HELD;
}

void ReleaseSetupGuard() {
    for (int i = 0; i < 2; ++i) {
        if (g_owned[i]) ReleaseMutex(g_guards[i]);
        g_owned[i] = false;
        if (g_guards[i]) CloseHandle(g_guards[i]);
        g_guards[i] = nullptr;
    }
}

static HANDLE g_cleanupMarker;

void MarkCleanupPending(bool machineWide) {
    if (g_cleanupMarker) return;
    SetupScope scope = CleanupScope(machineWide);
    // The machine's mark with Administrators' access list; a squatter's name
    // marks nothing (the waits pass it over alike).
    g_cleanupMarker = scope == SCOPE_MACHINE ? MachineObject(CleanupMarkerName(scope), CreateMarkerEvent)
                                             : CreateMarkerEvent(nullptr, CleanupMarkerName(scope));
}

void HandOverCleanupMarker(HANDLE scriptProcess) {
    // Placed, not inherited: the script must not inherit this process's
    // other handles (a caller's output pipe would then stay open with it).
    HANDLE copy = nullptr;
    if (g_cleanupMarker)
        DuplicateHandle(GetCurrentProcess(), g_cleanupMarker, scriptProcess, &copy, 0, FALSE, DUPLICATE_SAME_ACCESS);
}

void ReleaseCleanupMarker() {
    if (g_cleanupMarker) CloseHandle(g_cleanupMarker);
    g_cleanupMarker = nullptr;
}

static bool CleanupMarked() {
    const SetupScope scopes[] = {SCOPE_SESSION, SCOPE_MACHINE};
    bool elevated = IsProcessElevated();
    for (SetupScope scope : scopes) {
        HANDLE marker = OpenEventW(SYNCHRONIZE | READ_CONTROL, FALSE, CleanupMarkerName(scope));
        DWORD error = GetLastError();
        ObjectOwner owner = marker ? OwnerOf(marker) : OWNER_UNKNOWN;
        if (marker) CloseHandle(marker);
        // A marker out of this token's reach still exists.
        MachineObjectFound found = marker                         ? FOUND_OPENED
                                   : error == ERROR_ACCESS_DENIED ? FOUND_NOT_OPENABLE
                                                                  : FOUND_NONE;
        if (CountsAsCleanupMark(scope, elevated, found, owner)) return true;
    }
    return false;
}

bool WaitForPendingCleanup(DWORD limitMs) {
    DWORD start = GetTickCount();
    while (CleanupMarked()) {
        if (GetTickCount() - start >= limitMs) return false;
        Sleep(200);
    }
    return true;
}
