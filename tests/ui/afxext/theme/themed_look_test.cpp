// The system's themed look with GTK's light and dark themes on a virtual X
// server: bars, a hot toolbar button, the menu bar and its items, popup
// items, the status bar, headers and 3D tabs take the theme's faces, and
// the text on each stands out from its face. GTK starts once a process and
// keeps its theme, so each theme is drawn in a child process of its own.
#include "afxext/visualmanagers.h"

#include "tools/xvfb/XvfbServer.h"
#include "ui/controls/RuzaButton.h"
#include "ui/controls/RuzaStatusBar.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/toolbars/RuzaMenuBar.h"
#include "ui/toolbars/RuzaPopupMenuBar.h"
#include "ui/panes/RuzaTabWnd.h"
#include "ui/toolbars/RuzaToolBar.h"
#include "ui/toolbars/RuzaToolbarButton.h"
#include "ui/toolbars/RuzaToolbarMenuButton.h"
#include "ui/toolbars/RuzaPopupMenu.h"

#include <gtest/gtest.h>

#include "tests/SharedXvfb.h"

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr COLORREF kMagenta = RGB(255, 0, 255);

// A 32-bit memory DC filled with magenta.
struct ThemedCanvas {
    CDC dc;
    CBitmap bitmap;
    CBitmap* old = nullptr;
    ThemedCanvas(int w, int h) {
        dc.CreateCompatibleDC(NULL);
        CClientDC screen(NULL);
        bitmap.CreateCompatibleBitmap(&screen, w, h);
        old = dc.SelectObject(&bitmap);
        dc.FillSolidRect(CRect(0, 0, w, h), kMagenta);
    }
    ~ThemedCanvas() { dc.SelectObject(old); }
    COLORREF At(int x, int y) { return dc.GetPixel(x, y); }
};

// The tab window's 3D style with the tabs above a page.
class ThemedTabs : public CRuzaTabWnd {
public:
    ThemedTabs(const CRect& page) {
        ModifyTabStyle(STYLE_3D);
        SetLocation(LOCATION_TOP);
        m_rectWndArea = page;
        m_nTabsHeight = 20;
    }
};

// A face and the colour of the text the look puts on it.
struct FaceText {
    COLORREF face = kMagenta, text = kMagenta;
};

// What one theme's look draws.
struct ThemedSeen {
    bool made = false, themed = false;
    FaceText toolbar, hotButton, menuBar, hotMenuBarItem, popup, hotPopupItem, status, header, gridHeader, tab;
    COLORREF hotButtonBar = kMagenta;  // the bar beside the hot button
    // The 2003 look's bar faces come from the theme too.
    FaceText menuBar2003, status2003, header2003;
};

ThemedSeen DrawThemedLook() {
    ThemedSeen s;
    CMFCVisualManagerWindows::m_b3DTabsXPTheme = TRUE;
    CMFCVisualManagerWindows look;
    s.made = true;
    s.themed = look.m_hThemeToolBar != NULL && look.m_hThemeMenu != NULL && look.m_hThemeHeader != NULL &&
               look.m_hThemeTab != NULL && look.m_hThemeStatusBar != NULL;
    const CRect whole(0, 0, 120, 40);

    {  // the toolbar and a hot button on it
        CRuzaToolBar bar;
        CRuzaToolbarButton button;
        button.m_pWndParent = &bar;
        ThemedCanvas c(120, 40);
        look.OnFillBarBackground(&c.dc, &bar, whole, whole);
        s.toolbar.face = c.At(5, 20);
        s.toolbar.text = look.GetToolbarButtonTextColor(&button, 0);
        look.OnFillButtonInterior(&c.dc, &button, CRect(40, 6, 80, 34), 2);
        look.OnDrawButtonBorder(&c.dc, &button, CRect(40, 6, 80, 34), 2);
        s.hotButton.face = c.At(60, 20);
        s.hotButton.text = look.GetToolbarButtonTextColor(&button, 2);
        s.hotButtonBar = c.At(100, 20);
    }
    {  // the menu bar and its hot item
        CRuzaMenuBar bar;
        CRuzaToolbarMenuButton item;
        item.m_pWndParent = &bar;
        ThemedCanvas c(120, 40);
        look.OnFillBarBackground(&c.dc, &bar, whole, whole);
        s.menuBar.face = c.At(5, 20);
        s.menuBar.text = look.GetToolbarButtonTextColor(&item, 0);
        look.OnFillButtonInterior(&c.dc, &item, CRect(40, 6, 80, 34), 2);
        look.OnDrawButtonBorder(&c.dc, &item, CRect(40, 6, 80, 34), 2);
        s.hotMenuBarItem.face = c.At(60, 20);
        s.hotMenuBarItem.text = look.GetToolbarButtonTextColor(&item, 2);
    }
    {  // a popup menu and its highlighted item
        CRuzaPopupMenuBar bar;
        CRuzaToolbarMenuButton item;
        item.m_pWndParent = &bar;
        ThemedCanvas c(120, 40);
        look.OnFillBarBackground(&c.dc, &bar, whole, whole);
        s.popup.face = c.At(5, 20);
        s.popup.text = look.GetMenuItemTextColor(&item, FALSE, FALSE);
        CBrush* brush = NULL;
        look.OnFillHighlightedMenuItem(&c.dc, &item, CRect(40, 6, 80, 34), brush);
        s.hotPopupItem.face = c.At(60, 20);
        s.hotPopupItem.text = look.GetHighlightedMenuItemTextColor(&item);
    }
    {  // the status bar
        CRuzaStatusBar bar;
        ThemedCanvas c(120, 40);
        look.OnFillBarBackground(&c.dc, &bar, whole, whole);
        look.OnDrawStatusBarPaneBorder(&c.dc, &bar, CRect(2, 2, 118, 38), 0, 0);
        s.status.face = c.At(60, 20);
        RUZA_STATUSBAR_PANE pane;
        s.status.text = look.GetStatusBarPaneTextColor(&bar, &pane);
    }
    {  // a header cell and a grid's column header
        ThemedCanvas c(120, 40);
        look.OnFillHeaderCtrlBackground(NULL, &c.dc, whole);
        CRect cell(0, 0, 60, 40);
        look.OnDrawHeaderCtrlBorder(NULL, &c.dc, cell, FALSE, FALSE);
        s.header.face = c.At(30, 20);
        s.header.text = look.GetHeaderTextColor(NULL, FALSE, FALSE);
        ThemedCanvas g(120, 40);
        g.dc.SetTextColor(RGB(0, 0, 0));
        look.OnFillGridHeaderBackground(NULL, &g.dc, whole);
        look.OnDrawGridHeaderItemBorder(NULL, &g.dc, CRect(0, 0, 60, 40), FALSE);
        s.gridHeader.face = g.At(30, 20);
        s.gridHeader.text = g.dc.GetTextColor();
    }
    {  // an active 3D tab above its page, its label read from the pixels
        ThemedTabs tabs(CRect(0, 40, 200, 80));
        tabs.AddTab(NULL, L"MMMMMMMM");
        ThemedCanvas c(200, 80);
        c.dc.SetTextColor(RGB(0, 0, 0));
        c.dc.SelectObject(&GetGlobalData().fontRegular);
        look.OnDrawTab(&c.dc, CRect(10, 10, 190, 40), 0, TRUE, &tabs);
        s.tab.face = c.At(14, 25);
        // The label's ink: the pixel inside the tab that stands out most.
        double best = 0;
        for (int y = 14; y < 38; ++y) {
            for (int x = 20; x < 180; ++x) {
                const COLORREF p = c.At(x, y);
                const double r = CRuzaVisualManager::ContrastRatio(p, s.tab.face);
                if (p != kMagenta && r > best) {
                    best = r;
                    s.tab.text = p;
                }
            }
        }
    }
    {
        CMFCVisualManagerOffice2003 look2003;
        const CRect bar(0, 0, 120, 40);
        CRuzaMenuBar menuBar;
        CRuzaToolbarMenuButton item;
        item.m_pWndParent = &menuBar;
        ThemedCanvas c(120, 40);
        look2003.OnFillBarBackground(&c.dc, &menuBar, bar, bar);
        s.menuBar2003.face = c.At(60, 20);
        s.menuBar2003.text = look2003.GetToolbarButtonTextColor(&item, 0);
        CRuzaStatusBar status;
        ThemedCanvas st(120, 40);
        look2003.OnFillBarBackground(&st.dc, &status, bar, bar);
        s.status2003.face = st.At(60, 20);
        RUZA_STATUSBAR_PANE pane;
        s.status2003.text = look2003.GetStatusBarPaneTextColor(&status, &pane);
        ThemedCanvas h(120, 40);
        h.dc.SetTextColor(GetGlobalData().colorButtonText);
        CRect cell(0, 0, 60, 40);
        look2003.OnFillHeaderCtrlBackground(NULL, &h.dc, bar);
        look2003.OnDrawHeaderCtrlBorder(NULL, &h.dc, cell, FALSE, FALSE);
        s.header2003.face = h.At(30, 20);
        const COLORREF own = look2003.GetHeaderTextColor(NULL, FALSE, FALSE);
        s.header2003.text = own != (COLORREF)-1 ? own : GetGlobalData().colorButtonText;
    }
    return s;
}

// Runs the drawing in a child process with GTK_THEME and DISPLAY set.
ThemedSeen InThemedChild(const char* theme, const std::string& display) {
    return InThemeChild<ThemedSeen>(theme, display, [](ThemedSeen& out) { out = DrawThemedLook(); });
}

int Luma(COLORREF c) { return (GetRValue(c) * 299 + GetGValue(c) * 587 + GetBValue(c) * 114) / 1000; }

class ThemedLookTest : public SharedXvfbTest {};

TEST_F(ThemedLookTest, FacesFollowTheThemeAndTheirTextReads) {
    const ThemedSeen light = InThemedChild("Adwaita", server->Name());
    const ThemedSeen dark = InThemedChild("Adwaita:dark", server->Name());
    for (const auto& [name, seen, isDark] :
         {std::tuple<const char*, const ThemedSeen&, bool>{"Adwaita", light, false},
          std::tuple<const char*, const ThemedSeen&, bool>{"Adwaita:dark", dark, true}}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(seen.made);
        ASSERT_TRUE(seen.themed) << "the theme classes did not open";
        const struct {
            const char* element;
            const FaceText& drawn;
            bool followsTheme;  // a neutral face: dark in the dark theme, light in the light one
        } elements[] = {
            {"toolbar", seen.toolbar, true},          {"hot toolbar button", seen.hotButton, true},
            {"menu bar", seen.menuBar, true},         {"hot menu bar item", seen.hotMenuBarItem, true},
            {"popup menu", seen.popup, true},         {"highlighted popup item", seen.hotPopupItem, false},
            {"status bar", seen.status, true},        {"header", seen.header, true},
            {"grid column header", seen.gridHeader, true}, {"active tab", seen.tab, true},
        };
        for (const auto& e : elements) {
            SCOPED_TRACE(e.element);
            EXPECT_NE(e.drawn.face, kMagenta) << "nothing drawn";
            if (e.followsTheme) {
                if (isDark) EXPECT_LT(Luma(e.drawn.face), 100);
                else EXPECT_GT(Luma(e.drawn.face), 180);
            }
            // A theme's text is moved only where it reads below 3:1.
            EXPECT_GE(CRuzaVisualManager::ContrastRatio(e.drawn.text, e.drawn.face), 3.0)
                << std::hex << "text " << e.drawn.text << " on " << e.drawn.face;
        }
        for (const auto& [element, drawn] : {std::pair<const char*, const FaceText&>{"2003 menu bar", seen.menuBar2003},
                                             {"2003 status bar", seen.status2003},
                                             {"2003 header", seen.header2003}}) {
            SCOPED_TRACE(element);
            // The gradient look moves a theme's text only where it reads below 3:1.
            EXPECT_GE(CRuzaVisualManager::ContrastRatio(drawn.text, drawn.face), 3.0)
                << std::hex << "text " << drawn.text << " on " << drawn.face;
        }
        // The hot button shows a face of its own on the bar.
        EXPECT_NE(seen.hotButton.face, seen.hotButtonBar);
        EXPECT_EQ(seen.hotButtonBar, seen.toolbar.face);
    }
}

}  // namespace

namespace {

// Parts that show a state or an edge: push buttons in five states, a popup
// menu's border, a toolbar's gripper, the status bar's size box and a
// pane's edge, in the themed look and (the last two) the 2003 look.
struct EdgesSeen {
    bool themed = false;
    unsigned pushFaces[5] = {};  // a digest of each push button's pixels
    COLORREF pushMiddle[5] = {}, pushText[5] = {};
    COLORREF defaultThemeText = kMagenta;  // the theme's own text on a default button
    COLORREF menuEdge = kMagenta, menuBorder = kMagenta;
    int gripperMarks = 0;         // gripper pixels unlike the bar's face
    bool gripperIsTheThemes = false;
    int sizeBoxMarks = 0, sizeBoxMarks2003 = 0;  // size box pixels unlike the face
    COLORREF paneEdge2003 = kMagenta, paneFace2003 = kMagenta;
};

unsigned Digest(ThemedCanvas& c, const CRect& r) {
    unsigned h = 2166136261u;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) h = (h ^ c.At(x, y)) * 16777619u;
    return h;
}

int MarksUnlike(ThemedCanvas& c, const CRect& r, COLORREF face) {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
            const COLORREF p = c.At(x, y);
            if (p != kMagenta && p != face) ++n;
        }
    return n;
}

// The themed look with the theme wrapper's drawing calls open to the test.
struct OpenThemedLook : CMFCVisualManagerWindows {
    using CMFCVisualManagerWindows::DrawThemeBackgroundSafe;
    using CMFCVisualManagerWindows::GetThemeColorSafe;
};

EdgesSeen DrawEdges() {
    EdgesSeen s;
    OpenThemedLook look;
    s.themed = look.m_hThemeButton != NULL && look.m_hThemeMenu != NULL && look.m_hThemeRebar != NULL &&
               look.m_hThemeScrollBar != NULL;
    for (int state = 0; state < 5; ++state) {
        CRuzaButton button;
        button.SetHighlighted(state == 1 || state == 2);
        button.SetPushed(state == 2);
        button.SetChecked(state == 3);
        button.SetDefaultButton(state == 4);
        ThemedCanvas c(80, 30);
        COLORREF text = 0;
        look.OnDrawPushButton(&c.dc, CRect(0, 0, 80, 30), &button, text);
        s.pushFaces[state] = Digest(c, CRect(0, 0, 80, 30));
        s.pushMiddle[state] = c.At(40, 15);
        s.pushText[state] = text;
    }
    look.GetThemeColorSafe(look.m_hThemeButton, 1, 5, TMT_TEXTCOLOR, s.defaultThemeText);
    {  // a popup's border over the desktop
        CRuzaPopupMenu menu;
        ThemedCanvas c(100, 60);
        c.dc.FillSolidRect(CRect(0, 0, 100, 60), RGB(58, 110, 165));
        look.OnDrawMenuBorder(&c.dc, &menu, CRect(0, 0, 100, 60));
        s.menuEdge = c.At(0, 30);
        look.GetThemeColorSafe(look.m_hThemeMenu, 10, 0, TMT_BORDERCOLOR, s.menuBorder);
    }
    {  // a horizontal toolbar's gripper
        CRuzaToolBar bar;
        const CRect whole(0, 0, 60, 30), gripper(2, 2, 10, 28);
        ThemedCanvas c(60, 30);
        look.OnFillBarBackground(&c.dc, &bar, whole, whole);
        const COLORREF face = c.At(40, 15);
        look.OnDrawBarGripper(&c.dc, gripper, TRUE, &bar);
        s.gripperMarks = MarksUnlike(c, gripper, face);
        ThemedCanvas t(60, 30);
        look.OnFillBarBackground(&t.dc, &bar, whole, whole);
        look.DrawThemeBackgroundSafe(look.m_hThemeRebar, &t.dc, 1, 0, &gripper);
        s.gripperIsTheThemes = Digest(c, whole) == Digest(t, whole);
    }
    {  // the status bar's size box and a pane, themed and 2003
        CRuzaStatusBar bar;
        const CRect whole(0, 0, 120, 30), box(96, 6, 116, 26), pane(4, 4, 60, 26);
        ThemedCanvas c(120, 30);
        look.OnFillBarBackground(&c.dc, &bar, whole, whole);
        const COLORREF face = c.At(80, 15);
        look.OnDrawStatusBarSizeBox(&c.dc, &bar, box);
        s.sizeBoxMarks = MarksUnlike(c, box, face);
        CMFCVisualManagerOffice2003 look2003;
        ThemedCanvas d(120, 30);
        look2003.OnFillBarBackground(&d.dc, &bar, whole, whole);
        const COLORREF face2003 = d.At(80, 15);
        look2003.OnDrawStatusBarSizeBox(&d.dc, &bar, box);
        s.sizeBoxMarks2003 = MarksUnlike(d, box, face2003);
        look2003.OnDrawStatusBarPaneBorder(&d.dc, &bar, pane, 0, 0);
        s.paneEdge2003 = d.At(pane.right - 1, 15);
        s.paneFace2003 = d.At(pane.left + 20, 15);
    }
    return s;
}

TEST_F(ThemedLookTest, PushStatesPopupEdgeGripperAndSizeBoxAreDrawnByTheTheme) {
    const EdgesSeen s =
        InThemeChild<EdgesSeen>("Adwaita", server->Name(), [](EdgesSeen& out) { out = DrawEdges(); });
    ASSERT_TRUE(s.themed) << "the theme classes did not open";
    // Normal, hot, pressed and checked each look their own.
    for (int a = 0; a < 4; ++a)
        for (int b = a + 1; b < 4; ++b)
            if (!(a == 2 && b == 3)) EXPECT_NE(s.pushFaces[a], s.pushFaces[b]) << "push states " << a << ", " << b;
    // The default button stands out from a normal one, with the theme's own
    // text on it where that reads.
    EXPECT_GE(CRuzaVisualManager::ContrastRatio(s.pushMiddle[4], s.pushMiddle[0]), 1.5)
        << std::hex << s.pushMiddle[4] << " against " << s.pushMiddle[0];
    ASSERT_NE(s.defaultThemeText, kMagenta);
    if (CRuzaVisualManager::ContrastRatio(s.defaultThemeText, s.pushMiddle[4]) >= 3.0)
        EXPECT_EQ(s.pushText[4], s.defaultThemeText) << std::hex << s.pushText[4] << " on " << s.pushMiddle[4];
    EXPECT_GE(CRuzaVisualManager::ContrastRatio(s.pushText[4], s.pushMiddle[4]), 3.0);
    // The popup's outermost pixel is the theme's menu border.
    EXPECT_NE(s.menuBorder, kMagenta);
    EXPECT_EQ(s.menuEdge, s.menuBorder) << std::hex << s.menuEdge;
    // The gripper is the theme's handle, and it shows.
    EXPECT_GT(s.gripperMarks, 0);
    EXPECT_TRUE(s.gripperIsTheThemes);
    // The size box shows the theme's grip in both looks; the 2003 pane ends
    // in a line of its own.
    EXPECT_GT(s.sizeBoxMarks, 4);
    EXPECT_GT(s.sizeBoxMarks2003, 4);
    EXPECT_NE(s.paneEdge2003, s.paneFace2003);
}

}  // namespace

namespace {

// Check boxes and radio buttons in the themed look against the theme's
// own button parts (3 check box, 2 radio button) and states.
struct ChecksSeen {
    bool themed = false;
    bool checkIsTheThemes[3] = {}, radioIsTheThemes[2] = {};
};

ChecksSeen DrawChecks() {
    ChecksSeen s;
    OpenThemedLook look;
    s.themed = look.m_hThemeButton != NULL;
    const CRect box(2, 2, 18, 18);
    // Check states 0 (clear), 1 (checked), 2 (indeterminate): theme states 1, 5, 9.
    for (int check = 0; check < 3; ++check) {
        ThemedCanvas drawn(20, 20), theirs(20, 20);
        look.OnDrawCheckBoxEx(&drawn.dc, box, check, FALSE, FALSE, TRUE);
        look.DrawThemeBackgroundSafe(look.m_hThemeButton, &theirs.dc, 3, 1 + 4 * check, &box);
        s.checkIsTheThemes[check] = Digest(drawn, CRect(0, 0, 20, 20)) == Digest(theirs, CRect(0, 0, 20, 20));
    }
    for (int on = 0; on < 2; ++on) {
        ThemedCanvas drawn(20, 20), theirs(20, 20);
        look.OnDrawRadioButton(&drawn.dc, box, on, FALSE, FALSE, TRUE);
        look.DrawThemeBackgroundSafe(look.m_hThemeButton, &theirs.dc, 2, on ? 5 : 1, &box);
        s.radioIsTheThemes[on] = Digest(drawn, CRect(0, 0, 20, 20)) == Digest(theirs, CRect(0, 0, 20, 20));
    }
    return s;
}

TEST_F(ThemedLookTest, CheckBoxesAndRadioButtonsAreTheThemesParts) {
    const ChecksSeen s =
        InThemeChild<ChecksSeen>("Adwaita", server->Name(), [](ChecksSeen& out) { out = DrawChecks(); });
    ASSERT_TRUE(s.themed) << "the button theme class did not open";
    for (int check = 0; check < 3; ++check) EXPECT_TRUE(s.checkIsTheThemes[check]) << "check state " << check;
    for (int on = 0; on < 2; ++on) EXPECT_TRUE(s.radioIsTheThemes[on]) << "radio " << on;
}

}  // namespace

namespace {

// The 2003 look's header text against the face it draws, in each state.
struct HeaderSeen {
    bool themed = false;
    double contrast[3] = {};
};

HeaderSeen DrawHeaders2003() {
    HeaderSeen s;
    CMFCVisualManagerOffice2003 look2003;
    s.themed = look2003.m_hThemeHeader != NULL;
    for (int state = 0; state < 3; ++state) {
        ThemedCanvas h(120, 40);
        CRect cell(0, 0, 60, 40);
        look2003.OnFillHeaderCtrlBackground(NULL, &h.dc, CRect(0, 0, 120, 40));
        look2003.OnDrawHeaderCtrlBorder(NULL, &h.dc, cell, state == 2, state >= 1);
        const COLORREF face = h.At(30, 20);
        const COLORREF own = look2003.GetHeaderTextColor(NULL, state == 2, state >= 1);
        const COLORREF text = own != (COLORREF)-1 ? own : GetGlobalData().colorButtonText;
        s.contrast[state] = CRuzaVisualManager::ContrastRatio(text, face);
    }
    return s;
}

TEST_F(ThemedLookTest, The2003HeaderTextReadsOnTheFaceItDraws) {
    for (const char* theme : {"Adwaita", "Adwaita:dark"}) {
        SCOPED_TRACE(theme);
        const HeaderSeen s =
            InThemeChild<HeaderSeen>(theme, server->Name(), [](HeaderSeen& out) { out = DrawHeaders2003(); });
        ASSERT_TRUE(s.themed);
        for (int state = 0; state < 3; ++state) EXPECT_GE(s.contrast[state], 3.0) << "state " << state;
    }
}

}  // namespace
