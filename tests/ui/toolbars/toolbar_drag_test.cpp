// Buttons dragged through the platform's drag-and-drop loop: between bars
// (move, Ctrl copy), off every bar, cancelled with Escape, dropped on their
// own place (regrouping), within one bar, with Alt outside customize mode;
// data the bars refuse; bars and buttons that go during the drag; the drop
// index and its marker; the stretch of a button's right edge.
#include "CustomizeTestSupport.h"

#include "afx/afxole.h"
#include "ui/toolbars/RuzaToolbarButton.h"

#include <memory>
#include <utility>
#include "ui/toolbars/RuzaPopupMenu.h"
#include "ui/toolbars/RuzaPopupMenuBar.h"
#include "ui/toolbars/RuzaToolbarComboBoxButton.h"
#include "ui/toolbars/RuzaToolbarDropSource.h"
#include "ui/toolbars/RuzaToolbarMenuButton.h"
#include "user/display.h"
#include "user/menu.h"

using tbtest::CCustomizeModeScope;
using tbtest::TwoBarsTest;

namespace {

class ToolbarDrag : public TwoBarsTest {
protected:
    void SetUp() override {
        TwoBarsTest::SetUp();
        AddButtons(bar, {40001, 40002, 40003});
        AddButtons(other, {50001, 50002});
    }
    // A point on the left or right part of a button of a bar, in screen
    // coordinates.
    static CPoint LeftPart(const CRuzaToolBar& target, int index) {
        const CRect& r = target.GetButton(index)->m_rect;
        return Screen(target, CPoint(r.left + 2, r.CenterPoint().y));
    }
    static CPoint RightPart(const CRuzaToolBar& target, int index) {
        const CRect& r = target.GetButton(index)->m_rect;
        return Screen(target, CPoint(r.right - 2, r.CenterPoint().y));
    }
    CPoint EmptyParent() const { return Screen(parent, CPoint(200, 250)); }
    // A drop target below the two bars, holding button 60001.
    BOOL MakeTarget(tbtest::CProbeToolBar& target, UINT id) {
        if (!target.Create(&parent, WS_CHILD | WS_VISIBLE | CBRS_TOP, id)) return FALSE;
        ::MoveWindow(target.GetSafeHwnd(), 10, 110, 300, 40, TRUE);
        AddButtons(target, {60001});
        return TRUE;
    }
    // A menu of the items 45011 "First" and 45012 "Second".
    static HMENU TwoItemMenu() {
        HMENU items = ::CreatePopupMenu();
        ::AppendMenu(items, MF_STRING, 45011, _T("First"));
        ::AppendMenu(items, MF_STRING, 45012, _T("Second"));
        return items;
    }
};

}  // namespace

TEST_F(ToolbarDrag, MovesBetweenBarsAndCopiesWithCtrl) {
    CCustomizeModeScope customize;
    Drag(bar, CentreOf(bar, 1), {RightPart(other, 0)});
    EXPECT_EQ(Ids(bar), (std::vector<UINT>{40001, 40003}));
    EXPECT_EQ(Ids(other), (std::vector<UINT>{50001, 40002, 50002}));

    Drag(bar, CentreOf(bar, 0), {LeftPart(other, 0)}, [] { TavKeyInput(VK_CONTROL, TRUE); });
    TavKeyInput(VK_CONTROL, FALSE);
    ctltest::Pump();
    EXPECT_EQ(Ids(bar), (std::vector<UINT>{40001, 40003})) << "a copy leaves the source as it was";
    EXPECT_EQ(Ids(other), (std::vector<UINT>{40001, 50001, 40002, 50002}));
    EXPECT_EQ(other.GetDropMarkerIndex(), -1) << "the marker goes with the drop";
    EXPECT_TRUE(other.GetDropMarkerRect().IsRectEmpty());
}

TEST_F(ToolbarDrag, OffEveryBarRemovesTheButtonUnlessEscapeWasPressed) {
    CCustomizeModeScope customize;
    Drag(bar, CentreOf(bar, 2), {EmptyParent()}, [] { QueueKey(VK_ESCAPE); });
    EXPECT_EQ(Ids(bar), (std::vector<UINT>{40001, 40002, 40003})) << "Escape keeps it";
    EXPECT_TRUE(CRuzaToolbarDropSource::GetInstance().IsEscapePressed());

    Drag(bar, CentreOf(bar, 2), {EmptyParent()});
    EXPECT_EQ(Ids(bar), (std::vector<UINT>{40001, 40002}));
    EXPECT_EQ(Ids(other), (std::vector<UINT>{50001, 50002}));
}

TEST_F(ToolbarDrag, ReleasedWithoutLeavingTheButtonItStaysAndTurnsHot) {
    CCustomizeModeScope customize;
    const CPoint start = Screen(bar, CentreOf(bar, 1));
    QueuePress(start);
    QueueRelease(start + CSize(1, 1));
    ctltest::Pump();
    EXPECT_EQ(Ids(bar), (std::vector<UINT>{40001, 40002, 40003}));
    EXPECT_EQ(bar.GetHotIndex(), 1);
    EXPECT_EQ(bar.GetSelectedIndex(), 1) << "the press selects it";
    EXPECT_TRUE(Commands().empty()) << "customize mode runs no command";
}

TEST_F(ToolbarDrag, MovesWithinOneBar) {
    CCustomizeModeScope customize;
    // Button 0 to insertion index 3 (after the last): index 2 after removal.
    Drag(bar, CentreOf(bar, 0), {RightPart(bar, 2)});
    EXPECT_EQ(Ids(bar), (std::vector<UINT>{40002, 40003, 40001}));
    EXPECT_EQ(bar.DragButton(), nullptr);
    // Ctrl copies button 0 to index 2 and keeps the first.
    Drag(bar, CentreOf(bar, 0), {LeftPart(bar, 2)}, [] { TavKeyInput(VK_CONTROL, TRUE); });
    TavKeyInput(VK_CONTROL, FALSE);
    ctltest::Pump();
    EXPECT_EQ(Ids(bar), (std::vector<UINT>{40002, 40003, 40002, 40001}));
}

TEST_F(ToolbarDrag, SelfDropsRegroupFromSixPixels) {
    CCustomizeModeScope customize;
    AddButtons(bar, {0, 40004});  // 40001 40002 40003 | 40004
    struct Case {
        const char* name;
        int button;  // the dragged button
        int pressFromRight;  // the press, this far left of its right edge
        int dx;              // the drop, this far right of the press
        std::vector<UINT> ids;
    };
    const Case cases[] = {
        {"5 pixels on changes nothing", 1, 3, 5, {40001, 40002, 40003, 0, 40004}},
        {"6 pixels on starts a group", 1, 3, 6, {40001, 0, 40002, 40003, 0, 40004}},
    };
    for (const Case& c : cases) {
        const CRect r = bar.GetButton(c.button)->m_rect;
        const CPoint press(r.right - c.pressFromRight, r.CenterPoint().y);
        Drag(bar, press, {Screen(bar, press + CSize(c.dx, 0))});
        EXPECT_EQ(Ids(bar), c.ids) << c.name;
    }
    // Back by 6 pixels from the group's first button into the separator
    // before it: the group ends.
    const int first = 2;  // 40002 after its separator
    const CRect r = bar.GetButton(first)->m_rect;
    const CPoint press(r.left + 3, r.CenterPoint().y);
    Drag(bar, press, {Screen(bar, press - CSize(6, 0))});
    EXPECT_EQ(Ids(bar), (std::vector<UINT>{40001, 40002, 40003, 0, 40004}));
}

TEST_F(ToolbarDrag, OutsideCustomizeModeNothingIsDraggedOrTaken) {
    const CPoint start = Screen(bar, CentreOf(bar, 1));
    QueuePress(start);
    QueueMove(start + CSize(0, 30));
    QueueRelease(RightPart(other, 0));
    ctltest::Pump();
    EXPECT_EQ(Ids(bar), (std::vector<UINT>{40001, 40002, 40003}));
    EXPECT_EQ(Ids(other), (std::vector<UINT>{50001, 50002}));
}

// In customize mode a locked bar, or one that takes no drops, presses and
// releases its buttons as outside it: the command goes out and neither the
// pressed look nor the capture stays behind.
TEST_F(ToolbarDrag, BarsThatTakeNoDropsClickTheirButtonsInCustomizeMode) {
    CCustomizeModeScope customize;
    other.DisableDrops(TRUE);
    bar.SetLockedFlag(TRUE);
    for (CRuzaToolBar* target : {static_cast<CRuzaToolBar*>(&bar), static_cast<CRuzaToolBar*>(&other)}) {
        owner.notices.clear();
        ctltest::MouseDown(*target, CentreOf(*target, 0));
        ctltest::MouseUp(*target, CentreOf(*target, 0));
        EXPECT_EQ(Commands(), (std::vector<WPARAM>{target->GetItemID(0)}));
        EXPECT_EQ(target->GetButtonStyle(0) & CRuzaToolbarButton::kStylePressed, 0u);
        EXPECT_NE(::GetCapture(), target->GetSafeHwnd());
    }
    bar.SetLockedFlag(FALSE);
    other.DisableDrops(FALSE);
}

TEST_F(ToolbarDrag, AltDragMovesOutsideCustomizeModeOnlyWhenAllowed) {
    auto altDrag = [&](int index, CPoint to) {
        TavKeyInput(VK_MENU, TRUE);
        Drag(bar, CentreOf(bar, index), {to});
        TavKeyInput(VK_MENU, FALSE);
        ctltest::Pump();
    };
    altDrag(0, RightPart(other, 1));
    EXPECT_EQ(Ids(other), (std::vector<UINT>{50001, 50002})) << "Alt customization is off by default";

    CRuzaToolBar::SetAltCustomization(TRUE);
    altDrag(0, RightPart(other, 1));
    EXPECT_EQ(Ids(bar), (std::vector<UINT>{40002, 40003}));
    EXPECT_EQ(Ids(other), (std::vector<UINT>{50001, 50002, 40001}));
    EXPECT_FALSE(CRuzaToolBar::IsCustomizeMode()) << "the Alt-drag ends with the press";
    EXPECT_FALSE(CRuzaToolBar::IsAltDragging());
    EXPECT_EQ(CRuzaToolBar::GetSelectedToolBar(), nullptr);
    EXPECT_TRUE(Commands().empty());
}

// On a locked bar, or one that takes no drops, an Alt-press starts the
// Alt-drag (the button becomes the selection) and runs the plain press: the
// command goes out and the Alt-drag ends with the press.
TEST_F(ToolbarDrag, AltPressOnABarThatTakesNoDragIsAPlainPress) {
    CRuzaToolBar::SetAltCustomization(TRUE);
    bar.DisableDrops(TRUE);
    TavKeyInput(VK_MENU, TRUE);
    const CPoint at = Screen(bar, CentreOf(bar, 1));
    QueuePress(at);
    QueueRelease(at);
    ctltest::Pump();
    TavKeyInput(VK_MENU, FALSE);
    ctltest::Pump();
    EXPECT_EQ(Ids(bar), (std::vector<UINT>{40001, 40002, 40003}));
    EXPECT_EQ(Commands(), (std::vector<WPARAM>{40002}));
    EXPECT_EQ(bar.GetSelectedIndex(), 1) << "the Alt-drag selected it";
    EXPECT_FALSE(CRuzaToolBar::IsAltDragging());
    EXPECT_FALSE(CRuzaToolBar::IsCustomizeMode());
    EXPECT_EQ(CRuzaToolBar::GetSelectedToolBar(), nullptr);
}

namespace {
// Notes the Alt-drag state while the bar presses it.
class CAltSeeingButton : public CRuzaToolbarButton {
public:
    explicit CAltSeeingButton(UINT id) : CRuzaToolbarButton(id, -1, _T("A"), FALSE, TRUE) {}
    BOOL OnClick(CWnd*, BOOL) override {
        altDragging = CRuzaToolBar::IsAltDragging();
        selectedBar = CRuzaToolBar::GetSelectedToolBar();
        return FALSE;
    }
    BOOL altDragging = FALSE;
    CRuzaToolBar* selectedBar = nullptr;
};
}  // namespace

// With Alt on a locked bar, or one that takes no drops, the Alt-drag starts
// and the plain press runs inside it; it ends with the press.
TEST_F(ToolbarDrag, AltOnABarThatTakesNoDropsPressesInsideTheAltDrag) {
    CRuzaToolBar::SetAltCustomization(TRUE);
    bar.SetLockedFlag(TRUE);
    other.DisableDrops(TRUE);
    for (tbtest::CProbeToolBar* target : {&bar, &other}) {
        auto* seeing = static_cast<CAltSeeingButton*>(target->AddButton(new CAltSeeingButton(41000)));
        target->AdjustLocations();
        const int index = target->ButtonToIndex(seeing);
        owner.notices.clear();
        TavKeyInput(VK_MENU, TRUE);
        ctltest::MouseDown(*target, CentreOf(*target, index));
        EXPECT_TRUE(seeing->altDragging);
        EXPECT_EQ(seeing->selectedBar, target);
        EXPECT_FALSE(CRuzaToolBar::IsAltDragging()) << "ended with the press";
        EXPECT_EQ(CRuzaToolBar::GetSelectedToolBar(), nullptr);
        ctltest::MouseUp(*target, CentreOf(*target, index));
        TavKeyInput(VK_MENU, FALSE);
        ctltest::Pump();
        EXPECT_EQ(Commands(), (std::vector<WPARAM>{41000}));
        EXPECT_FALSE(CRuzaToolBar::IsCustomizeMode());
    }
    bar.SetLockedFlag(FALSE);
    other.DisableDrops(FALSE);
}

// ---------------------------------------------------------------- faults mended

namespace {
// A button whose drag data cannot be made.
class CNoDataButton : public CRuzaToolbarButton {
public:
    explicit CNoDataButton(UINT id) : CRuzaToolbarButton(id, -1, _T("N"), FALSE, TRUE) {}
    BOOL PrepareDrag(COleDataSource&) override { return FALSE; }
};

// A bar whose drag handlers run a test's hook first.
class CHookedBar : public tbtest::CProbeToolBar {
public:
    std::function<void()> onDragOver, onDrop;
    DROPEFFECT OnDragOver(COleDataObject* data, DWORD keys, CPoint point) override {
        if (onDragOver) std::exchange(onDragOver, nullptr)();
        return CProbeToolBar::OnDragOver(data, keys, point);
    }
    BOOL OnDrop(COleDataObject* data, DROPEFFECT effect, CPoint point) override {
        const BOOL dropped = CProbeToolBar::OnDrop(data, effect, point);
        if (onDrop) std::exchange(onDrop, nullptr)();
        return dropped;
    }
    // Takes the first button off the list the way a bar kind that keeps
    // its own list might, without the bar's removal bookkeeping.
    CRuzaToolbarButton* TakeFirstOffList() { return static_cast<CRuzaToolbarButton*>(m_Buttons.RemoveHead()); }
};
}  // namespace

TEST_F(ToolbarDrag, AButtonWithoutDragDataIsNeverDraggedAway) {
    CCustomizeModeScope customize;
    bar.AddButton(new CNoDataButton(40009));
    bar.AdjustLocations();
    Drag(bar, CentreOf(bar, 3), {EmptyParent()});
    EXPECT_EQ(Ids(bar), (std::vector<UINT>{40001, 40002, 40003, 40009}));
}

TEST_F(ToolbarDrag, ASourceBarDestroyedByTheDropIsLeftAlone) {
    CCustomizeModeScope customize;
    CHookedBar target;
    ASSERT_TRUE(MakeTarget(target, 0x1236));
    target.onDrop = [&] { bar.DestroyWindow(); };
    Drag(bar, CentreOf(bar, 1), {RightPart(target, 0)});
    EXPECT_EQ(bar.GetSafeHwnd(), nullptr);
    EXPECT_EQ(Ids(target), (std::vector<UINT>{60001, 40002}));
    EXPECT_EQ(Ids(bar), (std::vector<UINT>{40001, 40002, 40003})) << "the press stopped at once";
    target.DestroyWindow();
}

// The source bar's object is deleted with its window by the drop: nothing
// of it may be read afterwards (the sanitizer run sees any read).
TEST_F(ToolbarDrag, ASourceBarDeletedByTheDropIsNeverReadAgain) {
    CHookedBar target;
    ASSERT_TRUE(MakeTarget(target, 0x1238));
    auto* source = new tbtest::CProbeToolBar;
    ASSERT_TRUE(source->Create(&parent, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0x1239));
    ::MoveWindow(source->GetSafeHwnd(), 10, 160, 300, 40, TRUE);
    AddButtons(*source, {45001, 45002});
    const HWND sourceHwnd = source->GetSafeHwnd();
    CCustomizeModeScope customize;  // after the bars are made: they all switch
    target.onDrop = [&] {
        delete source;
        source = nullptr;
    };
    Drag(*source, CentreOf(*source, 1), {RightPart(target, 0)});
    EXPECT_EQ(source, nullptr);
    EXPECT_FALSE(::IsWindow(sourceHwnd));
    EXPECT_EQ(Ids(target), (std::vector<UINT>{60001, 45002}));
    target.DestroyWindow();
}

// A popup menu closed while one of its items is dragged goes with its bar:
// the drag ends without reading either (the sanitizer run sees any read),
// and the item still arrives where it was dropped.
TEST_F(ToolbarDrag, APopupMenuClosedDuringTheDragOfItsItemIsLeftAlone) {
    CHookedBar target;
    ASSERT_TRUE(MakeTarget(target, 0x123A));
    HMENU items = TwoItemMenu();
    auto* popup = new CRuzaPopupMenu;  // deletes itself with its window
    const CPoint at = Screen(parent, CPoint(320, 20));
    ASSERT_TRUE(popup->Create(&parent, at.x, at.y, items));
    ctltest::Pump();
    const HWND popupHwnd = popup->GetSafeHwnd();
    CRuzaPopupMenuBar* itemBar = popup->GetMenuBar();
    ASSERT_NE(itemBar, nullptr);
    ASSERT_EQ(itemBar->GetCount(), 2);
    CCustomizeModeScope customize;
    ASSERT_TRUE(::IsWindow(popupHwnd)) << "the switch leaves the menu open";
    target.onDragOver = [&] { ::DestroyWindow(popupHwnd); };
    const CPoint from = itemBar->GetButton(0)->m_rect.CenterPoint();
    Drag(*itemBar, from, {RightPart(target, 0) - CSize(0, 1), RightPart(target, 0)});
    EXPECT_FALSE(::IsWindow(popupHwnd));
    EXPECT_EQ(Ids(target), (std::vector<UINT>{60001, 45011}));
    target.DestroyWindow();
    ::DestroyMenu(items);
}

// A sub-menu that closes while one of its items is dragged elsewhere (the
// drop target opens another menu) gives its button the items without the
// dragged one: the item ends up in one menu only.
TEST_F(ToolbarDrag, AnItemDraggedOutOfAClosingSubMenuLeavesItsButton) {
    CHookedBar target;
    ASSERT_TRUE(MakeTarget(target, 0x123B));
    HMENU items = TwoItemMenu();
    auto* menuButton = new CRuzaToolbarMenuButton(0, items, -1, _T("&Menu"));
    ::DestroyMenu(items);
    menuButton->m_bText = TRUE;
    ASSERT_GE(bar.InsertButtonObject(menuButton, -1), 0);
    bar.AdjustLocations();
    CCustomizeModeScope customize;  // the menu is edited
    ASSERT_TRUE(menuButton->OnClick(&bar, FALSE));
    ctltest::Pump();
    CRuzaPopupMenu* popup = menuButton->GetPopupMenu();
    ASSERT_NE(popup, nullptr);
    const HWND popupHwnd = popup->GetSafeHwnd();
    CRuzaPopupMenuBar* itemBar = popup->GetMenuBar();
    ASSERT_EQ(itemBar->GetCount(), 2);
    target.onDragOver = [&] { ::DestroyWindow(popupHwnd); };
    const CPoint from = itemBar->GetButton(0)->m_rect.CenterPoint();
    Drag(*itemBar, from, {RightPart(target, 0) - CSize(0, 1), RightPart(target, 0)});
    EXPECT_FALSE(::IsWindow(popupHwnd));
    EXPECT_EQ(Ids(target), (std::vector<UINT>{60001, 45011}));
    std::vector<UINT> kept;
    for (POSITION pos = menuButton->GetCommands().GetHeadPosition(); pos != NULL;)
        kept.push_back(static_cast<CRuzaToolbarButton*>(menuButton->GetCommands().GetNext(pos))->m_nID);
    EXPECT_EQ(kept, (std::vector<UINT>{45012}));
    target.DestroyWindow();
}

TEST_F(ToolbarDrag, AMovedButtonTakenOffItsBarDuringTheDragArrivesAsACopy) {
    CCustomizeModeScope customize;
    CHookedBar source;
    ASSERT_TRUE(source.Create(&parent, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0x1237));
    ::MoveWindow(source.GetSafeHwnd(), 10, 110, 300, 40, TRUE);
    AddButtons(source, {60001, 60002, 60003});
    // The dragged button leaves the list while the drag passes over its
    // own bar; the drop then points at index 0, which is no self-drop.
    std::unique_ptr<CRuzaToolbarButton> taken;
    source.onDragOver = [&] { taken.reset(source.TakeFirstOffList()); };
    Drag(source, CentreOf(source, 0), {LeftPart(source, 0)});
    ASSERT_TRUE(taken != nullptr);
    EXPECT_EQ(Ids(source), (std::vector<UINT>{60001, 60002, 60003})) << "the dragged button arrives as a copy";
    source.DestroyWindow();
}

// ---------------------------------------------------------------- data the bars refuse

TEST_F(ToolbarDrag, ForeignOrBrokenDataIsRefused) {
    CCustomizeModeScope customize;
    const CLIPFORMAT buttonFormat = CRuzaToolbarButton::GetClipboardFormat();
    const CLIPFORMAT foreign = (CLIPFORMAT)::RegisterClipboardFormat(_T("Some Other Format"));
    std::vector<BYTE> huge(1 << 20, 0x7F);
    struct Case {
        const char* name;
        CLIPFORMAT format;
        std::vector<BYTE> bytes;
    } cases[] = {
        {"foreign format", foreign, {1, 2, 3, 4}},
        {"empty button data", buttonFormat, {}},
        {"truncated button data", buttonFormat, {0xFF, 0xFF}},
        {"dense garbage", buttonFormat, huge},
    };
    for (const Case& c : cases) {
        COleDataSource source;
        HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, std::max<size_t>(c.bytes.size(), 1));
        if (!c.bytes.empty()) {
            memcpy(::GlobalLock(block), c.bytes.data(), c.bytes.size());
            ::GlobalUnlock(block);
        }
        source.CacheGlobalData(c.format, block);
        // The parent window starts the drag, as a foreign program would.
        const CPoint start = Screen(parent, CPoint(200, 250));
        QueuePress(start);
        ctltest::Pump();  // takes the press
        QueueMove(start + CSize(0, 20));
        QueueMove(RightPart(other, 0));
        QueueRelease(RightPart(other, 0));
        const CRect startRect(CPoint(200, 250) - CSize(2, 2), CSize(5, 5));
        const DROPEFFECT effect = source.DoDragDrop(DROPEFFECT_COPY | DROPEFFECT_MOVE, &startRect);
        EXPECT_EQ(effect, (DROPEFFECT)DROPEFFECT_NONE) << c.name;
        EXPECT_EQ(Ids(other), (std::vector<UINT>{50001, 50002})) << c.name;
        EXPECT_EQ(other.GetDropMarkerIndex(), -1) << c.name;
    }
}

// ---------------------------------------------------------------- the drop index

TEST_F(ToolbarDrag, DropIndexAndMarkerFollowThePoint) {
    CRect client;
    bar.GetClientRect(&client);
    const CRect b0 = bar.GetButton(0)->m_rect, b1 = bar.GetButton(1)->m_rect, b2 = bar.GetButton(2)->m_rect;
    const int y = b0.CenterPoint().y;
    struct Case {
        const char* name;
        CPoint point;
        int index;
        int markerLeft;
    } cases[] = {
        {"left of the first button", CPoint(b0.left - 1, y), 0, std::max<int>(client.left, b0.left - 3)},
        {"left part of a button", CPoint(b1.left + 2, y), 1, b1.left - 3},
        {"right part of a button", CPoint(b1.right - 2, y), 2, b1.right - 3},
        {"right of the last button", CPoint(b2.right + 40, y), 3, b2.right - 3},
        {"above the bar counts as its first row", CPoint(b1.left + 2, -20), 1, b1.left - 3},
    };
    for (const Case& c : cases) {
        CRect marker;
        EXPECT_EQ(bar.FindDropIndex(c.point, marker), c.index) << c.name;
        EXPECT_EQ(marker.left, c.markerLeft) << c.name;
        EXPECT_EQ(marker.Width(), 6) << c.name;
        EXPECT_TRUE(client.left <= marker.left && marker.right <= client.right) << c.name;
    }
}

TEST_F(ToolbarDrag, DropIndexKeepsTheMarkerInsideAndBeforeTheCustomizeButton) {
    // A bar filled to its right edge: the marker after the last button is
    // the client area's last 6 pixels.
    CRect client;
    other.GetClientRect(&client);
    other.GetButton(1)->m_rect.right = client.right;
    CRect marker;
    EXPECT_EQ(other.FindDropIndex(CPoint(client.right - 1, other.GetButton(1)->m_rect.CenterPoint().y), marker), 2);
    EXPECT_EQ(marker, CRect(client.right - 6, marker.top, client.right, marker.bottom));

    bar.EnableCustomizeButton(TRUE, 77, _T("more"));
    bar.AdjustLocations();
    const CRect last = bar.GetButton(2)->m_rect;
    EXPECT_EQ(bar.FindDropIndex(CPoint(last.right - 1, last.CenterPoint().y), marker), 3)
        << "a drop after the customize button lands before it";
    EXPECT_EQ(bar.GetCount(), 4);

    CRuzaToolBar empty;
    ASSERT_TRUE(empty.Create(&parent, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0x1238));
    ::MoveWindow(empty.GetSafeHwnd(), 10, 110, 100, 30, TRUE);
    EXPECT_EQ(empty.FindDropIndex(CPoint(50, 10), marker), 0) << "an empty bar takes a drop at 0";
    EXPECT_EQ(marker.Width(), 6);
    empty.DestroyWindow();
}

TEST_F(ToolbarDrag, TwoRowBarDropsAfterTheFirstRowsLastButton) {
    // Row 1: buttons 0 and 1; row 2: button 2 (placed by hand).
    const int h = bar.GetButton(0)->m_rect.Height();
    bar.GetButton(2)->m_rect = CRect(0, h, 30, 2 * h);
    CRect marker;
    const CRect b1 = bar.GetButton(1)->m_rect;
    EXPECT_EQ(bar.FindDropIndex(CPoint(b1.right + 50, b1.CenterPoint().y), marker), 2);
    EXPECT_EQ(marker.left, b1.right - 3);
    EXPECT_EQ(bar.FindDropIndex(CPoint(40, h + h / 2), marker), 3) << "right of the second row's last button";
}

// ---------------------------------------------------------------- the stretch

namespace {
class CStretchButton : public CRuzaToolbarButton {
public:
    explicit CStretchButton(UINT id) : CRuzaToolbarButton(id, -1, _T("Wide"), FALSE, TRUE) {}
    BOOL CanBeStretched() const override { return TRUE; }
    void OnSize(int size) override { sizes.push_back(size); }
    std::vector<int> sizes;
};
}  // namespace

TEST_F(ToolbarDrag, StretchingTheRightEdgeResizesOnlyForALargeEnoughMove) {
    CCustomizeModeScope customize;
    auto* wide = static_cast<CStretchButton*>(bar.AddButton(new CStretchButton(40010)));
    bar.AdjustLocations();
    const CRect r = wide->m_rect;
    const CPoint edge(r.right - 2, r.CenterPoint().y);
    ctltest::MouseDown(bar, edge);
    EXPECT_TRUE(bar.IsStretching());
    EXPECT_EQ(::GetCapture(), bar.GetSafeHwnd());
    ctltest::MouseMove(bar, CPoint(r.right + 20, edge.y));
    ctltest::MouseUp(bar, CPoint(r.right + 20, edge.y));
    EXPECT_EQ(wide->sizes, (std::vector<int>{r.right + 20 - r.left}));
    EXPECT_FALSE(bar.IsStretching());
    EXPECT_NE(::GetCapture(), bar.GetSafeHwnd());
    EXPECT_EQ(Ids(bar), (std::vector<UINT>{40001, 40002, 40003, 40010})) << "a stretch drags nothing";

    // Ending within 6 pixels of the old edge, or 4 of the left, keeps the width.
    for (int x : {r.right + 6, r.left + 4}) {
        ctltest::MouseDown(bar, CPoint(wide->m_rect.right - 2, edge.y));
        ctltest::MouseUp(bar, CPoint(x, edge.y));
    }
    EXPECT_EQ(wide->sizes.size(), 1u);
}

namespace {
// The pixels of a bar's client area as its top-level window last drew them.
struct CBarPixels {
    int cx = 0, cy = 0;
    std::vector<COLORREF> px;
    COLORREF At(int x, int y) const { return px[y * cx + x]; }
};

CBarPixels ReadBarPixels(const CWnd& bar) {
    CBarPixels s;
    CRect client;
    bar.GetClientRect(&client);
    s.cx = client.Width();
    s.cy = client.Height();
    CWnd* top = bar.GetTopLevelParent();
    CPoint origin(0, 0);
    ::ClientToScreen(bar.GetSafeHwnd(), &origin);
    CRect topRect;
    top->GetWindowRect(&topRect);
    origin -= topRect.TopLeft();
    CDC surface;
    surface.CreateCompatibleDC(nullptr);
    CBitmap* old = surface.SelectObject(CBitmap::FromHandle(TavGetWindowSurface(top->GetSafeHwnd())));
    for (int y = 0; y < s.cy; ++y)
        for (int x = 0; x < s.cx; ++x) s.px.push_back(surface.GetPixel(origin.x + x, origin.y + y));
    surface.SelectObject(old);
    return s;
}

bool InDragFrame(const CRect& r, CPoint p) {
    CRect inner = r;
    inner.DeflateRect(2, 2);
    return r.PtInRect(p) && !inner.PtInRect(p);
}

// `after` is `before` with the halftone band of DrawDragRect(a, 2 x 2, b,
// 2 x 2) inverted: the pixels of one 2-pixel frame and not the other, every
// other one of them (a checkerboard); nothing else changed.
void ExpectDragBand(const CBarPixels& before, const CBarPixels& after, const CRect& a, const CRect& b,
                    const char* what) {
    int changedOutside = 0, notInverted = 0, inverted = 0, conflicts = 0;
    int parityInverts[2] = {-1, -1};
    for (int y = 0; y < before.cy; ++y)
        for (int x = 0; x < before.cx; ++x) {
            const COLORREF was = before.At(x, y), now = after.At(x, y);
            if (InDragFrame(a, CPoint(x, y)) == InDragFrame(b, CPoint(x, y))) {
                changedOutside += was != now;
                continue;
            }
            const int inv = now == (~was & 0xFFFFFF) && now != was ? 1 : 0;
            if (!inv && now != was) ++notInverted;
            inverted += inv;
            int& seen = parityInverts[(x + y) & 1];
            if (seen == -1)
                seen = inv;
            else if (seen != inv)
                ++conflicts;
        }
    EXPECT_EQ(changedOutside, 0) << what << ": outside the band";
    EXPECT_EQ(notInverted, 0) << what << ": band pixels that are neither kept nor inverted";
    EXPECT_GT(inverted, 0) << what;
    EXPECT_EQ(conflicts, 0) << what << ": not a checkerboard";
    EXPECT_NE(parityInverts[0], parityInverts[1]) << what << ": every other pixel";
}
}  // namespace

// A combo box's band starts 2 pixels around its box; each move inverts the
// difference between the last band and the new one; the release repaints.
TEST_F(ToolbarDrag, AStretchDrawsItsBandWithTheSizeCursor) {
    CCustomizeModeScope customize;
    CRuzaToolbarButton* combo = bar.AddButton(new CRuzaToolbarComboBoxButton(40020, -1, CBS_DROPDOWNLIST, 100));
    bar.AdjustLocations();
    ctltest::Pump();
    ASSERT_NE(combo->GetHwnd(), (HWND)NULL);
    const CRect r = combo->m_rect;
    const int y = r.CenterPoint().y;
    ctltest::MouseDown(bar, CPoint(r.right - 6, y));
    ASSERT_TRUE(bar.IsStretching());
    const CRect start(r.left - 2, r.top - 2, r.right + 2, r.bottom + 2);
    EXPECT_EQ(bar.StretchRect(), start);
    ASSERT_NE(GetGlobalData().cursorSplitHorz, (HCURSOR)NULL);
    EXPECT_EQ(::GetCursor(), GetGlobalData().cursorSplitHorz);
    const CBarPixels pressed = ReadBarPixels(bar);

    ::SetCursor(::LoadCursor(NULL, IDC_ARROW));
    CRect band1 = start;
    band1.right = r.right + 20;
    ctltest::MouseMove(bar, CPoint(band1.right, y));
    EXPECT_EQ(bar.StretchRect(), band1);
    EXPECT_EQ(::GetCursor(), GetGlobalData().cursorSplitHorz) << "on every move";
    const CBarPixels moved1 = ReadBarPixels(bar);
    ExpectDragBand(pressed, moved1, band1, start, "first move");

    CRect band2 = start;
    band2.right = r.right + 45;
    ctltest::MouseMove(bar, CPoint(band2.right, y));
    const CBarPixels moved2 = ReadBarPixels(bar);
    ExpectDragBand(moved1, moved2, band2, band1, "second move");
    ExpectDragBand(pressed, moved2, band2, start, "the first band erased");

    ctltest::MouseMove(bar, CPoint(r.left + 4, y));
    EXPECT_EQ(bar.StretchRect(), band2) << "not beyond the left edge";
    EXPECT_TRUE(ReadBarPixels(bar).px == moved2.px);

    ctltest::MouseUp(bar, CPoint(band2.right, y));
    EXPECT_EQ(combo->m_rect.Width(), band2.right - r.left);
    EXPECT_TRUE(bar.StretchRect().IsRectEmpty());
    const CBarPixels released = ReadBarPixels(bar);
    bar.RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_FRAME | RDW_ALLCHILDREN);
    ctltest::Pump();
    EXPECT_TRUE(ReadBarPixels(bar).px == released.px) << "no band left after the release";

    // Still selected: its right edge shows the same cursor under the pointer.
    ::SetCursor(::LoadCursor(NULL, IDC_ARROW));
    ctltest::MouseMove(bar, CPoint(combo->m_rect.right - 3, y));
    EXPECT_EQ(::GetCursor(), GetGlobalData().cursorSplitHorz) << "over the selected button's edge";
}

// The window that held the capture before the stretch gets it back, at the
// release and when WM_CANCELMODE abandons the stretch (width unchanged).
TEST_F(ToolbarDrag, CancelModeAbandonsAStretchAndTheCaptureGoesBack) {
    CCustomizeModeScope customize;
    auto* wide = static_cast<CStretchButton*>(bar.AddButton(new CStretchButton(40010)));
    bar.AdjustLocations();
    ctltest::Pump();
    const CRect r = wide->m_rect;
    const int y = r.CenterPoint().y;
    for (BOOL cancel : {FALSE, TRUE}) {
        ::SetCapture(parent.GetSafeHwnd());
        bar.SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(r.right - 2, y));
        ASSERT_TRUE(bar.IsStretching());
        EXPECT_EQ(::GetCapture(), bar.GetSafeHwnd());
        bar.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(r.left + 10, y));
        const CBarPixels banded = ReadBarPixels(bar);
        if (cancel)
            bar.SendMessage(WM_CANCELMODE);
        else
            bar.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(r.left + 10, y));
        ctltest::Pump();
        EXPECT_FALSE(bar.IsStretching()) << cancel;
        EXPECT_TRUE(bar.StretchRect().IsRectEmpty()) << cancel;
        EXPECT_EQ(bar.DragButton(), nullptr) << cancel;
        EXPECT_EQ(::GetCapture(), parent.GetSafeHwnd()) << cancel;
        EXPECT_TRUE(ReadBarPixels(bar).px != banded.px) << cancel << ": the band is painted over";
        ::ReleaseCapture();
    }
    bar.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(r.left + 30, y));
    EXPECT_EQ(wide->sizes, (std::vector<int>{10})) << "only the released stretch sized the button";
}

// ---------------------------------------------------------------- the drag source and a refusing target

namespace {
// A bar that refuses every drop it is offered.
class CRefusingBar : public tbtest::CProbeToolBar {
public:
    BOOL OnDrop(COleDataObject*, DROPEFFECT, CPoint) override { return FALSE; }
};
}  // namespace

TEST_F(ToolbarDrag, ADropTheTargetRefusesLeavesTheSourceItsButton) {
    CCustomizeModeScope customize;
    CRefusingBar target;
    ASSERT_TRUE(MakeTarget(target, 0x1239));
    Drag(bar, CentreOf(bar, 1), {RightPart(target, 0)});
    EXPECT_EQ(Ids(target), (std::vector<UINT>{60001}));
    EXPECT_EQ(Ids(bar), (std::vector<UINT>{40001, 40002, 40003})) << "refused: no effect, nothing moved";
    target.DestroyWindow();
}

TEST_F(ToolbarDrag, TheDragSourceShowsItsOwnCursorForEachEffect) {
    CCustomizeModeScope customize;
    Drag(bar, CentreOf(bar, 0), {RightPart(other, 1)});  // loads the cursors
    CRuzaToolbarDropSource& source = CRuzaToolbarDropSource::GetInstance();
    ASSERT_NE(source.GetLoadedCursor(CRuzaToolbarDropSource::kCursorCopy), nullptr);
    ASSERT_NE(source.GetLoadedCursor(CRuzaToolbarDropSource::kCursorMove), nullptr);
    ASSERT_NE(source.GetLoadedCursor(CRuzaToolbarDropSource::kCursorDelete), nullptr);
    const struct {
        DROPEFFECT effect;
        HCURSOR cursor;
    } cases[] = {{DROPEFFECT_COPY, source.GetLoadedCursor(CRuzaToolbarDropSource::kCursorCopy)},
                 {DROPEFFECT_MOVE, source.GetLoadedCursor(CRuzaToolbarDropSource::kCursorMove)},
                 {DROPEFFECT_NONE, source.GetLoadedCursor(CRuzaToolbarDropSource::kCursorDelete)}};
    for (const auto& c : cases) {
        EXPECT_EQ(source.GiveFeedback(c.effect), S_OK) << c.effect;
        EXPECT_EQ(::GetCursor(), c.cursor) << c.effect;
    }
    // Over no toolbar the remove cursor shows whatever the effect.
    source.SetDeleteOnDrop(TRUE);
    ::SetCursor(NULL);
    source.QueryContinueDrag(FALSE, MK_LBUTTON);
    EXPECT_EQ(::GetCursor(), source.GetLoadedCursor(CRuzaToolbarDropSource::kCursorDelete));
}
