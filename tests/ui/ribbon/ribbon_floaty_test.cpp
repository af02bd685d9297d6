// The mini toolbar (its opacity from the cursor's distance, closing by
// distance, context-menu mode, one active at a time), buttons groups of one
// to three children and the quick access toolbar, check boxes and radio
// buttons in their states, and the MDI window list.
#include "RibbonTestSupport.h"
#include "VisualManagerHarness.h"

#include "ui/foundation/RuzaTooltipFactory.h"
#include "ui/frames/RuzaMDIChildWnd.h"
#include "ui/frames/RuzaMDIFrameWnd.h"
#include "ui/ribbon/RuzaRibbonButtonsGroup.h"
#include "ui/ribbon/RuzaRibbonCheckBox.h"
#include "ui/ribbon/RuzaRibbonFloaty.h"
#include "ui/ribbon/RuzaRibbonPanel.h"
#include "ui/ribbon/RuzaRibbonQuickAccessToolbar.h"
#include "ui/ribbon/ZOROZevuziReparator.h"
#include "ui/toolbars/RuzaContextMenuManager.h"
#include "tests/ui/ribbon/RibbonButtonTestPeer.h"

#include <gtest/gtest.h>

using ribbontest::RibbonPopupTest;
using vmtest::ProbeCanvas;

namespace {

// Records the check marks and the text colours it is asked for.
class CCheckProbe : public CRuzaVisualManager {
    // SetDefaultManager is given a runtime class rather than an object, so the probe has to be
    // creatable by its class.
    DECLARE_DYNCREATE(CCheckProbe)
public:
    // For a check box, state is the number passed in, 0 to 2 in this test; for a radio button it
    // holds the BOOL on.
    struct Mark {
        int state;
        BOOL highlighted, pressed, enabled;
    };
    // Static because the tests hold no pointer to the manager instance. The records pile up across
    // draws, so a test clears them before the draw it wants to look at.
    static std::vector<Mark> boxes;
    static std::vector<Mark> radios;
    void OnDrawCheckBoxEx(CDC*, CRect, int state, BOOL highlighted, BOOL pressed, BOOL enabled) override {
        boxes.push_back({state, highlighted, pressed, enabled});
    }
    void OnDrawRadioButton(CDC*, CRect, BOOL on, BOOL highlighted, BOOL pressed, BOOL enabled) override {
        radios.push_back({on, highlighted, pressed, enabled});
    }
    // Nothing is painted: just the colour is kept, in call order, so two draws can be compared as
    // a sequence.
    BOOL OnDrawTextOnGlass(CDC*, CString, CRect, DWORD, int, COLORREF clr) override {
        glassColours.push_back(clr);
        return TRUE;
    }
    // This colour and the highlighted one below differ from each other, so a recorded value tells
    // which of the two getters the drawing code used.
    COLORREF GetDisabledTextColor() override { return RGB(1, 2, 3); }
    COLORREF GetRibbonHighlightedTextColor(BOOL) override { return RGB(4, 5, 6); }
    static std::vector<COLORREF> glassColours;
};
IMPLEMENT_DYNCREATE(CCheckProbe, CRuzaVisualManager)
std::vector<CCheckProbe::Mark> CCheckProbe::boxes;
std::vector<CCheckProbe::Mark> CCheckProbe::radios;
std::vector<COLORREF> CCheckProbe::glassColours;

class RibbonMiniToolbar : public RibbonPopupTest {
protected:
    // The fixture owns the elements, as the mini toolbar works on copies. They are deleted before
    // the base fixture is torn down because they still refer to its category.
    void TearDown() override {
        for (INT_PTR i = 0; i < elements.GetSize(); ++i) delete elements[i];
        RibbonPopupTest::TearDown();
    }
    // Shows a mini toolbar at 300, 300, or returns NULL. Only one that failed to show is deleted
    // here; a shown one is ended through its window, never with delete.
    CRuzaRibbonFloaty* Show(BOOL contextMenuMode = FALSE) {
        // Filled only when empty, so a second call in the same test shows the same originals
        // again. A test that adds its own elements first gets just those, and has to set their
        // parent category itself.
        if (elements.GetSize() == 0) {
            elements.Add(new CRuzaRibbonButton(601, L"Bold", 0, -1));
            elements.Add(new CRuzaRibbonButton(602, L"Italic", 1, -1));
            for (INT_PTR i = 0; i < elements.GetSize(); ++i) elements[i]->SetParentCategory(category);
        }
        auto* floaty = new CRuzaRibbonFloaty;
        if (!floaty->Show(&bar, elements, &frame, 300, 300, contextMenuMode)) {
            delete floaty;
            return NULL;
        }
        ctltest::Pump();
        return floaty;
    }
    static CRect WindowRect(CWnd* wnd) {
        CRect rect;
        wnd->GetWindowRect(&rect);
        return rect;
    }
    CRuzaRibbonElementArray elements;
};

}  // namespace

// Every case shows a new mini toolbar, puts the cursor at a distance from it and calls
// UpdateTransparency directly, so the result does not depend on the timer.
TEST_F(RibbonMiniToolbar, OpacityFollowsTheCursorAndFarAwayItCloses) {
    struct Case {
        BOOL wasInside;
        int dx, dy;  // right of and below the window
        int opacity;  // -1: closes
    };
    // Most pairs sit on either side of a limit. Before the cursor has been inside, 10 pixels give
    // 200, 11 give 100, 22 give 50, 33 to 44 give 0 and 45 closes. After a visit the steps are
    // wider: 21 still gives 200 and it closes only at 177. In the last two cases the distances are
    // 40 and 30; added up, 30 and 30 would make 60 and close it.
    const Case cases[] = {
        {FALSE, 10, 0, 200}, {FALSE, 11, 0, 100}, {FALSE, 22, 0, 50},  {FALSE, 33, 0, 0},   {FALSE, 44, 0, 0},
        {FALSE, 45, 0, -1},  {TRUE, 21, 0, 200},  {TRUE, 22, 0, 100},  {TRUE, 45, 0, 50},   {TRUE, 66, 0, 0},
        {TRUE, 176, 0, 0},   {TRUE, 177, 0, -1},  {FALSE, 10, 40, 0},  {FALSE, 30, 30, 50},
    };
    for (const Case& c : cases) {
        CRuzaRibbonFloaty* floaty = Show();
        ASSERT_NE(floaty, nullptr);
        ASSERT_EQ(CRuzaRibbonFloaty::GetActive(), floaty);
        // Kept because the floaty pointer must not be used once the window has closed; the bare
        // handle can still be asked about.
        const HWND hwnd = floaty->GetSafeHwnd();
        const CRect rect = WindowRect(floaty);
        // The visit has to be seen by UpdateTransparency, since moving the cursor alone does not
        // tell the mini toolbar that it was inside. From then on the wider steps apply.
        if (c.wasInside) {
            ::SetCursorPos(rect.CenterPoint().x, rect.CenterPoint().y);
            floaty->UpdateTransparency();
            EXPECT_EQ(floaty->GetOpacity(), 255);
        }
        // Diagonal positions take the larger distance, not the sum.
        ::SetCursorPos(rect.right + c.dx, c.dy == 0 ? rect.top + 1 : rect.bottom + c.dy);
        // The opacity just after showing is not assumed. If it already equals the expected one,
        // the call must return FALSE; after a visit it is 255, so each lower value must return
        // TRUE.
        const BYTE before = floaty->GetOpacity();
        const BOOL changed = floaty->UpdateTransparency();
        // Closing returns FALSE too, just like no change, so the window itself is checked after
        // the messages have run. The continue skips the DestroyWindow below, as nothing is left to
        // destroy.
        if (c.opacity < 0) {
            EXPECT_FALSE(changed);
            ctltest::Pump();
            EXPECT_FALSE(::IsWindow(hwnd)) << c.dx << " closes";
            EXPECT_EQ(CRuzaRibbonFloaty::GetActive(), nullptr);
            continue;
        }
        EXPECT_EQ(floaty->GetOpacity(), c.opacity) << c.wasInside << " " << c.dx << "," << c.dy;
        EXPECT_EQ(changed, before != c.opacity) << "told only when it changes";
        EXPECT_FALSE(floaty->UpdateTransparency()) << "the same place again changes nothing";
        // A visit is remembered as long as the mini toolbar lives, so the next case needs a new
        // one.
        floaty->DestroyWindow();
        ctltest::Pump();
    }
}

// Shown in its normal mode the mini toolbar is layered from the start, so
// the timer's opacity reaches the screen: it fades in as the cursor nears.
TEST_F(RibbonMiniToolbar, ItsTimersOpacityIsAppliedFromTheStart) {
    CRuzaRibbonFloaty* floaty = Show();
    ASSERT_NE(floaty, nullptr);
    EXPECT_NE(floaty->GetExStyle() & WS_EX_LAYERED, 0u);
    const CRect rect = WindowRect(floaty);
    // From far to near, and never inside, so the narrow steps hold: 30 lies in the step from 22,
    // 15 in the step from 11, and 5 is below 11. After a visit 15 would give 200 instead of 100.
    for (const auto& [dx, alpha] : {std::pair{30, 50}, std::pair{15, 100}, std::pair{5, 200}}) {
        ::SetCursorPos(rect.right + dx, rect.top + 1);
        // Only the timer may update the opacity here; the test makes no call of its own to
        // UpdateTransparency.
        ctltest::Advance(150);
        ASSERT_TRUE(::IsWindow(floaty->GetSafeHwnd())) << dx;
        BYTE shown = 0;
        DWORD flags = 0;
        // Asks the system for the alpha of the window, not GetOpacity, which would return the
        // value even if it never reached the screen.
        ASSERT_TRUE(::GetLayeredWindowAttributes(floaty->GetSafeHwnd(), NULL, &shown, &flags)) << dx;
        EXPECT_EQ(shown, alpha) << dx;
    }
    floaty->DestroyWindow();
    ctltest::Pump();
}

// Goes through one mini toolbar replacing another, then the change from context-menu mode to
// normal mode, and last the bookkeeping of the active pointer without any window.
TEST_F(RibbonMiniToolbar, OneAtATimeAndAContextMenuModeThatWaitsForAClick) {
    CRuzaRibbonFloaty* first = Show();
    ASSERT_NE(first, nullptr);
    // Taken before the second Show, which closes the first mini toolbar and makes its pointer
    // unusable.
    const HWND hwndFirst = first->GetSafeHwnd();
    EXPECT_EQ(first->GetRibbonMenuBar().GetPanel()->GetCount(), 2) << "copies of the elements";
    EXPECT_EQ(first->GetRibbonMenuBar().GetPanel()->GetElement(0)->GetOriginal(), elements[0]);
    CRuzaRibbonFloaty* second = Show(TRUE);
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(::IsWindow(hwndFirst)) << "a new mini toolbar closes the old one";
    EXPECT_EQ(CRuzaRibbonFloaty::GetActive(), second);

    // Context-menu mode: opaque and deaf to the distance until clicked.
    ::SetCursorPos(1000, 900);
    // The same cursor position and the same wait close it further down, once the click has ended
    // context-menu mode.
    ctltest::Advance(300);
    EXPECT_TRUE(::IsWindow(second->GetSafeHwnd()));
    CRuzaRibbonPanelMenuBar& bar2 = second->GetRibbonMenuBar();
    const CPoint at = bar2.GetPanel()->GetElement(0)->GetLayoutRect().CenterPoint();
    ctltest::MouseMove(bar2, at);
    ctltest::MouseMove(bar2, at + CPoint(1, 0));
    ctltest::Click(bar2, at);
    EXPECT_FALSE(second->IsContextMenuMode()) << "a click activated it";
    EXPECT_TRUE(::IsWindow(second->GetSafeHwnd())) << "a mini toolbar stays after a command";
    // Pending messages are handled before the commands are read. The list must hold 601 exactly
    // once: the copy sends the command of its original.
    Drain();
    EXPECT_EQ(frame.commands, (std::vector<UINT>{601}));
    // Now the distance counts.
    ::SetCursorPos(1000, 900);
    ctltest::Advance(300);
    EXPECT_EQ(CRuzaRibbonFloaty::GetActive(), nullptr);

    // A mini toolbar that goes while another one is active leaves that one
    // active.
    auto* older = new CRuzaRibbonFloaty;
    CRuzaRibbonFloaty newer;  // the older one has no window to close
    EXPECT_EQ(CRuzaRibbonFloaty::GetActive(), &newer);
    delete older;
    EXPECT_EQ(CRuzaRibbonFloaty::GetActive(), &newer) << "only its own pointer is cleared";
}

// Covers the layout of plain groups, the empty group, the quick access toolbar with its fixed last
// child, and replacing an element inside a nested group.
TEST(RibbonButtonsGroup, PlacesOfOneToThreeChildrenAndThoseThatDoNotFit) {
    ProbeCanvas canvas(10, 10);
    CRuzaRibbonCategory category;
    ribbontest::FillCategory(category);
    for (int count = 1; count <= 3; ++count) {
        CRuzaRibbonButtonsGroup group;
        group.SetParentCategory(&category);
        for (int i = 0; i < count; ++i) ASSERT_TRUE(group.AddButton(new CRuzaRibbonButton(10 + i, L"B", i, -1)));
        // The order matters: measure, set the rectangle, then call OnAfterChangeRect, which places
        // the children inside it. Without the last step the children keep their former rectangles.
        const CSize size = group.GetRegularSize(canvas.DC());
        group.SetRect(CRect(CPoint(0, 0), size));
        group.OnAfterChangeRect(canvas.DC());
        // The row is the number of children less one, the column the child. A single child gets 1;
        // otherwise the first gets 2, the last 3 and one between them 4.
        static const int places[3][3] = {{1}, {2, 3}, {2, 4, 3}};
        for (int i = 0; i < count; ++i) {
            EXPECT_EQ(group.GetButton(i)->GetLocation(), places[count - 1][i]) << count << " " << i;
            EXPECT_FALSE(group.GetButton(i)->GetLayoutRect().IsRectEmpty());
        }
        // Too narrow: the last children are hidden, not clipped.
        const CRect& rectGroup = group.GetLayoutRect();
        group.SetRect(CRect(rectGroup.left, rectGroup.top, rectGroup.right - 5, rectGroup.bottom));
        group.OnAfterChangeRect(canvas.DC());
        // With one child this means that even the only button disappears when the group is 5
        // pixels too narrow.
        EXPECT_TRUE(group.GetButton(count - 1)->GetLayoutRect().IsRectEmpty()) << count;
    }
    // An empty group: no height, twice the extra margin wide.
    CRuzaRibbonButtonsGroup empty;
    EXPECT_EQ(empty.GetRegularSize(canvas.DC()),
              CSize(2 * CRuzaVisualManager::GetInstance()->GetRibbonElementExtraMargin(), 0));
    EXPECT_EQ(empty.AddToListBox(NULL, TRUE), -1);
    EXPECT_TRUE(empty.AllowsNonCollapsiblePanel());
    EXPECT_FALSE(empty.IsGroupSeparatorAllowed());

    // The quick access toolbar keeps its last child (the customize button).
    CRuzaRibbonQuickAccessToolbar qat;
    qat.SetParentCategory(&category);
    for (int i = 0; i < 3; ++i) {
        CRuzaRibbonButton source(20 + i, L"Q", i, -1);
        source.SetParentCategory(&category);
        // Add stores a copy and puts it before the customize button. After three rounds the
        // commands are at 0 to 2 and the customize button is at 3.
        ASSERT_TRUE(qat.Add(&source));
        qat.GetButton(i)->SetOriginal(NULL);  // the sources go at the end of the loop
    }
    const CSize size = qat.GetRegularSize(canvas.DC());
    // 20 pixels short is enough to push out the last command but not the one before it, so exactly
    // the child at 2 gives way to the customize button.
    qat.SetRect(CRect(0, 0, size.cx - 20, size.cy));
    qat.OnAfterChangeRect(canvas.DC());
    EXPECT_FALSE(qat.GetButton(3)->GetLayoutRect().IsRectEmpty()) << "the customize button stays";
    EXPECT_TRUE(qat.GetButton(2)->GetLayoutRect().IsRectEmpty());
    EXPECT_FALSE(qat.GetButton(1)->GetLayoutRect().IsRectEmpty());

    // Replacing a child of a nested group deletes the old one there.
    CRuzaRibbonButtonsGroup outer;
    auto* inner = new CRuzaRibbonButtonsGroup;
    ASSERT_TRUE(inner->AddButton(new CRuzaRibbonButton(30, L"Old")));
    ASSERT_TRUE(outer.AddButton(inner));
    // Created without a text, so the "Old" found in it afterwards can only have been taken over
    // from the button it replaced.
    auto* fresh = new CRuzaRibbonButton;
    EXPECT_TRUE(outer.ReplaceByID(30, fresh));
    EXPECT_EQ(inner->GetButton(0), fresh);
    EXPECT_EQ(fresh->GetText(), CString(L"Old"));
}

// Draws a check box and a radio button through the recording manager and compares what the
// elements asked it to draw, not pixels.
TEST(RibbonCheckBox, MarksForCheckedIndeterminatePressedAndGlassText) {
    // The default manager is shared by all controls, so the probe is taken out again at the end of
    // the test.
    CRuzaVisualManager::SetDefaultManager(RUNTIME_CLASS(CCheckProbe));
    ProbeCanvas canvas(120, 30);
    CRuzaRibbonCheckBox box(1, L"Ruler");
    CRuzaRibbonRadioButton radio(2, L"Left");
    // The text is measured first because the regular size depends on it. The radio button is not
    // measured; it borrows the rectangle of the check box.
    box.OnCalcTextSize(canvas.DC());
    box.SetRect(CRect(CPoint(0, 0), box.GetRegularSize(canvas.DC())));
    radio.SetRect(box.GetLayoutRect());
    EXPECT_EQ(box.GetRegularSize(canvas.DC()), box.GetCompactSize(canvas.DC()));
    // Although a BOOL, checked also carries 2, the indeterminate state.
    struct Case {
        BOOL checked, pressed, highlighted, disabled;
        int state;  // the check box's; the radio is on for 1 and 2
        BOOL drawnHighlighted, drawnPressed;
    };
    // Pressed with the cursor on it, an unchecked box already shows the mark, 1. Pressed with the
    // cursor moved off, it shows 0 and is not drawn pressed. A disabled one is not drawn
    // highlighted even if its state says so.
    const Case cases[] = {
        {FALSE, FALSE, FALSE, FALSE, 0, FALSE, FALSE}, {TRUE, FALSE, FALSE, FALSE, 1, FALSE, FALSE},
        {2, FALSE, FALSE, FALSE, 2, FALSE, FALSE},     {FALSE, TRUE, TRUE, FALSE, 1, TRUE, TRUE},
        {FALSE, TRUE, FALSE, FALSE, 0, FALSE, FALSE},  {FALSE, FALSE, TRUE, TRUE, 0, FALSE, FALSE},
    };
    for (const Case& c : cases) {
        for (CRuzaRibbonCheckBox* element : {&box, static_cast<CRuzaRibbonCheckBox*>(&radio)}) {
            element->SetState(CRuzaBaseRibbonElement::StateChecked, c.checked);
            element->SetState(CRuzaBaseRibbonElement::StatePressed, c.pressed);
            element->SetState(CRuzaBaseRibbonElement::StateHighlighted, c.highlighted);
            element->SetState(CRuzaBaseRibbonElement::StateDisabled, c.disabled);
        }
        // Cleared for each case, so a size of 1 proves that one OnDraw asks for one mark and that
        // entry 0 belongs to this case.
        CCheckProbe::boxes.clear();
        CCheckProbe::radios.clear();
        box.OnDraw(canvas.DC());
        radio.OnDraw(canvas.DC());
        ASSERT_EQ(CCheckProbe::boxes.size(), 1u);
        ASSERT_EQ(CCheckProbe::radios.size(), 1u);
        EXPECT_EQ(CCheckProbe::boxes[0].state, c.state) << c.checked << c.pressed << c.highlighted;
        EXPECT_EQ(CCheckProbe::boxes[0].highlighted, c.drawnHighlighted);
        EXPECT_EQ(CCheckProbe::boxes[0].pressed, c.drawnPressed);
        EXPECT_EQ(CCheckProbe::boxes[0].enabled, !c.disabled);
        // A radio button has no indeterminate look: states 1 and 2 both count as on, so only zero
        // or not zero is compared.
        EXPECT_EQ(CCheckProbe::radios[0].state != 0, c.state != 0);
    }
    // Disabled on glass: the disabled text colour in a panel, the
    // highlighted one on the quick access toolbar.
    box.SetState(CRuzaBaseRibbonElement::StateDisabled, TRUE);
    // A static switch that affects other drawing as well, so it is on just for these two draws.
    CRuzaToolBarImages::SetDrawOnGlass(TRUE);
    CCheckProbe::glassColours.clear();
    box.OnDraw(canvas.DC());
    box.SetQuickAccessMode(TRUE);
    box.OnDraw(canvas.DC());
    CRuzaToolBarImages::SetDrawOnGlass(FALSE);
    EXPECT_EQ(CCheckProbe::glassColours, (std::vector<COLORREF>{RGB(1, 2, 3), RGB(4, 5, 6)}));
    CRuzaVisualManager::SetDefaultManager(NULL);
}

// ---------------------------------------------------------------- the MDI window list

namespace {

// A real MDI frame with a ribbon bar as its child. The button is in no category; it is tied to the
// frame only through the bar it is given as parent.
class RibbonWindowList : public ctltest::ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        frame = new CRuzaMDIFrameWnd;
        ASSERT_TRUE(frame->Create(NULL, _T("main"), WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 700, 500)));
        ASSERT_NE(frame->m_hWndMDIClient, nullptr);
        ASSERT_TRUE(bar.Create(AfxRegisterWndClass(0), _T("ribbon"), WS_CHILD | WS_VISIBLE, CRect(0, 0, 700, 100),
                               frame, 1));
        button.SetParentRibbonBar(&bar);
        button.SetWindowsMenu();
    }
    void TearDown() override {
        // The sub-items go while the frame and the bar still exist. The bar is a member of the
        // fixture, so its window is destroyed before the frame takes its own children down.
        button.RemoveAllSubItems();
        bar.DestroyWindow();
        frame->DestroyWindow();  // deletes the frame and its children
        ctltest::Pump();
        ControlsTest::TearDown();
    }
    // Adds a child window to the frame, or returns NULL. The caller does not delete it: it goes
    // with its window, at the latest when the frame is destroyed.
    CRuzaMDIChildWnd* AddChild(LPCTSTR title) {
        auto* child = new CRuzaMDIChildWnd;
        if (!child->Create(NULL, title, WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CFrameWnd::rectDefault, frame))
            return NULL;
        ctltest::Pump();
        return child;
    }
    CRuzaMDIFrameWnd* frame = NULL;
    CRuzaRibbonBar bar;
    CRuzaRibbonButton button{1, L"Window"};
};

}  // namespace

// The list is rebuilt by FillWindowList, which removes as many items from the end as it added last
// time and then appends a separator and the children.
TEST_F(RibbonWindowList, NumbersTheChildrenChecksTheActiveOneAndKeepsTheApplicationsItems) {
    ASSERT_TRUE(button.AddSubItem(new CRuzaRibbonButton(50, L"New window")));
    CRuzaMDIChildWnd* first = AddChild(_T("Alpha"));
    CRuzaMDIChildWnd* second = AddChild(_T("Beta"));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // The child created last would be the active one, so the first is activated to show that the
    // check mark follows activation, not creation.
    frame->MDIActivate(first);
    // The second round must replace the list, not add to it: one own item, one separator and two
    // children make 4 both times, of which 3 belong to the list.
    for (int round = 0; round < 2; ++round) {
        button.FillWindowList();
        ASSERT_EQ(button.GetSubItemCount(), 4) << round;
        EXPECT_EQ(button.GetWindowsMenuItemCount(), 3);
        EXPECT_EQ(button.GetSubItem(0)->GetID(), 50u) << "the application's own item stays";
        EXPECT_TRUE(button.GetSubItem(1)->IsSeparator());
        for (int i = 2; i < 4; ++i) {
            CRuzaBaseRibbonElement* item = button.GetSubItem(i);
            // All window items share one command, so the child is told apart by the window handle
            // in the item's data.
            EXPECT_EQ(item->GetID(), CRuzaBaseRibbonElement::kWindowListCommand);
            HWND hwnd = (HWND)item->GetData();
            CString title;
            ::GetWindowText(hwnd, title.GetBuffer(64), 64);
            // The title was written straight into the buffer, so the string has to find its length
            // again before it is used.
            title.ReleaseBuffer();
            CString expected;
            // Numbers start at 1 while the first child is at index 2, hence i - 1. The title is
            // read from the item's own window, so the order of the children does not matter.
            expected.Format(_T("&%d %s"), i - 1, (LPCTSTR)title);
            EXPECT_EQ(item->GetText(), expected);
            EXPECT_EQ(item->IsChecked(), hwnd == first->GetSafeHwnd());
        }
    }
    // Emptied: the next rebuild starts from nothing and never deletes the
    // application's items; a stale count never reaches before the array.
    button.RemoveAllSubItems();
    EXPECT_EQ(button.GetWindowsMenuItemCount(), 0);
    ASSERT_TRUE(button.AddSubItem(new CRuzaRibbonButton(51, L"Arrange")));
    button.FillWindowList();
    EXPECT_EQ(button.GetSubItem(0)->GetID(), 51u);
    EXPECT_EQ(button.GetSubItemCount(), 4);
    // 99 is far more than the 4 items present. Removal stops at an empty array, taking "Arrange"
    // along, and the separator and two children make 3.
    CRuzaRibbonButtonTestPeer::SetWindowsMenuItemCount(button, 99);
    button.FillWindowList();
    EXPECT_EQ(button.GetSubItemCount(), 3) << "everything went, then the list came back";

    // Running an item activates its child.
    CRuzaBaseRibbonElement* item = NULL;
    for (int i = 0; i < button.GetSubItemCount(); ++i)
        if ((HWND)button.GetSubItem(i)->GetData() == second->GetSafeHwnd()) item = button.GetSubItem(i);
    ASSERT_NE(item, nullptr);
    // Alpha was active until now, so finding Beta active afterwards must come from the command.
    EXPECT_TRUE(item->NotifyCommand(FALSE));
    EXPECT_EQ(frame->MDIGetActive(), second);
}

// A child's title is listed up to 255 characters.
TEST_F(RibbonWindowList, TitlesKeepUpTo255Characters) {
    const struct {
        int length, kept;
    } cases[] = {{254, 254}, {255, 255}, {300, 255}};
    for (const auto& c : cases) {
        const CString title(L'T', c.length);
        CRuzaMDIChildWnd* child = AddChild(title);
        ASSERT_NE(child, nullptr) << c.length;
        button.FillWindowList();
        ASSERT_EQ(button.GetSubItemCount(), 2) << c.length;
        // The limit is for the title alone; the number is put in front of it. A title of 300 gives
        // 3 + 255 = 258 characters.
        EXPECT_EQ(button.GetSubItem(1)->GetText(), L"&1 " + CString(L'T', c.kept)) << c.length;
        // Destroyed before the next case, so that there is again a single child, numbered 1, after
        // the separator.
        child->DestroyWindow();
        ctltest::Pump();
    }
}

// The dialog item comes when there are more than nine children, or always if the third argument is
// TRUE.
TEST_F(RibbonWindowList, NineChildrenAtMostThenTheWindowsDialogItem) {
    frame->SetWindowsDialogCommand(0xE130, _T("&Windows..."));
    for (int i = 0; i < 3; ++i) ASSERT_NE(AddChild(_T("Doc")), nullptr);
    button.FillWindowList();
    EXPECT_EQ(button.GetSubItemCount(), 4) << "separator and three: no dialog item";
    frame->SetWindowsDialogCommand(0xE130, _T("&Windows..."), TRUE);
    button.FillWindowList();
    ASSERT_EQ(button.GetSubItemCount(), 5);
    EXPECT_EQ(button.GetSubItem(4)->GetID(), 0xE130u);
    // Turns the forced item off again, so that below it can only come from the number of children:
    // 3 + 9 = 12.
    frame->SetWindowsDialogCommand(0xE130, _T("&Windows..."), FALSE);
    for (int i = 0; i < 9; ++i) ASSERT_NE(AddChild(_T("More")), nullptr);
    button.FillWindowList();
    ASSERT_EQ(button.GetSubItemCount(), 1 + 9 + 1);
    // The separator is at 0 and the children at 1 to 9, which leaves 10 for the dialog item.
    EXPECT_EQ(button.GetSubItem(9)->GetText().Left(3), CString(_T("&9 ")));
    EXPECT_EQ(button.GetSubItem(10)->GetID(), 0xE130u);
    EXPECT_EQ(button.GetSubItem(10)->GetText(), CString(_T("&Windows...")));
}

TEST_F(RibbonMiniToolbar, AnOpenDropDownKeepsItOpaqueUntilTheCursorCameBack) {
    // With this element in the array, Show adds neither Bold nor Italic. The button needs a
    // sub-item to have a drop-down.
    elements.Add(new CRuzaRibbonButton(610, L"Colour", 2, -1));
    static_cast<CRuzaRibbonButton*>(elements[0])->AddSubItem(new CRuzaRibbonButton(611, L"Red"));
    elements[0]->SetParentCategory(category);
    CRuzaRibbonFloaty* floaty = Show();
    ASSERT_NE(floaty, nullptr);
    const CRect rect = WindowRect(floaty);
    // The drop-down belongs to the copy on the mini toolbar, not to the original in the array.
    CRuzaBaseRibbonElement* copy = floaty->GetRibbonMenuBar().GetPanel()->GetElement(0);
    copy->OnShowPopupMenu();
    ctltest::Pump();
    ASSERT_NE(copy->GetPopupMenu(), nullptr);
    ::SetCursorPos(rect.right + 100, rect.bottom + 100);  // far away
    // 100 pixels is well past the 45 at which a mini toolbar not yet visited closes, so only the
    // open drop-down keeps it.
    ctltest::Advance(200);
    EXPECT_TRUE(::IsWindow(floaty->GetSafeHwnd())) << "opaque while the drop-down is open";
    EXPECT_TRUE(floaty->IsKeptOpaque());
    copy->ClosePopupMenu();
    ctltest::Pump();
    ASSERT_EQ(CRuzaPopupMenu::GetActiveMenu(), floaty) << "the mini toolbar is the active popup again";
    EXPECT_TRUE(floaty->UpdateTransparency() || floaty->GetOpacity() == 255);
    EXPECT_EQ(floaty->GetOpacity(), 255) << "still opaque after the drop-down closed";
    ::SetCursorPos(rect.CenterPoint().x, rect.CenterPoint().y);
    floaty->UpdateTransparency();
    EXPECT_FALSE(floaty->IsKeptOpaque()) << "the cursor came back";
    ::SetCursorPos(rect.right + 30, rect.top + 1);
    floaty->UpdateTransparency();
    // At 30 pixels it is 100 after a visit but would be 50 without one, so this value also proves
    // that the visit was remembered.
    EXPECT_EQ(floaty->GetOpacity(), 100) << "the distance counts again (it has been inside)";
    floaty->DestroyWindow();
    ctltest::Pump();
}

// The system setting for tooltips on the mini toolbar decides whether its
// bar has a tooltip at all, also after the tooltips are made again.
TEST_F(RibbonMiniToolbar, TheTooltipSettingDecidesWhetherItsBarHasATooltip) {
    // The setting is global and is put back at the end for the tests that follow.
    const BOOL saved = GetGlobalData().panelMenuTooltips;
    for (const BOOL on : {TRUE, FALSE}) {
        GetGlobalData().panelMenuTooltips = on;
        CRuzaRibbonFloaty* floaty = Show();
        ASSERT_NE(floaty, nullptr);
        CRuzaRibbonPanelMenuBar& menuBar = floaty->GetRibbonMenuBar();
        EXPECT_EQ(menuBar.GetToolTip() != NULL && menuBar.GetToolTip()->GetSafeHwnd() != NULL, on) << on;
        // Makes the tooltips again while the setting is unchanged. With the setting off, this must
        // not bring a tooltip into being.
        menuBar.SendMessage(RUZA_UPDATETOOLTIPS, RUZA_TOOLTIP_TYPE_RIBBON);
        EXPECT_EQ(menuBar.GetToolTip() != NULL && menuBar.GetToolTip()->GetSafeHwnd() != NULL, on) << on << ", made again";
        floaty->DestroyWindow();
        Drain();
    }
    GetGlobalData().panelMenuTooltips = saved;
}

// A mini toolbar lays its elements out in a row, not as a menu: a button's
// drop-down opens from its arrow, below the button, as on the ribbon.
TEST_F(RibbonMiniToolbar, AButtonsDropDownOpensFromItsArrowBelowIt) {
    auto* colour = new CRuzaRibbonButton(603, L"Colour", 2, -1);
    ASSERT_TRUE(colour->AddSubItem(new CRuzaRibbonButton(604, L"Red")));
    // Show fills only an empty array, so Bold is added by hand to give the button a neighbour in
    // the row.
    elements.Add(new CRuzaRibbonButton(601, L"Bold", 0, -1));
    elements.Add(colour);
    for (INT_PTR i = 0; i < elements.GetSize(); ++i) elements[i]->SetParentCategory(category);
    CRuzaRibbonFloaty* floaty = Show();
    ASSERT_NE(floaty, nullptr);
    CRuzaRibbonPanelMenuBar& menuBar = floaty->GetRibbonMenuBar();
    auto* copy = DYNAMIC_DOWNCAST(CRuzaRibbonButton, menuBar.GetPanel()->FindByID(603));
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->IsMenuMode());
    const CPoint arrow = copy->GetMenuRect().CenterPoint();
    // The centre of an empty rectangle would be no arrow to click on, so this is checked before
    // the mouse is used.
    ASSERT_FALSE(copy->GetMenuRect().IsRectEmpty());
    ctltest::MouseMove(menuBar, arrow);
    ctltest::Click(menuBar, arrow);
    ASSERT_NE(copy->GetPopupMenu(), nullptr) << "the arrow opened the drop-down";
    CRect rectPopup;
    copy->GetPopupMenu()->GetWindowRect(&rectPopup);
    // The button's rectangle is in the coordinates of the bar and the popup's in those of the
    // screen, so the lower left corner is converted before the two are compared.
    const CPoint below = ctltest::ToScreen(menuBar, CPoint(copy->GetLayoutRect().left, copy->GetLayoutRect().bottom));
    EXPECT_EQ(rectPopup.TopLeft(), below) << "below the button, not beside it";
    copy->ClosePopupMenu();
    floaty->SendMessage(WM_CLOSE);
    ctltest::Pump();
}
