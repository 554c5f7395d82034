// Subclassing of the wizard's own child controls with SetWindowLongPtrW, so
// that no common-controls library is loaded for it. Each subclass keeps the
// procedures it replaced in a table of its own; a control may carry several
// subclasses, each passing messages on to the procedure it replaced.
#pragma once

#include <windows.h>

struct SubclassChain {
    static const int CAPACITY = 8;
    HWND controls[CAPACITY];
    WNDPROC replaced[CAPACITY];
    int count;
};

// Puts proc in front of control's present procedure. False (nothing changed)
// when the table is full or the procedure cannot be set.
bool Subclass(SubclassChain* chain, HWND control, WNDPROC proc);
// Passes a message on to the procedure that proc replaced on control
// (DefWindowProcW for a control not in the table). At WM_NCDESTROY, the
// control's last message, its entry is freed for the next control.
LRESULT CallReplaced(SubclassChain* chain, HWND control, UINT message, WPARAM wParam, LPARAM lParam);
