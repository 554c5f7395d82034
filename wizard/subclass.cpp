/*
 * Keeps, per control, the window procedure that a subclass displaced, so that the subclass can
 * hand messages on. Entries are packed at the front of the table, and their order carries no
 * meaning.
 */
#include "wizard/subclass.h"

static int EntryOf(const SubclassChain& chain, HWND control) {
    for (int i = 0; i < chain.count; ++i)
        if (chain.controls[i] == control) return i;
    return -1;
}

bool Subclass(SubclassChain* chain, HWND control, WNDPROC proc) {
    // A second entry for one control would record proc as its own predecessor, and CallReplaced
    // would then recurse without end.
    if (!control || EntryOf(*chain, control) >= 0 || chain->count == SubclassChain::CAPACITY) return false;
    // The entry exists before the procedure changes: the first message may
    // come at once.
    int i = chain->count;
    chain->controls[i] = control;
    chain->replaced[i] = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(control, GWLP_WNDPROC));
    if (!chain->replaced[i]) return false;
    chain->count = i + 1;
    // Zero is also a possible previous value, so only a last error set by this call tells failure.
    SetLastError(0);
    if (!SetWindowLongPtrW(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(proc)) && GetLastError() != 0) {
        chain->count = i;
        return false;
    }
    return true;
}

LRESULT CallReplaced(SubclassChain* chain, HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
    int i = EntryOf(*chain, control);
    if (i < 0) return DefWindowProcW(control, message, wParam, lParam);
    LRESULT result = CallWindowProcW(chain->replaced[i], control, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        // The replaced procedure may have changed the table meanwhile, so the index is looked up
        // again. Freeing entry 0 of 3 moves entry 2 into its place.
        i = EntryOf(*chain, control);
        if (i >= 0) {
            --chain->count;
            chain->controls[i] = chain->controls[chain->count];
            chain->replaced[i] = chain->replaced[chain->count];
        }
    }
    return result;
}
