// The Office 2010 look outside the ribbon, probed on pixels: menu labels
// without their line,
// backstage statics and push buttons, planner captions and header items,
// the grid's selection colours and tree colours; each keeping the caller's
// DC, and not drawable as the Office 2007 look.
#include "LookDraw.h"
#include "VisualManagerHarness.h"

#include "controls/controls.h"
#include "ui/controls/RuzaButton.h"
#include "ui/controls/RuzaListBox.h"
#include "ui/foundation/RuzaAppWorkspace.h"
#include "ui/controls/RuzaStatic.h"
#include "ui/foundation/RuzaGridColorData.h"
#include "ui/planner/RuzaPlannerViewDay.h"
#include "ui/planner/RuzaPlannerViewMonth.h"
#include "ui/planner/RuzaPlannerViewMulti.h"
#include "ui/toolbars/RuzaPopupMenuBar.h"

#include "../../visualmanager/PlannerLookView.h"

namespace {

using looksdraw::DrawCanvas;
using looksdraw::ExpectSameDrawings;
using looksdraw::kDrawSentinel;
using looksdraw::LookDrawTest;
using looksdraw::MakeSolidRenderer;
using looksdraw::MakeSolidStrip;
using looksdraw::TagAt;
using looksdraw::TagRow;
using lookstest::LookProbe2010;

// A button the backstage message reached.
class BackstageButton : public CRuzaButton {
public:
    // The handler is called directly, so the button counts as a backstage one without a window or
    // a real message. The two arguments are only placeholders for the message's parameters.
    BackstageButton() { OnSetControlBackstageMode(0, 0); }
};

// A list box the backstage message reached.
class BackstageList : public CRuzaListBox {
public:
    BackstageList() { OnSetControlBackstageMode(0, 0); }
};

// Recognised by exact equality, on the canvas and in a real window, so no other colour drawn in
// the list tests may come out the same.
constexpr COLORREF kListMark = RGB(200, 30, 140);

// The fixture loads one Office 2010 style and swaps a few of its backstage pictures for solid
// colours, so a probe of one pixel tells which picture was painted there. The controls are plain
// members without windows; the look is called on them directly, apart from the one test that makes
// a real list.
class Look2010ControlsDrawTest : public LookDrawTest {
protected:
    // The look has to be loaded before the pictures are swapped, because the swap writes into the
    // members of the loaded style. The fatal assertion stops the setup there when the style did
    // not load.
    void SetUp() override {
        LookDrawTest::SetUp();
        look = Load2010(1);
        ASSERT_TRUE(look->IsStyleLoaded());
        // One row high and 16 pixels wide, so a longer separator shows whether the image is
        // repeated; the vertical one is the same turned round, 1 wide and 16 high.
        MakeSolidStrip(Strip("RIBBON/BACKSTAGE/SEPARATOR_HORZ"), {RGB(9, 8, 7)}, 16, 1);
        MakeSolidStrip(Strip("RIBBON/BACKSTAGE/SEPARATOR_VERT"), {RGB(7, 8, 9)}, 1, 16);
        // Seven images, one tag colour each: image i is expected to read as TagAt(i, 120, 9),
        // which lets the push button test name the image by its index.
        MakeSolidRenderer(Get<CRuzaControlRenderer>("RIBBON/BACKSTAGE/BUTTON_PUSH"), TagRow(7, 120, 9));
        // The size matters: 6 columns by 10 rows is what the probe positions of the list test are
        // worked out from.
        MakeSolidStrip(Strip("RIBBON/BACKSTAGE/BUTTON_LIST_ICON"), {kListMark}, 6, 10);
        // The button and the list enter backstage mode in their constructors; the static is told
        // so here, and the list also asks for its mark.
        staticFrame.SetBackstageMode();
        list.EnableBackstageSelectionMark();
    }
    void TearDown() override {
        LookDrawTest::TearDown();
        CRuzaVisualManager2010::CleanStyle();
    }
    CRuzaToolBarImages& Strip(const std::string& path) { return Get<CRuzaToolBarImages>(path); }
    // Finds a style member by its path and hands it back by reference, so a test can read a colour
    // or replace a picture in place. Find gives a variant of pointers, and get_if yields null when
    // the path holds another type than T. That records a failure without stopping the test.
    template <class T>
    T& Get(const std::string& path) {
        lookstest::Member member = look->Find(path);
        T** found = std::get_if<T*>(&member);
        EXPECT_NE(found, nullptr) << path;
        // A stand-by object, one for each T, so that a failed lookup still returns a valid
        // reference and the test can run on to report its other failures.
        static T none;
        return found != nullptr ? **found : none;
    }

    LookProbe2010* look = nullptr;
    CRuzaStatic staticFrame;
    BackstageButton push;
    BackstageList list;
    CRuzaPopupMenuBar popupBar;
    PlannerLookView<CRuzaPlannerViewDay> day;
    PlannerLookView<CRuzaPlannerViewMonth> month;
    DrawCanvas canvas;
};

TEST_F(Look2010ControlsDrawTest, MenuLabelsHaveNoLine) {
    // A line would sit at the foot of the label, in row 19 of rows 0 to 19, so that row is
    // compared with one further up. The second check is needed because an untouched canvas would
    // pass the first: both pixels would be the sentinel.
    look->OnDrawMenuLabel(&canvas.dc, CRect(0, 0, 100, 20));
    EXPECT_EQ(canvas.At(50, 19), canvas.At(50, 5));
    EXPECT_NE(canvas.At(50, 5), kDrawSentinel);
}

TEST_F(Look2010ControlsDrawTest, BackstageStaticFramesAndPushButtons) {
    // Horizontal: the middle row tiled; vertical: the middle column.
    look->OnDrawStaticFrame(&canvas.dc, &staticFrame, CRect(0, 10, 100, 20), TRUE);
    // Column 40 lies beyond the 16 pixels of the image, so only a repeated image reaches it. The
    // vertical probe at row 25 does the same for the column.
    EXPECT_EQ(canvas.At(40, 14), RGB(9, 8, 7));
    canvas.Clear();
    look->OnDrawStaticFrame(&canvas.dc, &staticFrame, CRect(10, 0, 20, 50), FALSE);
    EXPECT_EQ(canvas.At(15, 25), RGB(7, 8, 9));
    // Column 12 is inside the rectangle but off its middle, so this shows that the frame is a thin
    // line and not a fill of the whole rectangle.
    EXPECT_EQ(canvas.At(12, 25), kDrawSentinel);

    // An odd starting colour, so that a write to the reference shows. The plain button must leave
    // it alone, while the highlighted one must replace it with the toolbar's highlighted text
    // colour.
    COLORREF text = RGB(1, 1, 1);
    canvas.Clear();
    EXPECT_TRUE(look->OnDrawPushButton(&canvas.dc, CRect(10, 10, 90, 40), &push, text));
    EXPECT_EQ(canvas.At(50, 25), TagAt(0, 120, 9));
    EXPECT_EQ(text, RGB(1, 1, 1)) << "left as the caller set it";
    push.SetHighlighted(TRUE);
    canvas.Clear();
    look->OnDrawPushButton(&canvas.dc, CRect(10, 10, 90, 40), &push, text);
    EXPECT_EQ(canvas.At(50, 25), TagAt(1, 120, 9));
    EXPECT_EQ(text, Get<COLORREF>("BARS/TOOLBAR/TextHighlighted"));

    // Not in backstage mode: the Office 2007 push button.
    CRuzaButton plain;
    // The qualified call below bypasses the virtual override and runs the Office 2007 code on the
    // same object. Each version paints a canvas of its own, and the two are then compared pixel by
    // pixel.
    DrawCanvas theirs;
    COLORREF a = 0, b = 0;
    canvas.Clear();
    look->OnDrawPushButton(&canvas.dc, CRect(10, 10, 90, 40), &plain, a);
    look->CRuzaVisualManager2007::OnDrawPushButton(&theirs.dc, CRect(10, 10, 90, 40), &plain, b);
    EXPECT_TRUE(canvas.Pixels() == theirs.Pixels());
}

// A selected item of a backstage list that asks for it gets the list mark
// at its right, centred; any other item, or a list that does not ask or is
// not in backstage mode, the Office 2007 item alone.
TEST_F(Look2010ControlsDrawTest, BackstageListMarksTheSelectedItemWhenAsked) {
    // This list asks for the mark without being in backstage mode, and the next one is in
    // backstage mode without asking. Together they show that neither condition is enough alone.
    CRuzaListBox plain;
    plain.EnableBackstageSelectionMark();
    BackstageList unasked;
    // Only the first row meets all three conditions: selected, asked for and in backstage mode.
    // Each other row drops exactly one of them, so a failing row names the condition that was
    // ignored.
    const struct {
        const char* name;
        CRuzaListBox* list;
        BOOL selected;
        bool marked;
    } cases[] = {{"selected", &list, TRUE, true},
                 {"not selected", &list, FALSE, false},
                 {"mark not asked for", &unasked, TRUE, false},
                 {"not in backstage mode", &plain, TRUE, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DrawCanvas theirs;
        canvas.Clear();
        const COLORREF text = look->OnFillListBoxItem(&canvas.dc, c.list, 0, CRect(10, 10, 90, 40), FALSE, c.selected);
        EXPECT_EQ(text, look->CRuzaVisualManager2007::OnFillListBoxItem(&theirs.dc, c.list, 0, CRect(10, 10, 90, 40),
                                                                       FALSE, c.selected));
        // The rectangle less a row at top and bottom: 11 to 39; the mark's
        // 10 rows from 20, its 6 columns from 84.
        EXPECT_EQ(canvas.At(87, 24) == kListMark, c.marked);
        // These two pixels lie just outside the mark: row 19 is above its first row 20, and column
        // 83 is left of its first column 84. They must match the Office 2007 item in all the
        // cases, which pins the mark's top and left edges.
        EXPECT_EQ(canvas.At(87, 19), theirs.At(87, 19));
        EXPECT_EQ(canvas.At(83, 24), theirs.At(83, 24));
        if (!c.marked) {
            EXPECT_TRUE(canvas.Pixels() == theirs.Pixels());
        }
    }
}

// The list paints its selected item with the mark through WM_PAINT.
TEST_F(Look2010ControlsDrawTest, BackstageListShowsTheMarkWhenPainted) {
    // A real window is needed here, since the point is the list's own painting and not a direct
    // call of the look.
    ASSERT_TRUE(TavRegisterControlClasses());
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), _T("parent"), WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 200),
                                NULL, 0));
    BackstageList shown;
    ASSERT_TRUE(shown.Create(WS_CHILD | WS_VISIBLE | LBS_NOTIFY, CRect(10, 10, 210, 150), &parent, 61));
    // This has to follow Create, because SendMessage needs a window to send to.
    shown.SendMessage(RUZA_ONSETCONTROLVMMODE, TRUE);
    // The list has no sorting style, so the strings keep this order and index 1, selected next, is
    // the second one.
    for (LPCTSTR text : {L"Quarterly.pdf", L"Invoice.pdf", L"Scan.pdf"}) shown.AddString(text);
    shown.SetCurSel(1);
    // Repaints the list, then searches the last 12 columns of the item's middle row for the mark's
    // colour. RDW_UPDATENOW makes the painting happen before the call returns, so GetPixel reads
    // the new picture. The mark is 6 columns wide, so 12 leave some room for its distance from the
    // edge.
    auto markAt = [&](int index) {
        shown.RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
        CRect item;
        shown.GetItemRect(index, item);
        CClientDC dc(&shown);
        for (int x = item.right - 12; x < item.right; ++x)
            if (dc.GetPixel(x, item.CenterPoint().y) == kListMark) return true;
        return false;
    };
    // The item is already selected in a backstage list, so the missing request is the only reason
    // for no mark. Asking for it and painting again is then enough to show it.
    EXPECT_FALSE(markAt(1)) << "not asked for";
    shown.EnableBackstageSelectionMark();
    EXPECT_TRUE(markAt(1));
    EXPECT_FALSE(markAt(0));
    EXPECT_FALSE(markAt(2));
    shown.DestroyWindow();
    parent.DestroyWindow();
}

TEST_F(Look2010ControlsDrawTest, PlannerCaptionsAndHeaderItems) {
    // Not today: the hour-line colour, a day view's left edge one pixel in.
    const COLORREF hour = look->GetPlannerHourLineColor(&day, FALSE, TRUE);
    EXPECT_EQ(look->OnFillPlannerCaption(&canvas.dc, &day, CRect(10, 10, 90, 30), FALSE, FALSE), RGB(0, 0, 0));
    EXPECT_EQ(canvas.At(50, 20), hour);
    EXPECT_EQ(canvas.At(10, 20), kDrawSentinel);
    EXPECT_EQ(canvas.At(11, 20), hour);
    // A month view while the drawing option is set: nothing, the NC text.
    canvas.Clear();
    // Set by hand and put back to 0 below, because the today caption and the header items that
    // follow are checked with the option off.
    look->m_nPlannerDrawOption = 1;
    EXPECT_EQ(look->OnFillPlannerCaption(&canvas.dc, &month, CRect(10, 10, 90, 30), TRUE, FALSE),
              Get<COLORREF>("PLANNER/NcTextColor"));
    EXPECT_EQ(canvas.At(50, 20), kDrawSentinel);
    look->m_nPlannerDrawOption = 0;
    // Today, horizontal: the top half in the first band, the bottom in the
    // second, framed in the today border colour.
    canvas.Clear();
    look->OnFillPlannerCaption(&canvas.dc, &day, CRect(10, 10, 90, 30), TRUE, FALSE, FALSE, TRUE);
    const COLORREF border = Get<COLORREF>("PLANNER/TODAY/BorderColor");
    // The caption covers rows 10 to 29 and its halves meet at row 20. Row 10 is the frame, row 14
    // lies in the upper band and row 25 in the lower one.
    EXPECT_EQ(canvas.At(50, 10), border);
    EXPECT_NE(canvas.At(50, 14), canvas.At(50, 25));
    // Header items: the grid-line colour, the month view's NC area.
    canvas.Clear();
    look->OnFillPlannerHeaderItem(&canvas.dc, &month, CRect(10, 10, 90, 30));
    EXPECT_EQ(canvas.At(50, 20), Get<COLORREF>("PLANNER/NcAreaColor"));
    canvas.Clear();
    look->OnFillPlannerHeaderItem(&canvas.dc, &day, CRect(10, 10, 90, 30));
    EXPECT_EQ(canvas.At(50, 20), look->GetPlannerGridLineColor(&day));
}

TEST_F(Look2010ControlsDrawTest, GridSelectionTakesTheGroupSelectionColours) {
    // The rule has to hold at both colour depths, so the same checks run at 32 bits and again at
    // 8.
    for (int bits : {32, 8}) {
        SCOPED_TRACE(bits);
        GetGlobalData().bitsPerPixel = bits;
        RUZA_GRID_COLOR_DATA data;
        EXPECT_TRUE(look->OnSetGridColorTheme(NULL, data));
        EXPECT_EQ(data.m_SelColors.m_clrFill, data.m_GroupSelColors.m_clrFill);
        EXPECT_EQ(data.m_SelColors.m_clrText, data.m_GroupSelColors.m_clrText);
        EXPECT_EQ(data.m_SelColors.m_clrFillGradient, data.m_GroupSelColors.m_clrFillGradient);
        EXPECT_EQ(data.m_SelColors.m_clrBorder, data.m_GroupSelColors.m_clrBorder);
        RUZA_GRID_COLOR_DATA own;
        look->CRuzaVisualManager2007::OnSetGridColorTheme(NULL, own);
        // The gradient angle is the exception: it stays what the Office 2007 look gives, so a
        // plain copy of the whole group selection structure over the selection one would be
        // noticed if the angles differ.
        EXPECT_EQ(data.m_SelColors.m_nGradientAngle, own.m_SelColors.m_nGradientAngle);
    }
    // The depth is a global value that the loop leaves at 8. It must be 32 again for the style's
    // own caption colour, and once more after the 8-bit check below.
    GetGlobalData().bitsPerPixel = 32;
    // The panel caption's colour; at 8 bits the system caption text colour.
    EXPECT_EQ(look->OnFillRibbonPanelCaption(&canvas.dc, NULL, CRect()), Get<COLORREF>("RIBBON/PANEL/CAPTION/TextNormal"));
    GetGlobalData().bitsPerPixel = 8;
    EXPECT_EQ(look->OnFillRibbonPanelCaption(&canvas.dc, NULL, CRect()), GetGlobalData().colorCaptionText);
    GetGlobalData().bitsPerPixel = 32;
    // The first flag is the selection. An unselected item takes the light toolbar colour; a
    // selected one without the focus takes the bar face.
    EXPECT_EQ(look->GetTreeItemBackColor(NULL, NULL, FALSE, FALSE, FALSE), Get<COLORREF>("BARS/TOOLBAR/GradientLight"));
    EXPECT_EQ(look->GetTreeItemBackColor(NULL, NULL, TRUE, FALSE, FALSE), GetGlobalData().colorBarFace);
    COLORREF line = 0;
    look->GetAuxAreaBrush(NULL, &line);
    EXPECT_EQ(line, GetGlobalData().colorBarShadow);
}

// A tree item's fill: the drop target shows as a focused selection also
// while the tree has no focus; a selection without the focus as inactive.
TEST_F(Look2010ControlsDrawTest, TreeItemFillByFocusAndDropTarget) {
    const COLORREF active = RGB(10, 200, 40);
    // Get returns a reference, so this overwrites the colour inside the loaded style. With a value
    // of its own the active fill cannot be mistaken for the inactive one, which is asked from the
    // look.
    Get<COLORREF>("RIBBON/PANEL/EDIT/BUTTON/GradientStartHighlighted") = active;
    looksdraw::ExpectTreeItemFills(active, look->GetTreeItemBackColor(NULL, NULL, TRUE, FALSE, FALSE));
}

std::vector<vmtest::NamedOperation> ControlOperations(Look2010ControlsDrawTest* test, LookProbe2010* look,
                                                      CRuzaStatic* frame, CRuzaButton* push, CRuzaListBox* list,
                                                      CRuzaPopupMenuBar* popup, CRuzaPlannerView* day,
                                                      CRuzaPlannerView* month, BOOL base) {
    using V = CRuzaVisualManager2007;
    (void)test;
    // Each entry paints one operation on the DC it is given: with base TRUE through the qualified
    // Office 2007 call, otherwise through the look's own override. Both lists hold the same names
    // in the same order, so they can be compared entry by entry. The lambdas copy plain pointers,
    // so the controls must outlive the list.
    return {
        {"popup separator", [=](CDC* dc) {
             base ? look->V::OnDrawSeparator(dc, popup, CRect(0, 10, 100, 20), FALSE)
                  : look->OnDrawSeparator(dc, popup, CRect(0, 10, 100, 20), FALSE);
         }},
        {"menu label", [=](CDC* dc) {
             base ? (void)look->V::OnDrawMenuLabel(dc, CRect(0, 0, 100, 20))
                  : (void)look->OnDrawMenuLabel(dc, CRect(0, 0, 100, 20));
         }},
        {"static frame", [=](CDC* dc) {
             base ? look->V::OnDrawStaticFrame(dc, frame, CRect(0, 10, 100, 20), TRUE)
                  : look->OnDrawStaticFrame(dc, frame, CRect(0, 10, 100, 20), TRUE);
         }},
        {"push button", [=](CDC* dc) {
             COLORREF text = 0;
             base ? (void)look->V::OnDrawPushButton(dc, CRect(10, 10, 90, 40), push, text)
                  : (void)look->OnDrawPushButton(dc, CRect(10, 10, 90, 40), push, text);
         }},
        {"backstage list item", [=](CDC* dc) {
             base ? (void)look->V::OnFillListBoxItem(dc, list, 0, CRect(10, 10, 90, 40), TRUE, TRUE)
                  : (void)look->OnFillListBoxItem(dc, list, 0, CRect(10, 10, 90, 40), TRUE, TRUE);
         }},
        {"planner caption today", [=](CDC* dc) {
             base ? (void)look->V::OnFillPlannerCaption(dc, day, CRect(10, 10, 90, 30), TRUE, FALSE)
                  : (void)look->OnFillPlannerCaption(dc, day, CRect(10, 10, 90, 30), TRUE, FALSE);
         }},
        {"planner header", [=](CDC* dc) {
             base ? look->V::OnFillPlannerHeaderItem(dc, month, CRect(10, 10, 90, 30))
                  : look->OnFillPlannerHeaderItem(dc, month, CRect(10, 10, 90, 30));
         }},
        {"outlook border", [=](CDC* dc) {
             base ? look->V::OnDrawOutlookBorder(dc, CRect(5, 5, 90, 50)) : look->OnDrawOutlookBorder(dc, CRect(5, 5, 90, 50));
         }},
    };
}

TEST_F(Look2010ControlsDrawTest, EveryOperationKeepsTheDC) {
    auto ops = [&] { return ControlOperations(this, look, &staticFrame, &push, &list, &popupBar, &day, &month, FALSE); };
    vmtest::ExpectEveryOperationKeepsDCState(ops());
    // Resetting empties the style, and setting the flag by hand makes the look believe it is still
    // loaded. The operations then run with their pictures gone, and must still leave the DC as it
    // was.
    look->ResetStyle();
    look->m_bLoaded = TRUE;
    vmtest::ExpectEveryOperationKeepsDCState(ops());
    GetGlobalData().bitsPerPixel = 8;
    vmtest::ExpectEveryOperationKeepsDCState(ops());
}

TEST_F(Look2010ControlsDrawTest, NotDrawableDrawsAsTheOffice2007Look) {
    // At 8 bits the Office 2010 style is not drawable, so each override is expected to paint
    // exactly what the Office 2007 version paints.
    GetGlobalData().bitsPerPixel = 8;
    ExpectSameDrawings(ControlOperations(this, look, &staticFrame, &push, &list, &popupBar, &day, &month, FALSE),
                       ControlOperations(this, look, &staticFrame, &push, &list, &popupBar, &day, &month, TRUE));
}

}  // namespace
