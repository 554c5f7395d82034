// The sample product's helper in bin\: prints the product's version.
#include <windows.h>

int wmain() {
    static const char text[] = "KAVRO helper 1.0.0\r\n";
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), text, sizeof text - 1, &written, nullptr);
    return 0;
}
