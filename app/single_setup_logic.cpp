/*
 * Makes the decisions behind the one-setup-at-a-time rule without calling the system: which names
 * are used, which scopes are taken and which found objects count. app/single_setup.cpp opens the
 * objects, reads their owners and passes in what it found.
 */
#include "app/single_setup_logic.h"

const wchar_t* GuardName(SetupScope scope) {
    return scope == SCOPE_MACHINE ? L"Global\\KavroSetup.{6E1B7C3A-2F4D-4B8E-9A51-0C7D3E9F2A64}"
                                  : L"Local\\KavroSetup.{6E1B7C3A-2F4D-4B8E-9A51-0C7D3E9F2A64}";
}

const wchar_t* CleanupMarkerName(SetupScope scope) {
    // Must differ from GuardName's text: Windows keeps events and mutexes in one namespace, so an
    // event cannot be created under a mutex's name.
    return scope == SCOPE_MACHINE ? L"Global\\KavroCleanup.{6E1B7C3A-2F4D-4B8E-9A51-0C7D3E9F2A64}"
                                  : L"Local\\KavroCleanup.{6E1B7C3A-2F4D-4B8E-9A51-0C7D3E9F2A64}";
}

size_t GuardScopes(bool machineWide, bool elevated, SetupScope (&scopes)[2]) {
    scopes[0] = SCOPE_SESSION;
    // scopes[1] stays unset here, so a caller may read only as many entries as the returned count.
    if (!machineWide || !elevated) return 1;
    scopes[1] = SCOPE_MACHINE;
    return 2;
}

SetupScope CleanupScope(bool machineWide) {
    return machineWide ? SCOPE_MACHINE : SCOPE_SESSION;
}

const wchar_t* MachineObjectSecurity(bool elevated) {
    // O:BA owner Administrators; D:P a protected access list; GA all access
    // for Administrators (BA) and SYSTEM (SY), and for nobody else.
    return elevated ? L"O:BAD:P(A;;GA;;;BA)(A;;GA;;;SY)" : nullptr;
}

bool MeetsMachineObject(MachineObjectFound found, ObjectOwner owner) {
    return found == FOUND_OPENED && (owner == OWNER_ADMINISTRATORS || owner == OWNER_SYSTEM);
}

bool CountsAsCleanupMark(SetupScope scope, bool elevated, MachineObjectFound found, ObjectOwner owner) {
    if (found == FOUND_NONE) return false;
    if (scope == SCOPE_MACHINE && elevated) return MeetsMachineObject(found, owner);
    return true;
}
