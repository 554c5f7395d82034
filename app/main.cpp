#include <windows.h>

#include "app/setup.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand) {
    return RunSetup(instance, showCommand);
}
