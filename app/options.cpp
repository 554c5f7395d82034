#include "app/options.h"

#include "app/text.h"

CommandLineOptions ParseOptions(int argc, const wchar_t* const* argv) {
    CommandLineOptions o;
    for (int i = 1; i < argc; ++i) {
        const wchar_t* a = argv[i];
        if (AsciiEqualNoCase(a, L"--uninstall")) o.uninstall = true;
        else if (AsciiEqualNoCase(a, L"--silent")) o.silent = true;
        else if (AsciiEqualNoCase(a, L"--elevated")) o.elevated = true;
        else if (AsciiEqualNoCase(a, L"--removedata")) o.removeData = true;
        else if (AsciiEqualNoCase(a, L"--upgrade")) o.upgradeMode = true;
    }
    return o;
}

const wchar_t* ElevationRelaunchParameters(bool upgradeMode) {
    return upgradeMode ? L"--elevated --upgrade" : L"--elevated";
}

StartScope StartScopeFor(bool processElevated, bool elevatedOption) {
    StartScope scope;
    scope.relaunch = !processElevated && !elevatedOption;
    scope.perMachine = processElevated;
    return scope;
}

const wchar_t* CopyRelaunchParameters(bool elevated, bool upgradeMode) {
    if (elevated) return ElevationRelaunchParameters(upgradeMode);
    return upgradeMode ? L"--upgrade" : L"";
}
