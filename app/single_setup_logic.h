// The names that setups meet through, and which of them a setup takes. Pure.
#pragma once

#include <cstddef>

// A mutex and a cleanup marker for each: the session's (Local\) and the
// machine's (Global\), which setups of every session see.
enum SetupScope { SCOPE_SESSION, SCOPE_MACHINE };

const wchar_t* GuardName(SetupScope scope);
const wchar_t* CleanupMarkerName(SetupScope scope);

// The scopes whose mutex a setup takes, in the order it takes them: the
// session's always, so that setups of either kind in one session meet, and
// the machine's as well for a per-machine one that is elevated (only an
// elevated one makes the machine's objects; a per-machine uninstaller
// before its elevated relaunch meets the others there). Returns their
// number.
size_t GuardScopes(bool machineWide, bool elevated, SetupScope (&scopes)[2]);

// The access list the machine's objects are made with by an elevated
// setup, as a security descriptor's text: owned by Administrators, and open
// to Administrators and SYSTEM only, so that a standard user can neither
// hold nor signal them. Null for a process that is not elevated: it makes
// them with its token's defaults (it could not name Administrators as owner).
const wchar_t* MachineObjectSecurity(bool elevated);

// Who owns an object that a setup found there already.
enum ObjectOwner {
    OWNER_ADMINISTRATORS,
    OWNER_SYSTEM,
    OWNER_OTHER,    // anyone else: a standard user made it first
    OWNER_UNKNOWN,  // none, or it cannot be read
};

// What an elevated setup finds when it asks for one of the machine's
// objects by its name.
enum MachineObjectFound {
    FOUND_NONE,          // there is none; a new one was made (or the mark is absent)
    FOUND_OPENED,        // there is one, opened: its owner tells whose
    FOUND_NOT_OPENABLE,  // there is one that Administrators may not open, or of another type
};

// True when the object found is another setup's, which this one meets (it
// waits for the mutex, or for the marked cleanup): only one that Administrators
// or SYSTEM made, as every elevated setup does. One that a standard user made
// first, or that shuts Administrators out (no setup's does), is passed over,
// so that no user can keep an administrator from installing or removing.
bool MeetsMachineObject(MachineObjectFound found, ObjectOwner owner);

// True when a cleanup marker found in scope counts as a cleanup at work. An
// elevated setup judges the machine's as MeetsMachineObject does; a setup
// that is not elevated cannot open a real one (it is Administrators' only)
// and counts any it finds, as it does in the session's scope.
bool CountsAsCleanupMark(SetupScope scope, bool elevated, MachineObjectFound found, ObjectOwner owner);

// The scope a removal's cleanup script is marked in: the machine's for a
// per-machine installation, which a setup in any session must wait for.
SetupScope CleanupScope(bool machineWide);
