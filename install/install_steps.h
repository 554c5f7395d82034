// The installation's steps in the order the install worker takes them, and
// what a failure of each does: the one place an install step is listed.
// Pure: no <windows.h>.
#pragma once

#include "app/strings.h"

enum InstallStep {
    // The folder made or taken, per machine with rights only administrators
    // have, before anything is written into it.
    INSTALL_FOLDER,
    INSTALL_PACKAGE_FILE,  // the package written to the temporary folder; deleted again at the end
    INSTALL_EXTRACTION,    // the package's files into the folder
    INSTALL_LANGUAGE_FILE,
    INSTALL_UNINSTALLER,  // uninstall.exe, a copy of this program
    // What the installation made, for its removal: written after every file
    // of the folder and before anything outside it.
    INSTALL_RECORD,
    INSTALL_REGISTRATION,  // the uninstall key
    INSTALL_PATH_ENTRY,
    INSTALL_START_MENU_SHORTCUT,  // when chosen
    INSTALL_DESKTOP_SHORTCUT,     // when chosen
    INSTALL_RUN_VALUE,            // when chosen
};

// What a failed step does to the installation: one that stops it fails it
// with its text, and no later step runs; one that does not puts its text, if
// it has one, in place of any earlier one, and the installation goes on.
struct InstallStepRow {
    InstallStep step;
    bool stops;
    StringId text;  // NO_STEP_TEXT: nothing is said
    // Said instead when the folder's volume is full; NO_STEP_TEXT: text whatever the room.
    StringId fullDiskText;
    // False for a step whose trace the installation removes itself.
    bool lasting;
};
const StringId NO_STEP_TEXT = static_cast<StringId>(-1);

// The order a product without its uninstaller or its record is not
// installed by: a failure until the record stops the installation with
// nothing registered; none after it does.
const InstallStepRow INSTALL_STEPS[] = {
    {INSTALL_FOLDER, true, STR_INSTALL_EXTRACT_FAILED, NO_STEP_TEXT, true},
    {INSTALL_PACKAGE_FILE, true, STR_INSTALL_PACKAGE_FAILED, NO_STEP_TEXT, false},
    {INSTALL_EXTRACTION, true, STR_INSTALL_EXTRACT_FAILED, NO_STEP_TEXT, true},
    {INSTALL_LANGUAGE_FILE, true, STR_FILES_NOT_COMPLETED, STR_FILES_INCOMPLETE, true},
    {INSTALL_UNINSTALLER, true, STR_FILES_NOT_COMPLETED, STR_FILES_INCOMPLETE, true},
    {INSTALL_RECORD, true, STR_FILES_NOT_COMPLETED, STR_FILES_INCOMPLETE, true},
    {INSTALL_REGISTRATION, false, STR_INSTALL_UNINSTALLER_WARNING, NO_STEP_TEXT, true},
    {INSTALL_PATH_ENTRY, false, NO_STEP_TEXT, NO_STEP_TEXT, true},
    {INSTALL_START_MENU_SHORTCUT, false, NO_STEP_TEXT, NO_STEP_TEXT, true},
    {INSTALL_DESKTOP_SHORTCUT, false, NO_STEP_TEXT, NO_STEP_TEXT, true},
    {INSTALL_RUN_VALUE, false, STR_INSTALL_STARTUP_WARNING, NO_STEP_TEXT, true},
};
