// The outlook bar pane through messages: the button stack and its scroll
// buttons, held scroll buttons on the test clock, the wheel, pixel and pan
// scrolling bounded at both ends, the scroll-back after a resize, the
// backgrounds, which buttons it takes, the button's size and label.
#include "OutlookTestSupport.h"
#include "tests/ui/EveryLook.h"
#include "VisualManagerHarness.h"

#include "afx/oledataobject.h"
#include "ui/foundation/RuzaMenuGlyphImages.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaDrawManager.h"
#include "ui/panes/RuzaOutlookButton.h"
#include "ui/toolbars/RuzaToolbarButton.h"
#include "user/timers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using namespace outlooktest;

namespace {

constexpr UINT kOutlookPaneTestId = 0x7001;

class OutlookPaneTest : public ::testing::Test {
protected:
    void Make(int buttons, CSize size = CSize(120, 200)) {
        ASSERT_TRUE(frame.Make(400, 500));
        ASSERT_TRUE(pane.Create(&frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, kOutlookPaneTestId, 0));
        FillOutlookTestPane(pane, buttons);
        Size(size);
    }
    void Size(CSize size) {
        pane.SetWindowPos(NULL, 10, 10, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    void TearDown() override {
        TavSetManualClock(FALSE);
        if (pane.GetSafeHwnd() != nullptr) pane.DestroyWindow();
        if (frame.GetSafeHwnd() != nullptr) frame.DestroyWindow();
    }
    CRect Client() {
        CRect rect;
        pane.GetClientRect(rect);
        return rect;
    }
    CRect ChildRect(CWnd& child) {
        CRect rect;
        child.GetWindowRect(rect);
        pane.ScreenToClient(rect);
        return rect;
    }
    CRect LastButtonRect() { return pane.GetButton(pane.GetCount() - 1)->GetRect(); }
    // A message as the frame's pump would hand it to the pane first.
    void Translate(UINT message, CPoint at, WPARAM keys) {
        CPoint screen = at;
        pane.ClientToScreen(&screen);
        ::SetCursorPos(screen.x, screen.y);
        CWnd* target = pane.ChildWindowFromPoint(at);
        MSG msg = {};
        msg.hwnd = target != nullptr ? target->GetSafeHwnd() : pane.GetSafeHwnd();
        msg.message = message;
        msg.wParam = keys;
        msg.lParam = MAKELPARAM(at.x, at.y);
        if (!pane.PreTranslateMessage(&msg)) pane.SendMessage(message, keys, msg.lParam);
    }

    COutlookTestFrame frame;
    CRuzaOutlookBarPane pane;
};

TEST_F(OutlookPaneTest, ButtonsStackCentredAndTheScrollButtonsFollowTheOffset) {
    Make(8);
    const CRect client = Client();
    int y = client.top;
    for (int i = 0; i < pane.GetCount(); ++i) {
        const CRect rect = pane.GetButton(i)->GetRect();
        EXPECT_EQ(y, rect.top) << i;
        EXPECT_EQ(client.left + (client.Width() - 1 - rect.Width()) / 2, rect.left) << i;
        EXPECT_GE(rect.Height(), 32 + 10) << "image and label";
        y = rect.bottom;
    }
    const CSize scroll = CRuzaMenuGlyphImages::GetSize() + CSize(6, 6);
    ASSERT_TRUE(pane.IsMoreButtonsBelow());
    EXPECT_FALSE(pane.GetUpButton().IsWindowVisible());
    ASSERT_TRUE(pane.GetDownButton().IsWindowVisible());
    EXPECT_EQ(CPoint(client.right - scroll.cx - 5, client.bottom - scroll.cy - 5),
              ChildRect(pane.GetDownButton()).TopLeft());
    const int firstHeight = pane.GetButton(0)->GetRect().Height();
    pane.ScrollDown();
    EXPECT_EQ(1, pane.GetFirstVisibleButton());
    EXPECT_EQ(firstHeight, pane.GetScrollOffset());
    ASSERT_TRUE(pane.GetUpButton().IsWindowVisible());
    EXPECT_EQ(CPoint(client.right - scroll.cx - 5, client.top + 5), ChildRect(pane.GetUpButton()).TopLeft());
    pane.ScrollUp();
    EXPECT_EQ(0, pane.GetScrollOffset());
    EXPECT_FALSE(pane.GetUpButton().IsWindowVisible());
}

TEST_F(OutlookPaneTest, AnEmptyPaneShowsNoScrollButtons) {
    Make(0);
    EXPECT_FALSE(pane.IsMoreButtonsBelow());
    EXPECT_FALSE(pane.GetUpButton().IsWindowVisible());
    EXPECT_FALSE(pane.GetDownButton().IsWindowVisible());
    CSize over(0, 0);
    EXPECT_TRUE(pane.ScrollBy(-50, over)) << "nothing below: all over-scroll";
    EXPECT_EQ(-50, over.cy);
    EXPECT_EQ(0, pane.GetScrollOffset());
}

TEST_F(OutlookPaneTest, HeldScrollButtonsStepAtOnceThenEveryTimerTick) {
    TavSetManualClock(TRUE, 5000000);
    Make(12);
    const CPoint down = ChildRect(pane.GetDownButton()).CenterPoint();
    Translate(WM_MOUSEMOVE, down, 0);
    Translate(WM_LBUTTONDOWN, down, MK_LBUTTON);
    EXPECT_EQ(1, pane.GetFirstVisibleButton()) << "one step at once";
    TavAdvanceClock(CRuzaOutlookBarPane::kScrollTimerDelay);
    PumpOutlookTest();
    EXPECT_EQ(2, pane.GetFirstVisibleButton()) << "one step a tick while held";
    TavAdvanceClock(CRuzaOutlookBarPane::kScrollTimerDelay);
    PumpOutlookTest();
    EXPECT_EQ(3, pane.GetFirstVisibleButton());
    Translate(WM_LBUTTONUP, down, 0);
    TavAdvanceClock(CRuzaOutlookBarPane::kScrollTimerDelay * 3);
    PumpOutlookTest();
    EXPECT_EQ(3, pane.GetFirstVisibleButton()) << "the release stops the timer";

    // Page mode steps by as many buttons as fit.
    pane.EnablePageScrollMode(TRUE);
    const CPoint up = ChildRect(pane.GetUpButton()).CenterPoint();
    Translate(WM_MOUSEMOVE, up, 0);
    Translate(WM_LBUTTONDOWN, up, MK_LBUTTON);
    Translate(WM_LBUTTONUP, up, 0);
    EXPECT_EQ(0, pane.GetFirstVisibleButton());
}

TEST_F(OutlookPaneTest, TheWheelAndThePanScrollByPixelsBoundedAtBothEnds) {
    Make(10);
    const CRect client = Client();
    // The wheel: one notch scrolls a row.
    pane.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, (WORD)(short)-WHEEL_DELTA), MAKELPARAM(20, 20));
    EXPECT_EQ(pane.GetRowHeight(), pane.GetScrollOffset());
    // One huge step down stops with the last button at the bottom, and
    // buttons stay in view; a step that moved tells no over-scroll.
    CSize over(0, 0);
    EXPECT_TRUE(pane.OnPanGesture(CPoint(0, 5000), CPoint(0, 0), over));
    EXPECT_EQ(client.bottom, LastButtonRect().bottom);
    EXPECT_EQ(0, over.cy);
    int shown = 0;
    for (int i = 0; i < pane.GetCount(); ++i)
        shown += CRect().IntersectRect(pane.GetButton(i)->GetRect(), client) ? 1 : 0;
    EXPECT_GT(shown, 0);
    EXPECT_GT(pane.GetFirstVisibleButton(), 0);
    // Nothing more below: the next step is all over-scroll.
    over = CSize(0, 0);
    const int offset = pane.GetScrollOffset();
    EXPECT_TRUE(pane.ScrollBy(-10, over));
    EXPECT_EQ(offset, pane.GetScrollOffset());
    // A huge step up stops at the top.
    over = CSize(0, 0);
    EXPECT_TRUE(pane.ScrollBy(100000, over));
    EXPECT_EQ(0, pane.GetScrollOffset());
    EXPECT_EQ(0, pane.GetFirstVisibleButton());
    EXPECT_EQ(0, over.cy);
    // At the top, the whole step is over-scroll.
    EXPECT_TRUE(pane.ScrollBy(30, over));
    EXPECT_EQ(30, over.cy);
    over = CSize(0, 0);
    EXPECT_FALSE(pane.ScrollBy(0, over)) << "nothing moved, nothing left";
}

TEST_F(OutlookPaneTest, EnlargingAScrolledPaneScrollsBackAndEnds) {
    Make(10);
    for (int i = 0; i < 5; ++i)
        pane.ScrollDown();
    ASSERT_GT(pane.GetScrollOffset(), 0);
    Size(CSize(120, 2000));
    EXPECT_EQ(0, pane.GetScrollOffset()) << "the gap closed from the top";
    // Buttons removed under a scrolled pane: the scroll-back finds no
    // button at the first visible place and must still end.
    Size(CSize(120, 200));
    for (int i = 0; i < 7; ++i)
        pane.ScrollDown();
    const int first = pane.GetFirstVisibleButton();
    ASSERT_GT(first, 0);
    while (pane.GetCount() > first) pane.RemoveButton(pane.GetCount() - 1);
    Size(CSize(120, 900));
    EXPECT_TRUE(::IsWindow(pane.GetSafeHwnd()));
}

TEST_F(OutlookPaneTest, BackgroundsColourImageAndTheLook) {
    vmtest::SysColorTags::Apply();
    Make(1);
    const CRect client = Client();
    const CPoint empty(client.left + 2, client.bottom - 3);
    auto paintedAt = [&](CPoint at) {
        vmtest::ProbeCanvas canvas(client.Width(), client.Height());
        pane.DoPaint(canvas.DC());
        return canvas.At(at.x, at.y);
    };
    EXPECT_NE(vmtest::kSentinel, paintedAt(empty)) << "the look fills the background";
    pane.SetBackgroundColor(RGB(1, 99, 201));
    EXPECT_EQ(RGB(1, 99, 201), paintedAt(empty));
    // A background image (a bitmap of the layer's resources) is tiled and
    // wins over the colour.
    const UINT bitmapId = 17000;
    pane.SetBackgroundBitmap(bitmapId);
    ASSERT_EQ(1, pane.m_imagesBack.GetCount());
    EXPECT_EQ(GetGlobalData().bitsPerPixel > 8, pane.IsAlphaHighlight());
    EXPECT_NE(RGB(1, 99, 201), paintedAt(empty));
    pane.SetBackgroundBitmap(bitmapId);
    EXPECT_EQ(1, pane.m_imagesBack.GetCount()) << "the same id does nothing";
    pane.SetBackgroundBitmap(0);
    EXPECT_EQ(0, pane.m_imagesBack.GetCount());
    EXPECT_FALSE(pane.IsAlphaHighlight());
    EXPECT_EQ(RGB(1, 99, 201), paintedAt(empty));
    // An id that does not load leaves no background.
    pane.SetBackgroundBitmap(9);
    EXPECT_EQ(0, pane.m_imagesBack.GetCount());
    vmtest::DCStateCheck check;
    const std::string diff = check.Run([&](CDC* dc) { pane.DoPaint(dc); });
    EXPECT_TRUE(diff.empty()) << diff;
    vmtest::SysColorTags::Restore();
}

TEST_F(OutlookPaneTest, OnlyOutlookButtonsAreTakenAndOwnImagesOnlyWhileEmpty) {
    Make(2);
    CRuzaToolBar plainBar;
    CRuzaOutlookButton outlook;
    EXPECT_TRUE(outlook.CanBeDropped(&pane));
    EXPECT_FALSE(outlook.CanBeDropped(&plainBar));
    // A plain toolbar button dropped on the pane is refused.
    for (BOOL plain : {TRUE, FALSE}) {
        std::unique_ptr<CRuzaToolbarButton> button(plain ? new CRuzaToolbarButton(55, -1, L"Plain")
                                                          : new CRuzaOutlookButton);
        COleDataSource data;
        ASSERT_TRUE(button->PrepareDrag(data));
        IDataObject* object = nullptr;
        ASSERT_EQ(S_OK, data.ExternalQueryInterface(&IID_IDataObject, (void**)&object));
        COleDataObject received;
        received.Attach(object, TRUE);
        std::unique_ptr<CRuzaToolbarButton> made(pane.CreateDroppedButton(&received));
        EXPECT_EQ(plain, made == nullptr) << (plain ? "plain" : "outlook");
    }
    const BOOL own = pane.IsOwnImageList();
    pane.SetOwnImageList(!own);
    EXPECT_EQ(own, pane.IsOwnImageList()) << "ignored while the pane has buttons";
    // Buttons know their pane.
    auto* first = DYNAMIC_DOWNCAST(CRuzaOutlookButton, pane.GetButton(0));
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(&pane, first->GetParentPane());
}

TEST_F(OutlookPaneTest, ALabelWiderThanThePaneIsCutWithAnEllipsis) {
    Make(0, CSize(90, 300));
    pane.AddButtonWithImage(-1, L"Short", 1);
    pane.AddButtonWithImage(-1, L"Averyveryverylongwordthatcannotwrap", 2);
    pane.AddButtonWithImage(-1, L"two words", 3);
    auto* fits = DYNAMIC_DOWNCAST(CRuzaOutlookButton, pane.GetButton(0));
    auto* wide = DYNAMIC_DOWNCAST(CRuzaOutlookButton, pane.GetButton(1));
    auto* wraps = DYNAMIC_DOWNCAST(CRuzaOutlookButton, pane.GetButton(2));
    ASSERT_TRUE(fits != nullptr && wide != nullptr && wraps != nullptr);
    EXPECT_TRUE(fits->IsLabelFitting());
    EXPECT_FALSE(wide->IsLabelFitting());
    EXPECT_TRUE(wraps->IsLabelFitting());
    EXPECT_LE(wide->GetRect().Width(), Client().Width() - 1);
}

// A stacked button is as wide as its wrapped label (no wider than the
// pane), at least its image and 4; its height adds 10 and the label's.
TEST(OutlookButtonSize, WidthIsTheWrappedLabelsOrTheImagesAndFour) {
    CClientDC dc(nullptr);
    CFont* old = dc.SelectObject(&GetGlobalData().fontRegular);
    const struct {
        const wchar_t* label;
        BOOL labels;
        int defaultWidth;
    } cases[] = {{L"Word", TRUE, 100}, {L"two words here", TRUE, 60}, {L"", TRUE, 100}, {L"Hidden", FALSE, 100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(CStringA(c.label).GetString());
        CRuzaOutlookButton button;
        button.m_strText = c.label;
        button.m_bText = c.labels;
        const CSize size = button.OnCalculateSize(&dc, CSize(c.defaultWidth, 32), FALSE);
        CRect calc(0, 0, c.defaultWidth - dc.GetTextExtent(L"   ").cx, 1);
        int labelHeight = 0;
        if (c.labels && c.label[0] != 0) {
            CString label = c.label;
            labelHeight = dc.DrawText(label, calc, DT_CALCRECT | DT_WORDBREAK);
        }
        EXPECT_EQ(std::max<int>(std::min<int>(c.defaultWidth, calc.Width()), 4), size.cx);
        EXPECT_EQ(32 + 10 + labelHeight, size.cy);
    }
    dc.SelectObject(old);
}

TEST_F(OutlookPaneTest, AddButtonWithIconSizesTheStripFromTheIcon) {
    Make(0);
    pane.SetOwnImageList(TRUE);
    // Mask rows are whole words, as for any monochrome bitmap.
    std::vector<BYTE> andBits(4 * 24, 0), xorBits(24 * 24 * 4, 0x40);
    HICON icon = ::CreateIcon(NULL, 24, 24, 1, 32, andBits.data(), xorBits.data());
    ASSERT_NE(nullptr, icon);
    for (BOOL alpha : {FALSE, TRUE})
        EXPECT_TRUE(pane.AddButtonWithIcon(icon, L"Icon", 7, -1, alpha));
    ::DestroyIcon(icon);
    EXPECT_EQ(CSize(24, 24), pane.GetImageSizeInUse());
    EXPECT_EQ(2, pane.GetImagesInUse().GetCount());
    EXPECT_EQ(0, pane.GetButton(0)->GetImage());
    EXPECT_EQ(1, pane.GetButton(1)->GetImage());
}

// A large button's icon, drawn into the pane's screen-format strip on the
// transparent colour, keeps its colours and its masked ring shows the
// pane's background, in every look.
TEST_F(OutlookPaneTest, IconButtonsKeepTheirColoursAndMaskInEveryLook) {
    constexpr COLORREF kOrange = RGB(200, 120, 40);
    constexpr int kSide = 32, kRing = 2;
    CClientDC screen(nullptr);
    CBitmap color, mask;
    color.CreateCompatibleBitmap(&screen, kSide, kSide);
    mask.CreateBitmap(kSide, kSide, 1, 1, nullptr);
    {
        CDC dc;
        dc.CreateCompatibleDC(&screen);
        CBitmap* old = dc.SelectObject(&color);
        dc.FillSolidRect(0, 0, kSide, kSide, RGB(0, 0, 0));
        dc.FillSolidRect(kRing, kRing, kSide - 2 * kRing, kSide - 2 * kRing, kOrange);
        dc.SelectObject(&mask);
        dc.FillSolidRect(0, 0, kSide, kSide, RGB(255, 255, 255));
        dc.FillSolidRect(kRing, kRing, kSide - 2 * kRing, kSide - 2 * kRing, RGB(0, 0, 0));
        dc.SelectObject(old);
    }
    ICONINFO info{};
    info.fIcon = TRUE;
    info.hbmColor = (HBITMAP)color.GetSafeHandle();
    info.hbmMask = (HBITMAP)mask.GetSafeHandle();
    HICON icon = ::CreateIconIndirect(&info);
    ASSERT_NE(nullptr, icon);

    Make(0);
    pane.SetOwnImageList(TRUE);
    pane.EnableTextLabels(TRUE);
    ASSERT_TRUE(pane.AddButtonWithIcon(icon, L"Icon", 7));
    ::DestroyIcon(icon);
    for (const everylook::Look& l : everylook::kLooks) {
        CRuzaVisualManager::SetDefaultManager(l.look);
        const CRect client = Client();
        vmtest::ProbeCanvas canvas(client.Width(), client.Height());
        pane.DoPaint(canvas.DC());
        // The image is centred in the button, below a small gap.
        const CRect button = pane.GetButton(0)->GetRect();
        const int left = button.CenterPoint().x - kSide / 2;
        int top = button.top;
        while (top < button.bottom && canvas.At(left + kSide / 2, top + kRing) != kOrange) ++top;
        ASSERT_LT(top, button.bottom) << l.name << ": no orange in the button";
        EXPECT_EQ(kOrange, canvas.At(left + kSide / 2, top + kSide / 2)) << l.name;
        EXPECT_EQ(kOrange, canvas.At(left + kRing, top + kSide / 2)) << l.name;
        // The ring, left of the orange, is the background beside the button.
        EXPECT_EQ(canvas.At(client.left + 1, top + kSide / 2), canvas.At(left, top + kSide / 2)) << l.name;
    }
    CRuzaVisualManager::SetDefaultManager(NULL);
}

}  // namespace

// A vertical button without an image is as wide as its label's calculated
// width (never wider than the default width, at least the image width + 4).
TEST_F(OutlookPaneTest, AButtonIsAsWideAsItsLabel) {
    Make(0, CSize(106, 120));
    pane.AddButtonWithImage(-1, L"General", 1);
    CClientDC dc(&pane);
    CFont* old = dc.SelectObject(&GetGlobalData().fontRegular);
    CRect text(0, 0, 200, 1);
    CString label = L"General";
    dc.DrawText(label, text, DT_CALCRECT | DT_WORDBREAK);
    dc.SelectObject(old);
    EXPECT_EQ(pane.GetButton(0)->GetRect().Width(), text.Width());
}

// A look whose label colour stands out from the pane by a given ratio.
class COutlookLabelLook : public CRuzaVisualManager {
    DECLARE_DYNCREATE(COutlookLabelLook)
public:
    static COLORREF label;
    COLORREF GetToolbarButtonTextColor(CRuzaToolbarButton*, int) override { return label; }
};
COLORREF COutlookLabelLook::label = RGB(0, 0, 0);
IMPLEMENT_DYNCREATE(COutlookLabelLook, CRuzaVisualManager)

// Under the platform's own colours a button's label reads on the pane in
// every look: its strongest pixel keeps 3:1 or more from the back beside it.
TEST_F(OutlookPaneTest, ButtonLabelsReadOnThePaneInEveryLook) {
    Make(0, CSize(106, 120));
    pane.AddButtonWithImage(-1, L"WMWM", 1);
    const CRect client = Client();
    for (const everylook::Look& l : everylook::kLooks) {
        CRuzaVisualManager::SetDefaultManager(l.look);
        vmtest::ProbeCanvas canvas(client.Width(), client.Height());
        pane.DoPaint(canvas.DC());
        const CRect rect = pane.GetButton(0)->GetRect();
        const COLORREF back = canvas.At(client.right - 2, client.bottom - 2);
        EXPECT_GE(vmtest::StrongestContrast(canvas, rect, back), 3.0) << l.name;
    }
    CRuzaVisualManager::SetDefaultManager(NULL);
}

// Only a look's label colour that stands below 3:1 from the pane is made
// readable; one that reads at 3:1 or more is drawn as the look gives it.
TEST_F(OutlookPaneTest, ALabelColourAtThreeToOneOrMoreIsKept) {
    Make(0, CSize(106, 120));
    pane.AddButtonWithImage(-1, L"WMWM", 1);
    const CRect client = Client();
    CRuzaVisualManager::SetDefaultManager(RUNTIME_CLASS(COutlookLabelLook));
    vmtest::ProbeCanvas first(client.Width(), client.Height());
    pane.DoPaint(first.DC());
    const COLORREF back = first.At(client.right - 2, client.bottom - 2);
    // The first mix of white into black that stands between 3:1 and 4.5:1.
    COLORREF kept = (COLORREF)-1;
    for (int step = 0; step <= 100 && kept == (COLORREF)-1; ++step) {
        const COLORREF clr = CRuzaDrawManager::MixColors(RGB(255, 255, 255), RGB(0, 0, 0), step);
        const double ratio = CRuzaVisualManager::ContrastRatio(clr, back);
        if (ratio >= 3.2 && ratio <= 4.2) kept = clr;
    }
    ASSERT_NE(kept, (COLORREF)-1);
    COutlookLabelLook::label = kept;
    vmtest::ProbeCanvas canvas(client.Width(), client.Height());
    pane.DoPaint(canvas.DC());
    EXPECT_GT(canvas.Count(pane.GetButton(0)->GetRect(), kept), 0) << "the look's colour is drawn";
    CRuzaVisualManager::SetDefaultManager(NULL);
}
