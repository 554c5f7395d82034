// The one process-wide record of the wizard, owned by the UI thread.
// Workers read the fields the page flow keeps still while they run and
// report only by posting MSG_INSTALL_FINISHED / MSG_PREVIOUS_REMOVED.
#pragma once

#include <windows.h>
#include <gdiplus.h>

#include "app/ids.h"
#include "app/palette.h"
#include "app/text.h"

// What the wizard has asked and found: the page flow's own record, and all
// that the workers read.
struct WizardModel {
    WizardPage currentPage = PAGE_LANGUAGE;
    FocusId focusId = FOCUS_NEXT;
    int language = 0;  // Language: 0 English, 1 Polish
    bool upgradeMode = false;
    bool perMachine = false;
    bool busy = false;
    bool previousRemovalFailed = false;
    bool installSucceeded = false;
    // What the removal of the previous version left in previousLocation:
    // files it did not install, and whether that installation had made the
    // folder (an installation there takes the folder over as its own).
    bool previousFilesKept = false;
    bool previousFolderCreated = false;
    // The registered location is no folder to install into (refused, not a
    // readable folder, an odd value, or unreachable with its drive): only
    // the registration goes, and the installation goes to the default folder.
    bool previousRegistrationOnly = false;
    bool previousUnreachable = false;
    bool previousNotInstalled = false;  // the registered folder holds no installation of ours
    wchar_t previousLocation[PATH_CAPACITY] = {};
    wchar_t installFolder[PATH_CAPACITY] = {};
    // One line on the Finished page; room for a text that names a folder.
    wchar_t resultText[512] = {};
    InstallOptions options;
};

// The window, its controls, their GDI objects and the painting's state.
struct WizardWindows {
    HINSTANCE instance = nullptr;
    HWND mainWindow = nullptr;
    ULONG_PTR gdiplusToken = 0;
    HWND nextButton = nullptr;
    HWND backButton = nullptr;
    HWND licenseEdit = nullptr;
    HWND folderEdit = nullptr;
    HWND languageList = nullptr;
    HFONT controlFont = nullptr;
    HFONT licenseFont = nullptr;
    HFONT buttonFont = nullptr;
    HBRUSH panelBrush = nullptr;
    HBRUSH fieldBrush = nullptr;
    Gdiplus::GpBitmap* logoBitmap = nullptr;  // made when first drawn (LogoBitmap)
    bool logoTried = false;
    bool comTried = false;   // the UI thread joined a COM apartment when first needed
    bool comJoined = false;  // and that call succeeded, so it is left at the end
    bool appActive = true;
    bool inSizeMove = false;
    double animationPhase = 0.0;
    Palette palette = DarkPalette();
};

// What the pointer is over or pressing.
struct PointerState {
    TitleButton titleHover = TITLE_NONE;
    TitleButton titlePressed = TITLE_NONE;
    OptionRow hoveredOptionRow = ROW_NONE;
    HWND hoveredNavButton = nullptr;
    bool browseHover = false;
    bool browsePressed = false;
    bool mouseTracked = false;
};

// The embedded font and pictures.
struct BrandAssets {
    void* fontData = nullptr;
    Gdiplus::GpFontCollection* fontCollection = nullptr;
    Gdiplus::GpFontFamily* fontFamily = nullptr;
    Gdiplus::GpImage* wordmarkImage = nullptr;  // decoded on first use (WordmarkImage)
    bool wordmarkTried = false;
};

struct InstallerState {
    WizardModel model;
    WizardWindows ui;
    PointerState pointer;
    BrandAssets brand;
};

extern InstallerState g_state;
