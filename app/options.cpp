/*
 * Reads options from the command line and writes them back for a relaunch, both by walking
 * COMMAND_LINE_OPTIONS, whose member pointers tie each text to its flag. A new row is therefore
 * parsed and written without a change here. The two functions that write parameters share
 * JoinOptions and differ only in the flags they hand it.
 */
#include "app/options.h"

#include "app/text.h"

CommandLineOptions ParseOptions(int argc, const wchar_t* const* argv) {
    CommandLineOptions o;
    for (int i = 1; i < argc; ++i)
        for (const CommandLineOption& row : COMMAND_LINE_OPTIONS)
            if (AsciiEqualNoCase(argv[i], row.text)) o.*row.field = true;
    return o;
}

CommandLineOptions WizardOptions(const CommandLineOptions& options) {
    CommandLineOptions wizard;
    for (const CommandLineOption& row : COMMAND_LINE_OPTIONS)
        if (row.wizard) wizard.*row.field = options.*row.field;
    return wizard;
}

// The options set in options, space-separated in the rows' order.
static bool JoinOptions(const CommandLineOptions& options, wchar_t* out, size_t capacity) {
    if (capacity == 0) return false;
    out[0] = 0;
    size_t used = 0;
    for (const CommandLineOption& row : COMMAND_LINE_OPTIONS) {
        if (!(options.*row.field)) continue;
        // Each option is written over the previous terminator, with a space before all but the
        // first: after "--elevated" used is 10, so " --upgrade" starts at out[10].
        if (!BuildText(out + used, capacity - used, {used ? L" " : L"", row.text})) {
            out[0] = 0;
            return false;
        }
        used += TextLength(out + used);
    }
    return true;
}

bool ElevatedRelaunchParameters(const CommandLineOptions& forwarded, wchar_t* out, size_t capacity) {
    CommandLineOptions carried = forwarded;
    carried.elevated = true;
    return JoinOptions(carried, out, capacity);
}

StartScope StartScopeFor(bool processElevated, bool elevatedOption) {
    StartScope scope;
    // An unelevated process that already has --elevated does not relaunch again, which would
    // otherwise repeat without end.
    scope.relaunch = !processElevated && !elevatedOption;
    scope.perMachine = processElevated;
    return scope;
}

bool CopyRelaunchParameters(const CommandLineOptions& options, wchar_t* out, size_t capacity) {
    return JoinOptions(WizardOptions(options), out, capacity);
}
