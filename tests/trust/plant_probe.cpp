// kavro_plant_probe NAME: loads NAME the way an unprotected program would
// (the program's own folder searched first) and says whether it loaded.
// It shows that the prefix really prefers a planted DLL, so that the setup
// program's passing the plant test means something.
#include <windows.h>
#include <cstdio>

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) return 2;
    HMODULE m = LoadLibraryW(argv[1]);
    wprintf(L"%ls\n", m ? L"loaded" : L"not loaded");
    return m ? 0 : 1;
}
