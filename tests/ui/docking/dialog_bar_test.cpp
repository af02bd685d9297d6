// The dialog bar: made from a dialog template (and refusing empty,
// truncated, huge-count and garbage templates with no window left), then
// scrolled by its scroll code, the wheel and pans when it is smaller than
// its template.
#include "afx/afx.h"
#include "DockingTestInput.h"
#include "ui/docking/RuzaDialogBar.h"
#include "ui/foundation/RuzaWnd.h"
#include "ui/foundation/RuzaVisualManager.h"
#include "ui/frames/RuzaFrameWnd.h"
#include "user/display.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr COLORREF kDialogBarBackground = RGB(30, 160, 90);

// A look that fills bar backgrounds in its own colour.
class CDialogBarTaggedLook : public CRuzaVisualManager {
    DECLARE_DYNCREATE(CDialogBarTaggedLook)
public:
    void OnFillBarBackground(CDC* pDC, CRuzaBaseControlBar*, CRect rectClient, CRect, BOOL) override {
        pDC->FillSolidRect(rectClient, kDialogBarBackground);
    }
};
IMPLEMENT_DYNCREATE(CDialogBarTaggedLook, CRuzaVisualManager)

// A plain dialog template: no font, buttons (or, with the static class
// 0x82, text labels) as (x, y, cx, cy) in dialog units, ids from 1000.
class DialogBarTemplate {
public:
    DialogBarTemplate(short cx, short cy, std::vector<CRect> buttons, WORD itemClass = 0x80) {
        Dword(WS_CHILD);
        Dword(0);
        Word((WORD)buttons.size());
        Word(0);
        Word(0);
        Word((WORD)cx);
        Word((WORD)cy);
        Word(0);  // menu
        Word(0);  // class
        Word(0);  // title
        WORD id = 1000;
        for (const CRect& b : buttons) {
            while (bytes.size() % 4 != 0) bytes.push_back(0);
            Dword(WS_CHILD | WS_VISIBLE | (itemClass == 0x80 ? BS_PUSHBUTTON : 0));
            Dword(0);
            Word((WORD)b.left);
            Word((WORD)b.top);
            Word((WORD)b.Width());
            Word((WORD)b.Height());
            Word(id++);
            Word(0xFFFF);
            Word(itemClass);
            Word('O');
            Word('K');
            Word(0);
            Word(0);  // no creation data
        }
    }
    std::vector<BYTE> bytes;

private:
    void Word(WORD w) {
        bytes.push_back((BYTE)(w & 0xFF));
        bytes.push_back((BYTE)(w >> 8));
    }
    void Dword(DWORD d) {
        Word((WORD)(d & 0xFFFF));
        Word((WORD)(d >> 16));
    }
};

class DialogBar : public ::testing::Test {
protected:
    void SetUp() override {
        frame = new CRuzaFrameWnd;
        ASSERT_TRUE(frame->Create(NULL, L"dialog bars", WS_POPUP | WS_VISIBLE, CRect(100, 100, 800, 600)));
    }
    void TearDown() override {
        if (frame->GetSafeHwnd() != NULL) frame->DestroyWindow();
        dockingtest::Pump();
        // A test's own look goes back even when it stopped half way.
        CRuzaVisualManager::SetDefaultManager(NULL);
    }
    BOOL Make(CRuzaDialogBar& bar, const std::vector<BYTE>& bytes, DWORD exStyle = 0) {
        if (!bar.CreateIndirect(L"dialog", frame, FALSE, bytes.data(), bytes.size(), WS_CHILD | WS_VISIBLE | CBRS_LEFT,
                                400))
            return FALSE;
        if (exStyle != 0) bar.ModifyStyleEx(0, exStyle);
        return TRUE;
    }
    // Gives the bar a client area of the size.
    static void SizeClient(CRuzaDialogBar& bar, CSize size) {
        CRect window, client;
        bar.GetWindowRect(window);
        bar.GetClientRect(client);
        bar.SetWindowPos(NULL, 0, 0, size.cx + window.Width() - client.Width(),
                         size.cy + window.Height() - client.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    static CPoint ChildAt(CRuzaDialogBar& bar, int id) {
        CRect rect;
        bar.GetDlgItem(id)->GetWindowRect(rect);
        bar.ScreenToClient(rect);
        return rect.TopLeft();
    }
    // A bar of a one-button template, half as high as its content: it
    // scrolls up and down, never sideways.
    void MakeHalfHigh(CRuzaDialogBar& bar) {
        const DialogBarTemplate tpl(200, 240, {CRect(10, 10, 60, 24)});
        ASSERT_TRUE(Make(bar, tpl.bytes));
        const CSize content = bar.GetContentSize();
        SizeClient(bar, CSize(content.cx, content.cy / 2));
    }
    // The brush the bar answers for the colours of its text label 1000, or
    // with platform the platform's own answer for it.
    static HBRUSH LabelBrush(CRuzaDialogBar& bar, BOOL platform = FALSE) {
        CWnd* label = bar.GetDlgItem(1000);
        CClientDC dc(label);
        const WPARAM hdc = (WPARAM)dc.GetSafeHdc();
        const LPARAM hwnd = (LPARAM)label->GetSafeHwnd();
        return platform ? (HBRUSH)::DefWindowProcW(bar.GetSafeHwnd(), WM_CTLCOLORSTATIC, hdc, hwnd)
                        : (HBRUSH)bar.SendMessage(WM_CTLCOLORSTATIC, hdc, hwnd);
    }
    int ChildCount() const {
        int count = 0;
        for (CWnd* child = frame->GetWindow(GW_CHILD); child != NULL; child = child->GetWindow(GW_HWNDNEXT)) ++count;
        return count;
    }
    CRuzaFrameWnd* frame = nullptr;
};

}  // namespace

TEST_F(DialogBar, ATemplatesControlsFillTheClientAreaOfTheTemplatesSize) {
    DialogBarTemplate tpl(200, 120, {CRect(10, 10, 60, 24), CRect(10, 90, 60, 104)});
    CRuzaDialogBar bar;
    ASSERT_TRUE(Make(bar, tpl.bytes));
    ASSERT_NE(bar.GetDlgItem(1000), nullptr);
    ASSERT_NE(bar.GetDlgItem(1001), nullptr);
    CRect client;
    bar.GetClientRect(client);
    EXPECT_EQ(bar.GetContentSize(), client.Size());
    EXPECT_GT(ChildAt(bar, 1001).y, ChildAt(bar, 1000).y);
    // At least as large as its template: nothing to scroll, the wheel
    // goes on to the default handling.
    EXPECT_EQ(bar.GetScrollRange(), CSize(0, 0));
    EXPECT_FALSE(bar.CanScrollVert(FALSE));
    const CPoint before = ChildAt(bar, 1001);
    bar.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, (WORD)(short)-WHEEL_DELTA), 0);
    EXPECT_EQ(ChildAt(bar, 1001), before);
}

TEST_F(DialogBar, BadTemplatesAreRefusedWithNoWindowLeft) {
    DialogBarTemplate good(200, 120, {CRect(10, 10, 60, 24)});
    std::vector<BYTE> truncatedHeader(good.bytes.begin(), good.bytes.begin() + 10);
    std::vector<BYTE> truncatedItem(good.bytes.begin(), good.bytes.end() - 6);
    std::vector<BYTE> hugeCount = good.bytes;
    hugeCount[8] = 0xFF;
    hugeCount[9] = 0xFF;
    std::vector<BYTE> garbage(97);
    for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = (BYTE)(i * 37 + 11);
    std::vector<BYTE> unterminated = truncatedHeader;
    unterminated.resize(22, 'x');  // a title that never ends
    const struct {
        const char* name;
        std::vector<BYTE> bytes;
    } cases[] = {{"empty", {}},
                 {"truncated header", truncatedHeader},
                 {"truncated item", truncatedItem},
                 {"huge count", hugeCount},
                 {"garbage", garbage},
                 {"unterminated text", unterminated}};
    const int childrenBefore = ChildCount();
    for (const auto& c : cases) {
        CRuzaDialogBar bar;
        EXPECT_FALSE(bar.CreateIndirect(L"bad", frame, FALSE, c.bytes.empty() ? NULL : c.bytes.data(), c.bytes.size(),
                                        WS_CHILD | WS_VISIBLE | CBRS_LEFT, 401))
            << c.name;
        EXPECT_EQ(bar.GetSafeHwnd(), nullptr) << c.name;
        EXPECT_EQ(ChildCount(), childrenBefore) << c.name;
    }
    // A missing resource is refused the same way.
    CRuzaDialogBar missing;
    EXPECT_FALSE(missing.Create(L"missing", frame, FALSE, 65000u, WS_CHILD | CBRS_LEFT, 402));
    EXPECT_EQ(missing.GetSafeHwnd(), nullptr);
}

TEST_F(DialogBar, TheFirstStepFromTheStartUncoversTheScrollButtonToo) {
    DialogBarTemplate tpl(200, 240, {CRect(10, 10, 60, 24), CRect(10, 200, 60, 214)});
    CRuzaDialogBar bar;
    ASSERT_TRUE(Make(bar, tpl.bytes));
    const CSize content = bar.GetContentSize();
    SizeClient(bar, CSize(content.cx, content.cy / 2));
    ASSERT_GT(bar.GetScrollRange().cy, 0);
    EXPECT_FALSE(bar.CanScrollVert(TRUE));
    EXPECT_TRUE(bar.CanScrollVert(FALSE));
    const int button = CRuzaDockingControlBar::GetScrollButtonSize();
    const CPoint before = ChildAt(bar, 1000);
    bar.ScrollClient((1u << 8) | 0xFF);  // one line down
    EXPECT_EQ(bar.GetScrollPosition().cy, 5 + button);
    EXPECT_EQ(ChildAt(bar, 1000).y, before.y - (5 + button));
    EXPECT_TRUE(bar.CanScrollVert(TRUE));
    // The way back reaches the start exactly.
    bar.ScrollClient((0u << 8) | 0xFF);
    EXPECT_EQ(bar.GetScrollPosition().cy, 0);
    EXPECT_EQ(ChildAt(bar, 1000), before);
    // The wheel scrolls the same way, and never past the range.
    for (int i = 0; i < 200; ++i) bar.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, (WORD)(short)-WHEEL_DELTA), 0);
    EXPECT_EQ(bar.GetScrollPosition().cy, bar.GetScrollRange().cy);
    EXPECT_FALSE(bar.CanScrollVert(FALSE));
}

TEST_F(DialogBar, SmallDifferencesAndRightToLeftDoNotScrollSideways) {
    DialogBarTemplate tpl(240, 120, {CRect(10, 10, 60, 24)});
    const struct {
        const char* name;
        int narrower;
        DWORD exStyle;
        BOOL scrolls;
    } cases[] = {{"two pixels", 2, 0, FALSE}, {"half", -2, 0, TRUE}, {"half, right to left", -2, WS_EX_LAYOUTRTL, FALSE}};
    for (const auto& c : cases) {
        CRuzaDialogBar bar;
        ASSERT_TRUE(Make(bar, tpl.bytes, c.exStyle)) << c.name;
        const CSize content = bar.GetContentSize();
        const int width = c.narrower > 0 ? content.cx - c.narrower : content.cx / 2;
        SizeClient(bar, CSize(width, content.cy));
        EXPECT_EQ(bar.CanScrollHorz(FALSE), c.scrolls) << c.name;
        const CPoint before = ChildAt(bar, 1000);
        bar.ScrollClient((0xFFu << 8) | 1);  // one line right
        EXPECT_EQ(ChildAt(bar, 1000) != before, c.scrolls) << c.name;
        bar.DestroyWindow();
    }
}

TEST_F(DialogBar, APanPastTheTopReportsTheOverPan) {
    CRuzaDialogBar bar;
    ASSERT_NO_FATAL_FAILURE(MakeHalfHigh(bar));
    CSize overPan(0, 0);
    // Down at the top: nothing to scroll up, the line height is over-panned.
    EXPECT_TRUE(bar.OnPanGesture(CPoint(50, 50), CPoint(50, 80), overPan));
    EXPECT_EQ(overPan, CSize(0, 5));
    overPan = CSize(0, 0);
    EXPECT_TRUE(bar.OnPanGesture(CPoint(50, 80), CPoint(50, 50), overPan));
    EXPECT_EQ(overPan, CSize(0, 0));
    EXPECT_GT(bar.GetScrollPosition().cy, 0);
    // A bar that cannot scroll vertically at all answers FALSE.
    SizeClient(bar, bar.GetContentSize());
    EXPECT_FALSE(bar.OnPanGesture(CPoint(50, 50), CPoint(50, 80), overPan));
    EXPECT_FALSE(bar.OnPanGesture(CPoint(50, 50), CPoint(50, 50), overPan));
}

// Without the look's style a text label gets the platform's colours, not a
// hollow brush over the look's bar background.
TEST_F(DialogBar, WithoutTheLooksStyleATextLabelGetsThePlatformsColours) {
    CRuzaVisualManager::SetDefaultManager(RUNTIME_CLASS(CDialogBarTaggedLook));
    DialogBarTemplate tpl(200, 120, {CRect(10, 10, 150, 24)}, 0x82);
    CRuzaDialogBar bar;
    ASSERT_TRUE(Make(bar, tpl.bytes));
    ASSERT_FALSE(bar.IsVisualManagerStyle());
    ASSERT_NE(bar.GetDlgItem(1000), nullptr);
    const HBRUSH brush = LabelBrush(bar);
    const HBRUSH platform = LabelBrush(bar, TRUE);
    EXPECT_NE(brush, (HBRUSH)::GetStockObject(NULL_BRUSH));
    EXPECT_EQ(brush, platform);
    bar.DestroyWindow();
}

// Sideways as up and down: a bar that cannot scroll sideways answers a
// sideways pan FALSE and over-pans nothing.
TEST_F(DialogBar, ASidewaysPanOnABarThatCannotScrollSidewaysAnswersFalse) {
    CRuzaDialogBar bar;
    ASSERT_NO_FATAL_FAILURE(MakeHalfHigh(bar));
    ASSERT_FALSE(bar.CanScrollHorz(TRUE) || bar.CanScrollHorz(FALSE));
    for (const int dx : {30, -30}) {
        CSize overPan(0, 0);
        EXPECT_FALSE(bar.OnPanGesture(CPoint(50, 50), CPoint(50 + dx, 50), overPan)) << dx;
        EXPECT_EQ(overPan, CSize(0, 0)) << dx;
    }
}

namespace {
// A look that tells which background a dialog bar asked for.
class CDialogBarEraseLook : public CRuzaVisualManager {
    DECLARE_DYNCREATE(CDialogBarEraseLook)
public:
    static int rebar, dialog;
    void DrawRebarBackground(CDC*, CWnd*, CRect) override { ++rebar; }
    BOOL OnFillDialogBackground(CDC*, CWnd*, CRect) override {
        ++dialog;
        return TRUE;
    }
};
IMPLEMENT_DYNCREATE(CDialogBarEraseLook, CRuzaVisualManager)
int CDialogBarEraseLook::rebar = 0;
int CDialogBarEraseLook::dialog = 0;
}  // namespace

// In the look's style a bar that a rebar hosts erases with the rebar's
// background, any other with the dialog background.
TEST_F(DialogBar, InTheLooksStyleARebarsBarErasesWithTheRebarsBackground) {
    CRuzaVisualManager::SetDefaultManager(RUNTIME_CLASS(CDialogBarEraseLook));
    DialogBarTemplate tpl(200, 120, {CRect(10, 10, 150, 24)});
    for (const BOOL inRebar : {FALSE, TRUE}) {
        CRuzaDialogBar bar;
        bar.GetDlgImpl().EnableVisualManagerStyle(TRUE);
        ASSERT_TRUE(Make(bar, tpl.bytes));
        bar.SetRebarPane(inRebar);
        CDialogBarEraseLook::rebar = CDialogBarEraseLook::dialog = 0;
        CClientDC dc(&bar);
        EXPECT_TRUE(bar.SendMessage(WM_ERASEBKGND, (WPARAM)dc.GetSafeHdc()));
        EXPECT_EQ(CDialogBarEraseLook::rebar, inRebar ? 1 : 0) << inRebar;
        EXPECT_EQ(CDialogBarEraseLook::dialog, inRebar ? 0 : 1) << inRebar;
        bar.DestroyWindow();
    }
}

// Drawn by the look, the bar gives its text labels the dialog's brush
// rather than a hollow one.
TEST_F(DialogBar, InTheLooksStyleATextLabelGetsTheDialogBrush) {
    DialogBarTemplate tpl(200, 120, {CRect(10, 10, 150, 24)}, 0x82);
    CRuzaDialogBar bar;
    bar.GetDlgImpl().EnableVisualManagerStyle(TRUE);
    ASSERT_TRUE(Make(bar, tpl.bytes));
    ASSERT_TRUE(bar.IsVisualManagerStyle());
    ASSERT_NE(bar.GetDlgItem(1000), nullptr);
    const HBRUSH brush = LabelBrush(bar);
    CBrush* expected = CRuzaVisualManager::GetInstance()->GetDialogBackgroundBrush(&bar);
    ASSERT_NE(expected, nullptr);
    EXPECT_NE(brush, (HBRUSH)::GetStockObject(NULL_BRUSH));
    EXPECT_EQ(brush, (HBRUSH)expected->GetSafeHandle());
    bar.DestroyWindow();
}

// A window of the layer created in a dialog bar takes the bar's drawing
// mode, either way.
TEST_F(DialogBar, AWindowInTheBarTakesTheBarsDrawingMode) {
    DialogBarTemplate tpl(200, 120, {CRect(10, 10, 150, 24)}, 0x82);
    CRuzaWnd wnd;
    for (const BOOL style : {TRUE, FALSE}) {
        SCOPED_TRACE(style);
        CRuzaDialogBar bar;
        bar.GetDlgImpl().EnableVisualManagerStyle(style);
        ASSERT_TRUE(Make(bar, tpl.bytes));
        wnd.InheritVMModeFromParent(&bar);
        EXPECT_EQ(wnd.IsVisualManagerMode(), style);
        bar.DestroyWindow();
    }
}
