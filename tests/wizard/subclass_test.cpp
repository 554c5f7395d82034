// Subclassing with SetWindowLongPtrW: stacked subclasses pass each message
// on in order, a control is never put twice into one table (its procedure
// would call itself for ever), and controls that come and go do not fill the
// table.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "wizard/subclass.h"

namespace {

std::wstring g_trail;
SubclassChain g_outer, g_inner;

LRESULT CALLBACK BaseProc(HWND w, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_APP) {
        g_trail += L"base ";
        return 42;
    }
    return DefWindowProcW(w, message, wParam, lParam);
}

LRESULT CALLBACK InnerProc(HWND w, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_APP) g_trail += L"inner ";
    if (message == WM_APP + 1) return 7;  // answered here, not passed on
    return CallReplaced(&g_inner, w, message, wParam, lParam);
}

LRESULT CALLBACK OuterProc(HWND w, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_APP) g_trail += L"outer ";
    return CallReplaced(&g_outer, w, message, wParam, lParam);
}

class Subclassing : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        WNDCLASSW wc = {};
        wc.lpfnWndProc = BaseProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"KavroSubclassTest";
        RegisterClassW(&wc);
    }
    void SetUp() override {
        g_trail.clear();
        g_outer = SubclassChain();
        g_inner = SubclassChain();
    }
    static HWND MakeWindow() {
        return CreateWindowExW(0, L"KavroSubclassTest", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
    }
};

TEST_F(Subclassing, StackedSubclassesSeeEachMessageOnceOuterFirst) {
    HWND w = MakeWindow();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(Subclass(&g_inner, w, InnerProc));
    ASSERT_TRUE(Subclass(&g_outer, w, OuterProc));
    EXPECT_EQ(SendMessageW(w, WM_APP, 0, 0), 42);
    EXPECT_EQ(g_trail, L"outer inner base ");
    EXPECT_EQ(SendMessageW(w, WM_APP + 1, 0, 0), 7);  // the inner answer comes back through the outer
    DestroyWindow(w);
}

TEST_F(Subclassing, AControlGoesIntoATableOnlyOnce) {
    HWND w = MakeWindow();
    ASSERT_TRUE(Subclass(&g_outer, w, OuterProc));
    EXPECT_FALSE(Subclass(&g_outer, w, OuterProc));
    EXPECT_EQ(SendMessageW(w, WM_APP, 0, 0), 42);
    EXPECT_EQ(g_trail, L"outer base ");
    EXPECT_FALSE(Subclass(&g_outer, nullptr, OuterProc));
    DestroyWindow(w);
}

TEST_F(Subclassing, DestroyedControlsLeaveTheTable) {
    // Many more windows than the table holds, each subclassed twice and
    // destroyed before the next, as the wizard's tests make and end windows.
    for (int i = 0; i < 4 * SubclassChain::CAPACITY; ++i) {
        HWND w = MakeWindow();
        ASSERT_TRUE(Subclass(&g_inner, w, InnerProc)) << i;
        ASSERT_TRUE(Subclass(&g_outer, w, OuterProc)) << i;
        DestroyWindow(w);
        EXPECT_EQ(g_inner.count, 0) << i;
        EXPECT_EQ(g_outer.count, 0) << i;
    }
    // A full table refuses the next control and leaves it as it was.
    HWND windows[SubclassChain::CAPACITY + 1];
    for (HWND& w : windows) w = MakeWindow();
    for (int i = 0; i < SubclassChain::CAPACITY; ++i) EXPECT_TRUE(Subclass(&g_outer, windows[i], OuterProc));
    HWND last = windows[SubclassChain::CAPACITY];
    EXPECT_FALSE(Subclass(&g_outer, last, OuterProc));
    EXPECT_EQ(SendMessageW(last, WM_APP, 0, 0), 42);
    EXPECT_EQ(g_trail, L"base ");
    // Any entry freed, not only the last, keeps the others working.
    DestroyWindow(windows[0]);
    g_trail.clear();
    EXPECT_EQ(SendMessageW(windows[SubclassChain::CAPACITY - 1], WM_APP, 0, 0), 42);
    EXPECT_EQ(g_trail, L"outer base ");
    for (HWND w : windows) DestroyWindow(w);
    EXPECT_EQ(g_outer.count, 0);
}

}  // namespace
