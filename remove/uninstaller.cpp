#include "remove/uninstaller.h"

void RunUninstaller(bool, bool, bool) {}
