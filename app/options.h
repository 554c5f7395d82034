// Command-line options of the setup program. Pure: no <windows.h>.
#pragma once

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

// Parameters of the wizard's elevation relaunch: only the upgrade flag is
// forwarded.
const wchar_t* ElevationRelaunchParameters(bool upgradeMode);

// Parameters of a copy of the program that runs in its place: the options
// that matter to the wizard, as this instance was given them ("--elevated",
// "--upgrade", both, or none).
const wchar_t* CopyRelaunchParameters(bool elevated, bool upgradeMode);
