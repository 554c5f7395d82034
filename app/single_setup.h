// One setup at a time. The wizard (with the previous-version removal it
// runs) and the uninstaller hold a named mutex for their whole run: the
// session's always, and the machine's as well for an elevated per-machine
// setup, so that setups of either kind in one session meet. The machine's
// objects (its mutex and cleanup marker) are made by elevated setups with
// an access list of Administrators and SYSTEM, and one of those names that
// someone else made first is passed over: a standard user can keep no
// administrator from installing or removing.
#pragma once

#include <windows.h>

#include "app/exit_code.h"  // EXIT_ALREADY_RUNNING: how a setup that meets another one ends

// How long a setup waits for another one that shows no window (an
// uninstaller at its work or its final message).
const DWORD SETUP_GUARD_WAIT_MS = 20000;

enum SetupGuardResult {
    GUARD_HELD,          // this setup runs
    GUARD_OTHER_WINDOW,  // another setup's window was brought to the front
    GUARD_BUSY,          // another setup without a window did not end in time
};

// Takes the mutexes. While another setup holds one, its window is brought to
// the front as soon as there is one; without a window the wait lasts at
// most waitMs. Only GUARD_HELD leaves anything held.
SetupGuardResult AcquireSetupGuard(bool machineWide, DWORD waitMs);
void ReleaseSetupGuard();

// A removal's cleanup script is marked for as long as it runs: a named
// event, made by the uninstaller before the script starts, a handle to
// which is then placed into the script's process; the uninstaller then
// lets go of its own, so that only a started script keeps the mark.
void MarkCleanupPending(bool machineWide);
void HandOverCleanupMarker(HANDLE scriptProcess);
void ReleaseCleanupMarker();
// Waits until no cleanup script of either scope is marked any more, at most
// limitMs. True when none is left.
bool WaitForPendingCleanup(DWORD limitMs);

// A cleanup script's forty attempts, about a second apart, and a margin.
const DWORD CLEANUP_WAIT_MS = 60000;
