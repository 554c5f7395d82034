// app_elevation_probe: exits with 1 when IsProcessElevated holds for it, 0
// when not; the elevation test starts it with the full and the limited token.
#include <windows.h>

#include "app/elevation.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    return IsProcessElevated() ? 1 : 0;
}
