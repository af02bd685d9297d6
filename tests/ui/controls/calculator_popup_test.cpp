// The calculator popup under an edit in calculator mode: opening from the
// browse button with the edit's number, "=" writing back and closing after
// its own click, Escape and presses outside closing without writing, the
// error state, user commands, the tear-off copy, and the edit going first.
#include "ui/controls/RuzaCalculatorPopup.h"
#include "ui/controls/RuzaEdit.h"

#include "ControlsTestSupport.h"

#include "afx/docview.h"

#include <cmath>
#include <string>
#include <vector>

using namespace ctltest;

namespace {

// Drives the popup through a real edit window with mouse and keyboard messages, then checks the
// edit's text, the focus and whether the popup's window still exists. The fixture makes a fresh
// edit for each test, opens the popup by clicking the browse button and posts keys to the hosted
// calculator, emptying the message queue after each step so that a close can finish. This subclass
// records two of the edit's callbacks, which lets a test tell a write from a mere close.
// EnableCalculatorButton has to come before the browse click, and the calculator can be reached
// only while a popup is open.
class CCalcHookEdit : public CRuzaEdit {
public:
    int afterUpdates = 0;
    std::vector<UINT> userCommands;
    void OnAfterUpdate() override { ++afterUpdates; }
    void OnCalculatorUserCommand(CRuzaCalculator*, UINT id) override { userCommands.push_back(id); }
};

class CalculatorPopupTest : public ControlsTest {
protected:
    // The base is set up first and torn down last, so the edit lives entirely inside the base
    // fixture's lifetime.
    void SetUp() override {
        ControlsTest::SetUp();
        edit = new CCalcHookEdit;
        // The edit covers x 10 to 209 and y 10 to 33 of the parent, which leaves (380, 280) free
        // for the presses outside.
        ASSERT_TRUE(edit->Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 10, 210, 34), &parent, 100));
        Pump();
    }
    void TearDown() override {
        // Null when a test has deleted the edit itself. The handle is checked as well, because
        // Create may have failed or the window may already be gone.
        if (edit != nullptr) {
            if (edit->GetSafeHwnd() != NULL) edit->DestroyWindow();
            delete edit;
        }
        Pump();
        ControlsTest::TearDown();
    }
    void SetText(LPCTSTR text) { edit->SetWindowText(text); }
    CString Text() const {
        CString text;
        edit->GetWindowText(text);
        return text;
    }
    void ClickBrowse() {
        const CPoint button = edit->GetBrowseButtonRect().CenterPoint();
        // The button takes the mouse when the pointer arrives over it.
        MouseMove(*edit, CPoint(3, 3));
        MouseMove(*edit, button);
        Click(*edit, button);
    }
    // The cast is unchecked but keeps null as null, so callers can test the result for "no popup".
    CRuzaCalculatorPopup* Popup() const { return static_cast<CRuzaCalculatorPopup*>(edit->GetCalculatorPopup()); }
    // Dereferences the popup without a check: call it only while one is open.
    CRuzaCalculator& Calc() const { return Popup()->GetCalculator(); }
    // Uses EXPECT because gtest's ASSERT macros cannot be used in a function that returns a value.
    // A failure comes back as null, so callers assert on the result before they touch the
    // calculator.
    CRuzaCalculatorPopup* Open() {
        ClickBrowse();
        CRuzaCalculatorPopup* popup = Popup();
        EXPECT_NE(popup, nullptr);
        if (popup != nullptr) {
            EXPECT_TRUE(::IsWindowVisible(popup->GetSafeHwnd()));
        }
        return popup;
    }
    // The calculator is looked up before the message is posted and may be gone on return. After a
    // closing key, ask the edit for its popup again instead of using an old pointer.
    void Post(UINT message, WPARAM wParam) {
        ::PostMessage(Calc().GetSafeHwnd(), message, wParam, 0);
        Pump();
    }
    // Dispatches queued messages up to the first of that kind, as the
    // application's loop does; what was posted while handling it waits.
    static void PumpThrough(UINT message) {
        MSG msg;
        // Takes messages for every window of the thread and gives up when the queue is empty, so a
        // message that never comes does not hang the test.
        while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // A message consumed by pre-translation is not dispatched, but it still counts for the
            // comparison below.
            if (!CWnd::WalkPreTranslateTree(NULL, &msg)) {
                ::TranslateMessage(&msg);
                ::DispatchMessage(&msg);
            }
            if (msg.message == message) return;
        }
    }

    // Owned by the fixture; a test that deletes it must set it to null for TearDown.
    CCalcHookEdit* edit = nullptr;
};

}  // namespace

// The comma is read as a decimal point. Return writes "12.5" over "12,5", which counts as one
// update although the number is the same.
TEST_F(CalculatorPopupTest, OpensWithTheEditsNumberAndEqualsWritesItBackWithAPoint) {
    edit->EnableCalculatorButton();
    SetText(_T("12,5"));
    CRuzaCalculatorPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(Calc().GetShownText(), CString(_T("12.5")));
    EXPECT_EQ(::GetFocus(), Calc().GetSafeHwnd());
    // Under the edit, at its left edge.
    CRect editRect, popupRect;
    edit->GetWindowRect(editRect);
    popup->GetWindowRect(popupRect);
    EXPECT_EQ(popupRect.left, editRect.left);
    // Both rectangles are in screen coordinates and a bottom edge is exclusive, so equality means
    // that the popup touches the edit without a gap.
    EXPECT_EQ(popupRect.top, editRect.bottom);

    Post(WM_KEYDOWN, VK_RETURN);
    EXPECT_EQ(Text(), CString(_T("12.5")));
    EXPECT_EQ(edit->afterUpdates, 1);
    EXPECT_EQ(edit->GetCalculatorPopup(), nullptr);
    EXPECT_EQ(::GetFocus(), edit->GetSafeHwnd());

    // The same number again: nothing is written, the popup still closes.
    Open();
    Post(WM_KEYDOWN, VK_RETURN);
    EXPECT_EQ(edit->afterUpdates, 1);
    EXPECT_EQ(edit->GetCalculatorPopup(), nullptr);
}

// The popup opens with the menu animation every popup menu has: the
// calculator shows once the popup has slid open, and takes keys then.
TEST_F(CalculatorPopupTest, OpensWithTheMenuAnimation) {
    // The animation type is a static setting shared by all popup menus, so the old value is put
    // back at the end.
    const CRuzaPopupMenu::ANIMATION_TYPE saved = CRuzaPopupMenu::GetAnimationType(TRUE);
    CRuzaPopupMenu::SetAnimationType(CRuzaPopupMenu::SLIDE);
    edit->EnableCalculatorButton();
    SetText(_T("3"));
    ClickBrowse();
    CRuzaCalculatorPopup* popup = Popup();
    ASSERT_NE(popup, nullptr);
    ASSERT_FALSE(popup->IsAnimationDone());
    EXPECT_FALSE(Calc().IsWindowVisible()) << "the calculator waits for the animation";
    EXPECT_LT(popup->GetAnimatedSize().cy, popup->GetFinalSize().cy);
    // The bottom edge of the menu is not drawn yet: the parent shows there.
    CRect window;
    popup->GetWindowRect(window);
    const int d = popup->GetShadowDepth();
    const CPoint bottom(window.left + 3, window.bottom - d - 1);
    // Two pixels left of the popup and on the same row as the bottom point, this reads the
    // parent's colour for comparison. It works because the parent is plain there.
    const COLORREF under = TavGetScreenPixel(window.left - 2, bottom.y);
    popup->UpdateWindow();
    EXPECT_EQ(under, TavGetScreenPixel(bottom.x, bottom.y));
    // What is uncovered already is the calculator as it shows at the end.
    std::vector<CPoint> uncovered;
    // Samples every seventh pixel along a row halfway down the part uncovered so far, keeping
    // clear of the border and the shadow.
    for (int x = window.left + 2; x < window.right - d - 2; x += 7)
        uncovered.emplace_back(x, window.top + popup->GetAnimatedSize().cy / 2);
    std::vector<COLORREF> during;
    for (const CPoint& p : uncovered) during.push_back(TavGetScreenPixel(p.x, p.y));
    // At most 40 steps, so an animation that never ends fails the next assertion instead of
    // looping forever.
    for (int i = 0; i < 40 && !popup->IsAnimationDone(); ++i) Advance(15, 15);
    ASSERT_TRUE(popup->IsAnimationDone());
    EXPECT_TRUE(Calc().IsWindowVisible());
    EXPECT_NE(under, TavGetScreenPixel(bottom.x, bottom.y)) << "the whole menu shows";
    for (size_t i = 0; i < uncovered.size(); ++i)
        EXPECT_EQ(during[i], TavGetScreenPixel(uncovered[i].x, uncovered[i].y)) << uncovered[i].x;
    EXPECT_EQ(::GetFocus(), Calc().GetSafeHwnd());
    // The first digit replaces the number taken from the edit: 3 followed by "4" gives 4, not 34.
    Post(WM_CHAR, '4');
    Post(WM_KEYDOWN, VK_RETURN);
    EXPECT_EQ(Text(), CString(_T("4")));
    EXPECT_EQ(edit->GetCalculatorPopup(), nullptr);
    CRuzaPopupMenu::SetAnimationType(saved);
}

TEST_F(CalculatorPopupTest, EqualsClickedClosesThePopupOnlyAfterItsClick) {
    edit->EnableCalculatorButton();
    SetText(_T("3"));
    CRuzaCalculatorPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    // The handle is kept because the popup object may be gone after the close, while IsWindow can
    // still be asked about a handle.
    const HWND hwnd = popup->GetSafeHwnd();
    CCalculatorButton* equals = Calc().FindButton(CRuzaCalculator::idResult);
    ASSERT_NE(equals, nullptr);
    const CPoint at = ToScreen(Calc(), equals->GetRect().CenterPoint());
    MouseMove(Calc(), equals->GetRect().CenterPoint());
    TavMouseInput(MOUSEEVENTF_LEFTDOWN, at.x, at.y);
    Pump();
    TavMouseInput(MOUSEEVENTF_LEFTUP, at.x, at.y);
    // Stops right after the button-up is handled. The close must still be waiting in the queue
    // then, or the calculator would vanish under its own mouse handler.
    PumpThrough(WM_LBUTTONUP);
    // The button-up handling is over and the popup still stands.
    EXPECT_TRUE(::IsWindow(hwnd));
    Pump();
    EXPECT_FALSE(::IsWindow(hwnd));
    EXPECT_EQ(edit->GetCalculatorPopup(), nullptr);
}

TEST_F(CalculatorPopupTest, EscapeAndOutsidePressesCloseWithoutWriting) {
    edit->EnableCalculatorButton();
    // A zero in down selects the posted message; otherwise the two mouse flags are used and the
    // message fields are ignored.
    struct Case {
        const char* name;
        DWORD down;  // 0: the message
        DWORD up;
        UINT message;
        WPARAM wParam;
    };
    const Case cases[] = {
        {"escape", 0, 0, WM_KEYDOWN, VK_ESCAPE},
        {"escape character", 0, 0, WM_CHAR, 27},
        {"system key", 0, 0, WM_SYSKEYDOWN, VK_MENU},
        {"context menu", 0, 0, WM_CONTEXTMENU, 0},
        {"left", MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, 0, 0},
        {"right", MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP, 0, 0},
        {"middle", MOUSEEVENTF_MIDDLEDOWN, MOUSEEVENTF_MIDDLEUP, 0, 0},
    };
    for (const Case& c : cases) {
        SetText(_T(""));
        ASSERT_NE(Open(), nullptr) << c.name;
        EXPECT_EQ(Calc().GetShownText(), CString(_T("0")));
        // Makes the calculator differ from the empty edit, so that a wrong write would show as
        // "7".
        Post(WM_CHAR, '7');
        if (c.down == 0) {
            Post(c.message, c.wParam);
        } else {
            const CPoint outside = ToScreen(parent, CPoint(380, 280));
            TavMouseInput(MOUSEEVENTF_MOVE | c.down, outside.x, outside.y);
            Pump();
            TavMouseInput(c.up, outside.x, outside.y);
            // The button is released even though the press has already closed the popup, so that
            // the next case starts with no button held.
            Pump();
        }
        EXPECT_EQ(edit->GetCalculatorPopup(), nullptr) << c.name;
        EXPECT_EQ(Text(), CString(_T(""))) << c.name;
        EXPECT_EQ(::GetFocus(), edit->GetSafeHwnd()) << c.name;
    }
    EXPECT_EQ(edit->afterUpdates, 0);
}

// The hosted calculator holds the mouse also after a click on one of its
// keys, so that the next press outside still closes the popup.
TEST_F(CalculatorPopupTest, AClickOnAKeyKeepsTheCaptureForThePressOutside) {
    edit->EnableCalculatorButton();
    SetText(_T(""));
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(::GetCapture(), Calc().GetSafeHwnd());
    // Digit keys share command 0 and are told apart by the second argument.
    CCalculatorButton* seven = Calc().FindButton(0, 7);
    ASSERT_NE(seven, nullptr);
    const CPoint at = ToScreen(Calc(), seven->GetRect().CenterPoint());
    TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTDOWN, at.x, at.y);
    Pump();
    TavMouseInput(MOUSEEVENTF_LEFTUP, at.x, at.y);
    Pump();
    EXPECT_EQ(Calc().GetShownText(), CString(_T("7")));
    // Without the capture, a press outside would go to the window under the pointer and the
    // calculator would not hear of it.
    EXPECT_EQ(::GetCapture(), Calc().GetSafeHwnd());
    const CPoint outside = ToScreen(parent, CPoint(380, 280));
    TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTDOWN, outside.x, outside.y);
    Pump();
    TavMouseInput(MOUSEEVENTF_LEFTUP, outside.x, outside.y);
    Pump();
    EXPECT_EQ(edit->GetCalculatorPopup(), nullptr);
    EXPECT_EQ(Text(), CString(_T("")));
}

TEST_F(CalculatorPopupTest, ErrorKeepsThePopupOpenUntilCleared) {
    edit->EnableCalculatorButton();
    SetText(_T("1"));
    ASSERT_NE(Open(), nullptr);
    Post(WM_CHAR, '/');
    Post(WM_CHAR, '0');
    Post(WM_KEYDOWN, VK_RETURN);
    EXPECT_EQ(Calc().GetShownText(), CString(_T("Error")));
    // A fatal check, because the lines below reach the calculator through the popup.
    ASSERT_NE(edit->GetCalculatorPopup(), nullptr);
    EXPECT_EQ(Text(), CString(_T("1")));
    // Hosted, Escape closes: C is clicked.
    CCalculatorButton* clear = Calc().FindButton(CRuzaCalculator::idClear);
    ASSERT_NE(clear, nullptr);
    Click(Calc(), clear->GetRect().CenterPoint());
    EXPECT_EQ(Calc().GetShownText(), CString(_T("0")));
    Post(WM_CHAR, '8');
    Post(WM_KEYDOWN, VK_RETURN);
    EXPECT_EQ(Text(), CString(_T("8")));
    EXPECT_EQ(edit->GetCalculatorPopup(), nullptr);
}

TEST_F(CalculatorPopupTest, UserCommandsReachTheEditAndLeaveThePopupOpen) {
    CStringList users;
    users.AddTail(_T("&Tax"));
    CList<UINT, UINT> functions;
    functions.AddTail(CRuzaCalculator::idPi);
    edit->EnableCalculatorButton(&users, &functions, _T("%.2lf"));
    SetText(_T("2"));
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(Calc().GetDisplayFormat(), CString(_T("%.2lf")));
    ASSERT_NE(Calc().FindButton(CRuzaCalculator::idPi), nullptr);
    Post(WM_CHAR, 't');
    ASSERT_EQ(edit->userCommands.size(), 1u);
    // User commands are numbered from kFirstUserCommand in list order. The key is the letter after
    // "&", in lower case, so "t" triggers "&Tax".
    EXPECT_EQ(edit->userCommands[0], CRuzaCalculator::kFirstUserCommand);
    EXPECT_NE(edit->GetCalculatorPopup(), nullptr);
    CCalculatorButton* pi = Calc().FindButton(CRuzaCalculator::idPi);
    Click(Calc(), pi->GetRect().CenterPoint());
    EXPECT_EQ(Calc().GetShownText(), CString(_T("3.14")));
    Post(WM_KEYDOWN, VK_ESCAPE);
}

TEST_F(CalculatorPopupTest, ASecondBrowseClickClosesAndTheNextOneOpensAgain) {
    edit->EnableCalculatorButton();
    ASSERT_NE(Open(), nullptr);
    const HWND first = Popup()->GetSafeHwnd();
    // Called directly because the calculator holds the mouse: a real press here would reach it as
    // a press outside.
    edit->OnBrowse();  // the browse button's action while the popup is open
    Pump();
    EXPECT_FALSE(::IsWindow(first));
    EXPECT_EQ(edit->GetCalculatorPopup(), nullptr);
    ASSERT_NE(Open(), nullptr);
    Post(WM_KEYDOWN, VK_ESCAPE);
    EXPECT_EQ(edit->GetCalculatorPopup(), nullptr);
}

TEST_F(CalculatorPopupTest, EditTextsThatAreNoNumbersOpenAsZero) {
    edit->EnableCalculatorButton();
    // Words such as "nan" and "inf" are numbers to the C runtime's parser, and 1e999 exceeds a
    // double's range, so parsing alone could yield a non-finite value.
    const wchar_t* texts[] = {L"abc", L"nan", L"inf", L"-inf", L"1e999", L",", L"--3", L"   "};
    for (const wchar_t* text : texts) {
        SetText(text);
        ASSERT_NE(Open(), nullptr) << text;
        EXPECT_FALSE(Calc().IsError()) << text;
        EXPECT_TRUE(std::isfinite(Calc().GetValue())) << text;
        Post(WM_KEYDOWN, VK_ESCAPE);
        EXPECT_EQ(Text(), CString(text)) << text;
    }
}

TEST_F(CalculatorPopupTest, TheEditGoingFirstClosesThePopup) {
    edit->EnableCalculatorButton();
    ASSERT_NE(Open(), nullptr);
    // The handle is taken before the edit goes, since Popup() asks the edit.
    const HWND popup = Popup()->GetSafeHwnd();
    edit->DestroyWindow();
    Pump();
    EXPECT_FALSE(::IsWindow(popup));
    delete edit;
    edit = nullptr;
    // Any message still queued for the edit or the popup is handled now, with the object already
    // deleted.
    Pump();
}

TEST_F(CalculatorPopupTest, TearOffCopiesTheCalculatorUnhosted) {
    CList<UINT, UINT> functions;
    functions.AddTail(CRuzaCalculator::idSin);
    edit->EnableCalculatorButton(nullptr, &functions);
    SetText(_T("6"));
    CRuzaCalculatorPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    // Leaves an addition pending, so the copy has to take over the operand as well as the shown
    // value.
    Post(WM_CHAR, '+');
    auto* frame = new CFrameWnd;
    ASSERT_TRUE(frame->Create(NULL, _T("frame"), WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 400)));
    CRuzaToolBar* bar = popup->CreateTearOffBar(frame, 0xE900, _T("Calculator"));
    ASSERT_NE(bar, nullptr);
    auto* copy = DYNAMIC_DOWNCAST(CRuzaCalculator, bar);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetHostEdit(), nullptr);
    EXPECT_EQ(copy->GetValue(), 6.0);
    EXPECT_EQ(copy->GetOperand(), 6.0);
    EXPECT_NE(copy->FindButton(CRuzaCalculator::idSin), nullptr);
    CString title;
    copy->GetWindowText(title);
    EXPECT_EQ(title, CString(_T("Calculator")));
    // Goes to the original calculator, which is still open under the edit after the tear-off.
    Post(WM_KEYDOWN, VK_ESCAPE);
    copy->DestroyWindow();
    // The copy is deleted by hand, while the frame, as in MFC, deletes itself when its window is
    // destroyed.
    delete copy;
    frame->DestroyWindow();
    Pump();
}
