// The removal of an installation, run along one of its roads, and the steps
// the uninstaller and the previous-version removal share.
#pragma once

#include <windows.h>

#include "app/text.h"
#include "install/install_record_file.h"
#include "remove/cleanup_script_logic.h"
#include "remove/removal_logic.h"

// A cleanup script started suspended: its thread, and the job that ends it
// should the uninstaller end before resuming it (null when the system would
// not put it in one).
struct CleanupScriptProcess {
    HANDLE thread;
    HANDLE job;
};

// A written cleanup script: the uninstaller's private folder it lies in,
// its path, and the handle that keeps anyone from writing to it (it lets
// others only read) until the uninstaller ends.
struct CleanupScriptFile {
    wchar_t folder[PATH_CAPACITY];
    wchar_t path[PATH_CAPACITY];
    HANDLE held;  // null when none is written
};

// One removal of folder along a road (remove/removal_logic.h lists the
// steps), and what its steps leave for the caller.
struct RemovalRun {
    const wchar_t* folder;
    // folder as OpenRemovalFolder opened it, which every step that reaches
    // its files goes through: the uninstaller's, opened before it asks
    // anything; null for RunRemoval to open at its start (and close).
    HANDLE folderHandle;
    const wchar_t* keep;  // a full path in folder that stays (the running uninstaller), or null
    bool registered;      // folder is the registered location (an older build's installation counts)
    bool removeData;
    bool allUsers;        // every profile's data, and the machine-wide cleanup marker
    LoadedRecord record;  // what the installation made, read by STEP_READ_RECORD (freed at the end)
    bool folderCreated;   // what the record said of the folder, kept after the record is freed
    bool kept;            // the folder still holds what the installation did not make
    CleanupScriptFile scriptFile;
    CleanupScriptProcess script;  // the started, suspended script, for ResumeCleanupScript
    CleanupScriptResult scriptResult;
};
// Runs road's steps on run in order. False when a step stopped it: the
// folder not a plain folder that opens, the script not written, a file held
// open, or the folder still there after its last attempt; the steps after
// it have not run.
bool RunRemoval(RemovalRoad road, RemovalRun* run);

// Folder predicates over the current shell folder locations.
bool IsUnsafeInstallDirectory(const wchar_t* path);
bool IsUnderProgramFiles(const wchar_t* folder);
// True when folder is no place to install into (IsNeverInstalledInto), as
// given or in its long spelling, the Windows folder spelled long as well.
bool IsNoPlaceToInstall(const wchar_t* folder);
// The one test of "this folder holds an installation of ours", which a
// removal may take what it made from: folder is given, exists, is not
// refused (IsUnsafeInstallDirectory), and holds the record an installation
// keeps of what it made; or, for the registered folder (registered), what
// an older build that kept no record left: the language file beside the
// product's main program or uninstall.exe. A kavro.exe alone (one the user
// keeps in Downloads, another vendor's) does not make a folder ours.
bool HoldsInstallation(const wchar_t* folder, bool registered);
// The record of folder's installation: its own, or for a registered folder
// of an older build the package's tree. False when there is none.
bool ReadInstallationRecord(const wchar_t* folder, bool registered, LoadedRecord* out);

// True when a file or folder is at path.
bool PathExists(const wchar_t* path);

// Asks every other process whose image is a file record lists in folder
// to close, waits the grace period, then ends those still running; a
// program of the user's in the folder keeps running. Returns at once for a
// folder of fewer than 3 characters (one trailing separator not counted).
const DWORD CLOSE_GRACE_MS = 1200;
void CloseRunningInstances(const wchar_t* folder, const InstallRecord& record, DWORD graceMs = CLOSE_GRACE_MS);
// True when the process's image (in its long spelling) is a file record
// lists in folder (its first n characters).
bool IsRecordedProcess(HANDLE process, const wchar_t* folder, size_t n, const InstallRecord& record);
BOOL CALLBACK PostCloseToProcessWindows(HWND window, LPARAM processId);

// Told of each entry a tree's walk lists, before the walk opens it: its name
// (length characters, not terminated) and the depth of the folder that
// holds it (0: the tree's top).
struct WalkProgress {
    void (*entry)(void* context, const wchar_t* name, size_t length, int depth);
    void* context;
};

// The product's data folders of the current user, or of every profile.
void RemoveAppData(bool allUsers, const WalkProgress* progress = nullptr);
// Deletes a file or a folder tree for good, without any dialog, on paths of
// any length, read-only files too. The item is opened from its parent
// (opened by its path), everything below it from its own folder's handle,
// and deleted through the handle that opened it: a link is removed as a
// link, never followed, and a folder swapped for a link while the walk runs
// leads the walk nowhere new.
void DeleteTree(const wchar_t* path, const WalkProgress* progress = nullptr);
// The same for the item at relative (names joined by '\') below the folder
// base: base is opened by its path, each name of relative from its
// parent's handle, and a name on the way that is not a plain folder (a
// link) leaves everything where it is.
void DeleteTreeBelow(const wchar_t* base, const wchar_t* relative, const WalkProgress* progress = nullptr);

// Opens folder for its removal, once: from its parent (opened by its path),
// without following a link, checked to be a plain folder. Null when it is
// not one (a link, a file, nothing) or does not open. With the right to
// delete it where the process has that right.
HANDLE OpenRemovalFolder(const wchar_t* folder);
// Closes what OpenRemovalFolder opened; null is passed over.
void CloseRemovalFolder(HANDLE folder);
// The functions below take folder as OpenRemovalFolder opened it and reach
// every item from that handle, name by name, each name on the way opened
// as listed and only when it is a plain folder; keep is a name relative to
// folder that stays (KeptItemName, remove/walk_logic.h), or null.
//
// Deletes what record names below folder, in the order RemovalOrder gives:
// each file (read-only too) and link, and each folder once empty; with
// withMarkers false, uninstall.exe, the language file and the record stay.
// keep stays as well. Nothing the record does not name is touched, and no
// link is followed. True when no file or link of the record is left (a
// folder that holds the user's files may be).
bool DeleteRecordedItems(HANDLE folder, const InstallRecord& record, bool withMarkers, const wchar_t* keep);
// True when folder holds anything but the installation's marker files and
// keep; also when it cannot be listed.
bool FolderHoldsOtherItems(HANDLE folder, const wchar_t* keep);
// True when a recorded file of folder (keep aside) is held open by a
// program that does not let it be deleted: its deletion would fail now.
bool RecordedFilesHeld(HANDLE folder, const InstallRecord& record, const wchar_t* keep);
// Deletes folder if it is empty: it goes once its handle is closed. True
// when the system took the deletion.
bool RemoveEmptyFolder(HANDLE folder);

// Writes the whole cleanup script for folder, as a new file in a private
// folder of this process (app/private_folder.h), and holds it against
// writing: CLEANUP_WRITTEN with *script filled in, or why not (nothing then
// left behind).
// The folder is named as it is, or by its short form when the OEM code page
// cannot spell it; when neither can be spelled nothing is written.
// removeFolder: the script removes the folder, once empty, after the files.
CleanupScriptResult PrepareCleanupScript(const wchar_t* folder, bool removeFolder, CleanupScriptFile* script);
// Lets go of a started script as the uninstaller's last act: from then on
// only the private folder's access list keeps others from writing to it.
void ReleaseCleanupScript(CleanupScriptFile* script);
// Lets go of a written script that will not run and removes it with its
// private folder.
void DiscardCleanupScript(CleanupScriptFile* script);
// Starts a written script hidden and suspended: CLEANUP_STARTED with its
// thread and job in *script, or CLEANUP_NOT_STARTED (both null). The
// script's attempts only begin with ResumeCleanupScript, so that they all
// fall after the uninstaller's last message has been answered; until then
// the job ends the script with the uninstaller, however that ends, so that
// no suspended script holds the pending-cleanup marker for nothing.
CleanupScriptResult StartCleanupScript(const CleanupScriptFile& file, CleanupScriptProcess* script);
// Lets a started script run, free to outlive the uninstaller, and closes
// its handles; a script that was not started is passed over.
void ResumeCleanupScript(CleanupScriptProcess* script);
