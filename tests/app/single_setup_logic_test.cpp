#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/single_setup_logic.h"

namespace {

bool StartsWith(const wchar_t* text, const wchar_t* prefix) {
    return std::wstring(text).rfind(prefix, 0) == 0;
}

// Every setup meets the others of its session; a per-machine one meets
// those of every other session as well, which see only the machine's name.
// Only an elevated one takes the machine's: one that is not (an uninstaller
// before its elevated relaunch) could make it only with its own token's
// access list, which every other setup would have to take for a squatter's.
TEST(GuardScopes, PerMachineSetupTakesTheSessionsMutexAndTheMachinesToo) {
    const struct {
        bool machineWide, elevated;
        std::set<std::wstring> prefixes;
    } cases[] = {
        {false, true, {L"Local\\"}},
        {true, true, {L"Local\\", L"Global\\"}},
        {false, false, {L"Local\\"}},
        {true, false, {L"Local\\"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.machineWide ? "per machine" : "per user");
        SCOPED_TRACE(c.elevated ? "elevated" : "not elevated");
        SetupScope scopes[2];
        size_t count = GuardScopes(c.machineWide, c.elevated, scopes);
        std::set<std::wstring> taken;
        for (size_t i = 0; i < count; ++i)
            taken.insert(StartsWith(GuardName(scopes[i]), L"Global\\") ? L"Global\\" : L"Local\\");
        EXPECT_EQ(taken, c.prefixes);
        EXPECT_EQ(count, taken.size()) << "a mutex taken twice";
    }
}

TEST(GuardScopes, EachScopeHasItsOwnNamesInItsNamespace) {
    for (SetupScope scope : {SCOPE_SESSION, SCOPE_MACHINE}) {
        const wchar_t* prefix = scope == SCOPE_MACHINE ? L"Global\\" : L"Local\\";
        EXPECT_TRUE(StartsWith(GuardName(scope), prefix)) << scope;
        EXPECT_TRUE(StartsWith(CleanupMarkerName(scope), prefix)) << scope;
    }
    std::set<std::wstring> names = {GuardName(SCOPE_SESSION), GuardName(SCOPE_MACHINE),
                                    CleanupMarkerName(SCOPE_SESSION), CleanupMarkerName(SCOPE_MACHINE)};
    EXPECT_EQ(names.size(), 4u);
}

// A per-machine installation's cleanup is seen by setups of every session.
TEST(CleanupScope, FollowsTheInstallationsScope) {
    EXPECT_EQ(CleanupScope(true), SCOPE_MACHINE);
    EXPECT_EQ(CleanupScope(false), SCOPE_SESSION);
}

// The machine's objects: owned by Administrators, a protected list that
// lets in Administrators and SYSTEM and nobody else (every entry an allow of
// one of the two). Not elevated: the token's own defaults.
TEST(MachineObjectSecurity, AdministratorsAndSystemOnlyAndOnlyWhenElevated) {
    EXPECT_EQ(MachineObjectSecurity(false), nullptr);
    const std::wstring text = MachineObjectSecurity(true);
    ASSERT_EQ(text.rfind(L"O:BAD:P(", 0), 0u) << "owner and protected list first";
    std::set<std::wstring> trustees;
    for (size_t at = text.find(L'('); at != std::wstring::npos; at = text.find(L'(', at + 1)) {
        size_t end = text.find(L')', at);
        ASSERT_NE(end, std::wstring::npos);
        const std::wstring ace = text.substr(at + 1, end - at - 1);
        EXPECT_EQ(ace.rfind(L"A;;", 0), 0u) << "not a plain allow: " << testing::PrintToString(ace);
        trustees.insert(ace.substr(ace.rfind(L';') + 1));
    }
    EXPECT_EQ(trustees, (std::set<std::wstring>{L"BA", L"SY"}));
}

// A name a standard user made first (or one that shuts Administrators out,
// which no setup's does) is passed over; only a setup's own is met.
TEST(MeetsMachineObject, OnlyOneThatAdministratorsOrSystemMade) {
    const struct {
        MachineObjectFound found;
        ObjectOwner owner;
        bool meets;
    } cases[] = {
        {FOUND_OPENED, OWNER_ADMINISTRATORS, true}, {FOUND_OPENED, OWNER_SYSTEM, true},
        {FOUND_OPENED, OWNER_OTHER, false},         {FOUND_OPENED, OWNER_UNKNOWN, false},
        {FOUND_NOT_OPENABLE, OWNER_UNKNOWN, false}, {FOUND_NONE, OWNER_UNKNOWN, false},
    };
    for (const auto& c : cases) EXPECT_EQ(MeetsMachineObject(c.found, c.owner), c.meets) << c.found << " " << c.owner;
}

// An elevated setup waits only for a cleanup marked by a setup; one that is
// not elevated, which cannot open the machine's real mark, counts whatever
// it finds, as every setup does in the session's scope.
TEST(CountsAsCleanupMark, TheMachinesMarkIsJudgedByItsOwnerWhenElevated) {
    const struct {
        SetupScope scope;
        bool elevated;
        MachineObjectFound found;
        ObjectOwner owner;
        bool counts;
    } cases[] = {
        {SCOPE_MACHINE, true, FOUND_OPENED, OWNER_ADMINISTRATORS, true},
        {SCOPE_MACHINE, true, FOUND_OPENED, OWNER_SYSTEM, true},
        {SCOPE_MACHINE, true, FOUND_OPENED, OWNER_OTHER, false},
        {SCOPE_MACHINE, true, FOUND_NOT_OPENABLE, OWNER_UNKNOWN, false},
        {SCOPE_MACHINE, true, FOUND_NONE, OWNER_UNKNOWN, false},
        {SCOPE_MACHINE, false, FOUND_NOT_OPENABLE, OWNER_UNKNOWN, true},
        {SCOPE_MACHINE, false, FOUND_OPENED, OWNER_OTHER, true},
        {SCOPE_MACHINE, false, FOUND_NONE, OWNER_UNKNOWN, false},
        {SCOPE_SESSION, true, FOUND_OPENED, OWNER_OTHER, true},
        {SCOPE_SESSION, true, FOUND_NOT_OPENABLE, OWNER_UNKNOWN, true},
        {SCOPE_SESSION, false, FOUND_NONE, OWNER_UNKNOWN, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CountsAsCleanupMark(c.scope, c.elevated, c.found, c.owner), c.counts)
            << c.scope << " " << c.elevated << " " << c.found << " " << c.owner;
}

}  // namespace
