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

bool ElevatedRelaunchParameters(const CommandLineOptions& forwarded, wchar_t* out, size_t capacity) {
    return BuildText(out, capacity, {forwarded.uninstall ? L"--uninstall " : L"", L"--elevated",
                                     forwarded.silent ? L" --silent" : L"", forwarded.removeData ? L" --removedata" : L"",
                                     forwarded.upgradeMode ? L" --upgrade" : L""});
}

StartScope StartScopeFor(bool processElevated, bool elevatedOption) {
    StartScope scope;
    scope.relaunch = !processElevated && !elevatedOption;
    scope.perMachine = processElevated;
    return scope;
}

const wchar_t* CopyRelaunchParameters(bool elevated, bool upgradeMode) {
    static const wchar_t* const parameters[2][2] = {
        {L"", L"--upgrade"},
        {L"--elevated", L"--elevated --upgrade"},
    };
    return parameters[elevated ? 1 : 0][upgradeMode ? 1 : 0];
}
