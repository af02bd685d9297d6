// Painting of the tab window in every style, location and look, at full
// colour, 8 bits per pixel and in both high-contrast schemes: the pane area
// is never drawn over, the row is, the active tab is drawn last, the
// caller's DC state comes back, and an empty window shows the face colour.
#include "TabTestParent.h"

#include "VisualManagerHarness.h"
#include "ui/foundation/RuzaDrawManager.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaVisualManager.h"
#include "ui/visualmanager/RuzaVisualManager2003.h"
#include "ui/visualmanager/RuzaVisualManagerXP.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace tabtest;

namespace {

class TabPaintTest : public ::testing::Test {
protected:
    void SetUp() override {
        vmtest::SysColorTags::Apply();
        ASSERT_TRUE(parent.Make(400, 200));
    }
    void TearDown() override {
        if (tabs.GetSafeHwnd() != nullptr) tabs.DestroyWindow();
        parent.DestroyWindow();
        SetDisplay(FULL_COLOUR);
        CRuzaVisualManager::SetDefaultManager(NULL);
        vmtest::SysColorTags::Restore();
    }
    enum Display { FULL_COLOUR, EIGHT_BITS, BLACK_CONTRAST, WHITE_CONTRAST };
    // The screen as the system data and the current look see it; the tagged
    // colours stay.
    static void SetDisplay(Display display) {
        TavSetScreenSettings(1920, 1080, display == EIGHT_BITS ? 8 : 32, 96);
        CRuzaSystemData& sys = GetGlobalData();
        sys.UpdateSysColors();
        sys.isBlackHighContrast = display == BLACK_CONTRAST;
        sys.isWhiteHighContrast = display == WHITE_CONTRAST;
        CRuzaVisualManager::GetInstance()->OnUpdateSystemColors();
    }
    static const char* Name(Display display) {
        static const char* names[] = {"full colour", "8 bits", "black high contrast", "white high contrast"};
        return names[display];
    }
    void Make(int style, int location, int count = 3) {
        if (tabs.GetSafeHwnd() != nullptr) tabs.DestroyWindow();
        tabs.SetTabCloseButtonMode(0);
        ASSERT_TRUE(tabs.Create(style, CRect(0, 0, 300, 120), &parent, 1, location));
        AddTestPages(tabs, count);
        tabs.SetActiveTab(count > 1 ? 1 : 0);
    }
    CTabTestParent parent;
    CRuzaTabWnd tabs;
};

TEST_F(TabPaintTest, EveryStyleDrawsItsRowLeavesThePaneAndKeepsTheDCState) {
    CRuntimeClass* looks[] = {RUNTIME_CLASS(CRuzaVisualManager), RUNTIME_CLASS(CRuzaVisualManagerXP),
                              RUNTIME_CLASS(CRuzaVisualManager2003)};
    for (CRuntimeClass* look : looks) {
        CRuzaVisualManager::SetDefaultManager(look);
        for (Display display : {FULL_COLOUR, EIGHT_BITS, BLACK_CONTRAST, WHITE_CONTRAST}) {
        SetDisplay(display);
        for (int style = CRuzaTabWnd::STYLE_3D; style <= CRuzaTabWnd::STYLE_POINTER; ++style) {
            for (int location : {CRuzaBaseTabWnd::LOCATION_BOTTOM, CRuzaBaseTabWnd::LOCATION_TOP}) {
                SCOPED_TRACE(testing::Message() << look->m_lpszClassName << ", " << Name(display) << ", style "
                                                << style << " location " << location);
                Make(style, location);
                for (int mode : {0, 4}) {
                    tabs.SetTabCloseButtonMode(mode);
                    vmtest::ProbeCanvas canvas(300, 120);
                    tabs.DrawTabs(canvas.DC());
                    CRect pane;
                    tabs.GetWndArea(pane);
                    EXPECT_TRUE(canvas.UntouchedInside(pane)) << "the pane area is the tab windows'";
                    EXPECT_FALSE(canvas.UntouchedInside(tabs.GetTabsRect())) << "the row is drawn";
                    vmtest::DCStateCheck check;
                    const std::string diff = check.Run([&](CDC* dc) { tabs.DrawTabs(dc); });
                    EXPECT_TRUE(diff.empty()) << "left changed: " << diff;
                }
            }
        }
        }
    }
}

// A tab's own colour shades its edges only where the screen shows shades:
// at 8 bits and in high contrast the edges keep the bar's pens.
TEST_F(TabPaintTest, AnOwnColouredTabShadesItsEdgesOnlyAtFullColour) {
    const COLORREF own = RGB(200, 40, 40);
    const COLORREF light = CRuzaDrawManager::ScaleColor(own, 120);
    for (Display display : {FULL_COLOUR, EIGHT_BITS, BLACK_CONTRAST, WHITE_CONTRAST}) {
        SCOPED_TRACE(Name(display));
        SetDisplay(display);
        Make(CRuzaTabWnd::STYLE_3D, CRuzaBaseTabWnd::LOCATION_TOP);
        tabs.SetTabBkColor(0, own);
        vmtest::ProbeCanvas canvas(300, 120);
        tabs.DrawTabs(canvas.DC());
        CRect tab;
        tabs.GetTabRect(0, tab);
        tab.InflateRect(1, 1);
        EXPECT_EQ(display == FULL_COLOUR, canvas.Count(tab, light) > 0) << "the light edge in the tab's own shade";
        EXPECT_GT(canvas.Count(tab, own), 0) << "the tab is filled with its own colour in every mode";
    }
}

// The edges follow every change of colour between tabs and between paints:
// two tabs of their own colours in one paint, the colours swapped, and the
// bar's shadow changed twice for a tab without a colour of its own.
TEST_F(TabPaintTest, TabEdgesFollowTheirColoursFromTabToTabAndPaintToPaint) {
    Make(CRuzaTabWnd::STYLE_3D, CRuzaBaseTabWnd::LOCATION_TOP);
    auto light = [](COLORREF c) { return CRuzaDrawManager::ScaleColor(c, 120); };
    auto around = [&](int tab) {
        CRect rect;
        tabs.GetTabRect(tab, rect);
        rect.InflateRect(1, 1);
        return rect;
    };
    const COLORREF red = RGB(200, 40, 40), blue = RGB(40, 40, 200);
    for (const auto& [first, last] : {std::pair{red, blue}, std::pair{blue, red}}) {
        tabs.SetTabBkColor(0, first);
        tabs.SetTabBkColor(2, last);
        vmtest::ProbeCanvas canvas(300, 120);
        tabs.DrawTabs(canvas.DC());
        EXPECT_GT(canvas.Count(around(0), light(first)), 0);
        EXPECT_EQ(canvas.Count(around(0), light(last)), 0);
        EXPECT_GT(canvas.Count(around(2), light(last)), 0);
        EXPECT_EQ(canvas.Count(around(2), light(first)), 0);
    }
    tabs.SetTabBkColor(0, (COLORREF)-1);
    CRuzaSystemData& sys = GetGlobalData();
    const COLORREF kept = sys.colorBarShadow;
    COLORREF before = kept;
    for (const COLORREF shadow : {RGB(1, 2, 3), RGB(4, 5, 6)}) {
        sys.colorBarShadow = shadow;
        vmtest::ProbeCanvas canvas(300, 120);
        tabs.DrawTabs(canvas.DC());
        EXPECT_GT(canvas.Count(around(0), shadow), 0);
        EXPECT_EQ(canvas.Count(around(0), before), 0);
        before = shadow;
    }
    sys.colorBarShadow = kept;
}

// The flat row's lines take the text colour of each paint.
TEST_F(TabPaintTest, FlatLinesFollowTheTextColourFromPaintToPaint) {
    Make(CRuzaTabWnd::STYLE_FLAT, CRuzaBaseTabWnd::LOCATION_BOTTOM);
    CRuzaSystemData& sys = GetGlobalData();
    const COLORREF kept = sys.colorBarText;
    COLORREF before = CLR_INVALID;
    const CRect whole(0, 0, 300, 120);
    for (const COLORREF text : {RGB(1, 2, 3), RGB(4, 5, 6), RGB(1, 2, 3)}) {
        sys.colorBarText = text;
        vmtest::ProbeCanvas canvas(300, 120);
        tabs.DrawTabs(canvas.DC());
        EXPECT_GT(canvas.Count(whole, text), 0);
        if (before != CLR_INVALID) {
            EXPECT_EQ(canvas.Count(whole, before), 0);
        }
        before = text;
    }
    sys.colorBarText = kept;
}

// The active slanted and trapezoid tabs stand out in the window colour,
// except in high contrast, where they keep the face the scheme gives.
TEST_F(TabPaintTest, TheActiveShapedTabTakesTheWindowColourExceptInHighContrast) {
    for (int style : {CRuzaTabWnd::STYLE_3D_NOTEBOOK, CRuzaTabWnd::STYLE_3D_TRAPEZOID}) {
        for (Display display : {FULL_COLOUR, EIGHT_BITS, BLACK_CONTRAST, WHITE_CONTRAST}) {
            SCOPED_TRACE(testing::Message() << Name(display) << ", style " << style);
            SetDisplay(display);
            Make(style, CRuzaBaseTabWnd::LOCATION_TOP);
            vmtest::ProbeCanvas canvas(300, 120);
            tabs.DrawTabs(canvas.DC());
            CRect active;
            tabs.GetTabRect(1, active);
            const bool contrast = display == BLACK_CONTRAST || display == WHITE_CONTRAST;
            const int window = canvas.Count(active, GetGlobalData().colorWindow);
            if (contrast) {
                EXPECT_EQ(0, window);
            } else {
                EXPECT_GT(window, active.Width() * active.Height() / 4);
            }
        }
    }
}

// The active tab goes last: where it overlaps its neighbour its own fill
// shows (the slanted styles overlap by design).
TEST_F(TabPaintTest, TheActiveTabIsDrawnOverItsNeighbours) {
    Make(CRuzaTabWnd::STYLE_3D_NOTEBOOK, CRuzaBaseTabWnd::LOCATION_TOP);
    const COLORREF own = RGB(200, 10, 10);
    tabs.SetTabBkColor(0, RGB(10, 200, 10));
    tabs.SetTabBkColor(1, own);
    tabs.SetTabBkColor(2, RGB(10, 10, 200));
    vmtest::ProbeCanvas canvas(300, 120);
    tabs.DrawTabs(canvas.DC());
    CRect active, next;
    tabs.GetTabRect(1, active);
    tabs.GetTabRect(2, next);
    ASSERT_LT(next.left, active.right) << "the tabs overlap";
    const CRect overlap(next.left + 2, active.top + active.Height() / 2, active.right - 4,
                        active.top + active.Height() / 2 + 1);
    EXPECT_EQ(0, canvas.Count(overlap, RGB(10, 10, 200))) << "the inactive neighbour does not cover the active tab";
}

// A tab scrolled into view from the right moves the row by its excess
// only: it ends at the row's end.
TEST_F(TabPaintTest, ATabScrolledIntoViewFromTheRightEndsAtTheRowsEnd) {
    for (int style : {CRuzaTabWnd::STYLE_FLAT, CRuzaTabWnd::STYLE_3D_SCROLLED, CRuzaTabWnd::STYLE_POINTER}) {
        SCOPED_TRACE(testing::Message() << "style " << style);
        if (tabs.GetSafeHwnd() != nullptr) tabs.DestroyWindow();
        ASSERT_TRUE(tabs.Create(style, CRect(0, 0, 300, 120), &parent, 1, CRuzaBaseTabWnd::LOCATION_BOTTOM));
        for (const wchar_t* label : {L"Document with a rather long name to scroll", L"Pages", L"Fonts", L"Structure", L"Log",
                                   L"Bookmarks", L"Attachments"})
            tabs.AddTab(CTabTestPage::Make(&tabs, 10 + tabs.GetTabsNum()), label);
        tabs.SetActiveTab(0);
        tabs.SetActiveTab(1);
        CRect area = tabs.GetTabsRect(), tab;
        tabs.GetTabRect(1, tab);
        ASSERT_GT(tabs.GetScrollOffset(), 0) << "the second tab needed the row scrolled";
        EXPECT_EQ(tab.right, area.right);
    }
}

// Records the tabs the tab window hands to the look.
class TabPaintRecordingLook : public CRuzaVisualManager {
    DECLARE_DYNCREATE(TabPaintRecordingLook)
public:
    static std::vector<int> drawn;
    void OnDrawTab(CDC* pDC, CRect rectTab, int tab, BOOL active, const CRuzaBaseTabWnd* tabs) override {
        drawn.push_back(tab);
        CRuzaVisualManager::OnDrawTab(pDC, rectTab, tab, active, tabs);
    }
};
IMPLEMENT_DYNCREATE(TabPaintRecordingLook, CRuzaVisualManager)
std::vector<int> TabPaintRecordingLook::drawn;

// The tab cut by the row's end (under the scroll buttons or the shared
// scroll bar) is drawn, clipped at the row's end.
TEST_F(TabPaintTest, ATabCutByTheRowsEndIsDrawnClipped) {
    CRuzaVisualManager::SetDefaultManager(RUNTIME_CLASS(TabPaintRecordingLook));
    for (int style : {CRuzaTabWnd::STYLE_FLAT, CRuzaTabWnd::STYLE_FLAT_SHARED_HORZ_SCROLL,
                      CRuzaTabWnd::STYLE_3D_SCROLLED, CRuzaTabWnd::STYLE_3D_NOTEBOOK, CRuzaTabWnd::STYLE_3D_SLANTED,
                      CRuzaTabWnd::STYLE_3D_TRAPEZOID_SCROLLED, CRuzaTabWnd::STYLE_POINTER}) {
        SCOPED_TRACE(testing::Message() << "style " << style);
        if (tabs.GetSafeHwnd() != nullptr) tabs.DestroyWindow();
        ASSERT_TRUE(tabs.Create(style, CRect(0, 0, 300, 120), &parent, 1, CRuzaBaseTabWnd::LOCATION_BOTTOM));
        for (const wchar_t* label : {L"Document", L"Pages", L"Fonts and images", L"Structure", L"Bookmarks",
                                     L"Attachments", L"Log"}) {
            const int i = tabs.GetTabsNum();
            tabs.AddTab(CTabTestPage::Make(&tabs, 10 + i), label);
            tabs.SetTabTextColor(i, RGB(200, 10 + 30 * i, 10));
        }
        tabs.SetActiveTab(0);
        const CRect area = tabs.GetTabsRect();
        int cut = -1;
        for (int i = 0; i < tabs.GetTabsNum() && cut < 0; ++i) {
            CRect tab;
            tabs.GetTabRect(i, tab);
            if (tab.left < area.right && tab.right > area.right + 1) cut = i;
        }
        ASSERT_GT(cut, 0) << "a tab passes the row's end";
        TabPaintRecordingLook::drawn.clear();
        vmtest::ProbeCanvas canvas(300, 120);
        tabs.DrawTabs(canvas.DC());
        const auto& drawn = TabPaintRecordingLook::drawn;
        EXPECT_NE(std::find(drawn.begin(), drawn.end(), cut), drawn.end()) << "the cut tab";
        EXPECT_NE(std::find(drawn.begin(), drawn.end(), cut - 1), drawn.end()) << "the whole tab before it";
        const CRect past(area.right + 2, 0, 300, 120);
        EXPECT_EQ(0, canvas.Count(past, RGB(200, 10 + 30 * cut, 10))) << "nothing past the row's end";
    }
}

// A custom font that was deleted is forgotten: the labels fall back to the
// regular font and the active tab is bold again.
TEST_F(TabPaintTest, ADeletedCustomFontIsForgottenAndTheActiveTabIsBoldAgain) {
    Make(CRuzaTabWnd::STYLE_3D, CRuzaBaseTabWnd::LOCATION_BOTTOM);
    tabs.SetTabLabel(1, _T("Mmm"));
    tabs.SetActiveTabBoldFont(TRUE);
    CRect tab;
    tabs.GetTabRect(1, tab);
    tab.DeflateRect(4, 3);
    // The label's ink: the pixels that are not the tab's own fill.
    const auto ink = [&](const vmtest::ProbeCanvas& canvas) {
        return tab.Width() * tab.Height() - canvas.Count(tab, canvas.At(tab.left, tab.top));
    };
    vmtest::ProbeCanvas plain(300, 120);
    tabs.DrawTabs(plain.DC());
    const int bold = ink(plain);

    LOGFONT lf{};
    GetGlobalData().fontRegular.GetLogFont(&lf);
    HFONT custom = ::CreateFontIndirect(&lf);
    tabs.SendMessage(WM_SETFONT, (WPARAM)custom, FALSE);
    vmtest::ProbeCanvas withCustom(300, 120);
    tabs.DrawTabs(withCustom.DC());
    EXPECT_LT(ink(withCustom), bold) << "a custom font is never made bold";
    ::DeleteObject(custom);

    EXPECT_EQ(tabs.GetTabFont(), &GetGlobalData().fontRegular);
    vmtest::ProbeCanvas deleted(300, 120);
    tabs.DrawTabs(deleted.DC());
    EXPECT_EQ(ink(deleted), bold);
}

TEST_F(TabPaintTest, AnEmptyWindowShowsTheFaceColourUnlessErasingIsOff) {
    Make(CRuzaTabWnd::STYLE_3D, CRuzaBaseTabWnd::LOCATION_TOP, 0);
    for (BOOL noErase : {FALSE, TRUE}) {
        tabs.SetNoErase(noErase);
        vmtest::ProbeCanvas canvas(300, 120);
        tabs.SendMessage(WM_ERASEBKGND, (WPARAM)canvas.DC()->GetSafeHdc());
        EXPECT_EQ(noErase ? vmtest::kSentinel : GetGlobalData().colorButtonFace, canvas.At(150, 60)) << noErase;
    }
}

TEST_F(TabPaintTest, BorderZeroDrawsAOnePixelFrame) {
    Make(CRuzaTabWnd::STYLE_3D, CRuzaBaseTabWnd::LOCATION_BOTTOM);
    tabs.SetTabBorderSize(0);
    vmtest::ProbeCanvas canvas(300, 120);
    tabs.DrawTabs(canvas.DC());
    // The frame's edge along the row, one pixel into it, in the face colour
    // (the rest of the frame lies under the pane's windows).
    const int y = tabs.GetTabsRect().top;
    EXPECT_EQ(GetGlobalData().colorButtonFace, canvas.At(tabs.GetTabsRect().right - 1, y));
    EXPECT_EQ(vmtest::kSentinel, canvas.At(tabs.GetTabsRect().right - 1, y - 1));
    CRect pane;
    tabs.GetWndArea(pane);
    EXPECT_TRUE(canvas.UntouchedInside(pane));
}

}  // namespace

namespace {

class CCountingTabWnd : public CRuzaTabWnd {
public:
    void DrawTabs(CDC* pDC) override {
        ++drawn;
        CRuzaTabWnd::DrawTabs(pDC);
    }
    int drawn = 0;
};

}  // namespace

// A paint whose update lies wholly under a neighbour draws nothing; once
// the neighbour moves away the tabs are drawn again.
TEST_F(TabPaintTest, APaintThatCannotShowDrawsNothing) {
    CCountingTabWnd counted;
    ASSERT_TRUE(counted.Create(CRuzaTabWnd::STYLE_3D, CRect(0, 0, 300, 120), &parent, 2,
                               CRuzaBaseTabWnd::LOCATION_TOP));
    AddTestPages(counted, 3);
    counted.ModifyStyle(0, WS_CLIPSIBLINGS);
    CWnd cover;
    ASSERT_TRUE(cover.CreateEx(0, AfxRegisterWndClass(0), L"cover", WS_CHILD | WS_VISIBLE, 0, 0, 320, 140,
                               parent.GetSafeHwnd(), nullptr));
    cover.SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    parent.UpdateWindow();
    counted.UpdateWindow();
    counted.drawn = 0;
    counted.Invalidate();
    counted.UpdateWindow();
    EXPECT_EQ(0, counted.drawn);
    cover.SetWindowPos(NULL, 310, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    counted.Invalidate();
    counted.UpdateWindow();
    EXPECT_EQ(1, counted.drawn);
    cover.DestroyWindow();
    counted.DestroyWindow();
}

namespace {

// The new-tab button has no label or icon: it shows a "+" centred in its
// tab, in every plain look and both locations.
TEST_F(TabPaintTest, TheNewTabButtonShowsAPlus) {
    CRuntimeClass* looks[] = {RUNTIME_CLASS(CRuzaVisualManager), RUNTIME_CLASS(CRuzaVisualManagerXP),
                              RUNTIME_CLASS(CRuzaVisualManager2003)};
    for (CRuntimeClass* look : looks) {
        CRuzaVisualManager::SetDefaultManager(look);
        SetDisplay(FULL_COLOUR);
        for (int style : {(int)CRuzaTabWnd::STYLE_3D, (int)CRuzaTabWnd::STYLE_3D_SCROLLED}) {
            for (int location : {CRuzaBaseTabWnd::LOCATION_BOTTOM, CRuzaBaseTabWnd::LOCATION_TOP}) {
                SCOPED_TRACE(testing::Message() << look->m_lpszClassName << ", style " << style << ", location "
                                                << location);
                // A window of its own: the option stays in the object.
                CRuzaTabWnd own;
                own.SetTabCloseButtonMode(0);
                ASSERT_TRUE(own.Create(style, CRect(0, 0, 300, 120), &parent, 2, location));
                AddTestPages(own, 3);
                own.EnableNewTab(TRUE);
                const int button = own.GetTabsNum() - 1;
                ASSERT_TRUE(own.IsNewTabPlaceholder(button));
                CRect rect;
                ASSERT_TRUE(own.GetTabRect(button, rect));
                vmtest::ProbeCanvas canvas(300, 120);
                own.DrawTabs(canvas.DC());
                own.DestroyWindow();
                const CPoint c = rect.CenterPoint();
                const COLORREF glyph = canvas.At(c.x, c.y);
                const COLORREF face = canvas.At(c.x - 2, c.y - 2);
                EXPECT_NE(face, glyph) << "the centre is the glyph's";
                EXPECT_EQ(glyph, canvas.At(c.x - 2, c.y)) << "the bar across";
                EXPECT_EQ(glyph, canvas.At(c.x + 2, c.y)) << "the bar across";
                EXPECT_EQ(glyph, canvas.At(c.x, c.y - 2)) << "the bar down";
                EXPECT_EQ(glyph, canvas.At(c.x, c.y + 2)) << "the bar down";
                EXPECT_NE(glyph, canvas.At(c.x + 2, c.y + 2)) << "between the arms";
            }
        }
    }
}

}  // namespace
