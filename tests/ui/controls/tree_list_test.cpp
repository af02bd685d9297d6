// The tree control's colours from the visual manager, and the list control
// with its header: sorting by header clicks with arrows, the header's
// painting and hot item, cell colours and fonts through custom drawing.
#include "ui/controls/RuzaHeaderCtrl.h"
#include "ui/controls/RuzaListCtrl.h"
#include "ui/controls/RuzaTreeCtrl.h"

#include "ControlsTestSupport.h"
#include "VisualManagerHarness.h"

#include "afx/dialog.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaAppWorkspace.h"
#include "user/display.h"

#include <climits>
#include <functional>

using namespace ctltest;
using vmtest::ProbeCanvas;
using vmtest::SysColorTags;

namespace {

// A look that answers colours of its own for trees and lists and records
// what it was asked.
class CRecordingLook : public CRuzaVisualManager {
    // Tests install this look by runtime class through SetDefaultManager and never construct one
    // themselves, so it has to be creatable dynamically.
    DECLARE_DYNCREATE(CRecordingLook)
public:
    struct TreeQuery {
        HANDLE item;
        BOOL selected;
        BOOL focused = FALSE;
        BOOL disabled = FALSE;
    };
    // The records are static because the tests hold no pointer to the look that is in use. They
    // outlive a single test: TreeTest clears the queries and the border count in SetUp, and
    // nullListBrush is put back by the test that sets it.
    static std::vector<TreeQuery> treeQueries;
    static int borders;
    static BOOL nullListBrush;

    // Only the background question is recorded, so the text colour question adds no second entry
    // for the same item. The red for a selected item is also what the list test expects for an
    // unfocused selected row.
    COLORREF GetTreeItemBackColor(CWnd*, HANDLE item, BOOL selected, BOOL focused, BOOL disabled) override {
        treeQueries.push_back({item, selected, focused, disabled});
        return selected ? RGB(200, 0, 0) : RGB(0, 200, 0);
    }
    COLORREF GetTreeItemTextColor(CWnd*, HANDLE, BOOL selected, BOOL, BOOL) override {
        return selected ? RGB(255, 255, 0) : RGB(0, 0, 200);
    }
    COLORREF GetTreeLineColor(CWnd*) override { return RGB(1, 2, 3); }
    // Counts the call and draws nothing, so a test can tell whether a border was asked for without
    // looking at pixels.
    void OnDrawControlBorder(CDC*, CRect, CWnd*, BOOL) override { ++borders; }
    // A NULL brush lets a test force the list's fallback to its own background colour; otherwise
    // the base look answers.
    HBRUSH GetListCtrlBackgroundBrush(CWnd* list) override {
        return nullListBrush ? NULL : CRuzaVisualManager::GetListCtrlBackgroundBrush(list);
    }
    COLORREF GetListCtrlTextColor(CWnd*) override { return RGB(7, 8, 9); }
};
IMPLEMENT_DYNCREATE(CRecordingLook, CRuzaVisualManager)
std::vector<CRecordingLook::TreeQuery> CRecordingLook::treeQueries;
int CRecordingLook::borders = 0;
BOOL CRecordingLook::nullListBrush = FALSE;

class TreeTest : public ControlsTest {
protected:
    // The look is installed before a test creates its tree, so the tree finds these colours from
    // the start. The counters start at zero for each test because they are static.
    void SetUp() override {
        ControlsTest::SetUp();
        CRuzaVisualManager::SetDefaultManager(RUNTIME_CLASS(CRecordingLook));
        CRecordingLook::treeQueries.clear();
        CRecordingLook::borders = 0;
    }
    // The visual manager style is switched on before the window exists, so the colours are already
    // the look's when creation ends. The style argument adds tree styles such as TVS_SHOWSELALWAYS
    // to the fixed ones.
    void Make(DWORD style = 0) {
        tree.SetVisualManagerStyle(TRUE);
        ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | style, CRect(10, 10, 210, 210), &parent, 5));
        first = tree.InsertItem(L"first");
        second = tree.InsertItem(L"second");
    }
    // The selected flag the look was last asked with for an item.
    int LastSelectedFlag(HTREEITEM item) {
        // Stays -1 when the look was never asked about the item, which fails a check for 0 as well
        // as one for 1. With several queries for one item the latest wins.
        int flag = -1;
        for (const auto& q : CRecordingLook::treeQueries)
            if (q.item == item) flag = q.selected;
        return flag;
    }
    // Old queries are dropped first, so what is read afterwards comes from this repaint and not
    // from an earlier state. RDW_UPDATENOW paints within the call instead of waiting for a later
    // message.
    void Repaint() {
        CRecordingLook::treeQueries.clear();
        tree.RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        Pump();
    }

    CRuzaTreeCtrl tree;
    HTREEITEM first = NULL;
    HTREEITEM second = NULL;
};

TEST_F(TreeTest, TheTreeTakesTheLooksColoursAndGivesThemBackWhenTheLookIsSwitchedOff) {
    Make();
    EXPECT_EQ(RGB(0, 200, 0), tree.GetBkColor());
    EXPECT_EQ(RGB(0, 0, 200), tree.GetTextColor());
    EXPECT_EQ(RGB(1, 2, 3), tree.GetLineColor());
    tree.SendMessage(RUZA_ONSETCONTROLVMMODE, FALSE);
    // Once the style is off the tree holds no colours of its own: -1 is the tree control's value
    // for using the system colour, and CLR_DEFAULT is the same for the lines.
    EXPECT_EQ((COLORREF)-1, tree.GetBkColor());
    EXPECT_EQ((COLORREF)-1, tree.GetTextColor());
    EXPECT_EQ(CLR_DEFAULT, tree.GetLineColor());
    tree.SendMessage(RUZA_ONSETCONTROLVMMODE, TRUE);
    EXPECT_EQ(RGB(0, 200, 0), tree.GetBkColor());
}

TEST_F(TreeTest, ItemsAreSelectedForTheLookOnlyWhereTheTreeShowsTheSelection) {
    Make();
    tree.SelectItem(second);
    tree.SetFocus();
    Repaint();
    EXPECT_EQ(1, LastSelectedFlag(second));
    EXPECT_EQ(0, LastSelectedFlag(first));

    parent.SetFocus();
    Repaint();
    EXPECT_EQ(0, LastSelectedFlag(second)) << "unfocused, without TVS_SHOWSELALWAYS";
    tree.ModifyStyle(0, TVS_SHOWSELALWAYS);
    Repaint();
    EXPECT_EQ(1, LastSelectedFlag(second));
    // The style is taken off again so that the drop target below is shown as selected on its own
    // account, with neither the focus nor TVS_SHOWSELALWAYS helping.
    tree.ModifyStyle(TVS_SHOWSELALWAYS, 0);

    tree.SelectDropTarget(first);
    Repaint();
    EXPECT_EQ(1, LastSelectedFlag(first)) << "a drop target also without the focus";
    tree.SelectDropTarget(NULL);

    tree.EnableWindow(FALSE);
    // Sets the state bit on the first item directly, beside the second one selected earlier, so
    // both items would have a selection to show if the tree were enabled.
    tree.SetItemState(first, TVIS_SELECTED, TVIS_SELECTED);
    Repaint();
    EXPECT_EQ(0, LastSelectedFlag(first));
    EXPECT_EQ(0, LastSelectedFlag(second)) << "a disabled tree shows no selection";
}

// The look hears whether a shown selection has the focus (the tree's, or
// the drop target's always) and whether the tree is disabled.
TEST_F(TreeTest, TheLookIsToldTheFocusAndTheDisabledState) {
    Make(TVS_SHOWSELALWAYS);
    tree.SelectItem(second);
    // The cases run in order on one tree and each builds on the state before it. The drop target
    // is set while the parent still has the focus, yet is reported as focused; it is still set
    // when the tree is disabled, and then neither flag remains.
    const struct {
        const char* what;
        std::function<void()> set;
        HTREEITEM item;
        BOOL selected, focused, disabled;
    } cases[] = {
        {"focused tree", [&] { tree.SetFocus(); }, second, TRUE, TRUE, FALSE},
        {"unfocused tree", [&] { parent.SetFocus(); }, second, TRUE, FALSE, FALSE},
        {"drop target", [&] { tree.SelectDropTarget(first); }, first, TRUE, TRUE, FALSE},
        {"disabled tree", [&] { tree.EnableWindow(FALSE); }, first, FALSE, FALSE, TRUE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.set();
        Repaint();
        // Points into the static vector, so it is valid only until the next Repaint clears the
        // queries.
        const CRecordingLook::TreeQuery* last = nullptr;
        for (const auto& q : CRecordingLook::treeQueries)
            if (q.item == c.item) last = &q;
        ASSERT_NE(last, nullptr);
        EXPECT_EQ(last->selected, c.selected);
        EXPECT_EQ(last->focused, c.focused);
        EXPECT_EQ(last->disabled, c.disabled);
    }
}

TEST_F(TreeTest, PrintingAddsTheLooksBorderOnlyInTheLooksStyle) {
    Make();
    ProbeCanvas canvas(200, 200);
    tree.SendMessage(WM_PRINT, (WPARAM)canvas.DC()->GetSafeHdc(), PRF_NONCLIENT | PRF_CLIENT);
    // The count runs on from SetUp, so this also shows that creating the tree asked for no border.
    // The next two prints must leave it at 1: one lacks PRF_NONCLIENT, the other has the style
    // off.
    EXPECT_EQ(1, CRecordingLook::borders);
    tree.SendMessage(WM_PRINT, (WPARAM)canvas.DC()->GetSafeHdc(), PRF_CLIENT);
    EXPECT_EQ(1, CRecordingLook::borders);
    tree.SendMessage(RUZA_ONSETCONTROLVMMODE, FALSE);
    tree.SendMessage(WM_PRINT, (WPARAM)canvas.DC()->GetSafeHdc(), PRF_NONCLIENT | PRF_CLIENT);
    EXPECT_EQ(1, CRecordingLook::borders);
}

// ---------------------------------------------------------------- list and header

// Orders items by their data; one column compares by a sign only.
class CSortingList : public CRuzaListCtrl {
public:
    HFONT cellFont = NULL;
    // The two values are the items' data, not their indexes, so the order does not depend on the
    // cell texts.
    int OnCompareItems(LPARAM a, LPARAM b, int column) override {
        // Column 2 answers with the extremes of int. For data 1 and 3 the result is INT_MIN, which
        // has no positive counterpart in an int, so a descending sort has to go by the sign and
        // cannot simply negate the result.
        if (column == 2) return a < b ? INT_MIN : (a > b ? INT_MAX : 0);
        return (int)(a - b);
    }
    // NULL leaves a cell in the list's own font; only column 0 can get another one.
    HFONT OnGetCellFont(int, int column, DWORD_PTR) override { return column == 0 ? cellFont : NULL; }
    COLORREF OnGetCellBkColor(int row, int column) override {
        return row == 1 && column == 1 ? RGB(0, 150, 0) : CRuzaListCtrl::OnGetCellBkColor(row, column);
    }
    // Lets a test see the font the list keeps while a cell is drawn in another one. It must be
    // NULL again once painting is over.
    HFONT PendingFont() const { return m_hOldFont; }
};

// Starts without the recording look; a test that needs it installs it before switching the list's
// style on.
class ListCtrlTest : public ControlsTest {
protected:
    // The argument replaces the default LVS_REPORT, so a caller that adds a style has to pass
    // LVS_REPORT as well.
    void Make(DWORD view = LVS_REPORT) {
        ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | view, CRect(10, 10, 310, 210), &parent, 6));
        for (int c = 0; c < 3; ++c) list.InsertColumn(c, c == 1 ? L"Right" : L"Col", c == 1 ? LVCFMT_RIGHT : 0, 90);
        // Deliberately in neither ascending nor descending order, so a sort in either direction
        // visibly moves rows. The digit in each text is the item's data: item3, item1, item2.
        const int data[] = {3, 1, 2};
        for (int i = 0; i < 3; ++i) {
            list.InsertItem(i, CString(L"item") + (wchar_t)(L'0' + data[i]));
            list.SetItemText(i, 1, L"x");
            list.SetItemData(i, (DWORD_PTR)data[i]);
        }
        Pump();
        // Forgets what creating and filling the list sent, so later checks see only what the test
        // itself caused.
        parent.notices.clear();
    }
    std::vector<int> Order() {
        std::vector<int> order;
        for (int i = 0; i < list.GetItemCount(); ++i) order.push_back((int)list.GetItemData(i));
        return order;
    }
    // Clicks the middle of the column's header item, away from the dividers at its edges, where a
    // press would start resizing the column.
    void ClickColumn(int column) {
        CRect rect;
        list.GetHeaderCtrl().GetItemRect(column, rect);
        Click(list.GetHeaderCtrl(), rect.CenterPoint());
    }

    CSortingList list;
};

TEST_F(ListCtrlTest, HeaderClicksSortAscendingThenDescendingAndMoveTheArrow) {
    Make();
    ASSERT_NE(nullptr, list.GetHeaderCtrl().GetSafeHwnd()) << "the header is the layer's";
    ClickColumn(0);
    EXPECT_EQ((std::vector<int>{1, 2, 3}), Order());
    EXPECT_EQ(1, list.GetHeaderCtrl().GetColumnState(0));
    ClickColumn(0);
    EXPECT_EQ((std::vector<int>{3, 2, 1}), Order());
    EXPECT_EQ(-1, list.GetHeaderCtrl().GetColumnState(0));
    ClickColumn(1);
    // A newly clicked column starts ascending, although the previous column was left descending.
    EXPECT_EQ((std::vector<int>{1, 2, 3}), Order());
    EXPECT_EQ(0, list.GetHeaderCtrl().GetColumnState(0)) << "one arrow at a time";
    EXPECT_EQ(1, list.GetHeaderCtrl().GetColumnState(1));
    // Other notifications may reach the parent; only an LVN_COLUMNCLICK among them fails the
    // check.
    EXPECT_TRUE(parent.Of(WM_NOTIFY).empty() || [&] {
        for (const Notice& n : parent.Of(WM_NOTIFY))
            if (((NMHDR*)n.lParam)->code == LVN_COLUMNCLICK) return false;
        return true;
    }()) << "the column click stays with the list";
}

TEST_F(ListCtrlTest, DescendingByTheSignOfTheComparisonAlsoAtItsExtremes) {
    Make();
    list.Sort(2, FALSE);
    EXPECT_EQ((std::vector<int>{3, 2, 1}), Order());
    list.Sort(2, TRUE);
    EXPECT_EQ((std::vector<int>{1, 2, 3}), Order());
    EXPECT_EQ(2, list.GetSortColumn());
    EXPECT_TRUE(list.IsAscending());
}

TEST_F(ListCtrlTest, ClearingTheSortTakesTheArrowOffTheScreen) {
    Make();
    CRuzaHeaderCtrl& header = list.GetHeaderCtrl();
    CRect item;
    header.GetItemRect(0, item);
    // Reads the pixels already on the parent's surface instead of asking the header to print
    // itself. A print would draw the current state afresh and hide a missing repaint.
    auto arrowArea = [&]() {
        // What the screen shows of the first column's right end.
        CRect parentRect;
        parent.GetWindowRect(parentRect);
        CRect area = item;
        // A square at the item's right end, as wide as the item is high. An item 90 wide and 20
        // high, for example, gives x from 70 up to 90.
        area.left = area.right - item.Height();
        // Two steps lead from the header's client coordinates to the surface's: first to the
        // screen, then relative to the parent window's top left corner.
        header.ClientToScreen(area);
        area.OffsetRect(-parentRect.left, -parentRect.top);
        CDC surface;
        surface.CreateCompatibleDC(nullptr);
        CBitmap* old = surface.SelectObject(CBitmap::FromHandle(TavGetWindowSurface(parent.GetSafeHwnd())));
        std::vector<COLORREF> pixels;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x) pixels.push_back(surface.GetPixel(x, y));
        // The bitmap is the window's own surface, so it is taken out of the memory DC before that
        // DC goes away.
        surface.SelectObject(old);
        return pixels;
    };
    const auto unsorted = arrowArea();
    list.Sort(0, TRUE);
    ASSERT_NE(unsorted, arrowArea()) << "the arrow shows";
    // A column of -1 means no sorting. No messages are pumped before the pixels are read again, so
    // the header has to repaint within this call.
    header.SetSortColumn(-1);
    EXPECT_EQ(unsorted, arrowArea()) << "and goes at once";
}

TEST_F(ListCtrlTest, CellColoursAndFontsReachEachCellAndTheFontComesBackInEveryView) {
    Make();
    CFont bold;
    bold.CreatePointFont(120, L"Arial");
    list.cellFont = (HFONT)bold.GetSafeHandle();
    list.RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
    Pump();
    EXPECT_EQ(nullptr, list.PendingFont());
    // The cell's own background.
    CRect cell;
    list.GetSubItemRect(1, 1, LVIR_BOUNDS, cell);
    ProbeCanvas canvas(300, 200);
    list.SendMessage(WM_PRINTCLIENT, (WPARAM)canvas.DC()->GetSafeHdc(), PRF_CLIENT);
    // Sampled close to the cell's top left corner. The column is right-aligned, so its short text
    // lies at the other end and only the background is hit.
    EXPECT_EQ(RGB(0, 150, 0), canvas.At(cell.left + 3, cell.top + 1));

    // Outside the report view the item is cell 0, and its font is put back.
    list.ModifyStyle(LVS_TYPEMASK, LVS_LIST);
    list.RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
    Pump();
    EXPECT_EQ(nullptr, list.PendingFont());
    // The list outlives the local font, so it must not keep the handle after the test body ends.
    list.cellFont = NULL;
}

TEST_F(ListCtrlTest, TheLooksStyleReachesTheHeaderAndANullBrushFallsBackToTheListsColour) {
    Make();
    CRuzaVisualManager::SetDefaultManager(RUNTIME_CLASS(CRecordingLook));
    // The list's own colour stays stored while the look's style is on. It shows up again in two
    // ways below: when the look gives no brush, and when the style is switched off.
    list.SetBkColor(RGB(9, 99, 199));
    list.SendMessage(RUZA_ONSETCONTROLVMMODE, TRUE);
    EXPECT_TRUE(list.GetHeaderCtrl().m_bVisualManagerStyle);
    EXPECT_EQ(GetGlobalData().colorWindow, list.GetDefaultBkColor());
    EXPECT_EQ(RGB(7, 8, 9), list.OnGetCellTextColor(0, 0));
    CRecordingLook::nullListBrush = TRUE;
    EXPECT_EQ(RGB(9, 99, 199), list.GetDefaultBkColor());
    // The flag is static and this fixture does not reset it, so leaving it set would carry over
    // into later tests.
    CRecordingLook::nullListBrush = FALSE;
    list.SendMessage(RUZA_ONSETCONTROLVMMODE, FALSE);
    EXPECT_FALSE(list.GetHeaderCtrl().m_bVisualManagerStyle);
    EXPECT_EQ(RGB(9, 99, 199), list.GetDefaultBkColor());
}

// A report row selected while the list has no focus (the list showing its
// selection always): the whole row in the trees' inactive selection, the
// look's in its style; with the focus the list's own highlight.
TEST_F(ListCtrlTest, AnUnfocusedSelectionTakesTheLooksColourOrTheListsOwn) {
    Make(LVS_REPORT | LVS_SHOWSELALWAYS);
    list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    const struct {
        BOOL lookStyle, focused;
    } cases[] = {{FALSE, FALSE}, {TRUE, FALSE}, {FALSE, TRUE}};
    for (const auto& c : cases) {
        // The trace number packs both flags: the cases show as 0, 2 and 1 in the order they run.
        SCOPED_TRACE(c.lookStyle * 2 + c.focused);
        // The recording look stays installed for the last case too, where it has no say because
        // the list's style is off again.
        if (c.lookStyle) CRuzaVisualManager::SetDefaultManager(RUNTIME_CLASS(CRecordingLook));
        list.SendMessage(RUZA_ONSETCONTROLVMMODE, c.lookStyle);
        c.focused ? list.SetFocus() : parent.SetFocus();
        ProbeCanvas canvas(300, 200);
        list.SendMessage(WM_PRINTCLIENT, (WPARAM)canvas.DC()->GetSafeHdc(), PRF_CLIENT);
        CRect first, last;
        list.GetSubItemRect(1, 0, LVIR_BOUNDS, first);
        list.GetSubItemRect(1, 2, LVIR_BOUNDS, last);
        // The two samples come from columns 0 and 2, because CSortingList gives column 1 of this
        // row a background of its own. Column 2 has no text, and in column 0 the point near the
        // right edge lies beyond the short text.
        const COLORREF fill = canvas.At(last.left + 3, last.top + 1);
        EXPECT_EQ(canvas.At(first.right - 3, first.top + 1), fill) << "the whole row";
        if (c.focused) {
            EXPECT_EQ(fill, ::GetSysColor(COLOR_HIGHLIGHT));
        } else if (c.lookStyle) {
            EXPECT_EQ(fill, RGB(200, 0, 0));
        } else {
            // The base look gives no colour: the list's own inactive selection.
            EXPECT_EQ(fill, ::GetSysColor(COLOR_BTNFACE));
        }
    }
    list.SendMessage(RUZA_ONSETCONTROLVMMODE, FALSE);
}

TEST_F(ListCtrlTest, TheHeaderFollowsTheMouseButNotWhileTheButtonIsHeld) {
    Make();
    CRuzaHeaderCtrl& header = list.GetHeaderCtrl();
    CRect item0, item1;
    header.GetItemRect(0, item0);
    header.GetItemRect(1, item1);
    MouseMove(header, item1.CenterPoint());
    EXPECT_EQ(1, header.GetHotItem());
    MouseDown(header, item1.CenterPoint());
    MouseMove(header, item0.CenterPoint());
    EXPECT_EQ(1, header.GetHotItem()) << "held: unchanged";
    MouseUp(header, item0.CenterPoint());
    // One pixel further than the release point, so the header gets a new position with the button
    // up and can take the item under the mouse.
    MouseMove(header, item0.CenterPoint() + CPoint(1, 0));
    EXPECT_EQ(0, header.GetHotItem());
    // The list covers (10, 10) to (310, 210) in the parent, so this point is outside both the list
    // and its header.
    MouseMove(parent, CPoint(350, 280));
    Advance(200);
    EXPECT_EQ(-1, header.GetHotItem());
}

// Paints a free-standing header into a canvas with tagged system colours, so a pixel's colour
// tells which system colour it was drawn with.
class HeaderPaintTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        SysColorTags::Apply();
        ASSERT_TRUE(header.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 210, 30), &parent, 8));
    }
    void TearDown() override {
        // System colours are shared beyond this fixture, so they are put back before the base
        // class tears down.
        SysColorTags::Restore();
        ControlsTest::TearDown();
    }
    void Add(LPCTSTR text, int width, int format) {
        HDITEM item{};
        item.mask = HDI_TEXT | HDI_WIDTH | HDI_FORMAT;
        // HDITEM has no const text pointer, but inserting an item only reads the text.
        item.pszText = const_cast<LPTSTR>(text);
        item.cxy = width;
        item.fmt = format | HDF_STRING;
        header.InsertItem(header.GetItemCount(), &item);
    }
    CRuzaHeaderCtrl header;
};

TEST_F(HeaderPaintTest, AnEmptyHeaderIsOneFrameOverTheWholeWidth) {
    ProbeCanvas canvas(200, 20);
    header.SendMessage(WM_PRINTCLIENT, (WPARAM)canvas.DC()->GetSafeHdc(), PRF_CLIENT);
    // The canvas has the header's size, 200 x 20, so this strip is the last pixel column. It stays
    // untouched if the frame stops short of the right edge.
    EXPECT_FALSE(canvas.UntouchedInside(CRect(199, 0, 200, 20))) << "up to the right edge";
    EXPECT_EQ(canvas.At(0, 0), canvas.At(100, 0)) << "one frame";
    canvas.Clear();
    // Without PRF_CLIENT the same message must paint nothing, which the cleared canvas shows.
    header.SendMessage(WM_PRINTCLIENT, (WPARAM)canvas.DC()->GetSafeHdc(), 0);
    EXPECT_TRUE(canvas.UntouchedInside(CRect(0, 0, 200, 20)));
}

TEST_F(HeaderPaintTest, RightAlignedTextEndsBeforeTheSortArrow) {
    Add(L"WW", 150, HDF_RIGHT);
    header.SetSortColumn(0, TRUE);
    ProbeCanvas canvas(200, 20);
    header.SendMessage(WM_PRINTCLIENT, (WPARAM)canvas.DC()->GetSafeHdc(), PRF_CLIENT);
    CRect item;
    header.GetItemRect(0, item);
    // The arrow is taken to be as wide as the item is high less 5 pixels above and below, and to
    // end 5 pixels before the right edge. With an item 150 wide and 20 high it starts at 150 - 5 -
    // 10 = 135.
    const int arrowLeft = item.right - 5 - (item.Height() - 10);
    const COLORREF text = SysColorTags::Tag(COLOR_BTNTEXT);
    // Becomes the last pixel column left of the arrow that contains the text colour. Without any
    // text it stays -1 and fails the first check below.
    int textRight = -1;
    for (int x = 0; x < arrowLeft; ++x)
        if (canvas.Count(CRect(x, 0, x + 1, 20), text) > 0) textRight = x;
    EXPECT_GT(textRight, 100) << "right-aligned";
    // The scan stops at the arrow, so text running on beneath it would give exactly arrowLeft - 1.
    // Being less than that proves at least one free column; with the arrow at 135 the text ends at
    // 133 or before.
    EXPECT_LT(textRight, arrowLeft - 1);
}

TEST_F(HeaderPaintTest, InADialogTheHeaderTakesTheDialogFont) {
    CFont* regular = &GetGlobalData().fontRegular;
    CClientDC dc(&header);
    CFont* old = header.SelectFont(&dc);
    EXPECT_EQ(regular->GetSafeHandle(), ::GetCurrentObject(dc.GetSafeHdc(), OBJ_FONT));
    // SelectFont hands back the font that was selected before. It is restored here so that the
    // second call again starts from the DC's original font.
    dc.SelectObject(old);
    header.m_bIsDlgControl = TRUE;
    old = header.SelectFont(&dc);
    EXPECT_EQ(::GetStockObject(DEFAULT_GUI_FONT), ::GetCurrentObject(dc.GetSafeHdc(), OBJ_FONT));
    dc.SelectObject(old);
}

TEST_F(HeaderPaintTest, PaintingKeepsTheCallersDCState) {
    // Two alignments and a descending arrow on the second item take the painting through more than
    // one way of drawing before the DC's state is compared.
    Add(L"One", 80, HDF_CENTER);
    Add(L"Two", 80, HDF_RIGHT);
    header.SetSortColumn(1, FALSE);
    vmtest::ExpectEveryOperationKeepsDCState({
        {"header", [&](CDC* dc) { header.DoPaint(dc); }},
    });
}

}  // namespace
