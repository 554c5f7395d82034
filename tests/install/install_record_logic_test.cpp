#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/strings.h"
#include "install/install_record.h"

namespace {

// Each folder stands before its contents and the three marker files come last. The removal test
// expects files in this order, and the text test uses just the first three entries.
const RecordEntry SAMPLE[] = {
    {RECORD_FILE, L"kavro.exe"},
    {RECORD_FOLDER, L"bin"},
    {RECORD_FILE, L"bin\\kavro-helper.exe"},
    {RECORD_FOLDER, L"bin\\plugins"},
    {RECORD_FILE, L"bin\\plugins\\a.dll"},
    {RECORD_FILE, L"readme.txt"},
    {RECORD_FILE, L"uninstall.exe"},
    {RECORD_FILE, L"install-lang.txt"},
    {RECORD_FILE, L"install-record.txt"},
};
const size_t SAMPLE_COUNT = sizeof SAMPLE / sizeof SAMPLE[0];

// Calls the writer twice: with a null buffer it returns the characters needed, terminator
// included, and with a real buffer the length written without the terminator, hence capacity - 1.
std::wstring Format(bool created, RecordPathHive hive, const RecordEntry* entries, size_t count) {
    size_t capacity = FormatInstallRecord(created, hive, entries, count, nullptr, 0);
    EXPECT_GT(capacity, 0u);
    std::vector<wchar_t> out(capacity);
    EXPECT_EQ(FormatInstallRecord(created, hive, entries, count, out.data(), capacity), capacity - 1);
    return out.data();
}

// Outlives the buffers of Parse: tests take the entries from paths and kinds, which are copies,
// and use only the plain fields of record.
struct Parsed {
    bool ok;
    InstallRecord record;
    std::vector<std::wstring> paths;
    std::vector<RecordEntryKind> kinds;
};

// The line count sizes the entry array, since a line gives one entry at most. The entries are
// copied out before buffer and entries end with this call. For a refused text both lists stay
// empty.
Parsed Parse(std::wstring text) {
    std::vector<wchar_t> buffer(text.begin(), text.end());
    buffer.push_back(0);
    std::vector<RecordEntry> entries(RecordLineCount(buffer.data()));
    Parsed p = {};
    p.ok = ParseInstallRecord(buffer.data(), entries.data(), entries.size(), &p.record);
    for (size_t i = 0; p.ok && i < p.record.count; ++i) {
        p.paths.push_back(p.record.entries[i].path);
        p.kinds.push_back(p.record.entries[i].kind);
    }
    return p;
}

TEST(InstallRecord, TextIsVersionedOneEntryALineAndReadsBackTheSame) {
    std::wstring text = Format(true, RECORD_PATH_MACHINE, SAMPLE, 3);
    EXPECT_EQ(text,
              L"KAVRO install record 2\r\n"
              L"folder-created yes\r\n"
              L"path machine\r\n"
              L"file kavro.exe\r\n"
              L"folder bin\r\n"
              L"file bin\\kavro-helper.exe\r\n"
              L"end 3\r\n");
    struct Case {
        bool created;
        RecordPathHive hive;
    } cases[] = {
        {true, RECORD_PATH_MACHINE}, {false, RECORD_PATH_USER}, {true, RECORD_PATH_NONE}, {false, RECORD_PATH_NONE}};
    for (const Case& c : cases) {
        Parsed p = Parse(Format(c.created, c.hive, SAMPLE, SAMPLE_COUNT));
        ASSERT_TRUE(p.ok);
        EXPECT_EQ(p.record.version, RECORD_VERSION);
        EXPECT_EQ(p.record.folderCreated, c.created);
        EXPECT_EQ(p.record.pathHive, c.hive);
        EXPECT_EQ(p.record.refused, 0u);
        ASSERT_EQ(p.record.count, SAMPLE_COUNT);
        for (size_t i = 0; i < SAMPLE_COUNT; ++i) {
            EXPECT_EQ(p.paths[i], SAMPLE[i].path);
            EXPECT_EQ(p.kinds[i], SAMPLE[i].kind);
        }
    }
}

TEST(InstallRecord, TooSmallABufferOrAnUnrecordablePathWritesNothing) {
    size_t capacity = FormatInstallRecord(true, RECORD_PATH_NONE, SAMPLE, SAMPLE_COUNT, nullptr, 0);
    // One character short: the text itself would fit but not its terminator. The fill of x makes
    // the empty string checked below something the call must have written.
    std::vector<wchar_t> out(capacity - 1, L'x');
    EXPECT_EQ(FormatInstallRecord(true, RECORD_PATH_NONE, SAMPLE, SAMPLE_COUNT, out.data(), out.size()), 0u);
    EXPECT_EQ(out[0], 0);
    // A path that may not be recorded gives 0 from the measuring call already, so a caller learns
    // of it before it allocates anything.
    const RecordEntry bad[] = {{RECORD_FILE, L"..\\evil.txt"}};
    EXPECT_EQ(FormatInstallRecord(true, RECORD_PATH_NONE, bad, 1, nullptr, 0), 0u);
}

// A later version's record is read for what this build knows of it; a
// line of a keyword it does not know is passed over.
TEST(InstallRecord, LaterVersionsLineEndingsAndUnknownKeywords) {
    Parsed p = Parse(
        L"\uFEFFKAVRO install record 7\n"
        L"folder-created no\n"
        L"checksum kavro.exe 1234\n"
        L"path user\r\n"
        L"file kavro.exe\n"
        L"\n"
        L"FILE readme.txt\n"
        L"End 2\n");
    ASSERT_TRUE(p.ok);
    EXPECT_EQ(p.record.version, 7);
    EXPECT_FALSE(p.record.folderCreated);
    EXPECT_EQ(p.record.pathHive, RECORD_PATH_USER);
    EXPECT_EQ(p.paths, (std::vector<std::wstring>{L"kavro.exe", L"readme.txt"}));
    // Nothing said means nothing claimed: not the folder, not a Path entry.
    Parsed bare = Parse(L"KAVRO install record 1\r\nend 0\r\n");
    ASSERT_TRUE(bare.ok);
    EXPECT_FALSE(bare.record.folderCreated);
    EXPECT_EQ(bare.record.pathHive, RECORD_PATH_NONE);
    EXPECT_EQ(bare.record.count, 0u);
}

TEST(InstallRecord, TextThatIsNoRecordIsRefused) {
    for (const wchar_t* text :
         {L"", L"en", L"end 0\r\n", L"KAVRO install record\r\nend 0\r\n", L"KAVRO install record 0\r\nend 0\r\n",
          L"KAVRO install record x1\r\nend 0\r\n", L"KAVRO install record 1 \r\nend 0\r\n",
          L"OTHER install record 1\r\nfile a\r\nend 1\r\n", L"file kavro.exe\r\nKAVRO install record 1\r\nend 1\r\n",
          L"KAVRO install record 99999999999\r\nend 0\r\n"}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(text)));
        EXPECT_FALSE(Parse(text).ok);
    }
}

// Only a whole record is read: cut at any point, with its count wrong, or
// joined to another, it names only part of what the installation made. A
// record of a build that wrote no end line is not whole either.
TEST(InstallRecord, OnlyAWholeRecordIsRead) {
    const std::wstring whole = Format(true, RECORD_PATH_USER, SAMPLE, SAMPLE_COUNT);
    ASSERT_TRUE(Parse(whole).ok);
    size_t lines = 0;
    for (size_t cut = 0; cut < whole.size(); ++cut) {
        if (cut > 0 && whole[cut - 1] == L'\n') ++lines;
        SCOPED_TRACE(cut);
        EXPECT_FALSE(Parse(whole.substr(0, cut)).ok);
    }
    EXPECT_EQ(lines, 3 + SAMPLE_COUNT);  // every line boundary but the last was a cut
    const std::wstring body = whole.substr(0, whole.rfind(L"end "));
    for (const std::wstring& text :
         {body, body + L"end 8\r\n", body + L"end 10\r\n", body + L"end\r\n", body + L"end 9 \r\n",
          body + L"end 99999999999\r\n", body + L"end 9\r\n\r\n", body + L"end 9\r\nfile extra.txt\r\n",
          body + L"end 9\r\n" + whole, body + L"end 9\r\nend 9\r\n"}) {
        SCOPED_TRACE(testing::PrintToString(text.substr(body.size())));
        EXPECT_FALSE(Parse(text).ok);
    }
    EXPECT_TRUE(Parse(body + L"end 9\n").ok);
    // What a build before the end line wrote.
    EXPECT_FALSE(Parse(L"KAVRO install record 1\r\nfolder-created yes\r\npath machine\r\nfile kavro.exe\r\n").ok);
}

// A record is text in a folder the user may write to: no entry of it may
// name the folder itself, a place outside it, a drive, a device or a stream.
TEST(InstallRecord, EntriesOutsideTheFolderAreRefusedAndCounted) {
    const wchar_t* const refused[] = {
        L"..",
        L"..\\x",
        L"a\\..\\..\\x",
        L".",
        L"a\\.\\b",
        L"\\Windows",
        L"\\\\server\\share",
        L"C:\\Windows",
        L"C:x",
        L"a/b",
        L"a\\\\b",
        L"a\\",
        L"file.txt:stream",
        L"a\\b ",
        L"a.",
        L"a\\b\x01",
        L"a|b",
        L"a*",
        L"\\\\?\\C:\\x",
        L"",
    };
    for (const wchar_t* path : refused) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(path)));
        EXPECT_FALSE(IsRecordablePath(path));
        Parsed p = Parse(std::wstring(L"KAVRO install record 1\r\nfile kavro.exe\r\nfile ") + path + L"\r\nfolder " +
                         path + L"\r\nend 3\r\n");
        ASSERT_TRUE(p.ok);
        EXPECT_EQ(p.paths, (std::vector<std::wstring>{L"kavro.exe"}));
        EXPECT_EQ(p.record.refused, 2u);
    }
    for (const wchar_t* path :
         {L"kavro.exe", L"bin\\kavro-helper.exe", L"a b\\.hidden", L"\u0141\u00f3d\u017a\\x y.z", L"..a", L"a..b"})
        EXPECT_TRUE(IsRecordablePath(path)) << testing::PrintToString(std::wstring(path));
}

// The index array has room for all entries, but n may be smaller: SAMPLE without its three markers
// gives 6 of 9.
std::vector<std::wstring> Order(const RecordEntry* entries, size_t count, bool withMarkers) {
    std::vector<size_t> order(count);
    size_t n = RemovalOrder(entries, count, withMarkers, order.data());
    std::vector<std::wstring> paths;
    for (size_t i = 0; i < n; ++i) paths.push_back(entries[order[i]].path);
    return paths;
}

// Files before the folders that hold them, folders deepest first, and the
// record last of all: a removal stopped anywhere still finds it.
TEST(InstallRecord, RemovalTakesFilesThenFoldersDeepestFirstThenTheMarkersTheRecordLast) {
    // By index in SAMPLE the order is 0, 2, 4, 5, then folders 3 and 1, then markers 6, 7, 8.
    // bin\plugins must go before bin, as a folder can be removed only once it is empty.
    EXPECT_EQ(Order(SAMPLE, SAMPLE_COUNT, true),
              (std::vector<std::wstring>{L"kavro.exe", L"bin\\kavro-helper.exe", L"bin\\plugins\\a.dll", L"readme.txt",
                                         L"bin\\plugins", L"bin", L"uninstall.exe", L"install-lang.txt",
                                         L"install-record.txt"}));
    EXPECT_EQ(Order(SAMPLE, SAMPLE_COUNT, false),
              (std::vector<std::wstring>{L"kavro.exe", L"bin\\kavro-helper.exe", L"bin\\plugins\\a.dll", L"readme.txt",
                                         L"bin\\plugins", L"bin"}));
    // A folder below the top named like a marker is the product's own.
    const RecordEntry nested[] = {{RECORD_FILE, L"install-record.txt"}, {RECORD_FILE, L"docs\\uninstall.exe"}};
    EXPECT_TRUE(IsMarkerEntry(nested[0]));
    EXPECT_FALSE(IsMarkerEntry(nested[1]));
    EXPECT_EQ(Order(nested, 2, false), (std::vector<std::wstring>{L"docs\\uninstall.exe"}));
}

}  // namespace
