/*
 * Checks the command line in both directions: ParseOptions reading arguments into flags, and the
 * relaunch functions writing flags back into a parameter string. The first tests use fixed rows of
 * input and expected result. The last ones walk COMMAND_LINE_OPTIONS itself, building flags from a
 * bit mask, writing them out and parsing them again, so a row added to the table is covered
 * without a new case. StartScopeFor, which decides between relaunching and going on, is tested
 * here as well.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "app/options.h"

namespace {

// Puts a program path in front, because ParseOptions skips the first argument; without it the
// first option of each case would be lost.
CommandLineOptions Parse(std::vector<const wchar_t*> args) {
    args.insert(args.begin(), L"C:\\Downloads\\KavroInstaller.exe");
    return ParseOptions(static_cast<int>(args.size()), args.data());
}

// args is what follows the program path; the flags are the expected fields, in the order the rows
// below fill them.
struct Case {
    std::vector<const wchar_t*> args;
    bool uninstall, silent, elevated, removeData, upgrade;
};

TEST(ParseOptions, MatchesWholeArgumentsIgnoringCaseAndPosition) {
    const Case cases[] = {
        {{}, false, false, false, false, false},
        {{L"--uninstall"}, true, false, false, false, false},
        {{L"--UnInstall", L"--SILENT"}, true, true, false, false, false},
        {{L"--silent", L"--uninstall"}, true, true, false, false, false},
        {{L"--uninstall", L"--silent", L"--silent", L"--uninstall"}, true, true, false, false, false},
        {{L"--elevated", L"--upgrade"}, false, false, true, false, true},
        {{L"--RemoveData", L"/S", L"setup.log", L"--uninstall"}, true, false, false, true, false},
        // Whole-argument match: prefixes, suffixes, single hyphens and '=' forms are no options.
        {{L"--uninstal", L"--uninstallx", L"-uninstall", L"--silent=1", L"uninstall", L" --upgrade"},
         false,
         false,
         false,
         false,
         false},
        // The program path itself is never an option.
        {{L"--upgrade"}, false, false, false, false, true},
    };
    for (const Case& c : cases) {
        CommandLineOptions o = Parse(c.args);
        std::wstring shown;
        for (auto a : c.args) shown += std::wstring(a) + L" ";
        // Narrowed character by character, which keeps the text readable only because the
        // arguments are ASCII.
        SCOPED_TRACE(std::string(shown.begin(), shown.end()));
        EXPECT_EQ(o.uninstall, c.uninstall);
        EXPECT_EQ(o.silent, c.silent);
        EXPECT_EQ(o.elevated, c.elevated);
        EXPECT_EQ(o.removeData, c.removeData);
        EXPECT_EQ(o.upgradeMode, c.upgrade);
    }
}

TEST(ParseOptions, FirstArgumentIsNeverAnOption) {
    const wchar_t* argv[] = {L"--uninstall"};
    EXPECT_FALSE(ParseOptions(1, argv).uninstall);
}

TEST(ParseOptions, NonAsciiCaseFoldingDoesNotMatch) {
    // Only ASCII letters fold: a Turkish dotted capital I is not an 'i'.
    const wchar_t* argv[] = {L"x", L"--\u0130nstall", L"--S\u0130LENT"};
    // The count includes the leading "x", which stands in the program path's place so that both
    // odd spellings are really looked at.
    CommandLineOptions o = ParseOptions(3, argv);
    EXPECT_FALSE(o.silent);
    EXPECT_FALSE(o.uninstall);
}

TEST(StartScope, RelaunchesOnceAndGoesPerMachineOnlyWithTheFullToken) {
    struct Case {
        bool processElevated, elevatedOption, relaunch, perMachine;
    } cases[] = {
        {false, false, true, false},  // first start with a limited token: ask for elevation
        {false, true, false, false},  // the relaunch was not elevated: per user, no second relaunch
        {true, false, false, true},   // started elevated
        {true, true, false, true},    // the elevated relaunch
    };
    for (const Case& c : cases) {
        // Shows the two inputs as digits: "01" is a limited process that was given the elevated
        // option.
        SCOPED_TRACE(std::to_string(c.processElevated) + std::to_string(c.elevatedOption));
        StartScope scope = StartScopeFor(c.processElevated, c.elevatedOption);
        EXPECT_EQ(scope.relaunch, c.relaunch);
        // perMachine has no meaning for an instance that relaunches: RunWizard returns before it
        // reads the field.
        if (!c.relaunch) {
            EXPECT_EQ(scope.perMachine, c.perMachine);
        }
    }
}

TEST(ElevatedRelaunch, CarriesTheForwardedOptionsInAFixedOrder) {
    struct Case {
        bool uninstall, silent, removeData, upgrade;
        const wchar_t* parameters;
    } cases[] = {
        // The wizard forwards only the upgrade flag.
        {false, false, false, false, L"--elevated"},
        {false, false, false, true, L"--elevated --upgrade"},
        // The uninstaller its mode and its answers.
        {true, false, false, false, L"--uninstall --elevated"},
        {true, true, false, false, L"--uninstall --elevated --silent"},
        {true, false, true, false, L"--uninstall --elevated --removedata"},
        {true, true, true, false, L"--uninstall --elevated --silent --removedata"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.parameters)));
        CommandLineOptions forwarded;
        forwarded.uninstall = c.uninstall;
        forwarded.silent = c.silent;
        forwarded.removeData = c.removeData;
        forwarded.upgradeMode = c.upgrade;
        // Filled beforehand, so that a function that leaves the buffer alone or appends to it
        // fails the comparison.
        wchar_t parameters[64] = L"junk";
        EXPECT_TRUE(ElevatedRelaunchParameters(forwarded, parameters));
        EXPECT_STREQ(parameters, c.parameters);
        // The elevated flag of the caller is implied, never doubled.
        forwarded.elevated = true;
        EXPECT_TRUE(ElevatedRelaunchParameters(forwarded, parameters));
        EXPECT_STREQ(parameters, c.parameters);
    }
}

TEST(ElevatedRelaunch, RefusesABufferTooSmall) {
    CommandLineOptions forwarded;
    forwarded.upgradeMode = true;
    // "--elevated --upgrade" is 20 characters, and the terminator.
    wchar_t tooSmall[20] = L"junk";
    EXPECT_FALSE(ElevatedRelaunchParameters(forwarded, tooSmall));
    // Emptied rather than cut: a shortened "--elevated --upgrad" would start the copy with an
    // option that no longer matches.
    EXPECT_STREQ(tooSmall, L"");
    // 20 characters and the terminator fit exactly, so together with the buffer above this pins
    // the limit from both sides.
    wchar_t exact[21];
    EXPECT_TRUE(ElevatedRelaunchParameters(forwarded, exact));
    EXPECT_STREQ(exact, L"--elevated --upgrade");
}

TEST(CopyRelaunch, ForwardsWhatTheWizardWasGiven) {
    struct Case {
        bool elevated, upgrade;
        const wchar_t* parameters;
    } cases[] = {
        {false, false, L""},
        {false, true, L"--upgrade"},
        {true, false, L"--elevated"},
        {true, true, L"--elevated --upgrade"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.parameters)));
        CommandLineOptions options;
        options.elevated = c.elevated;
        options.upgradeMode = c.upgrade;
        // The uninstaller's options never reach the wizard's copy.
        options.silent = options.removeData = true;
        // The first row expects an empty string, and the junk proves that it was written: no
        // options is a success with empty text, not a refusal.
        wchar_t parameters[64] = L"junk";
        EXPECT_TRUE(CopyRelaunchParameters(options, parameters));
        EXPECT_STREQ(parameters, c.parameters);
    }
    CommandLineOptions both;
    both.elevated = both.upgradeMode = true;
    // One short again, as both options together need 21 places.
    wchar_t tooSmall[20] = L"junk";
    EXPECT_FALSE(CopyRelaunchParameters(both, tooSmall));
    EXPECT_STREQ(tooSmall, L"");
}

// The options as a bit set, in the rows' order.
CommandLineOptions OptionsOf(unsigned bits) {
    // Bit i sets the field of row i through its member pointer: with bits 5 (binary 101), the
    // fields of rows 0 and 2 become true.
    CommandLineOptions o;
    for (size_t i = 0; i < std::size(COMMAND_LINE_OPTIONS); ++i)
        if (bits & (1u << i)) o.*COMMAND_LINE_OPTIONS[i].field = true;
    return o;
}

// Splits parameters at spaces, behind a program path, and parses them.
CommandLineOptions Reparse(const wchar_t* parameters) {
    // The program path comes first here too, so that the first real option lands where
    // ParseOptions looks.
    std::vector<std::wstring> words(1, L"C:\\Temp\\KavroSetup.exe");
    std::wstring word;
    // The loop has no end condition of its own: the terminator is handled inside like a space, so
    // that the last word is stored before the loop ends.
    for (const wchar_t* p = parameters;; ++p) {
        if (*p == L' ' || *p == 0) {
            // Empty words are dropped, so an empty parameter string leaves the program path alone
            // and parses to no options.
            if (!word.empty()) words.push_back(word);
            word.clear();
            if (*p == 0) break;
        } else {
            word += *p;
        }
    }
    // Collected only once words is complete: a push_back that reallocates could move the strings
    // and leave earlier pointers dangling.
    std::vector<const wchar_t*> argv;
    for (const std::wstring& w : words) argv.push_back(w.c_str());
    return ParseOptions(static_cast<int>(argv.size()), argv.data());
}

void ExpectSameOptions(const CommandLineOptions& a, const CommandLineOptions& b) {
    // Compares field by field through the table, so that a failure names the option that differs.
    for (const CommandLineOption& row : COMMAND_LINE_OPTIONS)
        EXPECT_EQ(a.*row.field, b.*row.field) << testing::PrintToString(std::wstring(row.text));
}

TEST(CommandLineOptionTable, EveryRelaunchIsParsedBackToWhatItCarries) {
    // One more than the highest mask: three rows would give 8, and the loop would run from 0 to 7,
    // through every combination.
    const unsigned all = 1u << std::size(COMMAND_LINE_OPTIONS);
    for (unsigned bits = 0; bits < all; ++bits) {
        SCOPED_TRACE(bits);
        CommandLineOptions given = OptionsOf(bits);
        wchar_t parameters[128];
        ASSERT_TRUE(ElevatedRelaunchParameters(given, parameters));
        CommandLineOptions elevated = given;
        // The elevated relaunch adds this flag itself, so it is expected back even from a mask
        // that lacks it.
        elevated.elevated = true;
        ExpectSameOptions(Reparse(parameters), elevated);
        ASSERT_TRUE(CopyRelaunchParameters(given, parameters));
        // The copy takes only the wizard's options, so the expected side goes through
        // WizardOptions; comparing with given would fail for masks that hold an uninstaller
        // option.
        ExpectSameOptions(Reparse(parameters), WizardOptions(given));
    }
}

TEST(CommandLineOptionTable, EachOptionIsSpelledOnceAndSetsItsOwnField) {
    for (const CommandLineOption& row : COMMAND_LINE_OPTIONS) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(row.text)));
        CommandLineOptions only;
        only.*row.field = true;
        // Parsing a single spelling must set its own field and leave the others false, which
        // catches a row tied to the wrong field.
        ExpectSameOptions(Parse({row.text}), only);
        for (const CommandLineOption& other : COMMAND_LINE_OPTIONS)
            if (&other != &row) {
                // Wrapped in strings to compare the text; the bare pointers would compare
                // addresses.
                EXPECT_NE(std::wstring(other.text), std::wstring(row.text));
                EXPECT_NE(other.field, row.field);
            }
    }
}

}  // namespace
