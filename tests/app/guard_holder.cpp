// app_guard_holder NAME READY [KIND [SECURITY]]: makes the named object NAME
// (KIND "mutex", the default, or "event"; with the security descriptor text
// SECURITY, else the token's defaults), takes it when it is a mutex (waiting
// as long as another holds it; one left by a process that ended counts as
// taken), sets the named event READY (or, for READY "-", writes "ready" to
// its output), and holds it until it is killed.
// Stands in for a setup of another process or session, or for a program
// that takes a setup's name first.
#include <windows.h>
#include <sddl.h>

#include <cstdio>

int wmain(int argc, wchar_t** argv) {
    if (argc < 3 || argc > 5) return 2;
    bool event = argc >= 4 && lstrcmpW(argv[3], L"event") == 0;
    SECURITY_ATTRIBUTES attributes = {sizeof attributes, nullptr, FALSE};
    if (argc == 5 && !ConvertStringSecurityDescriptorToSecurityDescriptorW(argv[4], SDDL_REVISION_1,
                                                                           &attributes.lpSecurityDescriptor, nullptr))
        return 6;
    SECURITY_ATTRIBUTES* security = attributes.lpSecurityDescriptor ? &attributes : nullptr;
    HANDLE object = event ? CreateEventW(security, TRUE, FALSE, argv[1]) : CreateMutexW(security, FALSE, argv[1]);
    if (!object) return 3;
    if (!event) {
        DWORD taken = WaitForSingleObject(object, INFINITE);
        if (taken != WAIT_OBJECT_0 && taken != WAIT_ABANDONED) return 4;
    }
    if (lstrcmpW(argv[2], L"-") == 0) {
        printf("ready\n");
        fflush(stdout);
    } else {
        HANDLE ready = OpenEventW(EVENT_MODIFY_STATE, FALSE, argv[2]);
        if (!ready || !SetEvent(ready)) return 5;
    }
    Sleep(INFINITE);
    return 0;
}
