// The base ribbon element: texts, display modes and sizes, tooltips,
// copies and command routing, popups, customization lists, key tips and
// accessibility.
#include "RibbonPanelMenuBarTestPeer.h"
#include "VisualManagerHarness.h"

#include "afx/docview.h"
#include "controls/controls.h"
#include "ui/grid/RuzaGridCtrl.h"
#include "ui/grid/RuzaGridItem.h"
#include "ui/ribbon/RuzaBaseRibbonElement.h"
#include "ui/ribbon/RuzaRibbonBar.h"
#include "ui/ribbon/RuzaRibbonCategory.h"
#include "ui/ribbon/RuzaRibbonCmdUI.h"
#include "ui/ribbon/RuzaRibbonCommandsListBox.h"
#include "ui/ribbon/RuzaRibbonKeyTip.h"
#include "ui/ribbon/RuzaRibbonPanel.h"
#include "ui/ribbon/RuzaRibbonPanelMenuBar.h"
#include "ui/ribbon/RuzaRibbonQuickAccessToolbar.h"
#include "ui/ribbon/ZOROZevuziReparator.h"
#include "ui/toolbars/RuzaPopupMenu.h"
#include "ui/toolbars/RuzaToolBar.h"
#include "ui/toolbars/RuzaUserToolsManager.h"

#include <gtest/gtest.h>

#include <vector>

using vmtest::ProbeCanvas;

// An element of every display mode, with or without a menu.
class CProbeElement : public CRuzaBaseRibbonElement {
    // The runtime class lets a copy be created from an object whose exact type the caller does not
    // know. It needs the default constructor.
    DECLARE_DYNCREATE(CProbeElement)
public:
    // Tests change these between calls. The overrides below read them at each query, so a new
    // value counts from the next SetInitialMode or SetCompactMode on.
    BOOL large = TRUE, intermediate = TRUE, compact = TRUE, menu = FALSE;
    BOOL HasLargeMode() const override { return large; }
    BOOL HasIntermediateMode() const override { return intermediate; }
    BOOL HasCompactMode() const override { return compact; }
    BOOL HasMenu() const override { return menu; }
    // Each mode has its own size, so a measured size tells which mode was used. The device context
    // is ignored, which is why the tests can pass NULL to GetSize.
    CSize GetRegularSize(CDC*) override { return CSize(30, 40); }
    CSize GetIntermediateSize(CDC*) override { return CSize(20, 20); }
    CSize GetCompactSize(CDC*) override { return CSize(10, 10); }
    void SetAlwaysLarge() { m_bIsAlwaysLarge = TRUE; }
    void ShowShortcutKeys(BOOL bShow) { m_bShowShortcutKeys = bShow; }
};
IMPLEMENT_DYNCREATE(CProbeElement, CRuzaBaseRibbonElement)

namespace {

// A window that keeps the commands it receives.
class CCommandSink : public CWnd {
public:
    std::vector<UINT> commands;
    // A top-level window without WS_VISIBLE: it can receive sent and posted commands but does not
    // appear on the screen.
    CCommandSink() { CreateEx(0, AfxRegisterWndClass(0), _T("sink"), WS_POPUP, 0, 0, 10, 10, NULL, NULL); }
    // Destroyed here, while the object is still a CCommandSink; in the base destructor the
    // override below would no longer be reached.
    ~CCommandSink() override { DestroyWindow(); }
    BOOL OnCommand(WPARAM wParam, LPARAM) override {
        // The low word is the command id; the notification code in the high word is dropped. TRUE
        // tells the framework that the command is handled.
        commands.push_back(LOWORD(wParam));
        return TRUE;
    }
    // Delivers what was posted.
    void Pump() {
        // The filter on this window leaves messages for unrelated windows in the queue, so a test
        // sees its own commands without running other windows' work.
        MSG msg;
        while (::PeekMessage(&msg, GetSafeHwnd(), 0, 0, PM_REMOVE)) ::DispatchMessage(&msg);
    }
};

// A frame that deletes the element it owns when its window goes, as a
// ribbon popup deletes the copies it shows.
class COwningPopup : public CFrameWnd {
public:
    CRuzaBaseRibbonElement* owned = NULL;
    // The base call comes last because CFrameWnd deletes the object in it. The owned element has
    // to be gone by then, and no member may be touched afterwards.
    void PostNcDestroy() override {
        delete owned;
        owned = NULL;
        CFrameWnd::PostNcDestroy();
    }
};

// Tells when it is deleted.
class CDeletionProbe : public CProbeElement {
public:
    // The flag belongs to the test and has to outlive the probe, since the destructor writes
    // through the pointer.
    explicit CDeletionProbe(BOOL* deleted) : m_deleted(deleted) {}
    ~CDeletionProbe() override { *m_deleted = TRUE; }

private:
    BOOL* m_deleted;
};

// The frame has to be on the heap: CFrameWnd deletes itself when its window is destroyed. Callers
// end it with DestroyWindow and must not delete it or use the pointer after that.
CFrameWnd* NewFrame(LPCTSTR title) {
    CFrameWnd* frame = new CFrameWnd;
    frame->Create(NULL, title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 400, 300));
    return frame;
}

}  // namespace

TEST(RibbonElementText, KeysAfterTheLineFeedAndBlanksTrimmed) {
    CProbeElement element;
    element.SetText(_T("Cu&t\nX"));
    EXPECT_EQ(element.GetText(), CString(_T("Cu&t")));
    EXPECT_EQ(element.GetKeys(), CString(_T("X")));
    // Blanks around the text are trimmed, those in the keys are kept: the part after the line feed
    // comes back as two blanks, P and a blank.
    element.SetText(_T("  Paste  \n  P "));
    EXPECT_EQ(element.GetText(), CString(_T("Paste")));
    EXPECT_EQ(element.GetKeys(), CString(_T("  P ")));
    element.SetText(NULL);
    EXPECT_TRUE(element.GetText().IsEmpty());
    // A doubled ampersand stands for one real ampersand and a single one is dropped, so A&&B&C
    // becomes A&BC.
    EXPECT_EQ(CRuzaBaseRibbonElement::StripMnemonics(_T("A&&B&C")), CString(_T("A&BC")));

    element.SetID(5);
    element.SetText(_T("Format &Painter"));
    CRuzaRibbonElementArray found;
    // The name matches a piece from the middle of the text and ignores case: the small p finds the
    // capital P of Painter.
    element.GetElementsByName(_T("mat &p"), found);
    EXPECT_EQ(found.GetSize(), 1);
    element.SetID(0);
    // The array is not emptied between the searches, so a count that stays at 1 means that this
    // one added nothing.
    element.GetElementsByName(_T("mat"), found);
    EXPECT_EQ(found.GetSize(), 1) << "elements without a command are not found";
}

// SetInitialMode(FALSE) picks the largest mode the element has and TRUE the smallest, while
// SetCompactMode moves one step at a time: large, intermediate, compact, and back with FALSE.
TEST(RibbonElementModes, StepsDownAndUpAndMeasuresByMode) {
    CProbeElement element;
    element.SetInitialMode(FALSE);
    EXPECT_TRUE(element.IsLargeMode());
    EXPECT_TRUE(element.CanBeCompacted());
    element.SetCompactMode(TRUE);
    EXPECT_TRUE(element.IsIntermediateMode());
    element.SetCompactMode(TRUE);
    EXPECT_TRUE(element.IsCompactMode());
    EXPECT_FALSE(element.CanBeCompacted());
    EXPECT_EQ(element.GetSize(NULL), CSize(10, 10));
    element.SetCompactMode(FALSE);
    EXPECT_TRUE(element.IsIntermediateMode());
    EXPECT_EQ(element.GetSize(NULL), CSize(20, 20));

    element.SetInitialMode(TRUE);
    EXPECT_TRUE(element.IsCompactMode());
    // With compact mode gone the smallest mode left is intermediate. Once large mode is gone too,
    // the largest one is intermediate as well.
    element.compact = FALSE;
    element.SetInitialMode(TRUE);
    EXPECT_TRUE(element.IsIntermediateMode());
    element.large = FALSE;
    element.SetInitialMode(FALSE);
    EXPECT_TRUE(element.IsIntermediateMode());
    element.SetAlwaysLarge();
    // The flag outweighs the modes: the element is refused although it still has sizes to offer.
    EXPECT_FALSE(element.CanBeCompacted());

    element.SetInitialMode(FALSE);
    element.large = TRUE;
    // Chosen once more now that large mode is available again, so that the stretch below starts
    // from a large element.
    element.SetInitialMode(FALSE);
    element.SetRect(CRect(0, 0, 30, 40));
    // The row height of 66 moves the bottom of the rectangle from 40 to 66.
    EXPECT_TRUE(element.StretchToWholeRow(NULL, 66));
    EXPECT_EQ(element.GetLayoutRect().bottom, 66);
}

TEST(RibbonElementModes, CommandsThatMayNotShowMeasureNothing) {
    CProbeElement element;
    element.SetID(321);
    // Measured first with nothing refused, so the empty size below can be due to nothing but the
    // list.
    EXPECT_EQ(element.GetSize(NULL), CSize(30, 40));
    CList<UINT, UINT> refused;
    refused.AddTail(321);
    CRuzaToolBar::SetNonPermittedCommands(refused);
    EXPECT_EQ(element.GetSize(NULL), CSize(0, 0));
    // The list is static and shared by all toolbars. Left filled, it would hide command 321 in the
    // tests that run later in this process.
    CRuzaToolBar::SetNonPermittedCommands(CList<UINT, UINT>());

    // The element is not told about the manager, it finds it by itself; being a local, the manager
    // goes away at the end of the test.
    CRuzaUserToolsManager tools(600, 700, 710);
    element.SetID(600);
    EXPECT_EQ(element.GetSize(NULL), CSize(0, 0));
    EXPECT_FALSE(element.CanBeAddedToQuickAccessToolBar());
    // 705 lies inside the range 700 to 710 given to the manager, so the ids between the two ends
    // are refused as well.
    element.SetID(705);
    EXPECT_FALSE(element.CanBeAddedToQuickAccessToolBar());
    element.SetID(0xE110);
    EXPECT_FALSE(element.CanBeAddedToQuickAccessToolBar());
    element.SetID(40);
    // An ordinary id is accepted with the manager still in place, so the refusals above depend on
    // the ids.
    EXPECT_TRUE(element.CanBeAddedToQuickAccessToolBar());
}

// By the framework's convention a command string holds the description, a line feed and the
// tooltip. A string without a line feed, as for 30002, gives a description and an empty tooltip.
TEST(RibbonElementTooltips, LoadedFromTheCommandStringWithItsShortcut) {
    CProbeElement element;
    element.SetID(30001);
    element.OnAfterChangeRect(NULL);
    EXPECT_EQ(element.GetDescription(), CString(_T("Cuts the selection")));
    EXPECT_EQ(element.GetToolTipText(), CString(_T("Cut & paste")));

    CProbeElement described;
    described.SetID(30002);
    described.UpdateTooltipInfo();
    EXPECT_EQ(described.GetDescription(), CString(_T("Only a description")));
    EXPECT_TRUE(described.GetToolTipText().IsEmpty());

    // A shortcut of the frame's accelerators is added in brackets.
    CFrameWnd* frame = NewFrame(_T("frame"));
    ACCEL accel = {FVIRTKEY | FCONTROL, 'X', 30001};
    // The shortcut is found by way of the bar to its parent frame and that frame's accelerator
    // table, so the element shows none until it is linked to the bar.
    frame->m_hAccelTable = ::CreateAcceleratorTable(&accel, 1);
    CRuzaRibbonBar bar;
    ASSERT_TRUE(bar.Create(AfxRegisterWndClass(0), _T(""), WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 100), frame, 1));
    element.SetParentRibbonBar(&bar);
    EXPECT_EQ(element.GetToolTipText(), CString(_T("Cut & paste (Ctrl+X)")));
    element.ShowShortcutKeys(FALSE);
    EXPECT_EQ(element.GetToolTipText(), CString(_T("Cut & paste")));
    element.ShowShortcutKeys(TRUE);
    // A new id does not load the string again, so the tooltip is still the one of 30001. The
    // shortcut is looked up by the current id, and the table has no entry for 30002.
    element.SetID(30002);
    EXPECT_EQ(element.GetToolTipText(), CString(_T("Cut & paste"))) << "no shortcut: nothing added";
    element.SetState(CRuzaBaseRibbonElement::StateDroppedDown, TRUE);
    // While its menu is open the element gives no tooltip; the text itself is not lost by this.
    EXPECT_TRUE(element.GetToolTipText().IsEmpty());
    element.SetState(CRuzaBaseRibbonElement::StateDroppedDown, FALSE);
    // The element was declared before the bar and so outlives it; unlinked here, it keeps no
    // pointer to a bar that is gone.
    element.SetParentRibbonBar(NULL);
    bar.DestroyWindow();
    ::DestroyAcceleratorTable(frame->m_hAccelTable);
    // The test made the table and frees it. The handle is cleared so that the frame does not go
    // through its own destruction with a dead one.
    frame->m_hAccelTable = NULL;
    frame->DestroyWindow();
}

// A command given to a copy has to arrive at the original's target under the original's id. The
// sink is set on the original alone, so a copy that looked at its own target would reach nothing.
TEST(RibbonElementCommands, CopiesRunTheirOriginalsCommand) {
    CCommandSink sink;
    CProbeElement original;
    original.SetID(77);
    original.SetCommandTarget(&sink);
    original.SetState(CRuzaBaseRibbonElement::StateChecked, TRUE);
    CRuzaBaseRibbonElement* copy = original.CreateQATCopy();
    ASSERT_NE(copy, nullptr);
    ASSERT_TRUE(copy->IsKindOf(RUNTIME_CLASS(CProbeElement)));
    EXPECT_EQ(copy->GetOriginal(), &original);
    EXPECT_TRUE(copy->IsQuickAccessMode());
    EXPECT_FALSE(copy->IsChecked()) << "only high commands carry their check along";
    CRuzaBaseRibbonElement* copyOfCopy = copy->CreateQATCopy();
    // The second copy is made from the first but refers to the original, so deleting the first
    // copy below leaves it valid.
    EXPECT_EQ(copyOfCopy->GetOriginal(), &original) << "copies point at the root of the chain";

    copy->SetState(CRuzaBaseRibbonElement::StateHighlighted, TRUE);
    copy->SetState(CRuzaBaseRibbonElement::StatePressed, TRUE);
    // FALSE sends the command at once, so the sink has it without a Pump. TRUE in the second call
    // posts it, and it shows up after the Pump.
    EXPECT_TRUE(copy->NotifyCommand(FALSE));
    EXPECT_FALSE(copy->IsHighlighted());
    EXPECT_FALSE(copy->IsPressed());
    EXPECT_EQ(sink.commands, (std::vector<UINT>{77}));
    EXPECT_TRUE(copyOfCopy->NotifyCommand(TRUE));
    sink.Pump();
    EXPECT_EQ(sink.commands, (std::vector<UINT>{77, 77}));

    for (UINT none : {0u, (UINT)-1}) {
        // Neither 0 nor -1 is a command. The Pump after the loop makes sure that nothing was
        // posted on the quiet either: the count stays at 2.
        original.SetID(none);
        EXPECT_FALSE(original.NotifyCommand(FALSE));
    }
    sink.Pump();
    EXPECT_EQ(sink.commands.size(), 2u);
    // The caller owns the copies. The original has to outlive them, as they point at it.
    delete copy;
    delete copyOfCopy;

    CProbeElement high;
    high.SetID(0xFF05);
    // Unlike 77 above, an id this high takes its check along when it is copied.
    high.SetState(CRuzaBaseRibbonElement::StateChecked, TRUE);
    CProbeElement target;
    target.CopyFrom(high);
    EXPECT_TRUE(target.IsChecked());

    CProbeElement named;
    // The element has no text, so the custom copy takes the tooltip as its text and has something
    // to show.
    named.SetToolTipText(_T("Tip"));
    CRuzaBaseRibbonElement* custom = named.CreateCustomCopy();
    EXPECT_EQ(custom->GetText(), CString(_T("Tip")));
    delete custom;
}

TEST(RibbonElementCommands, CommandUpdatesSkipSystemAndHighIds) {
    CCommandSink sink;
    CRuzaRibbonCmdUI cmdUI;
    CProbeElement element;
    element.SetCommandTarget(&sink);
    for (UINT id : {0u, 0xF000u, 0xF1EFu, 0xFF00u, (UINT)-1}) {
        element.SetID(id);
        // The state is cleared before each id. The sink has no update handler, so an update that
        // did go out would leave the element disabled, as 123 shows below.
        element.SetState(CRuzaBaseRibbonElement::StateDisabled, FALSE);
        element.OnUpdateCmdUI(&cmdUI, NULL, TRUE);
        EXPECT_FALSE(element.IsDisabled()) << id;
    }
    // A command nobody handles is disabled when asked.
    element.SetID(123);
    element.OnUpdateCmdUI(&cmdUI, NULL, TRUE);
    EXPECT_TRUE(element.IsDisabled());
    // The update leaves no element behind in the object, so a later call cannot reach one that has
    // been deleted.
    EXPECT_EQ(cmdUI.GetUpdated(), nullptr);
    cmdUI.SetUpdated(&element);
    // Text that comes through the update object is split at the line feed as in SetText, so the
    // element's text is New.
    cmdUI.SetText(_T("New\nN"));
    cmdUI.SetRadio(TRUE);
    cmdUI.SetUpdated(NULL);
    EXPECT_EQ(element.GetText(), CString(_T("New")));
    EXPECT_TRUE(element.IsRadio());
    // SetRadio(TRUE) sets two things, the radio look and the check.
    EXPECT_TRUE(element.IsChecked());
    // An update handler can make a check box indeterminate.
    cmdUI.SetUpdated(&element);
    cmdUI.SetCheck(2);
    cmdUI.SetUpdated(NULL);
    // IsChecked hands back the check value itself, so code that compares it with TRUE misses the
    // indeterminate state.
    EXPECT_EQ(element.IsChecked(), 2);
}

TEST(RibbonElementPopups, APopupSendingItsCommandIsLeftOpen) {
    CProbeElement element;
    CRuzaPopupMenu* popup = new CRuzaPopupMenu;
    ASSERT_TRUE(popup->CreateEx(0, AfxRegisterWndClass(0), _T("popup"), WS_POPUP, CRect(0, 0, 50, 50), NULL, 0));
    element.SetDroppedDown(popup);
    EXPECT_TRUE(element.IsDroppedDown());
    EXPECT_EQ(popup->GetParentRibbonElement(), &element);
    // While the flag is set the popup's bar is still at work on the command, and closing the popup
    // would destroy that bar under it. ClosePopupMenu therefore does nothing and the element keeps
    // its popup.
    popup->GetMenuBar()->SetSendingCommand(TRUE);
    element.ClosePopupMenu();
    EXPECT_EQ(element.GetPopupMenu(), popup);
    EXPECT_NE(popup->GetSafeHwnd(), nullptr);
    popup->GetMenuBar()->SetSendingCommand(FALSE);
    // Read before the close, since the popup may not be used after it.
    const HWND hwnd = popup->GetSafeHwnd();
    element.ClosePopupMenu();
    EXPECT_EQ(element.GetPopupMenu(), nullptr);
    EXPECT_FALSE(::IsWindow(hwnd));
    element.SetDroppedDown(NULL);
    EXPECT_FALSE(element.IsDroppedDown());
}

TEST(RibbonElementLists, EachCommandOnceAndSeparatorsEveryTime) {
    ASSERT_TRUE(TavRegisterControlClasses());
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), _T("p"), WS_OVERLAPPEDWINDOW, 0, 0, 300, 300, NULL, NULL));
    CRuzaRibbonCommandsListBox list;
    // There is no LBS_SORT, so the index AddToListBox returns follows the order of the calls. It
    // returns -1 when the element is not added.
    ASSERT_TRUE(list.Create(WS_CHILD | LBS_NOTIFY, CRect(0, 0, 200, 200), &parent, 1));
    CProbeElement cut, cutAgain, recent, withMenu, withMenuAgain;
    cut.SetID(30003);
    cutAgain.SetID(30003);
    recent.SetID(0xE111);
    withMenu.SetID(900);
    withMenu.SetText(_T("&Paste"));
    withMenu.menu = TRUE;
    withMenuAgain.SetID(900);
    EXPECT_EQ(cut.AddToListBox(&list, FALSE), 0);
    // A different object with the same id: duplicates are recognized by command, not by element.
    EXPECT_EQ(cutAgain.AddToListBox(&list, FALSE), -1);
    EXPECT_EQ(recent.AddToListBox(&list, FALSE), -1);
    EXPECT_EQ(withMenu.AddToListBox(&list, FALSE), 1);
    EXPECT_EQ(withMenuAgain.AddToListBox(&list, FALSE), 2) << "a listed element with a menu allows repeats";
    CString text;
    list.GetText(0, text);
    // The first element was given no text, so this Paste is the name loaded for command 30003. The
    // next one comes from the text &Paste, shown without its mnemonic.
    EXPECT_EQ(text, CString(_T("Paste")));
    list.GetText(1, text);
    EXPECT_EQ(text, CString(_T("Paste")));

    CZOROZevuziReparator separator;
    EXPECT_EQ(separator.AddToListBox(&list, FALSE), 3);
    // The very same separator is taken a second time, at its own index.
    EXPECT_EQ(separator.AddToListBox(&list, FALSE), 4);
    list.GetText(3, text);
    EXPECT_EQ(text, CString(_T(" <Separator>")));
    // Each item points at its element and does not own it, so the elements have to live as long as
    // the list is in use.
    EXPECT_EQ((CRuzaBaseRibbonElement*)list.GetItemData(3), &separator);
    // This takes the list box, its child, along and frees the parent object for the second
    // CreateEx below.
    parent.DestroyWindow();

    // The bar needs no window here; it just lends its separator label to the list.
    CRuzaRibbonBar bar;
    bar.SetSeparatorLabel(_T("----"));
    CRuzaRibbonCommandsListBox onlyOnce(&bar, TRUE);
    ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), _T("p"), WS_OVERLAPPEDWINDOW, 0, 0, 300, 300, NULL, NULL));
    ASSERT_TRUE(onlyOnce.Create(WS_CHILD, CRect(0, 0, 200, 200), &parent, 1));
    EXPECT_EQ(withMenu.AddToListBox(&onlyOnce, FALSE), 0);
    // The TRUE given to this list drops the exception for elements with a menu, so the repeat that
    // got index 2 above is refused.
    EXPECT_EQ(withMenuAgain.AddToListBox(&onlyOnce, FALSE), -1);
    EXPECT_EQ(separator.AddToListBox(&onlyOnce, FALSE), 1);
    onlyOnce.GetText(1, text);
    EXPECT_EQ(text, CString(_T(" ----")));
    parent.DestroyWindow();
}

TEST(RibbonElementLists, GridRowsForCommandsButNotForSeparators) {
    CRuzaGridCtrl grid;
    grid.InsertColumn(0, _T("Command"), 100);
    CProbeElement cut, cutAgain;
    cut.SetID(30003);
    cutAgain.SetID(30003);
    CRuzaGridRow* row = cut.AddToGrid(&grid, NULL);
    ASSERT_NE(row, nullptr);
    // The row refers back to the element, which is not copied and must outlive the grid's use of
    // it.
    EXPECT_EQ(row->GetData(), (DWORD_PTR)&cut);
    EXPECT_EQ(row->GetItem(0)->GetLabel(), CString(_T("Paste")));
    EXPECT_EQ(cutAgain.AddToGrid(&grid, NULL), nullptr);
    CZOROZevuziReparator separator;
    EXPECT_EQ(separator.AddToGrid(&grid, NULL), nullptr);

    // Under a parent, duplicates are looked for among its sub-rows; a
    // parent that takes no sub-rows leaves no row behind.
    CRuzaGridRow* group = grid.CreateRow(1);
    group->SetGroup(TRUE);
    grid.AddRow(group, FALSE);
    // The id is already at the top level, but under a parent the search covers its sub-rows alone,
    // and the group is still empty. The next call finds it there and is refused.
    EXPECT_NE(cutAgain.AddToGrid(&grid, group), nullptr);
    EXPECT_EQ(cut.AddToGrid(&grid, group), nullptr);
    CProbeElement other;
    other.SetID(55);
    // This row was not made a group, so it takes no sub-rows and the call fails.
    EXPECT_EQ(other.AddToGrid(&grid, row), nullptr);
    // The three are the row of the first command, the group, and the row inside the group. A row
    // left over from the failed call would make it four.
    EXPECT_EQ(grid.GetRowCount(), 3);
}

TEST(RibbonElementKeyTips, MnemonicLettersInMenusAndNoTipWithoutKeys) {
    ProbeCanvas canvas(100, 40);
    CRuzaRibbonPanelMenuBar menuBar;
    CProbeElement element;
    element.SetText(_T("&Open"));
    element.SetParentMenu(&menuBar);
    // Measuring also has an effect: for an element in a menu it takes the keys from the mnemonic
    // letter, so GetKeys is filled from here on.
    const CSize size = element.GetKeyTipSize(canvas.DC());
    EXPECT_EQ(element.GetKeys(), CString(_T("O")));
    const CSize letter = canvas.DC()->GetTextExtent(CString(_T("O")));
    // The tip is the extent of its letters with 10 added to the width and 2 to the height.
    EXPECT_EQ(size, CSize(letter.cx + 10, letter.cy + 2));

    element.SetText(_T("Save &As"));
    // A single key gives way to the mnemonic, so Z turns into the A of Save &As. Two letters, as
    // XY below, were set on purpose and stay.
    element.SetKeys(_T("Z"));
    element.GetKeyTipSize(canvas.DC());
    EXPECT_EQ(element.GetKeys(), CString(_T("A")));
    element.SetKeys(_T("XY"));
    element.GetKeyTipSize(canvas.DC());
    EXPECT_EQ(element.GetKeys(), CString(_T("XY")));

    CProbeElement plain;
    EXPECT_EQ(plain.GetKeyTipSize(canvas.DC()), CSize(0, 0));
    plain.OnDrawKeyTip(canvas.DC(), CRect(0, 0, 40, 20), FALSE);
    // NULL leaves the ordinary keys empty and sets just the menu key. Drawing goes by the ordinary
    // keys, so even the menu tip leaves the canvas untouched.
    plain.SetKeys(NULL, _T("M"));
    plain.OnDrawKeyTip(canvas.DC(), CRect(0, 0, 40, 20), TRUE);
    EXPECT_TRUE(canvas.UntouchedInside(CRect(0, 0, 100, 40)));

    CRuzaRibbonKeyTipArray tips;
    plain.AddToKeyList(tips);
    EXPECT_EQ(tips.GetSize(), 1) << "a key tip is made even without keys";
    plain.menu = TRUE;
    plain.AddToKeyList(tips);
    // The second call appends to the same array: one tip for the command and one for the menu, on
    // top of the one from before.
    ASSERT_EQ(tips.GetSize(), 3);
    EXPECT_TRUE(tips[2]->IsMenuKey());
    // The array holds bare pointers, so the caller deletes the tips.
    for (INT_PTR i = 0; i < tips.GetSize(); ++i) delete tips[i];
}

TEST(RibbonElementKeyTips, OnKeyRunsShownElementsAndLeavesAPopupSafely) {
    CCommandSink sink;
    CProbeElement shown;
    shown.SetID(41);
    shown.SetCommandTarget(&sink);
    // An element counts as shown when its rectangle is not empty. The ones further down get none
    // and are therefore hidden.
    shown.SetRect(CRect(0, 0, 10, 10));
    shown.SetState(CRuzaBaseRibbonElement::StateDisabled, TRUE);
    EXPECT_FALSE(shown.OnKey(FALSE));
    shown.SetState(CRuzaBaseRibbonElement::StateDisabled, FALSE);
    EXPECT_TRUE(shown.OnKey(FALSE));
    sink.Pump();
    EXPECT_EQ(sink.commands, (std::vector<UINT>{41}));

    // Hidden in a panel that is not collapsed: nothing.
    CRuzaRibbonPanelMenuBar menuBar;  // shows a panel of its own
    CRuzaRibbonPanel& panel = *menuBar.GetPanel();
    CProbeElement hidden;
    hidden.SetID(42);
    hidden.SetParentMenu(&menuBar);
    hidden.SetCommandTarget(&sink);
    EXPECT_FALSE(hidden.OnKey(FALSE));

    // Hidden in a collapsed panel whose popup owns the element: the command
    // is posted, the popup goes and takes the element with it, and the
    // frame gets the focus.
    CFrameWnd* frame = NewFrame(_T("main"));
    CRuzaRibbonBar bar;
    ASSERT_TRUE(bar.Create(AfxRegisterWndClass(0), _T(""), WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 100), frame, 1));
    COwningPopup* popup = new COwningPopup;
    ASSERT_TRUE(popup->CreateEx(0, AfxRegisterWndClass(0), _T("popup"), WS_POPUP | WS_VISIBLE, CRect(0, 0, 80, 80),
                                frame, 0));
    ASSERT_TRUE(menuBar.Create(AfxRegisterWndClass(0), _T(""), WS_CHILD | WS_VISIBLE, CRect(0, 0, 80, 80), popup, 1));
    // Without this link the menu bar, whose own parent is the popup, would have no way to the
    // ribbon bar and its frame.
    CRuzaRibbonPanelMenuBarTestPeer::SetRibbonBar(menuBar, &bar);
    // With a rectangle for its default button the panel reports that it is collapsed, which the
    // next line makes sure of.
    panel.GetDefaultButton().SetRect(CRect(0, 0, 40, 40));
    ASSERT_TRUE(panel.IsCollapsed());
    BOOL deleted = FALSE;
    CDeletionProbe* copy = new CDeletionProbe(&deleted);
    copy->SetID(43);
    copy->SetParentMenu(&menuBar);
    copy->SetCommandTarget(&sink);
    // From here on the popup is the one that deletes the element; the test must not do it.
    popup->owned = copy;
    const HWND hwndPopup = popup->GetSafeHwnd();
    // The element is deleted while its own OnKey is running. Whatever OnKey needs after the popup
    // has closed must be in locals by then, and the return value may not come from a member.
    EXPECT_TRUE(copy->OnKey(FALSE));
    EXPECT_FALSE(::IsWindow(hwndPopup)) << "the popup went";
    EXPECT_TRUE(deleted) << "and took the element with it";
    EXPECT_EQ(::GetFocus(), frame->GetSafeHwnd());
    sink.Pump();
    // The command was posted before the element went, straight to the sink's window, so it still
    // arrives. 42 is missing because the hidden element refused its key.
    EXPECT_EQ(sink.commands, (std::vector<UINT>{41, 43}));
    bar.DestroyWindow();
    frame->DestroyWindow();
}

TEST(RibbonElementAccessibility, NamesShortcutsAndSeparators) {
    CProbeElement element;
    element.SetText(_T("&Format && P&aint"));
    element.SetKeys(_T("F"));
    element.SetState(CRuzaBaseRibbonElement::StateChecked, TRUE);
    element.SetState(CRuzaBaseRibbonElement::StateHighlighted, TRUE);
    CRuzaRibbonCategory category;
    category.GetTab().SetKeys(_T("H"));
    element.SetParentCategory(&category);
    CRuzaAccessibilityData data;
    ASSERT_TRUE(element.GetAccData(NULL, data));
    // The name drops both ampersands of a doubled one, where StripMnemonics keeps one; what
    // remains here is the two blanks that stood around them.
    EXPECT_EQ(data.m_strAccName, CString(_T("Format  Paint")));
    EXPECT_EQ(data.m_nAccRole, ROLE_SYSTEM_PUSHBUTTON);
    EXPECT_EQ(data.m_strAccDefAction, CString(_T("Press")));
    // The highlight is reported as the focus, and the check as checked.
    EXPECT_EQ(data.m_dwAccState, (DWORD)(STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_CHECKED | STATE_SYSTEM_FOCUSED));
    // The path a user types: Alt, the key of the category's tab, then the element's own key.
    EXPECT_EQ(data.m_strAccKeys, CString(_T("Alt, H, F")));

    CProbeElement untitled;
    untitled.SetToolTipText(_T("  Bold  "));
    untitled.GetAccData(NULL, data);
    EXPECT_EQ(data.m_strAccName, CString(_T("Bold")));
    // The data object still holds the keys of the element before, so GetAccData has to clear what
    // it does not fill.
    EXPECT_TRUE(data.m_strAccKeys.IsEmpty());

    CZOROZevuziReparator separator;
    separator.GetAccData(NULL, data);
    EXPECT_EQ(data.m_strAccName, CString(_T("Separator")));
    EXPECT_EQ(data.m_nAccRole, 21);
    // A separator cannot take the focus, so unlike the button it lacks even the focusable flag.
    EXPECT_EQ(data.m_dwAccState, 0u);

    VARIANT self;
    VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    VARIANT end;
    EXPECT_EQ(element.accNavigate(NAVDIR_NEXT, self, &end), S_FALSE);
    // A value that is not null and is never followed: it shows that get_accParent clears the
    // result even when it has no parent to give.
    IDispatch* parent = (IDispatch*)1;
    EXPECT_EQ(element.get_accParent(&parent), S_FALSE);
    EXPECT_EQ(parent, nullptr);
    long x = 0, y = 0, cx = 0, cy = 0;
    EXPECT_EQ(element.accLocation(&x, &y, &cx, &cy, self), S_FALSE) << "no window shows it";
}

// The location and hit test go by the window that shows the element: the
// ribbon bar for an element on it, the popup's bar for a copy in a popup,
// though a popup copy reaches the ribbon bar too.
TEST(RibbonElementAccessibility, TheLocationIsOnTheWindowThatShowsTheElement) {
    CFrameWnd* frame = NewFrame(_T("main"));
    CRuzaRibbonBar bar;
    ASSERT_TRUE(bar.Create(AfxRegisterWndClass(0), _T(""), WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 100), frame, 1));
    CWnd popup;
    ASSERT_TRUE(popup.CreateEx(0, AfxRegisterWndClass(0), _T("popup"), WS_POPUP | WS_VISIBLE, CRect(250, 180, 350, 260),
                               frame, 0));
    CRuzaRibbonPanelMenuBar menuBar;
    // The popup starts at 250, 180 on the screen and the ribbon bar in the frame's client area, so
    // the same element rectangle gives a different location for each window.
    ASSERT_TRUE(menuBar.Create(AfxRegisterWndClass(0), _T(""), WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 80), &popup, 1));
    CRuzaRibbonPanelMenuBarTestPeer::SetRibbonBar(menuBar, &bar);
    CRuzaRibbonCategory category;
    category.LinkToRibbonBar(&bar);

    CProbeElement onBar, inPopup, categoryCopyInPopup;
    onBar.SetParentRibbonBar(&bar);
    inPopup.SetParentMenu(&menuBar);
    categoryCopyInPopup.SetParentCategory(&category);
    // This one reaches the ribbon bar twice, through its category and through the menu bar. The
    // menu it sits in has to win.
    categoryCopyInPopup.SetParentMenu(&menuBar);
    struct Case {
        CProbeElement* element;
        CWnd* shownBy;
    };
    const Case cases[] = {{&onBar, &bar}, {&inPopup, &menuBar}, {&categoryCopyInPopup, &menuBar}};
    VARIANT self;
    VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    for (const Case& c : cases) {
        c.element->SetRect(CRect(5, 6, 25, 16));
        CRect expected(5, 6, 25, 16);
        c.shownBy->ClientToScreen(&expected);
        long x = 0, y = 0, cx = 0, cy = 0;
        ASSERT_EQ(c.element->accLocation(&x, &y, &cx, &cy, self), S_OK);
        // accLocation gives a width and a height, so the right and bottom edges are added up
        // before the comparison.
        EXPECT_EQ(CRect(x, y, x + cx, y + cy), expected) << "shown by " << (c.shownBy == &bar ? "the bar" : "the popup");
    }
    // Each child window goes before its parent: the menu bar before the popup, the ribbon bar
    // before the frame, which deletes itself.
    menuBar.DestroyWindow();
    popup.DestroyWindow();
    bar.DestroyWindow();
    frame->DestroyWindow();
}
