// The wizard window's Active Accessibility object: a thin COM shell over the
// page's element list (page_elements.h). The painted elements are simple
// children named by child id; the child controls are Windows' own objects,
// wrapped only to carry the names and roles the page gives them.
#include <windows.h>
#include <oleacc.h>

#include <cstdlib>
#include <new>

#include "app/language_file.h"
#include "app/state.h"
#include "wizard/page_elements.h"
#include "wizard/subclass.h"
#include "wizard/wizard.h"

// MinGW's import library resolves IID_IAccessible to a code thunk.
static const IID ACCESSIBLE_IID = {0x618736E0, 0x3C3D, 0x11CF, {0x81, 0x0C, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};

// Child ids of the window's object are the 1-based positions in the
// current page's element list.
static long ChildIdOf(const PageElements& elements, const PageElement* e) {
    // Pointer subtraction yields the index, so e must point into the items of this same list. The
    // first item becomes 1 and the fourth 4; 0 stays free because it is CHILDID_SELF, the answer
    // for a null e.
    return e ? static_cast<long>(e - elements.items) + 1 : CHILDID_SELF;
}

// Windows decides focus for a child control. A painted element has focus only while the main
// window holds the keyboard and the model's focusId names it.
static bool ElementFocused(const PageElement& e) {
    HWND focus = GetFocus();
    // The test of focus comes first so that, with no focused window, a null control window does
    // not count as a match.
    if (e.role == ELEMENT_CONTROL) return focus && focus == ControlWindow(e.control);
    return focus == g_state.ui.mainWindow && e.focus != FOCUS_NONE && g_state.model.focusId == e.focus;
}

// The caller owns the returned BSTR. Null or empty text is a success without a string: S_FALSE
// with *out null, so a nameless element is not reported as an error.
static HRESULT ReturnText(const wchar_t* text, BSTR* out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (!text || !text[0]) return S_FALSE;
    *out = SysAllocString(text);
    return *out ? S_OK : E_OUTOFMEMORY;
}

// Only the corner is converted; the size passes through. With the client area's origin at 300,200
// on the screen, a rect at 10,20 is reported at 310,220.
static void ScreenRect(const PixelRect& r, LONG* x, LONG* y, LONG* w, LONG* h) {
    POINT p = {r.x, r.y};
    ClientToScreen(g_state.ui.mainWindow, &p);
    *x = p.x;
    *y = p.y;
    *w = r.width;
    *h = r.height;
}

// Declared early because the two classes need each other: the window hands out control objects,
// and a control names a window object as its parent. Both functions return one reference that the
// caller must release, or null.
static IDispatch* MakeControlObject(int id);
static IDispatch* MakeWindowObject();

// What a simple element or a control says of itself through the window's
// object; the controls' own objects say the same.
static const wchar_t* DefaultActionOf(const PageElement& e) {
    StringId name;
    // name holds a value only when DefaultActionName returns true, so it must not be read on the
    // other branch.
    return DefaultActionName(e, &name) ? UiText(name) : nullptr;
}

static long ControlState(HWND w) {
    long state = STATE_SYSTEM_FOCUSABLE;
    // IsWindowVisible also looks at the parent windows, so a shown control inside a hidden main
    // window still reports itself invisible.
    if (!IsWindowVisible(w)) state |= STATE_SYSTEM_INVISIBLE;
    if (!IsWindowEnabled(w)) state |= STATE_SYSTEM_UNAVAILABLE;
    if (GetFocus() == w) state |= STATE_SYSTEM_FOCUSED;
    return state;
}

// A check box is toggled before the call returns, while a button's action is only queued. Other
// roles fall through without effect, so accDoDefaultAction asks HasDefaultAction first.
static void DoDefaultAction(const PageElement& e) {
    if (e.role == ELEMENT_CHECK_BOX) {
        ToggleOption(e.focus);
    } else if (e.role == ELEMENT_BUTTON) {
        // Posted: the picker and the close question are modal, and the caller
        // must not wait for the user to answer them.
        PostMessageW(g_state.ui.mainWindow, MSG_ELEMENT_ACTION, static_cast<WPARAM>(e.focus),
                     static_cast<LPARAM>(e.titleButton));
    }
}

// Takes the same two values that DoDefaultAction posts. The page is tested here, when the action
// runs, because it may have changed since the request was queued: FOCUS_BROWSE with TITLE_NONE
// does nothing away from PAGE_OPTIONS.
void OnElementAction(FocusId focus, TitleButton titleButton) {
    if (focus == FOCUS_BROWSE && g_state.model.currentPage == PAGE_OPTIONS) {
        TakeFocus(FOCUS_BROWSE);
        BrowseForFolder(g_state.ui.mainWindow);
    } else if (titleButton != TITLE_NONE) {
        PressTitleButton(titleButton);
    }
}

// The shared part of both objects: reference counting and IDispatch, which
// clients of these objects do not use.
template <typename Self>
class AccessibleBase : public IAccessible {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
        if (!out) return E_POINTER;
        // One pointer serves all three ids because IAccessible derives from IDispatch, which
        // derives from IUnknown, in a single line.
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch) || IsEqualIID(riid, ACCESSIBLE_IID)) {
            *out = static_cast<IAccessible*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&refs_)); }
    ULONG STDMETHODCALLTYPE Release() override {
        // The result is kept in a local because refs_ no longer exists once the object has deleted
        // itself.
        LONG left = InterlockedDecrement(&refs_);
        // The cast lets the base delete the concrete class, whose destructor must therefore be
        // reachable from here; ControlAccessible grants that through a friend declaration.
        if (left == 0) delete static_cast<Self*>(this);
        return static_cast<ULONG>(left);
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        if (count) *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

    // From the C heap: a failed allocation is a null object, and the C++
    // runtime's throwing operator new (with its exception machinery) stays
    // out of the program.
    static void* operator new(size_t size, const std::nothrow_t&) noexcept { return malloc(size); }
    // The form matching the nothrow new runs only if a constructor throws; the plain form below
    // serves the delete in Release. Both must use free, since the memory came from malloc.
    static void operator delete(void* memory, const std::nothrow_t&) noexcept { free(memory); }
    static void operator delete(void* memory) noexcept { free(memory); }

protected:
    virtual ~AccessibleBase() = default;

private:
    // A new object already belongs to its creator, so the Make functions return it without AddRef.
    // One QueryInterface raises the count to 2, and the second Release after that destroys the
    // object.
    LONG refs_ = 1;
};

// The wizard window's client area.
class WindowAccessible : public AccessibleBase<WindowAccessible> {
public:
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
        if (!parent) return E_POINTER;
        // The parent of the client area is the object of the window around it, which oleacc
        // supplies. The caller receives its own reference.
        return AccessibleObjectFromWindow(g_state.ui.mainWindow, static_cast<DWORD>(OBJID_WINDOW), IID_IDispatch,
                                          reinterpret_cast<void**>(parent));
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override {
        if (!count) return E_POINTER;
        // No list is kept in the window's object; calls that need one build it afresh, so answers
        // follow the current page. An id that a client holds across a page change can therefore
        // name a different element.
        PageElements elements;
        CurrentPageElements(&elements);
        *count = static_cast<LONG>(elements.count);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        PageElements elements;
        const PageElement* e = Find(child, &elements);
        // CHILDID_SELF ends here too, since Find gives null for it.
        if (!e) return E_INVALIDARG;
        // S_FALSE with a null object tells the client that this child is a simple element, to be
        // questioned through the window's object with its child id.
        if (e->role != ELEMENT_CONTROL) return S_FALSE;
        *out = MakeControlObject(e->control);
        return *out ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
        PageElements elements;
        if (IsSelf(child)) return ReturnText(UiText(STR_INSTALLER_CAPTION), name);
        const PageElement* e = Find(child, &elements);
        return e ? ReturnText(e->name, name) : E_INVALIDARG;
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
        PageElements elements;
        // The id is checked even though no child has a value here, so a bad id gets E_INVALIDARG
        // and a good one DISP_E_MEMBERNOTFOUND.
        if (!IsSelf(child) && !Find(child, &elements)) return E_INVALIDARG;
        if (value) *value = nullptr;
        return DISP_E_MEMBERNOTFOUND;
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* text) override { return NoText(child, text); }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* text) override { return NoText(child, text); }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* text) override {
        return NoText(child, text);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT, LONG* topic) override {
        if (file) *file = nullptr;
        if (topic) *topic = 0;
        return DISP_E_MEMBERNOTFOUND;
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
        if (!role) return E_POINTER;
        PageElements elements;
        long value = ROLE_SYSTEM_CLIENT;
        if (!IsSelf(child)) {
            const PageElement* e = Find(child, &elements);
            if (!e) return E_INVALIDARG;
            value = AccessibleRole(*e);
        }
        role->vt = VT_I4;
        role->lVal = value;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
        if (!state) return E_POINTER;
        PageElements elements;
        // The window reports focus whenever it holds the keyboard, even if a painted element
        // reports focus at the same time; get_accFocus is what narrows it to one element.
        long value = STATE_SYSTEM_FOCUSABLE | (GetFocus() == g_state.ui.mainWindow ? STATE_SYSTEM_FOCUSED : 0);
        if (!IsSelf(child)) {
            const PageElement* e = Find(child, &elements);
            if (!e) return E_INVALIDARG;
            // A control's state is read from its live window, a painted element's from the page
            // data together with ElementFocused.
            value = e->role == ELEMENT_CONTROL ? ControlState(ControlWindow(e->control))
                                               : AccessibleState(*e, ElementFocused(*e));
        }
        state->vt = VT_I4;
        state->lVal = value;
        return S_OK;
    }
    // Three results are possible: an object when a child control has the focus, a child id when
    // the main window has it, and S_FALSE with an empty variant otherwise. GetFocus sees only this
    // thread's windows, so focus in another program gives the third.
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* out) override {
        if (!out) return E_POINTER;
        VariantInit(out);
        HWND focus = GetFocus();
        PageElements elements;
        CurrentPageElements(&elements);
        for (size_t i = 0; i < elements.count; ++i) {
            const PageElement& e = elements.items[i];
            if (e.role == ELEMENT_CONTROL && focus && focus == ControlWindow(e.control)) {
                out->vt = VT_DISPATCH;
                out->pdispVal = MakeControlObject(e.control);
                return out->pdispVal ? S_OK : E_OUTOFMEMORY;
            }
        }
        if (focus != g_state.ui.mainWindow) return S_FALSE;
        out->vt = VT_I4;
        // If focusId names the third element the answer is 3; if it names none, ChildIdOf receives
        // null and the window itself is reported.
        out->lVal = ChildIdOf(elements, ElementForFocus(elements, g_state.model.focusId));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* out) override {
        if (out) VariantInit(out);
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
        PageElements elements;
        // Passing null text reuses ReturnText's checks: the output is cleared and S_FALSE
        // returned, or E_POINTER for a null output.
        if (IsSelf(child)) return ReturnText(nullptr, action);
        const PageElement* e = Find(child, &elements);
        return e ? ReturnText(DefaultActionOf(*e), action) : E_INVALIDARG;
    }
    HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT child) override {
        PageElements elements;
        const PageElement* e = Find(child, &elements);
        if (!e) return E_INVALIDARG;
        // Taking the focus is the only selection offered, so other flags are ignored. An element
        // without a focus id cannot take it, and the window itself was already refused above
        // because Find returns null for it.
        if (!(flags & SELFLAG_TAKEFOCUS) || e->focus == FOCUS_NONE) return S_FALSE;
        TakeFocus(e->focus);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accLocation(LONG* x, LONG* y, LONG* w, LONG* h, VARIANT child) override {
        if (!x || !y || !w || !h) return E_POINTER;
        RECT client;
        GetClientRect(g_state.ui.mainWindow, &client);
        // A client rect starts at 0,0, so its right and bottom are the width and height.
        PixelRect r = {0, 0, client.right, client.bottom};
        if (!IsSelf(child)) {
            PageElements elements;
            const PageElement* e = Find(child, &elements);
            if (!e) return E_INVALIDARG;
            r = e->rect;
            if (e->role == ELEMENT_CONTROL) {
                RECT window;
                // GetWindowRect already answers in screen coordinates, so this branch returns
                // without ScreenRect, which would add the window's offset a second time. Left 100
                // and right 180 give a width of 80.
                GetWindowRect(ControlWindow(e->control), &window);
                *x = window.left;
                *y = window.top;
                *w = window.right - window.left;
                *h = window.bottom - window.top;
                return S_OK;
            }
        }
        ScreenRect(r, x, y, w, h);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) override {
        if (!end) return E_POINTER;
        VariantInit(end);
        PageElements elements;
        // Filled here because Find, which also fills the list, is not called when the start is the
        // window itself, yet count is needed then.
        CurrentPageElements(&elements);
        long count = static_cast<long>(elements.count), from = 0;
        if (!IsSelf(start)) {
            if (!Find(start, &elements)) return E_INVALIDARG;
            from = start.lVal;
        }
        // The target is a 1-based child id, and 0 means there is none. With five elements, next
        // from 2 gives 3, while next from 5 and previous from 1 give 0. From the window itself,
        // from is 0, so next and previous find nothing; first and last child work only from there.
        long to = 0;
        switch (direction) {
        case NAVDIR_FIRSTCHILD: to = IsSelf(start) && count ? 1 : 0; break;
        case NAVDIR_LASTCHILD: to = IsSelf(start) ? count : 0; break;
        case NAVDIR_NEXT: to = from > 0 && from < count ? from + 1 : 0; break;
        case NAVDIR_PREVIOUS: to = from > 1 ? from - 1 : 0; break;
        default: return DISP_E_MEMBERNOTFOUND;
        }
        if (to == 0) return S_FALSE;
        return ChildVariant(elements, &elements.items[to - 1], end);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* out) override {
        if (!out) return E_POINTER;
        VariantInit(out);
        POINT p = {x, y};
        // p becomes client coordinates for the painted rects, while x and y stay in screen
        // coordinates for the comparison with the controls' windows.
        ScreenToClient(g_state.ui.mainWindow, &p);
        RECT client;
        GetClientRect(g_state.ui.mainWindow, &client);
        if (!PtInRect(&client, p)) return S_FALSE;
        PageElements elements;
        CurrentPageElements(&elements);
        // The pointer's own zones first, so that what is hit is what a click acts on.
        const PageElement* hit = ActiveElementAt(elements, p.x, p.y);
        // Next come visible controls, tested against their real windows. The !hit condition ends
        // the loop at the first match, so list order decides between overlapping ones.
        for (size_t i = 0; !hit && i < elements.count; ++i) {
            const PageElement& e = elements.items[i];
            if (e.role != ELEMENT_CONTROL) continue;
            HWND w = ControlWindow(e.control);
            RECT r;
            POINT s = {x, y};
            if (IsWindowVisible(w) && GetWindowRect(w, &r) && PtInRect(&r, s)) hit = &e;
        }
        // Last, the painted elements that neither earlier pass claimed.
        for (size_t i = 0; !hit && i < elements.count; ++i)
            if (elements.items[i].role != ELEMENT_CONTROL && InRect(elements.items[i].rect, p.x, p.y))
                hit = &elements.items[i];
        // A point inside the client area but on no element belongs to the window itself, unlike
        // one outside, which got S_FALSE above.
        if (!hit) {
            out->vt = VT_I4;
            out->lVal = CHILDID_SELF;
            return S_OK;
        }
        return ChildVariant(elements, hit, out);
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
        PageElements elements;
        const PageElement* e = Find(child, &elements);
        if (!e) return E_INVALIDARG;
        if (!HasDefaultAction(*e)) return DISP_E_MEMBERNOTFOUND;
        DoDefaultAction(*e);
        // For a button, success means the action was queued, not that it has finished.
        return S_OK;
    }

private:
    static bool IsSelf(const VARIANT& v) { return v.vt == VT_I4 && v.lVal == CHILDID_SELF; }
    // The element a child id names on the current page; null for CHILDID_SELF
    // and for ids that name none.
    static const PageElement* Find(const VARIANT& v, PageElements* elements) {
        // The result points into elements->items, so the caller's list must stay alive and
        // unchanged while the pointer is used. A variant of another type is refused before the
        // list is filled.
        if (v.vt != VT_I4) return nullptr;
        CurrentPageElements(elements);
        // With four elements, ids 1 to 4 pass. CHILDID_SELF is 0 and fails here, so callers that
        // accept the window itself test IsSelf first.
        if (v.lVal < 1 || v.lVal > static_cast<long>(elements->count)) return nullptr;
        return &elements->items[v.lVal - 1];
    }
    // Shared answer for texts this window does not provide: a valid child gets S_FALSE and null,
    // an invalid one E_INVALIDARG.
    static HRESULT NoText(const VARIANT& child, BSTR* text) {
        PageElements elements;
        if (!IsSelf(child) && !Find(child, &elements)) return E_INVALIDARG;
        if (text) *text = nullptr;
        return S_FALSE;
    }
    // e must be non-null and belong to elements. A control is returned as an object the client has
    // to release, a painted element as its child id.
    static HRESULT ChildVariant(const PageElements& elements, const PageElement* e, VARIANT* out) {
        if (e->role == ELEMENT_CONTROL) {
            out->vt = VT_DISPATCH;
            out->pdispVal = MakeControlObject(e->control);
            return out->pdispVal ? S_OK : E_OUTOFMEMORY;
        }
        out->vt = VT_I4;
        out->lVal = ChildIdOf(elements, e);
        return S_OK;
    }
};

// A child control: Windows' own object for it, with the name and role of
// its element on the page (the edits have no label window to be named by).
class ControlAccessible : public AccessibleBase<ControlAccessible> {
public:
    // Takes over the caller's reference to inner without AddRef; the destructor's Release is its
    // counterpart.
    ControlAccessible(int id, IAccessible* inner) : id_(id), inner_(inner) {}

    // Climbing from a control leads to the page's own object rather than to the parent Windows'
    // object would name. Each call creates a new one, so two returned pointers differ although
    // they describe the same window.
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
        if (!parent) return E_POINTER;
        *parent = MakeWindowObject();
        return *parent ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override { return inner_->get_accChildCount(count); }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override {
        return inner_->get_accChild(child, out);
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
        const PageElement* e = Self(child);
        // The page's name is used only for the control itself while its element is found on the
        // current page; otherwise Windows' object answers.
        return e ? ReturnText(e->name, name) : inner_->get_accName(child, name);
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
        return inner_->get_accValue(child, value);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* text) override {
        return inner_->get_accDescription(child, text);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
        const PageElement* e = Self(child);
        if (!e) return inner_->get_accRole(child, role);
        if (!role) return E_POINTER;
        role->vt = VT_I4;
        role->lVal = AccessibleRole(*e);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
        return inner_->get_accState(child, state);
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* text) override {
        return inner_->get_accHelp(child, text);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) override {
        return inner_->get_accHelpTopic(file, child, topic);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* text) override {
        return inner_->get_accKeyboardShortcut(child, text);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* out) override { return inner_->get_accFocus(out); }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* out) override { return inner_->get_accSelection(out); }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
        return inner_->get_accDefaultAction(child, action);
    }
    HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT child) override { return inner_->accSelect(flags, child); }
    HRESULT STDMETHODCALLTYPE accLocation(LONG* x, LONG* y, LONG* w, LONG* h, VARIANT child) override {
        return inner_->accLocation(x, y, w, h, child);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) override {
        return inner_->accNavigate(direction, start, end);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* out) override {
        return inner_->accHitTest(x, y, out);
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override { return inner_->accDoDefaultAction(child); }

protected:
    ~ControlAccessible() override { inner_->Release(); }

private:
    // Release in the base deletes through a ControlAccessible pointer, and the destructor is
    // protected, so the base needs this access.
    friend class AccessibleBase<ControlAccessible>;
    // The control's element when child names the control itself.
    const PageElement* Self(const VARIANT& child) {
        // Parts inside the control, such as child 1, give null, which sends the question on to
        // inner_.
        if (child.vt != VT_I4 || child.lVal != CHILDID_SELF) return nullptr;
        // Refilled on each call because the page may have changed since the last one. The list is
        // a member so that the returned pointer outlives this function; it holds until the next
        // call of Self.
        CurrentPageElements(&elements_);
        return ElementForControl(elements_, id_);
    }
    // The control's id rather than its element, which is looked up anew for each question.
    int id_;
    // Owned and never null: MakeControlObject creates the wrapper only around a valid object.
    IAccessible* inner_;
    PageElements elements_;
};

static IDispatch* MakeControlObject(int id) {
    HWND w = ControlWindow(id);
    IAccessible* inner = nullptr;
    // The standard object is created directly. AccessibleObjectFromWindow would send WM_GETOBJECT
    // to the control, whose subclass calls this function, and so would recurse.
    if (!w || FAILED(CreateStdAccessibleObject(w, OBJID_CLIENT, ACCESSIBLE_IID, reinterpret_cast<void**>(&inner))) ||
        !inner)
        return nullptr;
    ControlAccessible* object = new (std::nothrow) ControlAccessible(id, inner);
    if (!object) {
        // No wrapper exists to take over the reference, so it is released here.
        inner->Release();
        return nullptr;
    }
    return object;
}

static IDispatch* MakeWindowObject() {
    return new (std::nothrow) WindowAccessible();
}

// Consumes the caller's reference to object. LresultFromObject arranges its own hold on the object
// for the client, so the local reference is dropped whether or not it succeeded. A null object
// gives 0, meaning none is offered.
static LRESULT AnswerGetObject(IDispatch* object, WPARAM wParam) {
    if (!object) return 0;
    LRESULT result = LresultFromObject(ACCESSIBLE_IID, wParam, object);
    object->Release();
    return result;
}

static bool AsksForClient(LPARAM lParam) {
    // Only the low 32 bits carry the object id. In a 64-bit process -4, the value of OBJID_CLIENT,
    // may arrive sign-extended or zero-extended; cutting to DWORD and then reading it as LONG
    // gives -4 for both.
    return static_cast<LONG>(static_cast<DWORD>(lParam)) == OBJID_CLIENT;
}

LRESULT OnGetObject(HWND window, WPARAM wParam, LPARAM lParam) {
    JoinComApartment();  // the objects and their marshalling need one
    if (AsksForClient(lParam)) return AnswerGetObject(MakeWindowObject(), wParam);
    return DefWindowProcW(window, WM_GETOBJECT, wParam, lParam);
}

// Subclass and CallReplaced must be given this same chain, as it links a control to the procedure
// that was replaced.
static SubclassChain s_exposedControls = {};

static LRESULT CALLBACK ControlObjectSubclass(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_GETOBJECT) JoinComApartment();
    if (message == WM_GETOBJECT && AsksForClient(lParam))
        return AnswerGetObject(MakeControlObject(GetDlgCtrlID(control)), wParam);
    return CallReplaced(&s_exposedControls, control, message, wParam, lParam);
}

// Needed for each control that should announce the page's name and role when a client asks it
// directly; without it the control answers with Windows' own object.
void ExposeControl(HWND control) {
    Subclass(&s_exposedControls, control, ControlObjectSubclass);
}

// The event carries just a child id, and clients then call back for the details, so focusId has to
// be updated before this is called.
void NotifyFocusTarget() {
    // A child control that takes the focus raises its own event.
    if (GetFocus() != g_state.ui.mainWindow) return;
    PageElements elements;
    CurrentPageElements(&elements);
    NotifyWinEvent(EVENT_OBJECT_FOCUS, g_state.ui.mainWindow, OBJID_CLIENT,
                   ChildIdOf(elements, ElementForFocus(elements, g_state.model.focusId)));
}

void NotifyElementState(FocusId focus) {
    PageElements elements;
    CurrentPageElements(&elements);
    const PageElement* e = ElementForFocus(elements, focus);
    // An element absent from the current page raises no event; a null passed to ChildIdOf would
    // become CHILDID_SELF and announce a change of the window itself.
    if (e) NotifyWinEvent(EVENT_OBJECT_STATECHANGE, g_state.ui.mainWindow, OBJID_CLIENT, ChildIdOf(elements, e));
}

void NotifyPageChanged() {
    // Child ids are positions, so a new page gives them new meanings; this event tells clients to
    // drop what they know of the children. The new page must already be current, since their
    // questions are answered from it.
    NotifyWinEvent(EVENT_OBJECT_REORDER, g_state.ui.mainWindow, OBJID_CLIENT, CHILDID_SELF);
    NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, g_state.ui.mainWindow, OBJID_CLIENT, CHILDID_SELF);
}
