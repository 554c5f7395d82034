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
// the machine's as well for a per-machine one. Returns their number.
size_t GuardScopes(bool machineWide, SetupScope (&scopes)[2]);

// The scope a removal's cleanup script is marked in: the machine's for a
// per-machine installation, which a setup in any session must wait for.
SetupScope CleanupScope(bool machineWide);
