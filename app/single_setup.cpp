#include "app/single_setup.h"

#include "app/ids.h"
#include "app/single_setup_logic.h"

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
    size_t count = GuardScopes(machineWide, scopes);
    for (size_t k = 0; k < count; ++k) {
        int i = scopes[k];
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
    if (!g_cleanupMarker)
        g_cleanupMarker = CreateEventW(nullptr, TRUE, FALSE, CleanupMarkerName(CleanupScope(machineWide)));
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
    for (SetupScope scope : scopes) {
        HANDLE marker = OpenEventW(SYNCHRONIZE, FALSE, CleanupMarkerName(scope));
        if (marker) {
            CloseHandle(marker);
            return true;
        }
        // A marker out of this token's reach still exists.
        if (GetLastError() == ERROR_ACCESS_DENIED) return true;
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
