// Command-line options: any argument vector (fields of the input, the first
// one being the program path) gives exactly the flags whose option appears
// whole, in any ASCII case, at any position after the first.
#include <algorithm>

#include "app/options.h"
#include "fuzz_text.h"

namespace {

const wchar_t* const kOptions[] = {L"--uninstall", L"--silent", L"--elevated", L"--removedata", L"--upgrade"};

bool Flag(const CommandLineOptions& o, int i) {
    const bool flags[] = {o.uninstall, o.silent, o.elevated, o.removeData, o.upgradeMode};
    return flags[i];
}

bool Same(const CommandLineOptions& a, const CommandLineOptions& b) {
    for (int i = 0; i < 5; ++i)
        if (Flag(a, i) != Flag(b, i)) return false;
    return true;
}

CommandLineOptions Parse(const std::vector<std::wstring>& args) {
    std::vector<fuzz::HeapText> texts;
    for (const std::wstring& a : args) texts.emplace_back(a);
    std::vector<const wchar_t*> argv;
    for (const fuzz::HeapText& t : texts) argv.push_back(t.get());
    return ParseOptions(static_cast<int>(argv.size()), argv.data());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::wstring> args = fuzz::Fields(data, size);
    if (args.size() > 64) args.resize(64);
    const std::wstring all = args.size() > 1 ? args[1] : L"";

    CommandLineOptions o = Parse(args);
    for (int i = 0; i < 5; ++i) {
        bool present = false;
        for (size_t a = 1; a < args.size(); ++a) present = present || fuzz::AsciiLowerRef(args[a]) == kOptions[i];
        FUZZ_CHECK(Flag(o, i) == present, all);
    }

    // The program path is never read as an option.
    std::vector<std::wstring> pathOnly(1, args[0]);
    FUZZ_CHECK(Same(Parse(pathOnly), CommandLineOptions()), args[0]);

    // Order and repetition do not matter.
    std::vector<std::wstring> reordered(args);
    std::reverse(reordered.begin() + 1, reordered.end());
    FUZZ_CHECK(Same(Parse(reordered), o), all);
    std::vector<std::wstring> twice(args);
    twice.insert(twice.end(), args.begin() + 1, args.end());
    FUZZ_CHECK(Same(Parse(twice), o), all);

    // The elevated relaunch carries the parsed options and nothing taken from
    // the input: parsed again, it gives them back with elevated set.
    wchar_t relaunch[64];
    FUZZ_CHECK(ElevatedRelaunchParameters(o, relaunch), all);
    std::vector<std::wstring> relaunchArgs(1, args[0]);
    std::wstring field;
    for (const wchar_t* c = relaunch;; ++c) {
        if (*c && *c != L' ') {
            field += *c;
            continue;
        }
        if (!field.empty()) relaunchArgs.push_back(field);
        field.clear();
        if (!*c) break;
    }
    CommandLineOptions elevated = o;
    elevated.elevated = true;
    FUZZ_CHECK(Same(Parse(relaunchArgs), elevated), std::wstring(relaunch));
    return 0;
}
