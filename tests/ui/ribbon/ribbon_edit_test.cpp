// The ribbon edit through the platform's input: typing into its window,
// Enter, Escape and focus loss, on the ribbon and in a popup.
#include "RibbonTestSupport.h"
#include "RibbonEditTestPeer.h"

#include "ui/ribbon/RuzaRibbonEdit.h"
#include "ui/ribbon/RuzaRibbonEditCtrl.h"
#include "ui/ribbon/RuzaRibbonFloaty.h"
#include "ui/ribbon/RuzaRibbonPanel.h"
#include "ui/ribbon/RuzaRibbonPanelMenu.h"
#include "ui/ribbon/RuzaRibbonPanelMenuBar.h"

#include <gtest/gtest.h>

#include <vector>

using ribbontest::RibbonPopupTest;

namespace {

// Fixture that places one edit with command id 40 on the base fixture's bar and drives it with key
// strokes sent to its child window. The tests compare three things: the text the edit stores, the
// text its window shows, and the command ids that arrive in frame.commands. The edit is a plain
// member, so each test starts with a fresh one.
class RibbonEditTest : public RibbonPopupTest {
protected:
    void SetUp() override {
        RibbonPopupTest::SetUp();
        // The rectangle is 200 wide while the edit is built with a box width of 120. A window
        // sized from the wrong one would come out 196 wide instead of 116.
        Place(edit, CRect(10, 10, 210, 34));
        CClientDC dc(&bar);
        // The tests use GetEditCtrl without creating anything, so the child window has to exist
        // once this call is done.
        edit.OnAfterChangeRect(&dc);
    }
    void TearDown() override {
        // The edit's window is a child of the bar, so it goes before the base fixture takes its
        // own windows down. The edit object lives on until the fixture is destroyed.
        edit.DestroyCtrl();
        RibbonPopupTest::TearDown();
    }
    static void Type(const wchar_t* text) {
        // VkKeyScanW gives the virtual key in the low byte and the shift state in the high byte,
        // for the current keyboard layout. A character the layout has no key for yields -1, so
        // keep to plain digits and letters.
        for (const wchar_t* c = text; *c != 0; ++c) ctltest::Key((WORD)::VkKeyScanW(*c));
    }
    static CString WindowText(CWnd* wnd) {
        CString text;
        wnd->GetWindowText(text);
        return text;
    }

    CRuzaRibbonEdit edit{40, 120, L"Size", -1};
};

}  // namespace

TEST_F(RibbonEditTest, TheBoxIsTheCommandRectangleAndTheWindowSitsInIt) {
    CRuzaRibbonEditCtrl* wnd = edit.GetEditCtrl();
    ASSERT_NE(wnd, nullptr);
    EXPECT_EQ(wnd->GetParent(), &bar);
    EXPECT_TRUE(wnd->IsWindowVisible());
    EXPECT_EQ(edit.GetEditBoxRect(), edit.GetLayoutRect());
    CRect rectWnd;
    wnd->GetWindowRect(&rectWnd);
    // GetWindowRect answers in screen coordinates, the layout rectangle is in the bar's client
    // coordinates.
    bar.ScreenToClient(&rectWnd);
    // The window is aligned to the right: with the rectangle ending at 210 it spans 92 to 208,
    // which leaves the space on the left.
    EXPECT_EQ(rectWnd.right, edit.GetLayoutRect().right - 2);
    EXPECT_EQ(rectWnd.Width(), 120 - 4) << "the box width less the margins";
    // An empty rectangle hides the window; placing it again shows it.
    edit.SetRect(CRect(0, 0, 0, 0));
    edit.RepositionControls();
    EXPECT_FALSE(wnd->IsWindowVisible());
    edit.SetRect(CRect(10, 40, 210, 64));
    edit.RepositionControls();
    EXPECT_TRUE(wnd->IsWindowVisible());
}

// Enter itself moves the focus to the frame, and a focus loss also sends the command. The edit has
// to tell the two apart, or one Enter would arrive as two commands.
TEST_F(RibbonEditTest, TypingSetsTheTextAndEnterSendsTheCommandOnce) {
    edit.GetEditCtrl()->SetFocus();
    ctltest::Pump();
    EXPECT_TRUE(edit.HasEditFocus());
    Type(L"12");
    EXPECT_EQ(edit.GetEditText(), CString(L"12"));
    ctltest::Key(VK_RETURN);
    Drain();
    EXPECT_EQ(frame.commands, (std::vector<UINT>{40})) << "Enter, and no second command from the focus loss";
    // The source is 1 after Enter and 2 after a focus loss, as the next test shows.
    EXPECT_EQ(CRuzaRibbonEditTestPeer::GetNotifySource(edit), 1);
    EXPECT_FALSE(edit.HasEditFocus());
    EXPECT_EQ(::GetFocus(), frame.GetSafeHwnd());
    EXPECT_EQ(WindowText(edit.GetEditCtrl()), CString(L"12"));
}

TEST_F(RibbonEditTest, FocusLossSendsTheCommandAndEscapeRestoresTheTextOfTheFocusTime) {
    edit.SetEditText(L"10");
    EXPECT_EQ(WindowText(edit.GetEditCtrl()), CString(L"10"));
    edit.GetEditCtrl()->SetFocus();
    ctltest::Pump();
    Type(L"5");
    frame.SetFocus();
    Drain();
    EXPECT_EQ(frame.commands, (std::vector<UINT>{40}));
    EXPECT_EQ(CRuzaRibbonEditTestPeer::GetNotifySource(edit), 2);
    // Whether the 5 replaces the 10 or joins it depends on the selection at focus time, so the
    // test asks just for a change and keeps the result for the second round.
    const CString kept = edit.GetEditText();
    EXPECT_NE(kept, CString(L"10"));

    edit.GetEditCtrl()->SetFocus();
    ctltest::Pump();
    Type(L"77");
    EXPECT_NE(edit.GetEditText(), kept);
    ctltest::Key(VK_ESCAPE);
    // Escape goes back to the text at the start of this focus, not to the 10 set at the beginning,
    // and both the stored text and the window follow.
    EXPECT_EQ(edit.GetEditText(), kept);
    EXPECT_EQ(WindowText(edit.GetEditCtrl()), kept);
    EXPECT_EQ(::GetFocus(), frame.GetSafeHwnd());
}

TEST_F(RibbonEditTest, EnterInAnEditInAPopupSendsOneCommandAndClosesThePopup) {
    CRuzaRibbonButton button(1, L"More", 0, 0);
    Place(button, CRect(220, 10, 270, 100));
    ASSERT_TRUE(button.AddSubItem(new CRuzaRibbonEdit(41, 100, L"Find", -1)));
    button.OnLButtonDown(CPoint(230, 20));
    ctltest::Pump();
    auto* popup = DYNAMIC_DOWNCAST(CRuzaRibbonPanelMenu, button.GetPopupMenu());
    ASSERT_NE(popup, nullptr);
    auto* copy = DYNAMIC_DOWNCAST(CRuzaRibbonEdit, popup->GetRibbonMenuBar().GetPanel()->GetElement(0));
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy->GetEditCtrl(), nullptr) << "the copy's window is made when it is placed";
    EXPECT_EQ(copy->GetEditCtrl()->GetParent(), &popup->GetRibbonMenuBar());
    // Enter destroys the popup and the copy in it, so neither pointer may be used after that key.
    // The handle is a plain value that IsWindow can still be asked about.
    const HWND hwndPopup = popup->GetSafeHwnd();
    copy->GetEditCtrl()->SetFocus();
    ctltest::Pump();
    Type(L"abc");
    ctltest::Key(VK_RETURN);
    EXPECT_FALSE(::IsWindow(hwndPopup));
    EXPECT_EQ(button.GetPopupMenu(), nullptr);
    Drain();
    EXPECT_EQ(frame.commands, (std::vector<UINT>{41})) << "one command, not a second one from the closing";
    auto* original = static_cast<CRuzaRibbonEdit*>(button.GetSubItem(0));
    EXPECT_EQ(original->GetEditText(), CString(L"abc")) << "the copy passed its text on";
}

TEST_F(RibbonEditTest, EditsWithTheIdOnTheBarAndInTheMiniToolbarShowTheSameText) {
    auto* panel = new CRuzaRibbonPanel(L"Font");
    category->AddPanel(panel);
    auto* inPanel = new CRuzaRibbonEdit(40, 80, L"Size", -1);
    ASSERT_TRUE(panel->Add(inPanel));
    inPanel->SetParentRibbonBar(&bar);
    CRuzaRibbonElementArray elements;
    elements.Add(new CRuzaRibbonEdit(40, 60, L"Size", -1));
    elements.Add(new CRuzaRibbonEdit(42, 60, L"Other", -1));
    auto* floaty = new CRuzaRibbonFloaty;
    ASSERT_TRUE(floaty->Show(&bar, elements, &frame, 300, 300));
    const HWND hwndFloaty = floaty->GetSafeHwnd();
    CRuzaRibbonPanel* floatyPanel = floaty->GetRibbonMenuBar().GetPanel();
    // Taken from the floaty's own panel, not from the elements array, which stays with the test
    // and is deleted at its end.
    auto* inFloaty = DYNAMIC_DOWNCAST(CRuzaRibbonEdit, floatyPanel->GetElement(0));
    auto* other = DYNAMIC_DOWNCAST(CRuzaRibbonEdit, floatyPanel->GetElement(1));
    ASSERT_NE(inFloaty, nullptr);
    ASSERT_NE(other, nullptr);

    edit.SetEditText(L"14");
    EXPECT_EQ(inPanel->GetEditText(), CString(L"14"));
    EXPECT_EQ(inFloaty->GetEditText(), CString(L"14"));
    EXPECT_TRUE(other->GetEditText().IsEmpty()) << "another id";
    if (inFloaty->GetEditCtrl() != NULL) {
        EXPECT_EQ(WindowText(inFloaty->GetEditCtrl()), CString(L"14"));
    }
    // The same text again still reaches a copy that differs.
    CRuzaRibbonEditTestPeer::SetEditText(*inPanel, L"9");
    // The edit already holds 14, so an early return on unchanged text would leave the panel's edit
    // at 9.
    edit.SetEditText(L"14");
    EXPECT_EQ(inPanel->GetEditText(), CString(L"14"));
    // From the mini toolbar back to the ribbon.
    inFloaty->SetEditText(L"16");
    EXPECT_EQ(inPanel->GetEditText(), CString(L"16"));

    // The floaty's window goes first and its messages are delivered, then the array's elements are
    // deleted.
    if (::IsWindow(hwndFloaty)) ::DestroyWindow(hwndFloaty);
    ctltest::Pump();
    for (INT_PTR i = 0; i < elements.GetSize(); ++i) delete elements[i];
}

// An edit without a window stores the text it is given as it stands.
TEST(RibbonEditText, ATextIsStoredAsGiven) {
    CRuzaRibbonEdit edit(77, 120);
    const std::wstring huge(CRuzaRibbonEdit::kMaxEditText + 10, L'w');
    // The length 3 keeps the embedded null; without it the string would end after the a. The
    // CString below is built with a length for the same reason.
    const std::wstring texts[] = {L"x\ty\x01z\r\nmore", L"  blanks  ", std::wstring(L"a\0b", 3), huge};
    for (const std::wstring& text : texts) {
        const CString given(text.c_str(), (int)text.size());
        edit.SetEditText(given);
        EXPECT_EQ(edit.GetEditText(), given) << text.size();
    }
}
