#include <gtest/gtest.h>
#include <windows.h>
#include <aclapi.h>

#include <string>

#include "app/single_setup.h"
#include "app/single_setup_logic.h"

namespace {

// A process of its own that lasts about two seconds.
PROCESS_INFORMATION StartBriefProcess() {
    wchar_t command[] = L"cmd.exe /c ping 127.0.0.1 -n 3 >nul";
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    EXPECT_TRUE(CreateProcessW(nullptr, command, nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr, &startup,
                               &process));
    return process;
}

// The mark lives exactly as long as a holder: the uninstaller while it
// writes the script, then the script's process alone.
TEST(CleanupMarker, LastsUntilTheScriptsProcessEnds) {
    // An earlier test's script may still be ending: the test needs none
    // left, however soon it goes.
    ASSERT_TRUE(WaitForPendingCleanup(CLEANUP_WAIT_MS)) << "a cleanup marked before the test did not end";
    for (bool machineWide : {false, true}) {
        SCOPED_TRACE(machineWide ? "machine" : "session");
        MarkCleanupPending(machineWide);
        EXPECT_FALSE(WaitForPendingCleanup(300));
        PROCESS_INFORMATION script = StartBriefProcess();
        HandOverCleanupMarker(script.hProcess);
        ReleaseCleanupMarker();
        EXPECT_FALSE(WaitForPendingCleanup(0)) << "the script's process dropped the mark";
        EXPECT_TRUE(WaitForPendingCleanup(30000));
        // The wait ended because the holder did, not before.
        EXPECT_EQ(WaitForSingleObject(script.hProcess, 0), WAIT_OBJECT_0);
        CloseHandle(script.hThread);
        CloseHandle(script.hProcess);
    }
    // Marked without a script: the mark goes with the uninstaller's own hold.
    MarkCleanupPending(false);
    ReleaseCleanupMarker();
    EXPECT_TRUE(WaitForPendingCleanup(0));
}

// Another setup's process holding one mutex: app_guard_holder, beside
// this test.
class Holder {
public:
    // A setup's mutex, made as a setup makes it: the machine's with the
    // machine's access list.
    explicit Holder(const wchar_t* mutexName)
        : Holder(mutexName, L"mutex",
                 std::wstring(mutexName).rfind(L"Global\\", 0) == 0 ? MachineObjectSecurity(true) : nullptr) {}
    // An object of kind ("mutex" or "event") made by another program, with
    // the security descriptor text given, or its token's defaults.
    Holder(const wchar_t* name, const wchar_t* kind, const wchar_t* security) {
        std::wstring ready =
            L"Local\\KavroTestHolder." + std::to_wstring(GetCurrentProcessId()) + L"." + std::to_wstring(counter_++);
        ready_ = CreateEventW(nullptr, TRUE, FALSE, ready.c_str());
        wchar_t self[MAX_PATH];
        GetModuleFileNameW(nullptr, self, MAX_PATH);
        std::wstring program = self;
        program = program.substr(0, program.find_last_of(L'\\') + 1) + L"app_guard_holder.exe";
        std::wstring command = L"\"" + program + L"\" \"" + name + L"\" " + ready + L" " + kind;
        if (security) command += std::wstring(L" ") + security;
        STARTUPINFOW startup = {};
        startup.cb = sizeof startup;
        started_ = CreateProcessW(program.c_str(), &command[0], nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                                  nullptr, &startup, &process_) != FALSE;
    }
    ~Holder() {
        Kill();
        if (ready_) CloseHandle(ready_);
    }
    // True once it holds the mutex; a generous bound, for a loaded machine.
    bool Holds() {
        if (!started_) return false;
        HANDLE both[2] = {ready_, process_.hProcess};
        return WaitForMultipleObjects(2, both, FALSE, 30000) == WAIT_OBJECT_0;
    }
    // Ended without releasing the mutex, as a setup that crashed or was ended.
    void Kill() {
        if (!started_) return;
        TerminateProcess(process_.hProcess, 1);
        WaitForSingleObject(process_.hProcess, INFINITE);
        CloseHandle(process_.hThread);
        CloseHandle(process_.hProcess);
        started_ = false;
    }

private:
    static int counter_;
    HANDLE ready_ = nullptr;
    PROCESS_INFORMATION process_ = {};
    bool started_ = false;
};
int Holder::counter_ = 0;

// A per-machine setup in another session holds only the machine's mutex
// (the session's is that session's own). A per-machine setup here must meet
// it; a per-user one, which touches only its user's installation, does not.
TEST(SetupGuard, APerMachineSetupMeetsOneOfAnotherSession) {
    Holder other(GuardName(SCOPE_MACHINE));
    ASSERT_TRUE(other.Holds());
    EXPECT_EQ(AcquireSetupGuard(true, 300), GUARD_BUSY) << "two per-machine setups ran together";
    ReleaseSetupGuard();
    EXPECT_EQ(AcquireSetupGuard(false, 300), GUARD_HELD);
    ReleaseSetupGuard();
}

// A setup that was ended leaves its mutex abandoned: the next setup takes
// it, and lets go of it whole, so that the one after that runs too.
TEST(SetupGuard, AMutexLeftByAKilledSetupIsTakenAndLetGo) {
    for (SetupScope scope : {SCOPE_SESSION, SCOPE_MACHINE}) {
        SCOPED_TRACE(scope == SCOPE_MACHINE ? "machine" : "session");
        Holder killed(GuardName(scope));
        ASSERT_TRUE(killed.Holds());
        EXPECT_EQ(AcquireSetupGuard(true, 300), GUARD_BUSY);
        ReleaseSetupGuard();
        // A setup waiting meanwhile keeps the mutex in being (the last handle
        // closed would delete it), so that it is left abandoned, not gone.
        HANDLE waiting = CreateMutexW(nullptr, FALSE, GuardName(scope));
        killed.Kill();
        // Free at once: no wait is needed, however short the one allowed.
        EXPECT_EQ(AcquireSetupGuard(true, 0), GUARD_HELD) << "an abandoned mutex counted as held";
        ReleaseSetupGuard();
        CloseHandle(waiting);
        for (SetupScope each : {SCOPE_SESSION, SCOPE_MACHINE}) {
            Holder next(GuardName(each));
            EXPECT_TRUE(next.Holds()) << "still held after the setup let go: " << each;
        }
    }
}

// What a standard user can make first under the machine's names: the
// mutex or the marker with their token's defaults, with a list that shuts
// everyone out, or an object of the other type. None keeps a per-machine
// setup from running, nor an installation waiting for a cleanup that is
// not there.
TEST(SetupGuard, NamesAnotherProgramMadeFirstBlockNoPerMachineSetup) {
    ASSERT_TRUE(WaitForPendingCleanup(CLEANUP_WAIT_MS)) << "a cleanup marked before the test did not end";
    const struct {
        const char* what;
        const wchar_t* kind;
        const wchar_t* security;
    } squats[] = {
        {"its defaults", L"mutex", nullptr},
        {"shutting everyone out", L"mutex", L"D:(D;;GA;;;WD)"},
        {"an event", L"event", nullptr},
        {"an event shutting everyone out", L"event", L"D:(D;;GA;;;WD)"},
    };
    for (const auto& squat : squats) {
        SCOPED_TRACE(squat.what);
        {
            Holder squatter(GuardName(SCOPE_MACHINE), squat.kind, squat.security);
            ASSERT_TRUE(squatter.Holds());
            EXPECT_EQ(AcquireSetupGuard(true, 300), GUARD_HELD) << "a squatter kept a per-machine setup out";
            ReleaseSetupGuard();
        }
        Holder squatter(CleanupMarkerName(SCOPE_MACHINE), squat.kind, squat.security);
        ASSERT_TRUE(squatter.Holds());
        EXPECT_TRUE(WaitForPendingCleanup(0)) << "a squatter's marker counted as a cleanup at work";
        // A mark this setup makes meanwhile cannot be the squatter's object.
        MarkCleanupPending(true);
        ReleaseCleanupMarker();
        EXPECT_TRUE(WaitForPendingCleanup(0));
    }
}

// The machine's objects as a setup makes them: owned by Administrators,
// a protected list of Administrators and SYSTEM. (Wine keeps the list it is
// given without enforcing it: that no standard user can open them rests on
// Windows' access checks.)
TEST(SetupGuard, TheMachinesObjectsAreAdministratorsAndSystemsOnly) {
    ASSERT_EQ(AcquireSetupGuard(true, 300), GUARD_HELD);
    MarkCleanupPending(true);
    for (const wchar_t* name : {GuardName(SCOPE_MACHINE), CleanupMarkerName(SCOPE_MACHINE)}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(name)));
        HANDLE object = OpenMutexW(READ_CONTROL, FALSE, name);
        if (!object) object = OpenEventW(READ_CONTROL, FALSE, name);
        ASSERT_NE(object, nullptr);
        PSID owner = nullptr;
        PACL list = nullptr;
        PSECURITY_DESCRIPTOR descriptor = nullptr;
        ASSERT_EQ(GetSecurityInfo(object, SE_KERNEL_OBJECT, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION,
                                  &owner, nullptr, &list, nullptr, &descriptor),
                  static_cast<DWORD>(ERROR_SUCCESS));
        ASSERT_NE(owner, nullptr);
        EXPECT_TRUE(IsWellKnownSid(owner, WinBuiltinAdministratorsSid)) << "not owned by Administrators";
        SECURITY_DESCRIPTOR_CONTROL control = 0;
        DWORD revision = 0;
        GetSecurityDescriptorControl(descriptor, &control, &revision);
        EXPECT_TRUE(control & SE_DACL_PROTECTED);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->AceCount, 2);
        for (DWORD i = 0; i < list->AceCount; ++i) {
            ACCESS_ALLOWED_ACE* ace = nullptr;
            ASSERT_TRUE(GetAce(list, i, reinterpret_cast<void**>(&ace)));
            EXPECT_EQ(ace->Header.AceType, ACCESS_ALLOWED_ACE_TYPE);
            PSID trustee = &ace->SidStart;
            EXPECT_TRUE(IsWellKnownSid(trustee, WinBuiltinAdministratorsSid) ||
                        IsWellKnownSid(trustee, WinLocalSystemSid));
        }
        LocalFree(descriptor);
        CloseHandle(object);
    }
    ReleaseCleanupMarker();
    ReleaseSetupGuard();
}

}  // namespace
