// The base look of lists, trees, combos, dialogs, the frame region, text
// on glass, tooltips, group boxes, sliders and the auxiliary drawing.
#include "BaseLookTest.h"
#include "tests/ui/ribbon/RibbonBarTestPeer.h"

#include "controls/controls.h"
#include "controls/trackbar.h"
#include "ui/controls/RuzaButton.h"
#include "ui/controls/RuzaGroup.h"
#include "ui/controls/RuzaItemListCtrl.h"
#include "ui/controls/RuzaSliderCtrl.h"
#include "ui/controls/RuzaStatusBar.h"
#include "ui/docking/RuzaDialogBar.h"
#include "ui/foundation/RuzaDrawManager.h"
#include "ui/frames/RuzaFrameWnd.h"
#include "ui/panes/RuzaCaptionBar.h"
#include "ui/ribbon/RuzaRibbonBar.h"
#include "ui/toolbars/RuzaToolbarButton.h"
#include "ui/foundation/RuzaToolTipParams.h"
#include "tests/ui/frames/FrameTestPeer.h"

using namespace baselooktest;

namespace {

class ListsLook : public BaseLookTest {
protected:
    void SetUp() override {
        BaseLookTest::SetUp();
        // This comes after the base set-up on purpose. What m_vm took over when it read the
        // colours, such as the slider tic colour, still has the standard values, while colours
        // looked up at drawing time are the distinct ones. Tests below expect both kinds.
        DistinctBarColors();
    }
};

// The rectangle is 40 by 20 pixels, with its last column at x 49 and its last row at y 29.
const CRect kListRect(10, 10, 50, 30);

// Creates a bare window for a CWnd object and returns its handle, or NULL when creation fails,
// which the callers assert against. The rectangle is turned into a position and a size. A WS_CHILD
// style needs a parent; popups pass NULL. The caller destroys the window.
HWND CreateWindowOf(CWnd& wnd, DWORD style, const CRect& rect, CWnd* parent) {
    wnd.CreateEx(0, AfxRegisterWndClass(0), L"", style, rect.left, rect.top, rect.Width(), rect.Height(),
                 parent != NULL ? parent->GetSafeHwnd() : NULL, NULL);
    return wnd.GetSafeHwnd();
}

// A caption bar with its own colour: its fill shows where the bar's client
// area lands in a child's coordinates (no border strips: the client area is
// the whole window).
class ColouredBar : public CRuzaCaptionBar {
public:
    ColouredBar() {
        SetBackgroundColor(RGB(9, 190, 90));
        SetBorderSize(0);
    }
};

}  // namespace

TEST_F(ListsLook, ParentBarBackgroundIsTheBarsFillInTheChildsCoordinates) {
    ColouredBar bar;
    ASSERT_NE(nullptr, CreateWindowOf(bar, WS_POPUP | WS_VISIBLE, CRect(0, 0, 100, 50), NULL));
    CWnd child;
    // The child starts at (20, 10) in a bar of 100 by 50, so in the child's coordinates the bar
    // runs from (-20, -10) to (80, 40). The last pixel filled is therefore (79, 39). The fill
    // follows the bar and goes beyond the child's own 40 by 30.
    ASSERT_NE(nullptr, CreateWindowOf(child, WS_CHILD | WS_VISIBLE, CRect(20, 10, 60, 40), &bar));
    ProbeCanvas canvas(120, 60);
    EXPECT_TRUE(m_vm->OnFillParentBarBackground(&child, canvas.DC()));
    EXPECT_EQ(RGB(9, 190, 90), canvas.At(0, 0));
    EXPECT_EQ(RGB(9, 190, 90), canvas.At(79, 39));
    EXPECT_EQ(kSentinel, canvas.At(80, 20)) << "the bar ends 80 pixels right of the child's origin";
    EXPECT_EQ(kSentinel, canvas.At(20, 40));

    // A clip rectangle limits the fill; the caller's clip comes back.
    canvas.Clear();
    // The clip is in the child's coordinates too. Of the probes, (10, 10) lies inside it, while
    // (20, 20) and (4, 10) lie outside although the bar covers them.
    RECT clip = {5, 5, 15, 15};
    EXPECT_TRUE(m_vm->OnFillParentBarBackground(&child, canvas.DC(), &clip));
    EXPECT_EQ(RGB(9, 190, 90), canvas.At(10, 10));
    EXPECT_EQ(kSentinel, canvas.At(20, 20));
    EXPECT_EQ(kSentinel, canvas.At(4, 10));

    // Not on a bar: nothing.
    CWnd plain;
    ASSERT_NE(nullptr, CreateWindowOf(plain, WS_POPUP, CRect(0, 0, 50, 50), NULL));
    CWnd other;
    ASSERT_NE(nullptr, CreateWindowOf(other, WS_CHILD, CRect(0, 0, 10, 10), &plain));
    canvas.Clear();
    // Two ways of having no bar are tried: a parent that is an ordinary window, and a window with
    // no parent. Both must answer FALSE and leave the canvas alone, so that the caller knows it
    // has to paint the background itself.
    EXPECT_FALSE(m_vm->OnFillParentBarBackground(&other, canvas.DC()));
    EXPECT_FALSE(m_vm->OnFillParentBarBackground(&plain, canvas.DC()));
    EXPECT_TRUE(canvas.UntouchedInside(CRect(0, 0, 120, 60)));
    // Children are destroyed before their parents, since destroying a parent takes its children
    // with it.
    other.DestroyWindow();
    plain.DestroyWindow();
    child.DestroyWindow();
    bar.DestroyWindow();
}

TEST_F(ListsLook, ParentDialogBarWithItsOwnBackgroundIsLeftAlone) {
    CRuzaDialogBar bar;
    // With its own background the dialog bar is refused as a source: the answer is FALSE and
    // nothing is painted.
    bar.SetOwnBackground(TRUE);
    ASSERT_NE(nullptr, CreateWindowOf(bar, WS_POPUP, CRect(0, 0, 100, 50), NULL));
    CWnd child;
    ASSERT_NE(nullptr, CreateWindowOf(child, WS_CHILD, CRect(20, 10, 60, 40), &bar));
    ProbeCanvas canvas(60, 40);
    EXPECT_FALSE(m_vm->OnFillParentBarBackground(&child, canvas.DC()));
    EXPECT_TRUE(canvas.UntouchedInside(CRect(0, 0, 60, 40)));
    // Clearing the flag on the live window is enough to change the answer, so the flag is read at
    // each call.
    bar.SetOwnBackground(FALSE);
    EXPECT_TRUE(m_vm->OnFillParentBarBackground(&child, canvas.DC()));
    child.DestroyWindow();
    bar.DestroyWindow();
}

TEST_F(ListsLook, TextColoursOfPanesMenusListsAndTrees) {
    RUZA_STATUSBAR_PANE pane;
    EXPECT_EQ(ButtonText(), m_vm->GetStatusBarPaneTextColor(NULL, &pane));
    pane.clrText = RGB(1, 2, 3);
    EXPECT_EQ(RGB(1, 2, 3), m_vm->GetStatusBarPaneTextColor(NULL, &pane));
    // The pane still has its own colour from above, so this shows that the disabled style wins
    // over it.
    pane.dwStyle = CRuzaStatusBar::kPaneDisabled;
    EXPECT_EQ(GrayText(), m_vm->GetStatusBarPaneTextColor(NULL, &pane));

    EXPECT_EQ(SelectionText(), m_vm->GetMenuItemTextColor(NULL, TRUE, FALSE));
    // With the first flag set, the second changes the text to the face colour and not to grey.
    // Grey is used only when the first flag is FALSE.
    EXPECT_EQ(Face(), m_vm->GetMenuItemTextColor(NULL, TRUE, TRUE));
    EXPECT_EQ(WindowText(), m_vm->GetMenuItemTextColor(NULL, FALSE, FALSE));
    EXPECT_EQ(GrayText(), m_vm->GetMenuItemTextColor(NULL, FALSE, TRUE));
    EXPECT_EQ(1, m_vm->GetMenuArrowImageState(NULL, FALSE, TRUE));
    EXPECT_EQ(0, m_vm->GetMenuArrowImageState(NULL, TRUE, FALSE));

    // The raw handle is compared, so the look hands out the global window brush itself. It belongs
    // to the global data, and a caller must not delete it.
    EXPECT_EQ((HBRUSH)GetGlobalData().brushWindow.GetSafeHandle(), m_vm->GetListCtrlBackgroundBrush(NULL));
    EXPECT_EQ(WindowText(), m_vm->GetListCtrlTextColor(NULL));
    EXPECT_EQ(WindowText(), m_vm->GetEditTextColor(NULL));
    EXPECT_EQ(WindowText(), m_vm->GetAuxTextColor(NULL));
    // The sorted column is shaded by the same factor of 0.97 as the grid's alternate rows.
    EXPECT_EQ(CRuzaDrawManager::ScaleColorChannels(Window(), 0.97, 0.97, 0.97), m_vm->GetListCtrlSortColumnColor(NULL));
    EXPECT_EQ((COLORREF)-1, m_vm->GetTreeItemBackColor(NULL, NULL, TRUE, TRUE, FALSE));
    EXPECT_EQ((COLORREF)-1, m_vm->GetTreeItemTextColor(NULL, NULL, TRUE, TRUE, FALSE));
    // This differs from the -1 of the tree items. The high byte is set, so it is not a colour that
    // RGB could produce.
    EXPECT_EQ((COLORREF)0xFF000000, m_vm->GetTreeLineColor(NULL));

    CRuzaItemListCtrl list;
    EXPECT_EQ(Face(), m_vm->GetItemListGroupColor(&list));
    EXPECT_EQ(DarkShadow(), m_vm->GetItemListLineColor(&list));
    // This flag alone moves the list from the system colours to the bar colours; the same two
    // getters are asked before and after.
    list.m_bVisualManagerStyle = TRUE;
    EXPECT_EQ(kBarFace, m_vm->GetItemListGroupColor(&list));
    EXPECT_EQ(kBarDarkShadow, m_vm->GetItemListLineColor(&list));
    EXPECT_EQ(GrayText(), m_vm->GetItemListDisabledTextColor(&list));
    EXPECT_EQ(HotLight(), m_vm->GetItemListLinkColor(&list));

    // The face and shadow colours come back through the references and a third colour as the
    // return value. The zeros show that both references are written.
    COLORREF face = 0, shadow = 0;
    EXPECT_EQ(kBarShadow, m_vm->GetSmartDockingMarkerColors(face, shadow));
    EXPECT_EQ(kBarFace, face);
    EXPECT_EQ(kBarShadow, shadow);
    EXPECT_EQ(ActiveCaption(), m_vm->GetSmartDockingHighlightColor());
    EXPECT_EQ(17114u, m_vm->GetPropertySheetNavImageId(TRUE));
    EXPECT_EQ(17110u, m_vm->GetPropertySheetNavImageId(FALSE));
    EXPECT_EQ(17115u, m_vm->GetPropertySheetNavImageIdAlt(TRUE));
    EXPECT_EQ(17111u, m_vm->GetPropertySheetNavImageIdAlt(FALSE));
    EXPECT_EQ(CSize(0, 0), m_vm->GetNcCaptionButtonSize(TRUE));
}

TEST_F(ListsLook, ListBoxAndComboItems) {
    struct Case {
        BOOL selected, focused;
        COLORREF fill, listText, comboText;
    };
    // Selected items look the same in both controls. They differ when unselected: a list item is
    // left unpainted and gives -1, while a combo item is filled with the window colour and names
    // its text colour.
    const Case cases[] = {
        {TRUE, FALSE, Selection(), SelectionText(), SelectionText()},
        {FALSE, FALSE, Window(), (COLORREF)-1, WindowText()},
        {TRUE, TRUE, Selection(), SelectionText(), SelectionText()},
    };
    for (const Case& c : cases) {
        ProbeCanvas list(60, 40);
        // The look takes the focus flag before the selection flag, the reverse of the order in the
        // table.
        EXPECT_EQ(c.listText, m_vm->OnFillListBoxItem(list.DC(), NULL, 0, kListRect, c.focused, c.selected));
        EXPECT_EQ(c.selected ? c.fill : kSentinel, list.At(30, 20)) << "an unselected list item is not filled";
        // The corner pixel tells whether there is a focus rectangle: with focus it must differ
        // from what lies beneath it, without focus it must be equal. What lies beneath is the fill
        // for a selected item and the sentinel otherwise.
        EXPECT_EQ(c.focused, list.At(10, 10) != (c.selected ? c.fill : kSentinel)) << "the focus rectangle";
        ProbeCanvas combo(60, 40);
        EXPECT_EQ(c.comboText, m_vm->OnFillComboBoxItem(combo.DC(), NULL, 0, kListRect, c.focused, c.selected));
        EXPECT_EQ(c.fill, combo.At(30, 20));
    }
    ProbeCanvas canvas(60, 40);
    EXPECT_EQ(WindowText(), m_vm->OnFillListBox(canvas.DC(), NULL, kListRect));
    EXPECT_EQ(Window(), canvas.At(30, 20));
}

TEST_F(ListsLook, PinButton) {
    CRuzaSystemData& sys = GetGlobalData();
    const CSize glyph = CRuzaMenuGlyphImages::GetSize();
    EXPECT_EQ(glyph, m_vm->GetPinButtonSize(TRUE));
    // Width and height are scaled separately and cut to whole pixels. The factor counts only while
    // image scaling is on: with it off, the plain glyph size must come back although the scale is
    // still 1.25.
    sys.dpiScale = 1.25;
    EXPECT_EQ(CSize((int)(glyph.cx * 1.25), (int)(glyph.cy * 1.25)), m_vm->GetPinButtonSize(TRUE));
    sys.imageScaling = FALSE;
    EXPECT_EQ(glyph, m_vm->GetPinButtonSize(TRUE));
    sys.imageScaling = TRUE;
    // The scale is put back so that the glyphs below are compared at their normal size.
    sys.dpiScale = 1.0;

    struct Case {
        BOOL pinned, highlighted, dark;
        int glyph, state;
    };
    // The pinned flag picks the glyph, 16 or 15. The other two pick the state: 0 when highlighted
    // and 3 when not. In the last case dark is set together with highlighted and wins, giving
    // state 2.
    const Case cases[] = {{TRUE, TRUE, FALSE, 16, 0}, {FALSE, FALSE, FALSE, 15, 3}, {FALSE, TRUE, TRUE, 15, 2}};
    for (const Case& c : cases) {
        ProbeCanvas canvas(60, 40);
        m_vm->OnDrawPinButton(canvas.DC(), kListRect, c.pinned, c.highlighted, FALSE, FALSE, c.dark);
        EXPECT_TRUE(GlyphMatches(canvas, kListRect, c.glyph, c.state)) << c.glyph << c.state;
    }
}

TEST_F(ListsLook, WindowRegionOfFramesWithACaptionReplacingRibbon) {
    // The frame lives on the heap and is not deleted here. DestroyWindow at the end is its last
    // use, and the pointer must not be touched after it.
    CRuzaFrameWnd* frame = new CRuzaFrameWnd;
    ASSERT_TRUE(frame->Create(NULL, L"frame", WS_OVERLAPPEDWINDOW, CRect(0, 0, 200, 100)));
    // GetWindowRgn copies into a region that must already exist, so an empty one is made here. The
    // copy belongs to the test and is deleted at the end. A result of ERROR means that the window
    // has no region.
    HRGN region = ::CreateRectRgn(0, 0, 0, 0);
    // No ribbon bar: FALSE, the region untouched.
    EXPECT_FALSE(m_vm->OnSetWindowRegion(frame, CSize(200, 100)));
    EXPECT_EQ(ERROR, ::GetWindowRgn(frame->GetSafeHwnd(), region));

    CRuzaRibbonBar ribbon;
    ASSERT_TRUE(ribbon.CreateEx(0, AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, 0, 0, 200, 40,
                                frame->GetSafeHwnd(), NULL));
    // The ribbon is attached by hand through the test peer, so the frame holds a plain pointer to
    // a local object of this test.
    CRuzaFrameTestPeer::Impl(*frame).m_pRibbonBar = &ribbon;
    // Windows counts a child as visible only when its parents are, so the ribbon becomes visible
    // only with the frame.
    frame->ShowWindow(SW_SHOW);
    EXPECT_FALSE(m_vm->OnSetWindowRegion(frame, CSize(200, 100))) << "the ribbon does not replace the caption";
    CRuzaRibbonBarTestPeer::SetReplaceFrameCaption(ribbon, TRUE);
    EXPECT_TRUE(m_vm->OnSetWindowRegion(frame, CSize(200, 100)));
    ASSERT_NE(ERROR, ::GetWindowRgn(frame->GetSafeHwnd(), region));
    // The corner pixels of the top row are cut off, but five pixels along either edge the region
    // is whole again, so the rounding is smaller than that. Both bottom corners stay square, as
    // the last two probes show.
    EXPECT_FALSE(::PtInRegion(region, 0, 0)) << "rounded top corners";
    EXPECT_FALSE(::PtInRegion(region, 199, 0));
    EXPECT_TRUE(::PtInRegion(region, 5, 0));
    EXPECT_TRUE(::PtInRegion(region, 0, 5));
    EXPECT_TRUE(::PtInRegion(region, 0, 99));
    EXPECT_TRUE(::PtInRegion(region, 199, 99));

    // Full screen: the region goes and the answer is FALSE.
    CRect placed;
    frame->GetWindowRect(placed);
    // Only the full screen state is set. Both rectangles are the frame's present one, so the test
    // does not depend on the size of the monitor.
    CRuzaFrameTestPeer::Impl(*frame).GetFullScreen().SetFullScreen(1, placed, placed, _T(""));
    EXPECT_FALSE(m_vm->OnSetWindowRegion(frame, CSize(200, 100)));
    EXPECT_EQ(ERROR, ::GetWindowRgn(frame->GetSafeHwnd(), region));
    // The state is taken back so that the next call can set the region again. Without a region in
    // place, the check after maximizing would pass with nothing to remove.
    CRuzaFrameTestPeer::Impl(*frame).GetFullScreen().RestoreState(frame);

    // Zoomed: the region goes and the answer is TRUE.
    EXPECT_TRUE(m_vm->OnSetWindowRegion(frame, CSize(200, 100)));
    frame->ShowWindow(SW_MAXIMIZE);
    EXPECT_TRUE(m_vm->OnSetWindowRegion(frame, CSize(200, 100)));
    EXPECT_EQ(ERROR, ::GetWindowRgn(frame->GetSafeHwnd(), region));

    ::DeleteObject(region);
    // The pointer is cleared before the ribbon's window goes, so the frame cannot reach the ribbon
    // while it is being destroyed itself.
    CRuzaFrameTestPeer::Impl(*frame).m_pRibbonBar = NULL;
    ribbon.DestroyWindow();
    frame->DestroyWindow();
}

TEST_F(ListsLook, DialogAndContentBackgrounds) {
    ProbeCanvas canvas(60, 40);
    EXPECT_TRUE(m_vm->OnFillDialogBackground(canvas.DC(), NULL, kListRect));
    EXPECT_EQ(kBarFace, canvas.At(30, 20));
    // The dialog brush is compared by address: it is the shared bar face brush, for which no
    // caller needs to clean up.
    EXPECT_EQ(&GetGlobalData().brushBarFace, m_vm->GetDialogBackgroundBrush(NULL));
    m_vm->OnFillContentBackground(canvas.DC(), kListRect);
    EXPECT_EQ(RGB(255, 255, 255), canvas.At(30, 20));
    // Content is normally pure white whatever the window colour is. In high contrast it must
    // follow the user's window colour instead.
    SetHighContrast(TRUE);
    m_vm->OnFillContentBackground(canvas.DC(), kListRect);
    EXPECT_EQ(Window(), canvas.At(30, 20));
    SetHighContrast(FALSE);

    canvas.Clear();
    m_vm->OnDrawAuxLinedArea(canvas.DC(), NULL, kListRect);
    EXPECT_EQ(kBarDarkShadow, canvas.At(30, 10));
    EXPECT_EQ(Shadow(), canvas.At(30, 20)) << "the area brush is bar shadow when the colours were read";
    EXPECT_TRUE(canvas.UntouchedOutside(kListRect));

    ProbeCanvas grip(60, 40);
    grip.DC()->SetBkMode(TRANSPARENT);
    m_vm->OnDrawDialogSizeBox(grip.DC(), NULL, CRect(30, 20, 46, 36));
    // Only the presence of the grip is checked: at least one pixel of the bar shadow colour in its
    // 16 by 16 box. Its exact shape is left open.
    EXPECT_GT(grip.Count(CRect(30, 20, 46, 36), kBarShadow), 0);
}

TEST_F(ListsLook, ToolTips) {
    CRuzaToolTipParams params;
    // The three values are set to something other than what the look should give, so the checks
    // prove that they are overwritten and not just left at their defaults.
    params.m_bBalloonTooltip = TRUE;
    params.m_nMaxDescrWidth = 5;
    params.m_nAutomaticDelay = 7;
    EXPECT_TRUE(m_vm->GetToolTipParams(params));
    EXPECT_FALSE(params.m_bBalloonTooltip);
    EXPECT_TRUE(params.m_bDrawIcon);
    EXPECT_TRUE(params.m_bDrawDescription);
    EXPECT_EQ(200, params.m_nMaxDescrWidth);
    EXPECT_TRUE(params.m_bBoldLabel);
    EXPECT_EQ((COLORREF)-1, params.m_clrFill);
    EXPECT_EQ(-1, params.m_nGradientAngle);
    EXPECT_EQ(0, params.m_nAutomaticDelay);
    // The structure is held to 19 * 4 = 76 bytes. A field added, removed or made wider makes this
    // fail.
    EXPECT_EQ(19 * 4u, sizeof(CRuzaToolTipParams));

    // Without a theme: the info background, the caller's colours kept.
    ProbeCanvas canvas(60, 40);
    COLORREF text = RGB(1, 1, 1), border = RGB(2, 2, 2);
    // The text and border colours are passed in and may be changed. Without a theme they must come
    // back as they went in, and only the fill is the look's own.
    m_vm->OnFillToolTip(canvas.DC(), NULL, kListRect, text, border);
    EXPECT_EQ(InfoBack(), canvas.At(30, 20));
    EXPECT_EQ(RGB(1, 1, 1), text);
    EXPECT_EQ(RGB(2, 2, 2), border);

    ThemeScope scope;
    // The colour under 3803 must arrive as the text and the one under 3807 as the border. They are
    // stored before the themed manager is built and used.
    scope.Provider().SetColor(L"TOOLTIP", 1, 0, 3803, RGB(11, 12, 13));
    scope.Provider().SetColor(L"TOOLTIP", 1, 0, 3807, RGB(14, 15, 16));
    CRuzaVisualManager themed(TRUE);
    // The variables still hold the caller's colours from above, so their new values can only come
    // from the theme.
    themed.OnFillToolTip(canvas.DC(), NULL, kListRect, text, border);
    EXPECT_EQ(FakeThemeProvider::FillColor(1, 0), canvas.At(30, 20));
    EXPECT_EQ(RGB(11, 12, 13), text);
    EXPECT_EQ(RGB(14, 15, 16), border);
}

TEST_F(ListsLook, LinkColours) {
    EXPECT_EQ(HotLight(), m_vm->GetURLLinkColor(NULL, FALSE));
    EXPECT_EQ(GetGlobalData().colorHotLightHover, m_vm->GetURLLinkColor(NULL, TRUE));
    CWnd link;
    ASSERT_NE(nullptr, CreateWindowOf(link, WS_POPUP, CRect(0, 0, 10, 10), NULL));
    link.EnableWindow(FALSE);
    // The link is disabled and asked for with the hover flag TRUE: grey must win over the hover
    // colour.
    EXPECT_EQ(GrayText(), m_vm->GetURLLinkColor(&link, TRUE));
    link.DestroyWindow();
}

TEST_F(ListsLook, GroupBoxCutsItsCaptionOutOfTheFrame) {
    ProbeCanvas canvas(120, 60);
    // The font is selected before anything is measured, as all expected positions below are worked
    // out from text sizes in this font.
    canvas.DC()->SelectObject(&GetGlobalData().fontRegular);
    canvas.DC()->SetBkMode(TRANSPARENT);
    // This red is not used for the frame, so counting it finds the pixels of the caption alone.
    canvas.DC()->SetTextColor(RGB(200, 0, 0));
    const CSize sizeA = canvas.DC()->GetTextExtent(CString(L"A"));
    const CRect rect(5, 5, 115, 55);
    m_vm->OnDrawGroup(canvas.DC(), NULL, rect, CString());
    // The top line runs through the middle of the caption's height. If an "A" is 16 pixels high,
    // the line lies at y = 5 + 8 = 13.
    const int top = 5 + sizeA.cy / 2;
    EXPECT_EQ(kBarDarkShadow, canvas.At(60, top)) << "an empty caption still moves the frame down";
    EXPECT_EQ(kSentinel, canvas.At(60, top - 1));
    EXPECT_EQ(kBarDarkShadow, canvas.At(5, 40));

    canvas.Clear();
    const CString text = L"Options";
    const CSize sizeText = canvas.DC()->GetTextExtent(text);
    const int h = sizeText.cy;
    // The gap starts half a text height in from the left and ends half a text height after the
    // text. With a height of 16 and a text width of 40 this gives 5 + 8 = 13 for the left, 13 + 40
    // + 8 = 61 for the right and 37 for the middle.
    const int captionLeft = 5 + h / 2;
    const int captionRight = captionLeft + sizeText.cx + h / 2;
    const int middle = (captionLeft + captionRight) / 2;
    // The caller's clip has a hole over half the caption; the caption's
    // cut-out must not lose it when the text is drawn.
    const int saved = canvas.DC()->SaveDC();
    canvas.DC()->ExcludeClipRect(middle, 0, captionRight, 5 + h);
    m_vm->OnDrawGroup(canvas.DC(), NULL, rect, text);
    // The hole is removed again after the draw, so it does not limit the themed draws further
    // down.
    canvas.DC()->RestoreDC(saved);
    EXPECT_EQ(kSentinel, canvas.At(captionLeft + 1, 5 + h / 2)) << "no frame behind the caption";
    // The probes just outside the gap, one pixel to the left and two to the right, show that the
    // frame goes on there and that only the caption is cut out.
    EXPECT_EQ(kBarDarkShadow, canvas.At(captionLeft - 1, 5 + h / 2));
    EXPECT_EQ(kBarDarkShadow, canvas.At(captionRight + 2, 5 + h / 2));
    // The text must show in the left half of the gap, which was open, while the right half, closed
    // by the caller, must keep the sentinel. Together they prove that the look narrows the
    // caller's clip and does not replace it.
    EXPECT_GT(canvas.Count(CRect(captionLeft, 5, middle, 5 + h), RGB(200, 0, 0)), 0);
    EXPECT_TRUE(canvas.UntouchedInside(CRect(middle, 0, captionRight, 5 + h))) << "the caller's clip is kept";

    // Themed: the group box part, enabled state.
    ThemeScope scope;
    CRuzaVisualManager themed(TRUE);
    scope.Provider().ClearCalls();
    canvas.Clear();
    themed.OnDrawGroup(canvas.DC(), NULL, rect, text);
    const auto calls = scope.Provider().CallsOf("DrawThemeBackground");
    ASSERT_EQ(1u, calls.size());
    EXPECT_EQ(4, calls[0].part);
    EXPECT_EQ(1, calls[0].state);
    EXPECT_EQ(CRect(5, 5 + h / 2, 115, 55), CRect(calls[0].rect));
    // On glass the frame is the look's own, whatever the theme.
    CRuzaGroup group;
    // The manager and its theme are the same as in the themed draw above; only the group's flag
    // differs, so the flag alone must keep the theme out.
    group.m_bOnGlass = TRUE;
    scope.Provider().ClearCalls();
    themed.OnDrawGroup(canvas.DC(), &group, rect, CString());
    EXPECT_TRUE(scope.Provider().CallsOf("DrawThemeBackground").empty());
}

TEST_F(ListsLook, SliderChannelIsAtLeastThreePixelsAndThemedOnlyInRichColour) {
    ProbeCanvas canvas(60, 40);
    // The rectangle covers y 10 and 11. The bottom edge is moved to 13, which puts the shadow line
    // at y 10 and the highlight line at y 12.
    m_vm->OnDrawSliderChannel(canvas.DC(), NULL, FALSE, CRect(10, 10, 50, 12), FALSE);
    EXPECT_EQ(kBarShadow, canvas.At(30, 10));
    EXPECT_EQ(kBarHighlight, canvas.At(30, 12)) << "two pixels high drawn as three";
    EXPECT_TRUE(canvas.UntouchedOutside(CRect(10, 10, 50, 13)));
    canvas.Clear();
    m_vm->OnDrawSliderChannel(canvas.DC(), NULL, TRUE, CRect(10, 10, 11, 30), FALSE);
    EXPECT_EQ(kBarHighlight, canvas.At(11, 20));

    ThemeScope scope;
    CRuzaVisualManager themed(TRUE);
    canvas.Clear();
    themed.OnDrawSliderChannel(canvas.DC(), NULL, TRUE, CRect(10, 10, 14, 30), FALSE);
    EXPECT_EQ(FakeThemeProvider::FillColor(2, 1), canvas.At(12, 20));
    SetScreenBits(8);
    // The bar colours are set again after the change of depth, since the probe below expects the
    // distinct bar shadow.
    DistinctBarColors();
    canvas.Clear();
    // Manager and rectangle are the same as in the themed draw above and only the depth has
    // changed, so the look must decide at each draw and not once when it is built.
    themed.OnDrawSliderChannel(canvas.DC(), NULL, TRUE, CRect(10, 10, 14, 30), FALSE);
    EXPECT_EQ(kBarShadow, canvas.At(10, 20)) << "never themed at 8 bits per pixel";
    canvas.Clear();
    themed.OnDrawSliderThumb(canvas.DC(), NULL, CRect(10, 10, 20, 30), TRUE, FALSE, FALSE, TRUE, FALSE, FALSE, FALSE);
    // Only the absence of the theme's fill is checked; what the classic thumb looks like is tested
    // further down.
    EXPECT_NE(FakeThemeProvider::FillColor(8, 2), canvas.At(15, 20));
}

TEST_F(ListsLook, SliderChannelFillsTheSelectionRange) {
    // The slider is a real control with a window, so its class has to be registered before Create.
    TavRegisterControlClasses();
    CWnd parent;
    ASSERT_NE(nullptr, CreateWindowOf(parent, WS_POPUP, CRect(0, 0, 200, 40), NULL));
    CRuzaSliderCtrl slider;
    // A trackbar keeps a selection range only with TBS_ENABLESELRANGE; without this style the
    // selection set below would have no effect.
    ASSERT_TRUE(slider.Create(WS_CHILD | TBS_ENABLESELRANGE, CRect(0, 0, 200, 30), &parent, 1));
    slider.SetRange(0, 100);
    slider.SetSelection(20, 60);
    const CRect selection = slider.GetSelectionRect();
    // The probes are worked out from this rectangle, so an empty one would make them meaningless
    // and the test stops here.
    ASSERT_FALSE(selection.IsRectEmpty());
    CRect channel;
    slider.GetChannelRect(channel);
    ProbeCanvas canvas(220, 40);
    m_vm->OnDrawSliderChannel(canvas.DC(), &slider, FALSE, channel, FALSE);
    const int y = (channel.top + channel.bottom) / 2;
    EXPECT_EQ(Selection(), canvas.At((selection.left + selection.right) / 2, y));
    // The selection ends at 60 of 100, which leaves channel to its right. Two pixels past its end
    // the selection colour must be gone.
    EXPECT_NE(Selection(), canvas.At(selection.right + 2, y));
    slider.DestroyWindow();
    parent.DestroyWindow();
}

TEST_F(ListsLook, SliderThumbTicAndMarker) {
    // Classic thumb: horizontal, shrunk by (1, 2) and made twice its width high.
    ProbeCanvas canvas(60, 60);
    m_vm->OnDrawSliderThumb(canvas.DC(), NULL, CRect(20, 20, 30, 40), FALSE, FALSE, FALSE, FALSE, FALSE, FALSE, FALSE);
    // Shrunk: (21, 22, 29, 38), centre y 30, width 8: top 22, bottom 38.
    EXPECT_EQ(kBarDarkShadow, canvas.At(21, 30));
    EXPECT_EQ(kBarFace, canvas.At(25, 30));
    canvas.Clear();
    // The first flag alone changes the inside of the thumb from the bar face to the bar highlight.
    m_vm->OnDrawSliderThumb(canvas.DC(), NULL, CRect(20, 20, 30, 40), TRUE, FALSE, FALSE, FALSE, FALSE, FALSE, FALSE);
    EXPECT_EQ(kBarHighlight, canvas.At(25, 30));
    canvas.Clear();
    // With the second and third flags set as well, the highlight is dropped: the inside is the bar
    // face again and the outline turns from dark shadow to shadow.
    m_vm->OnDrawSliderThumb(canvas.DC(), NULL, CRect(20, 20, 30, 40), TRUE, TRUE, TRUE, FALSE, FALSE, FALSE, FALSE);
    EXPECT_EQ(kBarShadow, canvas.At(21, 30));
    EXPECT_EQ(kBarFace, canvas.At(25, 30));

    // Themed thumb parts by the tick sides.
    {
        // The block limits the scope to these cases, so the theme is gone before the tics and
        // markers are drawn.
        ThemeScope scope;
        CRuzaVisualManager themed(TRUE);
        struct Case {
            BOOL vertical, left, right;
            int part;
        };
        // With both sides set the part is 3 for a horizontal and 6 for a vertical thumb. With only
        // the first side it is 5 or 7, and with only the second, horizontally, it is 4. The last
        // case has neither side and must give 8.
        const Case cases[] = {{FALSE, TRUE, TRUE, 3}, {TRUE, TRUE, TRUE, 6}, {FALSE, TRUE, FALSE, 5},
                              {TRUE, TRUE, FALSE, 7}, {FALSE, FALSE, TRUE, 4}, {TRUE, FALSE, FALSE, 8}};
        for (const Case& c : cases) {
            scope.Provider().ClearCalls();
            themed.OnDrawSliderThumb(canvas.DC(), NULL, CRect(20, 20, 30, 40), FALSE, TRUE, FALSE, c.vertical, c.left,
                                     c.right, FALSE);
            const auto calls = scope.Provider().CallsOf("DrawThemeBackground");
            ASSERT_EQ(1u, calls.size());
            EXPECT_EQ(c.part, calls[0].part);
            EXPECT_EQ(3, calls[0].state) << "pressed";
        }
    }

    // Tics: the tic colour, or the dark shadow with the last flag.
    canvas.Clear();
    m_vm->OnDrawSliderTic(canvas.DC(), NULL, CRect(10, 10, 11, 15), FALSE, FALSE, FALSE);
    // The tic colour is a member that the manager filled when it read the colours, before the
    // fixture changed them. That is why it equals Shadow() and not the distinct bar shadow.
    EXPECT_EQ(m_vm->m_clrSliderTic, canvas.At(10, 12));
    EXPECT_EQ(Shadow(), m_vm->m_clrSliderTic) << "bar shadow when the colours were read";
    // The second tic goes over the first without a clear, so the changed pixel shows that the last
    // flag took effect.
    m_vm->OnDrawSliderTic(canvas.DC(), NULL, CRect(10, 10, 11, 15), FALSE, FALSE, TRUE);
    EXPECT_EQ(DarkShadow(), canvas.At(10, 12));

    // Selection markers: triangles in the marker colour (bar text when the
    // colours were read).
    const COLORREF marker = m_vm->m_clrSliderMarker;
    EXPECT_EQ(ButtonText(), marker);
    canvas.Clear();
    // The first flag turns the triangle round. With TRUE it covers (18, 17), and with FALSE it
    // covers the mirrored pixel (11, 17), as 10 + 19 - 18 = 11. The probe near the top on the
    // opposite side stays free in both cases.
    m_vm->OnDrawSliderSelectionMarker(canvas.DC(), NULL, CRect(10, 10, 20, 20), TRUE, FALSE, FALSE, FALSE);
    EXPECT_EQ(marker, canvas.At(18, 17));
    EXPECT_EQ(kSentinel, canvas.At(11, 11));
    canvas.Clear();
    m_vm->OnDrawSliderSelectionMarker(canvas.DC(), NULL, CRect(10, 10, 20, 20), FALSE, FALSE, FALSE, FALSE);
    EXPECT_EQ(marker, canvas.At(11, 17));
    EXPECT_EQ(kSentinel, canvas.At(18, 11));
    canvas.Clear();
    m_vm->OnDrawSliderSelectionMarker(canvas.DC(), NULL, CRect(10, 10, 20, 20), FALSE, FALSE, FALSE, TRUE);
    EXPECT_EQ(marker, canvas.At(15, 15)) << "a rectangle on glass";
}

TEST_F(ListsLook, AuxiliaryFramesAndFills) {
    CRuzaButton button;
    ProbeCanvas canvas(60, 40);
    // The answer is TRUE even though an unchecked button gets no frame, so the return value does
    // not tell whether something was drawn.
    EXPECT_TRUE(m_vm->OnDrawAuxCheckedFrame(canvas.DC(), kListRect, &button));
    EXPECT_TRUE(canvas.UntouchedInside(kListRect));
    button.SetChecked(TRUE);
    EXPECT_TRUE(m_vm->OnDrawAuxCheckedFrame(canvas.DC(), kListRect, &button));
    EXPECT_EQ(kSentinel, canvas.At(10, 10));
    // The checked frame sits one pixel inside the rectangle: the corner at 10 is left free and the
    // first painted pixel is at 11.
    EXPECT_NE(kSentinel, canvas.At(11, 11));

    // Some of these calls take a pointer to a rectangle that is not const, so they need a copy.
    // The results are still compared with kListRect.
    CRect rect = kListRect;
    canvas.Clear();
    button.SetHighlighted(TRUE);
    EXPECT_TRUE(m_vm->OnDrawAuxButtonBorder(canvas.DC(), &rect, &button));
    EXPECT_TRUE(IsFrame3d(canvas, kListRect, kBarHighlight, kBarShadow));
    // The button is now both highlighted and pushed, and the two frame colours change places. It
    // keeps its state from step to step in this test, so moving a step changes what the later ones
    // see.
    button.SetPushed(TRUE);
    EXPECT_TRUE(m_vm->OnDrawAuxButtonBorder(canvas.DC(), &rect, &button));
    EXPECT_TRUE(IsFrame3d(canvas, kListRect, kBarShadow, kBarHighlight));

    // Pressed frame: pushed and highlighted; a highlight frame in high contrast.
    canvas.Clear();
    m_vm->OnDrawAuxPressedFrame(canvas.DC(), kListRect, &button);
    EXPECT_TRUE(IsFrame3d(canvas, kListRect, kBarDarkShadow, kBarLight));
    EXPECT_TRUE(IsFrame3d(canvas, CRect(11, 11, 49, 29), kBarShadow, kBarHighlight));
    SetHighContrast(TRUE);
    m_vm->OnDrawAuxPressedFrame(canvas.DC(), kListRect, &button);
    // In high contrast the outer frame is one single colour, drawn over the sunken frame from the
    // call before.
    EXPECT_TRUE(IsFrame3d(canvas, kListRect, Selection(), Selection()));
    SetHighContrast(FALSE);
    // The button is still highlighted here. Without the push the outer frame must be raised, with
    // the light and dark sides the other way round.
    button.SetPushed(FALSE);
    m_vm->OnDrawAuxPressedFrame(canvas.DC(), kListRect, &button);
    EXPECT_TRUE(IsFrame3d(canvas, kListRect, kBarLight, kBarDarkShadow));

    canvas.Clear();
    m_vm->OnDrawAuxDoubleFrame(canvas.DC(), kListRect);
    EXPECT_TRUE(IsFrame3d(canvas, kListRect, kBarLight, kBarDarkShadow));
    EXPECT_TRUE(IsFrame3d(canvas, CRect(11, 11, 49, 29), kBarHighlight, kBarShadow));

    canvas.Clear();
    // The ring has two lines: the shadow on the outer edge at y 10 and the light directly inside
    // it at y 11.
    m_vm->OnDrawAuxRoundFrame(canvas.DC(), kListRect, 4);
    EXPECT_EQ(kBarShadow, canvas.At(30, 10));
    EXPECT_EQ(kBarLight, canvas.At(30, 11));
    EXPECT_EQ(kSentinel, canvas.At(10, 10)) << "rounded";
    EXPECT_EQ(kSentinel, canvas.At(30, 20)) << "hollow";

    // Checked button fill: bar face when checked and cold, else active caption.
    button.SetHighlighted(FALSE);
    // The button has been checked since the start of the test, so only the highlight changes
    // between this call and the next. The returned text colour goes with the fill: bar text on the
    // bar face, caption text on the active caption.
    EXPECT_EQ(kBarText, m_vm->OnFillAuxCheckedButton(canvas.DC(), kListRect, &button));
    EXPECT_EQ(kBarFace, canvas.At(30, 20));
    button.SetHighlighted(TRUE);
    EXPECT_EQ(CaptionText(), m_vm->OnFillAuxCheckedButton(canvas.DC(), kListRect, &button));
    EXPECT_EQ(ActiveCaption(), canvas.At(30, 20));

    m_vm->OnDrawAuxRaisedBox(NULL, canvas.DC(), &rect);
    EXPECT_EQ(kBarFace, canvas.At(30, 20));
    EXPECT_TRUE(IsFrame3d(canvas, kListRect, Hilite3d(), DarkShadow()));
    // The fills from here on cover one another without a clear. Each is followed at once by its
    // own check, and neighbouring colours differ, so a call that did nothing would be noticed.
    m_vm->OnFillAuxSolidRect(NULL, canvas.DC(), kListRect, RGB(1, 2, 3));
    EXPECT_EQ(RGB(1, 2, 3), canvas.At(30, 20));
    m_vm->OnFillAuxSolidRect2(NULL, canvas.DC(), kListRect, RGB(4, 5, 6));
    EXPECT_EQ(RGB(4, 5, 6), canvas.At(30, 20));
    // The flag picks one of the two colours; FALSE must take the second.
    m_vm->OnFillAuxSolidRectByFlag(NULL, canvas.DC(), kListRect, RGB(7, 8, 9), RGB(9, 8, 7), FALSE);
    EXPECT_EQ(RGB(9, 8, 7), canvas.At(30, 20));
    m_vm->OnFillAuxButton(canvas.DC(), kListRect);
    EXPECT_EQ(kBarFace, canvas.At(30, 20));
    EXPECT_EQ(WindowText(), m_vm->OnFillAuxWindowArea(canvas.DC(), NULL, kListRect));
    EXPECT_EQ(Window(), canvas.At(30, 20));
    // This covers all draws since the last clear, so not one of the boxes and fills above may
    // leave the rectangle.
    EXPECT_TRUE(canvas.UntouchedOutside(kListRect));

    EXPECT_EQ(CaptionText(), m_vm->GetAuxCaptionTextColor(NULL, TRUE));
    EXPECT_EQ(HotLight(), m_vm->GetAuxHotColor(NULL, FALSE));
    EXPECT_EQ(GetGlobalData().colorHotLightHover, m_vm->GetAuxHotColor(NULL, TRUE));
    EXPECT_EQ(Light(), m_vm->GetAuxLightColor());
    EXPECT_EQ(HotLight(), m_vm->GetAuxItemTextColor(TRUE));
    EXPECT_EQ(kBarText, m_vm->GetAuxItemTextColor(FALSE));
}

TEST_F(ListsLook, AuxiliaryBars) {
    const COLORREF color = RGB(30, 60, 90);
    // Three of the kinds paint, and 2 stands for a kind the look ignores. It comes last and leaves
    // the pass early, since none of the checks below would hold for it.
    for (int kind : {1, 64, 2048, 2}) {
        ProbeCanvas canvas(60, 40);
        m_vm->OnFillAuxBar(canvas.DC(), NULL, NULL, kListRect, kind, color);
        if (kind == 2) {
            EXPECT_TRUE(canvas.UntouchedInside(CRect(0, 0, 60, 40))) << "kind 2 draws nothing";
            continue;
        }
        // The fill ends one row early: the rectangle's last row is y 29, but the last painted one
        // is y 28.
        EXPECT_EQ(color, canvas.At(30, 28));
        EXPECT_EQ(kSentinel, canvas.At(30, 29)) << "the bottom edge moves up by one";
        canvas.Clear();
        m_vm->OnFillAuxBarEdge(canvas.DC(), NULL, NULL, kListRect, kind, color);
        // The edge variant moves the left side in by one, so the first painted column is x 11.
        EXPECT_EQ(kSentinel, canvas.At(10, 20));
        EXPECT_EQ(color, canvas.At(11, 20));
        canvas.Clear();
        m_vm->OnFillAuxBarSpecial(canvas.DC(), NULL, kListRect, kind, color);
        // The special variant leaves out kind 2048 as well, although the two calls above do paint
        // it.
        EXPECT_EQ(kind == 2048 ? kSentinel : color, canvas.At(30, 20));
    }
    SetHighContrast(TRUE);
    ProbeCanvas contrast(60, 40);
    m_vm->OnFillAuxBar(contrast.DC(), NULL, NULL, kListRect, 1, color);
    // High contrast draws only an outline in the given colour. It keeps the bottom edge that was
    // moved up, so it ends at 29, and the inside stays free.
    EXPECT_TRUE(IsFrame3d(contrast, CRect(10, 10, 50, 29), color, color));
    EXPECT_EQ(kSentinel, contrast.At(30, 20));
    SetHighContrast(FALSE);
}

TEST_F(ListsLook, AuxiliaryBarTextLeavesItsTextColourSet) {
    CRuzaToolbarButton item(1, -1, L"Done");
    ProbeCanvas canvas(80, 40);
    canvas.DC()->SetBkMode(TRANSPARENT);
    // The device context starts with blue, so both the red pixels and the red text colour at the
    // end can only come from the call. A caller that needs its own colour afterwards has to save
    // it first.
    canvas.DC()->SetTextColor(RGB(0, 0, 200));
    m_vm->OnDrawAuxBarText(canvas.DC(), NULL, &item, CRect(10, 10, 70, 30), 1, RGB(200, 0, 0));
    EXPECT_GT(canvas.Count(CRect(10, 10, 70, 30), RGB(200, 0, 0)), 0);
    EXPECT_EQ(RGB(200, 0, 0), canvas.DC()->GetTextColor());
}

// Trees and report lists keep their own colours: the base look gives none
// for any item state.
TEST_F(ListsLook, TreeItemsKeepTheControlsColoursInEveryState) {
    // All 2 * 2 * 2 = 8 combinations are tried. The trace prints the three flags, as a failure in
    // the loop would not say which one it was.
    for (BOOL selected : {FALSE, TRUE})
        for (BOOL focused : {FALSE, TRUE})
            for (BOOL disabled : {FALSE, TRUE}) {
                SCOPED_TRACE(testing::Message() << selected << focused << disabled);
                EXPECT_EQ((COLORREF)-1, m_vm->GetTreeItemBackColor(NULL, NULL, selected, focused, disabled));
                EXPECT_EQ((COLORREF)-1, m_vm->GetTreeItemTextColor(NULL, NULL, selected, focused, disabled));
            }
}

TEST_F(ListsLook, AuxiliaryArrowsAndItemText) {
    const COLORREF color = RGB(30, 60, 90);
    ProbeCanvas canvas(60, 40);
    m_vm->OnDrawAuxArrowHead(canvas.DC(), NULL, NULL, CRect(10, 10, 30, 30), 1, color);
    // Centre (21, 20): pointing down from y 20 to 23.
    EXPECT_EQ(color, canvas.At(21, 21));
    EXPECT_EQ(color, canvas.At(21, 23));
    EXPECT_EQ(kSentinel, canvas.At(21, 19));
    canvas.Clear();
    // Kind 0 turns the arrow to the right: its base column is at x 20 and its tip two pixels
    // further, so x 23 must be free.
    m_vm->OnDrawAuxArrowHead(canvas.DC(), NULL, NULL, CRect(10, 10, 30, 30), 0, color);
    EXPECT_EQ(color, canvas.At(20, 20));
    EXPECT_EQ(kSentinel, canvas.At(23, 20)) << "pointing right, tip at x 22";

    canvas.Clear();
    m_vm->OnDrawAuxArrowDots(canvas.DC(), NULL, CRect(10, 10, 30, 30), 0, color);
    EXPECT_EQ(color, canvas.At(18, 18)) << "the first chevron starts at (x - 2, y - 2)";
    // The second chevron starts five pixels to the right of the first, at 18 + 5 = 23, and x 20
    // between them stays empty.
    EXPECT_EQ(color, canvas.At(23, 18));
    EXPECT_EQ(kSentinel, canvas.At(20, 18)) << "a gap between the pairs";

    CPen pen(PS_SOLID, 1, color);
    canvas.Clear();
    // This helper takes no colour and draws with the pen selected in the device context, so the
    // pen has to be selected first.
    canvas.DC()->SelectObject(&pen);
    // The chevron opens to the right: from (20, 18) it runs to its tip at (18, 20) and back to
    // (20, 22), two pixels each way from the given point.
    m_vm->DrawAuxChevron(canvas.DC(), 20, 20);
    EXPECT_EQ(color, canvas.At(20, 18));
    EXPECT_EQ(color, canvas.At(18, 20));
    EXPECT_EQ(color, canvas.At(20, 22));

    // Item text in the owner's visible area, hot light when hot.
    CRuzaToolbarButton item(1, -1, L"Item");
    // The text area is the item's rectangle less 1 pixel on the left and 2 on each of the other
    // sides: (5, 5, 55, 35) becomes (6, 7, 53, 33).
    item.m_rect.SetRect(5, 5, 55, 35);
    CString text = L"Item";
    canvas.Clear();
    m_vm->OnDrawAuxItemText(NULL, canvas.DC(), &item, &text, TRUE);
    EXPECT_GT(canvas.Count(CRect(6, 7, 53, 33), HotLight()), 0);
    EXPECT_TRUE(canvas.UntouchedOutside(CRect(6, 7, 53, 33)));
    // The same margins turn this rectangle into (6, 7, 5, 6), with the right side left of the left
    // one. The look must notice that no area remains and draw nothing.
    item.m_rect.SetRect(5, 5, 7, 8);
    canvas.Clear();
    m_vm->OnDrawAuxItemText(NULL, canvas.DC(), &item, &text, TRUE);
    EXPECT_TRUE(canvas.UntouchedInside(CRect(0, 0, 60, 40))) << "no room: nothing";
}
