// The Office 2007 look painting the non-client area of the layer's frames
// and dialogs through real messages (WM_NCACTIVATE, WM_ACTIVATEAPP,
// WM_NCPAINT): the activation it records, window regions on the region and
// on hit tests, the caption in two text colours, caption buttons by state
// and scale, borders and the status bar continued into the bottom border.
// Renderers and strips are swapped for solid tag colours so that each probe
// names the picture it expects.
#include "LookDraw.h"
#include "ui/ribbon/RuzaRibbonBar.h"
#include "ui/ribbon/RuzaRibbonButton.h"
#include "ui/ribbon/RuzaRibbonCategory.h"
#include "ui/ribbon/RuzaRibbonPanel.h"

#include "afx/docview.h"
#include "afx/mdi.h"
#include "ui/controls/RuzaDialog.h"
#include "ui/controls/RuzaStatusBar.h"
#include "ui/docking/RuzaCaptionButton.h"
#include "ui/foundation/RuzaGlobalUtils.h"
#include "ui/frames/RuzaFrameImpl.h"
#include "ui/frames/RuzaFrameWnd.h"
#include "ui/frames/RuzaMDIChildWnd.h"
#include "ui/frames/RuzaMDIFrameWnd.h"
#include "ui/panes/RuzaCaptionBar.h"
#include "ui/foundation/RuzaDCStateScope.h"
#include "core/module.h"
#include "user/dwmapi.h"
#include "user/sysparams.h"
#include "user/user.h"

#include <algorithm>
#include <memory>
#include <set>
#include "tests/ui/frames/FrameTestPeer.h"

namespace {

using looksdraw::LookDrawTest;
using looksdraw::LookProbe;
using looksdraw::MakeSolidRenderer;
using looksdraw::MakeSolidStrip;
using looksdraw::MakeTwoColourStrip;
using looksdraw::Member;

constexpr COLORREF kFrameDrawSentinel = RGB(1, 2, 3);
constexpr COLORREF kFrameDrawBorderActive = RGB(200, 0, 0);
constexpr COLORREF kFrameDrawBorderInactive = RGB(100, 0, 0);
constexpr COLORREF kFrameDrawMdiActive = RGB(0, 200, 0);
constexpr COLORREF kFrameDrawMdiInactive = RGB(0, 100, 0);
constexpr COLORREF kFrameDrawDialogActive = RGB(0, 0, 200);
constexpr COLORREF kFrameDrawDialogInactive = RGB(0, 0, 100);
constexpr COLORREF kFrameDrawStatusActive = RGB(250, 250, 0);
constexpr COLORREF kFrameDrawStatusInactive = RGB(120, 120, 0);
constexpr COLORREF kFrameDrawStatusExt = RGB(0, 250, 250);
constexpr COLORREF kFrameDrawStatusExtInactive = RGB(0, 120, 120);
constexpr COLORREF kFrameDrawCaption[6] = {RGB(90, 0, 0), RGB(90, 0, 90), RGB(0, 90, 0),
                                           RGB(0, 90, 90), RGB(0, 0, 90), RGB(90, 90, 0)};
constexpr COLORREF kFrameDrawTitle = RGB(255, 0, 255);
constexpr COLORREF kFrameDrawDocument = RGB(0, 128, 255);
constexpr COLORREF kFrameDrawInactiveTitle = RGB(128, 0, 128);
constexpr COLORREF kFrameDrawInactiveDocument = RGB(0, 64, 128);

// A frame of the layer that counts its WM_NCPAINT messages.
class CFrameDrawProbe : public CRuzaFrameWnd {
public:
    int ncPaints = 0;
    static int& Flags(CWnd& wnd) { return static_cast<CFrameDrawProbe&>(wnd).m_nFlags; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_NCPAINT) ++ncPaints;
        return CRuzaFrameWnd::WindowProc(message, wParam, lParam);
    }
};

// A pixel of a window in window coordinates, counted from the window's
// left edge on screen whatever the window's layout.
COLORREF FrameDrawPixel(CWnd* wnd, int x, int y) {
    CWindowDC dc(wnd);
    dc.SetLayout(0);
    return dc.GetPixel(x, y);
}

// The leftmost and rightmost x of the colour along the caption's rows.
struct FrameDrawSpan {
    int first = INT_MAX;
    int last = -1;
    bool Found() const { return last >= 0; }
};
FrameDrawSpan FrameDrawFind(CWnd* wnd, const CRect& area, COLORREF clr) {
    CWindowDC dc(wnd);
    dc.SetLayout(0);
    FrameDrawSpan span;
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            if (dc.GetPixel(x, y) == clr) {
                span.first = std::min(span.first, x);
                span.last = std::max(span.last, x);
            }
        }
    }
    return span;
}

HRESULT WINAPI FrameDrawCompositionOn(BOOL* enabled) {
    *enabled = TRUE;
    return S_OK;
}

class FrameDrawTest : public LookDrawTest {
protected:
    void SetUp() override {
        LookDrawTest::SetUp();
        Load(0);
        // Tag colours for the pictures the frame painting picks.
        MakeSolidRenderer(Member<CRuzaControlRenderer>(look, "MAINWND/CAPTION/APP_BORDER"),
                          std::vector<COLORREF>(std::begin(kFrameDrawCaption), std::end(kFrameDrawCaption)));
        MakeSolidRenderer(Member<CRuzaControlRenderer>(look, "MAINWND/BORDER"),
                          {kFrameDrawBorderActive, kFrameDrawBorderInactive});
        MakeSolidRenderer(Member<CRuzaControlRenderer>(look, "MAINWND/BORDER_MDICHILD"),
                          {kFrameDrawMdiActive, kFrameDrawMdiInactive});
        MakeSolidRenderer(Member<CRuzaControlRenderer>(look, "MAINWND/BORDER_DIALOG"),
                          {kFrameDrawDialogActive, kFrameDrawDialogInactive});
        MakeSolidRenderer(Member<CRuzaControlRenderer>(look, "BARS/STATUSBAR/BACK"),
                          {kFrameDrawStatusActive, kFrameDrawStatusInactive});
        MakeSolidRenderer(Member<CRuzaControlRenderer>(look, "BARS/STATUSBAR/BACK_EXT"),
                          {kFrameDrawStatusExt, kFrameDrawStatusExtInactive});
        Member<COLORREF>(look, "MAINWND/CAPTION/ActiveTitleText") = kFrameDrawTitle;
        Member<COLORREF>(look, "MAINWND/CAPTION/ActiveText") = kFrameDrawDocument;
        Member<COLORREF>(look, "MAINWND/CAPTION/InactiveTitleText") = kFrameDrawInactiveTitle;
        Member<COLORREF>(look, "MAINWND/CAPTION/InactiveText") = kFrameDrawInactiveDocument;
        Member<BOOL>(look, "MAINWND/CAPTION/TextCenter") = FALSE;
    }
    void TearDown() override {
        for (HWND hwnd : windows) {
            if (::IsWindow(hwnd)) ::DestroyWindow(hwnd);
        }
        TavRegisterExport(TAV_COMPOSITION_MODULE, "DwmIsCompositionEnabled", nullptr);
        ::TavSetHighContrast(FALSE);
        GetGlobalData().Resume();
        LookDrawTest::TearDown();
    }
    CFrameDrawProbe* Open(DWORD style = WS_OVERLAPPEDWINDOW, CRect rect = CRect(100, 100, 500, 400),
                          LPCTSTR text = _T("frame"), DWORD exStyle = 0) {
        auto* frame = new CFrameDrawProbe;  // deletes itself with its window
        EXPECT_TRUE(frame->Create(NULL, text, style | WS_VISIBLE, rect, NULL, NULL, exStyle));
        windows.push_back(frame->GetSafeHwnd());
        return frame;
    }
    // Paints the frame's non-client area over a sentinel fill.
    static void Repaint(CWnd* wnd) {
        CRect window;
        wnd->GetWindowRect(window);
        {
            CWindowDC dc(wnd);
            dc.FillSolidRect(0, 0, window.Width(), window.Height(), kFrameDrawSentinel);
        }
        wnd->SendMessage(WM_NCPAINT, 1, 0);
    }
    // The caption's text row: the rectangle between the left border and
    // the caption buttons.
    static CRect CaptionArea(CWnd* wnd) {
        const CSize border = GetGlobalUtils().GetFrameSizeFromStyle((DWORD)wnd->GetStyle());
        CRect window;
        wnd->GetWindowRect(window);
        return CRect(border.cx, border.cy, window.Width() - 80, border.cy + ::GetSystemMetrics(SM_CYCAPTION));
    }

    std::vector<HWND> windows;
    // Status bars live as long as the test; their windows go with the frames.
    std::vector<std::unique_ptr<CRuzaStatusBar>> statusBars;
};

// ---------------------------------------------------------------- activation

// WM_NCACTIVATE records the state the look paints with: a disabled window
// always as inactive, a window with the stay-active flag as active, and
// repaints the non-client area; WM_ACTIVATEAPP records the argument unless
// the window is disabled.
TEST_F(FrameDrawTest, ActivationIsRecordedByWindowStateAndRepaints) {
    struct Case {
        const char* name;
        BOOL enabled;
        BOOL stayActive;
        BOOL argument;
        BOOL ncActivate;  // recorded through WM_NCACTIVATE
        BOOL activateApp;  // recorded through WM_ACTIVATEAPP
    };
    const Case cases[] = {
        {"active", TRUE, FALSE, TRUE, TRUE, TRUE},
        {"inactive", TRUE, FALSE, FALSE, FALSE, FALSE},
        {"disabled, activated", FALSE, FALSE, TRUE, FALSE, FALSE},
        {"stay active, deactivated", TRUE, TRUE, FALSE, TRUE, FALSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CFrameDrawProbe* frame = Open();
        frame->EnableWindow(c.enabled);
        if (c.stayActive) CFrameDrawProbe::Flags(*frame) |= WF_STAYACTIVE;

        const int paintsBefore = frame->ncPaints;
        look->OnNcActivate(frame, c.argument);
        EXPECT_EQ(look->IsWindowActive(frame), c.ncActivate);
        EXPECT_GT(frame->ncPaints, paintsBefore);

        frame->SendMessage(WM_ACTIVATEAPP, !c.activateApp, 0);
        look->OnActivateApp(frame, c.argument);
        EXPECT_EQ(look->IsWindowActive(frame), c.activateApp);
        frame->EnableWindow(TRUE);
        frame->DestroyWindow();
    }
}

// The caption and the borders follow the recorded state: WM_NCACTIVATE to
// the frame repaints them in the inactive pictures and back.
TEST_F(FrameDrawTest, CaptionAndBordersFollowActivationThroughMessages) {
    CFrameDrawProbe* frame = Open();
    CRect window;
    frame->GetWindowRect(window);
    const CSize border = GetGlobalUtils().GetFrameSizeFromStyle((DWORD)frame->GetStyle());
    const CPoint left(0, window.Height() / 2);
    const CRect caption = CaptionArea(frame);

    frame->SendMessage(WM_NCACTIVATE, TRUE, 0);
    Repaint(frame);
    EXPECT_EQ(FrameDrawPixel(frame, left.x, left.y), kFrameDrawBorderActive);
    EXPECT_EQ(FrameDrawPixel(frame, window.Width() - 1, left.y), kFrameDrawBorderActive);
    const int middle = caption.CenterPoint().y;
    EXPECT_EQ(FrameDrawPixel(frame, caption.right - 2, middle), kFrameDrawCaption[0]);

    frame->SendMessage(WM_NCACTIVATE, FALSE, 0);
    EXPECT_FALSE(look->IsWindowActive(frame));
    Repaint(frame);
    EXPECT_EQ(FrameDrawPixel(frame, left.x, left.y), kFrameDrawBorderInactive);
    EXPECT_EQ(FrameDrawPixel(frame, caption.right - 2, middle), kFrameDrawCaption[1]);

    // Style types below 20: a two-part gradient between the style's start
    // and finish colours under the picture's frame.
    look->m_nType = 10;
    Repaint(frame);
    const COLORREF inactiveCaption = FrameDrawPixel(frame, caption.right - 2, middle);
    const COLORREF start = Member<COLORREF>(look, "MAINWND/CAPTION/InactiveStart");
    const COLORREF finish = Member<COLORREF>(look, "MAINWND/CAPTION/InactiveFinish");
    ASSERT_NE(start, finish);
    EXPECT_GE(GetRValue(inactiveCaption), std::min(GetRValue(start), GetRValue(finish)));
    EXPECT_LE(GetRValue(inactiveCaption), std::max(GetRValue(start), GetRValue(finish)));
    EXPECT_EQ(FrameDrawPixel(frame, window.Width() / 2, 0), kFrameDrawCaption[1]);

    // The client area is never painted.
    CRect client;
    frame->GetClientRect(client);
    frame->ClientToScreen(client);
    client.OffsetRect(-window.TopLeft());
    EXPECT_EQ(FrameDrawPixel(frame, client.CenterPoint().x, client.CenterPoint().y), kFrameDrawSentinel);
    EXPECT_EQ(FrameDrawPixel(frame, client.left, client.top), kFrameDrawSentinel);
    (void)border;
}

// With composition reported on (a fake bound here only), activation and
// regions stay with the platform and the caption is not owner-drawn.
TEST_F(FrameDrawTest, CompositionLeavesActivationAndRegionsToThePlatform) {
    CFrameDrawProbe* frame = Open();
    TavRegisterExport(TAV_COMPOSITION_MODULE, "DwmIsCompositionEnabled", (void*)&FrameDrawCompositionOn);
    GetGlobalData().Resume();
    // The system data's resume makes the look anew.
    look = static_cast<LookProbe*>(CRuzaVisualManager::GetInstance());
    ASSERT_TRUE(GetGlobalData().DwmIsCompositionEnabled());
    EXPECT_FALSE(look->IsOwnerDrawCaption());
    const int paints = frame->ncPaints;
    EXPECT_FALSE(look->OnNcActivate(frame, FALSE));
    look->OnActivateApp(frame, FALSE);
    EXPECT_EQ(frame->ncPaints, paints);
    EXPECT_TRUE(look->IsWindowActive(frame));
    EXPECT_FALSE(look->OnSetWindowRegion(frame, CSize(400, 300)));
}

// ---------------------------------------------------------------- regions

// 9 x 9 corners for frames, top corners only for MDI children and dialogs
// with a caption, a plain rectangle for a dialog without one, the region
// removed for a maximized window; checked on the region and on hit tests.
TEST_F(FrameDrawTest, WindowRegionsByWindowKind) {
    enum Kind { kFrame, kMdiChild, kDialogCaption, kDialogNoCaption, kMaximized };
    struct Case {
        const char* name;
        Kind kind;
        bool topCorners;     // the top corner pixels lie outside
        bool bottomCorners;  // the bottom corner pixels lie outside
        bool region;         // a region is set at all
    };
    const Case cases[] = {
        {"frame", kFrame, true, true, true},
        {"MDI child", kMdiChild, true, false, true},
        {"dialog with caption", kDialogCaption, true, false, true},
        {"dialog without caption", kDialogNoCaption, false, false, true},
        {"maximized frame", kMaximized, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CWnd* wnd = nullptr;
        std::unique_ptr<CRuzaDialog> dialog;
        const CRect rect(300, 300, 500, 450);
        if (c.kind == kFrame || c.kind == kMaximized) {
            wnd = Open(WS_OVERLAPPEDWINDOW, rect);
            if (c.kind == kMaximized) wnd->ShowWindow(SW_MAXIMIZE);
        } else if (c.kind == kMdiChild) {
            auto* child = new CMDIChildWnd;  // deletes itself with its window
            ASSERT_TRUE(child->CWnd::CreateEx(0, AfxRegisterWndClass(0), _T("child"), WS_POPUP | WS_VISIBLE |
                                                  WS_CAPTION | WS_THICKFRAME, rect, NULL, 0));
            windows.push_back(child->GetSafeHwnd());
            wnd = child;
        } else {
            dialog = std::make_unique<CRuzaDialog>();
            const DWORD style = WS_POPUP | WS_VISIBLE | (c.kind == kDialogCaption ? WS_CAPTION : WS_BORDER);
            alignas(4) WORD words[32] = {};
            auto* t = reinterpret_cast<DLGTEMPLATE*>(words);
            t->style = style;
            t->cx = 120;
            t->cy = 80;
            ASSERT_TRUE(dialog->CreateIndirect(t, NULL));
            dialog->MoveWindow(rect);
            wnd = dialog.get();
        }
        CRect window;
        wnd->GetWindowRect(window);
        ASSERT_EQ(look->OnSetWindowRegion(wnd, window.Size()), TRUE);
        CRgn region;
        region.CreateRectRgn(0, 0, 0, 0);
        const bool has = ::GetWindowRgn(wnd->GetSafeHwnd(), (HRGN)region.GetSafeHandle()) != ERROR;
        EXPECT_EQ(has, c.region);
        if (has) {
            const int h = window.Height();
            EXPECT_EQ(!region.PtInRegion(0, 0), c.topCorners);
            EXPECT_EQ(!region.PtInRegion(window.Width() - 1, 0), c.topCorners);
            EXPECT_EQ(!region.PtInRegion(0, h - 1), c.bottomCorners);
            EXPECT_EQ(!region.PtInRegion(window.Width() - 1, h - 1), c.bottomCorners);
            if (c.topCorners) {
                // Rounded regions end at the window's right and bottom edges.
                CRect box;
                region.GetRgnBox(box);
                EXPECT_EQ(box, CRect(0, 0, window.Width(), h));
            }
            EXPECT_TRUE(region.PtInRegion(window.Width() / 2, 0));
            EXPECT_TRUE(region.PtInRegion(window.Width() / 2, h / 2));
            // Hit tests honour the region: the corner goes to what lies below.
            if (c.topCorners) {
                EXPECT_NE(::WindowFromPoint(window.TopLeft()), wnd->GetSafeHwnd());
            }
            EXPECT_EQ(::WindowFromPoint(window.TopLeft() + CPoint(window.Width() / 2, 1)), wnd->GetSafeHwnd());
        }
        wnd->DestroyWindow();
    }
}

// A popup menu gets 3 x 3 corners on all four sides; the regions are made
// for the size given, 0 x 0 and 32767 x 32767 included.
TEST_F(FrameDrawTest, WindowRegionSizesFromTheCallerSize) {
    CFrameDrawProbe* frame = Open();
    for (const CSize size : {CSize(0, 0), CSize(1, 1), CSize(32767, 32767)}) {
        SCOPED_TRACE(size.cx);
        EXPECT_TRUE(look->OnSetWindowRegion(frame, size));
        CRect box;
        ASSERT_NE(::GetWindowRgnBox(frame->GetSafeHwnd(), &box), ERROR);
        EXPECT_LE(box.right, size.cx);
        EXPECT_LE(box.bottom, size.cy);
    }
    // Not loaded: nothing is touched.
    look->ResetStyle();
    ::SetWindowRgn(frame->GetSafeHwnd(), NULL, FALSE);
    EXPECT_FALSE(look->OnSetWindowRegion(frame, CSize(400, 300)));
    CRect box;
    EXPECT_EQ(::GetWindowRgnBox(frame->GetSafeHwnd(), &box), ERROR);
}

// ---------------------------------------------------------------- title and text

// The title split: the frame title with the three separator characters
// and the document name, by FWS_ADDTOTITLE and FWS_PREFIXTITLE.
TEST_F(FrameDrawTest, TitleSplitByFrameTitleAndStyle) {
    struct Case {
        const char* name;
        DWORD style;
        LPCTSTR frameTitle;
        LPCTSTR text;
        LPCTSTR title;
        LPCTSTR document;
        BOOL prefix;
    };
    const Case cases[] = {
        {"no add-to-title", 0, _T("App"), _T("App - Doc"), _T("App - Doc"), _T(""), FALSE},
        {"title first", FWS_ADDTOTITLE, _T("App"), _T("App - Doc"), _T("App - "), _T("Doc"), FALSE},
        {"document first", FWS_ADDTOTITLE | FWS_PREFIXTITLE, _T("App"), _T("Doc - App"), _T(" - App"), _T("Doc"),
         TRUE},
        {"text is the title alone", FWS_ADDTOTITLE, _T("App"), _T("App"), _T("App"), _T(""), FALSE},
        {"title not in the text", FWS_ADDTOTITLE, _T("App"), _T("Other"), _T("App"), _T(""), FALSE},
        {"text shorter than title", FWS_ADDTOTITLE, _T("Application"), _T("App"), _T("Application"), _T(""), FALSE},
        {"empty frame title", FWS_ADDTOTITLE, _T(""), _T("Doc"), _T(""), _T("Doc"), FALSE},
        {"empty text", FWS_ADDTOTITLE, _T("App"), _T(""), _T("App"), _T(""), FALSE},
        {"tab and ampersand", FWS_ADDTOTITLE, _T("A&p"), _T("A&p - D\toc"), _T("A&p - "), _T("D\toc"), FALSE},
    };
    CFrameDrawProbe* frame = Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frame->ModifyStyle(FWS_ADDTOTITLE | FWS_PREFIXTITLE, c.style);
        frame->SetTitle(c.frameTitle);
        frame->SetWindowText(c.text);
        CString title, document;
        BOOL prefix = -1;
        CRuzaVisualManager2007::SplitCaptionTitle(frame, title, document, prefix);
        EXPECT_EQ(title, CString(c.title));
        EXPECT_EQ(document, CString(c.document));
        EXPECT_EQ(prefix, c.prefix);
    }
}

// Window texts of 32,767 characters: the title part never runs past the
// text, in both orders.
TEST_F(FrameDrawTest, TitleSplitOfHugeTexts) {
    CFrameDrawProbe* frame = Open();
    const CString huge(_T('x'), 32767);
    frame->SetTitle(huge.Left(32766));
    for (const DWORD style : {(DWORD)FWS_ADDTOTITLE, (DWORD)(FWS_ADDTOTITLE | FWS_PREFIXTITLE)}) {
        frame->ModifyStyle(FWS_ADDTOTITLE | FWS_PREFIXTITLE, style);
        frame->SetWindowText(huge);
        CString title, document;
        BOOL prefix = FALSE;
        CRuzaVisualManager2007::SplitCaptionTitle(frame, title, document, prefix);
        EXPECT_EQ(title.GetLength() + document.GetLength(), 32767);
    }
    Repaint(frame);  // draws, clipped to the caption
}

// The frame title in the title colour and the document in the caption text
// colour, in the order of FWS_PREFIXTITLE, active and inactive.
TEST_F(FrameDrawTest, TitleAndDocumentInTheirOwnColours) {
    struct Case {
        const char* name;
        DWORD style;
        LPCTSTR text;
        BOOL active;
        BOOL centred;
        bool titleFirst;
    };
    const Case cases[] = {
        {"title first, active", FWS_ADDTOTITLE, _T("Appl - Document"), TRUE, FALSE, true},
        {"document first, active", FWS_ADDTOTITLE | FWS_PREFIXTITLE, _T("Document - Appl"), TRUE, FALSE, false},
        {"title first, inactive", FWS_ADDTOTITLE, _T("Appl - Document"), FALSE, FALSE, true},
        {"title first, centred", FWS_ADDTOTITLE, _T("Appl - Document"), TRUE, TRUE, true},
        {"document first, centred", FWS_ADDTOTITLE | FWS_PREFIXTITLE, _T("Document - Appl"), TRUE, TRUE, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Member<BOOL>(look, "MAINWND/CAPTION/TextCenter") = c.centred;
        CFrameDrawProbe* frame = Open(WS_OVERLAPPEDWINDOW, CRect(100, 100, 600, 300));
        frame->ModifyStyle(FWS_ADDTOTITLE | FWS_PREFIXTITLE, c.style);
        frame->SetTitle(_T("Appl"));
        frame->SetWindowText(c.text);
        look->OnNcActivate(frame, c.active);
        Repaint(frame);
        const CRect area = CaptionArea(frame);
        const FrameDrawSpan title = FrameDrawFind(frame, area, c.active ? kFrameDrawTitle : kFrameDrawInactiveTitle);
        const FrameDrawSpan document =
            FrameDrawFind(frame, area, c.active ? kFrameDrawDocument : kFrameDrawInactiveDocument);
        ASSERT_TRUE(title.Found());
        ASSERT_TRUE(document.Found());
        if (c.titleFirst) {
            EXPECT_LT(title.last, document.first);
        } else {
            EXPECT_LT(document.last, title.first);
        }
        frame->DestroyWindow();
    }
}

// Right to left, the first part (the title) is drawn at the right and the
// document at its left; left to right the other way round. Both centred and
// not.
TEST_F(FrameDrawTest, CaptionTextPartsSwapSidesRightToLeft) {
    CDC dc;
    dc.CreateCompatibleDC(NULL);
    CBitmap bitmap;
    bitmap.CreateBitmap(400, 30, 1, 32, NULL);
    CBitmap* previous = dc.SelectObject(&bitmap);
    auto span = [&dc](COLORREF clr) {
        FrameDrawSpan found;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 400; ++x)
                if (dc.GetPixel(x, y) == clr) {
                    found.first = std::min(found.first, x);
                    found.last = std::max(found.last, x);
                }
        return found;
    };
    for (const BOOL rtl : {FALSE, TRUE}) {
        for (const BOOL centred : {FALSE, TRUE}) {
            SCOPED_TRACE(::testing::Message() << "rtl " << rtl << " centred " << centred);
            dc.FillSolidRect(0, 0, 400, 30, kFrameDrawSentinel);
            CRect rect(0, 0, 400, 30);
            look->DrawNcCaptionText(&dc, rect, _T("Appl - "), _T("Document"), FALSE, TRUE, rtl, centred, FALSE, 0,
                                    (COLORREF)-1);
            const FrameDrawSpan title = span(kFrameDrawTitle);
            const FrameDrawSpan document = span(kFrameDrawDocument);
            ASSERT_TRUE(title.Found());
            ASSERT_TRUE(document.Found());
            if (rtl) {
                EXPECT_LT(document.last, title.first);
            } else {
                EXPECT_LT(title.last, document.first);
            }
            if (centred) {
                EXPECT_GT(std::min(title.first, document.first), 100);
            } else if (!rtl) {
                EXPECT_LT(title.first, 10);
            }
        }
    }
    dc.SelectObject(previous);
}

// The fault mended: the caption text leaves the DC's background mode (and
// its text colour) as the caller had them, as the ribbon caption draws
// through it on its own DC; nothing for empty strings or an empty area.
TEST_F(FrameDrawTest, CaptionTextLeavesTheDCAsTheCallerHadIt) {
    CDC dc;
    dc.CreateCompatibleDC(NULL);
    CBitmap bitmap;
    bitmap.CreateBitmap(300, 30, 1, 32, NULL);
    CBitmap* previous = dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, 300, 30, kFrameDrawSentinel);
    struct Case {
        LPCTSTR title;
        LPCTSTR document;
        CRect rect;
        BOOL rtl;
        bool draws;
    };
    const Case cases[] = {
        {_T("Appl - "), _T("Doc"), CRect(0, 0, 300, 30), FALSE, true},
        {_T("Appl - "), _T("Doc"), CRect(0, 0, 300, 30), TRUE, true},
        {_T("Appl"), _T(""), CRect(0, 0, 300, 30), FALSE, true},
        {_T(""), _T(""), CRect(0, 0, 300, 30), FALSE, false},
        {_T("Appl"), _T("Doc"), CRect(0, 0, 0, 0), FALSE, false},
    };
    for (const Case& c : cases) {
        dc.FillSolidRect(0, 0, 300, 30, kFrameDrawSentinel);
        dc.SetBkMode(OPAQUE);
        dc.SetTextColor(RGB(9, 9, 9));
        CRect rect = c.rect;
        look->DrawNcCaptionText(&dc, rect, c.title, c.document, FALSE, TRUE, c.rtl, TRUE, FALSE, 0, (COLORREF)-1);
        EXPECT_EQ(dc.GetBkMode(), OPAQUE);
        EXPECT_EQ(dc.GetTextColor(), RGB(9, 9, 9));
        bool drew = false;
        for (int x = 0; x < 300 && !drew; ++x)
            for (int y = 0; y < 30 && !drew; ++y) drew = dc.GetPixel(x, y) != kFrameDrawSentinel;
        EXPECT_EQ(drew, c.draws);
    }
    dc.SelectObject(previous);
}

// ---------------------------------------------------------------- caption buttons

class FrameDrawButtonTest : public FrameDrawTest {
protected:
    void SetUp() override {
        FrameDrawTest::SetUp();
        for (int size = 0; size < 2; ++size) {
            MakeSolidRenderer(look->m_captionButtons.m_SysBtnBack[size], {kBackHot[size], kBackPressed[size]}, 3, 23, 21);
            look->m_captionButtons.m_SysBtnBackC[size].CleanUp();
            const std::vector<COLORREF> rows = {kRowNormal, kRowHot, kRowPressed, kRowInactive};
            MakeSolidStrip(look->m_captionButtons.m_SysBtnClose[size], rows, size == 0 ? 12 : 8, size == 0 ? 12 : 8);
            MakeSolidStrip(look->m_captionButtons.m_SysBtnRestore[size], rows, size == 0 ? 12 : 8, size == 0 ? 12 : 8);
            MakeSolidStrip(look->m_captionButtons.m_SysBtnHelp[size], rows, size == 0 ? 12 : 8, size == 0 ? 12 : 8);
        }
        dc.CreateCompatibleDC(NULL);
        bitmap.CreateBitmap(100, 100, 1, 32, NULL);
        previous = dc.SelectObject(&bitmap);
    }
    void TearDown() override {
        dc.SelectObject(previous);
        FrameDrawTest::TearDown();
    }
    void Clear() { dc.FillSolidRect(0, 0, 100, 100, kFrameDrawSentinel); }
    // The highlighted button's back along the caption row of a window w
    // wide: in its right quarter on screen, or right to left in its left.
    static FrameDrawSpan FindHotButton(CWnd* wnd, const CRect& row, int w, bool rtl) {
        const FrameDrawSpan hot = FrameDrawFind(wnd, row, kBackHot[0]);
        if (rtl) {
            EXPECT_LT(hot.last, w / 4);
        } else {
            EXPECT_GT(hot.first, w * 3 / 4);
        }
        return hot;
    }

    static constexpr COLORREF kBackHot[2] = {RGB(255, 200, 0), RGB(255, 150, 0)};
    static constexpr COLORREF kBackPressed[2] = {RGB(200, 100, 0), RGB(150, 50, 0)};
    static constexpr COLORREF kRowNormal = RGB(10, 10, 10);
    static constexpr COLORREF kRowHot = RGB(20, 20, 20);
    static constexpr COLORREF kRowPressed = RGB(30, 30, 30);
    static constexpr COLORREF kRowInactive = RGB(40, 40, 40);
    static constexpr COLORREF kGlyphRightHalf = RGB(50, 50, 50);
    CDC dc;
    CBitmap bitmap;
    CBitmap* previous = nullptr;
};

// The back and the glyph row by state: highlighted and pressed get the
// back's image 0 and 1 with glyph rows 1 and 2, disabled or not; normal no
// back and row 0, or row 3 inactive or disabled; at image scales 1.0
// and 1.5, centred.
TEST_F(FrameDrawButtonTest, BackAndGlyphRowByState) {
    struct Case {
        const char* name;
        int state;
        BOOL active;
        BOOL enabled;
        COLORREF back;  // at the button's corner area; the sentinel: none
        COLORREF glyph;
    };
    const Case cases[] = {
        {"normal", 0, TRUE, TRUE, kFrameDrawSentinel, kRowNormal},
        {"pressed", 1, TRUE, TRUE, kBackPressed[0], kRowPressed},
        {"highlighted", 2, TRUE, TRUE, kBackHot[0], kRowHot},
        {"inactive", 0, FALSE, TRUE, kFrameDrawSentinel, kRowInactive},
        {"disabled", 0, TRUE, FALSE, kFrameDrawSentinel, kRowInactive},
        // Hot or pressed goes before disabled.
        {"disabled under the mouse", 2, TRUE, FALSE, kBackHot[0], kRowHot},
        {"disabled pushed", 1, TRUE, FALSE, kBackPressed[0], kRowPressed},
    };
    for (const double scale : {1.0, 1.5}) {
        GetGlobalData().imageScaling = TRUE;
        GetGlobalData().dpiScale = scale;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (scale == 1.0 ? " at 1.0" : " at 1.5"));
            Clear();
            CRect rect(10, 10, 10 + 30, 10 + 26);
            look->DrawNcCaptionButton(&dc, rect, SC_CLOSE, c.state, FALSE, c.active, FALSE, c.enabled);
            EXPECT_EQ(dc.GetPixel(rect.left + 4, rect.top + 4), c.back);
            EXPECT_EQ(dc.GetPixel(rect.CenterPoint().x, rect.CenterPoint().y), c.glyph);
            // The glyph is its size times the scale, centred.
            const int half = (int)(12 * scale / 2);
            EXPECT_EQ(dc.GetPixel(rect.CenterPoint().x - half + 1, rect.CenterPoint().y), c.glyph);
            EXPECT_NE(dc.GetPixel(rect.CenterPoint().x - half - 2, rect.CenterPoint().y), c.glyph);
        }
    }
}

// Buttons too small for the normal glyph inside the back's corners take the
// small back and glyphs; SC_CONTEXTHELP the help glyph; another command a
// back only.
TEST_F(FrameDrawButtonTest, SmallVariantHelpAndUnknownCommands) {
    Clear();
    CRect small(10, 10, 10 + 14, 10 + 14);  // 14 - 6 < 12
    look->DrawNcCaptionButton(&dc, small, SC_CLOSE, 2, FALSE, TRUE, FALSE, TRUE);
    EXPECT_EQ(dc.GetPixel(small.left + 1, small.top + 1), kBackHot[1]);

    Clear();
    CRect rect(10, 10, 40, 36);
    look->DrawNcCaptionButton(&dc, rect, SC_CONTEXTHELP, 0, FALSE, TRUE, FALSE, TRUE);
    EXPECT_EQ(dc.GetPixel(rect.CenterPoint().x, rect.CenterPoint().y), kRowNormal);

    Clear();
    look->DrawNcCaptionButton(&dc, rect, SC_MOVE, 2, FALSE, TRUE, FALSE, TRUE);
    EXPECT_EQ(dc.GetPixel(rect.left + 4, rect.top + 4), kBackHot[0]);
    EXPECT_EQ(dc.GetPixel(rect.CenterPoint().x, rect.CenterPoint().y), kBackHot[0]);
}

// A strip of one row only: the rows past it (highlighted, pressed,
// inactive) are not drawn and nothing is read past the bitmap; a missing
// strip draws the back alone.
TEST_F(FrameDrawButtonTest, RowsTheStripDoesNotHoldAreNotDrawn) {
    MakeSolidStrip(look->m_captionButtons.m_SysBtnClose[0], {kRowNormal}, 12, 12);
    EXPECT_EQ(CRuzaVisualManager2007::GetStripRows(look->m_captionButtons.m_SysBtnClose[0]), 1);
    const CRect base(10, 10, 40, 36);
    for (int state : {0, 1, 2}) {
        for (BOOL active : {TRUE, FALSE}) {
            Clear();
            CRect rect = base;
            look->DrawNcCaptionButton(&dc, rect, SC_CLOSE, state, FALSE, active, FALSE, TRUE);
            const COLORREF centre = dc.GetPixel(rect.CenterPoint().x, rect.CenterPoint().y);
            const bool normalRow = state == 0 && active;
            EXPECT_EQ(centre == kRowNormal, normalRow) << state << active;
        }
    }
    look->m_captionButtons.m_SysBtnClose[0].Clear();
    EXPECT_EQ(CRuzaVisualManager2007::GetStripRows(look->m_captionButtons.m_SysBtnClose[0]), 0);
    Clear();
    CRect rect = base;
    look->DrawNcCaptionButton(&dc, rect, SC_CLOSE, 2, FALSE, TRUE, FALSE, TRUE);
    EXPECT_EQ(dc.GetPixel(rect.CenterPoint().x, rect.CenterPoint().y), kBackHot[0]);
}

// The frame's own caption buttons drawn in its caption through WM_NCPAINT:
// a highlighted button shows the highlighted back and glyph row.
TEST_F(FrameDrawButtonTest, FrameCaptionButtonsThroughNcPaint) {
    CFrameDrawProbe* frame = Open();
    const CObList& buttons = frame->GetFrameImpl().GetCaptionButtons();
    ASSERT_FALSE(buttons.IsEmpty());
    auto* close = static_cast<CRuzaCaptionButton*>(buttons.GetHead());
    ASSERT_EQ(close->GetHit(), 19u);
    close->m_bHighlighted = TRUE;
    Repaint(frame);
    const CRect rect = close->GetRect();
    EXPECT_EQ(FrameDrawPixel(frame, rect.left + 3, rect.top + 3), kBackHot[0]);
    EXPECT_EQ(FrameDrawPixel(frame, rect.CenterPoint().x, rect.CenterPoint().y), kRowHot);
    close->m_bPushed = TRUE;
    Repaint(frame);
    EXPECT_EQ(FrameDrawPixel(frame, rect.CenterPoint().x, rect.CenterPoint().y), kRowPressed);
    close->m_bPushed = close->m_bHighlighted = FALSE;
}

// A frame probed on screen in both directions. Right to left the look's
// drawing lands mirrored: the caption buttons at the left with the close
// button outermost, the icon and the text at the right, the status bar's
// extended area at the left; the hit test finds a button where it shows.
TEST_F(FrameDrawButtonTest, FrameProbedOnScreenInBothDirections) {
    for (const bool rtl : {false, true}) {
        SCOPED_TRACE(rtl ? "right to left" : "left to right");
        CFrameDrawProbe* frame =
            Open(WS_OVERLAPPEDWINDOW, CRect(100, 100, 600, 400), _T("frame"), rtl ? WS_EX_LAYOUTRTL : 0);
        frame->ModifyStyle(0, FWS_ADDTOTITLE);
        frame->SetTitle(_T("Appl"));
        frame->SetWindowText(_T("Appl - Document"));
        CRuzaStatusBar* bar = statusBars.emplace_back(std::make_unique<CRuzaStatusBar>()).get();
        ASSERT_TRUE(bar->Create(frame));
        bar->SetExtendedAreaWidth(100);
        frame->RecalcLayout();
        CRect window;
        frame->GetWindowRect(window);
        const int w = window.Width();
        // A window column as it shows on screen.
        auto screenX = [&](int x) { return rtl ? w - 1 - x : x; };

        const CObList& buttons = frame->GetFrameImpl().GetCaptionButtons();
        ASSERT_EQ(buttons.GetCount(), 3);
        auto* close = static_cast<CRuzaCaptionButton*>(buttons.GetHead());
        close->m_bHighlighted = TRUE;
        Repaint(frame);
        const CRect rect = close->GetRect();
        const CSize border = GetGlobalUtils().GetFrameSizeFromStyle((DWORD)frame->GetStyle());
        const CRect captionRow(border.cx, border.cy, w - border.cx, border.cy + ::GetSystemMetrics(SM_CYCAPTION));
        const FrameDrawSpan hot = FindHotButton(frame, captionRow, w, rtl);
        ASSERT_TRUE(hot.Found());
        EXPECT_EQ(FrameDrawPixel(frame, screenX(rect.CenterPoint().x), rect.CenterPoint().y), kRowHot);
        const CPoint onScreen(window.left + screenX(rect.CenterPoint().x), window.top + rect.CenterPoint().y);
        CRuzaFrameImpl& impl = CRuzaFrameTestPeer::Impl(*frame);
        EXPECT_EQ(impl.OnNcHitTest(onScreen), close->GetHit());
        EXPECT_EQ(impl.OnNcHitTest(CPoint(window.left + w / 2, onScreen.y)), (UINT)HTCAPTION);
        close->m_bHighlighted = FALSE;

        // The text on the icon's side, the title left of the document in
        // both directions (Latin text keeps its order right to left).
        const FrameDrawSpan title = FrameDrawFind(frame, captionRow, kFrameDrawTitle);
        const FrameDrawSpan document = FrameDrawFind(frame, captionRow, kFrameDrawDocument);
        ASSERT_TRUE(title.Found());
        ASSERT_TRUE(document.Found());
        EXPECT_LT(title.last, document.first);
        if (rtl) {
            EXPECT_GT(title.first, hot.last);
            EXPECT_GT(document.last, w * 3 / 4);
        } else {
            EXPECT_LT(document.last, hot.first);
            EXPECT_LT(title.first, w / 4);
        }

        // Borders on both sides; the status bar in the bottom border, its
        // extended area on the side where the bar shows it.
        EXPECT_EQ(FrameDrawPixel(frame, 0, window.Height() / 2), kFrameDrawBorderActive);
        EXPECT_EQ(FrameDrawPixel(frame, w - 1, window.Height() / 2), kFrameDrawBorderActive);
        const int bottom = window.Height() - 1;
        EXPECT_EQ(FrameDrawPixel(frame, screenX(w / 4), bottom), kFrameDrawStatusActive);
        EXPECT_EQ(FrameDrawPixel(frame, screenX(w - 20), bottom), kFrameDrawStatusExt);
        CRect extended;
        ASSERT_TRUE(bar->GetExtendedArea(extended));
        bar->ClientToScreen(extended);
        EXPECT_TRUE(extended.PtInRect(CPoint(window.left + screenX(w - 20), extended.CenterPoint().y)));
        frame->DestroyWindow();
    }
}

// Window kinds probed on screen in both directions through real messages
// (WM_ACTIVATEAPP, then WM_NCACTIVATE, then WM_NCPAINT): the caption back
// in the picture of the state the window paints with (a disabled window
// inactive, one with the stay-active flag active; the top border's picture
// for a dialog without a caption), the close button at the screen's right,
// or right to left at its left, its glyph in the state's row and mirrored
// with the window, the hit test finding the button where it shows (a
// minimized window's too), the text on the other side, the kind's border on
// both sides (a maximized frame shows none, a minimized one is all
// caption), and the window region on the region and on hit tests.
TEST_F(FrameDrawButtonTest, WindowKindsProbedOnScreenInBothDirections) {
    enum Kind { kDialog, kDialogNoCaption, kMdiChild, kMinimized, kToolWindow, kMaximized, kDisabled, kStayActive };
    enum Corners { kNoRegion, kFourCorners, kTopCorners, kSquare };
    struct Case {
        const char* name;
        Kind kind;
        BOOL activate;      // the argument of WM_ACTIVATEAPP and WM_NCACTIVATE
        bool active;        // the state painted
        int captionImage;   // of the caption back; -1: no caption row
        bool buttons;       // caption buttons and text drawn
        COLORREF border;    // at both sides; the sentinel: no border is drawn
        Corners corners;
    };
    const Case cases[] = {
        {"dialog", kDialog, TRUE, true, 0, true, kFrameDrawDialogActive, kTopCorners},
        {"inactive dialog", kDialog, FALSE, false, 1, true, kFrameDrawDialogInactive, kTopCorners},
        {"dialog without caption", kDialogNoCaption, TRUE, true, 4, false, kFrameDrawDialogActive, kSquare},
        {"inactive dialog without caption", kDialogNoCaption, FALSE, false, 5, false, kFrameDrawDialogInactive,
         kSquare},
        {"MDI child", kMdiChild, TRUE, true, 0, true, kFrameDrawMdiActive, kTopCorners},
        {"minimized MDI child", kMinimized, TRUE, true, 0, true, kFrameDrawCaption[0], kTopCorners},
        {"inactive minimized MDI child", kMinimized, FALSE, false, 1, true, kFrameDrawCaption[1], kTopCorners},
        {"tool window", kToolWindow, TRUE, true, 0, true, kFrameDrawBorderActive, kFourCorners},
        {"maximized frame", kMaximized, TRUE, true, 0, true, kFrameDrawSentinel, kNoRegion},
        {"disabled frame, activated", kDisabled, TRUE, false, 1, true, kFrameDrawBorderInactive, kFourCorners},
        {"stay-active frame, deactivated", kStayActive, FALSE, true, 0, true, kFrameDrawBorderActive, kFourCorners},
    };
    // Each glyph row's right half in one colour: the glyph's direction shows.
    for (int size = 0; size < 2; ++size) {
        MakeTwoColourStrip(look->m_captionButtons.m_SysBtnClose[size], {kRowNormal, kRowHot, kRowPressed, kRowInactive},
                           kGlyphRightHalf, size == 0 ? 12 : 8, size == 0 ? 12 : 8);
    }
    // One window of a kind in one direction; a failed assertion ends the
    // probe of that window only.
    auto probe = [&](const Case& c, bool rtl) {
        const DWORD exStyle = rtl ? WS_EX_LAYOUTRTL : 0;
        std::unique_ptr<CRuzaDialog> dialog;
        CWnd* wnd = nullptr;
        const CObList* buttons = nullptr;
        if (c.kind == kDialog || c.kind == kDialogNoCaption) {
            dialog = std::make_unique<CRuzaDialog>();
            dialog->EnableVisualManagerStyle(TRUE, TRUE);
            alignas(4) WORD words[32] = {};
            auto* t = reinterpret_cast<DLGTEMPLATE*>(words);
            t->style = WS_POPUP | WS_VISIBLE | WS_THICKFRAME |
                       (c.kind == kDialog ? WS_CAPTION | WS_SYSMENU : 0);
            t->dwExtendedStyle = exStyle;
            t->cx = 250;
            t->cy = 120;
            ASSERT_TRUE(dialog->CreateIndirect(t, NULL));
            dialog->MoveWindow(100, 100, 500, 300);
            wnd = dialog.get();
            buttons = &dialog->GetImpl().GetCaptionButtons();
        } else if (c.kind == kMdiChild || c.kind == kMinimized) {
            auto* frame = new CRuzaMDIFrameWnd;  // deletes itself with its window
            ASSERT_TRUE(frame->Create(NULL, _T("mdi"), WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(50, 50, 750, 550),
                                      NULL, NULL, exStyle));
            windows.push_back(frame->GetSafeHwnd());
            auto* child = new CRuzaMDIChildWnd;  // deletes itself with its window
            ASSERT_TRUE(child->Create(NULL, _T("Appl"), WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW,
                                      CRect(10, 10, 510, 310), frame));
            if (c.kind == kMinimized) {
                child->ShowWindow(SW_MINIMIZE);
                ASSERT_TRUE(child->IsIconic());
            }
            wnd = child;
            buttons = &child->GetFrameImpl().GetCaptionButtons();
        } else {
            CFrameDrawProbe* frame =
                Open(WS_OVERLAPPEDWINDOW, CRect(100, 100, 600, 400), _T("Appl"),
                     exStyle | (c.kind == kToolWindow ? WS_EX_TOOLWINDOW : 0));
            if (c.kind == kMaximized) {
                frame->ShowWindow(SW_MAXIMIZE);
                ASSERT_TRUE(frame->IsZoomed());
            }
            if (c.kind == kDisabled) frame->EnableWindow(FALSE);
            if (c.kind == kStayActive) CFrameDrawProbe::Flags(*frame) |= WF_STAYACTIVE;
            wnd = frame;
            buttons = &frame->GetFrameImpl().GetCaptionButtons();
        }
        ASSERT_EQ((wnd->GetExStyle() & WS_EX_LAYOUTRTL) != 0, rtl);
        wnd->SetWindowText(_T("Appl"));
        wnd->SendMessage(WM_ACTIVATEAPP, c.activate, 0);
        wnd->SendMessage(WM_NCACTIVATE, c.activate, 0);
        EXPECT_EQ(look->IsWindowActive(wnd) != FALSE, c.active);
        Repaint(wnd);
        CRect window;
        wnd->GetWindowRect(window);
        const int w = window.Width();
        const int h = window.Height();
        auto screenX = [&](int x) { return rtl ? w - 1 - x : x; };
        const CSize border = GetGlobalUtils().GetFrameSizeFromStyle((DWORD)wnd->GetStyle());
        const int captionHeight = ::GetSystemMetrics(c.kind == kToolWindow ? SM_CYSMCAPTION : SM_CYCAPTION);
        const CRect captionRow = c.kind == kMinimized ? CRect(0, 0, w, h - 1)
                                                       : CRect(0, border.cy, w, border.cy + captionHeight);

        // The caption back above the text, or along the top border of a
        // window without a caption.
        if (c.captionImage >= 0) {
            const int y = c.buttons ? captionRow.top + 1 : 0;
            EXPECT_EQ(FrameDrawPixel(wnd, screenX(w / 2), y), kFrameDrawCaption[c.captionImage]);
        }

        if (c.buttons) {
            // The close button in its normal state: the state's glyph
            // row, its halves in the window's direction.
            ASSERT_FALSE(buttons->IsEmpty());
            auto* close = static_cast<CRuzaCaptionButton*>(buttons->GetHead());
            const CRect rect = close->GetRect();
            const CRect shown = rtl ? CRect(w - rect.right, rect.top, w - rect.left, rect.bottom) : rect;
            const FrameDrawSpan glyph = FrameDrawFind(wnd, shown, c.active ? kRowNormal : kRowInactive);
            const FrameDrawSpan right = FrameDrawFind(wnd, shown, kGlyphRightHalf);
            ASSERT_TRUE(glyph.Found());
            ASSERT_TRUE(right.Found());
            if (rtl) {
                EXPECT_LT(right.last, glyph.first);
            } else {
                EXPECT_LT(glyph.last, right.first);
            }

            // Highlighted: its back on the screen's side, where the
            // window's hit test finds it.
            close->m_bHighlighted = TRUE;
            Repaint(wnd);
            const FrameDrawSpan hot = FindHotButton(wnd, captionRow, w, rtl);
            ASSERT_TRUE(hot.Found());
            EXPECT_EQ(FrameDrawPixel(wnd, screenX(rect.CenterPoint().x - 3), rect.CenterPoint().y), kRowHot);
            const CPoint onScreen(window.left + screenX(rect.CenterPoint().x), window.top + rect.CenterPoint().y);
            EXPECT_EQ((UINT)wnd->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(onScreen.x, onScreen.y)),
                      close->GetHit());
            close->m_bHighlighted = FALSE;

            // The text, in either of its colours, beside the buttons.
            const COLORREF titleColour = c.active ? kFrameDrawTitle : kFrameDrawInactiveTitle;
            const COLORREF documentColour = c.active ? kFrameDrawDocument : kFrameDrawInactiveDocument;
            const FrameDrawSpan title = FrameDrawFind(wnd, captionRow, titleColour);
            const FrameDrawSpan document = FrameDrawFind(wnd, captionRow, documentColour);
            ASSERT_TRUE(title.Found() || document.Found());
            const FrameDrawSpan& text = title.Found() ? title : document;
            if (rtl) {
                EXPECT_GT(text.first, hot.last);
            } else {
                EXPECT_LT(text.last, hot.first);
            }
        } else {
            EXPECT_FALSE(FrameDrawFind(wnd, CRect(0, 0, w, h), kFrameDrawTitle).Found());
            EXPECT_FALSE(FrameDrawFind(wnd, CRect(0, 0, w, h), kRowNormal).Found());
        }

        const int middle = c.kind == kMinimized ? h / 2 : h * 2 / 3;
        if (c.border != kFrameDrawSentinel) {
            EXPECT_EQ(FrameDrawPixel(wnd, 0, middle), c.border);
            EXPECT_EQ(FrameDrawPixel(wnd, w - 1, middle), c.border);
        } else {
            EXPECT_NE(FrameDrawPixel(wnd, 0, middle), kFrameDrawBorderActive);
            EXPECT_NE(FrameDrawPixel(wnd, w - 1, middle), kFrameDrawBorderActive);
        }

        // The region the window was given on its way here.
        CRgn region;
        region.CreateRectRgn(0, 0, 0, 0);
        const bool has = ::GetWindowRgn(wnd->GetSafeHwnd(), (HRGN)region.GetSafeHandle()) != ERROR;
        EXPECT_EQ(has, c.corners != kNoRegion);
        if (has) {
            const bool top = c.corners == kFourCorners || c.corners == kTopCorners;
            const bool bottom = c.corners == kFourCorners;
            EXPECT_EQ(!region.PtInRegion(0, 0), top);
            EXPECT_EQ(!region.PtInRegion(w - 1, 0), top);
            EXPECT_EQ(!region.PtInRegion(0, h - 1), bottom);
            EXPECT_EQ(!region.PtInRegion(w - 1, h - 1), bottom);
            EXPECT_TRUE(region.PtInRegion(w / 2, h / 2));
            const HWND hwnd = wnd->GetSafeHwnd();
            EXPECT_EQ(::WindowFromPoint(window.TopLeft()) != hwnd, top);
            EXPECT_EQ(::WindowFromPoint(CPoint(window.right - 1, window.top)) != hwnd, top);
            EXPECT_EQ(::WindowFromPoint(CPoint(window.left, window.bottom - 1)) != hwnd, bottom);
            EXPECT_EQ(::WindowFromPoint(CPoint(window.right - 1, window.bottom - 1)) != hwnd, bottom);
            EXPECT_EQ(::WindowFromPoint(window.TopLeft() + CPoint(w / 2, 1)), hwnd);
        }
        wnd->EnableWindow(TRUE);
        wnd->DestroyWindow();
    };
    for (const Case& c : cases) {
        for (const bool rtl : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (rtl ? ", right to left" : ", left to right"));
            probe(c, rtl);
        }
    }
}

// A maximized frame's caption on screen, maximized after the look draws
// its caption and maximized while the look still left the caption to the
// system: the title shows whole above the client area, the close button
// where it is laid out and hit, inside the screen.
TEST_F(FrameDrawButtonTest, MaximizedCaptionLiesOnScreenAboveTheClientArea) {
    // The title's rows in a restored frame: a cut title has fewer.
    auto titleRows = [](CWnd* wnd, const CRect& rows) {
        CWindowDC dc(wnd);
        int first = INT_MAX, last = -1;
        for (int y = rows.top; y < rows.bottom; ++y) {
            for (int x = rows.left; x < rows.right; ++x) {
                if (dc.GetPixel(x, y) != kFrameDrawTitle) continue;
                first = std::min(first, y);
                last = std::max(last, y);
            }
        }
        return std::make_pair(first, last);
    };
    CFrameDrawProbe* restored = Open(WS_OVERLAPPEDWINDOW, CRect(100, 100, 600, 400), _T("Appl"));
    Repaint(restored);
    const auto whole = titleRows(restored, CRect(0, 0, 300, 60));
    ASSERT_GE(whole.second, whole.first);
    const int titleFromCaptionTop = whole.first - restored->GetFrameImpl().GetCaptionRect().top;
    restored->DestroyWindow();

    for (const bool early : {false, true}) {
        SCOPED_TRACE(early ? "maximized before the caption is drawn by the look" : "maximized later");
        if (early) GetGlobalData().bitsPerPixel = 8;  // the look draws no caption
        CFrameDrawProbe* frame = Open(WS_OVERLAPPEDWINDOW, CRect(100, 100, 600, 400), _T("Appl"));
        frame->ShowWindow(SW_MAXIMIZE);
        if (early) {
            GetGlobalData().bitsPerPixel = 32;
            CRuzaFrameTestPeer::Impl(*frame).OnChangeVisualManager();
        }
        ASSERT_TRUE(frame->IsZoomed());
        ASSERT_TRUE(frame->GetFrameImpl().IsOwnerDrawCaption());
        CRect window, client;
        frame->GetWindowRect(window);
        frame->GetClientRect(client);
        frame->ClientToScreen(client);
        const int screenWidth = ::GetSystemMetrics(SM_CXSCREEN);

        const CObList& buttons = frame->GetFrameImpl().GetCaptionButtons();
        ASSERT_FALSE(buttons.IsEmpty());
        auto* close = static_cast<CRuzaCaptionButton*>(buttons.GetHead());
        close->m_bHighlighted = TRUE;
        look->OnNcActivate(frame, TRUE);
        Repaint(frame);
        const int clientTop = client.top - window.top;  // window coordinates
        ASSERT_GT(clientTop, 0);
        const CRect captionRows(0, 0, window.Width(), clientTop);

        // The caption on screen above the client area, the title whole and
        // as far down from the caption's top as in the restored frame.
        const CRect caption = frame->GetFrameImpl().GetCaptionRect();
        EXPECT_GE(window.top + caption.top, 0);
        EXPECT_LE(caption.bottom, clientTop);
        const auto title = titleRows(frame, captionRows);
        ASSERT_GE(title.second, title.first);
        EXPECT_EQ(title.first - caption.top, titleFromCaptionTop);
        EXPECT_EQ(title.second - title.first, whole.second - whole.first);

        // The close button's back where it is laid out, its glyph at its
        // centre, all of it on screen; the hit test finds it there.
        const CRect rect = close->GetRect();
        const FrameDrawSpan hot = FrameDrawFind(frame, captionRows, kBackHot[0]);
        ASSERT_TRUE(hot.Found());
        EXPECT_EQ(hot.first, rect.left);
        EXPECT_EQ(hot.last, rect.right - 1);
        EXPECT_GE(window.left + rect.left, 0);
        EXPECT_LE(window.left + rect.right, screenWidth);
        EXPECT_LE(rect.bottom, clientTop);
        EXPECT_EQ(FrameDrawPixel(frame, rect.CenterPoint().x, rect.CenterPoint().y), kRowHot);
        const CPoint onScreen(window.left + rect.CenterPoint().x, window.top + rect.CenterPoint().y);
        EXPECT_EQ((UINT)frame->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(onScreen.x, onScreen.y)), close->GetHit());
        close->m_bHighlighted = FALSE;
        frame->DestroyWindow();
    }
}

// The pixels of a caption button's picture that differ from the back at
// the button's corner, relative to the button.
using FrameDrawPicture = std::set<std::pair<int, int>>;
FrameDrawPicture FrameDrawGlyph(CDC& dc, const CRect& rect) {
    const COLORREF back = dc.GetPixel(rect.left + 1, rect.top + 1);
    FrameDrawPicture picture;
    for (int y = rect.top; y < rect.bottom; ++y)
        for (int x = rect.left; x < rect.right; ++x)
            if (dc.GetPixel(x, y) != back) picture.insert({x - rect.left, y - rect.top});
    return picture;
}

// The picture is the outline of one box and nothing else.
bool FrameDrawIsOneBox(const FrameDrawPicture& picture) {
    if (picture.empty()) return false;
    int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
    for (const auto& [x, y] : picture) {
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
    }
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) {
            const bool edge = x == left || x == right || y == top || y == bottom;
            if (edge != (picture.count({x, y}) != 0)) return false;
        }
    return true;
}

// The restore picture of each style of both looks is two boxes, not the
// maximize box.
TEST_F(FrameDrawTest, RestoreGlyphIsNotTheMaximizeBox) {
    CDC dc;
    CBitmap bitmap;
    dc.CreateCompatibleDC(NULL);
    bitmap.CreateBitmap(60, 40, 1, 32, NULL);
    CBitmap* previous = dc.SelectObject(&bitmap);
    for (int style = 0; style < 7; ++style) {
        SCOPED_TRACE(style);
        CRuzaVisualManager2007* drawer = style < 4 ? static_cast<CRuzaVisualManager2007*>(Load(style))
                                                   : static_cast<CRuzaVisualManager2007*>(Load2010(style - 4));
        for (const BOOL small : {FALSE, TRUE}) {
            auto picture = [&](UINT command) {
                dc.FillSolidRect(0, 0, 60, 40, kFrameDrawSentinel);
                CRect rect(0, 0, small ? 14 : 30, small ? 14 : 26);
                drawer->DrawNcCaptionButton(&dc, rect, command, 0, FALSE, TRUE, FALSE, TRUE);
                return FrameDrawGlyph(dc, rect);
            };
            const FrameDrawPicture maximize = picture(SC_MAXIMIZE);
            const FrameDrawPicture restore = picture(SC_RESTORE);
            EXPECT_TRUE(FrameDrawIsOneBox(maximize)) << small;
            EXPECT_FALSE(restore.empty()) << small;
            EXPECT_FALSE(FrameDrawIsOneBox(restore)) << small;
        }
    }
    dc.SelectObject(previous);
}

// A frame maximized and restored by double clicks on its caption: its
// middle button shows the restore picture while maximized and the maximize
// picture while not.
TEST_F(FrameDrawTest, MaximizedFrameShowsTheRestoreGlyph) {
    CFrameDrawProbe* frame = Open(WS_OVERLAPPEDWINDOW, CRect(100, 100, 600, 400), _T("Appl"));
    // The middle button's picture as the frame draws it now, and the strip's
    // own picture of the command it stands for drawn over the same back.
    auto probe = [&](UINT command, FrameDrawPicture& strip) {
        look->OnNcActivate(frame, TRUE);
        Repaint(frame);
        CRuzaCaptionButton* middle = nullptr;
        const CObList& buttons = frame->GetFrameImpl().GetCaptionButtons();
        for (POSITION pos = buttons.GetHeadPosition(); pos != NULL;) {
            auto* button = static_cast<CRuzaCaptionButton*>(buttons.GetNext(pos));
            if (button->GetHit() == 26) middle = button;
        }
        EXPECT_NE(middle, nullptr);
        if (middle == nullptr) return FrameDrawPicture();
        // The glyph's square and a margin around the button's centre: the
        // button may reach below the caption's back.
        const CRect rect = middle->GetRect();
        const CPoint centre = rect.CenterPoint();
        const CRect glyph(centre.x - 7, centre.y - 7, centre.x + 7, centre.y + 7);
        CWindowDC window(frame);
        window.SetLayout(0);
        const FrameDrawPicture shown = FrameDrawGlyph(window, glyph);

        CDC dc;
        CBitmap bitmap;
        dc.CreateCompatibleDC(NULL);
        bitmap.CreateBitmap(rect.Width(), rect.Height(), 1, 32, NULL);
        CBitmap* previous = dc.SelectObject(&bitmap);
        dc.FillSolidRect(0, 0, rect.Width(), rect.Height(), window.GetPixel(glyph.left + 1, glyph.top + 1));
        CRect local(0, 0, rect.Width(), rect.Height());
        look->DrawNcCaptionButton(&dc, local, command, 0, FALSE, TRUE, FALSE, TRUE);
        strip = FrameDrawGlyph(dc, CRect(glyph.left - rect.left, glyph.top - rect.top, glyph.right - rect.left, glyph.bottom - rect.top));
        dc.SelectObject(previous);
        return shown;
    };
    auto doubleClick = [&] {
        CRect window;
        frame->GetWindowRect(window);
        const CRect caption = CaptionArea(frame);
        frame->SendMessage(WM_NCLBUTTONDBLCLK, HTCAPTION,
                           MAKELPARAM(window.left + caption.CenterPoint().x, window.top + caption.CenterPoint().y));
    };

    FrameDrawPicture maximizeStrip, restoreStrip;
    const FrameDrawPicture restored = probe(SC_MAXIMIZE, maximizeStrip);
    EXPECT_EQ(restored, maximizeStrip);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        doubleClick();
        ASSERT_TRUE(frame->IsZoomed());
        const FrameDrawPicture maximized = probe(SC_RESTORE, restoreStrip);
        EXPECT_FALSE(maximized.empty());
        EXPECT_NE(maximized, restored);
        EXPECT_EQ(maximized, restoreStrip);
        EXPECT_FALSE(FrameDrawIsOneBox(maximized));
        doubleClick();
        ASSERT_FALSE(frame->IsZoomed());
        EXPECT_EQ(probe(SC_MAXIMIZE, maximizeStrip), restored);
    }
}

// ---------------------------------------------------------------- borders and the status bar

// The status bar's back continues into the bottom border, its extended area
// in the extended back; without a status bar the border is the frame's.
TEST_F(FrameDrawTest, StatusBarContinuesIntoTheBottomBorder) {
    CFrameDrawProbe* frame = Open(WS_OVERLAPPEDWINDOW, CRect(100, 100, 600, 400));
    CRect window;
    frame->GetWindowRect(window);
    Repaint(frame);
    const int bottom = window.Height() - 1;
    EXPECT_EQ(FrameDrawPixel(frame, window.Width() / 4, bottom), kFrameDrawBorderActive);

    CRuzaStatusBar* bar = statusBars.emplace_back(std::make_unique<CRuzaStatusBar>()).get();
    ASSERT_TRUE(bar->Create(frame));
    frame->RecalcLayout();
    Repaint(frame);
    EXPECT_EQ(FrameDrawPixel(frame, window.Width() / 4, bottom), kFrameDrawStatusActive);
    EXPECT_EQ(FrameDrawPixel(frame, 0, bottom - 2), kFrameDrawStatusActive);
    EXPECT_EQ(FrameDrawPixel(frame, window.Width() - 1, bottom - 2), kFrameDrawStatusActive);
    // Above the bar the border is the frame's again.
    CRect barRect;
    bar->GetWindowRect(barRect);
    EXPECT_EQ(FrameDrawPixel(frame, 0, barRect.top - window.top - 20), kFrameDrawBorderActive);

    bar->SetExtendedAreaWidth(100);
    Repaint(frame);
    EXPECT_EQ(FrameDrawPixel(frame, window.Width() - 20, bottom), kFrameDrawStatusExt);
    EXPECT_EQ(FrameDrawPixel(frame, window.Width() / 4, bottom), kFrameDrawStatusActive);

    look->OnNcActivate(frame, FALSE);
    Repaint(frame);
    EXPECT_EQ(FrameDrawPixel(frame, window.Width() - 20, bottom), kFrameDrawStatusExtInactive);
    EXPECT_EQ(FrameDrawPixel(frame, window.Width() / 4, bottom), kFrameDrawStatusInactive);
}

// The status bar's own back follows the frame's activation: WM_NCACTIVATE
// paints it again in the inactive picture and back.
TEST_F(FrameDrawTest, StatusBarBackFollowsTheFrameActivation) {
    CFrameDrawProbe* frame = Open(WS_OVERLAPPEDWINDOW, CRect(100, 100, 600, 400));
    CRuzaStatusBar* bar = statusBars.emplace_back(std::make_unique<CRuzaStatusBar>()).get();
    ASSERT_TRUE(bar->Create(frame));
    frame->RecalcLayout();
    bar->UpdateWindow();
    CRect client;
    bar->GetClientRect(client);
    const CPoint probe(client.CenterPoint().x, client.bottom - 2);
    auto pixel = [&] {
        CClientDC dc(bar);
        return dc.GetPixel(probe.x, probe.y);
    };
    EXPECT_EQ(pixel(), kFrameDrawStatusActive);
    frame->SendMessage(WM_NCACTIVATE, FALSE, 0);
    bar->UpdateWindow();
    EXPECT_EQ(pixel(), kFrameDrawStatusInactive);
    look->OnActivateApp(frame, TRUE);
    bar->UpdateWindow();
    EXPECT_EQ(pixel(), kFrameDrawStatusActive);
}

// A window that counts the system colour changes it is told of.
class CFrameDrawColourListener : public CWnd {
public:
    int changes = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_SYSCOLORCHANGE) ++changes;
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// The platform's settings change reaches the frame alone: the look reads
// its style again (the tag pictures give way to the style's own), windows
// inside the frame, however deep, are told, and the frame and its status
// bar show the new colours without anyone asking them to paint.
TEST_F(FrameDrawTest, SystemColourChangeReloadsTheLookAndRedrawsTheFrame) {
    CFrameDrawProbe* frame = Open(WS_OVERLAPPEDWINDOW, CRect(100, 100, 600, 400));
    CRuzaStatusBar* bar = statusBars.emplace_back(std::make_unique<CRuzaStatusBar>()).get();
    ASSERT_TRUE(bar->Create(frame));
    CFrameDrawColourListener outer, inner;
    ASSERT_TRUE(outer.Create(NULL, _T("outer"), WS_CHILD, CRect(0, 0, 20, 20), frame, 0x7001));
    ASSERT_TRUE(inner.Create(NULL, _T("inner"), WS_CHILD, CRect(0, 0, 10, 10), &outer, 0x7002));
    frame->RecalcLayout();
    frame->SendMessage(WM_NCACTIVATE, TRUE, 0);
    Repaint(frame);
    bar->UpdateWindow();
    CRect window, status;
    frame->GetWindowRect(window);
    bar->GetClientRect(status);
    const CPoint side(0, window.Height() / 3);
    const CPoint back(status.CenterPoint().x, status.bottom - 2);
    auto barPixel = [&] {
        CClientDC dc(bar);
        return dc.GetPixel(back.x, back.y);
    };
    auto pump = [] {
        MSG msg;
        while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessage(&msg);
    };
    ASSERT_EQ(FrameDrawPixel(frame, side.x, side.y), kFrameDrawBorderActive);
    ASSERT_EQ(barPixel(), kFrameDrawStatusActive);

    // High contrast: the style is dropped and the frame falls back.
    const BOOL high[] = {TRUE, FALSE};
    for (const BOOL on : high) {
        SCOPED_TRACE(on ? "high contrast" : "colours back");
        const COLORREF sideBefore = FrameDrawPixel(frame, side.x, side.y), backBefore = barPixel();
        ::TavSetHighContrast(on);
        pump();
        EXPECT_EQ(look->IsStyleLoaded(), !on);
        EXPECT_EQ(GetGlobalData().IsHighContrast(), on);
        EXPECT_EQ(outer.changes, on ? 1 : 2);
        EXPECT_EQ(inner.changes, on ? 1 : 2);
        const COLORREF sideShown = FrameDrawPixel(frame, side.x, side.y), backShown = barPixel();
        EXPECT_NE(sideShown, sideBefore);
        EXPECT_NE(backShown, backBefore);
        // What shows is what the windows paint now.
        Repaint(frame);
        bar->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
        EXPECT_EQ(FrameDrawPixel(frame, side.x, side.y), sideShown);
        EXPECT_EQ(barPixel(), backShown);
    }
    EXPECT_NE(FrameDrawPixel(frame, side.x, side.y), kFrameDrawBorderActive);
}

// A maximized frame gets its caption but no borders; a minimized one is all
// caption.
// A ribbon that replaces the frame caption: the caption strip takes the
// bar's own caption height below the top border, in the caption picture;
// the side borders start below it.
TEST_F(FrameDrawTest, RibbonCaptionStripTakesTheBarsCaptionHeight) {
    MakeSolidRenderer(Member<CRuzaControlRenderer>(look, "MAINWND/CAPTION/BORDER"), {kFrameDrawCaption[2]}, 4);
    look->m_nType = 20;  // the picture drawn whole
    CFrameDrawProbe* frame = Open(WS_OVERLAPPEDWINDOW, CRect(100, 100, 900, 500));
    CRuzaRibbonBar ribbon;
    ASSERT_TRUE(ribbon.Create(frame));
    ribbon.SetReplaceFrameCaption(TRUE);
    // A large font makes the bar's caption taller than the system's.
    CFont large;
    large.CreatePointFont(240, _T("Sans"));
    ribbon.SetFont(&large, FALSE);
    frame->RecalcLayout();
    ribbon.ForceRecalcLayout();
    const int height = ribbon.GetCaptionHeight();
    ASSERT_GT(height, 0);
    ASSERT_NE(height, ::GetSystemMetrics(SM_CYCAPTION)) << "the check needs a caption height of the bar's own";
    Repaint(frame);
    const int top = GetGlobalUtils().GetFrameSizeFromStyle((DWORD)frame->GetStyle()).cy;
    EXPECT_EQ(FrameDrawPixel(frame, 0, top + height - 1), kFrameDrawCaption[2]);
    EXPECT_EQ(FrameDrawPixel(frame, 0, top + height + 1), kFrameDrawBorderActive);
    ribbon.DestroyWindow();
}

// A visible ribbon that replaces the caption takes the caption's place in
// the client area; hidden, or not replacing it, the frame keeps its caption.
TEST_F(FrameDrawTest, ARibbonThatReplacesTheCaptionTakesItsPlace) {
    CFrameDrawProbe* frame = Open(WS_OVERLAPPEDWINDOW, CRect(100, 100, 900, 500));
    CRuzaRibbonBar ribbon;
    ASSERT_TRUE(ribbon.Create(frame));
    auto clientTop = [&] {
        frame->SetWindowPos(NULL, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
        CRect window, client;
        frame->GetWindowRect(window);
        frame->GetClientRect(client);
        frame->ClientToScreen(client);
        return client.top - window.top;
    };
    const int framed = clientTop();
    const struct {
        const char* name;
        BOOL replace, shown;
        int top;
    } cases[] = {{"replacing, shown", TRUE, TRUE, framed - ::GetSystemMetrics(SM_CYCAPTION)},
                 {"replacing, hidden", TRUE, FALSE, framed},
                 {"not replacing", FALSE, TRUE, framed}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ribbon.SetReplaceFrameCaption(c.replace);
        ribbon.ShowWindow(c.shown ? SW_SHOW : SW_HIDE);
        EXPECT_EQ(clientTop(), c.top);
    }
    ribbon.DestroyWindow();
}

// The ribbon's texts are drawn over the look's backs: no text leaves a box
// in the DC's background colour (white) behind it. The blue style's backs
// and texts hold no pure white.
TEST_F(FrameDrawTest, RibbonTextsLeaveTheLooksBacksShowing) {
    CFrameDrawProbe* frame = Open(WS_OVERLAPPEDWINDOW, CRect(100, 100, 900, 500));
    CRuzaRibbonBar ribbon;
    ASSERT_TRUE(ribbon.Create(frame));
    auto* category = new CRuzaRibbonCategory(&ribbon, L"Home");
    auto* panel = new CRuzaRibbonPanel(L"Clipboard");
    panel->Add(new CRuzaRibbonButton(2001, L"Paste", -1, -1));
    category->AddPanel(panel);
    ribbon.AddCategory(category);
    ribbon.SetActiveCategory(category);
    frame->AddControlBar(&ribbon);
    frame->RecalcLayout();
    ribbon.ForceRecalcLayout();
    ribbon.RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
    CRect client;
    ribbon.GetClientRect(client);
    ASSERT_FALSE(client.IsRectEmpty());
    CClientDC dc(&ribbon);
    int white = 0;
    for (int y = client.top; y < client.bottom; ++y)
        for (int x = client.left; x < client.right; ++x) white += dc.GetPixel(x, y) == RGB(255, 255, 255);
    EXPECT_EQ(white, 0);
    ribbon.DestroyWindow();
}

// The frame's title in the ribbon's caption keeps clear of the context
// captions, even centred over a caption they reach into: right of them, or
// left of them where a narrow frame leaves more room there; it keeps clear
// of the frame's buttons and shows more than dots, or nothing.
TEST_F(FrameDrawTest, RibbonTitleKeepsClearOfTheContextCaptions) {
    Member<BOOL>(look, "MAINWND/CAPTION/TextCenter") = TRUE;  // the title over the caption's middle
    for (const int width : {420, 330}) {
        SCOPED_TRACE(width);
        CFrameDrawProbe* frame = Open(WS_OVERLAPPEDWINDOW, CRect(100, 100, 100 + width, 500), _T("Repair - damaged.pdf"));
        CRuzaRibbonBar ribbon;
        ASSERT_TRUE(ribbon.Create(frame));
        ribbon.SetReplaceFrameCaption(TRUE);
        for (LPCTSTR name : {L"Home", L"Insert", L"Review"}) ribbon.AddCategory(new CRuzaRibbonCategory(&ribbon, name));
        ribbon.SetContextCaption(L"Picture tools and more", 7, 2);
        auto* context = new CRuzaRibbonCategory(&ribbon, L"Format");
        context->SetContext(7, context->GetContextColor());
        ribbon.AddCategory(context);
        ribbon.SetActiveCategory(context);
        frame->AddControlBar(&ribbon);
        frame->SetWindowPos(NULL, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
        frame->RecalcLayout();
        ribbon.ForceRecalcLayout();
        ribbon.RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
        CRuzaBaseRibbonElement* caption = ribbon.FindContextCaption(7);
        ASSERT_NE(caption, nullptr);
        const CRect rect = caption->GetLayoutRect();
        ASSERT_FALSE(rect.IsRectEmpty());
        CRect client;
        ribbon.GetClientRect(client);
        CClientDC dc(&ribbon);
        int overTheCaptions = 0, shown = 0;
        CRect title;
        for (int y = client.top; y < ribbon.GetCaptionHeight() + 2; ++y)
            for (int x = client.left; x < client.right; ++x) {
                const COLORREF pixel = dc.GetPixel(x, y);
                if (pixel != kFrameDrawTitle && pixel != kFrameDrawDocument) continue;
                ++shown;
                overTheCaptions += x >= rect.left && x < rect.right;
                title.UnionRect(title, CRect(x, y, x + 1, y + 1));
            }
        if (width == 420) EXPECT_GT(shown, 0) << "the title is drawn";
        EXPECT_EQ(overTheCaptions, 0);
        EXPECT_TRUE(shown == 0 || title.Width() >= 12) << "a title, not dots alone: " << title.Width();
        ribbon.DestroyWindow();
    }
}

TEST_F(FrameDrawTest, MaximizedFramesGetNoBorders) {
    CFrameDrawProbe* frame = Open();
    frame->ShowWindow(SW_MAXIMIZE);
    ASSERT_TRUE(frame->IsZoomed());
    CRect window;
    frame->GetWindowRect(window);
    Repaint(frame);
    EXPECT_NE(FrameDrawPixel(frame, 0, window.Height() / 2), kFrameDrawBorderActive);
    EXPECT_NE(FrameDrawPixel(frame, window.Width() / 2, window.Height() - 1), kFrameDrawBorderActive);
}

// Not drawable (8 bits per pixel): the platform paints (FALSE); a window
// without a handle: FALSE.
TEST_F(FrameDrawTest, NotDrawableLeavesThePaintingToTheCaller) {
    CFrameDrawProbe* frame = Open();
    GetGlobalData().bitsPerPixel = 8;
    EXPECT_FALSE(look->OnNcPaint(frame, frame->GetFrameImpl().GetCaptionButtons(), CRect()));
    GetGlobalData().bitsPerPixel = 32;
    EXPECT_TRUE(look->OnNcPaint(frame, frame->GetFrameImpl().GetCaptionButtons(), CRect()));
    CWnd none;
    EXPECT_FALSE(look->OnNcPaint(&none, frame->GetFrameImpl().GetCaptionButtons(), CRect()));
    EXPECT_FALSE(look->OnNcActivate(&none, TRUE));
    EXPECT_FALSE(look->OnSetWindowRegion(&none, CSize(10, 10)));
}

// Dialogs: the dialog border; without a dialog border renderer the MDI
// child's over the dialog's background.
TEST_F(FrameDrawTest, DialogBordersAndTheirFallback) {
    for (const bool withDialogBorder : {true, false}) {
        SCOPED_TRACE(withDialogBorder ? "dialog border" : "no dialog border");
        if (!withDialogBorder) Member<CRuzaControlRenderer>(look, "MAINWND/BORDER_DIALOG").CleanUp();
        CRuzaDialog dialog;
        alignas(4) WORD words[32] = {};
        auto* t = reinterpret_cast<DLGTEMPLATE*>(words);
        t->style = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_THICKFRAME;
        t->cx = 150;
        t->cy = 100;
        ASSERT_TRUE(dialog.CreateIndirect(t, NULL));
        CRect window;
        dialog.GetWindowRect(window);
        look->m_ActivateFlag.SetAt(dialog.GetSafeHwnd(), TRUE);
        ASSERT_TRUE(look->OnNcPaint(&dialog, CObList(), CRect()));
        EXPECT_EQ(FrameDrawPixel(&dialog, 0, window.Height() / 2),
                  withDialogBorder ? kFrameDrawDialogActive : kFrameDrawMdiActive);
        dialog.DestroyWindow();
    }
}

}  // namespace

// ---------------------------------------------------------------- the styles' own art

// Drawn from the pictures of each style we make: the frame's sides run on
// from under the caption without a stub of the border's top edge, also
// where the caption's picture reaches below the client area's top (a
// frame whose real border is narrower than its style's).
class FrameArtTest : public LookDrawTest {
protected:
    // The window's rectangle from (0, 0) and its client area in the same
    // coordinates.
    static void WindowRects(CWnd* wnd, CRect& window, CRect& client) {
        CRect screen;
        wnd->GetWindowRect(screen);
        wnd->GetClientRect(client);
        wnd->ClientToScreen(client);
        client.OffsetRect(-screen.TopLeft());
        window = CRect(0, 0, screen.Width(), screen.Height());
    }
    // A shown frame in the style; it deletes itself with its window.
    CFrameDrawProbe* OpenIn(const looksdraw::OfficeStyle& style, LPCTSTR title, const CRect& rect) {
        LoadOffice(style);
        auto* frame = new CFrameDrawProbe;
        return frame->Create(NULL, title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, rect) ? frame : nullptr;
    }
};

TEST_F(FrameArtTest, FrameSidesRunUnbrokenFromUnderTheCaption) {
    for (const looksdraw::OfficeStyle& style : looksdraw::kOfficeStyles) {
        SCOPED_TRACE(style.name);
        LoadOffice(style);
        auto* frame = new CFrameDrawProbe;  // deletes itself with its window
        ASSERT_TRUE(frame->Create(NULL, _T("frame"), WS_POPUP | WS_THICKFRAME | WS_VISIBLE, CRect(100, 100, 500, 400)));
        frame->SendMessage(WM_NCPAINT, 1, 0);
        CRect window, client;
        frame->GetWindowRect(window);
        frame->GetClientRect(client);
        frame->ClientToScreen(client);
        client.OffsetRect(-window.TopLeft());
        // The first row under the caption is the side's, as the row under it,
        // column by column (the side's gradient aside).
        auto near = [](COLORREF a, COLORREF b) {
            return std::abs(GetRValue(a) - GetRValue(b)) + std::abs(GetGValue(a) - GetGValue(b)) +
                       std::abs(GetBValue(a) - GetBValue(b)) <
                   12;
        };
        for (int x = 0; x < client.left; ++x) {
            for (int column : {x, window.Width() - 1 - x}) {
                EXPECT_TRUE(near(FrameDrawPixel(frame, column, client.top), FrameDrawPixel(frame, column, client.top + 1)))
                    << column;
            }
        }
        frame->DestroyWindow();
    }
}

// The status bar, drawn across the bottom border, keeps the frame's outer
// line at both ends: the window stays closed beside the bar.
TEST_F(FrameArtTest, StatusBarKeepsTheFramesOuterLine) {
    for (const looksdraw::OfficeStyle& style : looksdraw::kOfficeStyles) {
        SCOPED_TRACE(style.name);
        LoadOffice(style);
        auto* frame = new CFrameDrawProbe;  // deletes itself with its window
        ASSERT_TRUE(frame->Create(NULL, _T("frame"), WS_POPUP | WS_THICKFRAME | WS_VISIBLE, CRect(100, 100, 500, 400)));
        CRuzaStatusBar bar;
        ASSERT_TRUE(bar.Create(frame));
        frame->RecalcLayout();
        frame->SendMessage(WM_NCPAINT, 1, 0);
        CRect window, client, status, screen;
        WindowRects(frame, window, client);
        frame->GetWindowRect(screen);
        bar.GetWindowRect(status);
        status.OffsetRect(-screen.TopLeft());
        const int last = window.Width() - 1;
        const int side = client.top + 20;
        const int y = status.CenterPoint().y;
        for (int x : {0, last}) {
            EXPECT_EQ(FrameDrawPixel(frame, x, y), FrameDrawPixel(frame, x, side)) << x;
            EXPECT_NE(FrameDrawPixel(frame, x, y), FrameDrawPixel(frame, x == 0 ? 2 : last - 2, y)) << x;
        }
        frame->DestroyWindow();
    }
}

// The sizing border is as wide as the layer counts it, and the sides fill
// it: each column up to the client area is the side's fill, and the client
// area starts where the layer's count ends.
TEST_F(FrameArtTest, SidesFillTheBorderTheLayerCounts) {
    for (const looksdraw::OfficeStyle& style : looksdraw::kOfficeStyles) {
        SCOPED_TRACE(style.name);
        LoadOffice(style);
        auto* frame = new CFrameDrawProbe;  // deletes itself with its window
        ASSERT_TRUE(frame->Create(NULL, _T("frame"), WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(100, 100, 500, 400)));
        frame->SendMessage(WM_NCPAINT, 1, 0);
        CRect window, client;
        WindowRects(frame, window, client);
        const CSize border = GetGlobalUtils().GetFrameSizeFromStyle((DWORD)frame->GetStyle());
        EXPECT_EQ(client.left, border.cx);
        EXPECT_EQ(window.Width() - client.right, border.cx);
        EXPECT_EQ(window.Height() - client.bottom, border.cy);
        const int y = client.CenterPoint().y;
        const int last = window.Width() - 1;
        for (int x = 1; x < border.cx; ++x) {
            EXPECT_EQ(FrameDrawPixel(frame, x, y), FrameDrawPixel(frame, 1, y)) << x;
            EXPECT_EQ(FrameDrawPixel(frame, last - x, y), FrameDrawPixel(frame, last - 1, y)) << x;
        }
        frame->DestroyWindow();
    }
}

// A tool window's small caption reaches down to its client area: the row
// above the client area is the caption's last, as in a frame with the
// full caption, not a row left unpainted.
TEST_F(FrameArtTest, ToolWindowCaptionReachesTheClientArea) {
    for (const looksdraw::OfficeStyle& style : looksdraw::kOfficeStyles) {
        SCOPED_TRACE(style.name);
        LoadOffice(style);
        // The caption's last row, in window coordinates, 10 pixels into the
        // client area's width.
        auto lastCaptionRow = [](DWORD exStyle, int& clientTop) {
            auto* frame = new CFrameDrawProbe;  // deletes itself with its window
            if (!frame->Create(NULL, _T("Tools"), WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(100, 100, 300, 220), NULL,
                               NULL, exStyle))
                return CLR_INVALID;
            frame->SendMessage(WM_NCPAINT, 1, 0);
            CRect window, client;
            WindowRects(frame, window, client);
            clientTop = client.top;
            const COLORREF row = FrameDrawPixel(frame, client.left + 10, client.top - 1);
            frame->DestroyWindow();
            return row;
        };
        int toolTop = 0, fullTop = 0;
        const COLORREF tool = lastCaptionRow(WS_EX_TOOLWINDOW, toolTop);
        const COLORREF full = lastCaptionRow(0, fullTop);
        ASSERT_NE(full, CLR_INVALID);
        const int border = GetGlobalUtils().GetFrameSizeFromStyle(WS_OVERLAPPEDWINDOW).cy;
        EXPECT_EQ(toolTop, border + ::GetSystemMetrics(SM_CYSMCAPTION));
        EXPECT_EQ(tool, full);
    }
}

// An inactive window is told from the active one at a glance in every
// style: its title is plainly quieter (1.5:1 apart from the active title)
// and its caption no darker than the active caption.
TEST_F(FrameArtTest, InactiveCaptionIsPlainlyQuieterThanTheActiveOne) {
    for (const looksdraw::OfficeStyle& style : looksdraw::kOfficeStyles) {
        SCOPED_TRACE(style.name);
        CFrameDrawProbe* frame = OpenIn(style, _T("Repair"), CRect(100, 100, 500, 300));
        ASSERT_NE(frame, nullptr);
        // The caption's fill a quarter across, and the darkest pixel of the
        // title in the middle third.
        auto caption = [&](BOOL active, COLORREF& fill, COLORREF& title) {
            frame->SendMessage(WM_NCACTIVATE, active, 0);
            frame->SendMessage(WM_NCPAINT, 1, 0);
            CRect window, client;
            WindowRects(frame, window, client);
            fill = FrameDrawPixel(frame, window.Width() / 4, client.top / 2 + 2);
            title = fill;
            for (int y = 4; y < client.top; ++y) {
                for (int x = window.Width() / 3; x < window.Width() * 2 / 3; ++x) {
                    const COLORREF pixel = FrameDrawPixel(frame, x, y);
                    if (looksdraw::Luminance(pixel) < looksdraw::Luminance(title)) title = pixel;
                }
            }
        };
        COLORREF activeFill, activeTitle, inactiveFill, inactiveTitle;
        caption(TRUE, activeFill, activeTitle);
        caption(FALSE, inactiveFill, inactiveTitle);
        EXPECT_GE(looksdraw::Contrast(activeTitle, inactiveTitle), 1.5);
        EXPECT_GE(looksdraw::Luminance(inactiveFill), looksdraw::Luminance(activeFill));
        frame->DestroyWindow();
    }
}

// A dialog's body is a light tone of its style in every style, as near
// white as the dialogs' white fields and lists beside it: never a middle
// grey slab.
TEST_F(FrameArtTest, DialogBodyIsALightToneOfItsStyle) {
    for (const looksdraw::OfficeStyle& style : looksdraw::kOfficeStyles) {
        SCOPED_TRACE(style.name);
        LoadOffice(style);
        CRuzaDialog dialog;
        alignas(4) WORD words[32] = {};
        auto* t = reinterpret_cast<DLGTEMPLATE*>(words);
        t->style = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
        t->cx = 150;
        t->cy = 80;
        dialog.EnableVisualManagerStyle(TRUE, TRUE);
        ASSERT_TRUE(dialog.CreateIndirect(t, NULL));
        dialog.RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        CRect client;
        dialog.GetClientRect(client);
        COLORREF body;
        {
            CClientDC dc(&dialog);
            body = dc.GetPixel(client.CenterPoint().x, client.CenterPoint().y);
        }
        EXPECT_LE(looksdraw::Contrast(body, RGB(255, 255, 255)), 1.5);
        dialog.DestroyWindow();
    }
}
