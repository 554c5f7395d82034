/*
 * Produces the text of an installation's record, reads such a text back and sorts its entries for
 * a removal. Writer and reader both hold paths to IsRecordablePath, so an entry naming a place
 * outside the folder is neither written nor handed out. Formatting is one routine that either
 * measures or writes, depending on whether it is given a buffer. Parsing checks the end line on
 * the untouched text first and then cuts lines in place, so the entries stay valid only as long as
 * the caller's text. Nothing here allocates or touches a file.
 */
#include "install/install_record.h"

#include "app/folder_path.h"
#include "app/strings.h"
#include "app/text.h"

static const wchar_t HEADER_WORDS[] = L" install record ";
static const wchar_t KEY_CREATED[] = L"folder-created";
static const wchar_t KEY_PATH[] = L"path";
static const wchar_t KEY_FOLDER[] = L"folder";
static const wchar_t KEY_FILE[] = L"file";
static const wchar_t KEY_END[] = L"end";

// The backslash is absent because IsRecordablePath splits there before a name gets this far. The
// colon makes "C:\x" fail on its first name.
static bool IsForbiddenNameCharacter(wchar_t c) {
    if (c < 0x20) return true;
    for (const wchar_t* p = L"<>:\"/|?*"; *p; ++p)
        if (c == *p) return true;
    return false;
}

// One name of a path, [start, start + length).
static bool IsRecordableName(const wchar_t* name, size_t length) {
    if (length == 0) return false;
    // Windows drops trailing blanks and periods, so such a name would reach another file than the
    // one it spells.
    if (name[length - 1] == L' ' || name[length - 1] == L'.') return false;  // also "." and ".."
    for (size_t i = 0; i < length; ++i)
        if (IsForbiddenNameCharacter(name[i])) return false;
    return true;
}

bool IsRecordablePath(const wchar_t* path) {
    if (!path || !path[0]) return false;
    const wchar_t* name = path;
    // The terminator closes a name just as a backslash does, so the last name is checked too.
    // "bin\" fails at the terminator with an empty name, "\bin" at its first character.
    for (const wchar_t* p = path;; ++p) {
        if (*p == L'\\' || *p == 0) {
            if (!IsRecordableName(name, static_cast<size_t>(p - name))) return false;
            if (*p == 0) return true;
            name = p + 1;
        }
    }
}

// Appends text to out at *used; counts only when out is null.
static void Put(const wchar_t* text, wchar_t* out, size_t capacity, size_t* used, bool* fits) {
    for (const wchar_t* p = text; *p; ++p) {
        if (out) {
            // One place stays free for the terminator: with capacity 5, indices 0 to 3 take text
            // and a fifth character is refused.
            if (*used + 1 >= capacity) {
                *fits = false;
                return;
            }
            out[*used] = *p;
        }
        ++*used;
    }
}

// RECORD_PATH_UNKNOWN has no word of its own and is written as none, so it does not survive being
// written and read back.
static const wchar_t* HiveWord(RecordPathHive hive) {
    switch (hive) {
    case RECORD_PATH_MACHINE: return L"machine";
    case RECORD_PATH_USER: return L"user";
    default: return L"none";
    }
}

size_t FormatInstallRecord(bool folderCreated, RecordPathHive pathHive, const RecordEntry* entries, size_t count,
                           wchar_t* out, size_t capacity) {
    if (count > 0xFFFFFFFFu) return 0;  // beyond what the end line counts
    // Every path is checked before the first Put, so a refused entry leaves out untouched.
    for (size_t i = 0; i < count; ++i)
        if (!IsRecordablePath(entries[i].path)) return 0;
    wchar_t version[12];
    DecimalText(static_cast<unsigned>(RECORD_VERSION), version);

    size_t used = 0;
    bool fits = true;
    const wchar_t* lines[] = {PRODUCT_NAME,
                              HEADER_WORDS,
                              version,
                              L"\r\n",
                              KEY_CREATED,
                              L" ",
                              folderCreated ? L"yes" : L"no",
                              L"\r\n",
                              KEY_PATH,
                              L" ",
                              HiveWord(pathHive),
                              L"\r\n"};
    for (const wchar_t* part : lines) Put(part, out, capacity, &used, &fits);
    for (size_t i = 0; i < count; ++i) {
        Put(entries[i].kind == RECORD_FOLDER ? KEY_FOLDER : KEY_FILE, out, capacity, &used, &fits);
        Put(L" ", out, capacity, &used, &fits);
        Put(entries[i].path, out, capacity, &used, &fits);
        Put(L"\r\n", out, capacity, &used, &fits);
    }
    // Last, so that a record cut anywhere lacks it.
    wchar_t entryCount[12];
    DecimalText(static_cast<unsigned>(count), entryCount);
    const wchar_t* end[] = {KEY_END, L" ", entryCount, L"\r\n"};
    for (const wchar_t* part : end) Put(part, out, capacity, &used, &fits);
    // used leaves out the terminator, hence one more. Passed back as capacity, this number is just
    // enough.
    if (!out) return used + 1;
    // After a part that did not fit, shorter ones may still have been added, so the buffer can
    // hold a text with gaps. Emptying it keeps that from passing for a record.
    if (!fits) {
        if (capacity) out[0] = 0;
        return 0;
    }
    out[used] = 0;
    return used;
}

size_t RecordLineCount(const wchar_t* text) {
    // Starts at one so that a last line without a break counts too: an empty text gives 1, "a" LF
    // "b" gives 2.
    size_t lines = 1;
    for (const wchar_t* p = text; *p; ++p)
        if (*p == L'\n') ++lines;
    return lines;
}

// The line at *p up to its CR LF or LF, cut off in place; *p moves past it.
static wchar_t* TakeLine(wchar_t** p) {
    wchar_t* line = *p;
    wchar_t* end = line;
    while (*end && *end != L'\n') ++end;
    *p = *end ? end + 1 : end;
    // The character before end is looked at only when the line is not empty; otherwise it would
    // lie before the line.
    if (end > line && end[-1] == L'\r') end[-1] = 0;
    *end = 0;
    return line;
}

// When line is "key value", the value; otherwise null.
static const wchar_t* ValueOf(const wchar_t* line, const wchar_t* key) {
    size_t n = TextLength(key);
    // The blank is what keeps the key "folder" from matching a "folder-created" line, where a
    // hyphen stands at index 6.
    if (!AsciiEqualNoCaseN(line, key, n) || line[n] != L' ') return nullptr;
    return line + n + 1;
}

// Decimal digits, all of text, into *value; false for none, another
// character, or a number past limit.
static bool ReadNumber(const wchar_t* text, unsigned long limit, unsigned long* value) {
    unsigned long v = 0;
    size_t i = 0;
    for (; text[i] >= L'0' && text[i] <= L'9'; ++i) {
        unsigned long digit = static_cast<unsigned long>(text[i] - L'0');
        // Tested before multiplying, so v never wraps. With limit 4294967295 and v at 429496729, a
        // 5 gives exactly the limit, while a 6 lowers the quotient to 429496728 and is refused.
        if (v > (limit - digit) / 10) return false;
        v = v * 10 + digit;
    }
    if (i == 0 || text[i] != 0) return false;
    *value = v;
    return true;
}

// "KAVRO install record N" with N >= 1.
static bool ReadHeader(const wchar_t* line, int* version) {
    size_t product = TextLength(PRODUCT_NAME);
    size_t words = TextLength(HEADER_WORDS);
    // The second comparison runs only once the product name has matched, so line + product still
    // lies within the line.
    if (!AsciiEqualNoCaseN(line, PRODUCT_NAME, product) || !AsciiEqualNoCaseN(line + product, HEADER_WORDS, words))
        return false;
    unsigned long v = 0;
    if (!ReadNumber(line + product + words, 1000000, &v) || v < 1) return false;
    *version = static_cast<int>(v);
    return true;
}

// The count of the end line that closes text: its last line, ended by a
// line break, "end N". False when text does not end so.
static bool ReadEndLine(const wchar_t* text, unsigned long* count) {
    // Has to run before TakeLine, whose first cut would end the text for TextLength. For a closing
    // "end 2" with CR LF, end comes to rest after the 2, start goes back to the e, and one digit
    // is left to copy.
    size_t n = TextLength(text);
    if (n == 0 || text[n - 1] != L'\n') return false;
    size_t end = n - 1;
    if (end > 0 && text[end - 1] == L'\r') --end;
    size_t start = end;
    while (start > 0 && text[start - 1] != L'\n') --start;
    const size_t key = TextLength(KEY_END);
    if (end - start <= key + 1 || !AsciiEqualNoCaseN(text + start, KEY_END, key) || text[start + key] != L' ')
        return false;
    wchar_t digits[12];
    size_t length = end - start - key - 1;
    // Eleven characters and a terminator fit, enough for the ten digits of the largest count.
    // Anything longer is refused, even if it is only leading zeros.
    if (length >= 12) return false;
    for (size_t i = 0; i < length; ++i) digits[i] = text[start + key + 1 + i];
    digits[length] = 0;
    return ReadNumber(digits, 0xFFFFFFFFul, count);
}

// Any word but these two, a misspelt one included, reads as no Path entry added.
static RecordPathHive HiveOf(const wchar_t* word) {
    if (AsciiEqualNoCase(word, L"machine")) return RECORD_PATH_MACHINE;
    if (AsciiEqualNoCase(word, L"user")) return RECORD_PATH_USER;
    return RECORD_PATH_NONE;
}

bool ParseInstallRecord(wchar_t* text, RecordEntry* entries, size_t capacity, InstallRecord* out) {
    *out = {};
    out->entries = entries;
    wchar_t* p = text;
    // A byte order mark, if an editor added one.
    if (*p == 0xFEFF) ++p;
    // Whole first: a record without its end line is no record of ours.
    unsigned long expected = 0;
    if (!ReadEndLine(p, &expected)) return false;
    if (!ReadHeader(TakeLine(&p), &out->version)) return false;
    out->pathHive = RECORD_PATH_NONE;
    unsigned long entryLines = 0;
    while (*p) {
        const wchar_t* line = TakeLine(&p);
        const wchar_t* value;
        if ((value = ValueOf(line, KEY_END))) {
            // Only the last line ends the record; one before it joins two.
            if (*p) return false;
        } else if ((value = ValueOf(line, KEY_CREATED))) {
            // Any value but yes, or no such line at all, leaves this false. If the line is
            // repeated, the last one wins.
            out->folderCreated = AsciiEqualNoCase(value, L"yes");
        } else if ((value = ValueOf(line, KEY_PATH))) {
            out->pathHive = HiveOf(value);
        } else {
            RecordEntryKind kind = RECORD_FILE;
            if ((value = ValueOf(line, KEY_FOLDER))) kind = RECORD_FOLDER;
            else if (!(value = ValueOf(line, KEY_FILE))) continue;
            // Counted before the path is judged, because the end line counts refused entries too:
            // three entry lines, one of them refused, match "end 3" with count 2 and refused 1.
            ++entryLines;
            if (!IsRecordablePath(value)) {
                ++out->refused;
                continue;
            }
            // Fails rather than dropping an entry. A capacity taken from RecordLineCount never
            // runs out, since each entry has a line of its own.
            if (out->count == capacity) return false;
            entries[out->count++] = {kind, value};
        }
    }
    // On false, out may already hold values from the lines read so far, so the caller has to
    // discard it.
    return entryLines == expected;
}

bool IsMarkerEntry(const RecordEntry& entry) {
    return entry.kind == RECORD_FILE && IsInstallationMarkerName(entry.path);
}

// Counts separators: "bin" is 0, "bin\x" is 1. A folder's depth is thus smaller than that of
// anything inside it.
static size_t Depth(const wchar_t* path) {
    size_t depth = 0;
    for (; *path; ++path)
        if (*path == L'\\') ++depth;
    return depth;
}

// Each entry falls into exactly one group (product file, folder, other marker, the record), so the
// indices written never exceed count. Within a group, and among folders of equal depth, the
// record's order is kept.
size_t RemovalOrder(const RecordEntry* entries, size_t count, bool withMarkers, size_t* out) {
    size_t n = 0;
    for (size_t i = 0; i < count; ++i)
        if (entries[i].kind == RECORD_FILE && !IsMarkerEntry(entries[i])) out[n++] = i;
    size_t deepest = 0;
    for (size_t i = 0; i < count; ++i)
        if (entries[i].kind == RECORD_FOLDER && Depth(entries[i].path) > deepest) deepest = Depth(entries[i].path);
    // Testing before the decrement lets the unsigned depth reach 0 and still stop: with deepest 1
    // the body sees 1, then 0.
    for (size_t depth = deepest + 1; depth-- > 0;)
        for (size_t i = 0; i < count; ++i)
            if (entries[i].kind == RECORD_FOLDER && Depth(entries[i].path) == depth) out[n++] = i;
    if (!withMarkers) return n;
    for (size_t i = 0; i < count; ++i)
        if (IsMarkerEntry(entries[i]) && !AsciiEqualNoCase(entries[i].path, RECORD_FILE_NAME)) out[n++] = i;
    for (size_t i = 0; i < count; ++i)
        if (IsMarkerEntry(entries[i]) && AsciiEqualNoCase(entries[i].path, RECORD_FILE_NAME)) out[n++] = i;
    return n;
}

bool IsInstallationEntryName(const wchar_t* name, const wchar_t* const* packageNames, size_t count) {
    if (IsInstallationMarkerName(name)) return true;
    for (size_t i = 0; i < count; ++i)
        if (AsciiEqualNoCase(name, packageNames[i])) return true;
    return false;
}
