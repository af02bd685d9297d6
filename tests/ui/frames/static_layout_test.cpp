// The anchor layout through real windows: anchors by id and handle, the
// first anchor winning, the shares of the size change each child moves and
// grows by, the minimum size, drop-down combo boxes, destroyed children, and
// one deferred batch that leaves still children alone.
#include "afx/afx.h"
#include "controls/controls.h"
#include "ui/controls/RuzaDialog.h"
#include "ui/toolbars/RuzaDlgImpl.h"
#include "ui/controls/RuzaFormView.h"
#include "ui/controls/RuzaPropertyPage.h"
#include "ui/frames/RuzaPropertySheet.h"
#include "ui/docking/RuzaDialogBar.h"
#include "ui/controls/RuzaStaticLayout.h"
#include "user/user.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A host window that counts its children's position changes.
class CLayoutHost : public CWnd {
public:
    // A borderless popup has a client area as large as the window, so CreateAt(200, 100) gives the
    // layout exactly 200 by 100 to measure and the tests can write plain numbers.
    BOOL CreateAt(int cx, int cy) {
        return CreateEx(0, AfxRegisterWndClass(0), _T("host"), WS_POPUP | WS_VISIBLE, 0, 0, cx, cy, nullptr,
                        nullptr);
    }
};

// Each test gets a fresh 200 by 100 host and a layout bound to it. Children are placed in the
// host's client coordinates, anchored at that size, and read back with RectOf after ResizeHost.
class StaticLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(TavRegisterControlClasses());
        ASSERT_TRUE(host.CreateAt(200, 100));
        // Made through the runtime class, so the test also covers dynamic creation. CreateObject
        // hands over a heap object, which the unique_ptr then owns.
        layout.reset(static_cast<CRuzaStaticLayout*>(RUNTIME_CLASS(CRuzaStaticLayout)->CreateObject()));
        ASSERT_TRUE(layout->Create(&host));
    }
    // Runs even when an assertion in SetUp failed, so the host may have no window yet. The layout
    // goes first because it was bound to the host.
    void TearDown() override {
        layout.reset();
        if (host.GetSafeHwnd() != NULL) host.DestroyWindow();
    }
    // For a child window the menu argument of CreateWindowExW carries the control id, which is
    // what AddAnchorById looks up. The extra style is added to WS_CHILD and WS_VISIBLE.
    HWND Child(UINT id, CRect rect, const wchar_t* cls = L"Static", DWORD style = 0) {
        return ::CreateWindowExW(0, cls, L"", WS_CHILD | WS_VISIBLE | style, rect.left, rect.top, rect.Width(),
                                 rect.Height(), host.GetSafeHwnd(), (HMENU)(UINT_PTR)id, nullptr, nullptr);
    }
    // GetWindowRect answers in screen coordinates. Mapping the rectangle as two points brings both
    // corners into the host's client area, where the expected values are written.
    CRect RectOf(HWND hwnd) {
        CRect rect;
        ::GetWindowRect(hwnd, rect);
        ::MapWindowPoints(NULL, host.GetSafeHwnd(), reinterpret_cast<POINT*>(&rect), 2);
        return rect;
    }
    // The host class has no size handling of its own, so the layout must be run by hand after the
    // window has its new size.
    void ResizeHost(int cx, int cy) {
        host.SetWindowPos(NULL, 0, 0, cx, cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        layout->AdjustLayout();
    }

    CLayoutHost host;
    std::unique_ptr<CRuzaStaticLayout> layout;
};

// The host grows by 100 across and 60 down. Types are bit sets: 1 acts across, 2 down, 3 both
// ways, and the percentages scale each direction's share. Growing by (25, 25) percent adds 25 and
// 15, so the corner (50, 40) ends at (75, 55).
TEST_F(StaticLayoutTest, ChildrenMoveAndGrowByTheirShareOfTheChange) {
    const CRect start(10, 20, 50, 40);
    struct Case {
        const char* name;
        int move, size;
        CSize movePct, sizePct;
        CRect after;  // host 200x100 grown to 300x160
    } cases[] = {
        {"fixed", 0, 0, {100, 100}, {100, 100}, CRect(10, 20, 50, 40)},
        {"right edge", 1, 0, {100, 100}, {100, 100}, CRect(110, 20, 150, 40)},
        {"half way right", 1, 0, {50, 100}, {100, 100}, CRect(60, 20, 100, 40)},
        {"bottom right", 3, 0, {100, 100}, {100, 100}, CRect(110, 80, 150, 100)},
        {"both with no vertical share moves only across", 3, 0, {100, 0}, {100, 100}, CRect(110, 20, 150, 40)},
        {"grows wide", 0, 1, {100, 100}, {100, 100}, CRect(10, 20, 150, 40)},
        {"grows both by a quarter", 0, 3, {100, 100}, {25, 25}, CRect(10, 20, 75, 55)},
        {"moves down and grows wide", 2, 1, {100, 100}, {100, 100}, CRect(10, 80, 150, 100)},
    };
    // Incremented before use, so the ids run from 101 and no two children share one.
    UINT id = 100;
    std::vector<HWND> children;
    for (const Case& c : cases) {
        // All children start on the same rectangle, so any difference afterwards comes from the
        // anchor alone.
        HWND child = Child(++id, start);
        children.push_back(child);
        ASSERT_TRUE(layout->AddAnchor(child, c.move, c.size, c.movePct, c.sizePct)) << c.name;
    }
    // The anchors were made at 200 by 100, and the change is measured from there.
    ResizeHost(300, 160);
    for (size_t i = 0; i < children.size(); ++i) EXPECT_EQ(RectOf(children[i]), cases[i].after) << cases[i].name;
    // Back to the designed size: every child is where it started.
    ResizeHost(200, 100);
    // A layout that added each change to the last result without taking it back would leave the
    // children displaced here.
    for (size_t i = 0; i < children.size(); ++i) EXPECT_EQ(RectOf(children[i]), start) << cases[i].name;
}

TEST_F(StaticLayoutTest, AnchorsAreRefusedForStrangersAndTheFirstOneWins) {
    HWND child = Child(7, CRect(10, 10, 30, 30));
    CWnd other;
    // A second top-level window, neither the host nor one of its descendants, to serve as a parent
    // for the stranger.
    ASSERT_TRUE(other.CreateEx(0, AfxRegisterWndClass(0), _T("other"), WS_POPUP, 0, 0, 50, 50, nullptr, nullptr));
    HWND stranger = ::CreateWindowExW(0, L"Static", L"", WS_CHILD, 0, 0, 5, 5, other.GetSafeHwnd(), NULL, nullptr,
                                      nullptr);
    // Its parent is the anchored child rather than the host, so it is a descendant at the second
    // level.
    HWND grandchild = ::CreateWindowExW(0, L"Static", L"", WS_CHILD | WS_VISIBLE, 1, 1, 5, 5, child, NULL, nullptr,
                                        nullptr);

    EXPECT_FALSE(layout->AddAnchor(NULL, 1, 0));
    // A value that is not NULL but stands for no window, so a bare NULL check would not be enough
    // to refuse it.
    EXPECT_FALSE(layout->AddAnchor((HWND)(UINT_PTR)0x7777, 1, 0));
    EXPECT_FALSE(layout->AddAnchor(stranger, 1, 0));
    // A real window that is not below the host is refused just like a child of another window.
    EXPECT_FALSE(layout->AddAnchor(other.GetSafeHwnd(), 1, 0));
    EXPECT_FALSE(layout->AddAnchorById(999, 1, 0));
    // Finds the same window as the variable child. The next call therefore meets an existing
    // anchor and must fail without changing it.
    EXPECT_TRUE(layout->AddAnchorById(7, 1, 0));
    EXPECT_FALSE(layout->AddAnchor(child, 3, 3)) << "the first anchor of a window wins";
    EXPECT_TRUE(layout->AddAnchor(grandchild, 0, 0)) << "a child at any depth";
    CRuzaStaticLayout::XWndItem item;
    ASSERT_TRUE(layout->FindItem(child, item));
    // Still the values of the first call, 1 and 0, and not the 3 and 3 of the refused one. With
    // move type 1 and no shares passed, the stored move share is (100, 0).
    EXPECT_EQ(item.m_nMoveType, 1);
    EXPECT_EQ(item.m_nSizeType, 0);
    EXPECT_EQ(item.m_szMovePercent, CSize(100, 0));
    EXPECT_FALSE(layout->FindItem(stranger, item));

    // Without a host there is nothing to anchor to.
    CRuzaStaticLayout unbound;
    // A null host makes Create fail. The child used next is a live window, so that refusal comes
    // from the missing host and not from a bad handle.
    EXPECT_FALSE(unbound.Create(nullptr));
    EXPECT_FALSE(unbound.AddAnchor(child, 1, 0));
    other.DestroyWindow();
}

// The minimum equals the size at which the child is anchored. At 120 by 60 the layout still
// reckons with 200 by 100, so the change is zero. At 260 by 130 the change is (60, 30), which
// takes 150, 70 to 210, 100.
TEST_F(StaticLayoutTest, HostSmallerThanTheMinimumLaysOutAtTheMinimum) {
    layout->SetMinSize(CSize(200, 100));
    HWND right = Child(1, CRect(150, 70, 190, 90));
    ASSERT_TRUE(layout->AddAnchor(right, 3, 0));
    ResizeHost(120, 60);
    EXPECT_EQ(RectOf(right), CRect(150, 70, 190, 90)) << "stops at the minimum; clipped";
    ResizeHost(260, 130);
    EXPECT_EQ(RectOf(right), CRect(210, 100, 250, 120));
    CRect area;
    // Above the minimum the reported area is the true client area.
    layout->GetHostWndRect(area);
    EXPECT_EQ(area, CRect(0, 0, 260, 130));
}

// For CBS_DROPDOWN the vertical bit is taken out of the size type when the anchor is stored: 3
// becomes 1 and 2 becomes 0. The table expects drop-down lists and simple boxes to keep 3.
TEST_F(StaticLayoutTest, DropDownComboBoxesOnlyWiden) {
    struct Case {
        const char* name;
        DWORD style;
        int sizeType, expected;
    } cases[] = {
        {"drop-down, both", CBS_DROPDOWN, 3, 1},
        {"drop-down, vertical", CBS_DROPDOWN, 2, 0},
        {"drop-down list, both", CBS_DROPDOWNLIST, 3, 3},
        {"simple, both", CBS_SIMPLE, 3, 3},
    };
    UINT id = 10;
    for (const Case& c : cases) {
        // The height given to a drop-down combo box at creation includes its list, so the 110 here
        // is not the height of the closed control.
        HWND combo = Child(++id, CRect(10, 10, 100, 120), L"ComboBox", c.style);
        ASSERT_NE(combo, (HWND)NULL) << c.name;
        ASSERT_TRUE(layout->AddAnchor(combo, 0, c.sizeType));
        CRuzaStaticLayout::XWndItem item;
        ASSERT_TRUE(layout->FindItem(combo, item));
        EXPECT_EQ(item.m_nSizeType, c.expected) << c.name;
    }
}

TEST_F(StaticLayoutTest, AnchorsBeforeTheHostHasAnAreaAreDroppedAndDestroyedChildrenSkipped) {
    // An empty client area at 0, 0: nothing stored, and the answer says so.
    ResizeHost(0, 0);
    // The window itself is valid and a child of the host, so only the empty area can be the reason
    // for the refusals.
    HWND early = Child(1, CRect(0, 0, 10, 10));
    EXPECT_FALSE(layout->AddAnchor(early, 1, 0));
    EXPECT_FALSE(layout->AddAnchorById(1, 1, 0));
    EXPECT_EQ(layout->GetItemCount(), 0);
    CRuzaStaticLayout::XWndItem dropped;
    EXPECT_FALSE(layout->FindItem(early, dropped));

    // The same layout accepts anchors once its host has an area again; the earlier refusals leave
    // nothing behind.
    ResizeHost(200, 100);
    HWND gone = Child(2, CRect(10, 10, 30, 30));
    HWND stays = Child(3, CRect(40, 10, 60, 30));
    ASSERT_TRUE(layout->AddAnchor(gone, 1, 0));
    ASSERT_TRUE(layout->AddAnchor(stays, 1, 0));
    ::DestroyWindow(gone);
    // The item of the destroyed window is still in the list when the layout runs. DeferWindowPos
    // returns NULL when it fails and the batch is lost with it, so a dead handle must be skipped
    // for the other child to move by 50.
    ResizeHost(250, 100);
    EXPECT_EQ(RectOf(stays), CRect(90, 10, 110, 30));
}

// Counts the position changes a window is asked for.
struct Recorder {
    // The system sends WM_WINDOWPOSCHANGING before it applies a position request, even one that
    // would alter nothing. Counting it therefore shows that a window was included, which comparing
    // rectangles could not.
    static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_WINDOWPOSCHANGING) ++changes;
        return ::DefWindowProcW(hwnd, message, wParam, lParam);
    }
    // Static because a window procedure has no object to store it in. It is shared by all windows
    // of the class, so a test must reset it before counting.
    static inline int changes = 0;
};

// Children that neither move nor grow are never touched by the batch.
TEST_F(StaticLayoutTest, StillChildrenAreLeftOutOfTheBatch) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = Recorder::Proc;
    wc.lpszClassName = L"RuzaLayoutRecorder";
    ::RegisterClassW(&wc);
    HWND still = Child(1, CRect(10, 10, 30, 30), L"RuzaLayoutRecorder");
    HWND moving = Child(2, CRect(40, 10, 60, 30));
    ASSERT_TRUE(layout->AddAnchor(still, 0, 0));
    ASSERT_TRUE(layout->AddAnchor(moving, 1, 0));
    // Showing the new window may already have counted, so the count starts again just before the
    // resize.
    Recorder::changes = 0;
    // Resizing a parent sends its children no position message of their own, so a count above zero
    // could only come from the layout.
    ResizeHost(260, 120);
    EXPECT_EQ(Recorder::changes, 0);
    // Proves that the layout really ran; without it, zero changes would also be the result of
    // doing nothing.
    EXPECT_EQ(RectOf(moving), CRect(100, 10, 120, 30));
}

// A dialog bar scrolled by a fixed amount; its scrolling itself is the
// bar's own business.
class CStaticLayoutScrolledBar : public CRuzaDialogBar {
public:
    // Lets a test set the scroll position by writing the field. That moves no children, so a test
    // has to shift them itself.
    CSize GetScrollPosition() const override { return scroll; }
    CSize scroll{0, 0};
};

// In a scrolled dialog bar the area's origin follows the content while its
// right and bottom edges stay at the client area's.
TEST(StaticLayoutAreaTest, ScrolledDialogBarFollowsItsContent) {
    ASSERT_TRUE(TavRegisterControlClasses());
    CLayoutHost frame;
    ASSERT_TRUE(frame.CreateAt(400, 300));
    CStaticLayoutScrolledBar bar;
    // Created without a border, so the client area is the full 200 by 100 that the table below
    // expects.
    ASSERT_TRUE(bar.CreateEx(0, AfxRegisterWndClass(0), _T("bar"), WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 100),
                             &frame, 1));
    CRuzaStaticLayout layout;
    ASSERT_TRUE(layout.Create(&bar));
    struct Case {
        CSize scroll;
        CRect area;
    } cases[] = {
        {{0, 0}, CRect(0, 0, 200, 100)},
        {{30, 40}, CRect(-30, -40, 200, 100)},
        {{0, 15}, CRect(0, -15, 200, 100)},
    };
    // Scrolled by (30, 40), the area runs from (-30, -40) to (200, 100) and so measures 230 by
    // 140: the scrolled-off part counts as area.
    for (const Case& c : cases) {
        bar.scroll = c.scroll;
        CRect area;
        layout.GetHostWndRect(area);
        EXPECT_EQ(area, c.area) << c.scroll.cx << "," << c.scroll.cy;
    }
    // Anchors made unscrolled; then the content scrolls by (30, 40) and the
    // bar grows by (60, 30). A right and bottom anchor keeps its distance to
    // the client area's edges; a still one goes where the content puts it.
    bar.scroll = CSize(0, 0);
    // Ends at (190, 30), which is 10 from the right edge and 70 from the bottom edge of the client
    // area.
    HWND right = ::CreateWindowExW(0, L"Static", L"", WS_CHILD | WS_VISIBLE, 150, 10, 40, 20, bar.GetSafeHwnd(),
                                   NULL, nullptr, nullptr);
    HWND wide = ::CreateWindowExW(0, L"Static", L"", WS_CHILD | WS_VISIBLE, 10, 10, 100, 20, bar.GetSafeHwnd(), NULL,
                                  nullptr, nullptr);
    ASSERT_TRUE(layout.AddAnchor(right, 3, 0));
    ASSERT_TRUE(layout.AddAnchor(wide, 0, 1));
    // Scrolling moves the children with the content, as the bar does.
    bar.scroll = CSize(30, 40);
    // The layout reads current window positions against the scrolled origin, so the children must
    // be shifted before it runs. SetWindowPos takes parent client coordinates, hence the
    // conversion from the screen.
    for (HWND child : {right, wide}) {
        CRect rect;
        ::GetWindowRect(child, rect);
        bar.ScreenToClient(rect);
        ::SetWindowPos(child, NULL, rect.left - 30, rect.top - 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    }
    bar.SetWindowPos(NULL, 0, 0, 260, 130, SWP_NOMOVE | SWP_NOZORDER);
    layout.AdjustLayout();
    CRect rect;
    ::GetWindowRect(right, rect);
    bar.ScreenToClient(rect);
    // The distances of 10 and 70 hold in the new client area of 260 by 130: the right edge is 260
    // - 10 = 250 and the bottom edge 130 - 70 = 60.
    EXPECT_EQ(rect, CRect(210, 40, 250, 60));
    ::GetWindowRect(wide, rect);
    bar.ScreenToClient(rect);
    // The left and top edges only follow the scroll: 10 - 30 = -20 and 10 - 40 = -30. The area
    // widened from 200 to 290, so the width grows by 90, from 100 to 190.
    EXPECT_EQ(rect, CRect(-20, -30, 170, -10));
    bar.DestroyWindow();
    frame.DestroyWindow();
}

// A form view deletes itself when its window goes.
class CStaticLayoutForm : public CRuzaFormView {
public:
    CStaticLayoutForm() : CRuzaFormView(1u) {}
};

// A form view's area follows its scroll bars' positions as a dialog bar's
// follows its scroll position.
TEST(StaticLayoutAreaTest, ScrolledFormViewFollowsItsScrollBars) {
    CLayoutHost frame;
    ASSERT_TRUE(frame.CreateAt(400, 300));
    // Allocated with new and never deleted here, because the view deletes itself; a form on the
    // stack would be destroyed twice.
    auto* form = new CStaticLayoutForm;
    ASSERT_TRUE(form->CreateEx(0, AfxRegisterWndClass(0), _T("form"), WS_CHILD | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL,
                               CRect(0, 0, 220, 160), &frame, 1));
    CRect client;
    // The scroll bars take their room out of the 220 by 160 window, so the client size is measured
    // instead of assumed.
    form->GetClientRect(client);
    CRuzaStaticLayout layout;
    ASSERT_TRUE(layout.Create(form));
    // SetScrollPos keeps a position inside the range, so the range must reach at least the 120
    // used below.
    form->SetScrollRange(SB_HORZ, 0, 200, FALSE);
    form->SetScrollRange(SB_VERT, 0, 200, FALSE);
    struct Case {
        int sx, sy;
    } cases[] = {{0, 0}, {30, 40}, {0, 15}, {120, 0}};
    for (const Case& c : cases) {
        form->SetScrollPos(SB_HORZ, c.sx, FALSE);
        form->SetScrollPos(SB_VERT, c.sy, FALSE);
        CRect area;
        layout.GetHostWndRect(area);
        EXPECT_EQ(area, CRect(-c.sx, -c.sy, client.Width(), client.Height())) << c.sx << "," << c.sy;
    }
    // Destroys the form's window as its child, and with that the form object, so the pointer must
    // not be used afterwards.
    frame.DestroyWindow();
}

// A page of the layer from a template in memory with no controls.
class CLayoutAreaPage : public CRuzaPropertyPage {
public:
    // The sheet reads the template through m_psp.pResource, which points into this very object.
    // The page must therefore stay in place while it is in use, and a copy would still point at
    // the original's words.
    CLayoutAreaPage() {
        auto* t = reinterpret_cast<DLGTEMPLATE*>(words);
        t->style = WS_CHILD | DS_CONTROL;
        t->cx = 160;
        t->cy = 100;
        // Makes the property sheet take the template from pResource instead of loading one by its
        // id.
        m_psp.dwFlags |= PSP_DLGINDIRECT;
        m_psp.pResource = t;
    }
    // A dialog template must be aligned to four bytes. The zero words behind the header stand for
    // no menu, the default window class and an empty title.
    alignas(4) WORD words[32] = {};
};

// A page's area leaves out the sheet's page header band (at the bottom too
// beside a navigation) and the navigation's width.
TEST(StaticLayoutAreaTest, APropertyPagesAreaLeavesOutTheHeaderBandAndTheNavigation) {
    ASSERT_TRUE(TavRegisterControlClasses());
    // The last column is what the client size loses. In the first case a header of 20 is taken off
    // at top and bottom, 40 in all, and the navigation takes 150 off the width. With the band in
    // the header the height loses nothing, and the tabs case ignores its navigation width of 150.
    struct Case {
        int look, navigation, header;
        BOOL inHeader;
        CSize less;
    } cases[] = {
        {CRuzaPropertySheet::PropSheetLook_Tree, 150, 20, FALSE, {150, 40}},
        {CRuzaPropertySheet::PropSheetLook_Tree, 150, 20, TRUE, {150, 0}},
        {CRuzaPropertySheet::PropSheetLook_Tabs, 150, 20, FALSE, {0, 20}},
        {CRuzaPropertySheet::PropSheetLook_OneNoteTabs, 100, 20, FALSE, {0, 40}},
        {CRuzaPropertySheet::PropSheetLook_List, 120, 0, FALSE, {120, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "look " << c.look << " header " << c.header << " in " << c.inHeader);
        CRuzaPropertySheet sheet(_T("sheet"));
        sheet.SetLook(c.look, c.navigation);
        sheet.SetPageHeaderHeight(c.header);
        CLayoutAreaPage page;
        sheet.AddPage(&page);
        ASSERT_TRUE(sheet.Create(nullptr, WS_POPUP | WS_CAPTION | WS_VISIBLE, 0));
        sheet.SetPageHeaderInHeader(c.inHeader);  // initialisation clears it outside the aero wizard
        CRect client;
        // The template's size is in dialog units and the sheet places the page, so the client size
        // is known only after creation.
        page.GetClientRect(client);
        CRuzaStaticLayout layout;
        ASSERT_TRUE(layout.Create(&page));
        CRect area;
        layout.GetHostWndRect(area);
        EXPECT_EQ(area, CRect(CPoint(0, 0), client.Size() - c.less));
        // The minimum size holds for the area so measured.
        layout.SetMinSize(client.Size() + CSize(500, 0));
        layout.GetHostWndRect(area);
        // The minimum is applied after the deductions. Were the navigation taken off afterwards,
        // the first case would come out 150 narrower than this.
        EXPECT_EQ(area.Width(), client.Width() + 500);
        sheet.DestroyWindow();
    }
}

// A dialog with a template of its own size and no items.
class CStaticLayoutDialog : public CRuzaDialog {
public:
    // The size is in dialog units, not pixels, so callers must measure the client area. The zeroed
    // buffer gives an item count of 0, no menu, the default class and no title.
    BOOL CreateSized(short cx, short cy) {
        words.assign(64, 0);
        auto* t = reinterpret_cast<DLGTEMPLATE*>(words.data());
        t->style = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_THICKFRAME;
        t->cx = cx;
        t->cy = cy;
        return CreateIndirect(t, nullptr);
    }
    // Kept as a member so the template outlives the call that creates the dialog. Refilling it may
    // move the buffer, so pointers into it do not survive another CreateSized.
    std::vector<WORD> words;
};

// Resizing a resizable dialog moves and grows its anchored controls through
// its own size handling.
TEST(StaticLayoutDialogTest, ResizingTheDialogMovesItsAnchoredControls) {
    ASSERT_TRUE(TavRegisterControlClasses());
    CStaticLayoutDialog dlg;
    dlg.EnableLayout(TRUE, NULL, FALSE);
    ASSERT_TRUE(dlg.CreateSized(120, 80));
    // The downcast yields null for a layout of another class, which the next assertion catches
    // before the anchors are made.
    auto* layout = DYNAMIC_DOWNCAST(CRuzaStaticLayout, dlg.GetImpl().GetLayout());
    ASSERT_NE(layout, nullptr);
    CRect client;
    dlg.GetClientRect(client);
    // Placed from the measured bottom right corner, with a margin of 10 and a size of 50 by 20.
    const CRect okStart(client.right - 60, client.bottom - 30, client.right - 10, client.bottom - 10);
    HWND ok = ::CreateWindowExW(0, L"Button", L"OK", WS_CHILD | WS_VISIBLE, okStart.left, okStart.top,
                                okStart.Width(), okStart.Height(), dlg.GetSafeHwnd(), (HMENU)1, nullptr, nullptr);
    HWND list = ::CreateWindowExW(0, L"Static", L"", WS_CHILD | WS_VISIBLE, 10, 10, client.Width() - 20,
                                  client.Height() - 50, dlg.GetSafeHwnd(), (HMENU)2, nullptr, nullptr);
    HWND half = ::CreateWindowExW(0, L"Static", L"", WS_CHILD | WS_VISIBLE, 10, client.bottom - 30, 40, 20,
                                  dlg.GetSafeHwnd(), (HMENU)3, nullptr, nullptr);
    ASSERT_TRUE(layout->AddAnchorById(1, 3, 0));
    ASSERT_TRUE(layout->AddAnchorById(2, 0, 3));
    // Half the change across and all of it down: a change of (100, 60) moves the control by (50,
    // 60), so its left edge goes from 10 to 60.
    ASSERT_TRUE(layout->AddAnchorById(3, 3, 0, CSize(50, 100)));

    CRect window;
    dlg.GetWindowRect(window);
    // The frame keeps its thickness, so the client area grows by the same 100 and 60. No
    // AdjustLayout call follows, because the dialog's own size handling has to run it before
    // SetWindowPos returns.
    dlg.SetWindowPos(NULL, 0, 0, window.Width() + 100, window.Height() + 60, SWP_NOMOVE | SWP_NOZORDER);
    auto rectOf = [&](HWND hwnd) {
        CRect rect;
        ::GetWindowRect(hwnd, rect);
        dlg.ScreenToClient(rect);
        return rect;
    };
    EXPECT_EQ(rectOf(ok), CRect(okStart.left + 100, okStart.top + 60, okStart.right + 100, okStart.bottom + 60));
    // The list began at (10, 10) and ended at client width - 10 and client height - 40; only those
    // two edges take the change.
    EXPECT_EQ(rectOf(list), CRect(10, 10, client.Width() - 10 + 100, client.Height() - 40 + 60));
    EXPECT_EQ(rectOf(half), CRect(60, client.bottom - 30 + 60, 100, client.bottom - 10 + 60));
    dlg.DestroyWindow();
}

}  // namespace
