/*
 * Checks two decisions about a folder's access rights, each made from its owner and its list of
 * entries. One asks whether others can change an installation folder, the other whether they can
 * replace the children of a folder above it, which depends on fewer rights and on whether that
 * folder is a drive's root. Both tests run tables of cases through RightsOf, which turns a Case
 * into the structure the decisions read. A last test holds the list an installation sets to exact
 * masks, flags and holders.
 */
#include <gtest/gtest.h>

#include <vector>

#include "install/folder_rights_logic.h"

namespace {

// Inherited by both files and sub-folders; without the inherit-only flag the entry applies to the
// folder itself as well.
const uint8_t OICI = ENTRY_OBJECT_INHERIT | ENTRY_CONTAINER_INHERIT;
// The entry grants nothing on the folder itself, only on what is later put into it. The two
// decisions treat such entries differently.
const uint8_t OICI_IO = OICI | ENTRY_INHERIT_ONLY;
// Modify includes deleting the folder itself (0x10000) but not deleting its children (0x40). The
// mask 0x1301FF used below is the same one with 0x40 added.
const uint32_t MODIFY = 0x1301BF;
const uint32_t WRITE = 0x116;
// Generic read and generic execute, the form such rights can keep in an inherit-only entry until a
// child inherits them. A decision that looked only at the specific file rights would miss the
// generic ones.
const uint32_t GENERIC_READ_EXECUTE = 0xA0000000;

const RightsEntry ADMINS_FULL = {HOLDER_ADMINISTRATORS, true, RIGHTS_FULL_CONTROL, OICI};
const RightsEntry SYSTEM_FULL = {HOLDER_SYSTEM, true, RIGHTS_FULL_CONTROL, OICI};
// Reading and running is no change, so this entry can stand in any list without making the folder
// open to others.
const RightsEntry USERS_READ = {HOLDER_USERS, true, RIGHTS_READ_EXECUTE, OICI};

// An empty entries vector has two meanings, told apart by hasList: with a list it grants nobody
// anything, without one Windows gives everyone full control.
struct Case {
    const char* what;
    RightsHolder owner;
    bool hasList;
    std::vector<RightsEntry> entries;
    // The second table reuses this field for the expected answer of OthersCanReplaceChildren.
    bool othersChange;  // OthersCanChangeFolder
};

// The result points into the vector of c and owns nothing, so c must outlive it. An empty vector
// gives a null pointer and a count of 0, which leaves hasList as the only difference between an
// empty list and none.
FolderRights RightsOf(const Case& c) {
    return {c.owner, c.hasList, c.entries.empty() ? nullptr : c.entries.data(), c.entries.size()};
}

// An installation folder refused or taken: by its owner and every allowing
// entry, including those only what is put into it inherits.
TEST(FolderRights, AFolderOthersCanChangeIsToldApart) {
    // The owner alone can decide: a folder owned by HOLDER_OTHER is open even if its list gives
    // others only reading. The rows ending in "only" grant a single right each, so dropping one
    // right from the decision fails the row that names it. Denials are not subtracted: denying
    // WRITE to HOLDER_OTHER leaves Users with Modify able to change the folder. CREATOR OWNER is
    // accepted as the holder of an entry but not as the owner.
    const Case cases[] = {
        {"the list an installation sets",
         PROTECTED_FOLDER_OWNER,
         true,
         {std::begin(PROTECTED_FOLDER_ENTRIES), std::end(PROTECTED_FOLDER_ENTRIES)},
         false},
        {"Program Files' own list",
         HOLDER_TRUSTED_INSTALLER,
         true,
         {{HOLDER_TRUSTED_INSTALLER, true, RIGHTS_FULL_CONTROL, ENTRY_CONTAINER_INHERIT},
          {HOLDER_SYSTEM, true, MODIFY, 0},
          {HOLDER_SYSTEM, true, RIGHT_GENERIC_ALL, OICI_IO},
          {HOLDER_ADMINISTRATORS, true, MODIFY, 0},
          {HOLDER_ADMINISTRATORS, true, RIGHT_GENERIC_ALL, OICI_IO},
          {HOLDER_USERS, true, RIGHTS_READ_EXECUTE, 0},
          {HOLDER_USERS, true, GENERIC_READ_EXECUTE, OICI_IO},
          {HOLDER_CREATOR_OWNER, true, RIGHT_GENERIC_ALL, OICI_IO},
          {HOLDER_OTHER, true, RIGHTS_READ_EXECUTE, 0},  // ALL APPLICATION PACKAGES
          {HOLDER_OTHER, true, GENERIC_READ_EXECUTE, OICI_IO}},
         false},
        {"a folder made under Program Files",
         HOLDER_ADMINISTRATORS,
         true,
         {ADMINS_FULL, SYSTEM_FULL, USERS_READ, {HOLDER_CREATOR_OWNER, true, RIGHT_GENERIC_ALL, OICI_IO}},
         false},
        {"what Wine reports for a folder of mode 755 (the user elevated)",
         HOLDER_RUNNING_USER,
         true,
         {SYSTEM_FULL,
          {HOLDER_RUNNING_USER, true, RIGHTS_FULL_CONTROL, OICI},
          {HOLDER_OTHER, true, RIGHTS_READ_EXECUTE, OICI}},
         false},
        {"what Wine reports for a folder of mode 777",
         HOLDER_RUNNING_USER,
         true,
         {SYSTEM_FULL, {HOLDER_RUNNING_USER, true, RIGHTS_FULL_CONTROL, OICI}, {HOLDER_OTHER, true, 0x1301FF, OICI}},
         true},
        {"an empty list", HOLDER_ADMINISTRATORS, true, {}, false},
        {"no list at all: everyone has full control", HOLDER_ADMINISTRATORS, false, {}, true},
        {"owned by a user", HOLDER_OTHER, true, {ADMINS_FULL, SYSTEM_FULL, USERS_READ}, true},
        {"owned by CREATOR OWNER is no owner of ours", HOLDER_CREATOR_OWNER, true, {ADMINS_FULL}, true},
        {"Users: Modify",
         HOLDER_ADMINISTRATORS,
         true,
         {ADMINS_FULL, SYSTEM_FULL, {HOLDER_USERS, true, MODIFY, OICI}},
         true},
        {"Authenticated Users: Write",
         HOLDER_ADMINISTRATORS,
         true,
         {ADMINS_FULL, {HOLDER_OTHER, true, WRITE, OICI}},
         true},
        {"Everyone: Full control",
         HOLDER_ADMINISTRATORS,
         true,
         {ADMINS_FULL, {HOLDER_OTHER, true, RIGHTS_FULL_CONTROL, 0}},
         true},
        {"Users may add sub-folders only",
         HOLDER_ADMINISTRATORS,
         true,
         {ADMINS_FULL, {HOLDER_USERS, true, RIGHT_APPEND_DATA, 0}},
         true},
        {"Users may delete children only",
         HOLDER_ADMINISTRATORS,
         true,
         {ADMINS_FULL, {HOLDER_USERS, true, RIGHT_DELETE_CHILD, 0}},
         true},
        {"Users may change the rights only",
         HOLDER_ADMINISTRATORS,
         true,
         {ADMINS_FULL, {HOLDER_USERS, true, RIGHT_WRITE_DAC, 0}},
         true},
        {"Users may take the folder only",
         HOLDER_ADMINISTRATORS,
         true,
         {ADMINS_FULL, {HOLDER_USERS, true, RIGHT_WRITE_OWNER, 0}},
         true},
        {"Users may delete it only",
         HOLDER_ADMINISTRATORS,
         true,
         {ADMINS_FULL, {HOLDER_USERS, true, RIGHT_DELETE, 0}},
         true},
        {"Users: Modify on what is put into it only",
         HOLDER_ADMINISTRATORS,
         true,
         {ADMINS_FULL, {HOLDER_USERS, true, MODIFY, OICI_IO}},
         true},
        {"Users: generic write on what is put into it only",
         HOLDER_ADMINISTRATORS,
         true,
         {ADMINS_FULL, {HOLDER_USERS, true, RIGHT_GENERIC_WRITE, OICI_IO}},
         true},
        {"CREATOR OWNER: Full control, inherited only",
         HOLDER_ADMINISTRATORS,
         true,
         {ADMINS_FULL, {HOLDER_CREATOR_OWNER, true, RIGHTS_FULL_CONTROL, OICI_IO}},
         false},
        {"CREATOR OWNER: Full control on the folder itself",
         HOLDER_ADMINISTRATORS,
         true,
         {ADMINS_FULL, {HOLDER_CREATOR_OWNER, true, RIGHTS_FULL_CONTROL, OICI}},
         false},
        {"Everyone denied writing",
         HOLDER_ADMINISTRATORS,
         true,
         {{HOLDER_OTHER, false, WRITE, OICI}, ADMINS_FULL, USERS_READ},
         false},
        {"a denial does not close what Users: Modify opens",
         HOLDER_ADMINISTRATORS,
         true,
         {{HOLDER_OTHER, false, WRITE, OICI}, ADMINS_FULL, {HOLDER_USERS, true, MODIFY, OICI}},
         true},
        {"the running user (an administrator when elevated): Full control",
         HOLDER_RUNNING_USER,
         true,
         {{HOLDER_RUNNING_USER, true, RIGHTS_FULL_CONTROL, OICI}},
         false},
        {"TrustedInstaller: Full control",
         HOLDER_TRUSTED_INSTALLER,
         true,
         {{HOLDER_TRUSTED_INSTALLER, true, RIGHTS_FULL_CONTROL, OICI}},
         false},
    };
    // The trace names the failing row, as the expectation itself would show only true or false.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(OthersCanChangeFolder(RightsOf(c)), c.othersChange);
    }
}

// A folder above an installation: only what lets its children be taken
// away, or itself be moved, counts; a drive's root cannot be moved.
TEST(FolderRights, AFolderAboveWhoseChildrenOthersCanReplaceIsToldApart) {
    // Pairs a list with whether the folder is a drive's root. The same Modify entry for others is
    // harmless to the children on a root, yet counts on an ordinary folder, because Modify
    // includes DELETE and the folder could be renamed with everything in it.
    struct Above {
        Case c;
        bool root;
    } cases[] = {
        {{"a system drive's root",
          HOLDER_TRUSTED_INSTALLER,
          true,
          {ADMINS_FULL,
           SYSTEM_FULL,
           USERS_READ,
           {HOLDER_OTHER, true, RIGHT_APPEND_DATA, 0},
           {HOLDER_OTHER, true, MODIFY, OICI_IO}},
          false},
         true},
        {{"another drive's root, Authenticated Users: Modify",
          HOLDER_ADMINISTRATORS,
          true,
          {ADMINS_FULL, SYSTEM_FULL, {HOLDER_OTHER, true, MODIFY, OICI}},
          false},
         true},
        {{"a folder that inherited Authenticated Users: Modify (it can be renamed)",
          HOLDER_ADMINISTRATORS,
          true,
          {ADMINS_FULL, SYSTEM_FULL, {HOLDER_OTHER, true, MODIFY, OICI}},
          true},
         false},
        {{"ProgramData: Users may add to it",
          HOLDER_SYSTEM,
          true,
          {ADMINS_FULL,
           SYSTEM_FULL,
           USERS_READ,
           {HOLDER_USERS, true, 0x6, ENTRY_CONTAINER_INHERIT},
           {HOLDER_CREATOR_OWNER, true, RIGHTS_FULL_CONTROL, OICI_IO}},
          false},
         false},
        {{"a user's profile",
          HOLDER_OTHER,
          true,
          {ADMINS_FULL, SYSTEM_FULL, {HOLDER_OTHER, true, RIGHTS_FULL_CONTROL, OICI}},
          true},
         false},
        {{"the profile's user may delete children",
          HOLDER_SYSTEM,
          true,
          {ADMINS_FULL, {HOLDER_OTHER, true, RIGHT_DELETE_CHILD, 0}},
          true},
         true},
        {{"deleting children only in what is put into it",
          HOLDER_SYSTEM,
          true,
          {ADMINS_FULL, {HOLDER_OTHER, true, RIGHTS_FULL_CONTROL, OICI_IO}},
          false},
         false},
        {{"no list at all", HOLDER_SYSTEM, false, {}, true}, true},
        {{"what Wine reports (the user elevated)",
          HOLDER_RUNNING_USER,
          true,
          {SYSTEM_FULL,
           {HOLDER_RUNNING_USER, true, RIGHTS_FULL_CONTROL, OICI},
           {HOLDER_OTHER, true, RIGHTS_READ_EXECUTE, OICI}},
          false},
         false},
    };
    // Some rights that open an installation folder do not count here. Adding files or sub-folders
    // leaves the existing children in place, and an inherit-only entry, even with full control,
    // gives no right on this folder itself. RIGHT_DELETE_CHILD does count, on a root too.
    for (const Above& a : cases) {
        SCOPED_TRACE(a.c.what);
        EXPECT_EQ(OthersCanReplaceChildren(RightsOf(a.c), a.root), a.c.othersChange);
    }
}

// What an installation sets is what the check accepts, and gives Users
// reading and running, nothing more.
TEST(FolderRights, TheProtectedListGivesUsersReadAndRunOnly) {
    // Without this flag a list with no entry for Users would pass the loop, though Users could
    // then not run what is installed.
    bool users = false;
    for (const RightsEntry& entry : PROTECTED_FOLDER_ENTRIES) {
        EXPECT_TRUE(entry.allow);
        // Exact equality, so an inherit-only entry fails as well: each entry must cover the folder
        // and what is put into it.
        EXPECT_EQ(entry.flags, OICI);
        if (entry.holder == HOLDER_USERS) {
            users = true;
            // Compared for equality rather than tested for bits, so one extra right for Users
            // fails the test.
            EXPECT_EQ(entry.mask, RIGHTS_READ_EXECUTE);
        } else {
            // Any third kind of holder in the list fails here, whatever its mask.
            EXPECT_TRUE(entry.holder == HOLDER_ADMINISTRATORS || entry.holder == HOLDER_SYSTEM);
            EXPECT_EQ(entry.mask, RIGHTS_FULL_CONTROL);
        }
    }
    EXPECT_TRUE(users);
}

}  // namespace
