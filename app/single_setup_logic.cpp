/*
 * Chooses which scopes a setup takes and gives the mutex and event names for each; two processes
 * share such an object only when their names are identical.
 */
#include "app/single_setup_logic.h"

const wchar_t* GuardName(SetupScope scope) {
    return scope == SCOPE_MACHINE ? L"Global\\KavroSetup.{6E1B7C3A-2F4D-4B8E-9A51-0C7D3E9F2A64}"
                                  : L"Local\\KavroSetup.{6E1B7C3A-2F4D-4B8E-9A51-0C7D3E9F2A64}";
}

const wchar_t* CleanupMarkerName(SetupScope scope) {
    return scope == SCOPE_MACHINE ? L"Global\\KavroCleanup.{6E1B7C3A-2F4D-4B8E-9A51-0C7D3E9F2A64}"
                                  : L"Local\\KavroCleanup.{6E1B7C3A-2F4D-4B8E-9A51-0C7D3E9F2A64}";
}

// With a result of 1, scopes[1] is left unset, so a caller reads only that many entries.
size_t GuardScopes(bool machineWide, SetupScope (&scopes)[2]) {
    scopes[0] = SCOPE_SESSION;
    if (!machineWide) return 1;
    scopes[1] = SCOPE_MACHINE;
    return 2;
}

SetupScope CleanupScope(bool machineWide) {
    return machineWide ? SCOPE_MACHINE : SCOPE_SESSION;
}
