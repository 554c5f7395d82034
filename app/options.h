// Command-line options of the setup program. Pure: no <windows.h>.
#pragma once

#include <cstddef>

struct CommandLineOptions {
    bool uninstall = false;
    bool silent = false;
    bool elevated = false;
    bool removeData = false;
    bool upgradeMode = false;
};

// Looks at every argument after the first (the program path). Each one is
// matched whole and without regard to ASCII case; unknown ones are ignored.
CommandLineOptions ParseOptions(int argc, const wchar_t* const* argv);

// How the wizard starts: a process without the full token relaunches itself
// elevated once; the copy started by that relaunch (--elevated) goes on,
// per machine only when it did get the full token, per user otherwise.
struct StartScope {
    bool relaunch;
    bool perMachine;
};
StartScope StartScopeFor(bool processElevated, bool elevatedOption);

// Parameters of an elevated relaunch: "--elevated" and the options of
// forwarded that it carries (uninstall, silent, removeData, upgradeMode;
// its own elevated is implied), in one fixed order: "--uninstall --elevated
// --silent --removedata --upgrade". The wizard forwards only the upgrade
// flag, the uninstaller its mode and answers. False, out empty, when they do
// not fit.
bool ElevatedRelaunchParameters(const CommandLineOptions& forwarded, wchar_t* out, size_t capacity);
template <size_t N>
bool ElevatedRelaunchParameters(const CommandLineOptions& forwarded, wchar_t (&out)[N]) {
    return ElevatedRelaunchParameters(forwarded, out, N);
}

// Parameters of a copy of the program that runs in its place: the options
// that matter to the wizard, as this instance was given them ("--elevated",
// "--upgrade", both, or none).
const wchar_t* CopyRelaunchParameters(bool elevated, bool upgradeMode);
