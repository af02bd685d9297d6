// The global system data: colours, brushes, fonts, metrics, DPI scale,
// flags, window classes and the late-bound wrappers' fallbacks.
#include "ui/foundation/RuzaSystemData.h"

#include "ui/foundation/RuzaDrawManager.h"
#include "ui/docking/RuzaDockManager.h"
#include "ui/docking/RuzaMiniFrameWnd.h"
#include "ui/toolbars/RuzaToolBar.h"

#include "afx/afx.h"
#include "tests/FontProbe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Checks the system data by changing the settings underneath it and comparing what it then holds.
// A test sets the screen, colours or metrics, and either builds a fresh CRuzaSystemData or has the
// global one read them again with UpdateSysColors or UpdateFonts. Brushes and drawing are judged
// by pixels in memory bitmaps, and notifications by small windows that count or record calls.
// TearDown restores the settings but does not make the global object read them again, so a test
// that leaves it changed has to refresh it.
class SystemDataTest : public ::testing::Test {
protected:
    void TearDown() override {
        TavResetSystemSettings();
        TavSetScreen(1920, 1080, 32, 96);
    }

    static LOGFONT LogFontOf(CFont& font) {
        LOGFONT lf{};
        font.GetLogFont(&lf);
        return lf;
    }

    // Reads the whole record first so that the menu font height is the one field that changes.
    // Existing data does not follow by itself: an object has to be built, or its fonts updated,
    // after this call.
    static void SetMenuFontHeight(int height) {
        NONCLIENTMETRICS ncm{};
        ncm.cbSize = sizeof(ncm);
        ASSERT_TRUE(SystemParametersInfo(SPI_GETNONCLIENTMETRICS, ncm.cbSize, &ncm, 0));
        ncm.lfMenuFont.lfHeight = height;
        ASSERT_TRUE(SystemParametersInfo(SPI_SETNONCLIENTMETRICS, ncm.cbSize, &ncm, 0));
    }

    // Paints an 8 by 8 area with the brush and returns one pixel, so x and y must lie between 0
    // and 7. The negative height makes the bitmap top-down, which puts row y at offset y * 8.
    static COLORREF PixelOfBrush(CBrush& brush, int x, int y) {
        CDC dc;
        dc.CreateCompatibleDC(NULL);
        CBitmap bitmap;
        DWORD* bits = nullptr;
        bitmap.Attach(CRuzaDrawManager::CreateBitmap32(CSize(8, -8), (void**)&bits));
        CBitmap* old = dc.SelectObject(&bitmap);
        dc.FillRect(CRect(0, 0, 8, 8), &brush);
        ::GdiFlush();
        // A 32-bit pixel holds red in bits 16 to 23 and blue in the lowest byte, the reverse of a
        // COLORREF. 0x00C08040 therefore has to become RGB(0xC0, 0x80, 0x40).
        const DWORD e = bits[y * 8 + x];
        // The bitmap must leave the DC before it is deleted at the end of the function.
        dc.SelectObject(old);
        return RGB((e >> 16) & 0xFF, (e >> 8) & 0xFF, e & 0xFF);
    }
};

TEST_F(SystemDataTest, DpiScaleAndImageScale) {
    struct Case {
        int dpi;
        double scale;
        int regularHeight;  // from the 9 pt menu font at that resolution
    };
    // The heights come out one pixel below the 9 pt size: at 144 dpi, 9 * 144 / 72 is 18 and the
    // regular font is 17 high. The row for 100 dpi shows that the font follows the resolution
    // while the scale stays at 1.0.
    const Case cases[] = {{96, 1.0, -11}, {100, 1.0, -12}, {120, 1.25, -14}, {144, 1.5, -17}, {192, 2.0, -23}};
    for (const Case& c : cases) {
        TavSetScreen(0, 0, 0, c.dpi);
        // A fresh object reads the resolution just set, and the global one stays out of it.
        CRuzaSystemData data;
        EXPECT_DOUBLE_EQ(data.dpiScale, c.scale) << c.dpi;
        EXPECT_DOUBLE_EQ(data.GetImageScale(), c.scale) << c.dpi;
        // With scaling switched off the image scale is 1.0 whatever the resolution.
        data.imageScaling = FALSE;
        EXPECT_DOUBLE_EQ(data.GetImageScale(), 1.0) << c.dpi;
        EXPECT_EQ(LogFontOf(data.fontRegular).lfHeight, c.regularHeight) << c.dpi;
        EXPECT_GT(data.textHeight, 0);
    }
}

TEST_F(SystemDataTest, FontsDeriveFromTheMenuFont) {
    struct Case {
        int menu, regular, small, large, medium;
    };
    // A negative height is a character height and a positive one a cell height. The derived fonts
    // keep the sign of the menu font, so 16 and -16 give the same sizes with opposite signs.
    const Case cases[] = {{-12, -11, -8, -19, -13}, {-16, -15, -10, -25, -18}, {16, 15, 10, 25, 18}};
    for (const Case& c : cases) {
        SetMenuFontHeight(c.menu);
        CRuzaSystemData data;
        EXPECT_EQ(LogFontOf(data.fontRegular).lfHeight, c.regular) << c.menu;
        EXPECT_EQ(LogFontOf(data.fontSmall).lfHeight, c.small) << c.menu;
        EXPECT_EQ(LogFontOf(data.fontLarge).lfHeight, c.large) << c.menu;
        EXPECT_EQ(LogFontOf(data.fontMedium).lfHeight, c.medium) << c.menu;
    }
    // The record is really read: weight, face and quality follow the rules.
    const LOGFONT regular = LogFontOf(GetGlobalData().fontRegular);
    EXPECT_EQ(regular.lfWeight, FW_NORMAL);
    EXPECT_STREQ(regular.lfFaceName, L"Segoe UI");
    EXPECT_EQ(regular.lfQuality, CLEARTYPE_QUALITY);
    EXPECT_EQ(LogFontOf(GetGlobalData().fontBold).lfWeight, FW_BOLD);
    EXPECT_TRUE(LogFontOf(GetGlobalData().fontUnderline).lfUnderline);
    const LOGFONT marlett = LogFontOf(GetGlobalData().fontMarlett);
    EXPECT_STREQ(marlett.lfFaceName, L"Marlett");
    EXPECT_EQ(marlett.lfCharSet, SYMBOL_CHARSET);
    // The symbol font is sized by the menu check mark and not by the menu font, so it does not
    // follow the cases above.
    EXPECT_EQ(marlett.lfHeight, GetSystemMetrics(SM_CYMENUCHECK) - 1);
    const LOGFONT vertical = LogFontOf(GetGlobalData().fontVertical);
    // Escapement counts tenths of a degree counterclockwise: 2700 makes the text run downwards and
    // 900 makes the caption run upwards.
    EXPECT_EQ(vertical.lfEscapement, 2700);
    EXPECT_EQ(LogFontOf(GetGlobalData().fontVerticalCaption).lfEscapement, 900);
    EXPECT_STREQ(vertical.lfFaceName, L"Arial");
}

TEST_F(SystemDataTest, NonClientMetricsUseTheRecordsRealSize) {
    NONCLIENTMETRICS ncm{};
    ASSERT_TRUE(GetGlobalData().GetNonClientMetrics(ncm));
    EXPECT_EQ(ncm.cbSize, sizeof(NONCLIENTMETRICS));
    // This is 9 pt at 96 dpi: 9 * 96 / 72 is 12, negative because it is a character height.
    EXPECT_EQ(ncm.lfMenuFont.lfHeight, -12);
}

TEST_F(SystemDataTest, ColourTableBrushesAndGetColor) {
    const INT indexes[] = {COLOR_BTNFACE, COLOR_BTNHIGHLIGHT, COLOR_WINDOWTEXT, COLOR_HOTLIGHT};
    const COLORREF colors[] = {RGB(0xC0, 0xC0, 0xC0), RGB(0xFF, 0xFF, 0xFF), RGB(0, 0, 0), RGB(1, 2, 3)};
    TavSetSysColors(4, indexes, colors);
    CRuzaSystemData& data = GetGlobalData();
    // The global object keeps cached colours, so it has to read the table again before the new
    // values show.
    data.UpdateSysColors();
    EXPECT_EQ(data.colorBarFace, RGB(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(data.colorHotLight, RGB(1, 2, 3));
    EXPECT_EQ(data.colorHotLightHover, RGB(0, 0, 255));
    EXPECT_EQ(data.colorPromptText, CRuzaDrawManager::MakeLighter(RGB(0, 0, 0), 0.45));
    // The light brush lies halfway between face and highlight: (0xC0 + 0xFF) / 2 is 223 when
    // rounded down, which is 0xDF.
    EXPECT_EQ(PixelOfBrush(data.brushLight, 3, 3), RGB(0xDF, 0xDF, 0xDF));
    EXPECT_EQ(PixelOfBrush(data.brushBarFace, 0, 0), RGB(0xC0, 0xC0, 0xC0));

    // A visual manager's bar face does not change the cached button face.
    data.colorBarFace = RGB(10, 20, 30);
    EXPECT_EQ(data.GetColor(COLOR_BTNFACE), RGB(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(data.GetColor(COLOR_SCROLLBAR), GetSysColor(COLOR_SCROLLBAR));
    // Reads the colours again so that the bar face set by hand does not stay in the global object
    // for later tests.
    data.UpdateSysColors();
}

TEST_F(SystemDataTest, LightBrushIsACheckerAtEightBits) {
    TavSetScreen(0, 0, 8, 0);
    CRuzaSystemData data;
    EXPECT_EQ(data.bitsPerPixel, 8);
    // At this depth the prompt text is the plain gray text colour and not a lightened window text.
    EXPECT_EQ(data.colorPromptText, data.colorGrayText);
    const COLORREF a = PixelOfBrush(data.brushLight, 0, 0), b = PixelOfBrush(data.brushLight, 1, 0);
    EXPECT_NE(a, b);
    // Either colour may come first, since the phase of the pattern does not matter. The next check
    // needs the pixel one row down to equal its neighbour to the right, which tells a checker from
    // vertical stripes.
    EXPECT_TRUE((a == data.colorButtonFace && b == GetSysColor(COLOR_BTNHIGHLIGHT)) ||
                (b == data.colorButtonFace && a == GetSysColor(COLOR_BTNHIGHLIGHT)));
    EXPECT_EQ(PixelOfBrush(data.brushLight, 0, 1), b);
}

TEST_F(SystemDataTest, HighContrastFlagsAreClearedAtConstructionAndSetAgainByTheColourRead) {
    TavSetHighContrast(TRUE);
    const INT indexes[] = {COLOR_BTNFACE, COLOR_3DLIGHT};
    const COLORREF colors[] = {RGB(0, 0, 0), RGB(255, 255, 255)};
    // A black button face together with a white light edge is what the second read below takes for
    // the black scheme.
    TavSetSysColors(2, indexes, colors);
    CRuzaSystemData data;
    // The colours read while constructing keep the high-contrast choice; the flags do not.
    EXPECT_FALSE(data.isBlackHighContrast);
    EXPECT_FALSE(data.isWhiteHighContrast);
    EXPECT_FALSE(data.IsHighContrast());
    // Both hot-light colours fall back to the window text, which shows that high contrast was in
    // force while the colours were read.
    EXPECT_EQ(data.colorHotLight, data.colorWindowText);
    EXPECT_EQ(data.colorHotLightHover, data.colorWindowText);
    data.UpdateSysColors();
    EXPECT_TRUE(data.isBlackHighContrast);
    EXPECT_FALSE(data.isWhiteHighContrast);
    EXPECT_TRUE(data.IsHighContrast());
}

TEST_F(SystemDataTest, VersionFlagsAndDefaults) {
    CRuzaSystemData& data = GetGlobalData();
    EXPECT_TRUE(data.isWindows7OrLater);
    EXPECT_FALSE(data.isWindows8OrLater);
    EXPECT_FALSE(data.isWindows9x || data.isWindowsNT4);
    EXPECT_TRUE(data.alphaBlendSupported);
    EXPECT_TRUE(data.windowShadowsEnabled);
    EXPECT_TRUE(data.accessibilitySupport);
    EXPECT_EQ(data.smallIconSize, CSize(16, 16));
    EXPECT_NE(data.iconApplication, nullptr);
    EXPECT_EQ(data.maxTooltipWidth, -1);
    RECT work{};
    SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    EXPECT_TRUE(EqualRect(&data.desktopRect, &work));
    // The version holds the major number in its high word and the minor one in its low word.
    EXPECT_EQ(data.GetComCtlVersion(), 0x00060000u) << "the common controls answer 6.0";
    EXPECT_EQ(data.GetRebarBandInfoSize(), 80u);
    EXPECT_NE(data.GetHandCursor(), nullptr);
}

TEST_F(SystemDataTest, UnboundServicesAnswerTheirFallbacks) {
    CRuzaSystemData& data = GetGlobalData();
    EXPECT_FALSE(data.DwmIsCompositionEnabled());
    EXPECT_EQ(data.DwmDefWindowProc(NULL, WM_NCHITTEST, 0, 0), (LRESULT)-1);
    MARGINS margins{1, 1, 1, 1};
    EXPECT_FALSE(data.DwmExtendFrameIntoClientArea(NULL, &margins));
    EXPECT_FALSE(data.EnableNCRendering(NULL, TRUE));
    // The theme handle is a dummy but not null, so a missing handle cannot be the reason for the
    // empty answer.
    EXPECT_EQ(data.GetThemeBitmap((HTHEME)1, 1, 1, TMT_DIBDATA, 0), nullptr);
    EXPECT_FALSE(data.HasBufferedPaint());
    EXPECT_EQ(data.BeginBufferedPaint(NULL, NULL, BPBF_TOPDOWNDIB, NULL, NULL), nullptr);
    EXPECT_FALSE(data.ChangeWindowMessageFilter(WM_USER, 1));
    EXPECT_TRUE(data.HasLayeredWindows());
    // Without a taskbar list every taskbar call fails cleanly.
    EXPECT_EQ(data.GetTaskbarList(), nullptr);
    EXPECT_FALSE(data.TaskbarRegisterTab(NULL, NULL));
    EXPECT_FALSE(data.TaskbarSetTabProperties(NULL, 0));

    CDC dc;
    dc.CreateCompatibleDC(NULL);
    CBitmap bitmap;
    bitmap.Attach(CRuzaDrawManager::CreateBitmap32(CSize(40, 20), NULL));
    CBitmap* old = dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, 40, 20, RGB(255, 255, 255));
    dc.SetTextColor(RGB(0, 0, 0));
    dc.SetBkMode(TRANSPARENT);
    // FALSE says that the text was not drawn through the glass path, not that nothing was drawn.
    // The pixel search that follows looks for the plain drawing done instead.
    EXPECT_FALSE(data.DrawTextOnGlass((HTHEME)1, &dc, 0, 0, L"Ab", CRect(0, 0, 40, 20), DT_SINGLELINE, 0, 0));
    BOOL drawn = FALSE;
    for (int y = 0; y < 20 && !drawn; ++y)
        for (int x = 0; x < 40 && !drawn; ++x) drawn = dc.GetPixel(x, y) != RGB(255, 255, 255);
    EXPECT_TRUE(drawn) << "the fallback draws the text";
    // White again, so that leftover text pixels cannot pass for the icon.
    dc.FillSolidRect(0, 0, 40, 20, RGB(255, 255, 255));
    EXPECT_FALSE(data.DrawIconOnGlass((HTHEME)1, &dc, LoadIcon(NULL, IDI_ERROR), CRect(0, 0, 16, 16)));
    EXPECT_NE(dc.GetPixel(8, 2), RGB(255, 255, 255)) << "the fallback draws the icon";
    dc.SelectObject(old);
    data.UpdateTaskbarAutoHideEdges();
    EXPECT_EQ(data.taskbarAutoHideEdges, 0u) << "no auto-hide task bar here";
}

TEST_F(SystemDataTest, RegisterWindowClassOnceAndUseIt) {
    CRuzaSystemData& data = GetGlobalData();
    const CString first = data.RegisterWindowClass(L"RuzaToolBar");
    // The second request must return the same name and not fail because the class already exists.
    const CString second = data.RegisterWindowClass(L"RuzaToolBar");
    EXPECT_EQ(first, second);
    // Twelve characters are the eleven of the prefix and the colon after it.
    EXPECT_EQ(first.Left(12), CString(L"RuzaToolBar:"));
    WNDCLASS wc{};
    // The class is looked up under the application's instance, or under the executable's module
    // when there is none. The later lookups take the handle from wc.
    ASSERT_TRUE(GetClassInfo(AfxGetInstanceHandle() ? AfxGetInstanceHandle() : GetModuleHandle(NULL), first, &wc));
    EXPECT_EQ(wc.style, (UINT)CS_DBLCLKS);
    // A class background may be a system colour index plus one in place of a real brush.
    EXPECT_EQ(wc.hbrBackground, (HBRUSH)(COLOR_BTNFACE + 1));
    HWND hwnd = CreateWindowEx(0, first, L"", WS_POPUP, 0, 0, 10, 10, NULL, NULL, NULL, NULL);
    EXPECT_NE(hwnd, nullptr);
    DestroyWindow(hwnd);

    // Each prefix keeps its own name, asked in turn more often than names
    // are kept; a class unregistered meanwhile is registered again.
    const LPCTSTR prefixes[] = {L"RuzaNameA", L"RuzaNameB", L"RuzaNameC", L"RuzaNameD", L"RuzaNameE", L"RuzaNameF"};
    // Three rounds make every prefix come back after the other five have been asked for, so a name
    // that was dropped in between has to be built again and still match.
    for (int round = 0; round < 3; ++round) {
        for (LPCTSTR prefix : prefixes) {
            const CString name = data.RegisterWindowClass(prefix);
            EXPECT_EQ(name.Left((int)wcslen(prefix) + 1), CString(prefix) + L":") << round;
            EXPECT_TRUE(GetClassInfo(wc.hInstance, name, &wc)) << round;
        }
    }
    const CString named = data.RegisterWindowClass(L"RuzaNameA");
    ASSERT_TRUE(UnregisterClass(named, wc.hInstance));
    // The name has to stay the same although the class behind it was gone. Returning a remembered
    // name is not enough, so the lookup after this checks that the class exists again.
    EXPECT_EQ(named, data.RegisterWindowClass(L"RuzaNameA"));
    EXPECT_TRUE(GetClassInfo(wc.hInstance, named, &wc)) << "registered again";

    // Under another instance the same prefix is another class, and back
    // under the first the first name comes again.
    AFX_MODULE_STATE* module = AfxGetModuleState();
    const HINSTANCE savedInstance = module->m_hCurrentInstanceHandle;
    // A made-up instance value that loads no module. It is chosen to be easy to find in the class
    // name, where it appears in hexadecimal as 7350000.
    const HINSTANCE otherInstance = (HINSTANCE)(UINT_PTR)0x7350000;
    module->m_hCurrentInstanceHandle = otherInstance;
    const CString other = data.RegisterWindowClass(L"RuzaNameA");
    // Put back straight after the one call, because later registrations take their instance from
    // the module state.
    module->m_hCurrentInstanceHandle = savedInstance;
    EXPECT_NE(other, named);
    EXPECT_NE(other.Find(L":7350000:"), -1) << other.GetString();
    WNDCLASS otherClass{};
    EXPECT_TRUE(GetClassInfo(otherInstance, other, &otherClass));
    EXPECT_EQ(named, data.RegisterWindowClass(L"RuzaNameA"));
    // A class is unregistered under the instance it was registered with, so this needs
    // otherInstance and not wc.hInstance.
    UnregisterClass(other, otherInstance);
}

// A parent that erases its background and records the DC's clip box.
class CEraseParent : public CWnd {
public:
    CRect clipSeen;
    int erases = 0;

protected:
    // Fills far more than the child covers, so whatever stays unpainted was held back by the clip.
    // The clip box is recorded in the parent's own coordinates.
    afx_msg BOOL OnEraseBkgnd(CDC* dc) {
        ++erases;
        dc->GetClipBox(&clipSeen);
        dc->FillSolidRect(0, 0, 200, 200, RGB(0, 128, 0));
        return TRUE;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CEraseParent, CWnd)
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

TEST_F(SystemDataTest, DrawParentBackgroundKeepsTheCallersClip) {
    CEraseParent parent;
    ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), L"", WS_POPUP, CRect(0, 0, 200, 200), NULL, 0));
    CWnd child;
    ASSERT_TRUE(child.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(30, 40, 80, 90), &parent, 1));

    CDC dc;
    dc.CreateCompatibleDC(NULL);
    CBitmap bitmap;
    DWORD* bits = nullptr;
    bitmap.Attach(CRuzaDrawManager::CreateBitmap32(CSize(50, -50), (void**)&bits));
    CBitmap* old = dc.SelectObject(&bitmap);
    // The caller's clip and the one passed in overlap only partly. That makes it possible to tell
    // whether the call replaces the clip, intersects it or forgets to restore it.
    dc.IntersectClipRect(5, 5, 20, 20);
    CRect before;
    dc.GetClipBox(&before);

    CRect clip(0, 0, 10, 10);
    EXPECT_TRUE(GetGlobalData().DrawParentBackground(&child, &dc, &clip));
    EXPECT_EQ(parent.erases, 1);
    // The child sits at (30, 40) in its parent, so the clip (0, 0, 10, 10) becomes (30, 40, 40,
    // 50).
    EXPECT_EQ(parent.clipSeen, CRect(30, 40, 40, 50)) << "the clip, in the parent's coordinates";
    CRect after;
    dc.GetClipBox(&after);
    EXPECT_EQ(after, before);
    // Drawing in the parent's coordinates needs a shifted origin, and the caller must get the old
    // one back.
    EXPECT_EQ(dc.GetWindowOrg(), CPoint(0, 0));
    ::GdiFlush();
    // Pixel (2, 2) lies inside the given clip but outside the caller's, so painting it shows that
    // the caller's clip was set aside during the call. The mask drops the unused top byte.
    EXPECT_EQ(bits[2 * 50 + 2] & 0xFFFFFF, 0x008000u) << "the parent drew in the given clip";
    // Pixel (12, 12) is the opposite case: inside the caller's clip, outside the given one, and it
    // must stay untouched.
    EXPECT_EQ(bits[12 * 50 + 12] & 0xFFFFFF, 0u) << "and only there";

    EXPECT_FALSE(GetGlobalData().DrawParentBackground(NULL, &dc, NULL));
    EXPECT_FALSE(GetGlobalData().DrawParentBackground(&parent, &dc, NULL)) << "no parent, nothing drawn";
    dc.SelectObject(old);
    parent.DestroyWindow();
}

class CFontCountingToolBar : public CRuzaToolBar {
public:
    int fontChanges = 0;
    void OnGlobalFontsChanged() override { ++fontChanges; }
};

TEST_F(SystemDataTest, ChangesReachToolbarsAndDockingMarkers) {
    CFontCountingToolBar toolbar;
    ASSERT_TRUE(toolbar.CreateEx(0, AfxRegisterWndClass(0), L"", WS_POPUP, CRect(0, 0, 50, 20), NULL, 0));
    CRuzaSystemData& data = GetGlobalData();
    // Counted from here, so any call made while the toolbar was being created does not matter.
    const int before = toolbar.fontChanges;
    data.UpdateFonts();
    EXPECT_EQ(toolbar.fontChanges, before + 1);
    toolbar.DestroyWindow();
    data.UpdateFonts();
    EXPECT_EQ(toolbar.fontChanges, before + 1) << "a toolbar without its window is left alone";

    // The flag is static and may still be set from earlier work; clearing it first ties the TRUE
    // below to this colour update.
    CRuzaDockManager::m_bSDParamsModified = FALSE;
    GetGlobalData().UpdateSysColors();
    EXPECT_TRUE(CRuzaDockManager::m_bSDParamsModified);
}

// A window that keeps the font it is given, as controls do.
LRESULT CALLBACK FontKeepingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // The window keeps the bare handle and no copy, so it depends on that font staying alive or
    // being replaced by another WM_SETFONT.
    if (msg == WM_SETFONT) {
        ::SetWindowLongPtr(hwnd, GWLP_USERDATA, (LONG_PTR)wParam);
        return 0;
    }
    if (msg == WM_GETFONT) return ::GetWindowLongPtr(hwnd, GWLP_USERDATA);
    return ::DefWindowProc(hwnd, msg, wParam, lParam);
}

// Fonts made again keep drawing in every window given them: an unchanged
// font keeps its handle, a changed one reaches the window (and its child)
// before the old handle goes.
TEST_F(SystemDataTest, WindowsKeepDrawingInTheFontsTheyWereGiven) {
    WNDCLASS wc{};
    wc.lpfnWndProc = FontKeepingProc;
    wc.lpszClassName = L"FontKeepingWindow";
    ::RegisterClass(&wc);
    HWND top = ::CreateWindow(L"FontKeepingWindow", L"", WS_POPUP, 0, 0, 50, 20, NULL, NULL, NULL, NULL);
    HWND child = ::CreateWindow(L"FontKeepingWindow", L"", WS_CHILD, 0, 0, 50, 20, top, NULL, NULL, NULL);
    ASSERT_NE(child, nullptr);
    CRuzaSystemData& data = GetGlobalData();
    // Brings the fonts in line with the current settings before they are handed out, since an
    // earlier test may have left others in the global object.
    data.UpdateFonts();
    ::SendMessage(top, WM_SETFONT, (WPARAM)data.fontRegular.GetSafeHandle(), FALSE);
    ::SendMessage(child, WM_SETFONT, (WPARAM)data.fontBold.GetSafeHandle(), FALSE);

    struct Step {
        const char* name;
        int menuHeight;  // 0: the metrics stay
    };
    for (const Step& step : {Step{"unchanged", 0}, Step{"larger menu font", -16}}) {
        if (step.menuHeight != 0) SetMenuFontHeight(step.menuHeight);
        data.UpdateFonts();
        LOGFONT regular = LogFontOf(data.fontRegular), bold = LogFontOf(data.fontBold);
        // The twins are new fonts made from the same descriptions. If a window held a deleted
        // handle, text drawn with it would not be expected to match its twin, which comparing
        // handles alone would not show.
        CFont regularTwin, boldTwin;
        regularTwin.CreateFontIndirect(&regular);
        boldTwin.CreateFontIndirect(&bold);
        const HGDIOBJ topFont = (HGDIOBJ)::SendMessage(top, WM_GETFONT, 0, 0);
        const HGDIOBJ childFont = (HGDIOBJ)::SendMessage(child, WM_GETFONT, 0, 0);
        EXPECT_EQ(topFont, data.fontRegular.GetSafeHandle()) << step.name;
        EXPECT_EQ(childFont, data.fontBold.GetSafeHandle()) << step.name;
        using fontprobe::TextPixels;
        EXPECT_TRUE(TextPixels(topFont) == TextPixels(regularTwin.GetSafeHandle())) << step.name;
        EXPECT_TRUE(TextPixels(childFont) == TextPixels(boldTwin.GetSafeHandle())) << step.name;
    }
    ::DestroyWindow(top);
    // The global object has to read the fonts again after the reset, or the larger ones would
    // remain for later tests.
    TavResetSystemSettings();
    data.UpdateFonts();
}

TEST_F(SystemDataTest, OwnerFrameIsTheFirstFrameAbove) {
    // Frame windows delete themselves when their window is destroyed, so the frame is made with
    // new and ended by DestroyWindow, without a delete.
    CFrameWnd* frame = new CFrameWnd;
    ASSERT_TRUE(frame->Create(NULL, L"frame"));
    CWnd view;
    ASSERT_TRUE(view.Create(AfxRegisterWndClass(0), L"", WS_CHILD, CRect(0, 0, 10, 10), frame, 1));
    CWnd inner;
    ASSERT_TRUE(inner.Create(AfxRegisterWndClass(0), L"", WS_CHILD, CRect(0, 0, 5, 5), &view, 2));
    // The direct parent of inner is a plain window, so the search has to go up a second level to
    // find the frame.
    EXPECT_EQ(GetOwnerFrameWnd(&inner), frame);
    EXPECT_EQ(GetOwnerFrameWnd(&view), frame);
    EXPECT_EQ(GetOwnerFrameWnd(frame), nullptr) << "never the window itself";
    EXPECT_EQ(GetOwnerFrameWnd(NULL), nullptr);

    // A bar floating in a mini frame belongs to the frame that owns it.
    auto* mini = new CRuzaMiniFrameWnd;  // deletes itself with its window
    ASSERT_TRUE(mini->CreateEx(0, AfxRegisterWndClass(0), L"", WS_POPUP, CRect(0, 0, 30, 30), NULL, 0));
    mini->m_hWndOwner = frame->GetSafeHwnd();
    CWnd floating;
    ASSERT_TRUE(floating.Create(AfxRegisterWndClass(0), L"", WS_CHILD, CRect(0, 0, 5, 5), mini, 3));
    EXPECT_EQ(GetOwnerFrameWnd(&floating), frame);
    mini->m_hWndOwner = NULL;
    // Without an owner the answer is null: the mini frame itself is not offered as the owner
    // frame.
    EXPECT_EQ(GetOwnerFrameWnd(&floating), nullptr);
    // The mini frame goes first, together with the floating child window; the main frame then
    // takes view and inner with it.
    mini->DestroyWindow();
    frame->DestroyWindow();
}

}  // namespace

namespace {
int bufferedBeginCalls = 0;
// Returns no buffer but counts the call, so the test can tell a null passed on from this function
// from a null given because nothing was bound.
HPAINTBUFFER WINAPI SysDataFakeBeginBufferedPaint(HDC, const RECT*, BP_BUFFERFORMAT, BP_PAINTPARAMS*, HDC* paintDC) {
    ++bufferedBeginCalls;
    if (paintDC) *paintDC = NULL;
    return NULL;
}
HRESULT WINAPI SysDataFakeEndBufferedPaint(HPAINTBUFFER, BOOL) { return S_OK; }
}  // namespace

// Buffered painting needs only its begin and end: the alpha step is skipped
// when it is missing.
TEST_F(SystemDataTest, BufferedPaintingNeedsOnlyItsBeginAndEnd) {
    // The two exports are in place before the fresh object is built, so it can find them. No alpha
    // export is added.
    TavRegisterExport(TAV_THEME_MODULE, "BeginBufferedPaint", (void*)&SysDataFakeBeginBufferedPaint);
    TavRegisterExport(TAV_THEME_MODULE, "EndBufferedPaint", (void*)&SysDataFakeEndBufferedPaint);
    {
        CRuzaSystemData data;
        EXPECT_TRUE(data.HasBufferedPaint());
        HDC buffered = NULL;
        bufferedBeginCalls = 0;
        EXPECT_EQ(data.BeginBufferedPaint(NULL, NULL, BPBF_TOPDOWNDIB, NULL, &buffered), nullptr);
        EXPECT_EQ(bufferedBeginCalls, 1);
        // The missing alpha step reports FALSE by itself and does not make HasBufferedPaint deny
        // the pair that is present.
        EXPECT_FALSE(data.BufferedPaintSetAlpha(NULL, NULL, 255));
    }
    TavRegisterExport(TAV_THEME_MODULE, "BeginBufferedPaint", nullptr);
    TavRegisterExport(TAV_THEME_MODULE, "EndBufferedPaint", nullptr);
}
