// app_guard_holder NAME READY: takes the named mutex NAME (waiting as long as
// another holds it; one left by a process that ended counts as taken), sets
// the named event READY, and holds the mutex until it is killed. Stands in
// for a setup of another process or session.
#include <windows.h>

int wmain(int argc, wchar_t** argv) {
    if (argc != 3) return 2;
    HANDLE mutex = CreateMutexW(nullptr, FALSE, argv[1]);
    if (!mutex) return 3;
    DWORD taken = WaitForSingleObject(mutex, INFINITE);
    if (taken != WAIT_OBJECT_0 && taken != WAIT_ABANDONED) return 4;
    HANDLE ready = OpenEventW(EVENT_MODIFY_STATE, FALSE, argv[2]);
    if (!ready || !SetEvent(ready)) return 5;
    Sleep(INFINITE);
    return 0;
}
