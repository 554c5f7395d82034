/*
 * Checks the steps that decide whether an installer may put its files into a folder that may
 * already exist. SHA-256 is tested against known digests, then single found entries are matched to
 * the package's tables by path, kind and size. Last, facts about a whole folder are turned into a
 * verdict, and that verdict into two answers: whether to install, and whether the folder counts as
 * the installation's own. The inputs are tables in memory, so each rule can be tried without
 * preparing a folder for it.
 */
#include <gtest/gtest.h>

#include <string>

#include "install/folder_proof.h"

namespace {

// Feeds bytes to one running hash in slices of piece bytes. A piece of 0 would never advance the
// loop.
std::string HashOf(const std::string& bytes, size_t piece) {
    Sha256 hash;
    Sha256Begin(&hash);
    // The last slice may be shorter: 1,000,000 bytes in pieces of 4096 make 244 full slices and
    // one of 576. Empty input skips the loop, so its digest comes from begin and end alone.
    for (size_t at = 0; at < bytes.size(); at += piece)
        Sha256Add(&hash, bytes.data() + at, std::min(piece, bytes.size() - at));
    // A 32-byte digest is 64 hex digits, plus the terminating null.
    char hex[65];
    Sha256End(&hash, hex);
    return hex;
}

// SHA-256 works on 64-byte blocks: pieces of 1 and 63 leave a block partly filled between calls,
// 64 fills it exactly, and 4096 brings many blocks at once.
TEST(Sha256, GivesTheStandardDigestsWhateverThePiecesFed) {
    struct {
        std::string bytes;
        const char* digest;
    } cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const auto& c : cases)
        for (size_t piece : {size_t(1), size_t(63), size_t(64), size_t(4096)}) {
            // The million-byte case runs with pieces of 64 and 4096 only, which is 15,625 and 245
            // calls instead of a million for single bytes.
            if (c.bytes.size() > 100000 && piece < 64) continue;
            EXPECT_EQ(HashOf(c.bytes, piece), c.digest) << c.bytes.size() << " bytes in pieces of " << piece;
        }
}

const RecordEntry ENTRIES[] = {
    {RECORD_FOLDER, L"bin"},
    {RECORD_FILE, L"bin\\kavro-helper.exe"},
    {RECORD_FILE, L"kavro.exe"},
    {RECORD_FILE, L"readme.txt"},
};
// The cases below expect the address of a row here, so reordering the rows changes what they mean.
// The row counts are passed as literals (3 here, 4 for ENTRIES) and must follow any added row.
const PackageFile FILES[] = {
    {L"bin\\kavro-helper.exe", 2048, "aa"},
    {L"kavro.exe", 4096, "bb"},
    {L"readme.txt", 12, "cc"},
};

// A name alone never makes an entry a leftover: a file is one only by its
// size (then its hash, which the caller checks), a folder only when the
// package makes it, and a link never.
TEST(FolderProof, AnEntryIsCheckedOnlyWhenItsNameKindAndSizeAreThePackages) {
    EXPECT_TRUE(IsPackageFolder(L"bin", ENTRIES, 4));
    // Windows paths ignore case, so the match must too.
    EXPECT_TRUE(IsPackageFolder(L"BIN", ENTRIES, 4));
    EXPECT_FALSE(IsPackageFolder(L"kavro.exe", ENTRIES, 4)) << "a file's name is no folder of the package";
    // A name that merely starts with a package folder's name is no match.
    EXPECT_FALSE(IsPackageFolder(L"bin2", ENTRIES, 4));
    struct {
        FoundEntry entry;
        const PackageFile* file;
    } cases[] = {
        {{L"readme.txt", FOUND_ENTRY_FILE, 12}, &FILES[2]},
        {{L"README.TXT", FOUND_ENTRY_FILE, 12}, &FILES[2]},
        {{L"readme.txt", FOUND_ENTRY_FILE, 13}, nullptr},   // the user's readme.txt
        {{L"readme.txt", FOUND_ENTRY_OTHER, 12}, nullptr},  // a link of that name
        {{L"readme.txt", FOUND_ENTRY_FOLDER, 0}, nullptr},
        {{L"bin\\kavro-helper.exe", FOUND_ENTRY_FILE, 2048}, &FILES[0]},
        {{L"kavro-helper.exe", FOUND_ENTRY_FILE, 2048}, nullptr},  // not where the package puts it
        {{L"notices.txt", FOUND_ENTRY_FILE, 12}, nullptr},
    };
    // Compares pointers: the very row must come back, or null for an entry that is not the
    // package's. The failure message shows only the first character of the path.
    for (const auto& c : cases)
        EXPECT_EQ(PackageFileFor(c.entry, FILES, 3), c.file) << std::string(c.entry.path, c.entry.path + 1);
}

TEST(FolderProof, OnlyAnEmptyFolderLeftoversOrARecordAreInstalledInto) {
    // exists, folder, listed, record, entries, foreign
    struct {
        const char* what;
        FolderFacts facts;
        FolderOwnership ownership;
        // The two answers differ only for OWNED_RECORDED, which is installed into without becoming
        // ours.
        bool installs, becomesOurs;
    } cases[] = {
        {"no folder", {false, false, false, false, 0, 0}, OWNED_MISSING, true, true},
        {"an empty folder", {true, true, true, false, 0, 0}, OWNED_EMPTY, true, true},
        {"a stopped installation's files, byte for byte", {true, true, true, false, 5, 0}, OWNED_LEFTOVERS, true, true},
        {"the package's names, the user's bytes", {true, true, true, false, 4, 3}, OWNED_FOREIGN, false, false},
        {"one file of the user's among leftovers", {true, true, true, false, 5, 1}, OWNED_FOREIGN, false, false},
        {"a folder that cannot be read", {true, true, false, false, 0, 0}, OWNED_FOREIGN, false, false},
        {"a file or a link at the path", {true, false, false, false, 0, 0}, OWNED_FOREIGN, false, false},
        {"a record of ours beside the user's files", {true, true, true, true, 6, 2}, OWNED_RECORDED, true, false},
        {"a record, not all of it read", {true, true, false, true, 6, 0}, OWNED_RECORDED, true, false},
        {"a record of a folder made by us, the rest leftovers",
         {true, true, true, true, 6, 0},
         OWNED_LEFTOVERS,
         true,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The counts mean nothing until the folder was listed: zero entries give OWNED_EMPTY when
        // listed, but OWNED_FOREIGN when it could not be read. One foreign entry among five is
        // enough to refuse, unless a record is present.
        FolderOwnership ownership = JudgeFolderOwnership(c.facts);
        EXPECT_EQ(ownership, c.ownership);
        EXPECT_EQ(MayInstallInto(ownership), c.installs);
        EXPECT_EQ(FolderBecomesOurs(ownership), c.becomesOurs);
    }
}

}  // namespace
