// kavro_uia: what a UI Automation client (Narrator, NVDA) gets from the
// wizard, through the system's UI Automation core (CUIAutomation), which
// reaches the window's Active Accessibility objects through its bridge.
//   kavro_uia tree   the window's element, then each of its children in the
//                    raw view (walked, or found where the core has no
//                    walker), one a line: ROLE NAME FOCUS TOGGLE, tab
//                    separated (ROLE in kavro_access's words; FOCUS
//                    "focused" or "-"; TOGGLE "on", "off" or "-")
// Exit codes: 0 read; 3 no wizard window; 4 no UI Automation core here (the
// class is not registered, or the core answers nothing for the window: Wine
// 8's answers E_NOTIMPL for every window); 5 a read failed.
#include <windows.h>
#include <ole2.h>

#include <cstdio>
#include <string>

// MinGW-w64's headers lack the client interfaces: their vtables, as
// UIAutomationClient.idl lays them out, with the slots not called left as
// placeholders.
namespace uia {

struct Element;
struct Walker;

struct ElementArray : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE get_Length(int* length) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetElement(int index, Element** element) = 0;
};

struct Automation : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE CompareElements() = 0;
    virtual HRESULT STDMETHODCALLTYPE CompareRuntimeIds() = 0;
    virtual HRESULT STDMETHODCALLTYPE GetRootElement() = 0;
    virtual HRESULT STDMETHODCALLTYPE ElementFromHandle(HWND window, Element** element) = 0;
    virtual HRESULT STDMETHODCALLTYPE ElementFromPoint() = 0;
    virtual HRESULT STDMETHODCALLTYPE GetFocusedElement() = 0;
    virtual HRESULT STDMETHODCALLTYPE GetRootElementBuildCache() = 0;
    virtual HRESULT STDMETHODCALLTYPE ElementFromHandleBuildCache() = 0;
    virtual HRESULT STDMETHODCALLTYPE ElementFromPointBuildCache() = 0;
    virtual HRESULT STDMETHODCALLTYPE GetFocusedElementBuildCache() = 0;
    virtual HRESULT STDMETHODCALLTYPE CreateTreeWalker() = 0;
    virtual HRESULT STDMETHODCALLTYPE get_ControlViewWalker(Walker** walker) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_ContentViewWalker() = 0;
    virtual HRESULT STDMETHODCALLTYPE get_RawViewWalker(Walker** walker) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_RawViewCondition() = 0;
    virtual HRESULT STDMETHODCALLTYPE get_ControlViewCondition() = 0;
    virtual HRESULT STDMETHODCALLTYPE get_ContentViewCondition() = 0;
    virtual HRESULT STDMETHODCALLTYPE CreateCacheRequest() = 0;
    virtual HRESULT STDMETHODCALLTYPE CreateTrueCondition(IUnknown** condition) = 0;
};

struct Walker : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE GetParentElement() = 0;
    virtual HRESULT STDMETHODCALLTYPE GetFirstChildElement(Element* element, Element** first) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetLastChildElement() = 0;
    virtual HRESULT STDMETHODCALLTYPE GetNextSiblingElement(Element* element, Element** next) = 0;
};

struct Element : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE SetFocus() = 0;
    virtual HRESULT STDMETHODCALLTYPE GetRuntimeId() = 0;
    virtual HRESULT STDMETHODCALLTYPE FindFirst() = 0;
    virtual HRESULT STDMETHODCALLTYPE FindAll(int scope, IUnknown* condition, ElementArray** found) = 0;
    virtual HRESULT STDMETHODCALLTYPE FindFirstBuildCache() = 0;
    virtual HRESULT STDMETHODCALLTYPE FindAllBuildCache() = 0;
    virtual HRESULT STDMETHODCALLTYPE BuildUpdatedCache() = 0;
    virtual HRESULT STDMETHODCALLTYPE GetCurrentPropertyValue(int property, VARIANT* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetCurrentPropertyValueEx() = 0;
    virtual HRESULT STDMETHODCALLTYPE GetCachedPropertyValue() = 0;
    virtual HRESULT STDMETHODCALLTYPE GetCachedPropertyValueEx() = 0;
    virtual HRESULT STDMETHODCALLTYPE GetCurrentPatternAs() = 0;
    virtual HRESULT STDMETHODCALLTYPE GetCachedPatternAs() = 0;
    virtual HRESULT STDMETHODCALLTYPE GetCurrentPattern() = 0;
    virtual HRESULT STDMETHODCALLTYPE GetCachedPattern() = 0;
    virtual HRESULT STDMETHODCALLTYPE GetCachedParent() = 0;
    virtual HRESULT STDMETHODCALLTYPE GetCachedChildren() = 0;
    virtual HRESULT STDMETHODCALLTYPE get_CurrentProcessId() = 0;
    virtual HRESULT STDMETHODCALLTYPE get_CurrentControlType(int* type) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_CurrentLocalizedControlType() = 0;
    virtual HRESULT STDMETHODCALLTYPE get_CurrentName(BSTR* name) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_CurrentAcceleratorKey() = 0;
    virtual HRESULT STDMETHODCALLTYPE get_CurrentAccessKey() = 0;
    virtual HRESULT STDMETHODCALLTYPE get_CurrentHasKeyboardFocus(BOOL* focused) = 0;
};

const CLSID CLSID_CUIAutomation = {0xFF48DBA4, 0x60EF, 0x4201, {0xAA, 0x87, 0x54, 0x10, 0x3E, 0xEF, 0x59, 0x4E}};
const IID IID_IUIAutomation = {0x30CBE57D, 0xD9D0, 0x452A, {0xAB, 0x13, 0x7A, 0xC5, 0xAC, 0x48, 0x25, 0xEE}};
const int TOGGLE_STATE_PROPERTY = 30086;  // UIA_ToggleToggleStatePropertyId
const int SCOPE_CHILDREN = 2;             // TreeScope_Children

}  // namespace uia

static void Print(const std::wstring& line) {
    char bytes[8192];
    int n = WideCharToMultiByte(CP_UTF8, 0, line.c_str(), -1, bytes, sizeof bytes, nullptr, nullptr);
    if (n > 1) fwrite(bytes, 1, n - 1, stdout);
    fputc('\n', stdout);
    fflush(stdout);
}

// The control types the bridge gives Active Accessibility's roles, in the
// words of kavro_access and its tables.
static const wchar_t* RoleWord(int type) {
    switch (type) {
    case 50000: return L"button";
    case 50002: return L"check";
    case 50004: return L"edit";
    case 50006: return L"graphic";
    case 50007: return L"item";
    case 50008: return L"list";
    case 50012: return L"progress";
    case 50020: return L"text";
    case 50032: return L"window";
    case 50033: return L"client";  // Pane: a window's client object
    default: return L"other";
    }
}

static bool Line(uia::Element* e) {
    int type = 0;
    BSTR name = nullptr;
    BOOL focused = FALSE;
    HRESULT typeRead = e->get_CurrentControlType(&type);
    HRESULT nameRead = e->get_CurrentName(&name);
    if (FAILED(typeRead) || FAILED(nameRead)) {
        fwprintf(stderr, L"kavro_uia: control type 0x%08lx, name 0x%08lx\n", typeRead, nameRead);
        return false;
    }
    e->get_CurrentHasKeyboardFocus(&focused);
    VARIANT toggle;
    VariantInit(&toggle);
    const wchar_t* toggleWord = L"-";
    if (SUCCEEDED(e->GetCurrentPropertyValue(uia::TOGGLE_STATE_PROPERTY, &toggle)) && toggle.vt == VT_I4)
        toggleWord = toggle.lVal == 1 ? L"on" : toggle.lVal == 0 ? L"off" : L"-";
    VariantClear(&toggle);
    std::wstring text = name ? name : L"";
    SysFreeString(name);
    for (wchar_t& c : text)
        if (c == L'\n' || c == L'\t') c = L' ';
    Print(std::wstring(RoleWord(type)) + L"\t" + text + L"\t" + (focused ? L"focused" : L"-") + L"\t" + toggleWord);
    return true;
}

int wmain(int argc, wchar_t** argv) {
    if (argc != 2 || std::wstring(argv[1]) != L"tree") {
        fwprintf(stderr, L"usage: kavro_uia tree\n");
        return 2;
    }
    HWND wizard = FindWindowW(L"KavroInstallerWnd", nullptr);
    if (!wizard) return 3;
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    uia::Automation* automation = nullptr;
    HRESULT hr = CoCreateInstance(uia::CLSID_CUIAutomation, nullptr, CLSCTX_INPROC_SERVER, uia::IID_IUIAutomation,
                                  reinterpret_cast<void**>(&automation));
    if (FAILED(hr)) {
        fwprintf(stderr, L"kavro_uia: no UI Automation core: CUIAutomation not created (0x%08lx)\n", hr);
        return 4;
    }
    uia::Element* root = nullptr;
    hr = automation->ElementFromHandle(wizard, &root);
    if (FAILED(hr) || !root) {
        fwprintf(stderr, L"kavro_uia: no UI Automation core: ElementFromHandle answered 0x%08lx\n", hr);
        return 4;
    }
    // The raw view where the core walks one; Wine 10's answers E_NOTIMPL for
    // every walker, and finds the children by a condition that every
    // element meets instead.
    uia::Walker* walker = nullptr;
    hr = automation->get_RawViewWalker(&walker);
    if (!Line(root)) return 5;
    if (SUCCEEDED(hr) && walker) {
        uia::Element* child = nullptr;
        walker->GetFirstChildElement(root, &child);
        while (child) {
            if (!Line(child)) return 5;
            uia::Element* next = nullptr;
            walker->GetNextSiblingElement(child, &next);
            child->Release();
            child = next;
        }
        walker->Release();
    } else {
        IUnknown* every = nullptr;
        uia::ElementArray* children = nullptr;
        int count = 0;
        if (FAILED(hr = automation->CreateTrueCondition(&every)) ||
            FAILED(hr = root->FindAll(uia::SCOPE_CHILDREN, every, &children)) || !children ||
            FAILED(hr = children->get_Length(&count))) {
            fwprintf(stderr, L"kavro_uia: no raw view walker, and no children found (0x%08lx)\n", hr);
            return 5;
        }
        for (int i = 0; i < count; ++i) {
            uia::Element* child = nullptr;
            if (FAILED(children->GetElement(i, &child)) || !child || !Line(child)) return 5;
            child->Release();
        }
        children->Release();
        every->Release();
    }
    root->Release();
    automation->Release();
    CoUninitialize();
    return 0;
}
