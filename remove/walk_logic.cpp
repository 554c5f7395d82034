#include "remove/walk_logic.h"

#include "app/folder_path.h"
#include "app/text.h"

// WALK_NO_ATTRIBUTES has all bits set, so without the first test a missing item would pass for a
// folder and a link at once.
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
    // Asked before the directory bit, because a junction carries both (0x410) and would otherwise
    // be treated as a folder.
    if (Has(attributes, WALK_ATTRIBUTE_REPARSE_POINT)) return WALK_REMOVE_LINK;
    bool folder = Has(attributes, WALK_ATTRIBUTE_DIRECTORY);
    if (kind == RECORD_FILE) return folder ? WALK_KEEP : WALK_DELETE_FILE;
    return folder ? WALK_REMOVE_FOLDER : WALK_KEEP;
}

WalkAction TreeItemAction(unsigned long attributes) {
    if (attributes == WALK_NO_ATTRIBUTES) return WALK_NOTHING;
    if (Has(attributes, WALK_ATTRIBUTE_REPARSE_POINT)) return WALK_REMOVE_LINK;
    return Has(attributes, WALK_ATTRIBUTE_DIRECTORY) ? WALK_DESCEND : WALK_DELETE_FILE;
}

namespace {

// Writes names into out, one '\' between them, and refuses "." and "..".
struct Speller {
    wchar_t* out;
    size_t capacity;
    size_t used = 0;
    bool ok = true;

    void Put(wchar_t c) {
        // One place stays free for the terminator: a capacity of 8 takes 7 characters. ok never
        // returns to true, so a cut text cannot pass for a whole one.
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
