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

// One row per option: the one place an option is spelled, and what each
// relaunch does with it. The rows' order is the order relaunch parameters
// are written in.
struct CommandLineOption {
    const wchar_t* text;  // matched whole, ignoring ASCII case
    bool CommandLineOptions::*field;
    bool wizard;  // the wizard's: a copy that runs in the wizard's place is given it
};
const CommandLineOption COMMAND_LINE_OPTIONS[] = {
    {L"--uninstall", &CommandLineOptions::uninstall, false}, {L"--elevated", &CommandLineOptions::elevated, true},
    {L"--silent", &CommandLineOptions::silent, false},       {L"--removedata", &CommandLineOptions::removeData, false},
    {L"--upgrade", &CommandLineOptions::upgradeMode, true},
};

// Looks at every argument after the first (the program path). Each one is
// matched whole and without regard to ASCII case; unknown ones are ignored.
CommandLineOptions ParseOptions(int argc, const wchar_t* const* argv);

// The wizard's options of options (CommandLineOption::wizard), the others cleared.
CommandLineOptions WizardOptions(const CommandLineOptions& options);

// How the wizard starts: a process without the full token relaunches itself
// elevated once; the copy started by that relaunch (--elevated) goes on,
// per machine only when it did get the full token, per user otherwise.
struct StartScope {
    bool relaunch;
    bool perMachine;
};
StartScope StartScopeFor(bool processElevated, bool elevatedOption);

// Parameters of an elevated relaunch: "--elevated" and the options of
// forwarded that it carries (its own elevated is implied), in the rows'
// order: "--uninstall --elevated --silent --removedata --upgrade". The
// wizard forwards its own options, the uninstaller its mode and answers.
// False, out empty, when they do not fit.
bool ElevatedRelaunchParameters(const CommandLineOptions& forwarded, wchar_t* out, size_t capacity);
template <size_t N>
bool ElevatedRelaunchParameters(const CommandLineOptions& forwarded, wchar_t (&out)[N]) {
    return ElevatedRelaunchParameters(forwarded, out, N);
}

// Parameters of a copy of the program that runs in the wizard's place: the
// wizard's options, as this instance was given them ("--elevated",
// "--upgrade", both, or none). False, out empty, when they do not fit.
bool CopyRelaunchParameters(const CommandLineOptions& options, wchar_t* out, size_t capacity);
template <size_t N>
bool CopyRelaunchParameters(const CommandLineOptions& options, wchar_t (&out)[N]) {
    return CopyRelaunchParameters(options, out, N);
}
