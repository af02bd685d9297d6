// The layer's property sheet through live windows: every look as a
// top-level and a child sheet, with and without the look's style; pages
// chosen through each navigation by mouse and by messages; tree categories,
// list captions and the outlook pane's buttons; wizards with Back, Next and
// a vetoing page; the aero wizard's header and Back button; pages removed
// (the active one, one a transition is heading for); the automatic width;
// dragging the sheet by an empty part of the navigation.
#include "afx/afx.h"
#include "tests/ui/EveryLook.h"
#include "controls/controls.h"
#include "ui/controls/RuzaDialog.h"
#include "ui/controls/RuzaPropertyPage.h"
#include "ui/frames/RuzaPropertySheet.h"
#include "ui/frames/RuzaPropertySheetCtrl.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaAppWorkspace.h"
#include "ui/frames/RuzaPropertySheetNav.h"
#include "ui/toolbars/RuzaDlgImpl.h"
#include "ui/toolbars/RuzaPopupMenu.h"
#include "ui/foundation/RuzaVisualManager.h"
#include "user/dwmapi.h"
#include "registry/registry.h"
#include "user/sysparams.h"
#include "user/user.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// A page template in memory with no controls.
struct PropSheetTestTemplate {
    // The template header takes only the first words. The zeros behind it stand for no menu, the
    // default dialog class and no title, and the item count stays 0. The alignment is the
    // four-byte boundary the platform asks of a dialog template.
    alignas(4) WORD words[32] = {};
    PropSheetTestTemplate() {
        auto* t = reinterpret_cast<DLGTEMPLATE*>(words);
        t->style = WS_CHILD | DS_CONTROL;
        t->cx = 160;
        t->cy = 100;
    }
};

// A page of the layer with a title; it may refuse to be left or to go on.
class CPropSheetTestPage : public CRuzaPropertyPage {
public:
    // The page structure points into this object, at the characters of m_title and at the words of
    // m_template. The object must therefore stay where it was built; the tests keep such pages
    // behind unique_ptr or as locals, so a growing vector moves only the pointers.
    explicit CPropSheetTestPage(const wchar_t* title) : m_title(title) {
        m_psp.dwFlags |= PSP_DLGINDIRECT | PSP_USETITLE;
        m_psp.pResource = reinterpret_cast<const DLGTEMPLATE*>(m_template.words);
        m_psp.pszTitle = m_title.c_str();
    }
    // The platform takes FALSE here as a refusal to leave the page, whichever way the change was
    // asked for. The flag can be switched while the sheet is open, so one page can first refuse
    // and then agree.
    BOOL OnKillActive() override { return refuseLeave ? FALSE : CRuzaPropertyPage::OnKillActive(); }
    // A result of -1 tells the platform to stay on the page when Next is pressed; the base class
    // decides in the other case.
    LRESULT OnWizardNext() override { return refuseNext ? -1 : CRuzaPropertyPage::OnWizardNext(); }
    BOOL refuseLeave = FALSE;
    BOOL refuseNext = FALSE;
    COLORREF fill = (COLORREF)-1;  // when set, the page's background

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // With fill set, the page erases itself in one flat colour and reports the erasing as
        // done, so pictures captured from different pages can be told apart by a single pixel. The
        // value -1 is no colour RGB can produce, and so it can stand for not set.
        if (message == WM_ERASEBKGND && fill != (COLORREF)-1) {
            CRect client;
            GetClientRect(client);
            CDC::FromHandle((HDC)wParam)->FillSolidRect(client, fill);
            return TRUE;
        }
        return CRuzaPropertyPage::WindowProc(message, wParam, lParam);
    }

private:
    std::wstring m_title;
    PropSheetTestTemplate m_template;
};

// A plain platform page: no navigation entry but in the tree and list looks.
class CPropSheetPlainPage : public CPropertyPage {
public:
    // Derived from the platform's page class and not from the layer's, which is what the tabs and
    // the outlook pane are tested against: the tab strip is expected to leave this page out, the
    // pane to give it a button.
    explicit CPropSheetPlainPage(const wchar_t* title) : m_title(title) {
        m_psp.dwFlags |= PSP_DLGINDIRECT | PSP_USETITLE;
        m_psp.pResource = reinterpret_cast<const DLGTEMPLATE*>(m_template.words);
        m_psp.pszTitle = m_title.c_str();
    }

private:
    std::wstring m_title;
    PropSheetTestTemplate m_template;
};

// A sheet that records the caption drags it is asked for (no move loop).
class CPropSheetTestSheet : public CRuzaPropertySheet {
public:
    CPropSheetTestSheet() : CRuzaPropertySheet(_T("sheet")) {}
    int captionDrags = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // The press is counted and swallowed. Passed on, it would let the platform start its modal
        // move loop, which would wait for mouse input that the test never sends.
        if (message == WM_NCLBUTTONDOWN && wParam == HTCAPTION) {
            ++captionDrags;
            return 0;
        }
        return CRuzaPropertySheet::WindowProc(message, wParam, lParam);
    }
};

// A memory canvas of the screen's kind, filled with one colour.
struct PropSheetCanvas {
    PropSheetCanvas(CSize size, COLORREF fill) {
        CClientDC screen(nullptr);
        dc.CreateCompatibleDC(&screen);
        // The bitmap is made compatible with the screen and not with the new memory context. A
        // fresh memory context holds a monochrome bitmap of one pixel, so a bitmap matching it
        // could not keep colours.
        bitmap.CreateCompatibleBitmap(&screen, size.cx, size.cy);
        old = dc.SelectObject(&bitmap);
        dc.FillSolidRect(0, 0, size.cx, size.cy, fill);
    }
    // The first bitmap is selected back because members are destroyed in reverse order: the bitmap
    // goes before its context, and a bitmap still selected into a context cannot be deleted.
    ~PropSheetCanvas() { dc.SelectObject(old); }
    CDC dc;
    CBitmap bitmap;
    CBitmap* old = nullptr;
};

// How far apart two colours are, the channels' differences summed.
int PropSheetTestColorDistance(COLORREF a, COLORREF b) {
    // The sum runs from 0 for equal colours to 765 for black against white. RGB(200, 30, 30) and
    // RGB(30, 200, 30) are 170 + 170 + 0 = 340 apart. The tests use it where blending or scaling
    // may shift a colour slightly.
    return std::abs(GetRValue(a) - GetRValue(b)) + std::abs(GetGValue(a) - GetGValue(b)) +
           std::abs(GetBValue(a) - GetBValue(b));
}

void PropSheetTestPump() {
    MSG msg;
    // PeekMessage does not wait, so the loop ends as soon as the queue is empty. The limit of 200
    // messages keeps a window that goes on producing messages, such as one running an effect, from
    // holding the test here.
    for (int i = 0; i < 200 && ::PeekMessage(&msg, NULL, 0, 0, PM_REMOVE); ++i) {
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
}

// Gives the window's outer rectangle in the client coordinates of the other window. Going through
// screen coordinates lets rectangles of pages, buttons and navigation be compared although their
// windows have different parents.
CRect PropSheetTestRectIn(CWnd& wnd, CWnd& in) {
    CRect rect;
    wnd.GetWindowRect(rect);
    in.ScreenToClient(rect);
    return rect;
}

void PropSheetTestClick(CWnd& wnd, CPoint point) {
    // The point is in the window's own client coordinates. Both messages are sent, so their
    // handlers have run when this returns, but whatever those handlers post still waits in the
    // queue; callers pump messages before they check the page.
    wnd.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(point.x, point.y));
    wnd.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(point.x, point.y));
}

// Holds one sheet with its pages and, for a child sheet, the window it stands on. A test sets the
// look and style, adds pages and then calls Open. Tests that go through several cases call
// TearDown and SetUp themselves between them, so each case starts with a sheet that has never had
// a window.
class PropertySheetTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(TavRegisterControlClasses());
        sheet = std::make_unique<CPropSheetTestSheet>();
    }
    void TearDown() override {
        // Single expansion is a static setting shared by the sheets, so it is put back here for
        // whichever test runs next.
        CRuzaPropertySheet::SetTreeSingleExpansion(FALSE);
        // The order matters: the sheet's window goes first, then the sheet object, which was given
        // plain pointers to the pages, then the pages, and last the parent a child sheet stood on.
        // It also copes with a sheet that was never opened or is already gone, because tests may
        // destroy it themselves.
        if (sheet && sheet->GetSafeHwnd() != NULL) sheet->DestroyWindow();
        sheet.reset();
        pages.clear();
        plainPages.clear();
        if (parent.GetSafeHwnd() != NULL) parent.DestroyWindow();
    }
    // The vector owns the page and the sheet only gets a pointer. The returned reference stays
    // good when more pages are added, as the pages are allocated one by one and do not move with
    // the vector.
    CPropSheetTestPage& AddPage(const wchar_t* title) {
        pages.push_back(std::make_unique<CPropSheetTestPage>(title));
        sheet->AddPage(pages.back().get());
        return *pages.back();
    }
    // A fresh sheet in the list look with four pages and an effect that
    // runs until it is ended by hand.
    void FreshListSheetWithEffect(int effect) {
        // Leaves the sheet unopened, so the caller can still change the pages, for instance their
        // fill, before calling Open. The long duration keeps the effect from finishing while
        // messages are pumped; the tests end it by sending WM_SIZE.
        TearDown();
        SetUp();
        sheet->SetLook(CRuzaPropertySheet::PropSheetLook_List);
        sheet->EnableVisualManagerStyle(TRUE);
        sheet->m_nEffect = effect;
        sheet->m_nDuration = 100000;
        AddPages(4);
    }
    void AddPages(int count) {
        static const wchar_t* const kTitles[] = {L"General", L"Layout", L"Colours and fonts", L"Keys", L"Files", L"End"};
        // Titles repeat after six pages and start at General again with each call. The list tests
        // depend on this order: four pages are General, Layout, Colours and fonts, and Keys.
        for (int i = 0; i < count; ++i) AddPage(kTitles[i % 6]);
    }
    void Open(BOOL child = FALSE) {
        if (child) {
            // A child sheet needs a live parent window first. The parent is a fixture member, so
            // TearDown can destroy it after the sheet that stands on it.
            ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), _T("host"), WS_POPUP | WS_VISIBLE, 0, 0, 900, 700,
                                        nullptr, nullptr));
            ASSERT_TRUE(sheet->Create(&parent, WS_CHILD | WS_VISIBLE, 0));
        } else {
            ASSERT_TRUE(sheet->Create(nullptr, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 0));
        }
        // Creation leaves messages in the queue; they are handled here so that measuring starts
        // from a settled sheet.
        PropSheetTestPump();
    }
    // Finds the navigation by looking for the first of the four controls that has a window. A null
    // result means that none of the layer's controls was made, as with the unstyled tabs look,
    // which leaves the tabs to the platform, and with the wizards.
    CWnd* Navigation() {
        for (CWnd* wnd : std::initializer_list<CWnd*>{&sheet->GetTab(), &sheet->GetTree(), &sheet->GetList(),
                                                      &sheet->GetOutlookBar()})
            if (wnd->GetSafeHwnd() != NULL) return wnd;
        return nullptr;
    }
    int ActiveIndex() { return sheet->GetActiveIndex(); }

    std::unique_ptr<CPropSheetTestSheet> sheet;
    std::vector<std::unique_ptr<CPropSheetTestPage>> pages;
    std::vector<std::unique_ptr<CPropSheetPlainPage>> plainPages;
    CWnd parent;
};

// ------------------------------------------------------------ every look

TEST_F(PropertySheetTest, EveryLookPlacesItsNavigationAndThePageApartAndTheButtonsBelow) {
    enum Nav { kNone, kTabs, kTree, kList, kOutlook };
    struct Case {
        int look;
        BOOL styled;
        Nav nav;
    };
    // The style matters only to the tabs look: unstyled it has no navigation window of the layer,
    // styled it has the layer's strip. The outlook, tree and list looks are expected to have their
    // own control either way, and the two wizard looks none.
    const Case cases[] = {
        {CRuzaPropertySheet::PropSheetLook_Tabs, FALSE, kNone},
        {CRuzaPropertySheet::PropSheetLook_Tabs, TRUE, kTabs},
        {CRuzaPropertySheet::PropSheetLook_OutlookBar, FALSE, kOutlook},
        {CRuzaPropertySheet::PropSheetLook_OutlookBar, TRUE, kOutlook},
        {CRuzaPropertySheet::PropSheetLook_Tree, FALSE, kTree},
        {CRuzaPropertySheet::PropSheetLook_Tree, TRUE, kTree},
        {CRuzaPropertySheet::PropSheetLook_OneNoteTabs, FALSE, kTabs},
        {CRuzaPropertySheet::PropSheetLook_List, FALSE, kList},
        {CRuzaPropertySheet::PropSheetLook_List, TRUE, kList},
        {CRuzaPropertySheet::PropSheetLook_Wizard, TRUE, kNone},
        {CRuzaPropertySheet::PropSheetLook_AeroWizard, FALSE, kNone},
        {CRuzaPropertySheet::PropSheetLook_PointerTabs, TRUE, kTabs},
    };
    for (BOOL child : {FALSE, TRUE}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "look " << c.look << (c.styled ? " styled" : "") << (child ? " child" : ""));
            // Each combination gets a new sheet, because look, style and pages are all set before
            // the window is made.
            TearDown();
            SetUp();
            sheet->SetLook(c.look, 120);
            if (c.styled) sheet->EnableVisualManagerStyle(TRUE);
            AddPages(3);
            Open(child);
            CWnd* nav = Navigation();
            switch (c.nav) {
            case kNone: EXPECT_EQ(nav, nullptr); break;
            case kTabs: EXPECT_EQ(nav, &sheet->GetTab()); break;
            case kTree: EXPECT_EQ(nav, &sheet->GetTree()); break;
            case kList: EXPECT_EQ(nav, &sheet->GetList()); break;
            case kOutlook: EXPECT_EQ(nav, &sheet->GetOutlookBar()); break;
            }
            CRect client;
            sheet->GetClientRect(client);
            CPropertyPage* page = sheet->GetActivePage();
            ASSERT_NE(page, nullptr);
            ASSERT_TRUE(page->IsWindowVisible());
            CRect pageRect = PropSheetTestRectIn(*page, *sheet);
            EXPECT_FALSE(pageRect.IsRectEmpty());
            EXPECT_GE(pageRect.left, client.left);
            // Beside a side navigation the page reaches past the right edge
            // by the navigation's width.
            EXPECT_LE(pageRect.right, client.right + sheet->GetNavigationWidth()) << "the page's right edge";
            // The tab strip is left out because the page lies inside the strip's own rectangle,
            // where the two always intersect. A control at the side must not touch the page and
            // must keep the width of 120 given to SetLook.
            if (nav != nullptr && nav != &sheet->GetTab()) {
                CRect navRect = PropSheetTestRectIn(*nav, *sheet);
                CRect overlap;
                EXPECT_FALSE(overlap.IntersectRect(navRect, pageRect)) << "navigation beside the page";
                EXPECT_EQ(sheet->GetNavigationWidth(), 120);
            }
            if (!child) {
                for (int id : {IDOK, IDCANCEL, ID_WIZNEXT}) {
                    CWnd* button = sheet->GetDlgItem(id);
                    // Which buttons exist and show depends on the look, a wizard having Next where
                    // a plain sheet has OK, so the ones absent or hidden are passed over and the
                    // rest are measured.
                    if (button == nullptr || !button->IsWindowVisible()) continue;
                    CRect rect = PropSheetTestRectIn(*button, *sheet);
                    EXPECT_GE(rect.top, pageRect.bottom) << "button " << id << " below the page";
                    EXPECT_LE(rect.bottom, client.bottom) << "button " << id << " inside the client";
                }
            }
        }
    }
}

// The side look's size is measured on the client and set as the window's:
// the navigation's width added, the tab row's height taken off.
TEST_F(PropertySheetTest, SideLookSetsTheWindowToTheClientsMeasure) {
    // The sheet without a look is measured first and serves as the yardstick for the same two
    // pages beside a list 150 wide.
    AddPages(2);
    Open();
    CRect plainClient;
    sheet->GetClientRect(plainClient);
    TearDown();
    SetUp();
    sheet->SetLook(CRuzaPropertySheet::PropSheetLook_List, 150);
    AddPages(2);
    Open();
    CRect item;
    // The platform's tab control still exists behind the list, and the height of its first item is
    // the row height that the sheet took off.
    sheet->GetTabControl()->SendMessage(TCM_GETITEMRECT, 0, (LPARAM)&item);
    ASSERT_GT(item.Height(), 0);
    CRect window;
    sheet->GetWindowRect(window);
    // With a plain client of 400 by 300 and tab items 20 high, the window is expected to be 400 +
    // 150 = 550 wide and 300 - (20 + 5) + 20 = 295 high. The left side is the window's outer size
    // although the right side starts from a client size.
    EXPECT_EQ(window.Size(), CSize(plainClient.Width() + 150, plainClient.Height() - (item.Height() + 5) + 4 * 5));
}

TEST_F(PropertySheetTest, AResizableSheetGrowsItsNavigationAndPageWithItself) {
    struct Case {
        int look;
        BOOL styled;
    };
    const Case cases[] = {{CRuzaPropertySheet::PropSheetLook_Tabs, TRUE},
                          {CRuzaPropertySheet::PropSheetLook_Tree, TRUE},
                          {CRuzaPropertySheet::PropSheetLook_List, FALSE},
                          {CRuzaPropertySheet::PropSheetLook_OutlookBar, TRUE},
                          {CRuzaPropertySheet::PropSheetLook_PointerTabs, FALSE}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.look);
        TearDown();
        SetUp();
        sheet->SetLook(c.look);
        if (c.styled) sheet->EnableVisualManagerStyle(TRUE);
        // The layout is switched on before the window exists, as the look is. It is what lets the
        // page and the navigation follow the sheet's size in this case.
        sheet->GetImpl().EnableLayout(TRUE, NULL, FALSE);
        AddPages(2);
        Open();
        CWnd* nav = Navigation();
        // Taken before the resize, so that only the change is compared and not a fixed size, which
        // would depend on fonts. Without a navigation window an empty rectangle stands in and is
        // not looked at again.
        const CRect navBefore = nav != nullptr ? PropSheetTestRectIn(*nav, *sheet) : CRect();
        const CRect pageBefore = PropSheetTestRectIn(*sheet->GetActivePage(), *sheet);
        CRect window;
        sheet->GetWindowRect(window);
        sheet->SetWindowPos(NULL, 0, 0, window.Width() + 40, window.Height() + 30, SWP_NOMOVE | SWP_NOZORDER);
        PropSheetTestPump();
        const CRect pageAfter = PropSheetTestRectIn(*sheet->GetActivePage(), *sheet);
        // The sheet grows by 40 by 30 and the page must take exactly that. A page resized twice
        // for one change would show up here as 80 by 60.
        EXPECT_EQ(pageAfter.Width(), pageBefore.Width() + 40);
        EXPECT_EQ(pageAfter.Height(), pageBefore.Height() + 30);
        // A side navigation is checked for height alone, since the added width belongs to the
        // page. The tab strip is left out of this check.
        if (nav != nullptr && nav != &sheet->GetTab()) {
            EXPECT_EQ(PropSheetTestRectIn(*nav, *sheet).Height(), navBefore.Height() + 30);
        }
        CRect client;
        sheet->GetClientRect(client);
        const CRect ok = PropSheetTestRectIn(*sheet->GetDlgItem(IDOK), *sheet);
        // The five pixels are the margin the button row keeps from the client's bottom edge; the
        // row must have moved down by the sheet's growth for this to hold.
        EXPECT_EQ(ok.bottom, client.bottom - 5) << "the buttons follow the bottom edge";
        EXPECT_GE(ok.top, pageAfter.bottom);
    }
}

// A sheet class of its own keeps its window placement.
class CPropSheetPlacedSheet : public CRuzaPropertySheet {
    // The runtime class carries the class name, and that name is part of the registry key cleared
    // in the next test. With a class of its own, this sheet's saved placement stays apart from
    // that of other sheets.
    DECLARE_DYNAMIC(CPropSheetPlacedSheet)
public:
    CPropSheetPlacedSheet() : CRuzaPropertySheet(_T("placed")) {}
};
IMPLEMENT_DYNAMIC(CPropSheetPlacedSheet, CRuzaPropertySheet)

// A placement of another size restored at the first show: the tab window
// and the page grow with the client once, whether the layout object or
// the show handling makes up the difference; a side navigation grows in
// height. A sheet without a saved placement keeps its places.
TEST_F(PropertySheetTest, ARestoredPlacementOfAnotherSizeGrowsTheTabWindowAndThePageOnce) {
    const RECT monitor = {0, 0, 1600, 1000};
    // One monitor of a known size makes the maximized cases independent of the machine the test
    // runs on. The call with a count of zero at the end takes the setting back.
    TavSetMonitors(1, &monitor, nullptr);
    struct Case {
        int look;
        BOOL styled, layout, maximize;
    };
    const Case cases[] = {{CRuzaPropertySheet::PropSheetLook_Tabs, TRUE, TRUE, FALSE},
                          {CRuzaPropertySheet::PropSheetLook_PointerTabs, TRUE, TRUE, TRUE},
                          {CRuzaPropertySheet::PropSheetLook_OneNoteTabs, FALSE, FALSE, TRUE},
                          {CRuzaPropertySheet::PropSheetLook_Tree, TRUE, TRUE, FALSE}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "look " << c.look << (c.layout ? " laid out" : "")
                                        << (c.maximize ? " maximized" : ""));
        ::RegDeleteKeyW(HKEY_CURRENT_USER, L"RuzaDialog-CPropSheetPlacedSheet");
        // The order of the two passes matters. The first finds no saved placement, because the key
        // was just deleted, and leaves one behind when it closes; the second restores what the
        // first left.
        for (BOOL saved : {FALSE, TRUE}) {
            CPropSheetPlacedSheet placed;
            CPropSheetTestPage first(L"General"), second(L"Layout");
            placed.SetLook(c.look);
            if (c.styled) placed.EnableVisualManagerStyle(TRUE);
            if (c.layout) placed.GetImpl().EnableLayout(TRUE, NULL, FALSE);
            placed.AddPage(&first);
            placed.AddPage(&second);
            placed.GetImpl().SetSavePlacement(TRUE);
            // Created without WS_VISIBLE, so the places before the first show can be measured. The
            // placement is restored only by the ShowWindow call further down.
            ASSERT_TRUE(placed.Create(nullptr, WS_POPUP | WS_CAPTION | WS_SYSMENU, 0));
            // The second page is made active so that a page other than the one the sheet opened
            // with is measured, and so that the strip can be seen to keep its active tab through
            // the restore.
            placed.SetActivePage(1);
            // The cases use either a tab strip or the tree, so one of these two is the navigation.
            CWnd* nav = placed.GetTab().GetSafeHwnd() != NULL ? static_cast<CWnd*>(&placed.GetTab())
                                                               : static_cast<CWnd*>(&placed.GetTree());
            CRect client;
            placed.GetClientRect(client);
            const CRect navBefore = PropSheetTestRectIn(*nav, placed);
            const CRect pageBefore = PropSheetTestRectIn(second, placed);
            placed.ShowWindow(SW_SHOW);
            PropSheetTestPump();
            EXPECT_EQ(saved, placed.GetImpl().IsPlacementRestored());
            CRect clientAfter;
            placed.GetClientRect(clientAfter);
            // The growth is read from the client itself and not assumed, because a maximized
            // window's size depends on the monitor and the frame. For the cases that are not
            // maximized the first pass made the window 80 by 50 larger.
            const CSize growth = clientAfter.Size() - client.Size();
            // Growth must be nonzero exactly when a placement was saved: a first pass that grows
            // by itself is as wrong as a second pass that does not grow.
            EXPECT_EQ(saved, growth != CSize(0, 0));
            // Two parties could each make up the difference, the layout and the show handling. For
            // a growth of 80 by 50 the page must gain just that; if both acted, it would gain 160
            // by 100.
            EXPECT_EQ(PropSheetTestRectIn(second, placed).Size(), pageBefore.Size() + growth);
            if (nav == &placed.GetTab()) {
                EXPECT_EQ(PropSheetTestRectIn(*nav, placed).Size(), navBefore.Size() + growth);
                EXPECT_EQ(1, placed.GetTab().GetActiveTab());
            } else {
                // The tree takes only the height of the growth and keeps its width, while the
                // strip above takes both.
                EXPECT_EQ(PropSheetTestRectIn(*nav, placed).Size(), navBefore.Size() + CSize(0, growth.cy));
            }
            if (!saved) {
                // Kept for the next sheet: larger, or maximized.
                CRect window;
                placed.GetWindowRect(window);
                placed.SetWindowPos(NULL, 40, 30, window.Width() + 80, window.Height() + 50,
                                    SWP_NOZORDER | SWP_NOACTIVATE);
                // Maximizing comes after the resize, so the saved placement records both the
                // larger normal rectangle and the maximized state.
                if (c.maximize) placed.ShowWindow(SW_MAXIMIZE);
            } else {
                // Saving is turned off before the window goes, so the second pass does not store a
                // placement of its own.
                placed.GetImpl().SetSavePlacement(FALSE);
            }
            placed.DestroyWindow();
        }
    }
    TavSetMonitors(0, nullptr, nullptr);
}

TEST_F(PropertySheetTest, BackstageModeReachesTheListAndThePagesAndDropsTheSeparator) {
    sheet->SetLook(CRuzaPropertySheet::PropSheetLook_List);
    sheet->EnableVisualManagerStyle(TRUE);
    AddPages(2);
    Open();
    EXPECT_TRUE(sheet->IsDrawPageSeparator());
    // The message is sent straight to the sheet, which has to pass the mode on itself: to the
    // list, to the pages it already has and, further down, to a page added while the sheet is
    // open.
    sheet->SendMessage(RUZA_ONSETCONTROBACKSTAGEMMODE);
    EXPECT_TRUE(sheet->IsBackstageMode());
    EXPECT_FALSE(sheet->IsDrawPageSeparator());
    EXPECT_TRUE(sheet->GetList().IsBackstageMode());
    for (auto& page : pages) EXPECT_TRUE(page->GetImpl().IsBackstageMode());
    // A page added later is in backstage mode at once.
    CPropSheetTestPage& late = AddPage(L"Late");
    EXPECT_TRUE(late.GetImpl().IsBackstageMode());
    EXPECT_EQ(sheet->GetList().GetCount(), 3) << "and gets its entry";
}

// ------------------------------------------------------------ tabs

TEST_F(PropertySheetTest, TabsStandForTheirPagesWhenPlainPagesHaveNone) {
    for (int look : {CRuzaPropertySheet::PropSheetLook_Tabs, CRuzaPropertySheet::PropSheetLook_OneNoteTabs,
                     CRuzaPropertySheet::PropSheetLook_PointerTabs}) {
        SCOPED_TRACE(look);
        TearDown();
        SetUp();
        sheet->SetLook(look);
        sheet->EnableVisualManagerStyle(TRUE);
        AddPage(L"First");
        plainPages.push_back(std::make_unique<CPropSheetPlainPage>(L"Plain"));
        sheet->AddPage(plainPages.back().get());
        CPropSheetTestPage& last = AddPage(L"Last");
        Open();
        CRuzaPropSheetTab& tabs = sheet->GetTab();
        // From here on tab numbers and page numbers differ. The plain page is page 1 without a
        // tab, so tab 0 stands for page 0 and tab 1 for page 2. Code that took the tab's number
        // for the page's would open the plain page at the click below.
        ASSERT_EQ(tabs.GetTabsNum(), 2) << "a plain page gets no tab";
        CRect tab;
        ASSERT_TRUE(tabs.GetTabRect(1, tab));
        PropSheetTestClick(tabs, tab.CenterPoint());
        PropSheetTestPump();
        EXPECT_EQ(sheet->GetActivePage(), &last) << "the second tab opens the page it stands for";
        EXPECT_EQ(tabs.GetActiveTab(), 1);
        // The page lies in the strip's page area.
        CRect area;
        tabs.GetWndArea(area);
        // The strip gives its page area in its own client coordinates, while the page's rectangle
        // is taken in the sheet's, so the area is converted before the two are compared.
        tabs.MapWindowPoints(sheet.get(), area);
        EXPECT_EQ(PropSheetTestRectIn(last, *sheet), area);
        // Turned from elsewhere (Ctrl+Tab's way), the strip follows.
        sheet->SetActivePage(0);
        EXPECT_EQ(tabs.GetActiveTab(), 0);
    }
}

TEST_F(PropertySheetTest, ARefusingPageKeepsTheTabAndTheListEntry) {
    for (int look : {CRuzaPropertySheet::PropSheetLook_OneNoteTabs, CRuzaPropertySheet::PropSheetLook_List,
                     CRuzaPropertySheet::PropSheetLook_Tree}) {
        SCOPED_TRACE(look);
        TearDown();
        SetUp();
        sheet->SetLook(look);
        AddPages(3);
        Open();
        pages[0]->refuseLeave = TRUE;
        if (look == CRuzaPropertySheet::PropSheetLook_OneNoteTabs) {
            // The strip asks the sheet before it moves, so a refusal comes back as a failed call
            // with the old tab still active.
            EXPECT_FALSE(sheet->GetTab().SetActiveTab(2));
            EXPECT_EQ(sheet->GetTab().GetActiveTab(), 0);
        } else if (look == CRuzaPropertySheet::PropSheetLook_List) {
            CRuzaListBox& list = sheet->GetList();
            // Selecting from code makes a list box send no notification, so the command a click
            // would cause is sent by hand. By then the selection already stands on row 2, and the
            // sheet has to move it back to row 0 after the page refuses.
            list.SetCurSel(2);
            sheet->SendMessage(WM_COMMAND, MAKEWPARAM(CRuzaPropertySheet::kListId, LBN_SELCHANGE),
                               (LPARAM)list.GetSafeHwnd());
            EXPECT_EQ(list.GetCurSel(), 0) << "the still active page's entry is selected again";
        } else {
            CRuzaTreeCtrl& tree = sheet->GetTree();
            // The tree sends its own notifications when an item is selected from code, so nothing
            // has to be imitated here. After the refusal its selection must stand on the page that
            // is still active.
            tree.SelectItem(pages[2]->GetTreeItem());
            EXPECT_EQ(tree.GetSelectedItem(), pages[0]->GetTreeItem());
        }
        EXPECT_EQ(ActiveIndex(), 0);
        pages[0]->refuseLeave = FALSE;
    }
}

// ------------------------------------------------------------ tree

TEST_F(PropertySheetTest, TreeCategoryOpensItsFirstLeafThenTheLastPageChosenInIt) {
    // Set before the tree is made: it changes the tree's style, which has no lines in this mode,
    // and makes the tree close the category that is left. TearDown switches it off again.
    CRuzaPropertySheet::SetTreeSingleExpansion(TRUE);
    sheet->SetLook(CRuzaPropertySheet::PropSheetLook_Tree);
    CRuzaPropSheetCategory* office = sheet->AddTreeCategory(L"Office");
    CRuzaPropSheetCategory* print = sheet->AddTreeCategory(L"Print", -1, -1, office);
    CRuzaPropSheetCategory* other = sheet->AddTreeCategory(L"Other");
    // These pages are locals and go when the test body ends, before the fixture's TearDown runs.
    // That is why the sheet is destroyed by hand at the end.
    std::vector<std::unique_ptr<CPropSheetTestPage>> owned;
    for (const wchar_t* title : {L"Paper", L"Margins", L"Intro", L"Misc"})
        owned.push_back(std::make_unique<CPropSheetTestPage>(title));
    // The order of adding sets the page numbers: Misc is 0, Paper 1, Margins 2 and Intro 3. The
    // tree's order differs, as Paper and Margins sit under Print, which sits under Office. The
    // later call SetActivePage(0) therefore opens Misc.
    sheet->AddPageToTree(other, owned[3].get());
    sheet->AddPageToTree(print, owned[0].get());
    sheet->AddPageToTree(print, owned[1].get());
    sheet->AddPageToTree(office, owned[2].get());
    Open();
    CRuzaTreeCtrl& tree = sheet->GetTree();
    ASSERT_NE(office->GetTreeItem(), nullptr);
    EXPECT_EQ(tree.GetParentItem(print->GetTreeItem()), office->GetTreeItem());
    EXPECT_EQ(tree.GetParentItem(owned[0]->GetTreeItem()), print->GetTreeItem());
    EXPECT_EQ(tree.GetStyle() & TVS_HASLINES, 0u) << "single expansion: no lines";

    // Office holds a page of its own, Intro, as well as the category Print. Choosing Office goes
    // down to Print, which has no categories below it, and opens its first page, Paper, rather
    // than Intro.
    tree.SelectItem(office->GetTreeItem());
    EXPECT_EQ(sheet->GetActivePage(), owned[0].get()) << "the first page of the first leaf category";
    EXPECT_TRUE(tree.GetItemState(office->GetTreeItem(), TVIS_EXPANDED) & TVIS_EXPANDED);
    tree.SelectItem(owned[1]->GetTreeItem());
    EXPECT_EQ(sheet->GetActivePage(), owned[1].get());
    tree.SelectItem(other->GetTreeItem());
    EXPECT_EQ(sheet->GetActivePage(), owned[3].get());
    EXPECT_FALSE(tree.GetItemState(office->GetTreeItem(), TVIS_EXPANDED) & TVIS_EXPANDED)
        << "the category left collapses";
    // Margins was the last page chosen below Office, so the category remembers it and does not
    // start again at Paper, even though a page outside was opened in between.
    tree.SelectItem(office->GetTreeItem());
    EXPECT_EQ(sheet->GetActivePage(), owned[1].get()) << "back to the page last chosen inside";
    // From that page back to its category's parent: the walk ends in the
    // page's own category, which stays open.
    tree.SelectItem(owned[1]->GetTreeItem());
    tree.SelectItem(office->GetTreeItem());
    EXPECT_EQ(sheet->GetActivePage(), owned[1].get());
    EXPECT_TRUE(tree.GetItemState(print->GetTreeItem(), TVIS_EXPANDED) & TVIS_EXPANDED)
        << "the category of the page stays open";

    // The item images ask the page: the active one shows its selected image.
    owned[1]->SetNavigationImages(4, 5);
    // The request for an image is built by hand, so the answer can be read from the structure
    // without painting the tree. It names the page through lParam, as the tree's items do.
    NMTVDISPINFOW info{};
    info.hdr.hwndFrom = tree.GetSafeHwnd();
    info.hdr.idFrom = CRuzaPropertySheet::kTreeId;
    info.hdr.code = TVN_GETDISPINFOW;
    // The page is cast to CObject first because lParam keeps only an address. The receiver has to
    // turn it back through the same base class for the pointer to be right.
    info.item.lParam = (LPARAM)(CObject*)owned[1].get();
    sheet->SendMessage(WM_NOTIFY, CRuzaPropertySheet::kTreeId, (LPARAM)&info);
    EXPECT_EQ(info.item.iImage, 5);
    // Page 0 is Misc, so Margins is no longer active and the same request has to give its normal
    // image 4 instead of 5.
    sheet->SetActivePage(0);
    sheet->SendMessage(WM_NOTIFY, CRuzaPropertySheet::kTreeId, (LPARAM)&info);
    EXPECT_EQ(info.item.iImage, 4);

    sheet->DestroyWindow();
    sheet.reset();  // deletes the categories before the pages go
}

TEST_F(PropertySheetTest, APageGoingBeforeItsSheetLeavesItsCategory) {
    CRuzaPropSheetCategory* category = sheet->AddTreeCategory(L"Files");
    auto page = std::make_unique<CPropSheetTestPage>(L"Paper");
    sheet->AddPageToTree(category, page.get());
    ASSERT_EQ(category->GetPages().GetCount(), 1);
    // Both the category and the sheet hold plain pointers to the page, so the page's destruction
    // has to take it out of both. The checks that follow read an empty category and a page count
    // of 0.
    page.reset();  // before the sheet has a window
    EXPECT_TRUE(category->GetPages().IsEmpty()) << "the category would touch a freed page when it goes";
    EXPECT_EQ(sheet->GetPageCount(), 0);
}

// A tree without focus still shows the current page, in the colour of an
// inactive selection; with focus in the selection colour.
TEST_F(PropertySheetTest, TreeShowsTheCurrentPageWithAndWithoutFocus) {
    for (const auto& l : everylook::kLooks) {
        SCOPED_TRACE(l.name);
        // The look is set before the new sheet is made and styled, so the sheet is built under it.
        // The old sheet is replaced before its pages are cleared, which keeps the order TearDown
        // uses.
        CRuzaVisualManager::SetDefaultManager(l.look);
        sheet = std::make_unique<CPropSheetTestSheet>();
        pages.clear();
        sheet->SetLook(CRuzaPropertySheet::PropSheetLook_Tree);
        sheet->EnableVisualManagerStyle(TRUE, TRUE);
        CRuzaPropSheetCategory* category = sheet->AddTreeCategory(L"Document");
        for (const wchar_t* title : {L"General", L"Layout"}) {
            pages.push_back(std::make_unique<CPropSheetTestPage>(title));
            sheet->AddPageToTree(category, pages.back().get());
        }
        Open();
        CRuzaTreeCtrl& tree = sheet->GetTree();
        const HTREEITEM current = pages[0]->GetTreeItem();
        ASSERT_EQ(tree.GetSelectedItem(), current);
        CRect label, other;
        ASSERT_TRUE(tree.GetItemRect(current, label, TRUE));
        ASSERT_TRUE(tree.GetItemRect(pages[1]->GetTreeItem(), other, TRUE));
        CRect client;
        tree.GetClientRect(client);
        // Paints the whole tree into a canvas and takes one pixel from each label, one pixel in
        // from its top left corner, where the background shows rather than the text. The first
        // value belongs to the current page, the second to an ordinary entry of the same tree,
        // which serves as the comparison.
        auto fill = [&]() {
            PropSheetCanvas canvas(client.Size(), RGB(1, 2, 3));
            tree.SendMessage(WM_PRINTCLIENT, (WPARAM)canvas.dc.GetSafeHdc(), PRF_CLIENT | PRF_ERASEBKGND);
            return std::make_pair(canvas.dc.GetPixel(label.left + 1, label.top + 1),
                                  canvas.dc.GetPixel(other.left + 1, other.top + 1));
        };
        sheet->SetFocus();
        // The first picture is worth something only if the tree really lacks the focus, so that is
        // made sure of before painting.
        ASSERT_NE(::GetFocus(), tree.GetSafeHwnd());
        const auto [idle, plain] = fill();
        // Without focus the tree keeps its own mark of the current page.
        EXPECT_NE(idle, plain) << "the current page is marked without focus";
        tree.SetFocus();
        const auto [focused, plainFocused] = fill();
        // With focus the mark must be plainly visible: a distance of 90 is, for example, 30 in
        // each of the three channels. Without focus it is enough that the two colours differ at
        // all.
        EXPECT_GE(PropSheetTestColorDistance(focused, plainFocused), 90) << "the current page stands out with focus";
        EXPECT_NE(focused, idle) << "focus and no focus look different";
        sheet->DestroyWindow();
    }
    CRuzaVisualManager::SetDefaultManager(NULL);
}

// ------------------------------------------------------------ list

TEST_F(PropertySheetTest, ListCaptionsStandBeforeTheirPagesAndEntriesOpenPages) {
    // A width of -1 asks the sheet to work the width out from its labels; the result is checked
    // further down.
    sheet->SetLook(CRuzaPropertySheet::PropSheetLook_List, -1);
    // A caption is given with the number of the page it stands before and may be added while there
    // are no pages yet. With captions at 0 and 2 and four pages the list has six rows: caption,
    // pages 0 and 1, caption, pages 2 and 3.
    sheet->AddListCaption(L"Common", 0);
    sheet->AddListCaption(L"Advanced", 2);
    AddPages(4);
    Open();
    CRuzaListBox& list = sheet->GetList();
    ASSERT_EQ(list.GetCount(), 6);
    const wchar_t* const expected[] = {L"Common", L"General", L"Layout", L"Advanced", L"Colours and fonts", L"Keys"};
    for (int i = 0; i < 6; ++i) {
        CString text;
        list.GetText(i, text);
        EXPECT_EQ(std::wstring(text), expected[i]) << i;
    }
    EXPECT_TRUE(list.IsCaptionItem(0));
    EXPECT_TRUE(list.IsCaptionItem(3));
    // A page row shows the image with its page's number, not its row's: row 4 is page 2 and shows
    // image 2. The -1 entries only fill the places of the caption rows and are not compared.
    const int images[] = {-1, 0, 1, -1, 2, 3};
    for (int i : {1, 2, 4, 5}) EXPECT_EQ(list.GetItemImageIndex(i), images[i]) << i;

    // The automatic width: the widest label or caption, plus ten.
    CClientDC dc(sheet.get());
    // The labels are measured in the regular font and the captions in the large one, so a short
    // caption can still be the widest entry. The old font is selected back before the context
    // goes.
    CFont* old = dc.SelectObject(&GetGlobalData().fontRegular);
    int widest = dc.GetTextExtent(CString(L"Colours and fonts")).cx;
    dc.SelectObject(&GetGlobalData().fontLarge);
    for (const wchar_t* caption : {L"Common", L"Advanced"}) widest = std::max(widest, (int)dc.GetTextExtent(CString(caption)).cx);
    dc.SelectObject(old);
    EXPECT_EQ(sheet->GetNavigationWidth(), widest + 10);

    CRect item;
    // Row 4 is the third page, two of the rows above it being captions. The click must open page
    // 2, so the sheet has to map rows to pages and cannot use the row number directly.
    list.GetItemRect(4, item);
    PropSheetTestClick(list, item.CenterPoint());
    PropSheetTestPump();
    EXPECT_EQ(ActiveIndex(), 2);
    sheet->SetActivePage(3);
    EXPECT_EQ(list.GetCurSel(), 5) << "the list follows a page turned elsewhere";
}

// The automatic width of a list look is the widest page label in the
// regular font + 10, with the width of the first page icon added when the
// pages have icons.
TEST_F(PropertySheetTest, TheAutomaticWidthIsTheWidestLabelPlusTen) {
    for (BOOL icons : {FALSE, TRUE}) {
        SCOPED_TRACE(icons ? "icons" : "no icons");
        TearDown();
        sheet = std::make_unique<CPropSheetTestSheet>();
        sheet->SetLook(CRuzaPropertySheet::PropSheetLook_List, -1);
        if (icons) {
            CImageList list;
            list.Create(16, 16, ILC_COLOR32 | ILC_MASK, 0, 4);
            HICON icon = ::LoadIcon(NULL, IDI_APPLICATION);
            for (int i = 0; i < 3; ++i) list.Add(icon);
            // Detach hands over the bare image list, so the local object does not destroy it at
            // the end of this block while the sheet still uses it.
            ASSERT_TRUE(sheet->SetIconsList(list.Detach()));
        }
        AddPage(L"General");
        AddPage(L"Colours, fonts and page numbering");
        AddPage(L"Keys");
        Open();
        CClientDC dc(sheet.get());
        CFont* old = dc.SelectObject(&GetGlobalData().fontRegular);
        const int widest = dc.GetTextExtent(L"Colours, fonts and page numbering").cx;
        dc.SelectObject(old);
        // For a label 180 pixels wide the navigation is 190 wide without icons and 180 + 16 + 10 =
        // 206 with them. The icon's width is added once, not per page.
        EXPECT_EQ(sheet->GetNavigationWidth(), widest + (icons ? 16 : 0) + 10);
    }
}

TEST_F(PropertySheetTest, EachListPageKeepsItsOwnImageWhateverCaptionsStandBefore) {
    // Captions standing before later pages must not shift an earlier
    // page's image, even once the list holds more rows than that page index.
    const std::vector<int> layouts[] = {{0, 2}, {0, 1, 3}, {0, 1, 2, 3}, {1, 3}};
    // With captions before pages 0, 1 and 3 the rows are caption, page 0, caption, page 1, page 2,
    // caption, page 3. The page rows 1, 3, 4 and 6 must then show images 0, 1, 2 and 3.
    for (const std::vector<int>& captions : layouts) {
        TearDown();
        SetUp();
        sheet->SetLook(CRuzaPropertySheet::PropSheetLook_List, -1);
        for (int page : captions) sheet->AddListCaption(L"Group", page);
        AddPages(4);
        Open();
        CRuzaListBox& list = sheet->GetList();
        ASSERT_EQ(list.GetCount(), 4 + (int)captions.size());
        int page = 0;
        for (int i = 0; i < list.GetCount(); ++i) {
            // Only page rows advance the counter, so it holds the number of the page that the next
            // such row stands for. The final count of 4 shows that no page was lost or listed
            // twice.
            if (list.IsCaptionItem(i)) continue;
            EXPECT_EQ(list.GetItemImageIndex(i), page) << "captions " << captions.size() << ", row " << i;
            ++page;
        }
        EXPECT_EQ(page, 4);
    }
}

TEST_F(PropertySheetTest, RemovingAListPageKeepsTheCaptionsOnTheirEntries) {
    sheet->SetLook(CRuzaPropertySheet::PropSheetLook_List);
    sheet->AddListCaption(L"Common", 0);
    sheet->AddListCaption(L"Advanced", 2);
    AddPages(4);
    Open();
    CRuzaListBox& list = sheet->GetList();
    // Page 1, Layout, goes. The caption Advanced was set before page 2, which now is page 1, so
    // the caption's stored page number has to move down with it or the caption would land between
    // Colours and fonts and Keys.
    sheet->RemovePage(1);  // above the second caption
    ASSERT_EQ(list.GetCount(), 5);
    const wchar_t* const expected[] = {L"Common", L"General", L"Advanced", L"Colours and fonts", L"Keys"};
    const bool captions[] = {true, false, true, false, false};
    for (int i = 0; i < 5; ++i) {
        CString text;
        list.GetText(i, text);
        EXPECT_EQ(std::wstring(text), expected[i]) << i;
        EXPECT_EQ(list.IsCaptionItem(i) != FALSE, captions[i]) << i;
    }
    // Row 0 was a caption before the reset. The new string lands on the same row number, so a mark
    // that survived the reset would turn it into a caption.
    list.ResetContent();
    list.AddString(L"after a reset");
    EXPECT_FALSE(list.IsCaptionItem(0)) << "a reset forgets the captions";
}

// ------------------------------------------------------------ outlook pane

TEST_F(PropertySheetTest, OutlookPaneButtonsOpenPagesAndTheActiveOneIsChecked) {
    sheet->SetLook(CRuzaPropertySheet::PropSheetLook_OutlookBar);
    sheet->EnableVisualManagerStyle(TRUE);
    AddPages(3);
    plainPages.push_back(std::make_unique<CPropSheetPlainPage>(L"Plain"));
    sheet->AddPage(plainPages.back().get());
    Open();
    CRuzaPropSheetPane& pane = sheet->GetPane();
    ASSERT_EQ(pane.GetCount(), 4) << "every page has a button, plain ones too";
    CRect button;
    // Button 3 belongs to the plain page. In the pane the button numbers equal the page numbers,
    // unlike in the tab strip, because plain pages are not skipped here.
    pane.GetItemRect(3, button);
    PropSheetTestClick(pane, button.CenterPoint());
    PropSheetTestPump();
    EXPECT_EQ(ActiveIndex(), 3);
    EXPECT_EQ(sheet->GetHighlightedPaneButton(), 3);
    EXPECT_TRUE(pane.GetButtonStyle(3) & TBBS_CHECKED);
    EXPECT_FALSE(pane.GetButtonStyle(0) & TBBS_CHECKED);
    // Turning the page from code has to move the check mark as well, and take it away from the old
    // button so that the two are not checked together.
    sheet->SetActivePage(1);
    PropSheetTestPump();
    EXPECT_TRUE(pane.GetButtonStyle(1) & TBBS_CHECKED);
    EXPECT_FALSE(pane.GetButtonStyle(3) & TBBS_CHECKED);
}

// ------------------------------------------------------------ removing pages

TEST_F(PropertySheetTest, RemovingPagesTakesTheirEntriesAndTheActivePageHandsOver) {
    struct Case {
        int look;
        BOOL styled;
    };
    const Case cases[] = {{CRuzaPropertySheet::PropSheetLook_Tabs, TRUE},
                          {CRuzaPropertySheet::PropSheetLook_OutlookBar, FALSE},
                          {CRuzaPropertySheet::PropSheetLook_Tree, FALSE},
                          {CRuzaPropertySheet::PropSheetLook_List, TRUE},
                          {CRuzaPropertySheet::PropSheetLook_OneNoteTabs, FALSE}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.look);
        TearDown();
        SetUp();
        sheet->SetLook(c.look);
        if (c.styled) sheet->EnableVisualManagerStyle(TRUE);
        AddPages(4);
        Open();
        // Counts the navigation's entries for whichever control the look uses. The tree has no
        // categories here, so its item count equals the number of pages; the default branch serves
        // both the styled tabs and the OneNote look.
        auto entries = [&]() -> int {
            switch (c.look) {
            case CRuzaPropertySheet::PropSheetLook_OutlookBar: return sheet->GetPane().GetCount();
            case CRuzaPropertySheet::PropSheetLook_Tree: return (int)sheet->GetTree().GetCount();
            case CRuzaPropertySheet::PropSheetLook_List: return sheet->GetList().GetCount();
            default: return sheet->GetTab().GetTabsNum();
            }
        };
        sheet->SetActivePage(1);
        PropSheetTestPump();
        // Pointers are kept because page numbers shift with each removal. The removed page itself
        // stays alive in the fixture's vector, so it can still be compared.
        CPropertyPage* second = pages[1].get();
        CPropertyPage* third = pages[2].get();
        // Pages 0, 2 and 3 remain, and the one that moves into the removed place, page 2, becomes
        // active. It may not have been opened before, so its window has to be made and shown as
        // part of the removal.
        sheet->RemovePage(second);  // the active page
        PropSheetTestPump();
        EXPECT_EQ(entries(), 3);
        EXPECT_EQ(sheet->GetActivePage(), third) << "the next page took over";
        ASSERT_NE(third->GetSafeHwnd(), (HWND)NULL);
        EXPECT_TRUE(third->IsWindowVisible());
        // Now the active page keeps its place on screen but its number changes from 1 to 0. The
        // navigation's mark must follow the new number, which the checks below read from each kind
        // of control.
        sheet->RemovePage(0);  // before the active page
        PropSheetTestPump();
        EXPECT_EQ(entries(), 2);
        EXPECT_EQ(sheet->GetActivePage(), third);
        switch (c.look) {
        case CRuzaPropertySheet::PropSheetLook_OutlookBar:
            EXPECT_EQ(sheet->GetHighlightedPaneButton(), 0);
            EXPECT_TRUE(sheet->GetPane().GetButtonStyle(0) & TBBS_CHECKED);
            break;
        case CRuzaPropertySheet::PropSheetLook_Tree:
            EXPECT_EQ(sheet->GetTree().GetSelectedItem(), pages[2]->GetTreeItem());
            break;
        case CRuzaPropertySheet::PropSheetLook_List:
            EXPECT_EQ(sheet->GetList().GetCurSel(), 0);
            break;
        default:
            EXPECT_EQ(sheet->GetTab().GetActiveTab(), 0);
            EXPECT_EQ(sheet->GetTab().GetTabPage(0), third);
            break;
        }
        // Clicking what is left still opens the right page.
        if (c.look == CRuzaPropertySheet::PropSheetLook_List) {
            // Row 1 is the last page, which was number 3 when it was added. Opening it shows that
            // the entries left behind still lead to their own pages and not to the old numbers.
            sheet->GetList().SetCurSel(1);
            sheet->SendMessage(WM_COMMAND, MAKEWPARAM(CRuzaPropertySheet::kListId, LBN_SELCHANGE),
                               (LPARAM)sheet->GetList().GetSafeHwnd());
            EXPECT_EQ(sheet->GetActivePage(), pages[3].get());
        }
    }
}

TEST_F(PropertySheetTest, PageChangesAnimateAndEndOnThePendingPageWhateverHappensMeanwhile) {
    enum Meanwhile { kSize, kRemoveTarget, kRemoveBefore, kDestroy };
    for (Meanwhile meanwhile : {kSize, kRemoveTarget, kRemoveBefore, kDestroy}) {
        SCOPED_TRACE(meanwhile);
        TearDown();
        SetUp();
        sheet->SetLook(CRuzaPropertySheet::PropSheetLook_List);
        sheet->EnableVisualManagerStyle(TRUE);
        sheet->GetImpl().EnableLayout(TRUE, NULL, FALSE);
        sheet->m_nEffect = CRuzaPageTransitionManager::effectSlide;
        sheet->m_nDuration = 100000;  // it never ends by itself here
        AddPages(4);
        Open();
        // The sheet starts on page 0. While the effect runs, page 2 is only pending; it becomes
        // the active page when the effect ends, and each of the cases below ends it in a different
        // way.
        ASSERT_TRUE(sheet->SetActivePageWithTransition(2));
        ASSERT_TRUE(sheet->IsRunning());
        EXPECT_EQ(sheet->GetPendingPage(), 2);
        CPropertyPage* target = pages[2].get();
        switch (meanwhile) {
        case kSize: {
            CRect window;
            sheet->GetWindowRect(window);
            // A change of size ends a running effect at once, so the target is already active when
            // SetWindowPos returns, without pumping messages.
            sheet->SetWindowPos(NULL, 0, 0, window.Width() + 30, window.Height() + 20, SWP_NOMOVE | SWP_NOZORDER);
            EXPECT_EQ(sheet->GetActivePage(), target);
            break;
        }
        case kRemoveTarget:
            // With its target gone the effect has nowhere to arrive. The pending number must be
            // cleared and the page it started from shown again, since that page was hidden for the
            // effect.
            sheet->RemovePage(2);
            EXPECT_EQ(sheet->GetPendingPage(), -1);
            EXPECT_NE(sheet->GetActivePage(), nullptr);
            EXPECT_EQ(sheet->GetActivePage(), pages[0].get()) << "it ends where it started";
            break;
        case kRemoveBefore:
            // Removing page 1 moves the target from number 2 to number 1. A pending number left at
            // 2 would open the page behind it, so the check compares pages and not numbers.
            sheet->RemovePage(1);
            EXPECT_EQ(sheet->GetActivePage(), target) << "the pending index moved with its page";
            break;
        case kDestroy:
            sheet->DestroyWindow();
            break;
        }
        EXPECT_FALSE(sheet->IsRunning());
        if (meanwhile != kDestroy) {
            ASSERT_NE(sheet->GetActivePage(), nullptr);
            EXPECT_TRUE(sheet->GetActivePage()->IsWindowVisible());
            // Whatever ended the effect, the list's selection has to agree with the page now
            // shown. The row is looked up through the sheet because a page's number may have
            // changed.
            EXPECT_EQ(sheet->GetList().GetCurSel(), sheet->FindListEntry(sheet->GetActivePage()));
        }
        PropSheetTestPump();
    }
}

// ------------------------------------------------------------ wizards

TEST_F(PropertySheetTest, WizardGoesOnAndBackAndAVetoingPageKeepsIt) {
    for (int effect : {CRuzaPageTransitionManager::effectNone, CRuzaPageTransitionManager::effectFade}) {
        SCOPED_TRACE(effect);
        TearDown();
        SetUp();
        sheet->SetLook(CRuzaPropertySheet::PropSheetLook_Wizard);
        sheet->EnableVisualManagerStyle(TRUE);
        sheet->m_nEffect = effect;
        AddPages(3);
        Open();
        sheet->SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
        PropSheetTestPump();
        auto press = [&](int id) {
            // Sends the command that a click on the button would cause. If that started an effect,
            // it is stopped by hand, which leaves the new page pending, so in the fade case the
            // caller turns to it with SetActivePage.
            sheet->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)::GetDlgItem(sheet->GetSafeHwnd(), id));
            if (sheet->IsRunning()) {
                sheet->StopTransition();
                sheet->SendMessage(WM_SIZE, SIZE_RESTORED, 0);  // ends nothing more; the page is set already
            }
            PropSheetTestPump();
        };
        EXPECT_EQ(sheet->GetPageHeaderHeight(), 1) << "a styled plain wizard gets the separator band";
        press(ID_WIZNEXT);
        if (effect != CRuzaPageTransitionManager::effectNone) {
            // The transition was stopped by hand: the page comes when it ends.
            EXPECT_EQ(sheet->GetPendingPage(), 1);
            sheet->SetActivePage(1);
        }
        EXPECT_EQ(ActiveIndex(), 1);
        pages[1]->refuseNext = TRUE;
        // The refusal has to be asked for before any effect starts, so here the page stays active
        // in both runs and nothing is left pending.
        press(ID_WIZNEXT);
        EXPECT_EQ(ActiveIndex(), 1) << "the page said no";
        pages[1]->refuseNext = FALSE;
        press(ID_WIZBACK);
        if (effect != CRuzaPageTransitionManager::effectNone) sheet->SetActivePage(0);
        EXPECT_EQ(ActiveIndex(), 0);
    }
}

// A resizable wizard's page takes the sheet's growth once, whatever Next
// and Back do: a page that refuses to go on or a button that is off keep
// the page, a page changed without animation takes the growth too.
TEST_F(PropertySheetTest, AResizableWizardsPageTakesTheSheetsGrowthOnceWhateverTheButtonsDo) {
    struct Case {
        int look;
        BOOL styled;
        // The third case sets an effect but not the style, and so checks the page change of an
        // unstyled wizard, which takes place at once.
        int effect;
    } cases[] = {{CRuzaPropertySheet::PropSheetLook_Wizard, TRUE, CRuzaPageTransitionManager::effectNone},
                 {CRuzaPropertySheet::PropSheetLook_AeroWizard, TRUE, CRuzaPageTransitionManager::effectNone},
                 {CRuzaPropertySheet::PropSheetLook_Wizard, FALSE, CRuzaPageTransitionManager::effectFade}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "look " << c.look << " effect " << c.effect);
        TearDown();
        SetUp();
        sheet->SetLook(c.look, 100, FALSE);
        if (c.styled) sheet->EnableVisualManagerStyle(TRUE);
        sheet->m_nEffect = c.effect;  // without the look's style it never animates
        sheet->GetImpl().EnableLayout(TRUE, NULL, FALSE);
        AddPages(3);
        Open();
        const CSize first = PropSheetTestRectIn(*sheet->GetActivePage(), *sheet).Size();
        CRect window;
        sheet->GetWindowRect(window);
        sheet->SetWindowPos(NULL, 0, 0, window.Width() + 40, window.Height() + 30, SWP_NOMOVE | SWP_NOZORDER);
        PropSheetTestPump();
        // The size the page must have from now on, whichever button is pressed. It is worked out
        // once from the first page, before the sheet grew, so a later drift cannot slip into the
        // expected value.
        const CSize grown(first.cx + 40, first.cy + 30);
        auto pageSize = [&] { return PropSheetTestRectIn(*sheet->GetActivePage(), *sheet).Size(); };
        EXPECT_EQ(pageSize(), grown);
        // Only Next is switched on. Back stays off, which the later press of Back relies on.
        sheet->SetWizardButtons(PSWIZB_NEXT);
        PropSheetTestPump();
        auto press = [&](int id) {
            sheet->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)::GetDlgItem(sheet->GetSafeHwnd(), id));
            PropSheetTestPump();
        };
        // Next is refused twice in a row. If each attempt added the sheet's growth to the page
        // again, it would be 80 by 60 larger after two presses, and the size check after them
        // would show it.
        pages[0]->refuseNext = TRUE;
        press(ID_WIZNEXT);
        press(ID_WIZNEXT);
        EXPECT_EQ(ActiveIndex(), 0);
        EXPECT_EQ(pageSize(), grown) << "the page that stayed";
        pages[0]->refuseNext = FALSE;
        // The command reaches the sheet even though the button is disabled, because it is sent and
        // not clicked. The page must keep both its place and its size.
        press(ID_WIZBACK);
        EXPECT_EQ(pageSize(), grown) << "Back is off";
        press(ID_WIZNEXT);
        EXPECT_EQ(ActiveIndex(), 1);
        // The second page was first made after the sheet had grown. It too must have the first
        // page's size plus 40 by 30, no less for coming late and no more for being placed twice.
        EXPECT_EQ(pageSize(), grown) << "the next page";
        CRect client;
        sheet->GetClientRect(client);
        EXPECT_LE(PropSheetTestRectIn(*sheet->GetActivePage(), *sheet).right, client.right);
    }
}

// A styled plain wizard's separator band is one pixel: the sheet and the
// page are one pixel taller than without the style, not more.
TEST_F(PropertySheetTest, AStyledWizardsBandGrowsTheSheetAndThePageByItsHeight) {
    // The index is the BOOL of the loop: entry 0 is measured without the style, entry 1 with it.
    CSize page[2], window[2];
    for (BOOL styled : {FALSE, TRUE}) {
        TearDown();
        SetUp();
        sheet->SetLook(CRuzaPropertySheet::PropSheetLook_Wizard);
        if (styled) sheet->EnableVisualManagerStyle(TRUE);
        AddPages(2);
        Open();
        // The second page is the one measured, as it is placed by a page change after the band has
        // already been added to the sheet.
        sheet->SetActivePage(1);
        PropSheetTestPump();
        page[styled] = PropSheetTestRectIn(*sheet->GetActivePage(), *sheet).Size();
        CRect rect;
        sheet->GetWindowRect(rect);
        window[styled] = rect.Size();
    }
    EXPECT_EQ(page[1], CSize(page[0].cx, page[0].cy + 1));
    EXPECT_EQ(window[1], CSize(window[0].cx, window[0].cy + 1));
}

TEST_F(PropertySheetTest, AeroWizardHasAHeaderBandWithTheDrawnBackButton) {
    sheet->SetLook(CRuzaPropertySheet::PropSheetLook_AeroWizard, 100, FALSE);
    sheet->EnableVisualManagerStyle(TRUE);
    AddPages(2);
    Open();
    ASSERT_EQ(sheet->GetBackImages().GetCount(), 4) << "four states: disabled, normal, highlighted, pressed";
    EXPECT_EQ(sheet->GetBackImages().GetImageSize(), CSize(25, 25));
    // The band is the 25 pixels of the button's picture with 6 above and 6 below: 6 + 25 + 6 = 37.
    // The button's rectangle from 6 to 31 checked below fits this.
    EXPECT_EQ(sheet->GetHeaderHeight(), 37);
    CRuzaPropSheetBtn& back = sheet->GetBackButton();
    // The layer's button object has to be attached to the window the platform made for Back, not
    // to a second button, so the wizard's own enabling and commands go on reaching it. It is
    // owner-drawn and has no text, because the picture stands for both.
    ASSERT_EQ(back.GetSafeHwnd(), ::GetDlgItem(sheet->GetSafeHwnd(), ID_WIZBACK)) << "the standard Back button, drawn";
    EXPECT_EQ(PropSheetTestRectIn(back, *sheet), CRect(6, 6, 31, 31));
    EXPECT_TRUE((back.GetStyle() & BS_TYPEMASK) == BS_OWNERDRAW);
    CString text;
    back.GetWindowText(text);
    EXPECT_TRUE(text.IsEmpty());
    // The page sits below the band.
    EXPECT_GE(PropSheetTestRectIn(*sheet->GetActivePage(), *sheet).top, 37);

    // The states by mouse and enabling.
    sheet->SetActivePage(1);
    PropSheetTestPump();
    back.EnableWindow(TRUE);
    // The picture numbers follow the order named above: 0 disabled, 1 normal, 2 highlighted, 3
    // pressed.
    EXPECT_EQ(back.GetStateImage(), 1);
    back.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    EXPECT_EQ(back.GetStateImage(), 3);
    // The release is at (50, 50), outside the button's 25 by 25 pixels, so it ends the press
    // without counting as a click and the wizard does not go back in the middle of the checks.
    back.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(50, 50));
    back.EnableWindow(FALSE);
    EXPECT_EQ(back.GetStateImage(), 0);

    // The band drags the sheet; below it does not.
    sheet->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(200, 10));
    EXPECT_EQ(sheet->captionDrags, 1);
    CRect client;
    sheet->GetClientRect(client);
    // A press near the bottom corner lies below the band, so the count must stay at 1.
    sheet->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(client.right - 2, client.bottom - 2));
    EXPECT_EQ(sheet->captionDrags, 1);
}

// ------------------------------------------------------------ buttons and dragging

TEST_F(PropertySheetTest, ButtonsEndAtTheRightAndExcludedOnesStayWhereTheyAre) {
    AddPages(1);
    Open();
    CWnd* help = sheet->GetDlgItem(IDHELP);
    ASSERT_NE(help, nullptr);
    const CRect helpBefore = PropSheetTestRectIn(*help, *sheet);
    CRect window;
    sheet->GetWindowRect(window);
    sheet->SetWindowPos(NULL, 0, 0, window.Width() + 60, window.Height() + 40, SWP_NOMOVE | SWP_NOZORDER);
    // No layout is switched on, so the buttons are still at their old places after the resize and
    // only this call moves them. Its result is used as the height that none of the buttons may
    // exceed.
    const int tallest = sheet->RepositionButtons(FALSE);
    CRect client;
    sheet->GetClientRect(client);
    // The right ends are collected and the largest is compared, so the check does not depend on
    // which of the buttons stands last in the row.
    int right = 0;
    for (int id : {IDOK, IDCANCEL, ID_APPLY_NOW}) {
        CRect rect = PropSheetTestRectIn(*sheet->GetDlgItem(id), *sheet);
        EXPECT_EQ(rect.bottom, client.bottom - 5) << id;
        EXPECT_LE(rect.Height(), tallest);
        right = std::max(right, (int)rect.right);
    }
    EXPECT_EQ(right, client.right - 5);
    // The Help button exists in the sheet's window although the sheet does not offer help. It must
    // be skipped by the repositioning, or it would take up room in the row.
    EXPECT_EQ(PropSheetTestRectIn(*help, *sheet), helpBefore) << "no PSH_HASHELP: left alone";
}

// Pages narrower than the row of buttons: the sheet widens so that the row
// keeps its margins, no two buttons overlap, and a wizard's separator lies
// between the page and the row, in every look.
TEST_F(PropertySheetTest, NarrowPagesKeepTheButtonRowInsideAndTheSeparatorAboveIt) {
    // At 60 dialog units across, the page alone would make a sheet too narrow for its buttons, so
    // the width has to come from the row instead.
    struct NarrowPage : CRuzaPropertyPage {
        NarrowPage() {
            auto* t = reinterpret_cast<DLGTEMPLATE*>(words);
            t->style = WS_CHILD | DS_CONTROL;
            t->cx = 60;
            t->cy = 60;
            m_psp.dwFlags |= PSP_DLGINDIRECT;
            m_psp.pResource = t;
        }
        alignas(4) WORD words[32] = {};
    };
    const int sheetLooks[] = {CRuzaPropertySheet::PropSheetLook_Tabs, CRuzaPropertySheet::PropSheetLook_PointerTabs,
                              CRuzaPropertySheet::PropSheetLook_Wizard, CRuzaPropertySheet::PropSheetLook_AeroWizard};
    for (const everylook::Look& l : everylook::kLooks) {
        CRuzaVisualManager::SetDefaultManager(l.look);
        for (int sheetLook : sheetLooks) {
            SCOPED_TRACE(testing::Message() << l.name << " sheet look " << sheetLook);
            TearDown();
            SetUp();
            // These pages live only for one pass of the loop, shorter than the fixture's sheet.
            // The sheet therefore has to be closed on each way out of the pass, including the ones
            // taken by a failing ASSERT, which returns from the test at once.
            NarrowPage first, second;
            // The sheet goes before its pages.
            auto close = [this] {
                if (sheet->GetSafeHwnd() != NULL) sheet->DestroyWindow();
                sheet.reset();
            };
            sheet->SetLook(sheetLook, 100, FALSE);
            sheet->EnableVisualManagerStyle(TRUE);
            sheet->AddPage(&first);
            sheet->AddPage(&second);
            Open();
            sheet->SetActivePage(1);
            sheet->SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
            PropSheetTestPump();
            CRect client;
            sheet->GetClientRect(client);
            std::vector<CRect> row;
            // Collects the buttons that form the row. The sheet looks show different sets, so the
            // identifiers of both plain sheets and wizards are tried and the absent ones skipped.
            for (int id : {IDOK, IDCANCEL, ID_APPLY_NOW, ID_WIZBACK, ID_WIZNEXT}) {
                CWnd* button = sheet->GetDlgItem(id);
                if (button == nullptr || !button->IsWindowVisible()) continue;
                // The aero wizard's Back button sits in the header band.
                if (id == ID_WIZBACK && sheetLook == CRuzaPropertySheet::PropSheetLook_AeroWizard) continue;
                row.push_back(PropSheetTestRectIn(*button, *sheet));
            }
            // The sheet is closed ahead of the ASSERT because the ASSERT would leave the function
            // while the local pages are still known to the sheet. The same is done before the
            // separator check.
            if (row.size() < 2) close();
            ASSERT_GE(row.size(), 2u);
            for (size_t i = 0; i < row.size(); ++i) {
                // The left edge keeps at least the margin of 5 pixels. Buttons laid out from the
                // right in a sheet that had not been widened would run past this edge first.
                EXPECT_GE(row[i].left, client.left + 5) << "button " << i << " keeps the left margin";
                EXPECT_LE(row[i].right, client.right) << "button " << i;
                for (size_t j = i + 1; j < row.size(); ++j) {
                    CRect overlap;
                    EXPECT_FALSE(overlap.IntersectRect(row[i], row[j])) << "buttons " << i << " and " << j;
                }
            }
            if (sheetLook != CRuzaPropertySheet::PropSheetLook_AeroWizard) {
                close();
                continue;
            }
            // The separator's shadow line: above the row, not in it.
            const CRect page = PropSheetTestRectIn(*sheet->GetActivePage(), *sheet);
            // The top of the highest button, since the buttons need not be equally tall.
            int rowTop = client.bottom;
            for (const CRect& rect : row) rowTop = std::min(rowTop, (int)rect.top);
            PropSheetCanvas canvas(client.Size(), RGB(1, 2, 3));
            // The background is erased into a canvas, so the separator can be found without a
            // visible screen. The canvas is prefilled with a colour unlike the shadow, so a place
            // left unpainted is not taken for the line.
            sheet->SendMessage(WM_ERASEBKGND, (WPARAM)canvas.dc.GetSafeHdc());
            const COLORREF shadow = GetGlobalData().colorBarShadow;
            const int x = page.left + 2;
            int line = -1;
            // Goes down one column, two pixels in from the page's left edge, from the page's
            // bottom to the client's, and stops at the first pixel in the shadow colour. A result
            // of -1 means there is no line at all.
            for (int y = page.bottom; y < client.bottom && line < 0; ++y)
                if (canvas.dc.GetPixel(x, y) == shadow) line = y;
            if (line < 0) close();
            ASSERT_GE(line, 0) << "no separator under the page";
            // One more pixel row is counted in, so the row right under the shadow line must also
            // lie above the buttons. With the line at 200 the buttons may start at 202 at the
            // earliest.
            EXPECT_LT(line + 1, rowTop) << "the separator runs through the buttons";
            close();
        }
    }
    CRuzaVisualManager::SetDefaultManager(NULL);
}

TEST_F(PropertySheetTest, AnEmptyPartOfTheNavigationDragsTheSheetAnItemDoesNot) {
    sheet->SetLook(CRuzaPropertySheet::PropSheetLook_List);
    sheet->GetImpl().SetDragClientArea(TRUE);
    AddPages(2);
    Open();
    CRuzaListBox& list = sheet->GetList();
    CRect item, client;
    list.GetItemRect(0, item);
    list.GetClientRect(client);
    // The message is built by hand and passed to PreTranslateMessage, where the sheet decides
    // before the list sees the press. The result says whether the sheet took it.
    MSG msg{};
    msg.hwnd = list.GetSafeHwnd();
    msg.message = WM_LBUTTONDOWN;
    msg.lParam = MAKELPARAM(item.CenterPoint().x, item.CenterPoint().y);
    EXPECT_FALSE(sheet->PreTranslateMessage(&msg));
    EXPECT_EQ(sheet->captionDrags, 0);
    // Three pixels above the list's bottom there is no entry, as two pages fill only the top. The
    // sheet takes this press and turns it into a caption drag of its own.
    msg.lParam = MAKELPARAM(client.CenterPoint().x, client.bottom - 3);
    EXPECT_TRUE(sheet->PreTranslateMessage(&msg));
    EXPECT_EQ(sheet->captionDrags, 1);
}

// ------------------------------------------------------------ popups shown from dialogs

// A popup tells the dialog or page it is shown from that it is open; shown
// from no window, it tells the main window when that is a dialog or the
// sheet. Any other window is not told.
TEST_F(PropertySheetTest, APopupTellsTheDialogOrPageItIsShownFromOrTheMainDialogOrSheet) {
    // The application object is a local so that its main window can be set freely for each case.
    // None of the windows is ever created; the choice of whom to tell goes by the objects.
    CWinApp app;
    CRuzaDialog dialog;
    CPropSheetTestPage page(L"page");
    CWnd plain;
    struct Case {
        const char* name;
        CWnd* message;  // the popup's message window
        CWnd* main;
        CRuzaDlgImpl* told;  // NULL: nobody
    };
    // The message window comes first and the main window counts only where there is none. So a
    // popup shown from a plain window tells nobody although the main window is a dialog, and the
    // sheet is told as the main window but not as the window the popup is shown from.
    const Case cases[] = {
        {"shown from a dialog", &dialog, &plain, &dialog.GetImpl()},
        {"shown from a page", &page, sheet.get(), &page.GetImpl()},
        {"shown from the sheet", sheet.get(), nullptr, nullptr},
        {"shown from another window, a dialog the main one", &plain, &dialog, nullptr},
        {"a dialog as the main window", nullptr, &dialog, &dialog.GetImpl()},
        {"the sheet as the main window", nullptr, sheet.get(), &sheet->GetImpl()},
        {"a page as the main window", nullptr, &page, nullptr},
        {"another window as the main one", nullptr, &plain, nullptr},
    };
    CRuzaPopupMenu menu;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        menu.SetMessageWnd(c.message);
        app.m_pMainWnd = c.main;
        EXPECT_EQ(menu.NotifyParentDlg(TRUE), c.told != nullptr);
        EXPECT_EQ(CRuzaDlgImpl::GetHookOwner(), c.told);
        // Being told makes the implementation the hook owner. It is released after each case, or
        // the next one that expects nobody would still find the owner of this one.
        if (CRuzaDlgImpl* owner = CRuzaDlgImpl::GetHookOwner()) owner->SetActiveMenu(nullptr);
    }
    // The pointer is cleared while the windows it may name still exist.
    app.m_pMainWnd = nullptr;
}

// ------------------------------------------------------------ the sheet as a control

// A parent that records the caption drags handed up to it.
class CPropSheetCtrlHost : public CWnd {
public:
    int captionDrags = 0;

protected:
    // The drag is counted and goes no further, so the platform's move loop does not start on the
    // host.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_NCLBUTTONDOWN && wParam == HTCAPTION) {
            ++captionDrags;
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// Makes the host and on it a control with the pages; prepare sets what goes
// before the pages (the look). The control deletes itself with its window;
// nullptr where either window was not made.
CRuzaPropertySheetCtrl* PropSheetCtrlOn(CPropSheetCtrlHost& host, std::initializer_list<CPropSheetTestPage*> pages,
                                        const std::function<void(CRuzaPropertySheetCtrl&)>& prepare = {}) {
    if (!host.CreateEx(0, AfxRegisterWndClass(0), _T("host"), WS_POPUP | WS_VISIBLE, 0, 0, 700, 500, nullptr,
                       nullptr)) {
        ADD_FAILURE() << "no host";
        return nullptr;
    }
    // The control is allocated here but not freed by the caller: it deletes itself when its window
    // is destroyed, which the tests bring about by destroying the host.
    auto* control = new CRuzaPropertySheetCtrl(_T(""), &host);
    if (prepare) prepare(*control);
    for (CPropSheetTestPage* page : pages) control->AddPage(page);
    if (!control->Create(&host, WS_CHILD | WS_VISIBLE, 0)) {
        ADD_FAILURE() << "no control";
        return nullptr;
    }
    return control;
}

// Runs check on a control of each look (with a navigation as wide as
// navWidth, where given), plain and styled, holding two pages.
void PropSheetCtrlEachLook(
    std::initializer_list<int> looks, std::optional<int> navWidth,
    const std::function<void(CRuzaPropertySheetCtrl*, CPropSheetTestPage&, CPropSheetTestPage&)>& check) {
    for (int look : looks) {
        for (BOOL styled : {FALSE, TRUE}) {
            SCOPED_TRACE(testing::Message() << "look " << look << (styled ? " styled" : ""));
            // The pages are declared before the host and so outlive it. Destroying the host at the
            // end of the pass takes the control with it while the pages are still there.
            CPropSheetTestPage first(L"First"), second(L"Second");
            CPropSheetCtrlHost host;
            CRuzaPropertySheetCtrl* control = PropSheetCtrlOn(host, {&first, &second}, [&](CRuzaPropertySheetCtrl& c) {
                // Without a width SetLook is called with the look alone and its own default
                // applies, which suits the tab looks that have no navigation at the side.
                if (navWidth) c.SetLook(look, *navWidth);
                else c.SetLook(look);
                if (styled) c.EnableVisualManagerStyle(TRUE);
            });
            ASSERT_NE(control, nullptr);
            check(control, first, second);
            host.DestroyWindow();
        }
    }
}

TEST(PropertySheetCtrlTest, TheControlsPagesFillItAndACaptionDragMovesTheDialog) {
    ASSERT_TRUE(TavRegisterControlClasses());
    for (int look : {CRuzaPropertySheet::PropSheetLook_OneNoteTabs, CRuzaPropertySheet::PropSheetLook_Tabs}) {
        SCOPED_TRACE(look);
        CPropSheetTestPage first(L"First"), second(L"Second");
        CPropSheetCtrlHost host;
        CRuzaPropertySheetCtrl* control =
            PropSheetCtrlOn(host, {&first, &second}, [&](CRuzaPropertySheetCtrl& c) { c.SetLook(look); });
        ASSERT_NE(control, nullptr);
        EXPECT_TRUE(control->GetExStyle() & WS_EX_CONTROLPARENT);
        // The second size is larger than the first and the third smaller than both, so the pages
        // have to follow the control when it shrinks as well as when it grows.
        for (CSize size : {CSize(420, 300), CSize(520, 360), CSize(380, 260)}) {
            SCOPED_TRACE(size.cx);
            control->SetWindowPos(NULL, 10, 10, size.cx, size.cy, SWP_NOZORDER);
            CRect client;
            control->GetClientRect(client);
            CRect page = PropSheetTestRectIn(first, *control);
            // The OneNote look has the layer's strip, which must fill the control and hold the
            // page in its page area. The unstyled tabs look has no such strip, so there the page
            // itself is compared with the control's width and bottom.
            if (control->GetTab().GetSafeHwnd() != NULL) {
                EXPECT_EQ(PropSheetTestRectIn(control->GetTab(), *control), client) << "the strip fills the control";
                CRect area;
                control->GetTab().GetWndArea(area);
                control->GetTab().MapWindowPoints(control, area);
                EXPECT_EQ(page, area) << "the page fills the strip's page area";
            } else {
                EXPECT_EQ(page.Width(), client.Width());
                EXPECT_EQ(page.bottom, client.bottom);
            }
        }
        // The control hands a caption press to its parent only while dragging by the client area
        // is on. The second press, with it off, must leave the host's count at 1.
        control->GetImpl().SetDragClientArea(TRUE);
        control->SendMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(20, 20));
        EXPECT_EQ(host.captionDrags, 1);
        control->GetImpl().SetDragClientArea(FALSE);
        control->SendMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(20, 20));
        EXPECT_EQ(host.captionDrags, 1);
        host.DestroyWindow();
    }
}

// Fitting the control to its size makes every page that has a window as
// wide as the control and lets it end at the control's bottom, where it
// stands beside the page host; a tab window gives its active page its
// page area again only when it activates it.
TEST(PropertySheetCtrlTest, FittingTheControlMakesEveryPageAsWideAsItAndDownToItsBottom) {
    ASSERT_TRUE(TavRegisterControlClasses());
    auto pagesFit = [](CRuzaPropertySheetCtrl* control, CPropSheetTestPage& first, CPropSheetTestPage& second) {
        // A page gets its window when it is first activated, so both are visited before they are
        // measured. The first one is active again at the end.
        control->SetActivePage(1);
        control->SetActivePage(0);
        control->MoveWindow(10, 10, 460, 330);
        // The pages' places are compared with the window that holds them: the layer's strip where
        // there is one, otherwise the platform's tab control.
        CWnd* pageHost = control->GetTab().GetSafeHwnd() != NULL ? static_cast<CWnd*>(&control->GetTab())
                                                                 : control->GetTabControl();
        ASSERT_NE(pageHost, nullptr);
        control->AdjustControl();
        CRect client;
        control->GetClientRect(client);
        const CRect hostRect = PropSheetTestRectIn(*pageHost, *control);
        for (CPropSheetTestPage* page : {&first, &second}) {
            ASSERT_NE(page->GetSafeHwnd(), (HWND)NULL);
            const CRect before = PropSheetTestRectIn(*page, *control);
            // The control grows from 460 by 330 to 520 by 360. Both pages must follow on
            // AdjustControl, the hidden one too, although only the first is active.
            control->MoveWindow(10, 10, 520, 360);
            control->AdjustControl();
            control->GetClientRect(client);
            const CRect placed = PropSheetTestRectIn(*page, *control);
            EXPECT_EQ(placed.Width(), client.Width());
            EXPECT_EQ(placed.bottom, client.bottom);
            // The distance between the page's corner and the host's corner must be the same before
            // and after, so fitting may stretch a page to the right and down but not shift it.
            EXPECT_EQ(placed.TopLeft() - PropSheetTestRectIn(*pageHost, *control).TopLeft(),
                      before.TopLeft() - hostRect.TopLeft())
                << "it keeps its place beside the host";
            // Back to the first size, so the second page starts from the same state and hostRect,
            // measured once before the loop, is still right for it.
            control->MoveWindow(10, 10, 460, 330);
            control->AdjustControl();
        }
    };
    PropSheetCtrlEachLook({CRuzaPropertySheet::PropSheetLook_Tabs, CRuzaPropertySheet::PropSheetLook_OneNoteTabs,
                           CRuzaPropertySheet::PropSheetLook_PointerTabs},
                          std::nullopt, pagesFit);
}

// The control's keys go through the sheet's own pre-translation: with a
// popup menu of the sheet open, the menu takes them.
TEST(PropertySheetCtrlTest, TheControlsKeysGoThroughTheSheetsPreTranslation) {
    ASSERT_TRUE(TavRegisterControlClasses());
    CPropSheetTestPage first(L"First");
    CPropSheetCtrlHost host;
    CRuzaPropertySheetCtrl* control = PropSheetCtrlOn(host, {&first});
    ASSERT_NE(control, nullptr);
    HMENU items = ::CreatePopupMenu();
    ::AppendMenu(items, MF_STRING, 0x8201, _T("&First"));
    auto* menu = new CRuzaPopupMenu;  // deletes itself with its window
    ASSERT_TRUE(menu->Create(control, 100, 100, items, FALSE, FALSE));
    ::DestroyMenu(items);
    control->GetImpl().SetActiveMenu(menu);
    // The key is addressed to the page's window, as it would be when the focus is inside the
    // control. It is the release of the Alt key, which an open popup menu takes for itself.
    MSG msg{control->GetActivePage()->GetSafeHwnd(), WM_SYSKEYUP, VK_MENU, 0};
    EXPECT_TRUE(control->PreTranslateMessage(&msg)) << "the open menu takes the key";
    menu->SendMessage(WM_CLOSE);
    // The menu object deletes itself when it closes, so the pointer to it is cleared at once.
    control->GetImpl().SetActiveMenu(nullptr);
    host.DestroyWindow();
}

// Beside a side navigation the control's pages start at its top, the first
// page as every other: the hidden tab row stays above the control.
TEST(PropertySheetCtrlTest, BesideASideNavigationEveryPageIsAsWideAsTheControl) {
    ASSERT_TRUE(TavRegisterControlClasses());
    auto pagesBeside = [](CRuzaPropertySheetCtrl* control, CPropSheetTestPage& first, CPropSheetTestPage& second) {
        // The size 0 by 0 stands for the control as it was created, before any resize; the other
        // two sizes are set explicitly.
        for (CSize size : {CSize(0, 0), CSize(420, 300), CSize(520, 360)}) {
            SCOPED_TRACE(size.cx);
            if (size.cx != 0) control->SetWindowPos(NULL, 10, 10, size.cx, size.cy, SWP_NOZORDER);
            CRect client;
            control->GetClientRect(client);
            // The page starts beside the navigation of 120 pixels but is as wide as the whole
            // control. With a client 420 wide it reaches from 120 to 540, and the part past 420 is
            // cut off by the control.
            const CRect beside(120, 0, 120 + client.right, client.bottom);
            EXPECT_EQ(PropSheetTestRectIn(*control->GetActivePage(), *control), beside);
            // Each page is checked right after it is activated, the first one also on its return,
            // since a page may be placed both when its window is made and when it is shown again.
            control->SetActivePage(1);
            EXPECT_EQ(PropSheetTestRectIn(second, *control), beside);
            control->SetActivePage(0);
            EXPECT_EQ(PropSheetTestRectIn(first, *control), beside);
        }
    };
    PropSheetCtrlEachLook({CRuzaPropertySheet::PropSheetLook_List, CRuzaPropertySheet::PropSheetLook_Tree,
                           CRuzaPropertySheet::PropSheetLook_OutlookBar},
                          120, pagesBeside);
}

}  // namespace

// ------------------------------------------------------------ the other transitions

// Every effect besides slide and fade: the two vertical slides take the
// pages between (the plain vertical one) or only the end pages, zoom and
// the first-to-last slide only the end pages; zoom has no offset past the
// navigation; each paints its frames and ends on the target page.
TEST_F(PropertySheetTest, EveryOtherTransitionTakesItsPagesPaintsAndEndsOnTheTarget) {
    struct Case {
        int effect;
        // The change goes from page 0 to page 3. The plain vertical slide captures the pages 0, 1,
        // 2 and 3, the others only 0 and 3.
        int captured;
    } cases[] = {{CRuzaPageTransitionManager::effectSlideFirstLast, 2},
                 {CRuzaPageTransitionManager::effectZoom, 2},
                 {CRuzaPageTransitionManager::effectVertSlide, 4},
                 {CRuzaPageTransitionManager::effectVertSlideFirstLast, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.effect);
        FreshListSheetWithEffect(c.effect);
        Open();
        ASSERT_TRUE(sheet->SetActivePageWithTransition(3));
        ASSERT_TRUE(sheet->IsRunning());
        EXPECT_EQ(sheet->GetPageImages().GetCount(), c.captured);
        const CRect running = sheet->GetTransitionRect();
        ASSERT_FALSE(running.IsRectEmpty());
        // The pictures leave out the navigation's width, except zoom's.
        CRect list;
        sheet->GetList().GetWindowRect(list);
        // The transition's rectangle includes the navigation's width. With a rectangle 500 wide
        // and a list 100 wide the pictures are 400 wide, while those of zoom keep the full 500.
        EXPECT_EQ(sheet->GetPageImages().GetImageSize().cx,
                  running.Width() - (c.effect == CRuzaPageTransitionManager::effectZoom ? 0 : list.Width()));
        // Forces one frame to be painted while the effect runs, so the painting code is exercised
        // and not only the start and the end.
        sheet->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);  // a frame of the effect
        EXPECT_FALSE(pages[3]->IsWindowVisible()) << "the page shows when the effect ends";
        // The message alone ends the effect, without an actual change of size: the sheet finishes
        // on the target when it handles WM_SIZE.
        sheet->SendMessage(WM_SIZE, SIZE_RESTORED, 0);
        EXPECT_FALSE(sheet->IsRunning());
        EXPECT_EQ(ActiveIndex(), 3);
        EXPECT_TRUE(pages[3]->IsWindowVisible());
        PropSheetTestPump();
    }
}

// Either way the effect starts on the page that is left and ends on the
// one chosen: the pictures run from the lower page to the higher, and going
// back the effect runs from the end of that row to its start.
TEST_F(PropertySheetTest, ATransitionStartsOnThePageLeftAndEndsOnTheTargetEitherWay) {
    // Flat colours that identify the pages. The closest two are 170 apart, so the tolerance of 40
    // used below leaves room for blending but not for taking one page for another.
    static const COLORREF kFills[] = {RGB(200, 30, 30), RGB(30, 200, 30), RGB(30, 30, 200), RGB(200, 200, 30)};
    struct Case {
        int effect;
        int from;
        int to;
    } cases[] = {{CRuzaPageTransitionManager::effectFade, 0, 2},
                 {CRuzaPageTransitionManager::effectFade, 2, 0},
                 {CRuzaPageTransitionManager::effectSlide, 0, 3},
                 {CRuzaPageTransitionManager::effectSlide, 3, 0},
                 {CRuzaPageTransitionManager::effectVertSlide, 3, 1},
                 {CRuzaPageTransitionManager::effectZoom, 2, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "effect " << c.effect << " from " << c.from << " to " << c.to);
        FreshListSheetWithEffect(c.effect);
        for (int i = 0; i < 4; ++i) pages[i]->fill = kFills[i];
        Open();
        // The starting page is set without an effect, so the transition measured next begins from
        // a settled page.
        sheet->SetActivePage(c.from);
        PropSheetTestPump();
        ASSERT_TRUE(sheet->SetActivePageWithTransition(c.to));
        ASSERT_TRUE(sheet->IsRunning());
        EXPECT_FALSE(pages[c.from]->IsWindowVisible()) << "the effect stands in its place";
        const CSize picture = sheet->GetPageImages().GetImageSize();
        // Draws into a canvas the size of one picture and reads a pixel a quarter of the way in
        // from the left and the top, well inside the picture's edges.
        auto pixel = [&](auto draw) {
            PropSheetCanvas canvas(picture, RGB(0, 0, 0));
            draw(canvas.dc);
            return canvas.dc.GetPixel(picture.cx / 4, picture.cy / 4);
        };
        // No step of the effect is forced before this, so what is drawn is its beginning. It must
        // show the page that is left, also when going back, where that page is the last picture of
        // the row.
        const COLORREF first = pixel([&](CDC& dc) { sheet->DrawTransition(&dc, TRUE); });
        EXPECT_LT(PropSheetTestColorDistance(first, kFills[c.from]), 40) << std::hex << first;
        // The row's ends: the lower page first, the higher last.
        auto& row = const_cast<CRuzaToolBarImages&>(sheet->GetPageImages());  // drawing is not const
        const CRect whole(CPoint(0, 0), picture);
        const int near = CRuzaToolBarImages::alignNear;
        const COLORREF start = pixel([&](CDC& dc) { row.DrawAligned(&dc, whole, 0, near, near, CRect(), 255); });
        const COLORREF end =
            pixel([&](CDC& dc) { row.DrawAligned(&dc, whole, row.GetCount() - 1, near, near, CRect(), 255); });
        // Going from 3 to 1 the row still begins with page 1 and ends with page 3; only the
        // direction of the effect is reversed. The colours are therefore looked up by the lower
        // and the higher page number, not by from and to.
        EXPECT_LT(PropSheetTestColorDistance(start, kFills[std::min(c.from, c.to)]), 40) << std::hex << start;
        EXPECT_LT(PropSheetTestColorDistance(end, kFills[std::max(c.from, c.to)]), 40) << std::hex << end;
        sheet->SendMessage(WM_SIZE, SIZE_RESTORED, 0);
        EXPECT_EQ(ActiveIndex(), c.to);
        EXPECT_TRUE(pages[c.to]->IsWindowVisible());
        EXPECT_FALSE(pages[c.from]->IsWindowVisible());
        PropSheetTestPump();
    }
}

// ------------------------------------------------------------ the frame's messages

// A recording look: the drawn caption follows the sheet's activation.
class CPropSheetCaptionLook : public CRuzaVisualManager {
    // The look is set by its runtime class and the instance is created from that, which needs a
    // class that can be created dynamically.
    DECLARE_DYNCREATE(CPropSheetCaptionLook)
public:
    BOOL IsOwnerDrawCaption() override { return TRUE; }
    BOOL OnNcActivate(CWnd* wnd, BOOL active) override {
        activations.push_back(active);
        return CRuzaVisualManager::OnNcActivate(wnd, active);
    }
    // Static because the test only names the class and never holds the instance that is created
    // from it. The test clears it before it starts to record.
    static std::vector<BOOL> activations;
};
std::vector<BOOL> CPropSheetCaptionLook::activations;
IMPLEMENT_DYNCREATE(CPropSheetCaptionLook, CRuzaVisualManager)

// A child window that records the look changes it is told of.
class CPropSheetLookChild : public CWnd {
public:
    int lookChanges = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == RUZA_CHANGEVISUALMANAGER) ++lookChanges;
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

TEST_F(PropertySheetTest, ActivationEnablingCompositionAndStaticColoursReachTheDialogImplementation) {
    CRuzaVisualManager::SetDefaultManager(RUNTIME_CLASS(CPropSheetCaptionLook));
    CPropSheetCaptionLook::activations.clear();
    sheet->EnableVisualManagerStyle(TRUE, TRUE);
    AddPages(2);
    Open();
    // Non-client activation and enabling: the drawn caption follows.
    CPropSheetCaptionLook::activations.clear();
    sheet->SendMessage(WM_NCACTIVATE, FALSE);
    sheet->SendMessage(WM_NCACTIVATE, TRUE);
    sheet->SendMessage(WM_ENABLE, FALSE);
    // Disabling the sheet is recorded as a third entry, so the drawn caption turns inactive both
    // when the sheet loses activation and when it is disabled.
    EXPECT_EQ((std::vector<BOOL>{FALSE, TRUE, FALSE}), CPropSheetCaptionLook::activations);

    // A composition change re-applies the look down to the children.
    CPropSheetLookChild child;
    // A bare child of the sheet that is neither a page nor a button, so the count shows that the
    // change of look is passed down to whatever children the sheet has.
    ASSERT_TRUE(child.CreateEx(0, AfxRegisterWndClass(0), L"probe", WS_CHILD, CRect(0, 0, 10, 10), sheet.get(), 0x7A01));
    EXPECT_EQ(0, sheet->SendMessage(WM_DWMCOMPOSITIONCHANGED));
    EXPECT_EQ(1, child.lookChanges);

    // Static controls take the implementation's colours (a transparent
    // label on the null brush) only with the page header in the sheet's
    // header; otherwise, and for what the implementation leaves (an edit),
    // the platform's colours.
    CWnd label, edit;
    ASSERT_TRUE(label.CreateEx(0, L"Static", L"label", WS_CHILD | WS_VISIBLE, CRect(0, 0, 40, 12), sheet.get(), 0x7A02));
    ASSERT_TRUE(edit.CreateEx(0, L"Edit", L"", WS_CHILD | WS_VISIBLE, CRect(0, 20, 40, 32), sheet.get(), 0x7A03));
    CClientDC dc(sheet.get());
    for (BOOL inHeader : {FALSE, TRUE}) {
        SCOPED_TRACE(inHeader);
        sheet->SetPageHeaderInHeader(inHeader);
        ::SetBkMode(dc.GetSafeHdc(), OPAQUE);
        const LRESULT brush =
            sheet->SendMessage(WM_CTLCOLORSTATIC, (WPARAM)dc.GetSafeHdc(), (LPARAM)label.GetSafeHwnd());
        // The background mode was set to opaque just before, so a transparent mode can only come
        // from the implementation's handling of the message. Outside the header it must be left
        // alone, and the brush is then the platform's for the dialog face.
        EXPECT_EQ(inHeader ? TRANSPARENT : OPAQUE, ::GetBkMode(dc.GetSafeHdc()));
        EXPECT_EQ(inHeader ? (LRESULT)::GetStockObject(NULL_BRUSH) : (LRESULT)::GetSysColorBrush(COLOR_3DFACE), brush);
        // The edit control gets the window colour's brush in both passes, whatever the header
        // setting is.
        EXPECT_EQ((LRESULT)::GetSysColorBrush(COLOR_WINDOW),
                  sheet->SendMessage(WM_CTLCOLOREDIT, (WPARAM)dc.GetSafeHdc(), (LPARAM)edit.GetSafeHwnd()));
    }
    // The children are destroyed before the sheet and before their local objects go out of scope.
    edit.DestroyWindow();
    label.DestroyWindow();
    child.DestroyWindow();
    sheet->DestroyWindow();
    CRuzaVisualManager::SetDefaultManager(NULL);
}

// A look change takes the outlook pane back to its first button.
TEST_F(PropertySheetTest, ALookChangeScrollsTheOutlookPaneBackToItsFirstButton) {
    sheet->SetLook(CRuzaPropertySheet::PropSheetLook_OutlookBar);
    sheet->EnableVisualManagerStyle(TRUE);
    AddPages(6);
    Open();
    CRuzaPropSheetPane& pane = sheet->GetPane();
    CRect client;
    pane.GetClientRect(client);
    // With six buttons and only 90 pixels of height the pane cannot show them all, which is the
    // condition for scrolling it.
    pane.SetWindowPos(NULL, 0, 0, client.Width(), 90, SWP_NOMOVE | SWP_NOZORDER);  // room for a few buttons
    CSize over;
    pane.ScrollBy(-40, over);
    // The offset has to be nonzero before the look changes, or the zero expected afterwards would
    // say nothing.
    ASSERT_GT(pane.GetScrollOffset(), 0) << "scrolled";
    sheet->SendMessage(RUZA_CHANGEVISUALMANAGER);
    EXPECT_EQ(0, pane.GetScrollOffset());
    EXPECT_EQ(0, pane.GetFirstVisibleButton());
}

// ------------------------------------------------------------ the glass header

HRESULT WINAPI PropSheetFakeCompositionOn(BOOL* enabled) {
    *enabled = TRUE;
    return S_OK;
}
std::vector<MARGINS> g_propSheetExtended;
HRESULT WINAPI PropSheetFakeExtendFrame(HWND, const MARGINS* margins) {
    // The margins are copied because the pointer belongs to the caller and need not be valid after
    // the call.
    g_propSheetExtended.push_back(*margins);
    return S_OK;
}

// With composition on (the composition module supplied to the platform for
// the test) the aero wizard's header is glass: the frame is extended by
// the header height, the band is painted black for the glass to show and
// the Back button draws on glass; with glass disallowed nothing of it.
TEST_F(PropertySheetTest, WithCompositionOnTheAeroWizardsHeaderIsGlass) {
    // Both functions are supplied before Resume, which is called again after they are taken away
    // at the end, so the global data follows the change each time.
    TavRegisterExport(TAV_COMPOSITION_MODULE, "DwmExtendFrameIntoClientArea", (void*)&PropSheetFakeExtendFrame);
    TavRegisterExport(TAV_COMPOSITION_MODULE, "DwmIsCompositionEnabled", (void*)&PropSheetFakeCompositionOn);
    GetGlobalData().Resume();
    for (BOOL allowed : {TRUE, FALSE}) {
        SCOPED_TRACE(allowed);
        TearDown();
        SetUp();
        g_propSheetExtended.clear();
        sheet->SetLook(CRuzaPropertySheet::PropSheetLook_AeroWizard, 100, allowed);
        sheet->EnableVisualManagerStyle(TRUE);
        AddPages(2);
        Open();
        EXPECT_EQ(allowed, sheet->IsGlassHeader());
        EXPECT_EQ(allowed, sheet->GetBackButton().IsOnGlass());
        if (allowed) {
            // The frame is to be extended exactly once, by the header's height at the top and by
            // nothing at the other three sides.
            ASSERT_EQ(1u, g_propSheetExtended.size());
            const MARGINS& m = g_propSheetExtended[0];
            EXPECT_EQ(0, m.cxLeftWidth);
            EXPECT_EQ(0, m.cxRightWidth);
            EXPECT_EQ(sheet->GetHeaderHeight(), m.cyTopHeight);
            EXPECT_EQ(0, m.cyBottomHeight);
        } else {
            EXPECT_TRUE(g_propSheetExtended.empty());
        }
        CRect client;
        sheet->GetClientRect(client);
        PropSheetCanvas canvas(client.Size(), RGB(1, 2, 3));
        CDC& mem = canvas.dc;
        sheet->SendMessage(WM_ERASEBKGND, (WPARAM)mem.GetSafeHdc());
        // Half the header's height and five pixels from the right edge: a point in the band well
        // away from the Back button at the left.
        const int y = sheet->GetHeaderHeight() / 2;
        EXPECT_EQ(allowed, mem.GetPixel(client.right - 5, y) == RGB(0, 0, 0)) << "the band";
        // The pixel at the header's height is the first row below the band. Without glass the
        // separator's shadow line lies there; with glass it must have some other colour.
        EXPECT_EQ(allowed, mem.GetPixel(client.right - 5, sheet->GetHeaderHeight()) != GetGlobalData().colorBarShadow)
            << "no separator under glass";
    }
    TavRegisterExport(TAV_COMPOSITION_MODULE, "DwmExtendFrameIntoClientArea", nullptr);
    TavRegisterExport(TAV_COMPOSITION_MODULE, "DwmIsCompositionEnabled", nullptr);
    GetGlobalData().Resume();
}

// ------------------------------------------------------------ the low-colour Back button

// At 8 bits the Back button draws from the low-colour strip, which cuts
// out the button face its background turns into as it loads.
TEST_F(PropertySheetTest, TheLowColourBackStripCutsOutTheButtonFace) {
    // The screen is set to 8 bits and the system colours are read again before the look is chosen,
    // so the strip is loaded for that depth. The end of the test goes back to 32 bits in the same
    // two steps.
    TavSetScreenSettings(1920, 1080, 8, 96);
    GetGlobalData().UpdateSysColors();
    sheet->SetLook(CRuzaPropertySheet::PropSheetLook_AeroWizard, 100, FALSE);
    CRuzaToolBarImages& low = sheet->GetBackImagesLowColor();
    // The strip's background becomes the button face colour as it loads, so that same colour has
    // to be the one left out when drawing.
    EXPECT_EQ(GetGlobalData().colorButtonFace, low.GetTransparentColor());
    ASSERT_EQ(4, low.GetCount());
    ASSERT_EQ(CSize(25, 25), low.GetImageSize());
    // A colour that the picture is not expected to contain: where it survives, nothing was drawn.
    const COLORREF sentinel = RGB(1, 254, 3);
    PropSheetCanvas canvas(CSize(25, 25), sentinel);
    CDC& mem = canvas.dc;
    // Picture 1 is the button's normal state. The canvas has the size of one picture, so canvas
    // coordinates are also picture coordinates.
    low.DrawAligned(&mem, CRect(0, 0, 25, 25), 1, CRuzaToolBarImages::alignCentre, CRuzaToolBarImages::alignCentre);
    EXPECT_EQ(sentinel, mem.GetPixel(1, 1)) << "the corner around the disc is cut out";
    EXPECT_NE(sentinel, mem.GetPixel(12, 4)) << "the disc is drawn";
    TavSetScreenSettings(1920, 1080, 32, 96);
    GetGlobalData().UpdateSysColors();
}

// Beside a side navigation a slide's pictures cover the page area up to the
// sheet's right edge, in a sheet and in a sheet control.
TEST_F(PropertySheetTest, ASlideCoversThePageAreaToTheSheetsEdge) {
    for (BOOL child : {FALSE, TRUE}) {
        SCOPED_TRACE(child ? "child" : "top-level");
        FreshListSheetWithEffect(CRuzaPageTransitionManager::effectSlide);
        pages[0]->fill = RGB(200, 60, 60);
        pages[1]->fill = RGB(60, 60, 200);
        Open(child);
        ASSERT_TRUE(sheet->SetActivePageWithTransition(1));
        // Forty steps take the slide away from its start but not to its end, so parts of both
        // pages can be in view. The ASSERT after it makes sure that the effect is still running.
        for (int i = 0; i < 40; ++i) sheet->StepTransition();
        ASSERT_TRUE(sheet->IsRunning());
        CRect client;
        sheet->GetClientRect(client);
        const CRect area = sheet->GetTransitionRect();
        // The frame as the sheet paints it: on a canvas over the area.
        PropSheetCanvas canvas(area.Size(), RGB(0, 0, 0));
        sheet->DrawTransition(&canvas.dc, TRUE);
        const int y = area.Height() / 2;
        // One column lies just inside the area's left edge and one just inside the sheet's right
        // edge. Both must show one of the two page colours exactly; the canvas's black there would
        // mean that the pictures stop short of the edge.
        for (int x : {area.left + 2, client.right - 3}) {
            // The canvas starts at the area's left edge, so that offset is taken off the sheet's
            // coordinate. With the area starting at 100, the sheet's column 102 is column 2 of the
            // canvas.
            const COLORREF pixel = canvas.dc.GetPixel(x - area.left, y);
            EXPECT_TRUE(pixel == pages[0]->fill || pixel == pages[1]->fill) << x << " " << std::hex << pixel;
        }
        sheet->SendMessage(WM_SIZE, SIZE_RESTORED, 0);
    }
}
