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
TEST(GuardScopes, PerMachineSetupTakesTheSessionsMutexAndTheMachinesToo) {
    const struct {
        bool machineWide;
        std::set<std::wstring> prefixes;
    } cases[] = {
        {false, {L"Local\\"}},
        {true, {L"Local\\", L"Global\\"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.machineWide ? "per machine" : "per user");
        SetupScope scopes[2];
        size_t count = GuardScopes(c.machineWide, scopes);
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

}  // namespace
