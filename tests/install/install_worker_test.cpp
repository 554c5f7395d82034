#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <string>

#include "app/own_image.h"
#include "app/single_setup.h"
#include "app/state.h"
#include "app/strings.h"
#include "app/text.h"
#include "install/install_worker.h"
#include "install/package.h"
#include "tests/install/install_test_support.h"

using namespace install_test;

namespace {

// Fixes the language, so an expected text does not depend on the one set in the model.
const wchar_t* English(StringId id) {
    return UiTextFor(id, LANGUAGE_ENGLISH);
}

// A whole installation through InstallWorker on its own thread, its message
// caught by a window of the test thread, from a known state of the prefix.
class Installation : public ::testing::Test {
protected:
    void SetUp() override {
        HoldOwnImage();  // as the setup program does at its start
        Clean();
        HKEY key;
        // Windows always has the user's Run key; make sure the prefix does too.
        RegCreateKeyExW(HKEY_CURRENT_USER, RUN_KEY_PATH, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr);
        RegCloseKey(key);
        g_state = InstallerState();
        g_state.ui.instance = GetModuleHandleW(nullptr);
        g_state.ui.mainWindow = window_.window;
        BuildFolder(dir_.Child(L"Programs\\KAVRO"));
        // Another run's, killed before it could remove its own, is no concern here.
        packagesBefore_ = PackageFilesInTemp();
    }
    void TearDown() override { Clean(); }
    std::vector<std::wstring> packagesBefore_;
    static void Clean() {
        DeleteKeyTree(HKEY_CURRENT_USER, UNINSTALL_KEY_PATH);
        DeleteKeyTree(HKEY_LOCAL_MACHINE, UNINSTALL_KEY_PATH);
        DeleteAllShortcutFiles();
        RegDeleteKeyValueW(HKEY_CURRENT_USER, RUN_KEY_PATH, L"KAVRO");
        RegDeleteKeyValueW(HKEY_LOCAL_MACHINE, RUN_KEY_PATH, L"KAVRO");
    }
    void BuildFolder(const std::wstring& folder) {
        folder_ = folder;
        wcscpy(g_state.model.installFolder, folder.c_str());
    }
    // One case of a table: nothing of an earlier case left, the wizard in
    // language, an empty folder made to install into.
    void StartCase(const std::wstring& folder, int language) {
        Clean();
        window_.finished = false;
        g_state.model.language = language;
        BuildFolder(folder);
        CreateDirectoryW(folder_.c_str(), nullptr);
    }
    // Runs the worker; returns the milliseconds until its message arrived.
    // It returns only once the worker has ended: the worker edits the Path
    // and the keys that the members and the tear-down put back.
    double Run() {
        LARGE_INTEGER frequency, start, end;
        QueryPerformanceFrequency(&frequency);
        QueryPerformanceCounter(&start);
        HANDLE thread = CreateThread(nullptr, 0, InstallWorker, nullptr, 0, nullptr);
        EXPECT_NE(thread, nullptr);
        EXPECT_TRUE(window_.WaitFinished(60000)) << "no MSG_INSTALL_FINISHED";
        QueryPerformanceCounter(&end);
        if (thread) {
            if (!TestWindow::WaitThreadEnd(thread, 60000)) {
                ADD_FAILURE() << "the worker still runs a minute later";
                TestWindow::WaitThreadEnd(thread, INFINITE);
            }
            CloseHandle(thread);
        }
        return 1000.0 * (end.QuadPart - start.QuadPart) / frequency.QuadPart;
    }
    bool PathHolds(HKEY hive) {
        const wchar_t* key = hive == HKEY_LOCAL_MACHINE ? MACHINE_ENVIRONMENT : USER_ENVIRONMENT;
        std::wstring text = L";" + ReadRaw(hive, key, L"Path").Text() + L";";
        return text.find(L";" + folder_ + L";") != std::wstring::npos;
    }

    TestWindow window_;
    ScratchFolder dir_;
    std::wstring folder_;
    // Both Path values are read when the fixture is constructed, before SetUp, and written back
    // when it is destroyed, after TearDown. Whatever the worker or a test does to them in between
    // is undone.
    SavedValue userPath_{HKEY_CURRENT_USER, USER_ENVIRONMENT, L"Path"};
    SavedValue machinePath_{HKEY_LOCAL_MACHINE, MACHINE_ENVIRONMENT, L"Path"};
};

// An uninstall's cleanup script deletes its folder after the uninstaller
// has ended: an installation begun meanwhile, into that folder say, waits
// until no script of either scope is marked before it writes anything.
TEST_F(Installation, WaitsForAMarkedCleanupBeforeWritingAnything) {
    // A mark left from before would hold the worker back for a reason this test did not set up.
    ASSERT_TRUE(WaitForPendingCleanup(CLEANUP_WAIT_MS)) << "a cleanup marked before the test did not end";
    for (bool machineWide : {false, true}) {
        SCOPED_TRACE(machineWide ? "machine's mark" : "session's mark");
        window_.finished = false;
        BuildFolder(dir_.Child(machineWide ? L"Machine\\KAVRO" : L"User\\KAVRO"));
        // The test itself holds the mark in place of a cleanup script, so it decides when the
        // cleanup counts as done.
        MarkCleanupPending(machineWide);
        HANDLE thread = CreateThread(nullptr, 0, InstallWorker, nullptr, 0, nullptr);
        ASSERT_NE(thread, nullptr);
        // However long it is watched, nothing happens while the mark lasts.
        EXPECT_FALSE(window_.WaitFinished(2000)) << "the installation did not wait for the cleanup";
        EXPECT_FALSE(Exists(folder_ + L"\\kavro.exe")) << "written while a cleanup was marked";
        ReleaseCleanupMarker();
        EXPECT_TRUE(window_.WaitFinished(60000)) << "no MSG_INSTALL_FINISHED once the cleanup was done";
        EXPECT_EQ(window_.outcome, 1u);
        EXPECT_TRUE(TestWindow::WaitThreadEnd(thread, 60000));
        CloseHandle(thread);
        // The same run now completes: the mark delayed the installation and did not cancel it.
        EXPECT_TRUE(Exists(folder_ + L"\\kavro.exe"));
    }
}

TEST_F(Installation, PerUserWithEveryOptionInstallsEverythingUnderHkcu) {
    g_state.model.language = LANGUAGE_POLISH;
    double ms = Run();
    std::printf("installation took %.0f ms from the worker's start to its message\n", ms);
    ASSERT_EQ(window_.outcome, 1u);
    EXPECT_STREQ(g_state.model.resultText, L"");

    EXPECT_TRUE(Exists(folder_ + L"\\kavro.exe"));
    EXPECT_TRUE(Exists(folder_ + L"\\bin\\kavro-helper.exe"));
    EXPECT_TRUE(Exists(folder_ + L"\\readme.txt"));
    EXPECT_EQ(ReadBytes(folder_ + L"\\install-lang.txt"), "pl");
    EXPECT_TRUE(ReadBytes(folder_ + L"\\uninstall.exe") == ReadBytes(OwnPath()));

    EXPECT_EQ(ReadRaw(HKEY_CURRENT_USER, UNINSTALL_KEY_PATH, L"InstallLocation").Text(), folder_);
    EXPECT_FALSE(ReadRaw(HKEY_LOCAL_MACHINE, UNINSTALL_KEY_PATH, L"DisplayName").exists);
    EXPECT_TRUE(PathHolds(HKEY_CURRENT_USER));
    EXPECT_FALSE(PathHolds(HKEY_LOCAL_MACHINE));
    EXPECT_GE(window_.environmentBroadcasts, 1);

    std::wstring target = folder_ + L"\\kavro.exe";
    std::wstring working;
    {
        Apartment apartment;
        EXPECT_EQ(ShortcutTarget(ShellFolder(CSIDL_PROGRAMS) + L"\\KAVRO.lnk", &working), target);
        EXPECT_EQ(working, folder_);
        EXPECT_EQ(ShortcutTarget(ShellFolder(CSIDL_DESKTOPDIRECTORY) + L"\\KAVRO.lnk"), target);
        for (int csidl : {CSIDL_PROGRAMS, CSIDL_DESKTOPDIRECTORY})
            EXPECT_TRUE(ShowsTargetsIcon(ShellFolder(csidl) + L"\\KAVRO.lnk")) << csidl;
    }
    EXPECT_FALSE(Exists(ShellFolder(CSIDL_COMMON_PROGRAMS) + L"\\KAVRO.lnk"));
    EXPECT_FALSE(Exists(ShellFolder(CSIDL_COMMON_DESKTOPDIRECTORY) + L"\\KAVRO.lnk"));
    EXPECT_EQ(ReadRaw(HKEY_CURRENT_USER, RUN_KEY_PATH, L"KAVRO").Text(), L"\"" + target + L"\"");
    EXPECT_EQ(PackageFilesInTemp(), packagesBefore_) << "a package file stayed";
    // The record of all it made: the package's tree, its own files, the
    // folder and the user's Path entry.
    EXPECT_EQ(ReadBytes(folder_ + L"\\install-record.txt"),
              "KAVRO install record 2\r\nfolder-created yes\r\npath user\r\n"
              "folder bin\r\nfile bin\\kavro-helper.exe\r\nfile kavro.exe\r\nfile notices.txt\r\nfile readme.txt\r\n"
              "file uninstall.exe\r\nfile install-lang.txt\r\nfile install-record.txt\r\nend 8\r\n");
}

// The record claims only what the installation made: not a Path entry the
// user had already, not a folder that held the user's files before.
TEST_F(Installation, TheRecordClaimsNoPathEntryOrFolderThatWasThereBefore) {
    SetStringValue(HKEY_CURRENT_USER, L"Environment", L"Path", L"C:\\tools;" + folder_, REG_EXPAND_SZ);
    SHCreateDirectoryExW(nullptr, folder_.c_str(), nullptr);
    ASSERT_TRUE(dir_.WriteFile(folder_.substr(dir_.path().size() + 1) + L"\\notes.txt", "mine"));
    Run();
    ASSERT_EQ(window_.outcome, 1u);
    std::string record = ReadBytes(folder_ + L"\\install-record.txt");
    const std::string head = "KAVRO install record 2\r\nfolder-created no\r\npath none\r\nfolder bin\r\n";
    EXPECT_EQ(record.substr(0, head.size()), head);
}

// The product folder the package was made from, which the test prefix maps
// as drive Y: (the build tree).
std::wstring ProductFile(const wchar_t* name) {
    std::wstring root = L"Y:\\";
    for (const char* p = KAVRO_PRODUCT_ROOT; *p; ++p) root += *p == '/' ? L'\\' : static_cast<wchar_t>(*p);
    return root + L"\\" + name;
}

// The folder is the installation's own only by proof: the leftovers of a
// stopped installation, byte for byte, are; the package's names holding the
// user's bytes, or anything beside the leftovers, are not.
TEST_F(Installation, TheRecordClaimsAFolderThatHeldFilesOnlyWhenTheyWereLeftoversByteForByte) {
    struct Case {
        const char* what;
        bool mine;         // the user's readme.txt and notices.txt
        bool extra;        // a file of the user's beside the leftovers
        bool helperBytes;  // bin\kavro-helper.exe holds the package's bytes
        const char* created;
    } cases[] = {
        {"the package's names, the user's files", true, false, false, "no"},
        {"a stopped installation's files", false, false, true, "yes"},
        {"a stopped installation's files and one of the user's", false, true, true, "no"},
        {"the helper's name and size, other bytes", false, false, false, "no"},
    };
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        StartCase(dir_.Child(L"Proof-" + std::to_wstring(i)), LANGUAGE_ENGLISH);
        ASSERT_TRUE(CreateDirectoryW((folder_ + L"\\bin").c_str(), nullptr));
        for (const wchar_t* name : {L"readme.txt", L"notices.txt", L"kavro.exe", L"bin\\kavro-helper.exe"}) {
            std::wstring to = folder_ + L"\\" + name;
            ASSERT_TRUE(CopyFileW(ProductFile(name).c_str(), to.c_str(), FALSE)) << GetLastError();
        }
        const std::wstring relative = folder_.substr(dir_.path().size() + 1);
        if (c.mine) {
            for (const wchar_t* name : {L"readme.txt", L"notices.txt"}) {
                ASSERT_TRUE(dir_.WriteFile(relative + L"\\" + name, "mine"));
            }
        }
        if (!c.helperBytes) {
            // The same size, one byte changed.
            std::string bytes = ReadBytes(folder_ + L"\\bin\\kavro-helper.exe");
            ASSERT_GT(bytes.size(), 100u);
            bytes[100] = static_cast<char>(bytes[100] ^ 0xFF);
            ASSERT_TRUE(dir_.WriteFile(relative + L"\\bin\\kavro-helper.exe", bytes));
        }
        if (c.extra) {
            ASSERT_TRUE(dir_.WriteFile(relative + L"\\notes.txt", "mine"));
        }
        ASSERT_TRUE(dir_.WriteFile(relative + L"\\install-lang.txt", "en"));
        Run();
        ASSERT_EQ(window_.outcome, 1u);
        std::string record = ReadBytes(folder_ + L"\\install-record.txt");
        EXPECT_NE(record.find(std::string("\r\nfolder-created ") + c.created + "\r\n"), std::string::npos) << record;
    }
}

TEST_F(Installation, PerMachineUsesHklmAndCommonFoldersButTheUsersRunKey) {
    g_state.model.perMachine = true;
    g_state.model.options.startMenuEntry = false;  // only the desktop shortcut
    Run();
    ASSERT_EQ(window_.outcome, 1u);
    EXPECT_STREQ(g_state.model.resultText, L"");
    EXPECT_EQ(ReadBytes(folder_ + L"\\install-lang.txt"), "en");
    EXPECT_EQ(ReadRaw(HKEY_LOCAL_MACHINE, UNINSTALL_KEY_PATH, L"InstallLocation").Text(), folder_);
    EXPECT_FALSE(ReadRaw(HKEY_CURRENT_USER, UNINSTALL_KEY_PATH, L"DisplayName").exists);
    EXPECT_TRUE(PathHolds(HKEY_LOCAL_MACHINE));
    EXPECT_FALSE(PathHolds(HKEY_CURRENT_USER));
    EXPECT_EQ(ReadRaw(HKEY_LOCAL_MACHINE, MACHINE_ENVIRONMENT, L"Path").type, static_cast<DWORD>(REG_EXPAND_SZ));
    std::vector<std::wstring> links = AllShortcutFiles();  // common and own Programs, common and own desktop
    EXPECT_FALSE(Exists(links[0]));
    EXPECT_FALSE(Exists(links[1]));
    EXPECT_TRUE(Exists(links[2]));
    EXPECT_FALSE(Exists(links[3]));
    EXPECT_TRUE(ReadRaw(HKEY_CURRENT_USER, RUN_KEY_PATH, L"KAVRO").exists);
    EXPECT_FALSE(ReadRaw(HKEY_LOCAL_MACHINE, RUN_KEY_PATH, L"KAVRO").exists);
    EXPECT_EQ(PackageFilesInTemp(), packagesBefore_) << "a package file stayed";
}

TEST_F(Installation, WithEveryOptionOffNoShortcutNorRunValue) {
    g_state.model.options.startMenuEntry = g_state.model.options.desktopIcon = g_state.model.options.runAtStartup =
        false;
    // Stands for what a failed first attempt leaves behind. The worker has to clear it, or a
    // success would show an old message.
    wcscpy(g_state.model.resultText, L"text of an earlier attempt");
    Run();
    ASSERT_EQ(window_.outcome, 1u);
    EXPECT_STREQ(g_state.model.resultText, L"");
    for (const std::wstring& link : AllShortcutFiles()) EXPECT_FALSE(Exists(link));
    EXPECT_FALSE(ReadRaw(HKEY_CURRENT_USER, RUN_KEY_PATH, L"KAVRO").exists);
    // The uninstaller does not depend on any of the options.
    EXPECT_TRUE(Exists(folder_ + L"\\uninstall.exe"));
}

TEST_F(Installation, FailuresOfThePackageAndOfTheDestination) {
    struct Case {
        const char* what;
        bool noPackage;
        bool noTemporaryFolder;
        bool destinationUnderAFile;
        const wchar_t* text;
    } cases[] = {
        {"no package resource", true, false, false, English(STR_INSTALL_PACKAGE_FAILED)},
        {"no temporary folder", false, true, false, English(STR_INSTALL_PACKAGE_FAILED)},
        {"destination cannot be created", false, false, true, English(STR_INSTALL_EXTRACT_FAILED)},
    };
    EXPECT_STREQ(English(STR_INSTALL_EXTRACT_FAILED),
                 L"Failed to extract files to the target directory.\nCheck that you have write access to the chosen "
                 L"location.");
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        window_.finished = false;
        g_state.ui.instance = c.noPackage ? GetModuleHandleW(L"kernel32.dll") : GetModuleHandleW(nullptr);
        BuildFolder(c.destinationUnderAFile ? dir_.Child(L"file\\KAVRO") : dir_.Child(L"KAVRO-" + std::to_wstring(i)));
        dir_.WriteFile(L"file", "a file, not a folder");
        wchar_t temp[MAX_PATH] = {};
        GetEnvironmentVariableW(L"TMP", temp, MAX_PATH);
        if (c.noTemporaryFolder) SetEnvironmentVariableW(L"TMP", L"C:\\no-such-kavro-temp");
        Run();
        SetEnvironmentVariableW(L"TMP", temp);
        EXPECT_EQ(window_.outcome, 0u);
        EXPECT_STREQ(g_state.model.resultText, c.text);
        EXPECT_EQ(PackageFilesInTemp(), packagesBefore_) << "a package file stayed";
        EXPECT_FALSE(Exists(folder_ + L"\\kavro.exe"));
        EXPECT_FALSE(ReadRaw(HKEY_CURRENT_USER, UNINSTALL_KEY_PATH, L"DisplayName").exists);
        EXPECT_FALSE(ReadRaw(HKEY_CURRENT_USER, RUN_KEY_PATH, L"KAVRO").exists);
    }
}

// The installation's own files that cannot be written fail it, in the
// user's language, and nothing is registered.
TEST_F(Installation, IncompleteFilesFailAndRegisterNothing) {
    struct Case {
        const char* what;
        bool uninstallerHeld;  // else a folder stands where blocked goes
        const wchar_t* blocked;
        bool uninstallerStays;  // held open, or copied before the record failed
        int language;
    } cases[] = {
        {"language file not written", false, L"\\install-lang.txt", false, LANGUAGE_ENGLISH},
        {"uninstaller not copied", true, nullptr, true, LANGUAGE_POLISH},
        {"record not written", false, L"\\install-record.txt", true, LANGUAGE_POLISH},
    };
    EXPECT_STREQ(UiTextFor(STR_FILES_INCOMPLETE, LANGUAGE_ENGLISH),
                 L"Installed files could not be completed: the disk may be full.");
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        StartCase(dir_.Child(L"KAVRO-F" + std::to_wstring(i)), c.language);
        HANDLE held = INVALID_HANDLE_VALUE;
        if (c.uninstallerHeld)
            held = CreateFileW((folder_ + L"\\uninstall.exe").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0,
                               nullptr);
        else CreateDirectoryW((folder_ + c.blocked).c_str(), nullptr);
        Run();
        if (held != INVALID_HANDLE_VALUE) CloseHandle(held);
        EXPECT_EQ(window_.outcome, 0u);
        // Not for want of space: the text does not blame the disk.
        EXPECT_STREQ(g_state.model.resultText, UiTextFor(STR_FILES_NOT_COMPLETED, c.language));
        EXPECT_TRUE(Exists(folder_ + L"\\kavro.exe"));
        EXPECT_EQ(Exists(folder_ + L"\\uninstall.exe"), c.uninstallerStays);
        EXPECT_FALSE(ReadRaw(HKEY_CURRENT_USER, UNINSTALL_KEY_PATH, L"DisplayName").exists);
        EXPECT_FALSE(ReadRaw(HKEY_LOCAL_MACHINE, UNINSTALL_KEY_PATH, L"DisplayName").exists);
        EXPECT_FALSE(PathHolds(HKEY_CURRENT_USER));
        EXPECT_FALSE(ReadRaw(HKEY_CURRENT_USER, RUN_KEY_PATH, L"KAVRO").exists);
        for (const std::wstring& link : AllShortcutFiles()) {
            EXPECT_FALSE(Exists(link)) << std::string(link.begin(), link.end());
        }
        EXPECT_EQ(PackageFilesInTemp(), packagesBefore_) << "a package file stayed";
    }
}

// A previous version of which only the registration went (its folder not
// used, or on a drive or share that is gone) is named on the Finished page,
// in the wizard's language, each cause with its own line.
TEST_F(Installation, ThePreviousVersionsRegistrationOnlyIsSaidAndWhy) {
    struct Case {
        const char* what;
        bool registrationOnly, unreachable, notInstalled;
        StringId text;
        int language;
    } cases[] = {
        {"folder not used", true, false, false, STR_PREVIOUS_FOLDER_NOT_USED, LANGUAGE_ENGLISH},
        {"folder not used, Polish", true, false, false, STR_PREVIOUS_FOLDER_NOT_USED, LANGUAGE_POLISH},
        {"drive or share gone", true, true, false, STR_PREVIOUS_FOLDER_UNREACHABLE, LANGUAGE_ENGLISH},
        {"drive or share gone, Polish", true, true, false, STR_PREVIOUS_FOLDER_UNREACHABLE, LANGUAGE_POLISH},
        {"an ordinary folder", true, false, true, STR_PREVIOUS_FOLDER_NOT_INSTALLED, LANGUAGE_ENGLISH},
        {"an ordinary folder, Polish", true, false, true, STR_PREVIOUS_FOLDER_NOT_INSTALLED, LANGUAGE_POLISH},
    };
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        StartCase(dir_.Child(L"KAVRO-P" + std::to_wstring(i)), c.language);
        g_state.model.previousRegistrationOnly = c.registrationOnly;
        g_state.model.previousUnreachable = c.unreachable;
        g_state.model.previousNotInstalled = c.notInstalled;
        Run();
        EXPECT_EQ(window_.outcome, 1u);
        EXPECT_STREQ(g_state.model.resultText, UiTextFor(c.text, c.language));
    }
    g_state.model.previousRegistrationOnly = g_state.model.previousUnreachable = false;
    g_state.model.previousNotInstalled = false;
}

// Optional steps that fail leave the installation successful; a later
// warning replaces an earlier one.
TEST_F(Installation, WarningsAndTheirPrecedence) {
    // In the third case both steps fail and only the start-up warning is left. A Path that cannot
    // be changed gives no text at all, so only the registry shows it.
    struct Case {
        const char* what;
        bool uninstallerFails;
        bool startupFails;
        bool pathFails;
        const wchar_t* text;
    } cases[] = {
        {"uninstaller not registered", true, false, false, English(STR_INSTALL_UNINSTALLER_WARNING)},
        {"run value not written", false, true, false, English(STR_INSTALL_STARTUP_WARNING)},
        {"both: only the later one", true, true, false, English(STR_INSTALL_STARTUP_WARNING)},
        {"Path not changed: no text", false, false, true, L""},
    };
    EXPECT_STREQ(English(STR_INSTALL_UNINSTALLER_WARNING), L"Installed, but the uninstaller could not be registered.");
    EXPECT_STREQ(English(STR_INSTALL_STARTUP_WARNING), L"Installed, but could not add it to startup.");
    const wchar_t* uninstallParent = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
    // A key that does not exist: KeyAside finds nothing to move and does nothing, which lets one
    // set of declarations serve every case.
    const wchar_t* none = L"Software\\KavroTestSupport\\None";
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        // Has to come before the keys are moved aside, or an old KAVRO value would be put back
        // with them and mislead the checks below.
        Clean();
        window_.finished = false;
        BuildFolder(dir_.Child(L"KAVRO-" + std::to_wstring(i)));
        CreateDirectoryW(folder_.c_str(), nullptr);
        {
            // The block ends before the checks, so they read the registry with the moved keys back
            // in place.
            KeyAside noRunKey(HKEY_CURRENT_USER, c.startupFails ? RUN_KEY_PATH : none);
            KeyAside noEnvironment(HKEY_CURRENT_USER, c.pathFails ? USER_ENVIRONMENT : none);
            KeyAside noUninstallParent(HKEY_CURRENT_USER, c.uninstallerFails ? uninstallParent : none);
            // Below a volatile key no lasting key can be created.
            HKEY volatileParent = nullptr;
            // Moving the parent away is not enough, since creating a key also creates the missing
            // ones above it. The volatile parent can be made only once the lasting one is gone,
            // hence after the KeyAside objects.
            if (c.uninstallerFails) {
                ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, uninstallParent, 0, nullptr, REG_OPTION_VOLATILE,
                                          KEY_WRITE, nullptr, &volatileParent, nullptr),
                          ERROR_SUCCESS);
            }
            Run();
            if (volatileParent) {
                // Must happen inside the block: the lasting keys are copied back when
                // noUninstallParent is destroyed, and they could not be created below a volatile
                // parent.
                RegCloseKey(volatileParent);
                DeleteKeyTree(HKEY_CURRENT_USER, uninstallParent);
            }
        }
        EXPECT_EQ(window_.outcome, 1u);
        EXPECT_STREQ(g_state.model.resultText, c.text);
        EXPECT_TRUE(Exists(folder_ + L"\\kavro.exe"));
        // The file is there even when its registration failed: copying and registering are
        // separate steps, and only the second was blocked.
        EXPECT_TRUE(Exists(folder_ + L"\\uninstall.exe"));
        EXPECT_EQ(ReadRaw(HKEY_CURRENT_USER, UNINSTALL_KEY_PATH, L"DisplayName").exists, !c.uninstallerFails);
        EXPECT_EQ(ReadRaw(HKEY_CURRENT_USER, RUN_KEY_PATH, L"KAVRO").exists, !c.startupFails);
        EXPECT_EQ(PathHolds(HKEY_CURRENT_USER), !c.pathFails);
        // Needed by the shortcut check, which holds in every case: none of these failures keeps
        // the worker from making the desktop shortcut.
        Apartment apartment;
        EXPECT_EQ(ShortcutTarget(ShellFolder(CSIDL_DESKTOPDIRECTORY) + L"\\KAVRO.lnk"), folder_ + L"\\kavro.exe");
    }
}

}  // namespace
