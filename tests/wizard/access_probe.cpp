// kavro_access: what a screen reader gets from the wizard, through Active
// Accessibility from another process.
//   kavro_access tree        the window's object and each child, one a line:
//                            ROLE NAME STATE X Y W H (client coordinates)
//   kavro_access do NAME     the default action of the child of that name
//   kavro_access select NAME moves the focus to it (accSelect, TAKEFOCUS)
//   kavro_access walk        the children's names in accNavigate's order
//   kavro_access focus       the name of what accFocus reports
//   kavro_access hit X Y     the name of what accHitTest finds at a client point
//   kavro_access events N    prints "ready", then the first N focus, state,
//                            reorder and name events of the wizard's client
//                            area (KIND ROLE NAME STATE), from an
//                            out-of-context hook
//   kavro_access contrast on|off   switches high contrast for the session
// Fields are separated by tabs; exit code 1 when there is no wizard window or
// the object does not answer.
#include <windows.h>
#include <oleacc.h>

#include <cstdio>
#include <string>

static const IID ACCESSIBLE_IID = {0x618736E0, 0x3C3D, 0x11CF, {0x81, 0x0C, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};
static HWND g_wizard;

static void Print(const std::wstring& line) {
    char bytes[8192];
    int n = WideCharToMultiByte(CP_UTF8, 0, line.c_str(), -1, bytes, sizeof bytes, nullptr, nullptr);
    if (n > 1) fwrite(bytes, 1, n - 1, stdout);
    fputc('\n', stdout);
    fflush(stdout);
}

static const wchar_t* RoleWord(long role) {
    switch (role) {
    case ROLE_SYSTEM_CLIENT: return L"client";
    case ROLE_SYSTEM_STATICTEXT: return L"text";
    case ROLE_SYSTEM_CHECKBUTTON: return L"check";
    case ROLE_SYSTEM_PUSHBUTTON: return L"button";
    case ROLE_SYSTEM_PROGRESSBAR: return L"progress";
    case ROLE_SYSTEM_GRAPHIC: return L"graphic";
    case ROLE_SYSTEM_TEXT: return L"edit";
    case ROLE_SYSTEM_LIST: return L"list";
    case ROLE_SYSTEM_LISTITEM: return L"item";
    case ROLE_SYSTEM_WINDOW: return L"window";
    default: return L"other";
    }
}

static std::wstring StateWords(long state) {
    static const struct {
        long bit;
        const wchar_t* word;
    } words[] = {
        {STATE_SYSTEM_FOCUSABLE, L"focusable"}, {STATE_SYSTEM_FOCUSED, L"focused"},
        {STATE_SYSTEM_CHECKED, L"checked"},     {STATE_SYSTEM_UNAVAILABLE, L"unavailable"},
        {STATE_SYSTEM_BUSY, L"busy"},           {STATE_SYSTEM_READONLY, L"readonly"},
        {STATE_SYSTEM_INVISIBLE, L"invisible"},
    };
    std::wstring out;
    for (const auto& w : words)
        if (state & w.bit) out += (out.empty() ? L"" : L",") + std::wstring(w.word);
    return out.empty() ? L"-" : out;
}

static VARIANT Child(long id) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = id;
    return v;
}

static std::wstring NameOf(IAccessible* a, long id) {
    BSTR name = nullptr;
    std::wstring out;
    if (a->get_accName(Child(id), &name) == S_OK && name) out = name;
    SysFreeString(name);
    for (wchar_t& c : out)
        if (c == L'\n' || c == L'\t') c = L' ';
    return out;
}

static long RoleOf(IAccessible* a, long id) {
    VARIANT v;
    VariantInit(&v);
    long role = 0;
    if (SUCCEEDED(a->get_accRole(Child(id), &v)) && v.vt == VT_I4) role = v.lVal;
    VariantClear(&v);
    return role;
}

static std::wstring Line(IAccessible* a, long id) {
    VARIANT state;
    VariantInit(&state);
    long bits = 0;
    if (SUCCEEDED(a->get_accState(Child(id), &state)) && state.vt == VT_I4) bits = state.lVal;
    LONG x = 0, y = 0, w = 0, h = 0;
    a->accLocation(&x, &y, &w, &h, Child(id));
    POINT origin = {0, 0};
    ClientToScreen(g_wizard, &origin);
    wchar_t place[64];
    swprintf(place, 64, L"%ld %ld %ld %ld", x - origin.x, y - origin.y, w, h);
    return std::wstring(RoleWord(RoleOf(a, id))) + L"\t" + NameOf(a, id) + L"\t" + StateWords(bits) + L"\t" + place;
}

// The child with index i (1-based): its own object, or the parent and id.
static IAccessible* ChildObject(IAccessible* root, long i, long* id) {
    IDispatch* dispatch = nullptr;
    *id = i;
    if (root->get_accChild(Child(i), &dispatch) == S_OK && dispatch) {
        IAccessible* child = nullptr;
        dispatch->QueryInterface(ACCESSIBLE_IID, reinterpret_cast<void**>(&child));
        dispatch->Release();
        if (child) {
            *id = CHILDID_SELF;
            return child;
        }
    }
    root->AddRef();
    return root;
}

static int Tree(IAccessible* root) {
    Print(Line(root, CHILDID_SELF));
    LONG count = 0;
    root->get_accChildCount(&count);
    for (long i = 1; i <= count; ++i) {
        long id;
        IAccessible* a = ChildObject(root, i, &id);
        Print(Line(a, id));
        a->Release();
    }
    return 0;
}

// The default action (do) or the focus (select, SELFLAG_TAKEFOCUS) on the
// child of that name.
static int ActOn(IAccessible* root, const std::wstring& name, bool select) {
    LONG count = 0;
    root->get_accChildCount(&count);
    for (long i = 1; i <= count; ++i) {
        long id;
        IAccessible* a = ChildObject(root, i, &id);
        bool match = NameOf(a, id) == name;
        HRESULT hr = E_FAIL;
        if (match) hr = select ? a->accSelect(SELFLAG_TAKEFOCUS, Child(id)) : a->accDoDefaultAction(Child(id));
        a->Release();
        if (match) return hr == S_OK ? 0 : 1;
    }
    return 1;
}

// The names of the children in the order accNavigate gives from the first.
static int Walk(IAccessible* root) {
    VARIANT self = Child(CHILDID_SELF), at;
    VariantInit(&at);
    if (root->accNavigate(NAVDIR_FIRSTCHILD, self, &at) != S_OK) return 1;
    while (at.vt == VT_I4 || at.vt == VT_DISPATCH) {
        VARIANT here = at;
        if (at.vt == VT_DISPATCH) {
            // A child control: named through its own object, and found again by
            // its place among the children to go on.
            IAccessible* a = nullptr;
            at.pdispVal->QueryInterface(ACCESSIBLE_IID, reinterpret_cast<void**>(&a));
            std::wstring name = a ? NameOf(a, CHILDID_SELF) : L"";
            if (a) a->Release();
            Print(name);
            LONG count = 0;
            root->get_accChildCount(&count);
            long index = 0;
            for (long i = 1; i <= count && !index; ++i) {
                long id;
                IAccessible* c = ChildObject(root, i, &id);
                if (id == CHILDID_SELF && NameOf(c, CHILDID_SELF) == name) index = i;
                c->Release();
            }
            VariantClear(&at);
            here = Child(index);
        } else {
            Print(NameOf(root, at.lVal));
        }
        VariantInit(&at);
        if (root->accNavigate(NAVDIR_NEXT, here, &at) != S_OK) break;
    }
    return 0;
}

// Prints what a VARIANT from accFocus or accHitTest names.
static int PrintFound(IAccessible* root, HRESULT hr, VARIANT* v) {
    if (hr != S_OK) return 1;
    if (v->vt == VT_I4) Print(std::wstring(RoleWord(RoleOf(root, v->lVal))) + L"\t" + NameOf(root, v->lVal));
    if (v->vt == VT_DISPATCH && v->pdispVal) {
        IAccessible* a = nullptr;
        v->pdispVal->QueryInterface(ACCESSIBLE_IID, reinterpret_cast<void**>(&a));
        if (a) {
            Print(std::wstring(RoleWord(RoleOf(a, CHILDID_SELF))) + L"\t" + NameOf(a, CHILDID_SELF));
            a->Release();
        }
    }
    VariantClear(v);
    return 0;
}

static int g_eventsLeft;
static void CALLBACK OnEvent(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child, DWORD, DWORD) {
    const wchar_t* kind = event == EVENT_OBJECT_FOCUS         ? L"focus"
                          : event == EVENT_OBJECT_STATECHANGE ? L"state"
                          : event == EVENT_OBJECT_REORDER     ? L"reorder"
                          : event == EVENT_OBJECT_NAMECHANGE  ? L"name"
                                                              : nullptr;
    if (!kind || object != OBJID_CLIENT) return;
    IAccessible* a = nullptr;
    VARIANT v;
    VariantInit(&v);
    if (FAILED(AccessibleObjectFromEvent(window, object, child, &a, &v)) || !a) return;
    long id = v.vt == VT_I4 ? v.lVal : CHILDID_SELF;
    VARIANT state;
    VariantInit(&state);
    long bits = SUCCEEDED(a->get_accState(Child(id), &state)) && state.vt == VT_I4 ? state.lVal : 0;
    Print(std::wstring(kind) + L"\t" + RoleWord(RoleOf(a, id)) + L"\t" + NameOf(a, id) + L"\t" + StateWords(bits));
    a->Release();
    if (--g_eventsLeft <= 0) PostQuitMessage(0);
}

static int Events(int count) {
    DWORD pid = 0;
    GetWindowThreadProcessId(g_wizard, &pid);
    g_eventsLeft = count;
    HWINEVENTHOOK hook =
        SetWinEventHook(EVENT_OBJECT_REORDER, EVENT_OBJECT_NAMECHANGE, nullptr, OnEvent, pid, 0, WINEVENT_OUTOFCONTEXT);
    if (!hook) return 1;
    Print(L"ready");
    SetTimer(nullptr, 0, 60000, nullptr);
    MSG m;
    while (GetMessageW(&m, nullptr, 0, 0) > 0) {
        if (m.message == WM_TIMER) break;
        DispatchMessageW(&m);
    }
    UnhookWinEvent(hook);
    return g_eventsLeft <= 0 ? 0 : 1;
}

static int Contrast(bool on) {
    HIGHCONTRASTW hc = {sizeof hc, on ? static_cast<DWORD>(HCF_HIGHCONTRASTON) : 0u, nullptr};
    return SystemParametersInfoW(SPI_SETHIGHCONTRAST, sizeof hc, &hc, SPIF_SENDCHANGE) ? 0 : 1;
}

int wmain(int argc, wchar_t** argv) {
    std::wstring command = argc > 1 ? argv[1] : L"tree";
    if (command == L"contrast" && argc == 3) return Contrast(std::wstring(argv[2]) == L"on");
    g_wizard = FindWindowW(L"KavroInstallerWnd", nullptr);
    if (!g_wizard) return 1;
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    if (command == L"events" && argc == 3) return Events(_wtoi(argv[2]));
    IAccessible* root = nullptr;
    if (FAILED(AccessibleObjectFromWindow(g_wizard, static_cast<DWORD>(OBJID_CLIENT), ACCESSIBLE_IID,
                                          reinterpret_cast<void**>(&root))) ||
        !root)
        return 1;
    int result = 1;
    if (command == L"tree") result = Tree(root);
    if (command == L"do" && argc == 3) result = ActOn(root, argv[2], false);
    if (command == L"select" && argc == 3) result = ActOn(root, argv[2], true);
    if (command == L"walk") result = Walk(root);
    if (command == L"focus") {
        VARIANT v;
        VariantInit(&v);
        result = PrintFound(root, root->get_accFocus(&v), &v);
    }
    if (command == L"hit" && argc == 4) {
        POINT p = {_wtoi(argv[2]), _wtoi(argv[3])};
        ClientToScreen(g_wizard, &p);
        VARIANT v;
        VariantInit(&v);
        result = PrintFound(root, root->accHitTest(p.x, p.y, &v), &v);
    }
    root->Release();
    return result;
}
