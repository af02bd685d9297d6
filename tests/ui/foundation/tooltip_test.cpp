// Tooltips of the layer: made by type, labelled, shown, placed inside the
// work area and hidden on the test clock.
#include "ui/foundation/RuzaTooltipFactory.h"

#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaToolTipCtrl.h"

#include "controls/controls.h"
#include "user/display.h"
#include "ui/ribbon/RuzaBaseRibbonElement.h"

#include "MessagePump.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

// A tooltip class whose window refuses to be made.
class CRefusingTip : public CToolTipCtrl {
    // The manager is given a runtime class, not an object, so this class needs one of its own to
    // be named in SetTooltipParams.
    DECLARE_DYNCREATE(CRefusingTip)

protected:
    // A result of -1 from WM_CREATE makes Windows destroy the half-made window, so creation fails
    // when the C++ object already exists. That is the case in which a factory could leave a stray
    // pointer or an owner entry.
    int OnCreate(LPCREATESTRUCT) { return -1; }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CRefusingTip, CToolTipCtrl)
BEGIN_MESSAGE_MAP(CRefusingTip, CToolTipCtrl)
    ON_WM_CREATE()
END_MESSAGE_MAP()

namespace {

// An owner that counts requests to rebuild its tooltip.
class CTipOwnerWnd : public CWnd {
public:
    int updates = 0;

protected:
    // Only a wParam of 0xFFFF is counted; the message with another value is answered with 0 and
    // leaves the counter as it was.
    LRESULT OnUpdateToolTips(WPARAM wParam, LPARAM) {
        if (wParam == 0xFFFF)
            ++updates;
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTipOwnerWnd, CWnd)
    ON_REGISTERED_MESSAGE(RUZA_UPDATETOOLTIPS, &CTipOwnerWnd::OnUpdateToolTips)
END_MESSAGE_MAP()

class TooltipTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The control classes must be registered before a tooltip window is made. The work area is
        // read here for the placement checks of the derived fixture.
        ASSERT_TRUE(TavRegisterControlClasses());
        ::SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
        ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), _T("owner"), WS_POPUP | WS_VISIBLE, 100, 100, 300,
                                   200, nullptr, nullptr));
    }
    // The tooltip goes first, while its owner window and the manager still exist. The global
    // pointer must then be cleared because the manager is a member of this fixture and dies with
    // it, and the width is global too, so a value of 150 would carry over into the next test.
    void TearDown() override {
        CRuzaTooltipFactory::DeleteToolTip(tip);
        owner.DestroyWindow();
        g_pTooltipManager = nullptr;
        GetGlobalData().maxTooltipWidth = -1;
    }

    CRect work;
    CTipOwnerWnd owner;
    CRuzaTooltipFactory manager;  // installed by the tests that want one
    // Owned by the fixture: the factory fills it by reference and DeleteToolTip sets it back to
    // null. Tests that make no tooltip leave it null, so TearDown also calls the delete with null.
    CToolTipCtrl* tip = nullptr;
};

TEST_F(TooltipTest, MadeByTypeWithThePlainControlWhenNoManagerIsInstalled) {
    EXPECT_FALSE(CRuzaTooltipFactory::CreateToolTip(tip, &owner, 3));
    EXPECT_EQ(tip, nullptr);
    // The layout style and the width limit are set before the tooltip is made, because the test
    // expects creation to pick both up: the style from the owner, the 150 from the global data.
    owner.ModifyStyleEx(0, WS_EX_LAYOUTRTL);
    GetGlobalData().maxTooltipWidth = 150;
    ASSERT_TRUE(CRuzaTooltipFactory::CreateToolTip(tip, &owner, RUZA_TOOLTIP_TYPE_GRID));
    ASSERT_NE(tip, nullptr);
    EXPECT_FALSE(tip->IsKindOf(RUNTIME_CLASS(CRuzaToolTipCtrl)));
    EXPECT_EQ(tip->GetStyle() & (TTS_ALWAYSTIP | TTS_NOPREFIX), (DWORD)(TTS_ALWAYSTIP | TTS_NOPREFIX));
    EXPECT_NE(tip->GetExStyle() & WS_EX_LAYOUTRTL, 0u);
    EXPECT_EQ(tip->GetMaxTipWidth(), 150);

    // A bad type leaves the tooltip the owner has.
    CToolTipCtrl* kept = tip;
    // Creation replaces a tooltip passed in by reference, so a refused type has to be noticed
    // before the old one is given up. Both the pointer and its window are checked, since a
    // destroyed control could leave the pointer unchanged.
    EXPECT_FALSE(CRuzaTooltipFactory::CreateToolTip(tip, &owner, 0x4000));
    EXPECT_EQ(tip, kept);
    EXPECT_TRUE(::IsWindow(tip->GetSafeHwnd()));

    CRuzaTooltipFactory::DeleteToolTip(tip);
    EXPECT_EQ(tip, nullptr);
}

TEST_F(TooltipTest, AFailedWindowLeavesNoTooltipBehind) {
    // Only the button type is mapped to the refusing class, and the manager becomes active on the
    // next line. The failure must undo two things: the caller's pointer and the owner's entry in
    // the manager's list.
    manager.SetTooltipParams(RUZA_TOOLTIP_TYPE_BUTTON, RUNTIME_CLASS(CRefusingTip));
    g_pTooltipManager = &manager;
    EXPECT_FALSE(CRuzaTooltipFactory::CreateToolTip(tip, &owner, RUZA_TOOLTIP_TYPE_BUTTON));
    EXPECT_EQ(tip, nullptr);
    EXPECT_TRUE(manager.GetOwners().empty());
}

TEST_F(TooltipTest, TextsAndBalloonTitles) {
    TOOLINFO info = {};
    // With no tooltip given, the text is not copied: lpszText keeps the null from the zeroed
    // structure, so there is nothing to free here.
    CRuzaTooltipFactory::SetTooltipText(&info, nullptr, 0x30, _T("Ignored"));
    EXPECT_EQ(info.lpszText, nullptr);

    // Without a manager a balloon request only copies the text.
    ASSERT_TRUE(CRuzaTooltipFactory::CreateToolTip(tip, &owner, RUZA_TOOLTIP_TYPE_EDIT));
    // SetTooltipText puts a C heap copy into lpszText and the caller owns it, hence the free after
    // each successful call in this test.
    CRuzaTooltipFactory::SetTooltipText(&info, tip, RUZA_TOOLTIP_TYPE_EDIT, _T("Save"), _T("Saves the file"));
    ASSERT_NE(info.lpszText, nullptr);
    EXPECT_STREQ(info.lpszText, _T("Save"));
    free(info.lpszText);
    WCHAR title[32] = {};
    // The third field is the room in the title buffer, in characters, and must agree with the
    // array of 32. The same structure and buffer are used again below, once the balloon has a
    // title.
    TTGETTITLE get = {sizeof(TTGETTITLE), 0, 32, title};
    tip->GetTitle(&get);
    EXPECT_STREQ(title, L"");

    CRuzaToolTipParams balloon;
    balloon.m_bBalloonTooltip = TRUE;
    manager.SetTooltipParams(RUZA_TOOLTIP_TYPE_EDIT, RUNTIME_CLASS(CRuzaToolTipCtrl), &balloon);
    g_pTooltipManager = &manager;
    // The tip still holds the plain control made above. Creating again for the same pointer
    // replaces it with one of the class registered in the manager, which the downcast then proves.
    ASSERT_TRUE(CRuzaTooltipFactory::CreateToolTip(tip, &owner, RUZA_TOOLTIP_TYPE_EDIT));
    CRuzaToolTipCtrl* own = DYNAMIC_DOWNCAST(CRuzaToolTipCtrl, tip);
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own->GetStyle() & TTS_BALLOON, 0u);
    // For a balloon the two texts change places: the label "Save" becomes the title and the
    // description becomes the tool's text. The tool text keeps its tab, while the description held
    // by the control has four spaces in its place.
    CRuzaTooltipFactory::SetTooltipText(&info, tip, RUZA_TOOLTIP_TYPE_EDIT, _T("Save"), _T("Saves\tthe file"));
    EXPECT_STREQ(info.lpszText, _T("Saves\tthe file"));
    free(info.lpszText);
    tip->GetTitle(&get);
    EXPECT_STREQ(title, L"Save");
    EXPECT_EQ(own->GetDescription(), CString(_T("Saves    the file")));
}

TEST_F(TooltipTest, OwnersAreAskedToRebuildTheirTooltips) {
    g_pTooltipManager = &manager;
    CTipOwnerWnd second;
    ASSERT_TRUE(second.CreateEx(0, AfxRegisterWndClass(0), _T("second"), WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    CToolTipCtrl* secondTip = nullptr;
    // Two tooltips made one after the other for the same owner count as one owner, so with the
    // second window the list holds 2 entries, not 3.
    ASSERT_TRUE(CRuzaTooltipFactory::CreateToolTip(tip, &owner, RUZA_TOOLTIP_TYPE_TAB));
    ASSERT_TRUE(CRuzaTooltipFactory::CreateToolTip(tip, &owner, RUZA_TOOLTIP_TYPE_TAB));
    ASSERT_TRUE(CRuzaTooltipFactory::CreateToolTip(secondTip, &second, RUZA_TOOLTIP_TYPE_TAB));
    EXPECT_EQ(manager.GetOwners().size(), 2u);
    CRuzaTooltipFactory::DeleteToolTip(secondTip);
    second.DestroyWindow();
    EXPECT_EQ(manager.GetOwners().size(), 1u);
    // Had the first owner been listed once for each creation, it would be asked twice here and the
    // counter would read 2.
    CRuzaTooltipFactory::UpdateTooltips();
    EXPECT_EQ(owner.updates, 1);
}

TEST_F(TooltipTest, DelaysGoBackToTheSystemsOnce) {
    CRuzaToolTipCtrl control;
    ASSERT_TRUE(control.Create(&owner));
    // The system's value is read before any parameters are set, because it can differ between
    // machines; the reset is compared with it and not with a fixed number.
    const int autopop = control.GetDelayTime(TTDT_AUTOPOP);
    CRuzaToolTipParams params;
    params.m_nAutoPopDelay = 7000;
    params.m_nInitialDelay = 40;
    control.SetParams(&params);
    EXPECT_EQ(control.GetDelayTime(TTDT_AUTOPOP), 7000);
    EXPECT_EQ(control.GetDelayTime(TTDT_INITIAL), 40);
    // Null parameters undo the delays set before, so the 7000 ms must not stay behind in the
    // control.
    control.SetParams(nullptr);
    EXPECT_EQ(control.GetDelayTime(TTDT_AUTOPOP), autopop);
    params = CRuzaToolTipParams();
    // An automatic delay makes the control derive the others, with the autopop time ten times as
    // long: 100 gives 1000. The 9000 set beside it must not be applied afterwards.
    params.m_nAutomaticDelay = 100;
    params.m_nAutoPopDelay = 9000;  // the automatic delay is used alone
    control.SetParams(&params);
    EXPECT_EQ(control.GetDelayTime(TTDT_AUTOPOP), 1000);
    control.DestroyWindow();
}

TEST_F(TooltipTest, LabelsMeasureByTheirLines) {
    CRuzaToolTipCtrl control;
    ASSERT_TRUE(control.Create(&owner));
    CClientDC dc(&control);
    CFont* old = dc.SelectObject(&GetGlobalData().fontTooltip);
    const CSize oneLine = dc.GetTextExtent(_T("Open"));
    // The old font goes back into the DC before the control measures, so the sizes agree only if
    // OnDrawLabel selects the tooltip font itself.
    dc.SelectObject(old);
    control.SetWindowText(_T("Open"));
    // With TRUE as the last argument the call returns the size of the text, and the empty
    // rectangle does not limit it.
    EXPECT_EQ(control.OnDrawLabel(&dc, CRect(), TRUE), oneLine);
    control.SetWindowText(_T("Open\nFile"));
    const CSize twoLines = control.OnDrawLabel(&dc, CRect(), TRUE);
    EXPECT_GE(twoLines.cy, 2 * oneLine.cy - 2);
    control.DestroyWindow();
}

// A ribbon element that shows a 32 x 24 image in its tooltip.
class CImageElement : public CRuzaBaseRibbonElement {
public:
    CSize GetToolTipImageSize(BOOL& small) const override {
        small = TRUE;
        return CSize(32, 24);
    }
};

TEST_F(TooltipTest, ARibbonElementGivesTheIconAndTheExtraLine) {
    CRuzaToolTipCtrl control;
    ASSERT_TRUE(control.Create(&owner));
    CImageElement element;
    // A command ID of 0 counts as no command, so the same help text is dropped here and kept once
    // the ID is 100.
    element.SetID(0);
    control.SetRibbonElement(&element, _T("Press F1 for more help."));
    EXPECT_TRUE(control.GetExtraText().IsEmpty());  // an element without a command
    element.SetID(100);
    control.SetRibbonElement(&element, _T("Press F1 for more help."));
    EXPECT_EQ(control.GetExtraText(), CString(_T("Press F1 for more help.")));
    EXPECT_EQ(control.GetIconSize(), CSize(32, 24));
    NMHDR nm = {};
    // Starting from -1 shows that OnPop writes the result itself. The handler is called directly,
    // so no tooltip has to be shown for the reset to be tested.
    LRESULT result = -1;
    control.OnPop(&nm, &result);
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(control.GetExtraText().IsEmpty());
    EXPECT_EQ(control.GetIconSize(), CSize(0, 0));
    control.DestroyWindow();
}

class ShownTooltipTest : public TooltipTest {
protected:
    void SetUp() override {
        TooltipTest::SetUp();
        // The manual clock is started before a tooltip exists, so that its delays run on test time
        // from the beginning.
        TavSetManualClock(TRUE, 10000);
        manager.SetTooltipParams(RUZA_TOOLTIP_TYPE_BUTTON, RUNTIME_CLASS(CRuzaToolTipCtrl));
        g_pTooltipManager = &manager;
    }
    void TearDown() override {
        // The tooltip is destroyed while the clock is still manual; only then does real time
        // return for the next test.
        TooltipTest::TearDown();
        TavSetManualClock(FALSE);
    }
    // Shows the tooltip of a tool at the owner's client point.
    CRuzaToolTipCtrl* ShowAt(CPoint at, LPCTSTR label, LPCTSTR description, CPoint location = CPoint(-1, -1)) {
        // The order matters: the control is made, given its forced place, then its text and tool,
        // and only then is the cursor moved over the owner. Callers may get null back when the
        // control is of another class, though tip itself stays with the fixture.
        EXPECT_TRUE(CRuzaTooltipFactory::CreateToolTip(tip, &owner, RUZA_TOOLTIP_TYPE_BUTTON));
        CRuzaToolTipCtrl* own = DYNAMIC_DOWNCAST(CRuzaToolTipCtrl, tip);
        if (own != nullptr && location != CPoint(-1, -1))
            own->SetLocation(location);
        CRect client;
        owner.GetClientRect(client);
        TOOLINFO info = {};
        info.cbSize = sizeof(info);
        // With this flag the control subclasses the owner and sees its mouse messages itself, so
        // the test relays none.
        info.uFlags = TTF_SUBCLASS;
        info.hwnd = owner.GetSafeHwnd();
        info.uId = 1;
        info.rect = client;
        CRuzaTooltipFactory::SetTooltipText(&info, tip, RUZA_TOOLTIP_TYPE_BUTTON, label, description);
        // The text is freed right after this call, so the control has to keep a copy of its own
        // when the tool is added.
        tip->SendMessage(TTM_ADDTOOLW, 0, (LPARAM)&info);
        free(info.lpszText);
        CPoint screen = at;
        owner.ClientToScreen(&screen);
        ::SetCursorPos(screen.x, screen.y);
        // The mouse move must be handled first, because it starts the initial delay. The clock
        // then passes that delay by going 600 ms on, and the second pump delivers the timer that
        // shows the tooltip.
        PumpMessages();
        TavAdvanceClock(600);
        PumpMessages();
        return own;
    }
    CRect TipRect() {
        CRect r;
        tip->GetWindowRect(r);
        return r;
    }
};

TEST_F(ShownTooltipTest, ShownNextToTheCursorAndHiddenAfterAWhile) {
    CRuzaToolTipCtrl* own = ShowAt(CPoint(20, 20), _T("Copy"), _T("Copies the selection"));
    ASSERT_NE(own, nullptr);
    ASSERT_TRUE(tip->IsWindowVisible());
    EXPECT_TRUE(work.PtInRect(TipRect().TopLeft()));
    // The bottom right corner of a rectangle lies just outside it, so one pixel is taken off
    // before asking whether it is in the work area.
    EXPECT_TRUE(work.PtInRect(TipRect().BottomRight() - CSize(1, 1)));
    // A description makes the tooltip taller than its label.
    EXPECT_GT(TipRect().Height(), 2 * GetGlobalData().textHeight);

    TavAdvanceClock(6000);
    PumpMessages();
    EXPECT_FALSE(tip->IsWindowVisible());
    EXPECT_TRUE(own->GetDescription().IsEmpty());
}

// The label (the tip's text) and the description are both drawn: read
// back, the tip holds two separate bands of dark text rows, the first at
// its top.
TEST_F(ShownTooltipTest, LabelAndDescriptionAreBothDrawn) {
    ASSERT_NE(ShowAt(CPoint(40, 30), _T("Copy"), _T("Copies the selection")), nullptr);
    ASSERT_TRUE(tip->IsWindowVisible());
    const CRect rect = TipRect();
    std::vector<bool> inked;
    // The outermost pixel on each side is left out, so that a dark border does not count as text.
    // A row is inked as soon as one pixel has all three colour parts below 100.
    for (int y = rect.top + 1; y < rect.bottom - 1; ++y) {
        bool row = false;
        for (int x = rect.left + 1; x < rect.right - 1 && !row; ++x) {
            const COLORREF pixel = TavGetScreenPixel(x, y);
            row = GetRValue(pixel) < 100 && GetGValue(pixel) < 100 && GetBValue(pixel) < 100;
        }
        inked.push_back(row);
    }
    int bands = 0, firstInk = -1;
    for (size_t y = 0; y < inked.size(); ++y) {
        // A band starts at an inked row that follows a blank one. Rows blank, ink, ink, blank, ink
        // give two bands, with the first ink at row 1.
        if (inked[y] && (y == 0 || !inked[y - 1])) ++bands;
        if (inked[y] && firstInk < 0) firstInk = (int)y;
    }
    EXPECT_EQ(bands, 2) << "the label's line and the description's";
    EXPECT_GE(firstInk, 0);
    EXPECT_LT(firstInk, GetGlobalData().textHeight / 2 + 8) << "the label starts at the top";
}

TEST_F(ShownTooltipTest, NearTheBottomItGoesAboveTheCursor) {
    // The owner fills the corner, and its point (30, 15) is 15 pixels above the end of the work
    // area, too little room for a label and a description. The tooltip should therefore end one
    // pixel above the cursor.
    owner.MoveWindow(work.right - 60, work.bottom - 30, 60, 30);
    ShowAt(CPoint(30, 15), _T("A tooltip with a long label"), _T("and a description"));
    ASSERT_TRUE(tip->IsWindowVisible());
    CPoint cursor;
    ::GetCursorPos(&cursor);
    const CRect rect = TipRect();
    EXPECT_EQ(rect.bottom, cursor.y - 1);
    EXPECT_TRUE(work.PtInRect(rect.TopLeft()));
    EXPECT_LT(rect.right, work.right);
}

TEST_F(ShownTooltipTest, AForcedPlaceOffTheRightEdgeEndsLeftOfTheCursor) {
    owner.MoveWindow(work.right - 60, 300, 60, 30);
    // The forced x leaves 5 pixels to the right edge, while the cursor is at work.right - 30. The
    // tooltip flips to end at work.right - 31, and the forced top of 320 is kept because only the
    // horizontal place fails.
    ShowAt(CPoint(30, 15), _T("Paste"), nullptr, CPoint(work.right - 5, 320));
    ASSERT_TRUE(tip->IsWindowVisible());
    CPoint cursor;
    ::GetCursorPos(&cursor);
    const CRect rect = TipRect();
    EXPECT_EQ(rect.top, 320);
    EXPECT_EQ(rect.right, cursor.x - 1);
}

}  // namespace
