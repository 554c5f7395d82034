// The delay-load helper with its import address slot made writable first.
// From binutils 2.44 on (Debian 13), ld maps the .idata section read-only,
// and the delay-import libraries of dlltool keep their address table in it:
// MinGW's __delayLoadHelper2 then faults writing the address it resolved,
// at the first call into a delay-loaded DLL (GDI+ when the wizard starts),
// on Windows as under Wine. Linked with --wrap=__delayLoadHelper2 (see
// delayload.cmake); with an older ld the page is writable already. The page
// stays writable: putting it back would race another thread's first call
// into the same table.
#include <windows.h>
#include <delayimp.h>

extern "C" FARPROC WINAPI __real___delayLoadHelper2(PCImgDelayDescr descriptor, FARPROC* slot);

extern "C" FARPROC WINAPI __wrap___delayLoadHelper2(PCImgDelayDescr descriptor, FARPROC* slot) {
    MEMORY_BASIC_INFORMATION page;
    if (VirtualQuery(slot, &page, sizeof page) == sizeof page &&
        (page.Protect & (PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY)) == 0) {
        DWORD previous = 0;
        VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &previous);
    }
    return __real___delayLoadHelper2(descriptor, slot);
}
