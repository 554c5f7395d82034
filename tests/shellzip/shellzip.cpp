// Test stand-in for the Shell's compressed folders, for Wine only.
//
// Wine's Shell object gives no Folder for a ".zip" path and CopyHere returns
// E_NOTIMPL. This in-proc server takes the Shell object's class in the test
// prefix (registered by tools/wine-prefix.d/install-stand-ins) and provides
// just what the setup program relies on:
//   - IShellDispatch::NameSpace on a folder or a ".zip" file gives a Folder;
//   - Folder::Items gives the entries directly in the folder (listed afresh on
//     each call) or the archive's root entries; FolderItems::Count and Item(i),
//     whose Path is the folder's or archive's path, "\" and the entry name,
//     and whose Size is the entry's (uncompressed) size, 0 for folders;
//   - Folder::CopyHere of an archive's items into a folder returns at once and
//     extracts on a thread of its own, with sub-folders, replacing files, one
//     top-level entry after the other, so the destination fills over time.
// Everything else returns E_NOTIMPL.
//
// For tests: the DWORD "ExtractDelayMs" under HKCU\Software\KavroTestSupport\ShellZip,
// read at each CopyHere, slows the extraction by that many milliseconds in
// all (spread over the top-level entries). The string "ExtractHoldFile"
// beside it, a path, holds the extraction after its first top-level entry
// until a file at that path exists: a test keeps the Installing page for as
// long as its checks take, and lets it go when they are done.
#include <windows.h>
#include <shldisp.h>
#include <zlib.h>

#include <memory>
#include <string>
#include <vector>

namespace {

const wchar_t DELAY_KEY[] = L"Software\\KavroTestSupport\\ShellZip";
const wchar_t DELAY_VALUE[] = L"ExtractDelayMs";
const wchar_t HOLD_VALUE[] = L"ExtractHoldFile";

// {5B0E3C1A-7F7E-4C53-9A43-2D4B1E6F0A11}: lets CopyHere recognise its own item lists.
const IID IID_ArchiveItems = {0x5b0e3c1a, 0x7f7e, 0x4c53, {0x9a, 0x43, 0x2d, 0x4b, 0x1e, 0x6f, 0x0a, 0x11}};

// ---------------------------------------------------------------- ZIP reading

struct ZipEntry {
    std::wstring name;  // "\" separators, no trailing separator
    bool isDirectory = false;
    // 0 is stored data and 8 is deflate; ExtractFile fails on other values.
    uint16_t method = 0;
    uint64_t compressedSize = 0;
    uint64_t size = 0;
    // Position of the entry's local header, not of its data; ExtractFile works out where the data
    // starts.
    uint64_t localOffset = 0;
};

// One entry per distinct first name component, which is what the archive's root listing shows.
struct TopEntry {
    std::wstring name;
    bool isFolder = false;
    uint64_t size = 0;
};

// Filled once by Shell::NameSpace, then shared by the folder object, its item lists and the
// extraction threads. Nothing changes it after that, which is why the threads read it without a
// lock.
struct Archive {
    std::wstring path;
    std::vector<unsigned char> bytes;
    std::vector<ZipEntry> entries;
    std::vector<TopEntry> top;  // in the order of the central directory
};

// Little-endian, built byte by byte so that p needs no alignment: the bytes 50 4B give 0x4B50. The
// caller must have checked that the bytes exist.
uint16_t U16(const unsigned char* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t U32(const unsigned char* p) {
    return U16(p) | (static_cast<uint32_t>(U16(p + 2)) << 16);
}
uint64_t U64(const unsigned char* p) {
    return U32(p) | (static_cast<uint64_t>(U32(p + 4)) << 32);
}

bool ReadWholeFile(const std::wstring& path, std::vector<unsigned char>* bytes) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                              0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    LARGE_INTEGER size;
    // Files of 2 GiB and more are refused; below that the size fits the DWORD that the single
    // ReadFile call takes.
    bool ok = GetFileSizeEx(file, &size) && size.QuadPart < (1LL << 31);
    if (ok) {
        bytes->resize(static_cast<size_t>(size.QuadPart));
        DWORD read = 0;
        // An empty file is read successfully without a ReadFile call; ParseArchive then refuses it
        // as too short.
        ok = bytes->empty() || (ReadFile(file, bytes->data(), static_cast<DWORD>(bytes->size()), &read, nullptr) &&
                                read == bytes->size());
    }
    CloseHandle(file);
    return ok;
}

// Names that would land outside the destination are dropped.
bool SafeName(const std::wstring& name) {
    // The colon test refuses drive letters as well as names of alternate data streams.
    if (name.empty() || name[0] == L'\\' || name.find(L':') != std::wstring::npos) return false;
    size_t start = 0;
    // The bound includes name.size() so that a name still ending in a separator yields one last
    // empty part and is refused: for "a\" the second round starts at 2, the name's size.
    while (start <= name.size()) {
        size_t end = name.find(L'\\', start);
        if (end == std::wstring::npos) end = name.size();
        std::wstring part = name.substr(start, end - start);
        if (part.empty() || part == L"." || part == L"..") return false;
        start = end + 1;
    }
    return true;
}

// Finds the end record from the back of the file, follows it to the central directory and lists
// the entries from there. False means a damaged archive, possibly with some entries already added,
// which the caller must discard.
bool ParseArchive(Archive* archive) {
    const std::vector<unsigned char>& b = archive->bytes;
    if (b.size() < 22) return false;
    size_t eocd = std::string::npos;
    // The end record takes 22 bytes and may be followed by a comment of up to 65535 bytes, so its
    // signature cannot lie further from the end than this.
    size_t lowest = b.size() > 22 + 65535 ? b.size() - 22 - 65535 : 0;
    // The decrement comes after the comparison, so the first position tried is size - 22 and the
    // last is lowest itself. In a file of 100 bytes these are 78 and 0.
    for (size_t at = b.size() - 22 + 1; at-- > lowest;)
        if (U32(&b[at]) == 0x06054b50) {
            eocd = at;
            break;
        }
    if (eocd == std::string::npos) return false;
    uint64_t count = U16(&b[eocd + 10]);
    uint64_t directory = U32(&b[eocd + 16]);
    // All ones in the count or the offset mean that the real values are in the Zip64 end record.
    // Its 20-byte locator sits directly before the ordinary end record; without one, the ordinary
    // values are used as they are.
    if ((count == 0xFFFF || directory == 0xFFFFFFFF) && eocd >= 20 && U32(&b[eocd - 20]) == 0x07064b50) {
        uint64_t record = U64(&b[eocd - 20 + 8]);
        if (record + 56 > b.size() || U32(&b[record]) != 0x06064b50) return false;
        count = U64(&b[record + 32]);
        directory = U64(&b[record + 48]);
    }
    size_t at = static_cast<size_t>(directory);
    for (uint64_t i = 0; i < count; ++i) {
        // 46 bytes is the fixed part of a directory header. One bad header fails the whole
        // archive, because the position of the next one depends on it.
        if (at + 46 > b.size() || U32(&b[at]) != 0x02014b50) return false;
        uint16_t flags = U16(&b[at + 8]);
        ZipEntry entry;
        entry.method = U16(&b[at + 10]);
        entry.compressedSize = U32(&b[at + 20]);
        entry.size = U32(&b[at + 24]);
        size_t nameLength = U16(&b[at + 28]), extraLength = U16(&b[at + 30]), commentLength = U16(&b[at + 32]);
        entry.localOffset = U32(&b[at + 42]);
        // The check on next also covers the name, which is read from this header further down.
        size_t next = at + 46 + nameLength + extraLength + commentLength;
        if (next > b.size()) return false;
        // Zip64 sizes and offset, present for each field that holds all ones.
        for (size_t x = at + 46 + nameLength; x + 4 <= at + 46 + nameLength + extraLength;) {
            uint16_t id = U16(&b[x]), length = U16(&b[x + 2]);
            size_t field = x + 4, end = field + length;
            if (id == 0x0001) {
                // The Zip64 block holds just the fields that overflowed, in this order, so field
                // moves on only when a value was taken. If the offset alone is all ones, it is the
                // first 8 bytes of the block.
                if (entry.size == 0xFFFFFFFF && field + 8 <= end) entry.size = U64(&b[field]), field += 8;
                if (entry.compressedSize == 0xFFFFFFFF && field + 8 <= end)
                    entry.compressedSize = U64(&b[field]), field += 8;
                if (entry.localOffset == 0xFFFFFFFF && field + 8 <= end) entry.localOffset = U64(&b[field]);
            }
            // Blocks with other ids are stepped over by their length.
            x = end;
        }
        std::string raw(reinterpret_cast<const char*>(&b[at + 46]), nameLength);
        // Flag bit 0x0800 marks a UTF-8 name; without it the name is in the OEM code page.
        UINT codePage = (flags & 0x0800) ? CP_UTF8 : CP_OEMCP;
        // The first call only measures. An empty name gives 0 and stays empty, and SafeName then
        // drops it.
        int n = MultiByteToWideChar(codePage, 0, raw.data(), static_cast<int>(raw.size()), nullptr, 0);
        std::wstring name(n, L'\0');
        MultiByteToWideChar(codePage, 0, raw.data(), static_cast<int>(raw.size()), &name[0], n);
        for (wchar_t& c : name)
            if (c == L'/') c = L'\\';
        // ZIP marks a folder by a trailing separator. It is removed so that "docs/" becomes "docs"
        // and compares equal to its top-level name.
        if (!name.empty() && name.back() == L'\\') {
            entry.isDirectory = true;
            name.pop_back();
        }
        entry.name = name;
        // Moves on before the name is judged, so a refused name skips that entry and not the rest
        // of the directory.
        at = next;
        if (!SafeName(entry.name)) continue;

        // An entry "a\b.txt" makes "a" a top-level folder even if the archive has no entry for "a"
        // itself. Without a separator, substr takes the whole name.
        size_t slash = entry.name.find(L'\\');
        std::wstring topName = entry.name.substr(0, slash);
        bool topIsFolder = slash != std::wstring::npos || entry.isDirectory;
        bool known = false;
        // Case is ignored here as in ExtractThread, and the two must agree: "Docs\x" and "docs\y"
        // give one top-level entry, under which both files are extracted.
        for (const TopEntry& t : archive->top) known = known || _wcsicmp(t.name.c_str(), topName.c_str()) == 0;
        if (!known) archive->top.push_back({topName, topIsFolder, topIsFolder ? 0 : entry.size});
        archive->entries.push_back(entry);
    }
    return true;
}

// Writes one file entry's data to path; false on a damaged entry.
bool ExtractFile(const Archive& archive, const ZipEntry& entry, const std::wstring& path) {
    const std::vector<unsigned char>& b = archive.bytes;
    size_t local = static_cast<size_t>(entry.localOffset);
    if (local + 30 > b.size() || U32(&b[local]) != 0x04034b50) return false;
    // The local header has its own name and extra lengths, which can differ from those in the
    // central directory, so the start of the data must be computed from these. The sizes are taken
    // from the directory, since a local header may leave them zero.
    size_t data = local + 30 + U16(&b[local + 26]) + U16(&b[local + 28]);
    if (data + entry.compressedSize > b.size()) return false;
    // Replaces an existing file, and lets others read this one while it grows.
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    bool ok = true;
    DWORD written = 0;
    if (entry.method == 0) {
        // Written in pieces, as a real copy lets a file grow.
        for (uint64_t done = 0; ok && done < entry.size;) {
            // 150000 bytes are written as 65536, 65536 and 18928.
            DWORD piece = static_cast<DWORD>(entry.size - done < 65536 ? entry.size - done : 65536);
            ok = WriteFile(file, &b[data + done], piece, &written, nullptr) && written == piece;
            done += piece;
        }
    } else if (entry.method == 8) {
        z_stream stream = {};
        // Negative window bits select raw deflate: ZIP data has no zlib header or trailer, and
        // inflate would otherwise reject it.
        ok = inflateInit2(&stream, -MAX_WBITS) == Z_OK;
        if (ok) {
            stream.next_in = const_cast<Bytef*>(&b[data]);
            stream.avail_in = static_cast<uInt>(entry.compressedSize);
            std::vector<unsigned char> out(65536);
            int status = Z_OK;
            while (ok && status != Z_STREAM_END) {
                stream.next_out = out.data();
                stream.avail_out = static_cast<uInt>(out.size());
                status = inflate(&stream, Z_NO_FLUSH);
                // This includes Z_BUF_ERROR, which inflate returns when it can make no progress,
                // so the loop cannot spin on it.
                if (status != Z_OK && status != Z_STREAM_END) ok = false;
                // The output buffer is offered afresh each round, so what it no longer has free is
                // what this round produced.
                DWORD produced = static_cast<DWORD>(out.size() - stream.avail_out);
                if (ok && produced)
                    ok = WriteFile(file, out.data(), produced, &written, nullptr) && written == produced;
                if (ok && status == Z_OK && produced == 0 && stream.avail_in == 0) ok = false;  // truncated
            }
            inflateEnd(&stream);
        }
    } else {
        ok = false;
    }
    CloseHandle(file);
    return ok;
}

// Creates each missing folder along the path, then the path itself. The search starts at index 3
// to pass over "C:\": for C:\a\b it creates C:\a, then C:\a\b. Results are ignored because the
// folders often exist already.
void CreateFolders(const std::wstring& path) {
    for (size_t at = path.find(L'\\', 3); at != std::wstring::npos; at = path.find(L'\\', at + 1))
        CreateDirectoryW(path.substr(0, at).c_str(), nullptr);
    CreateDirectoryW(path.c_str(), nullptr);
}

// All that the thread needs, held by the job itself, since the caller may release the folder and
// item objects as soon as CopyHere returns.
struct ExtractJob {
    std::shared_ptr<Archive> archive;
    std::vector<std::wstring> topNames;
    std::wstring destination;
    DWORD delayMs;
    std::wstring holdFile;  // empty: no hold
};

// Polls without a time limit, so the thread stays here for as long as the file is missing.
void WaitForRelease(const std::wstring& file) {
    while (GetFileAttributesW(file.c_str()) == INVALID_FILE_ATTRIBUTES) Sleep(50);
}

// Takes ownership of the job and frees it on return. Nobody waits for the thread or gets its
// result; progress shows only in the destination folder.
DWORD WINAPI ExtractThread(LPVOID parameter) {
    std::unique_ptr<ExtractJob> job(static_cast<ExtractJob*>(parameter));
    // The division drops the remainder: 1000 ms over 3 entries gives 333 ms each, and a delay
    // smaller than the number of entries gives none. The empty list is tested first to avoid
    // dividing by zero.
    DWORD slice = job->topNames.empty() ? 0 : job->delayMs / static_cast<DWORD>(job->topNames.size());
    for (size_t i = 0; i < job->topNames.size(); ++i) {
        const std::wstring& top = job->topNames[i];
        // Before the second entry, so an archive with a single top-level entry is never held.
        if (i == 1 && !job->holdFile.empty()) WaitForRelease(job->holdFile);
        if (slice) Sleep(slice);
        for (const ZipEntry& entry : job->archive->entries) {
            // The character after the prefix must be a separator or the end of the name: "app"
            // takes in "app" and "app\x.dll" but not "apple.txt". It is looked at only once the
            // prefix matched, so the index is within the name.
            bool inside = _wcsnicmp(entry.name.c_str(), top.c_str(), top.size()) == 0 &&
                          (entry.name.size() == top.size() || entry.name[top.size()] == L'\\');
            if (!inside) continue;
            std::wstring target = job->destination + L"\\" + entry.name;
            if (entry.isDirectory) {
                CreateFolders(target);
                continue;
            }
            // An archive need not have entries for its folders, so the parent is created for each
            // file.
            size_t slash = target.rfind(L'\\');
            CreateFolders(target.substr(0, slash));
            // The result is ignored, so a damaged entry does not stop those after it.
            ExtractFile(*job->archive, entry, target);
        }
    }
    return 0;
}

DWORD ReadDelay() {
    DWORD delay = 0, size = sizeof delay;
    // A missing value, or one that is not a DWORD, means no delay.
    if (RegGetValueW(HKEY_CURRENT_USER, DELAY_KEY, DELAY_VALUE, RRF_RT_REG_DWORD, nullptr, &delay, &size) !=
        ERROR_SUCCESS)
        return 0;
    return delay;
}

std::wstring ReadHoldFile() {
    wchar_t path[MAX_PATH] = {};
    DWORD size = sizeof path;
    // A path that does not fit the buffer makes the call fail, which counts as no hold.
    if (RegGetValueW(HKEY_CURRENT_USER, DELAY_KEY, HOLD_VALUE, RRF_RT_REG_SZ, nullptr, path, &size) != ERROR_SUCCESS)
        return std::wstring();
    return path;
}

// ------------------------------------------------------------ COM objects

BSTR NewBstr(const std::wstring& s) {
    // The receiver owns the string and frees it. An empty string still gives a non-null BSTR, so
    // callers can take null to mean out of memory.
    return SysAllocStringLen(s.data(), static_cast<UINT>(s.size()));
}

// The interfaces' methods are pure virtual, so each one needs a definition before the class can be
// created.
#define NOT_IMPLEMENTED(signature)                 \
    HRESULT STDMETHODCALLTYPE signature override { \
        return E_NOTIMPL;                          \
    }

// IUnknown and IDispatch for one interface I, with reference counting.
template <class I>
class DispatchObject : public I {
public:
    // Virtual, so that the delete in Release runs the destructor of the derived class.
    virtual ~DispatchObject() = default;
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
        if (!out) return E_POINTER;
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch) || IsEqualIID(riid, __uuidof(I))) {
            *out = static_cast<I*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&references_); }
    ULONG STDMETHODCALLTYPE Release() override {
        // The count is kept in a local because references_ is gone after the delete.
        LONG left = InterlockedDecrement(&references_);
        if (left == 0) delete this;
        return left;
    }
    // No type information is offered and Invoke is not implemented, so clients must call through
    // the interface's own methods and not by late binding.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        if (count) *count = 0;
        return S_OK;
    }
    NOT_IMPLEMENTED(GetTypeInfo(UINT, LCID, ITypeInfo**))
    NOT_IMPLEMENTED(GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*))
    NOT_IMPLEMENTED(Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*))

private:
    // Starts at 1, the creator's reference. Methods that hand out a new object pass that reference
    // on and call no AddRef.
    LONG references_ = 1;
};

class Item : public DispatchObject<FolderItem> {
public:
    Item(std::wstring path, std::wstring name, bool isFolder, uint64_t size)
        : path_(std::move(path)), name_(std::move(name)), isFolder_(isFolder), size_(size) {}
    HRESULT STDMETHODCALLTYPE get_Name(BSTR* out) override { return (*out = NewBstr(name_)) ? S_OK : E_OUTOFMEMORY; }
    HRESULT STDMETHODCALLTYPE get_Path(BSTR* out) override { return (*out = NewBstr(path_)) ? S_OK : E_OUTOFMEMORY; }
    HRESULT STDMETHODCALLTYPE get_IsFolder(VARIANT_BOOL* out) override {
        *out = isFolder_ ? VARIANT_TRUE : VARIANT_FALSE;
        return S_OK;
    }
    // Only the low 32 bits are returned, in a signed LONG: 3 GiB comes out as -1073741824, and a
    // caller gets it back by casting to unsigned. 5 GiB reads as 1 GiB.
    HRESULT STDMETHODCALLTYPE get_Size(LONG* out) override {
        *out = static_cast<LONG>(static_cast<uint32_t>(size_));
        return S_OK;
    }
    NOT_IMPLEMENTED(get_Application(IDispatch**))
    NOT_IMPLEMENTED(get_Parent(IDispatch**))
    NOT_IMPLEMENTED(put_Name(BSTR))
    NOT_IMPLEMENTED(get_GetLink(IDispatch**))
    NOT_IMPLEMENTED(get_GetFolder(IDispatch**))
    NOT_IMPLEMENTED(get_IsLink(VARIANT_BOOL*))
    NOT_IMPLEMENTED(get_IsFileSystem(VARIANT_BOOL*))
    NOT_IMPLEMENTED(get_IsBrowsable(VARIANT_BOOL*))
    NOT_IMPLEMENTED(get_ModifyDate(DATE*))
    NOT_IMPLEMENTED(put_ModifyDate(DATE))
    NOT_IMPLEMENTED(get_Type(BSTR*))
    NOT_IMPLEMENTED(Verbs(FolderItemVerbs**))
    NOT_IMPLEMENTED(InvokeVerb(VARIANT))

private:
    std::wstring path_, name_;
    bool isFolder_;
    uint64_t size_;
};

struct Listed {
    std::wstring name;
    bool isFolder;
    uint64_t size;
};

// A list fixed at the time it was made; later changes on disk do not show in it. archive_ is null
// for a folder on disk.
class Items : public DispatchObject<FolderItems> {
public:
    Items(std::wstring parentPath, std::vector<Listed> listed, std::shared_ptr<Archive> archive)
        : parentPath_(std::move(parentPath)), listed_(std::move(listed)), archive_(std::move(archive)) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
        // Hands out the class pointer itself and not a COM interface, which works only for a
        // direct call within the process. Lists of disk folders do not answer, so CopyHere turns
        // them down.
        if (out && archive_ && IsEqualIID(riid, IID_ArchiveItems)) {
            *out = this;
            AddRef();
            return S_OK;
        }
        return DispatchObject<FolderItems>::QueryInterface(riid, out);
    }
    HRESULT STDMETHODCALLTYPE get_Count(LONG* out) override {
        *out = static_cast<LONG>(listed_.size());
        return S_OK;
    }
    // Indexes start at 0. The method hides the class of the same name, hence "new class Item"
    // below.
    HRESULT STDMETHODCALLTYPE Item(VARIANT index, FolderItem** out) override {
        *out = nullptr;
        VARIANT number;
        VariantInit(&number);
        if (FAILED(VariantChangeType(&number, &index, 0, VT_I4))) return E_INVALIDARG;
        // S_FALSE is a success code, so a caller has to look for the null pointer to notice an
        // index out of range.
        if (number.lVal < 0 || static_cast<size_t>(number.lVal) >= listed_.size()) return S_FALSE;
        const Listed& entry = listed_[number.lVal];
        *out = new class Item(parentPath_ + L"\\" + entry.name, entry.name, entry.isFolder, entry.size);
        return S_OK;
    }
    NOT_IMPLEMENTED(get_Application(IDispatch**))
    NOT_IMPLEMENTED(get_Parent(IDispatch**))
    NOT_IMPLEMENTED(_NewEnum(IUnknown**))

    const std::shared_ptr<Archive>& archive() const { return archive_; }
    const std::vector<Listed>& listed() const { return listed_; }

private:
    std::wstring parentPath_;
    std::vector<Listed> listed_;
    std::shared_ptr<Archive> archive_;
};

// Stands for a folder on disk when archive_ is null, and for an archive's root otherwise.
class ShellFolder : public DispatchObject<Folder> {
public:
    ShellFolder(std::wstring path, std::shared_ptr<Archive> archive)
        : path_(std::move(path)), archive_(std::move(archive)) {}
    HRESULT STDMETHODCALLTYPE Items(FolderItems** out) override {
        std::vector<Listed> listed;
        if (archive_) {
            for (const TopEntry& t : archive_->top) listed.push_back({t.name, t.isFolder, t.size});
        } else {
            WIN32_FIND_DATAW found;
            HANDLE search = FindFirstFileW((path_ + L"\\*").c_str(), &found);
            // A folder that cannot be searched gives an empty list and still S_OK.
            if (search != INVALID_HANDLE_VALUE) {
                do {
                    if (!wcscmp(found.cFileName, L".") || !wcscmp(found.cFileName, L"..")) continue;
                    bool folder = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
                    uint64_t size = (static_cast<uint64_t>(found.nFileSizeHigh) << 32) | found.nFileSizeLow;
                    listed.push_back({found.cFileName, folder, folder ? 0 : size});
                } while (FindNextFileW(search, &found));
                FindClose(search);
            }
        }
        *out = new class Items(path_, std::move(listed), archive_);
        return S_OK;
    }
    // The second argument, the copy options, is ignored.
    HRESULT STDMETHODCALLTYPE CopyHere(VARIANT what, VARIANT) override {
        if (archive_) return E_NOTIMPL;  // copying into an archive
        if (what.vt != VT_DISPATCH || !what.pdispVal) return E_NOTIMPL;
        class Items* items = nullptr;
        // Returns a counted reference, which is released below once the archive and names have
        // been copied into the job.
        if (FAILED(what.pdispVal->QueryInterface(IID_ArchiveItems, reinterpret_cast<void**>(&items)))) return E_NOTIMPL;
        ExtractJob* job = new ExtractJob{items->archive(), {}, path_, ReadDelay(), ReadHoldFile()};
        for (const Listed& entry : items->listed()) job->topNames.push_back(entry.name);
        items->Release();
        // From here the job belongs to the thread, and is deleted here only if no thread was
        // started.
        HANDLE thread = CreateThread(nullptr, 0, ExtractThread, job, 0, nullptr);
        if (!thread) {
            delete job;
            return E_FAIL;
        }
        // Closing the handle does not stop the thread.
        CloseHandle(thread);
        return S_OK;
    }
    NOT_IMPLEMENTED(get_Title(BSTR*))
    NOT_IMPLEMENTED(get_Application(IDispatch**))
    NOT_IMPLEMENTED(get_Parent(IDispatch**))
    NOT_IMPLEMENTED(get_ParentFolder(Folder**))
    NOT_IMPLEMENTED(ParseName(BSTR, FolderItem**))
    NOT_IMPLEMENTED(NewFolder(BSTR, VARIANT))
    NOT_IMPLEMENTED(MoveHere(VARIANT, VARIANT))
    NOT_IMPLEMENTED(GetDetailsOf(VARIANT, int, BSTR*))

private:
    std::wstring path_;
    std::shared_ptr<Archive> archive_;
};

bool EndsWithZip(const std::wstring& path) {
    return path.size() >= 4 && _wcsicmp(path.c_str() + path.size() - 4, L".zip") == 0;
}

class Shell : public DispatchObject<IShellDispatch> {
public:
    HRESULT STDMETHODCALLTYPE NameSpace(VARIANT where, Folder** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        // Only a string is accepted; the numeric ids of special folders get S_FALSE and a null
        // folder.
        if (where.vt != VT_BSTR || !where.bstrVal) return S_FALSE;
        // Trailing separators are removed because entry names are joined with one of their own.
        // The length limit keeps a root such as "C:\" whole.
        std::wstring path = where.bstrVal;
        while (path.size() > 3 && path.back() == L'\\') path.pop_back();
        DWORD attributes = GetFileAttributesW(path.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES) return S_FALSE;
        // Tested before the extension, so a directory named "x.zip" is opened as a plain folder.
        if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
            *out = new ShellFolder(path, nullptr);
            return S_OK;
        }
        if (!EndsWithZip(path)) return S_FALSE;
        auto archive = std::make_shared<Archive>();
        archive->path = path;
        // A damaged archive still opens, as an empty folder.
        if (ReadWholeFile(path, &archive->bytes) && !ParseArchive(archive.get())) {
            // Parsing may have added entries before it failed. An unreadable file does not come
            // here, as its lists are still empty.
            archive->entries.clear();
            archive->top.clear();
        }
        *out = new ShellFolder(path, archive);
        return S_OK;
    }
    NOT_IMPLEMENTED(get_Application(IDispatch**))
    NOT_IMPLEMENTED(get_Parent(IDispatch**))
    NOT_IMPLEMENTED(BrowseForFolder(LONG, BSTR, LONG, VARIANT, Folder**))
    NOT_IMPLEMENTED(Windows(IDispatch**))
    NOT_IMPLEMENTED(Open(VARIANT))
    NOT_IMPLEMENTED(Explore(VARIANT))
    NOT_IMPLEMENTED(MinimizeAll())
    NOT_IMPLEMENTED(UndoMinimizeALL())
    NOT_IMPLEMENTED(FileRun())
    NOT_IMPLEMENTED(CascadeWindows())
    NOT_IMPLEMENTED(TileVertically())
    NOT_IMPLEMENTED(TileHorizontally())
    NOT_IMPLEMENTED(ShutdownWindows())
    NOT_IMPLEMENTED(Suspend())
    NOT_IMPLEMENTED(EjectPC())
    NOT_IMPLEMENTED(SetTime())
    NOT_IMPLEMENTED(TrayProperties())
    NOT_IMPLEMENTED(Help())
    NOT_IMPLEMENTED(FindFiles())
    NOT_IMPLEMENTED(FindComputer())
    NOT_IMPLEMENTED(RefreshMenu())
    NOT_IMPLEMENTED(ControlPanelItem(BSTR))
};

// The one instance is a global that is never deleted, so the reference counts are constants and
// QueryInterface does not count.
class Factory : public IClassFactory {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IClassFactory)) {
            *out = this;
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID riid, void** out) override {
        *out = nullptr;
        if (outer) return CLASS_E_NOAGGREGATION;
        // The object starts with one reference and QueryInterface adds the caller's. The Release
        // then leaves the caller's alone, or destroys the object if the interface was refused.
        Shell* shell = new Shell();
        HRESULT result = shell->QueryInterface(riid, out);
        shell->Release();
        return result;
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }
};

Factory g_factory;

}  // namespace

extern "C" HRESULT STDAPICALLTYPE DllGetClassObject(REFCLSID clsid, REFIID riid, void** out) {
    if (!IsEqualCLSID(clsid, CLSID_Shell)) {
        *out = nullptr;
        return CLASS_E_CLASSNOTAVAILABLE;
    }
    return g_factory.QueryInterface(riid, out);
}

// Extraction threads may outlive every object: stay loaded.
extern "C" HRESULT STDAPICALLTYPE DllCanUnloadNow() {
    return S_FALSE;
}
