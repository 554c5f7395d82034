// kavro_keys: types keys into a window of the prefix, for the end-to-end tests.
//   kavro_keys TARGET KEY...       presses each KEY (xdotool's names: Return,
//                                  Tab, shift+Tab, Escape, space, End, Home,
//                                  BackSpace, Up, Down, Left, Right, a letter
//                                  or digit, with shift+/ctrl+/alt+)
//   kavro_keys TARGET --type TEXT  types TEXT as characters
// Exit 0 once every key went in; 2 usage, 3 TARGET never became the active
// window, 4 input refused. It never ends with 1 itself.
// TARGET is class:NAME (the top-level window of that class or, while it is
// disabled behind a modal box, that box), title:TEXT or hwnd:HEX.
//
// Why not xdotool: an X key reaches Wine only through a window that holds the
// X focus, and a window that Wine has just shown or activated may not hold it
// yet; under load such keys are lost. Input sent here goes through the same
// hardware queue as X keys, to the active window's focus, once TARGET is that
// active window: it waits for that, and brings TARGET to the front itself
// only when Windows would have but the front window went away meanwhile.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

struct ProcessWindow {
    DWORD pid;
    HWND found;
};

static BOOL CALLBACK FindModalBox(HWND w, LPARAM param) {
    ProcessWindow* search = reinterpret_cast<ProcessWindow*>(param);
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    if (pid != search->pid || !IsWindowVisible(w) || !IsWindowEnabled(w)) return TRUE;
    wchar_t cls[64] = {};
    GetClassNameW(w, cls, 64);
    if (std::wstring(cls) != L"#32770") return TRUE;
    search->found = w;
    return FALSE;
}

static HWND Resolve(const std::wstring& target) {
    if (target.compare(0, 5, L"hwnd:") == 0) {
        HWND w = reinterpret_cast<HWND>(static_cast<INT_PTR>(wcstoull(target.c_str() + 5, nullptr, 16)));
        return IsWindow(w) ? w : nullptr;
    }
    if (target.compare(0, 6, L"title:") == 0) return FindWindowW(nullptr, target.c_str() + 6);
    if (target.compare(0, 6, L"class:") != 0) return nullptr;
    HWND w = FindWindowW(target.c_str() + 6, nullptr);
    if (!w || IsWindowEnabled(w)) return w;
    ProcessWindow search = {0, nullptr};
    GetWindowThreadProcessId(w, &search.pid);
    EnumWindows(FindModalBox, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Waits until TARGET exists, is visible and is the active window. A window
// shown by its program becomes active by itself within moments; one that is
// still not after a while (the window in front of it closed and Wine left
// nothing active) is brought to the front, as Windows would have done.
static HWND WaitUntilActive(const std::wstring& target) {
    const DWORD limitMs = 30000, nudgeAfterMs = 1500;
    DWORD start = GetTickCount(), nudged = 0;
    for (;;) {
        DWORD waited = GetTickCount() - start;
        HWND w = Resolve(target);
        if (w && IsWindowVisible(w)) {
            if (GetForegroundWindow() == w) return w;
            if (waited >= nudgeAfterMs && waited - nudged >= 500) {
                fwprintf(stderr, L"kavro_keys: %ls not active after %lu ms, brought to the front\n", target.c_str(),
                         waited);
                SetForegroundWindow(w);
                nudged = waited;
            }
        }
        if (waited >= limitMs) {
            fwprintf(stderr, L"kavro_keys: %ls %ls after %lu ms\n", target.c_str(),
                     w ? L"is not the active window" : L"does not exist", waited);
            return nullptr;
        }
        Sleep(20);
    }
}

static WORD VirtualKey(const std::wstring& name) {
    struct {
        const wchar_t* name;
        WORD vk;
    } names[] = {
        {L"Return", VK_RETURN}, {L"Tab", VK_TAB},     {L"Escape", VK_ESCAPE},  {L"space", VK_SPACE},
        {L"End", VK_END},       {L"Home", VK_HOME},   {L"BackSpace", VK_BACK}, {L"Delete", VK_DELETE},
        {L"Up", VK_UP},         {L"Down", VK_DOWN},   {L"Left", VK_LEFT},      {L"Right", VK_RIGHT},
        {L"F4", VK_F4},         {L"shift", VK_SHIFT}, {L"ctrl", VK_CONTROL},   {L"alt", VK_MENU},
    };
    for (auto& n : names)
        if (name == n.name) return n.vk;
    return 0;
}

static bool IsExtended(WORD vk) {
    switch (vk) {
    case VK_END:
    case VK_HOME:
    case VK_DELETE:
    case VK_UP:
    case VK_DOWN:
    case VK_LEFT:
    case VK_RIGHT: return true;
    default: return false;
    }
}

static INPUT KeyInput(WORD vk, bool up) {
    INPUT in = {};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.wScan = static_cast<WORD>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
    in.ki.dwFlags = (up ? KEYEVENTF_KEYUP : 0) | (IsExtended(vk) ? KEYEVENTF_EXTENDEDKEY : 0);
    return in;
}

// "shift+Tab" -> the presses and releases, modifiers around the key.
static bool Chord(const std::wstring& chord, std::vector<INPUT>* out) {
    std::vector<WORD> keys;
    size_t from = 0;
    for (;;) {
        size_t plus = chord.find(L'+', from);
        std::wstring name = chord.substr(from, plus == std::wstring::npos ? std::wstring::npos : plus - from);
        WORD vk = VirtualKey(name);
        if (!vk && name.size() == 1) {
            // A character: its key on the keyboard, with Shift where it needs it.
            SHORT scan = VkKeyScanW(name[0]);
            if (scan == -1) return false;
            if (scan & 0x100) keys.push_back(VK_SHIFT);
            vk = LOBYTE(scan);
        }
        if (!vk) return false;
        keys.push_back(vk);
        if (plus == std::wstring::npos) break;
        from = plus + 1;
    }
    for (WORD vk : keys) out->push_back(KeyInput(vk, false));
    for (size_t i = keys.size(); i-- > 0;) out->push_back(KeyInput(keys[i], true));
    return true;
}

static void Characters(const std::wstring& text, std::vector<INPUT>* out) {
    for (wchar_t c : text)
        for (bool up : {false, true}) {
            INPUT in = {};
            in.type = INPUT_KEYBOARD;
            in.ki.wScan = c;
            in.ki.dwFlags = KEYEVENTF_UNICODE | (up ? KEYEVENTF_KEYUP : 0);
            out->push_back(in);
        }
}

// Wine refuses input now and then while the active window is changing hands
// (SendInput inserts fewer events than given); what was not inserted is sent
// again once TARGET is active again, so no key is lost and none doubled.
static bool SendStroke(const std::wstring& target, std::vector<INPUT>* stroke) {
    size_t sent = 0;
    for (int attempt = 1; sent < stroke->size(); ++attempt) {
        UINT left = static_cast<UINT>(stroke->size() - sent);
        UINT inserted = SendInput(left, stroke->data() + sent, sizeof(INPUT));
        sent += inserted;
        if (sent == stroke->size()) break;
        DWORD error = GetLastError();
        fwprintf(stderr, L"kavro_keys: %ls took %u of %u events (error %lu), attempt %d\n", target.c_str(), inserted,
                 left, error, attempt);
        if (attempt == 5 || !WaitUntilActive(target)) return false;
        Sleep(100);
    }
    return true;
}

int wmain(int argc, wchar_t** argv) {
    if (argc < 3) {
        fwprintf(stderr, L"usage: kavro_keys class:NAME|title:TEXT|hwnd:HEX KEY... | --type TEXT\n");
        return 2;
    }
    // Each key or character on its own: the window takes one before the next,
    // as with a person typing.
    std::vector<std::vector<INPUT>> strokes;
    if (std::wstring(argv[2]) == L"--type") {
        if (argc != 4) return 2;
        for (wchar_t c : std::wstring(argv[3])) {
            strokes.emplace_back();
            Characters(std::wstring(1, c), &strokes.back());
        }
    } else {
        for (int i = 2; i < argc; ++i) {
            strokes.emplace_back();
            if (!Chord(argv[i], &strokes.back())) {
                fwprintf(stderr, L"kavro_keys: unknown key %ls\n", argv[i]);
                return 2;
            }
        }
    }
    // Never 1: that is the exit code Wine gives a program it could not run.
    if (!WaitUntilActive(argv[1])) return 3;
    for (auto& stroke : strokes) {
        if (!SendStroke(argv[1], &stroke)) return 4;
        Sleep(30);
    }
    return 0;
}
