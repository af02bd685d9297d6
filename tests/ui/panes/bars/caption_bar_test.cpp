// The caption bar through messages: its markup, layouts by alignment and
// look, narrowing until the image and the button drop, hyperlinks, the
// button on press or release, the close button, tooltips for truncated
// text, an owner that destroys the bar in its handlers, painting in each
// look with the DC given back as it came.
#include "VisualManagerHarness.h"

#include "ui/foundation/RuzaSystemData.h"
#include "ui/looks/RuzaVisualManager2007.h"
#include "ui/looks/RuzaVisualManager2010.h"
#include "ui/panes/RuzaCaptionBar.h"
#include "ui/foundation/RuzaVisualManager.h"
#include "ui/visualmanager/RuzaVisualManager2003.h"
#include "ui/visualmanager/RuzaVisualManagerXP.h"

#include "afx/afx.h"
#include "afx/commonctrls.h"
#include "controls/controls.h"

#include "tests/ui/EveryLook.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace {

constexpr UINT kCaptionBarTestId = 0xE805;
// The command has to fit in 16 bits, since the owner compares it with the low word of WM_COMMAND's
// wParam.
constexpr UINT kCaptionBarTestCommand = 0x8123;

// The bar's owner: records commands and hyperlink clicks and runs a hook.
class CCaptionBarTestOwner : public CFrameWnd {
public:
    BOOL Make(int width) {
        // The tooltip is a platform control.
        if (!TavRegisterControlClasses()) return FALSE;
        return CreateEx(0, AfxRegisterWndClass(0), L"owner", WS_POPUP | WS_VISIBLE, 0, 0, width, 200, nullptr,
                        nullptr);
    }
    std::vector<UINT> commands;
    std::vector<WPARAM> links;
    // Runs inside the owner's message handler, while the bar's own SendMessage may still be on the
    // stack.
    std::function<void()> hook;

protected:
    // The base version deletes the frame object, which would be wrong for one that was not made
    // with new. With it emptied the same object can also be created again after DestroyWindow.
    void PostNcDestroy() override {}  // a member of the fixture
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_COMMAND && LOWORD(wParam) == kCaptionBarTestCommand) {
            // Recorded before the hook runs, so the click counts even when the hook destroys the
            // bar.
            commands.push_back(LOWORD(wParam));
            if (hook) hook();
            return 0;
        }
        if (message == RUZA_ON_CLICK_CAPTIONBAR_HYPERLINK) {
            links.push_back(wParam);
            if (hook) hook();
            return 0;
        }
        return CFrameWnd::WindowProc(message, wParam, lParam);
    }
};

HICON CaptionBarTestIcon(int size, BOOL monochrome) {
    // Mask rows are whole words, as for any monochrome bitmap.
    const size_t maskBytes = (size_t)((size + 15) / 16) * 2 * size;
    // A zero AND bit makes the icon's own pixel replace what lies under it. Each mask row is
    // rounded up to 16 bits: size 16 gives 1 word a row, 32 bytes in all; size 48 gives 3 words a
    // row, 288 bytes.
    std::vector<BYTE> andBits(maskBytes, 0x00);
    if (monochrome) {
        std::vector<BYTE> xorBits(maskBytes, 0xFF);
        return ::CreateIcon(NULL, size, size, 1, 1, andBits.data(), xorBits.data());
    }
    // Four bytes a pixel, each 0x80, so the colour is the mid grey that the paint test counts. The
    // caller destroys the icon in either case.
    std::vector<BYTE> xorBits(size * size * 4, 0x80);
    return ::CreateIcon(NULL, size, size, 1, 32, andBits.data(), xorBits.data());
}

class CaptionBarTest : public ::testing::Test {
protected:
    void Make(int width = 600, BOOL messageBar = FALSE) {
        ASSERT_TRUE(owner.Make(width + 40));
        // On the heap rather than a member, so that a handler can delete the bar in the middle of
        // a test.
        bar = new CRuzaCaptionBar;
        ASSERT_TRUE(bar->Create(WS_CHILD | WS_VISIBLE | CBRS_TOP, &owner, kCaptionBarTestId, -1, messageBar));
        Width(width);
    }
    void Width(int width) {
        // The height depends on a layout and the layout on the width, so the window is sized
        // twice: first to the new width with the old height (30 while none is known), then to the
        // height that CalcFixedLayout worked out.
        bar->SetWindowPos(NULL, 0, 0, width, bar->GetBarHeight() > 0 ? bar->GetBarHeight() : 30,
                          SWP_NOZORDER | SWP_NOACTIVATE);
        bar->CalcFixedLayout(TRUE, TRUE);
        bar->SetWindowPos(NULL, 0, 0, width, bar->GetBarHeight(), SWP_NOZORDER | SWP_NOACTIVATE);
        // Painted at once, so that tests read rectangles that belong to the new width.
        Paint();
    }
    void Paint() {
        // RDW_UPDATENOW has the paint done before the call returns, without a message loop.
        bar->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
    }
    void TearDown() override {
        // The bar goes before its owner. The pointer is null when a hook has already deleted the
        // bar, and the destroy test also calls this between its rounds, so it has to leave the
        // fixture ready for another Make.
        if (bar != nullptr && ::IsWindow(barHwnd())) bar->DestroyWindow();
        delete bar;
        bar = nullptr;
        if (owner.GetSafeHwnd() != nullptr) owner.DestroyWindow();
        if (icon != NULL) ::DestroyIcon(icon);
    }
    HWND barHwnd() const { return bar != nullptr ? bar->GetSafeHwnd() : NULL; }
    void Send(UINT message, CPoint pt, WPARAM keys = 0) {
        // The point is in client coordinates, x in the low word and y in the high one, as mouse
        // messages carry it.
        bar->SendMessage(message, keys, MAKELPARAM(pt.x, pt.y));
    }
    void Move(CPoint pt, WPARAM keys = 0) { Send(WM_MOUSEMOVE, pt, keys); }
    void Press(CPoint pt) {
        // The move comes first, as with a real mouse, so the bar knows what is under the pointer
        // when the button goes down.
        Move(pt);
        Send(WM_LBUTTONDOWN, pt, MK_LBUTTON);
    }
    void Release(CPoint pt) {
        // The move carries MK_LBUTTON because the button is still held; this also lets a test
        // press at one point and release at another.
        Move(pt, MK_LBUTTON);
        Send(WM_LBUTTONUP, pt);
    }
    CRect Client() const {
        CRect rect;
        bar->GetClientRect(rect);
        return rect;
    }

    CCaptionBarTestOwner owner;
    CRuzaCaptionBar* bar = nullptr;
    HICON icon = NULL;
};

// ---------------------------------------------------------------- markup

TEST(CaptionBarMarkup, PartsAndKindsFromTheTextSetter) {
    struct Case {
        const wchar_t* markup;
        const wchar_t* text;     // the wording without markup
        const char* parts;       // one letter a part: p plain, a link, b bold
    };
    const Case cases[] = {
        {L"", L"", ""},
        {L"plain", L"plain", "p"},
        {L"see <a>this</a> now", L"see this now", "pap"},
        {L"<b>Bold</b><a>link</a>", L"Boldlink", "ba"},
        {L"a << b", L"a < b", "p"},
        // truncated: an open tag runs to the end; half a tag is text
        {L"x <a>open", L"x open", "pa"},
        {L"x <b", L"x <b", "p"},
        {L"<", L"<", "p"},
        {L"<a", L"<a", "p"},
        {L"<a></a>", L"", ""},
        // nested or stray tags are text
        {L"<b>x<a>y</a></b>", L"x<a>y</a>", "b"},
        {L"</b>z", L"</b>z", "p"},
        {L"<i>z</i>", L"<i>z</i>", "p"},
        // dense
        {L"<a>1</a><a>2</a><a>3</a>", L"123", "aaa"},
    };
    for (const Case& c : cases) {
        CRuzaCaptionBar bar;
        // SetText works on a bar without a window, so no owner is needed for the parsing checks.
        ASSERT_TRUE(bar.SetText(c.markup));
        EXPECT_EQ(CString(c.text), bar.GetText()) << c.markup;
        CStringA kinds;
        // The kind indexes the letters: 0 is plain, 1 a link, 2 bold. Bold text followed by a link
        // has kinds 2 and 1 and so reads "ba".
        for (int i = 0; i < bar.GetTextPartCount(); ++i)
            kinds += "pab"[bar.GetTextPartKind(i)];
        EXPECT_EQ(CStringA(c.parts), kinds) << c.markup;
    }
}

TEST(CaptionBarMarkup, HugeAndDenseMarkupKeepsEveryCharacter) {
    CString markup;
    CString expected;
    for (int i = 0; i < 5000; ++i) {
        // An odd round ends in a doubled bracket and the next one starts with a tag, so three
        // brackets meet. The first two must be read as the escaped one and the third as the start
        // of the link.
        markup += (i % 2) == 0 ? L"<a>x</a>" : L"<b>y</b><<";
        expected += (i % 2) == 0 ? L"x" : L"y<";
    }
    CRuzaCaptionBar bar;
    ASSERT_TRUE(bar.SetText(markup));
    EXPECT_EQ(expected, bar.GetText());
    // The 2500 even rounds give one link each, the 2500 odd ones a bold part and a plain bracket:
    // 2500 + 2 * 2500 = 7500.
    EXPECT_EQ(7500, bar.GetTextPartCount());
}

TEST(CaptionBarSetters, AlignmentsOutsideOneToThreeAreRefused) {
    CRuzaCaptionBar bar;
    ASSERT_TRUE(bar.SetText(L"kept"));
    ASSERT_TRUE(bar.SetButton(L"Go", 5));
    // Values just below and just above the valid range, and a negative one. A refused call must
    // change nothing, which the checks after the loop confirm: the command is still 5, not 7.
    for (int bad : {0, 4, -1}) {
        EXPECT_FALSE(bar.SetText(L"other", (CRuzaCaptionBar::BarElementAlignment)bad));
        EXPECT_FALSE(bar.SetButton(L"other", 7, (CRuzaCaptionBar::BarElementAlignment)bad));
        EXPECT_FALSE(bar.SetIcon(NULL, (CRuzaCaptionBar::BarElementAlignment)bad));
    }
    EXPECT_EQ(CString(L"kept"), bar.GetText());
    EXPECT_EQ(CString(L"Go"), bar.GetButtonText());
    EXPECT_EQ(5u, bar.GetButtonCommand());
}

TEST(CaptionBarImage, IconSizeFromColourOrFromHalfTheMonochromeMask) {
    CRuzaCaptionBar bar;
    for (BOOL mono : {FALSE, TRUE}) {
        HICON icon = CaptionBarTestIcon(16, mono);
        ASSERT_NE(nullptr, icon);
        bar.SetIcon(icon);
        // A monochrome icon has no colour bitmap; its mask holds the AND rows above the XOR rows.
        // A 16 x 16 icon thus has a mask 32 high, and taking that height whole would give 16 x 32.
        EXPECT_EQ(CSize(16, 16), bar.GetImageSize()) << (mono ? "monochrome" : "colour");
        // The bar lets go of the handle before the icon is destroyed.
        bar.RemoveIcon();
        ::DestroyIcon(icon);
    }
    EXPECT_EQ(CSize(0, 0), bar.GetImageSize());
}

// ---------------------------------------------------------------- layout

TEST_F(CaptionBarTest, HeightFollowsTheFontTheImageAndTheLook) {
    Make();
    bar->SetText(L"Message");
    TEXTMETRIC tm = {};
    {
        CClientDC dc(bar);
        // Measures the font the expected height is based on. The old font goes back before the DC
        // is released.
        CFont* old = dc.SelectObject(&GetGlobalData().fontRegular);
        dc.GetTextMetrics(&tm);
        dc.SelectObject(old);
    }
    bar->CalcFixedLayout(TRUE, TRUE);
    const int plain = bar->GetBarHeight();
    // Text height plus 2, a margin above and below, and 4 for the border. With a text height of 16
    // and a margin of 3 that would be 16 + 2 + 6 + 4 = 28.
    EXPECT_EQ(tm.tmHeight + 2 + 2 * bar->GetMargin() + 4, plain);
    bar->SetFixedHeight(50);
    bar->CalcFixedLayout(TRUE, TRUE);
    EXPECT_EQ(50, bar->GetBarHeight());
    // Taken from the look in force, so the expected values follow it instead of a fixed number.
    const int vmMargin = CRuzaVisualManager::GetInstance()->GetCaptionBarMargin();
    bar->SetMessageBarMode(TRUE);
    bar->CalcFixedLayout(TRUE, TRUE);
    EXPECT_EQ(50 + 2 * vmMargin, bar->GetBarHeight()) << "the message bar grows even with a fixed height";
    // A height of -1 gives up the fixed height, and the bar is measured from its contents again.
    bar->SetFixedHeight(-1);
    bar->CalcFixedLayout(TRUE, TRUE);
    EXPECT_EQ(tm.tmHeight + 2 + 2 * bar->GetMargin() + 2 * vmMargin, bar->GetBarHeight()) << "no border";
    icon = CaptionBarTestIcon(48, FALSE);
    bar->SetMessageBarMode(FALSE);
    bar->SetIcon(icon);
    bar->CalcFixedLayout(TRUE, TRUE);
    // The icon is taller than the text, so its 48 takes the place of the text height and the 2
    // that goes with it. The 4 is back because the message bar mode is off again.
    EXPECT_EQ(48 + 2 * bar->GetMargin() + 4, bar->GetBarHeight());
}

TEST_F(CaptionBarTest, ElementsTakeTheirPlacesByAlignment) {
    using A = CRuzaCaptionBar::BarElementAlignment;
    struct Case {
        A image, button, text;
    };
    const A L = CRuzaCaptionBar::ALIGN_LEFT, R = CRuzaCaptionBar::ALIGN_RIGHT, C = CRuzaCaptionBar::ALIGN_CENTER;
    // Each triple is image, button, text. The cases cover all three elements on one side, each
    // side shared with the other, and one, two or three elements in the middle.
    const Case cases[] = {{L, L, L}, {R, R, R}, {L, R, L}, {R, L, R}, {C, C, C}, {L, C, R},
                          {R, C, L}, {C, L, R}, {C, L, L}, {C, R, L}, {C, C, L}};
    Make(700);
    icon = CaptionBarTestIcon(16, FALSE);
    for (const Case& c : cases) {
        bar->SetIcon(icon, c.image);
        bar->SetButton(L"Button", kCaptionBarTestCommand, c.button);
        bar->SetText(L"Some message", c.text);
        Width(700);
        const CRect client = Client();
        const int m = bar->GetMargin(), h = bar->GetHorizontalMargin();
        const CRect img = bar->GetImageRect(), btn = bar->GetButtonRect(), txt = bar->GetTextRect();
        SCOPED_TRACE(testing::Message() << "image " << c.image << " button " << c.button << " text " << c.text);
        ASSERT_FALSE(img.IsRectEmpty());
        ASSERT_FALSE(btn.IsRectEmpty());
        ASSERT_FALSE(txt.IsRectEmpty());
        // Left-aligned elements run from the left in the order image,
        // button, text; right-aligned ones from the right likewise.
        int left = client.left + m, right = client.right - m;
        // The two running edges start a margin inside the bar and move past each element by the
        // horizontal margin. In the case L, R, L the image takes the left edge, the button the
        // right one, and the text starts at the image's right plus that margin.
        if (c.image == L) {
            EXPECT_EQ(left, img.left);
            left = img.right + h;
        }
        if (c.image == R) {
            EXPECT_EQ(right, img.right);
            right = img.left - h;
        }
        if (c.button == L) {
            EXPECT_EQ(left, btn.left);
            left = btn.right + h;
        }
        if (c.button == R) {
            EXPECT_EQ(right, btn.right);
            right = btn.left - h;
        }
        // The text comes last in the order, so neither edge has to move on after it.
        if (c.text == L) {
            EXPECT_EQ(left, txt.left);
        }
        if (c.text == R) {
            EXPECT_EQ(right, txt.right);
        }
        // Centred ones sit side by side around the middle.
        std::vector<CRect> centred;
        // Pushed in the order image, button, text, which is the order expected from left to right;
        // the gap check below relies on it.
        if (c.image == C) centred.push_back(img);
        if (c.button == C) centred.push_back(btn);
        if (c.text == C) centred.push_back(txt);
        if (!centred.empty()) {
            const int total = centred.back().right - centred.front().left;
            for (size_t i = 1; i < centred.size(); ++i)
                EXPECT_EQ(centred[i - 1].right + h, centred[i].left);
            // The group as a whole is centred, not each element. Two horizontal margins of slack
            // are allowed around the exact middle.
            EXPECT_NEAR(client.CenterPoint().x, centred.front().left + total / 2, h * 2);
        }
        // Nothing overlaps and the text is whole.
        EXPECT_FALSE(CRect().IntersectRect(img, btn));
        EXPECT_FALSE(CRect().IntersectRect(btn, bar->GetTextDrawRect()));
        EXPECT_FALSE(CRect().IntersectRect(img, bar->GetTextDrawRect()));
        EXPECT_FALSE(bar->IsTextTruncated());
        // Made without the message bar mode, so there is no close button.
        EXPECT_TRUE(bar->GetCloseButtonRect().IsRectEmpty());
    }
}

TEST_F(CaptionBarTest, MessageBarPutsALeftButtonAfterTheTextAndAClose) {
    Make(600, TRUE);
    bar->SetText(L"Your file was opened read-only.");
    bar->SetButton(L"Enable editing", kCaptionBarTestCommand, CRuzaCaptionBar::ALIGN_LEFT, FALSE);
    Width(600);
    const CRect client = Client();
    const CRect close = bar->GetCloseButtonRect();
    ASSERT_FALSE(close.IsRectEmpty());
    // The close button keeps a fixed place in the top right corner, whatever the other elements
    // do.
    EXPECT_EQ(client.right - 1, close.right);
    EXPECT_EQ(client.top + 4, close.top);
    // In a plain bar a left-aligned button comes before the text; here it follows the text at a
    // distance of two margins.
    EXPECT_EQ(bar->GetTextRect().right + 2 * bar->GetMargin(), bar->GetButtonRect().left)
        << "right after the text";
    // A long text pulls the button back inside the bar.
    bar->SetText(L"A message so long that the button placed after it would leave the bar on the right side, "
                 L"as it goes on and on well past the width of the whole bar");
    Width(600);
    // The button has to stay left of the close button. With a client width of 600, a close button
    // 16 wide and a margin of 3, its right edge may reach 600 - 4 - 16 - 3 = 577.
    EXPECT_LE(bar->GetButtonRect().right, client.right - 4 - close.Width() - bar->GetMargin());
    EXPECT_FALSE(bar->GetButtonRect().IsRectEmpty());
    EXPECT_TRUE(bar->IsTextTruncated());
    // It is the text that gives way: it is cut where the button begins.
    EXPECT_LE(bar->GetTextDrawRect().right, bar->GetButtonRect().left);
}

TEST_F(CaptionBarTest, NarrowingDropsTheImageThenTheButton) {
    Make(600);
    icon = CaptionBarTestIcon(32, FALSE);
    bar->SetIcon(icon, CRuzaCaptionBar::ALIGN_RIGHT);
    bar->SetButton(L"A rather wide button", kCaptionBarTestCommand, CRuzaCaptionBar::ALIGN_LEFT);
    bar->SetText(L"Text");
    int imageGoneAt = -1, buttonGoneAt = -1;
    for (int width = 600; width >= 10; width -= 2) {
        Width(width);
        // Only the first width at which the rectangle is empty is kept; -1 means it has not gone
        // yet.
        if (imageGoneAt < 0 && bar->GetImageRect().IsRectEmpty()) imageGoneAt = width;
        if (buttonGoneAt < 0 && bar->GetButtonRect().IsRectEmpty()) buttonGoneAt = width;
        // Whatever is left stays inside the bar.
        const CRect client = Client();
        for (const CRect& r : {bar->GetImageRect(), bar->GetButtonRect(), bar->GetTextDrawRect()})
            if (!r.IsRectEmpty()) {
                EXPECT_GE(r.left, client.left) << width;
                EXPECT_LE(r.right, client.right) << width;
            }
    }
    ASSERT_GT(buttonGoneAt, 0) << "the button went";
    ASSERT_GT(imageGoneAt, 0) << "the image went";
    // The button goes once button, image and margins exceed the width.
    const int buttonWidth = [&] {
        // The loop has left the bar 10 wide with no button, so it is widened again to measure one.
        // This also relies on a dropped button coming back once there is room.
        Width(600);
        return bar->GetButtonRect().Width();
    }();
    // Widths go down in steps of 2, so the limit is met only to within a step. With a button of
    // 120 and a margin of 3 the limit is 120 + 32 + 6 = 158, and the button may go at 158 or 156.
    EXPECT_LT(buttonGoneAt, buttonWidth + 32 + 2 * bar->GetMargin() + 2);
    EXPECT_GE(buttonGoneAt, buttonWidth + 32 + 2 * bar->GetMargin() - 2);
}

// ---------------------------------------------------------------- mouse

TEST_F(CaptionBarTest, AHyperlinkIsReportedOnlyForPressAndReleaseOnIt) {
    Make(600);
    bar->SetText(L"Go to <a>first</a> or <a>second</a>.");
    // The text changed after the last layout and paint, so the bar is painted again before its
    // link rectangles are read.
    Paint();
    ASSERT_EQ(2, bar->GetLinkRects().GetSize());
    const CPoint first = bar->GetLinkRects()[0].CenterPoint();
    const CPoint second = bar->GetLinkRects()[1].CenterPoint();
    Move(first);
    EXPECT_EQ(0, bar->GetHotLink());
    Press(second);
    Release(second);
    Press(first);
    Release(first);
    // The owner gets the index of the link, counted from 0. The second link was clicked first,
    // hence 1 before 0.
    EXPECT_EQ((std::vector<WPARAM>{1, 0}), owner.links);
    // Pressed on one, released on the other; pressed on plain text.
    Press(first);
    Release(second);
    // Two pixels into the text lies on the opening words, which are plain.
    Press(CPoint(bar->GetTextDrawRect().left + 2, first.y));
    Release(first);
    // Still the two clicks from before: neither mixed pair was reported, and the pressed link was
    // cleared all the same.
    EXPECT_EQ(2u, owner.links.size());
    EXPECT_EQ(-1, bar->GetPressedLink());
    // Over a link the cursor is the hand; over plain text it is not.
    auto cursorAt = [&](CPoint at) {
        // WM_SETCURSOR carries no position, so the real pointer has to be moved to the point. The
        // arrow is set first so that a hand left from an earlier call cannot pass for a new one.
        CPoint screen = at;
        bar->ClientToScreen(&screen);
        ::SetCursorPos(screen.x, screen.y);
        ::SetCursor(::LoadCursor(NULL, IDC_ARROW));
        bar->SendMessage(WM_SETCURSOR, (WPARAM)bar->GetSafeHwnd(), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        return ::GetCursor();
    };
    EXPECT_EQ(GetGlobalData().GetHandCursor(), cursorAt(second));
    EXPECT_NE(GetGlobalData().GetHandCursor(), cursorAt(CPoint(bar->GetTextDrawRect().left + 2, first.y)));
    // The hot link leaves with the mouse.
    Move(second);
    // Sent by hand, since no real pointer leaves the window here.
    bar->SendMessage(WM_MOUSELEAVE);
    EXPECT_EQ(-1, bar->GetHotLink());
}

TEST_F(CaptionBarTest, TheButtonSendsItsCommandOnPressOrOnRelease) {
    struct Case {
        BOOL dropDown;
        UINT command;
        size_t afterPress;
        size_t afterRelease;
    };
    // A drop-down sends on the press and nothing more on the release; a push button sends on the
    // release alone. With command 0 nothing is sent in either style.
    const Case cases[] = {{TRUE, kCaptionBarTestCommand, 1, 1},
                          {FALSE, kCaptionBarTestCommand, 0, 1},
                          {FALSE, 0, 0, 0},
                          {TRUE, 0, 0, 0}};
    Make(600);
    bar->SetText(L"Message");
    for (const Case& c : cases) {
        owner.commands.clear();
        bar->SetButton(L"Options", c.command, CRuzaCaptionBar::ALIGN_RIGHT, c.dropDown);
        Width(600);
        const CPoint at = bar->GetButtonRect().CenterPoint();
        Press(at);
        EXPECT_EQ(c.afterPress, owner.commands.size()) << c.dropDown << " " << c.command;
        // A button without a command does not even go down, while a drop-down stays down after its
        // command until the release.
        EXPECT_EQ(c.command != 0, bar->IsButtonPressed());
        Release(at);
        EXPECT_EQ(c.afterRelease, owner.commands.size()) << c.dropDown << " " << c.command;
        EXPECT_FALSE(bar->IsButtonPressed());
        // Clears the hover state, so the next case starts fresh.
        bar->SendMessage(WM_MOUSELEAVE);
    }
    // A disabled button takes no clicks.
    owner.commands.clear();
    // The drop-down style is the stricter choice, as it would send on the press already.
    bar->SetButton(L"Options", kCaptionBarTestCommand, CRuzaCaptionBar::ALIGN_RIGHT, TRUE);
    bar->EnableButton(FALSE);
    Width(600);
    Press(bar->GetButtonRect().CenterPoint());
    Release(bar->GetButtonRect().CenterPoint());
    EXPECT_TRUE(owner.commands.empty());
}

TEST_F(CaptionBarTest, TheCloseButtonHidesTheBar) {
    Make(600, TRUE);
    bar->SetText(L"Message");
    Width(600);
    // Taken while the bar is still shown, and used for the release as well.
    const CPoint at = bar->GetCloseButtonRect().CenterPoint();
    Move(at);
    EXPECT_TRUE(bar->IsCloseButtonHighlighted());
    Press(at);
    EXPECT_TRUE(bar->IsCloseButtonPressed());
    // The press alone must not hide the bar; that waits for the release.
    EXPECT_TRUE(bar->IsWindowVisible());
    Release(at);
    EXPECT_FALSE(bar->IsCloseButtonPressed());
    EXPECT_FALSE(bar->IsWindowVisible());
}

TEST_F(CaptionBarTest, TheTextHasATooltipOnlyWhenTruncated) {
    Make(600);
    ASSERT_NE(nullptr, bar->GetToolTip());
    auto textToolRect = [&] {
        CToolInfo info;
        // Tool 2 is the one for the text. It stays registered when the text fits, but with an
        // empty rectangle, so it never shows.
        EXPECT_TRUE(bar->GetToolTip()->GetToolInfo(info, bar, 2));
        return CRect(info.rect);
    };
    bar->SetText(L"Short");
    Width(600);
    EXPECT_FALSE(bar->IsTextTruncated());
    EXPECT_TRUE(textToolRect().IsRectEmpty());
    bar->SetText(L"A much longer message\bthat cannot fit in a narrow bar at all");
    Width(120);
    EXPECT_TRUE(bar->IsTextTruncated());
    EXPECT_EQ(bar->GetTextDrawRect(), textToolRect());
    // The tooltip's text is the wording without the 0x08 characters.
    NMTTDISPINFOW info = {};
    // Builds the request the tooltip control would send, so the answer can be checked without
    // hovering. The bar answers through lpszText.
    info.hdr.hwndFrom = bar->GetToolTip()->GetSafeHwnd();
    info.hdr.idFrom = 2;
    info.hdr.code = TTN_NEEDTEXTW;
    bar->SendMessage(WM_NOTIFY, 0, (LPARAM)&info);
    ASSERT_NE(nullptr, info.lpszText);
    EXPECT_EQ(CString(L"A much longer messagethat cannot fit in a narrow bar at all"), CString(info.lpszText));
}

// An owner that destroys the bar inside its handler: the bar touches
// nothing of itself afterwards (the sanitizer build checks).
TEST_F(CaptionBarTest, AnOwnerMayDestroyTheBarInItsHandlers) {
    // Round 0 destroys the bar on the press of a drop-down, round 1 on the release of a push
    // button, round 2 on the release over a link.
    for (int which = 0; which < 3; ++which) {
        Make(600);
        bar->SetText(L"Open <a>the log</a>");
        bar->SetButton(L"Retry", kCaptionBarTestCommand, CRuzaCaptionBar::ALIGN_RIGHT, which == 0);
        Width(600);
        // The object is deleted while its own mouse handler is still running. Setting the pointer
        // to null lets the test and TearDown see that it is gone.
        owner.hook = [this] {
            bar->DestroyWindow();
            delete bar;
            bar = nullptr;
        };
        const CPoint at = which == 2 ? bar->GetLinkRects()[0].CenterPoint() : bar->GetButtonRect().CenterPoint();
        Press(at);
        // In round 0 the press has already deleted the bar, so there is nothing left to release
        // on.
        if (bar != nullptr) Release(at);
        EXPECT_EQ(nullptr, bar) << which;
        owner.hook = nullptr;
        // Destroys the owner's window so that Make can create it again in the next round.
        TearDown();
    }
}

// ---------------------------------------------------------------- painting

class CaptionBarPaintTest : public CaptionBarTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        vmtest::SysColorTags::Apply();
        // Parameter 0 sets no manager and so tests the look in force by default.
        if (GetParam() == 1) CRuzaVisualManager::SetDefaultManager(RUNTIME_CLASS(CRuzaVisualManagerXP));
        if (GetParam() == 2) CRuzaVisualManager::SetDefaultManager(RUNTIME_CLASS(CRuzaVisualManager2003));
    }
    void TearDown() override {
        // The windows go while their look is still set; then the look and the system colours are
        // put back in the reverse order of SetUp.
        CaptionBarTest::TearDown();
        CRuzaVisualManager::SetDefaultManager(NULL);
        vmtest::SysColorTags::Restore();
    }
};

TEST_P(CaptionBarPaintTest, PaintsItsPartsAndGivesTheDCBack) {
    Make(400, TRUE);
    bar->SetText(L"Plain <b>bold</b> and <a>link</a>");
    bar->SetButton(L"Act", kCaptionBarTestCommand, CRuzaCaptionBar::ALIGN_RIGHT, TRUE);
    icon = CaptionBarTestIcon(16, FALSE);
    bar->SetIcon(icon);
    bar->SetBackgroundColor(RGB(10, 200, 30));
    bar->SetTextColor(RGB(200, 0, 200));
    Width(400);
    const CRect client = Client();
    vmtest::DCStateCheck check;
    // Run returns a description of what the painting left changed in the DC; an empty one means it
    // came back as it was given.
    const std::string diff = check.Run([&](CDC* dc) { bar->DoPaint(dc); });
    EXPECT_TRUE(diff.empty()) << diff;

    vmtest::ProbeCanvas canvas(client.Width(), client.Height());
    bar->DoPaint(canvas.DC());
    // The message area has the bar's own colour, between the image and
    // the text.
    const CRect image = bar->GetImageRect();
    const CRect text = bar->GetTextDrawRect();
    // One pixel halfway across the gap at mid height. If the image ended at 24 and the text began
    // at 30, it would be the one at x = 27.
    EXPECT_EQ(RGB(10, 200, 30), canvas.At((image.right + text.left) / 2, client.CenterPoint().y));
    EXPECT_GT(canvas.Count(text, RGB(200, 0, 200)), 0) << "text in the bar's text colour";
    EXPECT_GT(canvas.Count(image, RGB(0x80, 0x80, 0x80)), 0) << "the icon";
    EXPECT_FALSE(bar->GetLinkRects().IsEmpty());
    // The drop-down arrow is drawn in the strip at the button's right.
    const CRect button = bar->GetButtonRect();
    const CRect arrowStrip(button.right - bar->GetHorizontalMargin() - 10, button.top, button.right, button.bottom);
    // The arrow's colour depends on the look, so pixels of four possible colours are added up and
    // one hit in any of them is enough.
    EXPECT_GT(canvas.Count(arrowStrip, RGB(200, 0, 200)) + canvas.Count(arrowStrip, GetGlobalData().colorWindowText) +
                  canvas.Count(arrowStrip, ::GetSysColor(COLOR_BTNTEXT)) + canvas.Count(arrowStrip, ::GetSysColor(COLOR_INFOTEXT)),
              0);
}

INSTANTIATE_TEST_SUITE_P(Looks, CaptionBarPaintTest, ::testing::Values(0, 1, 2));

// Lightness of a colour from 0 to 1, as the glyph states judge it.
double CaptionBarTestLightness(COLORREF clr) {
    // The mean of the strongest and the weakest channel, scaled to 1: for RGB(255, 242, 157) it is
    // (255 + 157) / 510, about 0.81.
    const int high = std::max({GetRValue(clr), GetGValue(clr), GetBValue(clr)});
    const int low = std::min({GetRValue(clr), GetGValue(clr), GetBValue(clr)});
    return (high + low) / 510.0;
}

// The message bar's close glyph stands out from the button's fill in every
// look, idle and hot, on the platform's own colours.
TEST_F(CaptionBarTest, TheCloseGlyphContrastsWithItsButtonInEveryLook) {
    struct Look {
        const char* name;
        CRuntimeClass* look;
        COLORREF background;  // the bar's own colour, or -1
    };
    const Look looks[] = {{"base", NULL, (COLORREF)-1},
                          {"XP", RUNTIME_CLASS(CRuzaVisualManagerXP), (COLORREF)-1},
                          {"2003", RUNTIME_CLASS(CRuzaVisualManager2003), (COLORREF)-1},
                          {"2007", RUNTIME_CLASS(CRuzaVisualManager2007), (COLORREF)-1},
                          {"2010", RUNTIME_CLASS(CRuzaVisualManager2010), (COLORREF)-1},
                          {"2010 on yellow", RUNTIME_CLASS(CRuzaVisualManager2010), RGB(255, 242, 157)}};
    Make(400, TRUE);
    bar->SetText(L"Read-only");
    for (const Look& l : looks) {
        // The look changes under a bar that already exists, so Width lays it out and paints it
        // again before the close button's rectangle is read.
        CRuzaVisualManager::SetDefaultManager(l.look);
        bar->SetBackgroundColor(l.background);
        for (BOOL hot : {FALSE, TRUE}) {
            Width(400);
            const CRect close = bar->GetCloseButtonRect();
            ASSERT_FALSE(close.IsRectEmpty()) << l.name;
            // The idle case moves to the far corner, which also ends the hover left by the hot
            // case of the look before.
            Move(hot ? close.CenterPoint() : CPoint(1, 1));
            const CRect client = Client();
            vmtest::ProbeCanvas canvas(client.Width(), client.Height());
            bar->DoPaint(canvas.DC());
            // The fill just inside the frame, against the ink farthest from it.
            const double fill = CaptionBarTestLightness(canvas.At(close.left + 2, close.top + 2));
            double contrast = 0;
            // Three pixels are left out on each side, so the frame cannot count as the glyph.
            for (int y = close.top + 3; y < close.bottom - 3; ++y)
                for (int x = close.left + 3; x < close.right - 3; ++x)
                    contrast = std::max(contrast, std::abs(CaptionBarTestLightness(canvas.At(x, y)) - fill));
            // On a fill of lightness 0.8 some pixel has to be darker than 0.4; on one of 0.5 it
            // has to be below 0.1 or above 0.9.
            EXPECT_GT(contrast, 0.4) << l.name << (hot ? " hot" : " idle");
        }
    }
    // The plain fixture does not reset the look, so the test does it for those that follow.
    CRuzaVisualManager::SetDefaultManager(NULL);
}


// The caption bar's text reads at 3:1 or more on the band the look fills,
// on the platform's own colours, in the looks that fill it with the bar
// shadow.
TEST_F(CaptionBarTest, TheCaptionBandsTextReadsOnItsFill) {
    const everylook::Look looks[] = {everylook::kLooks[0], everylook::kLooks[1]};
    Make(400, FALSE);
    bar->SetText(L"Repair finished");
    for (const everylook::Look& l : looks) {
        CRuzaVisualManager::SetDefaultManager(l.look);
        Width(400);
        const CRect client = Client();
        const CRect text = bar->GetTextDrawRect();
        vmtest::ProbeCanvas canvas(client.Width(), client.Height());
        bar->DoPaint(canvas.DC());
        // The text is short for a bar of 400, so four pixels past its end there is only the band
        // itself.
        const COLORREF fill = canvas.At(text.right + 4, client.CenterPoint().y);
        EXPECT_GE(vmtest::StrongestContrast(canvas, text, fill), 3.0) << l.name;
    }
    CRuzaVisualManager::SetDefaultManager(NULL);
}

}  // namespace
