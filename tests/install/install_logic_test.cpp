/*
 * Checks the installer's decisions that need no registry, archive or window: descrambling, Path
 * text edits, judging extracted items, uninstall key texts and the disk space test. Most tests
 * walk a table of inputs and expected results, with SCOPED_TRACE or a message naming the failing
 * row. The Path tests follow the order a caller needs: look for the folder with PathHasEntry, size
 * the buffer, then append or remove. Output buffers belong to the tests, and several are filled
 * beforehand or sized tightly so that a missing terminator or a wrong capacity rule shows up.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/text.h"
#include "install/descramble.h"
#include "install/extraction_check.h"
#include "install/path_edit.h"
#include "install/registration_text.h"

namespace {

// ------------------------------------------------------------ descrambler

TEST(Descrambler, FirstByteUsesTheSteppedStateNotTheSeed) {
    // Seed 1: stepped state 0x41C67EA6, key byte 0xC6; the seed's own bits 16-23 are 0.
    // Seed 0x00AB0000: stepped 0x62CF3039 gives 0xCF, where the seed would give 0xAB.
    struct Case {
        uint32_t seed;
        unsigned char key;
    } cases[] = {{1u, 0xC6}, {0x00AB0000u, 0xCF}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seed);
        // Starting from zero makes the result equal to the key byte itself, so the key can be
        // compared directly.
        unsigned char byte = 0;
        DescrambleWithSeed(&byte, 1, c.seed);
        EXPECT_EQ(byte, c.key);
    }
}

TEST(Descrambler, KnownKeystreamOfTheDefaultSeedAndTwiceRestores) {
    const uint32_t defaultSeed = 0x5EED4B41u;
    const unsigned char keystream[8] = {0x3d, 0x97, 0xcb, 0x02, 0x40, 0x5c, 0x2a, 0x5f};
    unsigned char bytes[8] = {};
    DescrambleWithSeed(bytes, 8, defaultSeed);
    EXPECT_EQ(std::vector<unsigned char>(bytes, bytes + 8), std::vector<unsigned char>(keystream, keystream + 8));
    // The table holds for the default seed, so a build with another PACKAGE_SEED skips this part
    // and still runs the round trip below.
    if (PACKAGE_SEED == defaultSeed) {  // the build's seed left at its default
        unsigned char zeros[8] = {};
        DescramblePackage(zeros, 8);
        EXPECT_EQ(std::vector<unsigned char>(zeros, zeros + 8), std::vector<unsigned char>(keystream, keystream + 8));
    }

    std::vector<unsigned char> data(100000);
    // The cast keeps the low 8 bits, so index 37 gives 262 - 256 = 6.
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<unsigned char>(i * 7 + 3);
    std::vector<unsigned char> copy = data;
    DescramblePackage(copy.data(), static_cast<uint32_t>(copy.size()));
    // Without this check, a descrambler that did nothing would pass the restore check that
    // follows.
    EXPECT_NE(copy, data);
    DescramblePackage(copy.data(), static_cast<uint32_t>(copy.size()));
    EXPECT_EQ(copy, data);
    DescramblePackage(nullptr, 0);  // nothing to do, nothing touched
}

// ------------------------------------------------------------ Path text

std::vector<std::wstring> Entries(const wchar_t* text) {
    std::vector<std::wstring> entries;
    // NextPathEntry carries its place in position between calls, so it starts at 0 and is not
    // touched here. Each entry is the range start, length inside text and has no terminator of its
    // own, hence the copy by length.
    size_t position = 0, start = 0, length = 0;
    while (NextPathEntry(text, &position, &start, &length)) entries.emplace_back(text + start, length);
    return entries;
}

// A separator at the very end closes the last entry and does not open another: "a;" has one entry,
// ";" one empty entry and ";;" two. Blanks and trailing backslashes remain part of the entry.
TEST(PathEntryWalk, SeparatorsEmptyEntriesAndTheTrailingSeparator) {
    struct Case {
        const wchar_t* text;
        std::vector<std::wstring> entries;
    } cases[] = {
        {L"", {}},
        {L"a", {L"a"}},
        {L"a;;b", {L"a", L"", L"b"}},
        {L"a;", {L"a"}},
        {L";a", {L"", L"a"}},
        {L";", {L""}},
        {L";;", {L"", L""}},
        {L" C:\\App ;C:\\App\\", {L" C:\\App ", L"C:\\App\\"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Entries(c.text), c.entries);
    }
}

// Returns what AppendPathEntry writes into a buffer of the capacity it asks for. The '#' filler
// would appear in the result if the terminator were missing, and c_str() cuts off unused capacity.
// It is called after PathHasEntry has said no.
std::wstring Added(const wchar_t* text, const wchar_t* folder) {
    std::wstring out(PathAppendCapacity(text, folder), L'#');
    AppendPathEntry(text, folder, &out[0]);
    return out.c_str();
}

TEST(PathEdits, AddingAndRemovingTheFolder) {
    const wchar_t* X = L"C:\\Program Files\\KAVRO";
    struct Case {
        const wchar_t* text;
        bool present;            // an entry matches: adding writes nothing
        const wchar_t* added;    // the text adding writes when not present
        bool removes;            // removing finds a match and writes
        const wchar_t* removed;  // what removing writes
    } cases[] = {
        {L"", false, X, false, nullptr},
        {L"C:\\A", false, L"C:\\A;C:\\Program Files\\KAVRO", false, nullptr},
        {L"C:\\A;", false, L"C:\\A;C:\\Program Files\\KAVRO", false, nullptr},
        {L";", false, L";C:\\Program Files\\KAVRO", false, nullptr},
        {L"C:\\A;c:\\program files\\kavro", true, nullptr, true, L"C:\\A"},
        {L"C:\\Program Files\\KAVRO\\;C:\\B", false, L"C:\\Program Files\\KAVRO\\;C:\\B;C:\\Program Files\\KAVRO",
         false, nullptr},
        {L" C:\\Program Files\\KAVRO", false, L" C:\\Program Files\\KAVRO;C:\\Program Files\\KAVRO", false, nullptr},
        {L"C:\\A;;C:\\Program Files\\KAVRO;C:\\B;C:\\Program Files\\KAVRO;", true, nullptr, true, L"C:\\A;C:\\B"},
        {L"C:\\A;;C:\\B", false, L"C:\\A;;C:\\B;C:\\Program Files\\KAVRO", false, nullptr},
        {L"C:\\Program Files\\KAVRO", true, nullptr, true, L""},
        {L";;C:\\Program Files\\KAVRO;;", true, nullptr, true, L""},
        {L"%SystemRoot%;C:\\Program Files\\KAVRO;%SystemRoot%\\system32", true, nullptr, true,
         L"%SystemRoot%;%SystemRoot%\\system32"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(PathHasEntry(c.text, X), c.present);
        if (!c.present) {
            EXPECT_EQ(Added(c.text, X), c.added);
        }
        // Removing never lengthens the text, so its size plus a terminator is enough. For an empty
        // text that is still one character, which keeps &out[0] valid.
        std::wstring out(std::wstring(c.text).size() + 1, L'#');
        EXPECT_EQ(RemovePathEntries(c.text, X, &out[0]), c.removes);
        // Without a match there is nothing to write back, so the buffer's content is left
        // unchecked.
        if (c.removes) {
            EXPECT_EQ(std::wstring(out.c_str()), c.removed);
        }
    }
}

TEST(PathEdits, OnlyAsciiLettersFoldCase) {
    EXPECT_TRUE(PathHasEntry(L"C:\\KAVRO", L"c:\\kavro"));
    EXPECT_FALSE(PathHasEntry(L"C:\\\u0104", L"c:\\\u0105"));  // Ą and ą are different entries
    // Entries match over their whole length: neither a shorter entry that begins the folder's name
    // nor a longer one that contains it counts.
    EXPECT_FALSE(PathHasEntry(L"C:\\KAVR", L"C:\\KAVRO"));
    EXPECT_FALSE(PathHasEntry(L"C:\\KAVROX", L"C:\\KAVRO"));
}

TEST(PathEdits, OnlyFoldersThatStayOneEntryAreAdded) {
    EXPECT_TRUE(IsPathEntryText(L"C:\\Program Files\\KAVRO"));
    // A comma does not separate entries, so it is allowed in a folder name.
    EXPECT_TRUE(IsPathEntryText(L"C:\\a,b\\KAVRO"));
    EXPECT_FALSE(IsPathEntryText(L"C:\\Tools;D:\\KAVRO"));  // would become two entries
    EXPECT_FALSE(IsPathEntryText(L"C:\\KAVRO;"));
    EXPECT_FALSE(IsPathEntryText(L""));
    EXPECT_FALSE(IsPathEntryText(nullptr));
}

// ------------------------------------------------------------ extraction judgement

// Only a missing value or one of 0 bytes is an empty Path; a failed size
// query or a value that is not text is never edited (and so never written).
TEST(PathEdits, OnlyAMissingOrEmptyTextValueReadsAsEmptyAndOtherFailuresAbandon) {
    struct Case {
        // A failed query outweighs a size of 0. Read as an empty Path, it would let an addition
        // replace all existing entries with the one folder.
        PathQueryStatus status;
        bool isText;
        // Counted in bytes, so a size of 2 is a lone UTF-16 terminator; it is still read as a
        // value, and only 0 takes the empty route.
        unsigned long size;
        PathReadDecision decision;
    } cases[] = {
        {PATH_QUERY_MISSING, false, 0, PATH_READ_EMPTY}, {PATH_QUERY_OK, true, 0, PATH_READ_EMPTY},
        {PATH_QUERY_OK, true, 2, PATH_READ_VALUE},       {PATH_QUERY_OK, true, 9000, PATH_READ_VALUE},
        {PATH_QUERY_FAILED, true, 0, PATH_READ_ABANDON}, {PATH_QUERY_FAILED, true, 40, PATH_READ_ABANDON},
        {PATH_QUERY_OK, false, 40, PATH_READ_ABANDON},   {PATH_QUERY_OK, false, 0, PATH_READ_ABANDON},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecidePathRead(c.status, c.isText, c.size), c.decision) << c.status << c.isText << c.size;
}

// Trailing separators are skipped before the name is taken, so "C:\Temp\\" yields "Temp". Both
// slashes separate, and a path with nothing but separators has no name.
TEST(ExtractionCheck, TopLevelNameIsTheLastComponentOfTheItemPath) {
    struct Case {
        const wchar_t* path;
        const wchar_t* name;
    } cases[] = {
        {L"C:\\Temp\\KavroSetup.zip\\kavro.exe", L"kavro.exe"},
        {L"C:\\Temp\\KavroSetup.zip\\bin", L"bin"},
        {L"C:\\Temp\\KavroSetup.zip\\bin\\", L"bin"},
        {L"C:/Temp/KavroSetup.zip/readme.txt", L"readme.txt"},
        {L"readme.txt", L"readme.txt"},
        {L"", nullptr},
        {L"C:\\Temp\\\\", L"Temp"},
        {L"\\", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        wchar_t out[PATH_CAPACITY];
        EXPECT_EQ(TopLevelName(c.path, out), c.name != nullptr);
        // The buffer starts uninitialised, so this also proves that a failure leaves an empty
        // string in it.
        EXPECT_STREQ(out, c.name ? c.name : L"");
    }
    // The capacity includes the terminator: "abc" needs exactly 4, while "kavro.exe" needs 10 and
    // is refused, not cut short.
    wchar_t tiny[4];
    EXPECT_FALSE(TopLevelName(L"C:\\x\\kavro.exe", tiny, 4));
    EXPECT_TRUE(TopLevelName(L"C:\\x\\abc", tiny, 4));
}

TEST(ExtractionCheck, FilesNeedTheArchiveSizeFoldersOnlyExist) {
    struct Case {
        DestinationEntry found;
        // Compared with the low 32 bits of the size found: 0x100000010 reduces to 0x10 and counts
        // as arrived. For a folder it is ignored.
        uint32_t archiveSize;
        bool arrived;
    } cases[] = {
        {{false, false, 0}, 0, false},
        {{false, true, 0}, 0, false},
        {{true, true, 0}, 0, true},
        {{true, true, 0}, 4096, true},  // a folder's inside is not judged
        {{true, false, 125920}, 125920, true},
        {{true, false, 10}, 125920, false},  // a truncated file
        {{true, false, 0}, 0, true},
        {{true, false, 0x100000010ull}, 0x10, true},  // the item size is 32 bits
    };
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(TopLevelEntryArrived(cases[i].found, cases[i].archiveSize), cases[i].arrived);
    }
}

// ------------------------------------------------------------ uninstall key values

TEST(RegistrationText, InstallDateIsEightDigits) {
    // Year, month and day are padded with zeros to 4, 2 and 2 digits, so 987, 1, 1 becomes
    // "09870101". The text needs 9 characters with its terminator.
    struct Case {
        int y, m, d;
        const wchar_t* text;
    } cases[] = {{2026, 3, 5, L"20260305"}, {1999, 12, 31, L"19991231"}, {987, 1, 1, L"09870101"}};
    for (const Case& c : cases) {
        wchar_t out[16];
        FormatInstallDate(c.y, c.m, c.d, out, 16);
        EXPECT_STREQ(out, c.text);
    }
}

TEST(RegistrationText, EstimatedSizeIsKibibytesRoundedDownLow32Bits) {
    EXPECT_EQ(EstimatedSizeKiB(0), 0u);
    EXPECT_EQ(EstimatedSizeKiB(1023), 0u);
    EXPECT_EQ(EstimatedSizeKiB(1024), 1u);
    EXPECT_EQ(EstimatedSizeKiB(2047), 1u);
    // (2^42 + 5120) / 1024 is 2^32 + 5, of which the low 32 bits are 5.
    EXPECT_EQ(EstimatedSizeKiB((1ull << 42) + 5 * 1024), 5u);  // 4 TiB wraps
}

// The program a Run value starts, and which uninstall keys a removal of one
// folder may delete.
TEST(RegistrationText, RunValueProgramAndKeyOwnership) {
    wchar_t out[64];
    ASSERT_TRUE(RunValueProgram(L"\"C:\\Program Files\\KAVRO\\kavro.exe\"", out, 64));
    EXPECT_STREQ(out, L"C:\\Program Files\\KAVRO\\kavro.exe");
    // Inside quotes the program ends at the closing quote, so blanks in the path survive and
    // arguments after it are dropped.
    ASSERT_TRUE(RunValueProgram(L"\"C:\\K\\kavro.exe\" --minimized", out, 64));
    EXPECT_STREQ(out, L"C:\\K\\kavro.exe");
    ASSERT_TRUE(RunValueProgram(L"C:\\K\\kavro.exe", out, 64));
    EXPECT_STREQ(out, L"C:\\K\\kavro.exe");
    EXPECT_FALSE(RunValueProgram(L"\"\"", out, 64));
    EXPECT_FALSE(RunValueProgram(L"", out, 64));
    // The program is 14 characters and needs 15 with its terminator. Given room for 8, the call
    // must fail and leave an empty string, not a shortened path that could name another file.
    EXPECT_FALSE(RunValueProgram(L"\"C:\\K\\kavro.exe\"", out, 8));
    EXPECT_STREQ(out, L"");

    // Letter case and a trailing backslash do not matter, but the whole folder does: the next line
    // shares the last component and still differs.
    EXPECT_TRUE(UninstallKeyBelongsTo(L"C:\\Apps\\KAVRO", L"c:\\apps\\kavro\\"));
    EXPECT_FALSE(UninstallKeyBelongsTo(L"C:\\Program Files\\KAVRO", L"C:\\Backup\\KAVRO"));
    EXPECT_FALSE(UninstallKeyBelongsTo(L"C:\\Apps\\KAVRO", L""));
    EXPECT_TRUE(UninstallKeyBelongsTo(L"", L"C:\\Apps\\KAVRO"));  // a half-written key names no other copy
    // An empty first argument is enough for a match, whatever the second one holds; the reverse
    // case above does not match.
    EXPECT_TRUE(UninstallKeyBelongsTo(L"", L""));
}

}  // namespace

// A failed write blames the disk only when the disk has no room for what
// was being written, with a megabyte to spare for the file system's own.
TEST(DiskLooksFull, OnlyWhenTheVolumeCannotTakeTheFile) {
    const uint64_t MiB = 1024 * 1024;
    struct Case {
        // The volume looks full when less than needed plus 1 MiB is free. With 3 MiB free, a file
        // of 2 MiB leaves exactly the spare megabyte and fits, while one more byte tips it over.
        uint64_t freeBytes, needed;
        bool full;
    } cases[] = {
        {0, 0, true},
        {MiB - 1, 0, true},
        {MiB, 0, false},
        {3 * MiB, 2 * MiB + 1, true},
        {3 * MiB, 2 * MiB, false},
        {500ull * 1024 * MiB, 4 * MiB, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DiskLooksFull(c.freeBytes, c.needed), c.full) << c.freeBytes << " " << c.needed;
}
