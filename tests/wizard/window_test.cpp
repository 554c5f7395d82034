// The wizard window in this process: controls and layout, the frame's
// messages, the page flow's reactions to worker results and close
// requests, the keyboard handling, the animation timer, and frames
// rendered into a bitmap and checked at the rectangles that are fixed.
#include <gtest/gtest.h>
#include <windows.h>
#include <gdiplus.h>

#include <string>
#include <vector>

#include "app/language_file.h"
#include "app/state.h"
#include "app/strings.h"
#include "tests/support/process_peek.h"
#include "tests/support/scratch.h"
#include "wizard/brand_assets.h"
#include "wizard/wizard.h"

using namespace Gdiplus;

namespace {

class WizardWindow : public ::testing::Test {
protected:
    void SetUp() override {
        g_state = InstallerState();
        g_state.ui.instance = GetModuleHandleW(nullptr);
        g_state.model.perMachine = true;
        GdiplusStartupInput input;
        GdiplusStartup(&g_state.ui.gdiplusToken, &input, nullptr);
        LoadBrandFont(g_state.ui.instance);
        RegisterWizardClass(g_state.ui.instance);
        g_state.ui.mainWindow = CreateWizardWindow(g_state.ui.instance);
        ASSERT_NE(g_state.ui.mainWindow, nullptr);
        SetWindowPos(g_state.ui.mainWindow, nullptr, 0, 0, 0, 0,
                     SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_FRAMECHANGED);
        ShowWindow(g_state.ui.mainWindow, SW_SHOW);
        ShowPage(PAGE_LANGUAGE);
    }
    void TearDown() override {
        if (IsWindow(g_state.ui.mainWindow)) DestroyWindow(g_state.ui.mainWindow);
        MSG m;
        while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {}
    }
    static std::wstring Text(HWND w) {
        wchar_t buffer[300] = {};
        GetWindowTextW(w, buffer, 300);
        return buffer;
    }
    static RECT ChildRect(HWND w) {
        RECT r;
        GetWindowRect(w, &r);
        MapWindowPoints(nullptr, g_state.ui.mainWindow, reinterpret_cast<POINT*>(&r), 2);
        return r;
    }
    static bool Key(WPARAM vk) {
        MSG m = {};
        m.hwnd = GetFocus();
        m.message = WM_KEYDOWN;
        m.wParam = vk;
        return HandleNavigationKey(&m);
    }
    // vk with Shift held, as the thread's key state reports it.
    static bool ShiftKey(WPARAM vk) {
        BYTE keys[256];
        GetKeyboardState(keys);
        keys[VK_SHIFT] = 0x80;
        SetKeyboardState(keys);
        bool handled = Key(vk);
        keys[VK_SHIFT] = 0;
        SetKeyboardState(keys);
        return handled;
    }
    static void Command(int id) { SendMessageW(g_state.ui.mainWindow, WM_COMMAND, id, 0); }
    // Pumps messages until condition holds or limitMs pass.
    template <typename Condition>
    static bool PumpUntil(Condition condition, DWORD limitMs) {
        DWORD start = GetTickCount();
        while (!condition()) {
            if (GetTickCount() - start > limitMs) return false;
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
            MSG m;
            while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&m);
        }
        return true;
    }
    static std::wstring ProgramFolder() {
        wchar_t path[MAX_PATH];
        GetModuleFileNameW(nullptr, path, MAX_PATH);
        std::wstring p = path;
        return p.substr(0, p.find_last_of(L'\\'));
    }
};

TEST_F(WizardWindow, FrameIsAllClientAreaWithCaptionBandAndFixedSize) {
    RECT client;
    GetClientRect(g_state.ui.mainWindow, &client);
    EXPECT_EQ(client.right, 800);
    EXPECT_EQ(client.bottom, 552);
    RECT window;
    GetWindowRect(g_state.ui.mainWindow, &window);
    auto hit = [&](int x, int y) {
        return SendMessageW(g_state.ui.mainWindow, WM_NCHITTEST, 0, MAKELPARAM(window.left + x, window.top + y));
    };
    EXPECT_EQ(hit(10, 0), HTCAPTION);
    EXPECT_EQ(hit(707, 31), HTCAPTION);
    EXPECT_EQ(hit(708, 10), HTCLIENT);
    EXPECT_EQ(hit(10, 32), HTCLIENT);
    EXPECT_EQ(hit(0, 551), HTCLIENT);  // no sizing border anywhere
    MINMAXINFO info = {};
    SendMessageW(g_state.ui.mainWindow, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(info.ptMinTrackSize.x, 800);
    EXPECT_EQ(info.ptMaxTrackSize.y, 552);
    EXPECT_EQ(SendMessageW(g_state.ui.mainWindow, WM_ERASEBKGND, 0, 0), 1);
    EXPECT_NE(LogoBitmap(), nullptr);
}

TEST_F(WizardWindow, ChildControlsHaveTheirStylesTextsAndPlaces) {
    // The list drops WS_VSCROLL while it need not scroll, so it is not compared.
    ShowPage(PAGE_LICENSE);  // the pages that show the other controls
    ShowPage(PAGE_OPTIONS);
    struct Row {
        HWND w;
        int id;
        DWORD style;
    };
    const Row rows[] = {
        {g_state.ui.licenseEdit, ID_LICENSE_TEXT, 0x40200844},
        {g_state.ui.folderEdit, ID_FOLDER_EDIT, 0x40000080},
        {g_state.ui.languageList, ID_LANGUAGE_LIST, 0x40000151},
        {g_state.ui.nextButton, ID_NEXT, 0x4000000B},
        {g_state.ui.backButton, ID_BACK, 0x4000000B},
    };
    for (const Row& r : rows) {
        ASSERT_NE(r.w, nullptr) << r.id;
        EXPECT_EQ(GetDlgCtrlID(r.w), r.id);
        DWORD style = static_cast<DWORD>(GetWindowLongPtrW(r.w, GWL_STYLE)) & ~(WS_VISIBLE | WS_DISABLED);
        EXPECT_EQ(style & r.style, r.style & ~WS_VISIBLE) << r.id;
        EXPECT_EQ(style & (WS_BORDER | WS_TABSTOP), 0u) << r.id;
    }
    EXPECT_EQ(Text(g_state.ui.folderEdit), L"C:\\Program Files\\KAVRO");
    EXPECT_EQ(Text(g_state.ui.licenseEdit).substr(0, 26), L"END-USER LICENSE AGREEMENT");
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(g_state.ui.licenseEdit, WM_GETFONT, 0, 0)), g_state.ui.licenseFont);
    RECT r = ChildRect(g_state.ui.licenseEdit);
    EXPECT_EQ(r.left, 30);
    EXPECT_EQ(r.top, 102);
    EXPECT_EQ(r.right, 770);
    EXPECT_EQ(r.bottom, 484);
    r = ChildRect(g_state.ui.folderEdit);
    EXPECT_EQ(r.left, 36);
    EXPECT_EQ(r.top, 165);
    EXPECT_EQ(r.right, 664);
    EXPECT_EQ(r.bottom, 183);
    r = ChildRect(g_state.ui.languageList);
    EXPECT_EQ(r.left, 30);
    EXPECT_EQ(r.top, 128);
    EXPECT_EQ(r.right, 770);
    EXPECT_EQ(r.bottom, 484);
    EXPECT_EQ(SendMessageW(g_state.ui.languageList, LB_GETITEMHEIGHT, 0, 0), 30);

    // Next follows its caption: the minimum width for a short one, text + 44 for a long one.
    r = ChildRect(g_state.ui.nextButton);
    EXPECT_EQ(r.right, 782);
    EXPECT_EQ(r.bottom, 534);
    EXPECT_EQ(r.right - r.left, 132);
    SetWindowTextW(g_state.ui.nextButton, L"Uninstall and continue, a long caption");
    LayoutNavButtons();
    RECT next = ChildRect(g_state.ui.nextButton), back = ChildRect(g_state.ui.backButton);
    EXPECT_GT(next.right - next.left, 132);
    EXPECT_EQ(next.right, 782);
    EXPECT_EQ(back.right + 8, next.left);
    EXPECT_EQ(back.right - back.left, 132);
}

TEST_F(WizardWindow, WorkerResultsAndCloseRequestsFollowThePageFlow) {
    // A failed removal on PreviousVersion keeps the page and offers it again.
    ShowPage(PAGE_PREVIOUS_VERSION);
    g_state.model.busy = true;
    EnableWindow(g_state.ui.nextButton, FALSE);
    EnableWindow(g_state.ui.backButton, FALSE);
    SendMessageW(g_state.ui.mainWindow, MSG_PREVIOUS_REMOVED, 0, 0);
    EXPECT_EQ(g_state.model.currentPage, PAGE_PREVIOUS_VERSION);
    EXPECT_FALSE(g_state.model.busy);
    EXPECT_TRUE(g_state.model.previousRemovalFailed);
    EXPECT_TRUE(IsWindowEnabled(g_state.ui.nextButton) && IsWindowEnabled(g_state.ui.backButton));
    EXPECT_EQ(GetFocus(), g_state.ui.nextButton);
    EXPECT_EQ(CurrentFocusId(), FOCUS_NEXT);
    // A successful one goes on to Welcome.
    SendMessageW(g_state.ui.mainWindow, MSG_PREVIOUS_REMOVED, 1, 0);
    EXPECT_EQ(g_state.model.currentPage, PAGE_WELCOME);

    // In upgrade mode a failed removal ends on Finished with its reason.
    g_state.model.upgradeMode = true;
    ShowPage(PAGE_UPDATE);
    SendMessageW(g_state.ui.mainWindow, MSG_PREVIOUS_REMOVED, 0, 0);
    EXPECT_EQ(g_state.model.currentPage, PAGE_FINISHED);
    EXPECT_FALSE(g_state.model.installSucceeded);
    EXPECT_STREQ(g_state.model.resultText, UiText(STR_PREVIOUS_REMOVAL_FAILED));
    EXPECT_EQ(Text(g_state.ui.nextButton), L"Finish");

    SendMessageW(g_state.ui.mainWindow, MSG_INSTALL_FINISHED, 1, 0);
    EXPECT_TRUE(g_state.model.installSucceeded);
    EXPECT_EQ(g_state.model.currentPage, PAGE_FINISHED);

    // Closing on Finished is immediate (no box to answer here).
    SendMessageW(g_state.ui.mainWindow, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(g_state.ui.mainWindow));
}

TEST_F(WizardWindow, KeysMoveTheFocusAndToggleTheDrawnBoxes) {
    ShowPage(PAGE_OPTIONS);
    EXPECT_EQ(GetFocus(), g_state.ui.nextButton);
    EXPECT_TRUE(Key(VK_TAB));
    EXPECT_EQ(GetFocus(), g_state.ui.folderEdit);
    EXPECT_EQ(CurrentFocusId(), FOCUS_FOLDER_EDIT);
    EXPECT_FALSE(Key(VK_SPACE));  // the edit handles its own Space
    Key(VK_TAB);                  // Browse
    Key(VK_TAB);                  // desktop-icon box
    EXPECT_EQ(GetFocus(), g_state.ui.mainWindow);
    EXPECT_EQ(CurrentFocusId(), FOCUS_DESKTOP_ICON);
    EXPECT_TRUE(Key(VK_SPACE));
    EXPECT_FALSE(g_state.model.options.desktopIcon);
    EXPECT_TRUE(g_state.model.options.startMenuEntry && g_state.model.options.runAtStartup);
    Key(VK_TAB);
    Key(VK_SPACE);
    EXPECT_FALSE(g_state.model.options.startMenuEntry);
    EXPECT_FALSE(Key('A'));

    // Installing: Tab and Enter are swallowed and change nothing.
    ShowPage(PAGE_INSTALLING);
    EXPECT_EQ(CurrentFocusId(), FOCUS_NONE);
    EXPECT_TRUE(Key(VK_TAB));
    EXPECT_EQ(g_state.model.focusId, FOCUS_NONE);
    EXPECT_EQ(GetFocus(), g_state.ui.mainWindow);
    EXPECT_TRUE(Key(VK_RETURN));
    EXPECT_EQ(g_state.model.currentPage, PAGE_INSTALLING);

    // Finished after a failure: Tab keeps Next; after a success it alternates.
    g_state.model.installSucceeded = false;
    ShowPage(PAGE_FINISHED);
    Key(VK_TAB);
    EXPECT_EQ(CurrentFocusId(), FOCUS_NEXT);
    g_state.model.installSucceeded = true;
    ShowPage(PAGE_FINISHED);
    Key(VK_TAB);
    EXPECT_EQ(CurrentFocusId(), FOCUS_LAUNCH_NOW);
    Key(VK_SPACE);
    EXPECT_FALSE(g_state.model.options.launchAfterFinish);
    Key(VK_TAB);
    EXPECT_EQ(CurrentFocusId(), FOCUS_NEXT);
}

TEST_F(WizardWindow, AnimationAdvancesOnlyOnAnActiveUnmovedInstallingPage) {
    auto tick = [] { SendMessageW(g_state.ui.mainWindow, WM_TIMER, 1, 0); };
    tick();
    EXPECT_EQ(g_state.ui.animationPhase, 0.0);  // Language page
    ShowPage(PAGE_INSTALLING);
    tick();
    EXPECT_DOUBLE_EQ(g_state.ui.animationPhase, 0.029);
    SendMessageW(g_state.ui.mainWindow, WM_TIMER, 2, 0);
    SendMessageW(g_state.ui.mainWindow, WM_ACTIVATEAPP, FALSE, 0);
    tick();
    SendMessageW(g_state.ui.mainWindow, WM_ACTIVATEAPP, TRUE, 0);
    SendMessageW(g_state.ui.mainWindow, WM_ENTERSIZEMOVE, 0, 0);
    tick();
    SendMessageW(g_state.ui.mainWindow, WM_EXITSIZEMOVE, 0, 0);
    EXPECT_DOUBLE_EQ(g_state.ui.animationPhase, 0.029);
    tick();
    EXPECT_DOUBLE_EQ(g_state.ui.animationPhase, 0.058);
}

// Another window in front and back again: the focus returns to the element it
// was on, a child control or a drawn element, not to the wizard window.
TEST_F(WizardWindow, ActivationGivesTheFocusBackToItsElement) {
    HWND main = g_state.ui.mainWindow;
    ShowPage(PAGE_OPTIONS);
    SetFocus(g_state.ui.folderEdit);  // as a click into the field does
    SendMessageW(main, WM_ACTIVATE, WA_INACTIVE, 0);
    SetFocus(main);
    SendMessageW(main, WM_ACTIVATE, WA_ACTIVE, 0);
    EXPECT_EQ(GetFocus(), g_state.ui.folderEdit);

    ASSERT_TRUE(Key(VK_TAB));  // Browse, drawn
    ASSERT_TRUE(Key(VK_TAB));  // the desktop-icon box
    SendMessageW(main, WM_ACTIVATE, WA_INACTIVE, 0);
    SetFocus(g_state.ui.nextButton);
    SendMessageW(main, WM_ACTIVATE, MAKEWPARAM(WA_CLICKACTIVE, 0), 0);
    EXPECT_EQ(GetFocus(), main);
    EXPECT_EQ(CurrentFocusId(), FOCUS_DESKTOP_ICON);
}

// A 32-bit bitmap selected into a memory DC, read back pixel by pixel.
class Canvas {
public:
    Canvas(int width, int height) : width_(width), height_(height) {
        BITMAPINFO info = {};
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        dc_ = CreateCompatibleDC(nullptr);
        bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits_), nullptr, 0);
        old_ = SelectObject(dc_, bitmap_);
    }
    ~Canvas() {
        SelectObject(dc_, old_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    unsigned At(int x, int y) const { return bits_[y * width_ + x] & 0xFFFFFF; }
    bool SameAs(const Canvas& other) const {
        for (int i = 0; i < width_ * height_; ++i)
            if ((bits_[i] & 0xFFFFFF) != (other.bits_[i] & 0xFFFFFF)) return false;
        return true;
    }
    // Whether any pixel of the rectangle has the colour.
    bool Has(unsigned rgb, int x, int y, int w, int h) const {
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i)
                if (At(i, j) == rgb) return true;
        return false;
    }
    bool Has(unsigned rgb) const { return Has(rgb, 0, 0, width_, height_); }

protected:
    HDC dc_;

private:
    int width_, height_;
    HBITMAP bitmap_;
    HGDIOBJ old_;
    unsigned* bits_ = nullptr;
};

// One frame of the current page rendered into a 32-bit bitmap.
class Frame : public Canvas {
public:
    Frame() : Canvas(800, 552) {
        RenderFrame(dc_, 800, 552);
        GdiFlush();
    }
};

// The first page needs neither the wordmark nor the common controls: the
// wordmark is decoded when a page first draws it, and then kept; nothing
// loads the common controls.
TEST_F(WizardWindow, WhatOnlyLaterPagesShowIsMadeWhenFirstShown) {
    EXPECT_EQ(GetModuleHandleW(L"comctl32.dll"), nullptr);
    // Before the first frame: the Language page's own list and the push
    // buttons, no other page's controls, no logo, no COM apartment.
    EXPECT_NE(g_state.ui.languageList, nullptr);
    EXPECT_NE(g_state.ui.nextButton, nullptr);
    EXPECT_EQ(g_state.ui.licenseEdit, nullptr);
    EXPECT_EQ(g_state.ui.folderEdit, nullptr);
    EXPECT_EQ(g_state.ui.logoBitmap, nullptr);
    { Frame f; }                                // the Language page painted
    EXPECT_NE(g_state.ui.logoBitmap, nullptr);  // the title bar drew it
    EXPECT_FALSE(g_state.brand.wordmarkTried);
    EXPECT_FALSE(g_state.ui.comTried);
    EXPECT_EQ(g_state.ui.licenseEdit, nullptr);

    ShowPage(PAGE_WELCOME);
    {
        Frame f;
        ASSERT_NE(g_state.brand.wordmarkImage, nullptr);
        // Its 224 by 56 box (content y 214) holds more than the ground.
        bool drawn = false;
        for (int y = 246; y < 302; ++y)
            for (int x = 288; x < 512; ++x) drawn = drawn || f.At(x, y) != f.At(288, 246);
        EXPECT_TRUE(drawn);
    }
    Gdiplus::GpImage* wordmark = g_state.brand.wordmarkImage;
    { Frame f; }
    EXPECT_EQ(g_state.brand.wordmarkImage, wordmark);  // decoded once

    ShowPage(PAGE_LICENSE);
    HWND license = g_state.ui.licenseEdit;
    ASSERT_NE(license, nullptr);
    EXPECT_TRUE(IsWindowVisible(license));
    EXPECT_EQ(g_state.ui.folderEdit, nullptr);
    ShowPage(PAGE_OPTIONS);
    ASSERT_NE(g_state.ui.folderEdit, nullptr);
    EXPECT_TRUE(IsWindowVisible(g_state.ui.folderEdit));
    EXPECT_FALSE(IsWindowVisible(license));
    ShowPage(PAGE_LICENSE);
    EXPECT_EQ(g_state.ui.licenseEdit, license);  // made once
    EXPECT_EQ(GetModuleHandleW(L"comctl32.dll"), nullptr);
    EXPECT_FALSE(g_state.ui.comTried);
}

// The push buttons' hover, through their subclass: a move over a button
// makes it the hovered one, leaving it (or moving onto the other) ends that.
TEST_F(WizardWindow, PushButtonsTrackTheirHover) {
    ShowPage(PAGE_WELCOME);
    struct Step {
        HWND button;
        UINT message;
        HWND hovered;
    };
    const Step steps[] = {
        {g_state.ui.nextButton, WM_MOUSEMOVE, g_state.ui.nextButton},
        {g_state.ui.nextButton, WM_MOUSEMOVE, g_state.ui.nextButton},
        {g_state.ui.backButton, WM_MOUSELEAVE, g_state.ui.nextButton},  // not the hovered one: nothing changes
        {g_state.ui.backButton, WM_MOUSEMOVE, g_state.ui.backButton},
        {g_state.ui.backButton, WM_MOUSELEAVE, nullptr},
    };
    for (const Step& step : steps) {
        SendMessageW(step.button, step.message, 0, MAKELPARAM(5, 5));
        EXPECT_EQ(g_state.pointer.hoveredNavButton, step.hovered) << step.message;
    }
    EXPECT_EQ(SendMessageW(g_state.ui.nextButton, WM_ERASEBKGND, 0, 0), 1);
}

TEST_F(WizardWindow, FramesShowTheFixedRectanglesAndColours) {
    {
        Frame f;  // Language
        EXPECT_EQ(f.At(400, 5), 0x121315u);
        EXPECT_EQ(f.At(400, 88), 0x383A40u);             // header rule at content y 56
        EXPECT_EQ(f.At(29, 127), 0x383A40u);             // outline one pixel outside the list
        EXPECT_EQ(f.At(10, 478), 0x26272Bu);             // footer line
        EXPECT_EQ(f.At(10, 500), 0x121315u);             // footer band
        EXPECT_TRUE(f.Has(0xF2F1EDu, 30, 49, 300, 25));  // the title text
    }
    ShowPage(PAGE_OPTIONS);
    g_state.pointer.browsePressed = true;  // pressed wins, also with the pointer elsewhere
    g_state.model.options.desktopIcon = false;
    g_state.pointer.hoveredOptionRow = ROW_DESKTOP_ICON;
    {
        Frame f;
        EXPECT_EQ(f.At(33, 160), 0x26272Bu);   // folder field
        EXPECT_EQ(f.At(690, 160), 0x323439u);  // Browse pressed
        EXPECT_EQ(f.At(36, 236), 0x121315u);   // unticked box is hollow
        EXPECT_EQ(f.At(39, 233), 0xF2F1EDu);   // its hovered outline is light
        EXPECT_EQ(f.At(36, 271), 0xF2F1EDu);   // ticked box
    }
    g_state.pointer.browsePressed = false;
    g_state.pointer.browseHover = true;
    g_state.pointer.hoveredOptionRow = ROW_NONE;
    {
        Frame f;
        EXPECT_EQ(f.At(690, 160), 0x34363Cu);
        EXPECT_EQ(f.At(39, 233), 0xC0C1C4u);
    }
    g_state.model.installSucceeded = false;
    wcscpy(g_state.model.resultText, L"Could not start the installation.");
    ShowPage(PAGE_FINISHED);
    {
        Frame f;
        EXPECT_TRUE(f.Has(0xF04438u, 30, 142, 300, 26));  // "Installation failed." in red
        EXPECT_FALSE(f.Has(0xF2F1EDu, 30, 264, 20, 20));  // no launch box
    }
    g_state.model.installSucceeded = true;
    wcscpy(g_state.model.resultText, L"Installed, but could not add it to startup.");
    ShowPage(PAGE_FINISHED);
    {
        Frame f;
        EXPECT_TRUE(f.Has(0xFFA100u, 30, 227, 300, 16));  // the warning at content y 195
        EXPECT_FALSE(f.Has(0xF04438u, 0, 32, 800, 446));
        EXPECT_EQ(f.At(36, 268), 0xF2F1EDu);  // launch box ticked
    }
    ShowPage(PAGE_INSTALLING);
    g_state.ui.animationPhase = 0;
    {
        Frame f;
        EXPECT_EQ(f.At(32, 301), 0x323439u);   // track
        EXPECT_EQ(f.At(300, 301), 0xFF0A78u);  // segment in the middle at phase 0
    }
}

// High contrast cannot be switched on under Wine (SPI_SETHIGHCONTRAST fails),
// so the frame is painted with the palette the setting would give; the
// system's own answer (off) must then bring back the dark frame exactly.
const SystemColours HC_SYSTEM = {0xFF102030, 0xFFF0E0D0, 0xFF3050F0, 0xFFFFFF00, 0xFF808080, 0xFF204020, 0xFFE0FFE0};

// The owner-drawn push buttons and language items of the window, drawn into
// a bitmap as the controls would have them drawn.
class ItemDrawing : public Canvas {
public:
    ItemDrawing(UINT type, UINT id, HWND control, UINT itemId, UINT state) : Canvas(132, 36) {
        DRAWITEMSTRUCT item = {type, id, itemId, ODA_DRAWENTIRE, state, control, dc_, {0, 0, 132, 36}, 0};
        if (type == ODT_BUTTON) DrawNavButton(&item);
        else DrawLanguageItem(&item);
        GdiFlush();
    }
};

TEST_F(WizardWindow, HighContrastPushButtonsAndLanguageItems) {
    auto rgb = [](Argb c) { return c & 0xFFFFFFu; };
    const SystemColours& c = HC_SYSTEM;
    struct Case {
        UINT type, id;
        HWND control;
        UINT item, state;
        Argb face, text;
    } cases[] = {
        {ODT_BUTTON, ID_NEXT, g_state.ui.nextButton, 0, 0, c.highlight, c.highlightText},
        {ODT_BUTTON, ID_NEXT, g_state.ui.nextButton, 0, ODS_DISABLED, c.buttonFace, c.grayText},
        {ODT_BUTTON, ID_BACK, g_state.ui.backButton, 0, 0, c.buttonFace, c.buttonText},
        {ODT_BUTTON, ID_BACK, g_state.ui.backButton, 0, ODS_FOCUS, c.buttonFace, c.highlight},  // its focus line
        {ODT_LISTBOX, ID_LANGUAGE_LIST, g_state.ui.languageList, 1, ODS_SELECTED, c.highlight, c.highlightText},
        {ODT_LISTBOX, ID_LANGUAGE_LIST, g_state.ui.languageList, 0, 0, c.window, c.windowText},
    };
    ApplyPalette(HighContrastPalette(c));
    for (const Case& k : cases) {
        ItemDrawing d(k.type, k.id, k.control, k.item, k.state);
        EXPECT_EQ(d.At(66, 4), rgb(k.face)) << k.id << " state " << k.state;
        EXPECT_TRUE(d.Has(rgb(k.text))) << k.id << " state " << k.state;
    }
    ApplyPalette(DarkPalette());
    EXPECT_EQ(ItemDrawing(ODT_BUTTON, ID_NEXT, g_state.ui.nextButton, 0, 0).At(66, 4), 0x00ADEEu);
    EXPECT_EQ(ItemDrawing(ODT_LISTBOX, ID_LANGUAGE_LIST, g_state.ui.languageList, 1, ODS_SELECTED).At(66, 4),
              0x494C54u);
}

TEST_F(WizardWindow, HighContrastPaintsTheSystemColoursAndTheSettingBringsTheDarkFrameBack) {
    const SystemColours system = HC_SYSTEM;
    auto rgb = [](Argb c) { return c & 0xFFFFFFu; };
    ShowPage(PAGE_OPTIONS);
    g_state.model.focusId = FOCUS_BROWSE;
    SetFocus(g_state.ui.mainWindow);
    Frame dark;
    ApplyPalette(HighContrastPalette(system));
    {
        Frame f;
        EXPECT_EQ(f.At(400, 5), rgb(system.window));                    // title bar
        EXPECT_EQ(f.At(10, 500), rgb(system.window));                   // footer band
        EXPECT_EQ(f.At(400, 88), rgb(system.windowText));               // header rule
        EXPECT_EQ(f.At(10, 478), rgb(system.windowText));               // footer line
        EXPECT_EQ(f.At(33, 160), rgb(system.window));                   // folder field
        EXPECT_EQ(f.At(36, 236), rgb(system.highlight));                // ticked box
        EXPECT_EQ(f.At(690, 160), rgb(system.buttonFace));              // Browse
        EXPECT_TRUE(f.Has(rgb(system.windowText), 30, 49, 300, 25));    // the title text
        EXPECT_TRUE(f.Has(rgb(system.buttonText), 670, 157, 100, 32));  // Browse's caption
        EXPECT_TRUE(f.Has(rgb(system.highlight), 664, 151, 112, 3));    // its focus ring
        EXPECT_FALSE(f.Has(0x121315u, 0, 0, 800, 552));
        EXPECT_FALSE(f.Has(0xF2F1EDu, 0, 0, 800, 552));
    }
    SendMessageW(g_state.ui.mainWindow, WM_SYSCOLORCHANGE, 0, 0);
    Frame back;
    EXPECT_TRUE(back.SameAs(dark));
    ApplyPalette(HighContrastPalette(system));
    SendMessageW(g_state.ui.mainWindow, WM_SETTINGCHANGE, SPI_SETHIGHCONTRAST, 0);
    Frame again;
    EXPECT_TRUE(again.SameAs(dark));
}

// Each scope reads its own hive: the per-machine wizard passes over a key
// under HKCU (any program of the user can write one), the per-user one a
// key under HKLM.
TEST_F(WizardWindow, LanguageLeadsToPreviousVersionForAnyUninstallKeyOfTheScope) {
    for (HKEY hive : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) DeleteKeyTree(hive, UNINSTALL_KEY_PATH);
    EXPECT_TRUE(Key(VK_RETURN));
    EXPECT_EQ(g_state.model.currentPage, PAGE_WELCOME) << "nothing installed";

    for (bool perMachine : {true, false}) {
        SCOPED_TRACE(perMachine ? "per machine" : "per user");
        g_state.model.perMachine = perMachine;
        HKEY own = perMachine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
        HKEY other = perMachine ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE;
        ScratchFolder dir(L"kavro-window");
        SetStringValue(other, UNINSTALL_KEY_PATH, L"InstallLocation", dir.path());
        ShowPage(PAGE_LANGUAGE);
        EXPECT_TRUE(Key(VK_RETURN));
        EXPECT_EQ(g_state.model.currentPage, PAGE_WELCOME) << "only the other hive's key";
        EXPECT_STREQ(g_state.model.previousLocation, L"");
        DeleteKeyTree(other, UNINSTALL_KEY_PATH);

        // A key that names no folder still means an installed copy.
        SetStringValue(own, UNINSTALL_KEY_PATH, L"DisplayName", L"KAVRO");
        ShowPage(PAGE_LANGUAGE);
        EXPECT_TRUE(Key(VK_RETURN));
        EXPECT_EQ(g_state.model.currentPage, PAGE_PREVIOUS_VERSION);
        EXPECT_STREQ(g_state.model.previousLocation, L"");
        DeleteKeyTree(own, UNINSTALL_KEY_PATH);
    }
    g_state.model.perMachine = true;
}

TEST_F(WizardWindow, BackAndNextStayDisabledWhileThePreviousVersionIsRemoved) {
    ScratchFolder dir(L"kavro-window");
    const std::wstring location = dir.Child(L"KAVRO");
    CreateDirectoryW(location.c_str(), nullptr);
    for (const wchar_t* name : {L"\\kavro.exe", L"\\install-lang.txt"})
        CloseHandle(CreateFileW((location + name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    wcscpy(g_state.model.previousLocation, location.c_str());
    ShowPage(PAGE_PREVIOUS_VERSION);
    EXPECT_TRUE(IsWindowEnabled(g_state.ui.backButton));
    Key(VK_RETURN);
    EXPECT_TRUE(g_state.model.busy);
    EXPECT_FALSE(IsWindowEnabled(g_state.ui.backButton));
    EXPECT_FALSE(IsWindowEnabled(g_state.ui.nextButton));
    // Nothing the keys reach starts anything else or leaves the page (the
    // worker's result waits in the queue until messages are pumped below).
    Key(VK_RETURN);
    ShiftKey(VK_TAB);
    Key(VK_TAB);
    EXPECT_EQ(g_state.model.currentPage, PAGE_PREVIOUS_VERSION);
    EXPECT_FALSE(IsWindowEnabled(g_state.ui.backButton));
    // The removal takes at least the close grace period; it then goes on.
    EXPECT_TRUE(PumpUntil([] { return !g_state.model.busy; }, 60000));
    EXPECT_EQ(g_state.model.currentPage, PAGE_WELCOME);
    EXPECT_FALSE(GetFileAttributesW(location.c_str()) != INVALID_FILE_ATTRIBUTES);
}

TEST_F(WizardWindow, KeysWalkBackwardsGoBackAndToggleOnlyTheirOwnBox) {
    // Shift+Tab walks the Options page's order backwards, wrapping.
    ShowPage(PAGE_OPTIONS);
    EXPECT_TRUE(ShiftKey(VK_TAB));
    EXPECT_EQ(CurrentFocusId(), FOCUS_BACK);
    ShiftKey(VK_TAB);
    EXPECT_EQ(CurrentFocusId(), FOCUS_STARTUP);
    // Space on each drawn box toggles that box alone.
    struct {
        FocusId focus;
        bool* option;
    } boxes[] = {
        {FOCUS_STARTUP, &g_state.model.options.runAtStartup},
        {FOCUS_START_MENU, &g_state.model.options.startMenuEntry},
        {FOCUS_DESKTOP_ICON, &g_state.model.options.desktopIcon},
    };
    for (auto& box : boxes) {
        SCOPED_TRACE(box.focus);
        while (CurrentFocusId() != box.focus) ShiftKey(VK_TAB);
        g_state.model.options.desktopIcon = g_state.model.options.startMenuEntry = g_state.model.options.runAtStartup =
            true;
        EXPECT_TRUE(Key(VK_SPACE));
        for (auto& other : boxes) EXPECT_EQ(*other.option, other.option != box.option) << other.focus;
    }
    // Enter on a focused Back goes back; elsewhere it is Next.
    ShowPage(PAGE_LICENSE);
    ShiftKey(VK_TAB);
    EXPECT_EQ(GetFocus(), g_state.ui.backButton);
    EXPECT_TRUE(Key(VK_RETURN));
    EXPECT_EQ(g_state.model.currentPage, PAGE_WELCOME);
    Key(VK_RETURN);
    EXPECT_EQ(g_state.model.currentPage, PAGE_LICENSE);
}

TEST_F(WizardWindow, ScopeLineNamesTheInstallationsScope) {
    // Rendering is exact, so the line's right end tells its text: in
    // English "all users" is the shorter one, in Polish the longer one.
    auto scopeLineEnd = [](bool perMachine, int language) {
        g_state.model.perMachine = perMachine;
        g_state.model.language = language;
        ShowPage(PAGE_OPTIONS);
        int end = 0;
        Frame f;
        for (int y = 197; y < 226; ++y)
            for (int x = 30; x < 770; ++x)
                if (f.At(x, y) != 0x121315u && x > end) end = x;
        return end;
    };
    for (int language : {LANGUAGE_ENGLISH, LANGUAGE_POLISH}) {
        SCOPED_TRACE(language);
        int all = scopeLineEnd(true, language), current = scopeLineEnd(false, language);
        EXPECT_GT(all, 30);
        EXPECT_GT(current, 30);
        if (language == LANGUAGE_ENGLISH) EXPECT_LT(all, current);
        else EXPECT_GT(all, current);
    }
}

// A folder typed in its short (8.3) spelling is taken in its long one, which
// the registration, the Path entry and every later comparison then use; a
// folder still to be made keeps its typed name under its parent's long one.
TEST_F(WizardWindow, ATypedShortFolderIsTakenInItsLongSpelling) {
    ScratchFolder dir(L"kavro-long-folder-name");
    const std::wstring longFolder = dir.Child(L"Long Installation Folder");
    ASSERT_TRUE(CreateDirectoryW(longFolder.c_str(), nullptr));
    wchar_t shortFolder[MAX_PATH];
    DWORD n = GetShortPathNameW(longFolder.c_str(), shortFolder, MAX_PATH);
    ASSERT_TRUE(n > 0 && n < MAX_PATH);
    ASSERT_NE(std::wstring(shortFolder), longFolder) << "the system made no short name";
    struct Case {
        const char* what;
        std::wstring typed, taken;
    } cases[] = {
        {"an existing folder", shortFolder, longFolder},
        {"a new folder inside it", std::wstring(shortFolder) + L"\\New Folder", longFolder + L"\\New Folder"},
    };
    ShowPage(PAGE_OPTIONS);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_state.model.installFolder[0] = 0;
        SetWindowTextW(g_state.ui.folderEdit, c.typed.c_str());
        // A refusal would show a box and wait for an answer.
        ASSERT_TRUE(AcceptTypedFolder(g_state.ui.mainWindow));
        EXPECT_EQ(std::wstring(g_state.model.installFolder), c.taken);
    }
}

TEST_F(WizardWindow, FinishStartsTheProductOnlyWhenAskedAndPerMachineThroughTheShell) {
    // Finish with the box unticked, then ticked per user and per machine.
    struct Case {
        const wchar_t* name;
        bool launch, perMachine;
    } cases[] = {{L"unticked", false, false}, {L"per-user", true, false}, {L"per-machine", true, true}};
    ScratchFolder dir(L"kavro-finish");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name, c.name + wcslen(c.name)));
        const std::wstring folder = dir.Child(c.name);
        const std::wstring product = folder + L"\\kavro.exe";
        CreateDirectoryW(folder.c_str(), nullptr);
        ASSERT_TRUE(CopyFileW((ProgramFolder() + L"\\wizard_fake_product.exe").c_str(), product.c_str(), FALSE));
        wcscpy(g_state.model.installFolder, folder.c_str());
        g_state.model.perMachine = c.perMachine;
        g_state.model.installSucceeded = true;
        g_state.model.options.launchAfterFinish = c.launch;
        ShowPage(PAGE_FINISHED);
        Command(ID_NEXT);
        EXPECT_FALSE(IsWindow(g_state.ui.mainWindow));

        std::vector<peek::Seen> started;
        auto productStarted = [&] {
            started.clear();
            for (const peek::Seen& p : peek::ProcessesWhoseCommandLineHolds(product))
                if (p.commandLine.find(L"explorer") == std::wstring::npos) started.push_back(p);
            return !started.empty();
        };
        if (!c.launch) {
            // Started, it would exist once ShellExecute returned.
            EXPECT_FALSE(productStarted()) << "started although the box was unticked";
        } else {
            ASSERT_TRUE(PumpUntil(productStarted, 30000));
            EXPECT_EQ(started.size(), 1u);
            if (c.perMachine) {
                // Through the shell's process, so that the product gets the
                // shell's token, not this elevated one (which Wine cannot show).
                EXPECT_NE(started[0].parentId, GetCurrentProcessId());
            } else {
                EXPECT_EQ(started[0].parentId, GetCurrentProcessId());
                EXPECT_EQ(started[0].currentFolder, folder + L"\\");
            }
            // Ended before the next case, which must find only its own.
            for (const peek::Seen& p : started) {
                HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, p.id);
                if (process) {
                    TerminateProcess(process, 0);
                    EXPECT_EQ(WaitForSingleObject(process, 30000), WAIT_OBJECT_0) << "the product still runs";
                    CloseHandle(process);
                }
            }
        }
        TearDown();
        SetUp();
    }
}

}  // namespace
