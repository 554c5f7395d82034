/*
 * Decides what a removal may do with an item from its attributes, identity and path alone; nothing
 * is opened or deleted here. RecordedItemAction and TreeItemAction plan an action, and
 * ConfirmedAction turns such a plan into WALK_KEEP unless the opened item matches the listed one.
 * Relative paths are checked and compared name by name through NextRecordedName. ExtendedPath
 * gives full paths the one long spelling that KeptItemName compares and SplitFolder takes apart.
 * No state is kept between calls.
 */
#include "remove/walk_logic.h"

#include "app/folder_path.h"
#include "app/text.h"

static bool Has(unsigned long attributes, unsigned long bit) {
    return attributes != WALK_NO_ATTRIBUTES && (attributes & bit) != 0;
}

bool IsPlainFolder(unsigned long attributes) {
    return Has(attributes, WALK_ATTRIBUTE_DIRECTORY) && !Has(attributes, WALK_ATTRIBUTE_REPARSE_POINT);
}

WalkAction RecordedItemAction(RecordEntryKind kind, unsigned long attributes, bool insideLink) {
    if (attributes == WALK_NO_ATTRIBUTES) return WALK_NOTHING;
    // Through a link the path names something outside the installation.
    if (insideLink) return WALK_KEEP;
    // Tested before the directory bit, since a link to a folder can carry both; the link itself
    // goes, whatever kind was recorded.
    if (Has(attributes, WALK_ATTRIBUTE_REPARSE_POINT)) return WALK_REMOVE_LINK;
    bool folder = Has(attributes, WALK_ATTRIBUTE_DIRECTORY);
    if (kind == RECORD_FILE) return folder ? WALK_KEEP : WALK_DELETE_FILE;
    return folder ? WALK_REMOVE_FOLDER : WALK_KEEP;
}

WalkAction TreeItemAction(unsigned long attributes) {
    if (attributes == WALK_NO_ATTRIBUTES) return WALK_NOTHING;
    // Links are caught before WALK_DESCEND can be chosen, or the walk would leave the tree through
    // them.
    if (Has(attributes, WALK_ATTRIBUTE_REPARSE_POINT)) return WALK_REMOVE_LINK;
    return Has(attributes, WALK_ATTRIBUTE_DIRECTORY) ? WALK_DESCEND : WALK_DELETE_FILE;
}

static bool KnownId(unsigned long long id) {
    return id != 0 && id != ~0ull;
}

// Only the two kind bits must agree, so a changed read-only bit does not matter. Ids decide only
// when both are known: 0 and all ones count as unknown, and then the kind alone is compared.
bool IsListedItem(const WalkItem& listed, const WalkItem& opened) {
    const unsigned long kind = WALK_ATTRIBUTE_DIRECTORY | WALK_ATTRIBUTE_REPARSE_POINT;
    if (listed.attributes == WALK_NO_ATTRIBUTES || opened.attributes == WALK_NO_ATTRIBUTES) return false;
    if ((listed.attributes & kind) != (opened.attributes & kind)) return false;
    return !KnownId(listed.id) || !KnownId(opened.id) || listed.id == opened.id;
}

WalkAction ConfirmedAction(WalkAction planned, const WalkItem& listed, const WalkItem* opened) {
    if (planned == WALK_NOTHING || planned == WALK_KEEP) return planned;
    // Null or a different item means keep: what was planned from the listing is not carried over
    // to something else now at that name.
    return opened && IsListedItem(listed, *opened) ? planned : WALK_KEEP;
}

bool LeadsInto(const WalkItem& listed, const WalkItem* opened) {
    return IsPlainFolder(listed.attributes) && opened && IsListedItem(listed, *opened);
}

unsigned long WritableAttributes(unsigned long attributes) {
    // Dropping read-only may leave no bit at all; WALK_ATTRIBUTE_NORMAL then replaces the empty
    // mask.
    unsigned long kept = attributes & WALK_SETTABLE_ATTRIBUTES & ~WALK_ATTRIBUTE_READONLY;
    return kept ? kept : WALK_ATTRIBUTE_NORMAL;
}

bool IsDotEntry(const wchar_t* name, size_t length) {
    return (length == 1 && name[0] == L'.') || (length == 2 && name[0] == L'.' && name[1] == L'.');
}

// Steps through the names of path: *position starts at 0 and is handed back as it was left. For
// "a\b/" the calls give start 0, then 2, then false; on false, start and length are not written.
bool NextRecordedName(const wchar_t* path, size_t* position, size_t* start, size_t* length) {
    size_t p = *position;
    while (path[p] && IsPathSeparator(path[p])) ++p;
    if (!path[p]) {
        *position = p;
        return false;
    }
    *start = p;
    while (path[p] && !IsPathSeparator(path[p])) ++p;
    *length = p - *start;
    while (path[p] && IsPathSeparator(path[p])) ++p;
    *position = p;
    return true;
}

bool IsWalkablePath(const wchar_t* path) {
    if (!path) return false;
    size_t position = 0, start = 0, length = 0;
    bool any = false;
    while (NextRecordedName(path, &position, &start, &length)) {
        if (IsDotEntry(path + start, length)) return false;
        any = true;
    }
    return any;
}

bool SameRelativePath(const wchar_t* a, const wchar_t* b) {
    size_t pa = 0, pb = 0;
    for (;;) {
        size_t sa = 0, la = 0, sb = 0, lb = 0;
        bool moreA = NextRecordedName(a, &pa, &sa, &la);
        bool moreB = NextRecordedName(b, &pb, &sb, &lb);
        // Equal only when both run out of names together: "a/b" matches "A\b\" but not "a".
        if (!moreA || !moreB) return moreA == moreB;
        if (la != lb || !AsciiEqualNoCaseN(a + sa, b + sb, la)) return false;
    }
}

bool KeptItemName(const wchar_t* folder, const wchar_t* keep, wchar_t* out, size_t capacity) {
    if (capacity == 0) return false;
    out[0] = 0;
    const size_t longCapacity = PATH_CAPACITY + 8;  // room for the long form's lead
    wchar_t longFolder[longCapacity], longKeep[longCapacity];
    if (!ExtendedPath(folder, nullptr, longFolder, longCapacity) ||
        !ExtendedPath(keep, nullptr, longKeep, longCapacity))
        return false;
    size_t n = TextLength(longFolder);
    if (longFolder[n - 1] == L'\\') --n;  // a drive's root keeps its separator
    // The separator required at n keeps "C:\App2\x" from counting as inside "C:\App"; a name must
    // follow it.
    if (!AsciiEqualNoCaseN(longKeep, longFolder, n) || longKeep[n] != L'\\' || !longKeep[n + 1]) return false;
    const wchar_t* rest = longKeep + n + 1;
    if (TextLength(rest) + 1 > capacity) return false;
    for (size_t i = 0;; ++i) {
        out[i] = rest[i];
        if (!rest[i]) break;
    }
    return true;
}

bool SplitFolder(const wchar_t* folder, size_t* parentLength, size_t* nameOffset) {
    if (!folder || !AsciiEqualNoCaseN(folder, L"\\\\?\\", 4)) return false;
    size_t root = 0;  // the root's length, its separator included
    const wchar_t* p = folder + 4;
    if (p[0] && p[1] == L':' && p[2] == L'\\') {
        root = 7;
    } else if (AsciiEqualNoCaseN(p, L"UNC\\", 4)) {
        size_t i = 8;
        int names = 0;
        while (names < 2) {
            size_t begin = i;
            while (folder[i] && folder[i] != L'\\') ++i;
            if (i == begin || !folder[i]) return false;  // no server or share, or the share itself
            ++i;
            ++names;
        }
        root = i;
    } else {
        return false;
    }
    size_t n = TextLength(folder);
    if (n <= root || folder[n - 1] == L'\\') return false;
    // For "\\?\C:\App\bin" last ends at 10, so the name starts at 11 and the parent's length is
    // 10. For "\\?\C:\App" the parent is the root, which keeps its separator, so both are 7.
    size_t last = n - 1;
    while (folder[last] != L'\\') --last;
    *nameOffset = last + 1;
    *parentLength = last + 1 == root ? root : last;
    return true;
}

namespace {

// Writes names into out, one '\' between them, and refuses "." and "..".
struct Speller {
    wchar_t* out;
    size_t capacity;
    size_t used = 0;
    bool ok = true;

    void Put(wchar_t c) {
        // One place stays reserved for the terminator. A failure clears ok, which nothing sets
        // again, so one test at the end is enough.
        if (used + 1 >= capacity) {
            ok = false;
            return;
        }
        out[used++] = c;
    }
    void Text(const wchar_t* text) {
        for (; *text; ++text) Put(*text);
    }
    // The names of path, each led by a '\' (the first too when lead).
    void Names(const wchar_t* path, bool lead) {
        const wchar_t* p = path;
        bool first = true;
        while (*p) {
            while (IsPathSeparator(*p)) ++p;
            if (!*p) break;
            const wchar_t* name = p;
            while (*p && !IsPathSeparator(*p)) ++p;
            size_t n = static_cast<size_t>(p - name);
            // Behind "\\?\" the system takes these names literally instead of resolving them, so a
            // path with one is refused.
            if ((n == 1 && name[0] == L'.') || (n == 2 && name[0] == L'.' && name[1] == L'.')) ok = false;
            if (lead || !first) Put(L'\\');
            first = false;
            for (size_t i = 0; i < n; ++i) Put(name[i]);
        }
    }
};

bool IsDeviceLead(const wchar_t* p) {
    return IsPathSeparator(p[0]) && IsPathSeparator(p[1]) && (p[2] == L'?' || p[2] == L'.') && IsPathSeparator(p[3]);
}

bool IsDriveLead(const wchar_t* p) {
    wchar_t c = AsciiLower(p[0]);
    return c >= L'a' && c <= L'z' && p[1] == L':' && IsPathSeparator(p[2]);
}

}  // namespace

// Rewrites either separator and any accepted lead: "C:/App" with "bin/x" gives "\\?\C:\App\bin\x",
// and "\\srv\share" gives "\\?\UNC\srv\share". Relative and drive-relative folders are refused.
bool ExtendedPath(const wchar_t* folder, const wchar_t* relative, wchar_t* out, size_t capacity) {
    if (capacity == 0) return false;
    Speller s{out, capacity};
    const wchar_t* p = folder ? folder : L"";
    bool device = IsDeviceLead(p);
    if (device) p += 4;
    s.Text(L"\\\\?\\");
    if (IsDriveLead(p)) {
        s.Put(p[0]);
        s.Put(L':');
        s.Names(p + 3, true);
        if (s.used == 6) s.Put(L'\\');  // the drive's root keeps its separator
    } else if (device && AsciiEqualNoCaseN(p, L"UNC", 3) && IsPathSeparator(p[3])) {
        s.Text(L"UNC");
        s.Names(p + 4, true);
    } else if (!device && IsPathSeparator(p[0]) && IsPathSeparator(p[1]) && p[2] && !IsPathSeparator(p[2])) {
        s.Text(L"UNC");
        s.Names(p + 2, true);
    } else {
        s.ok = false;
    }
    if (relative && relative[0]) {
        // Names puts a '\' before each name, so a root's own separator is taken back first. While
        // ok holds, the four-character lead has been written, so used - 1 cannot wrap.
        if (s.ok && s.out[s.used - 1] == L'\\') --s.used;
        s.Names(relative, true);
    }
    if (!s.ok) {
        out[0] = 0;
        return false;
    }
    out[s.used] = 0;
    return true;
}
