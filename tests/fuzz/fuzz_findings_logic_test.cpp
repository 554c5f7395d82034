// Faults the fuzz targets found, kept as plain cases so that they stay
// mended whatever the fuzzers happen to try in a short run.
#include <gtest/gtest.h>

#include <string>

#include "app/strings.h"
#include "remove/cleanup_script_logic.h"
#include "remove/safety_logic.h"

namespace {

std::string Shown(const wchar_t* s) {
    std::string out;
    for (; *s; ++s) {
        if (*s == L'\r') out += "\\r";
        else if (*s == L'\n') out += "\\n";
        else out += (*s >= 0x20 && *s < 0x7F) ? static_cast<char>(*s) : '?';
    }
    return out;
}

// The shell folders of a Windows machine, in the order of the refused list.
const wchar_t* const kRefused[] = {
    L"C:\\Users\\bob\\AppData\\Local",
    L"C:\\Users\\bob\\AppData\\Roaming",
    L"C:\\Users\\bob",
    L"C:\\Program Files",
    L"C:\\Program Files (x86)",
    L"C:\\Windows",
    L"C:\\Windows\\system32",
    L"C:\\Program Files\\Common Files",
};
const wchar_t kTemp[] = L"C:\\Users\\bob\\AppData\\Local\\Temp\\";

// Windows resolves each of these paths (GetFullPathNameW: '/' is '\',
// repeated separators are one, "." and ".." components are resolved,
// trailing dots and blanks of the last component go, \\?\ names the same
// file) to a drive root or to a refused folder, so each must be refused
// like the folder itself: an InstallLocation holding one of them would
// otherwise reach DeleteTree in the previous-version removal once the
// folder holds a kavro.exe.
TEST(FuzzFindings, FolderSpelledAnotherWayIsRefusedLikeTheFolder) {
    const wchar_t* const aliases[] = {
        L"C:\\\\\\",                   // C:\ with its separator tripled
        L"C:\\.",                      // the root's own "." entry
        L"C:\\.\\..",                  // found by fuzz_install_location
        L"C:\\Windows\\\\",            // two trailing separators
        L"C:\\Windows.",               // trailing dot
        L"C:\\Windows\\.",             // "." component
        L"C:\\Windows\\system32\\..",  // ".." component
        L"C:/Windows",                 // '/' inside the path
        L"C:\\Users\\bob\\\\",         // the profile, two trailing separators
        L"C:\\Program Files ",         // trailing blank
        L"\\\\?\\C:\\Windows",         // the same file through the \\?\ prefix
        L"C:\\Users\\bob\\AppData\\Local\\Temp\\\\",
    };
    for (const wchar_t* path : aliases) {
        SCOPED_TRACE(Shown(path));
        EXPECT_TRUE(IsRefusedFolder(path, kRefused, 8, kTemp));
    }
}

// A folder holding a double quote closes the script's quoted argument (the
// rest of the line is then read as commands: & runs one); a CR or LF ends
// the line and starts a command of its own. Neither can be escaped for the
// command interpreter, so such a folder must be refused, like one that does
// not fit, rather than written into the script that runs with the
// uninstaller's (possibly elevated) rights.
TEST(FuzzFindings, CleanupScriptRefusesAFolderThatWouldBreakItsLines) {
    const wchar_t* const folders[] = {
        L"C:\\Apps\\a\" & echo injected & \"\\KAVRO",
        L"C:\\Apps\\a\r\ndel /q C:\\important\r\n\\KAVRO",
        L"C:\\Apps\\a\nb\\KAVRO",
        L"C:\\Apps\\a\rb\\KAVRO",
    };
    for (const wchar_t* folder : folders) {
        SCOPED_TRACE(Shown(folder));
        wchar_t script[CLEANUP_SCRIPT_CAPACITY];
        script[0] = L'x';
        CleanupScriptFacts facts = {folder, L"C:\\Windows\\system32", UNINSTALL_KEY_PATH, true, true, true};
        EXPECT_FALSE(BuildCleanupScript(facts, script, CLEANUP_SCRIPT_CAPACITY));
        EXPECT_EQ(script[0], L'\0');
    }
}

}  // namespace
