// The layer's scroll bar: which styles draw and track themselves, the
// geometry of arrows and thumb, pressing with auto-repeat, dragging the
// thumb, the owner-drawn and own-colour looks, and the bar surviving odd
// ranges, a vanished capture owner and its own destruction by the parent.
#include "ui/foundation/RuzaScrollBar.h"

#include "ControlsTestSupport.h"
#include "VisualManagerHarness.h"
#include "ui/foundation/RuzaAppWorkspace.h"
#include "ui/foundation/RuzaMenuGlyphImages.h"
#include "ui/foundation/RuzaToolBarImages.h"

#include <algorithm>
#include <climits>

using namespace ctltest;

namespace {

// A look that draws scroll bars itself, so that styles 1 to 3 track.
class CScrollDrawingLook : public CRuzaVisualManager {
    // SetDefaultManager is given a runtime class and not an object, so the look has to be
    // creatable from its class information.
    DECLARE_DYNCREATE(CScrollDrawingLook)
public:
    BOOL IsOwnerDrawScrollBar() const override { return TRUE; }
    // Notes which arrow the bar calls the first and paints nothing.
    void OnDrawScrollBarButton(CDC*, CWnd*, CRect, BOOL, BOOL, BOOL, BOOL first, BOOL) override {
        firstFlags.push_back(first);
    }
    // Static because the test passes just the class and has no instance of the look in hand. The
    // list outlives a single paint, so a test clears it before the paint it wants to examine.
    static std::vector<BOOL> firstFlags;
};
IMPLEMENT_DYNCREATE(CScrollDrawingLook, CRuzaVisualManager)
std::vector<BOOL> CScrollDrawingLook::firstFlags;

constexpr UINT kBarId = 77;

// Positions and sizes in the tests follow from MakeBar: a 200-pixel bar with 17-pixel arrows
// leaves a track of 166 pixels from 17 to 183.
class ScrollBarTest : public ControlsTest {
protected:
    // A horizontal bar 200 x 17 at (20, 20) of the parent, range 0..100,
    // page 10, in the own-colours style.
    void MakeBar(DWORD style = SBS_HORZ, CRect rect = CRect(20, 20, 220, 37)) {
        ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE | style, rect, &parent, kBarId));
        bar.SetVisualStyle(CRuzaScrollBar::kStyleColors, FALSE);
        // The values after the mask are minimum, maximum, page, position and track position. Both
        // ends of the range count, so 0..100 holds 101 values, and with a page of 10 the highest
        // position is 91.
        SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 100, 10, 0, 0};
        bar.SetScrollInfo(&si, TRUE);
        // Drops whatever creation and setup sent, so that the tests count notices from zero.
        parent.notices.clear();
    }
    int Arrow() const { return ::GetSystemMetrics(SM_CXHSCROLL); }
    // Computed anew at each call, so during a drag it gives the thumb where it is shown at that
    // moment.
    CRect Thumb() {
        CRect client;
        bar.GetClientRect(client);
        return bar.GetThumbRect(client, bar.IsHorizontal());
    }

    CRuzaScrollBar bar;
};

TEST_F(ScrollBarTest, OnlyTheOwnColoursDrawUnderALookThatLeavesScrollBarsToTheControl) {
    MakeBar();
    // Indexed by style number: under the default look style 4 alone draws itself, while under the
    // look installed below every style but 0 does.
    const int drawn[] = {FALSE, FALSE, FALSE, FALSE, TRUE};
    for (int style = 0; style <= 4; ++style) {
        bar.SetVisualStyle(style, FALSE);
        EXPECT_EQ(drawn[style], bar.IsSelfDrawn()) << "style " << style;
    }
    CRuzaVisualManager::SetDefaultManager(RUNTIME_CLASS(CScrollDrawingLook));
    for (int style = 0; style <= 4; ++style) {
        bar.SetVisualStyle(style, FALSE);
        EXPECT_EQ(style != 0, bar.IsSelfDrawn()) << "style " << style;
    }
}

TEST_F(ScrollBarTest, AShortBarSharesItsLengthBetweenTwoArrowsAndHasNoThumb) {
    // The literal coordinates below hold for 17-pixel arrows, so any other system metric stops the
    // test here.
    ASSERT_EQ(17, Arrow());
    // 30 pixels are too few for two arrows of 17, so each gets 15: the first covers x = 0 to 14,
    // the second 15 to 29. The last probe, x = 31, is past the end of the bar.
    MakeBar(SBS_HORZ, CRect(20, 20, 50, 37));
    CRect client;
    bar.GetClientRect(client);
    EXPECT_TRUE(Thumb().IsRectEmpty());
    EXPECT_EQ(CRuzaScrollBar::kPartFirstArrow, bar.HitTest(ToScreen(bar, CPoint(14, 8))));
    EXPECT_EQ(CRuzaScrollBar::kPartSecondArrow, bar.HitTest(ToScreen(bar, CPoint(15, 8))));
    EXPECT_EQ(CRuzaScrollBar::kPartNone, bar.HitTest(ToScreen(bar, CPoint(31, 8))));
}

TEST_F(ScrollBarTest, HitTestFindsArrowsPagesAndThumb) {
    MakeBar();
    bar.SetScrollPos(50, TRUE);
    const CRect thumb = Thumb();
    // Track 200 - 34 = 166; thumb 166 * 10 / 101 = 16; offset 17 + 150 * 50 / 91.
    EXPECT_EQ(16, thumb.Width());
    // 150 is the travel left to the thumb, 166 - 16, and 91 the highest position, 101 - 10. 150 *
    // 50 / 91 is 82.4, which gives 82.
    EXPECT_EQ(17 + 82, thumb.left);
    EXPECT_EQ(CRuzaScrollBar::kPartThumb, bar.HitTest(ToScreen(bar, thumb.CenterPoint())));
    // Rectangles exclude their right edge: left - 1 is the last pixel before the thumb, and the
    // pixel at right already belongs to the page area after it.
    EXPECT_EQ(CRuzaScrollBar::kPartPageBefore, bar.HitTest(ToScreen(bar, CPoint(thumb.left - 1, 5))));
    EXPECT_EQ(CRuzaScrollBar::kPartPageAfter, bar.HitTest(ToScreen(bar, CPoint(thumb.right, 5))));
}

TEST_F(ScrollBarTest, APageOfZeroPaintsAndHitTestsTheSameArrowSizedThumb) {
    MakeBar();
    // The mask names the page alone, so the zeros given for range and position are ignored and
    // 0..100 stays in force.
    SCROLLINFO si{sizeof si, SIF_PAGE, 0, 0, 0, 0, 0};
    bar.SetScrollInfo(&si, TRUE);
    bar.m_ColorData.m_clrTrack = RGB(10, 10, 10);
    bar.m_ColorData.m_clrFace = RGB(200, 20, 20);
    const CRect thumb = Thumb();
    // With no page there is no proportion to size the thumb by, and it takes the length of an
    // arrow instead.
    ASSERT_EQ(Arrow(), thumb.Width());
    EXPECT_EQ(CRuzaScrollBar::kPartThumb, bar.HitTest(ToScreen(bar, thumb.CenterPoint())));
    vmtest::ProbeCanvas canvas(200, 17);
    bar.DoPaint(canvas.DC());
    EXPECT_EQ(RGB(200, 20, 20), canvas.At(thumb.CenterPoint().x, 8)) << "the thumb that hit-tests is painted";
}

TEST_F(ScrollBarTest, AnEmptyRangeHasNoThumbToPaintOrHit) {
    MakeBar();
    // With equal ends there is nowhere to scroll. The area between the arrows is then one plain
    // track and not a page area before or after a thumb.
    bar.SetScrollRange(5, 5, TRUE);
    EXPECT_TRUE(Thumb().IsRectEmpty());
    EXPECT_EQ(CRuzaScrollBar::kPartTrack, bar.HitTest(ToScreen(bar, CPoint(100, 8))));
}

TEST_F(ScrollBarTest, RangesOfEveryIntAndHugePagesGiveAThumbInsideTheTrack) {
    MakeBar();
    // The extremes overflow 32-bit arithmetic: INT_MIN..INT_MAX counts 2^32 values, one more than
    // a UINT can hold, and most of these pages are larger than an int or than the range itself.
    struct Case {
        int min, max;
        UINT page;
        int pos;
    } cases[] = {
        {INT_MIN, INT_MAX, 0, 0},               // the range counts 2^32 values
        {INT_MIN, INT_MAX, 0x80000000u, INT_MIN},
        {INT_MIN, INT_MAX, 0x7FFFFFFFu, INT_MAX},
        {0, 100, 0xFFFFFFFFu, 50},              // a page larger than the range
        {-50, 50, 1, -50},
    };
    CRect client;
    bar.GetClientRect(client);
    for (const Case& c : cases) {
        SCROLLINFO si{sizeof si, SIF_ALL, c.min, c.max, c.page, c.pos, 0};
        bar.SetScrollInfo(&si, FALSE);
        const CRect thumb = Thumb();
        // A case may end without a thumb; the limits below apply when there is one.
        if (thumb.IsRectEmpty()) continue;
        EXPECT_GE(thumb.left, Arrow()) << c.min << ".." << c.max << " page " << c.page;
        EXPECT_LE(thumb.right, client.right - Arrow()) << c.min << ".." << c.max << " page " << c.page;
        // Converting the thumb's place back into a position must stay inside the range as well,
        // also where the difference of the two ends does not fit an int.
        const int pos = bar.PosFromThumb(thumb.left - Arrow(), Arrow(), client.right - 2 * Arrow() - thumb.Width());
        EXPECT_GE((long long)pos, (long long)c.min);
        EXPECT_LE((long long)pos, (long long)c.max);
    }
    // A thumb that fills the track cannot move: every offset is the minimum.
    SCROLLINFO si{sizeof si, SIF_ALL, 3, 9, 7, 3, 0};
    // 3..9 holds seven values and the page is seven, so there is no travel to scale an offset by
    // and the answer has to be the minimum, 3.
    bar.SetScrollInfo(&si, FALSE);
    EXPECT_EQ(3, bar.PosFromThumb(0, 17, 17));
}

TEST_F(ScrollBarTest, APressOnAnArrowScrollsAtOnceThenRepeatsWhileTheMouseStaysOnIt) {
    MakeBar();
    // The press comes without a mouse move over the bar before it.
    MouseDown(bar, CPoint(190, 8));
    // x = 190 is on the second arrow, which covers 183 to 199. The first line comes from the press
    // itself, before any timer.
    EXPECT_EQ(std::vector<UINT>{SB_LINEDOWN}, parent.ScrollCodes());
    EXPECT_EQ(bar.GetSafeHwnd(), ::GetCapture());
    Advance(540);
    EXPECT_EQ(1u, parent.ScrollCodes().size()) << "nothing before 550 ms";
    Advance(20);
    EXPECT_EQ(2u, parent.ScrollCodes().size());
    Advance(100);
    // Counted from the press, the clock stands at 660 ms: one line at 0, the first repeat at 550,
    // then 600 and 650, which makes four.
    EXPECT_EQ(4u, parent.ScrollCodes().size()) << "then every 50 ms";
    MouseMove(bar, CPoint(100, 8));
    const size_t paused = parent.ScrollCodes().size();
    Advance(200);
    EXPECT_EQ(paused, parent.ScrollCodes().size()) << "no repeat while the mouse is off the arrow";
    // Back on the arrow the repeat goes on without a new press. The check asks for at least one
    // more line and not an exact number, because the phase of the timer is left open.
    MouseMove(bar, CPoint(190, 8));
    Advance(50);
    EXPECT_GT(parent.ScrollCodes().size(), paused);
    MouseUp(bar, CPoint(190, 8));
    EXPECT_EQ((UINT)SB_ENDSCROLL, parent.ScrollCodes().back());
    EXPECT_EQ(NULL, ::GetCapture());
    const size_t after = parent.ScrollCodes().size();
    // Four repeat intervals pass, so a timer left running would show.
    Advance(200);
    EXPECT_EQ(after, parent.ScrollCodes().size()) << "the release ends the repeat";
}

TEST_F(ScrollBarTest, PagesAndLinesByPartOfAVerticalBar) {
    MakeBar(SBS_VERT, CRect(20, 20, 37, 220));
    bar.SetScrollPos(50, TRUE);
    const CRect thumb = Thumb();
    // Along the vertical bar y = 5 is on the first arrow (0 to 16) and y = 195 on the second (183
    // to 199). The two page points lie 2 pixels outside the ends of the thumb.
    struct Case {
        CPoint point;
        UINT code;
    } cases[] = {{CPoint(8, 5), SB_LINEUP}, {CPoint(8, 195), SB_LINEDOWN}, {CPoint(8, thumb.top - 2), SB_PAGEUP},
                 {CPoint(8, thumb.bottom + 2), SB_PAGEDOWN}};
    for (const Case& c : cases) {
        parent.notices.clear();
        Click(bar, c.point);
        const auto v = parent.Of(WM_VSCROLL);
        // A vertical bar reports through WM_VSCROLL, with its own handle in lParam so that the
        // parent can tell bars apart. Two notices are expected per click: the scroll code, then
        // SB_ENDSCROLL.
        ASSERT_EQ(2u, v.size());
        EXPECT_EQ(c.code, LOWORD(v[0].wParam));
        EXPECT_EQ(bar.GetSafeHwnd(), (HWND)v[0].lParam);
        EXPECT_EQ((UINT)SB_ENDSCROLL, LOWORD(v[1].wParam));
    }
    // A double click on an arrow posts one more line.
    parent.notices.clear();
    const CPoint p = ToScreen(bar, CPoint(8, 5));
    // No time is advanced between the two presses, so the second arrives as a double click. It
    // sends its one line, and the release after it adds no second SB_ENDSCROLL.
    TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTDOWN, p.x, p.y);
    TavMouseInput(MOUSEEVENTF_LEFTUP, p.x, p.y);
    TavMouseInput(MOUSEEVENTF_LEFTDOWN, p.x, p.y);
    TavMouseInput(MOUSEEVENTF_LEFTUP, p.x, p.y);
    Pump();
    EXPECT_EQ((std::vector<UINT>{SB_LINEUP, SB_ENDSCROLL, SB_LINEUP}), parent.ScrollCodes());
}

TEST_F(ScrollBarTest, DraggingTheThumbTracksChangedPositionsAndSnapsBackFarAcross) {
    MakeBar();
    // At position 0 the thumb covers 17 to 32, which puts the grip at x = 25.
    const CRect start = Thumb();
    const CPoint grip(start.CenterPoint().x, 8);
    MouseDown(bar, grip);
    ASSERT_EQ(CRuzaScrollBar::kPartThumb, bar.GetPressedPart());
    EXPECT_EQ(std::vector<UINT>{SB_THUMBTRACK}, parent.ScrollCodes());

    MouseMove(bar, grip + CPoint(1, 0));
    MouseMove(bar, grip + CPoint(2, 0));
    // Each pixel is 91 / 150 of a position: both moves round to 1, and
    // only the first changes it.
    auto tracks = parent.Of(WM_HSCROLL);
    // One notice comes from the press and one from the first move. One pixel is 0.61 of a position
    // and two are 1.21; both round to 1, so the second move has nothing new to report.
    ASSERT_EQ(2u, tracks.size());
    EXPECT_EQ(1, HIWORD(tracks[1].wParam));
    MouseMove(bar, grip + CPoint(60, 0));
    tracks = parent.Of(WM_HSCROLL);
    const int dragged = HIWORD(tracks.back().wParam);
    // 60 * 91 / 150 is 36.4, rounded to 36.
    EXPECT_EQ(36, dragged);
    SCROLLINFO si{sizeof si, SIF_TRACKPOS | SIF_POS, 0, 0, 0, 0, 0};
    bar.GetScrollInfo(&si, SIF_TRACKPOS | SIF_POS);
    EXPECT_EQ(36, si.nTrackPos);
    EXPECT_EQ(0, si.nPos) << "the control's position waits for the release";

    // 150 pixels across puts the thumb back; 149 resumes the drag.
    MouseMove(bar, grip + CPoint(60, 150));
    // The comparison covers the display as well as the code: the thumb itself is back at its
    // start, and the parent is told position 0 in the next line.
    EXPECT_EQ(start, Thumb());
    EXPECT_EQ(0, HIWORD(parent.Of(WM_HSCROLL).back().wParam));
    MouseMove(bar, grip + CPoint(60, 149));
    EXPECT_EQ(36, HIWORD(parent.Of(WM_HSCROLL).back().wParam));

    parent.notices.clear();
    MouseUp(bar, grip + CPoint(60, 149));
    // Here the dragged position becomes the control's own. The parent hears SB_THUMBPOSITION with
    // the final value first and SB_ENDSCROLL last.
    EXPECT_EQ(36, bar.GetScrollPos());
    const auto end = parent.Of(WM_HSCROLL);
    ASSERT_EQ(2u, end.size());
    EXPECT_EQ((UINT)SB_THUMBPOSITION, LOWORD(end[0].wParam));
    EXPECT_EQ(36, HIWORD(end[0].wParam));
    EXPECT_EQ((UINT)SB_ENDSCROLL, LOWORD(end[1].wParam));
}

TEST_F(ScrollBarTest, PositionsAboveSixteenBitsReachTheParentCutButTheTrackPositionIsWhole) {
    MakeBar();
    SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 200000, 1000, 0, 0};
    // The highest position is 200001 - 1000 = 199001. The travel is at most 166 pixels, so a drag
    // of 100 reaches about 119880 or more, well above the 65535 that fit the high word of wParam.
    bar.SetScrollInfo(&si, TRUE);
    const CRect start = Thumb();
    MouseDown(bar, CPoint(start.CenterPoint().x, 8));
    MouseMove(bar, CPoint(start.CenterPoint().x + 100, 8));
    SCROLLINFO track{sizeof track, 0, 0, 0, 0, 0, 0};
    bar.GetScrollInfo(&track, SIF_TRACKPOS);
    ASSERT_GT(track.nTrackPos, 65535);
    EXPECT_EQ((WORD)track.nTrackPos, HIWORD(parent.Of(WM_HSCROLL).back().wParam));
    MouseUp(bar, CPoint(start.CenterPoint().x + 100, 8));
    // The release must take the whole tracked position and not the 16 bits that were sent to the
    // parent.
    EXPECT_EQ(track.nTrackPos, bar.GetScrollPos());
}

TEST_F(ScrollBarTest, AThumbFillingTheTrackSendsNothingWhileDraggedAndReportsItsPositionOnRelease) {
    MakeBar();
    // 0..9 holds ten values and the page is ten, so the thumb covers the whole track and its
    // position stays 0 however far the mouse goes.
    SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 9, 10, 0, 0};
    bar.SetScrollInfo(&si, TRUE);
    const CRect thumb = Thumb();
    ASSERT_FALSE(thumb.IsRectEmpty());
    MouseDown(bar, CPoint(thumb.CenterPoint().x, 8));
    MouseMove(bar, CPoint(thumb.CenterPoint().x + 30, 8));
    MouseMove(bar, CPoint(thumb.CenterPoint().x - 30, 8));
    MouseUp(bar, CPoint(thumb.CenterPoint().x - 30, 8));
    EXPECT_EQ((std::vector<UINT>{SB_THUMBTRACK, SB_THUMBPOSITION, SB_ENDSCROLL}), parent.ScrollCodes());
}

TEST_F(ScrollBarTest, APressThatNoMouseMovePrecededScrollsAtOnce) {
    MakeBar();
    ASSERT_EQ(CRuzaScrollBar::kPartNone, bar.GetHotPart());
    // Sent straight to the window, so no mouse move has set a hot part. The press has to work out
    // the arrow from its own coordinates.
    bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(190, 8));
    EXPECT_EQ(std::vector<UINT>{SB_LINEDOWN}, parent.ScrollCodes());
    // Ends the press, so that neither the capture nor the repeat outlasts the test.
    bar.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(190, 8));
}

TEST_F(ScrollBarTest, TheCaptureGoesBackOnlyToAWindowThatStillExists) {
    MakeBar();
    // On the heap because the object itself has to disappear in the middle of a press.
    CWnd* holder = new CWnd;
    ASSERT_TRUE(holder->Create(AfxRegisterWndClass(0), L"holder", WS_CHILD | WS_VISIBLE, CRect(250, 20, 300, 60),
                               &parent, 5));
    holder->SetCapture();
    ASSERT_EQ(holder->GetSafeHwnd(), ::GetCapture());
    // A press routed to the bar while another window holds the capture.
    bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(190, 8));
    EXPECT_EQ(bar.GetSafeHwnd(), ::GetCapture());
    bar.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(190, 8));
    EXPECT_EQ(holder->GetSafeHwnd(), ::GetCapture()) << "the capture goes back";

    // The holder and its object go while the bar holds the capture.
    bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(190, 8));
    holder->DestroyWindow();
    // With both the window and its CWnd gone, anything the bar remembers of the former holder may
    // be stale. The release has to check that the window still exists before giving the capture
    // back.
    delete holder;
    bar.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(190, 8));
    EXPECT_EQ(NULL, ::GetCapture()) << "a destroyed window gets nothing back";
}

TEST_F(ScrollBarTest, AParentThatDestroysTheBarWhileItScrollsLeavesItAlone) {
    // Allocated for SetAutoDestroy: the test does not delete it. After the handler below has
    // destroyed the window, the pointer is not used again, only the handle.
    CRuzaScrollBar* owned = new CRuzaScrollBar;
    ASSERT_TRUE(owned->Create(WS_CHILD | WS_VISIBLE | SBS_HORZ, CRect(20, 20, 220, 37), &parent, kBarId));
    owned->SetVisualStyle(CRuzaScrollBar::kStyleColors, FALSE);
    owned->SetAutoDestroy();
    owned->SetScrollRange(0, 100, TRUE);
    const HWND hwnd = owned->GetSafeHwnd();
    parent.onNotice = [hwnd](const Notice& n) {
        if (n.message == WM_HSCROLL && LOWORD(n.wParam) == SB_LINEDOWN) ::DestroyWindow(hwnd);
    };
    // The mouse goes through the parent, since the bar will not be there for the release. (210,
    // 28) in the parent is (190, 8) in the bar, on its second arrow.
    MouseDown(parent, CPoint(210, 28));
    EXPECT_FALSE(::IsWindow(hwnd));
    // Longer than the 550 ms before the first repeat. The one notice expected is the first
    // SB_LINEDOWN: no repeat follows and no SB_ENDSCROLL on release.
    Advance(600);
    MouseUp(parent, CPoint(210, 28));
    EXPECT_EQ(1u, parent.ScrollCodes().size());
}

TEST_F(ScrollBarTest, OwnColoursPaintFacesTrackAndArrowGlyphs) {
    MakeBar();
    bar.SetScrollPos(50, FALSE);
    // A reference into the bar, so the colours changed further down take effect at the next paint
    // without a call.
    RUZA_SCROLLBAR_COLOR_DATA& c = bar.m_ColorData;
    c.m_clrTrack = RGB(10, 20, 30);
    c.m_clrTrackBorder = RGB(11, 21, 31);
    c.m_clrFace = RGB(200, 200, 200);
    c.m_clrFaceBorder = RGB(90, 0, 0);
    c.m_clrFacePressed = RGB(0, 0, 200);
    vmtest::ProbeCanvas canvas(200, 17);
    bar.DoPaint(canvas.DC());
    const CRect thumb = Thumb();
    // 3 pixels in from the corner is past the border.
    EXPECT_EQ(RGB(200, 200, 200), canvas.At(thumb.left + 3, 3));
    EXPECT_EQ(RGB(90, 0, 0), canvas.At(thumb.left, 8)) << "the face border";
    // x = 40 lies between the first arrow, which ends at 17, and the thumb, which starts at 99.
    EXPECT_EQ(RGB(10, 20, 30), canvas.At(40, 8)) << "the page area";
    EXPECT_EQ(RGB(11, 21, 31), canvas.At(40, 0)) << "the track border";
    EXPECT_EQ(RGB(200, 200, 200), canvas.At(2, 2)) << "the arrow face";
    // The inside of the arrow is 15 x 15 = 225 pixels; fewer pixels in the face colour mean that
    // something was drawn over it.
    EXPECT_LT(canvas.Count(CRect(1, 1, 16, 16), RGB(200, 200, 200)), 15 * 15) << "a glyph on the arrow";

    // The pressed thumb takes the pressed face.
    MouseDown(bar, CPoint(thumb.CenterPoint().x, 8));
    canvas.Clear();
    bar.DoPaint(canvas.DC());
    EXPECT_EQ(RGB(0, 0, 200), canvas.At(thumb.left + 3, 3));
    MouseUp(bar, CPoint(thumb.CenterPoint().x, 8));

    // A gradient face runs from the face colour to the gradient colour.
    c.m_clrFaceGradient = RGB(0, 255, 0);
    canvas.Clear();
    bar.DoPaint(canvas.DC());
    // On a horizontal bar the gradient runs from top to bottom, so two heights in the same column
    // must differ.
    EXPECT_NE(canvas.At(thumb.left + 3, 2), canvas.At(thumb.left + 3, 14));

    // Disabled: the track colour everywhere, no thumb.
    bar.EnableWindow(FALSE);
    canvas.Clear();
    bar.DoPaint(canvas.DC());
    // The probe that showed the thumb's face before now shows the track.
    EXPECT_EQ(RGB(10, 20, 30), canvas.At(thumb.left + 3, 3));
    EXPECT_EQ(RGB(10, 20, 30), canvas.At(40, 0)) << "no track border when disabled";
}

// A disabled arrow in the own colours: the dark grey glyph on a dark face,
// else silver, also where silver hardly shows on the face.
TEST_F(ScrollBarTest, ADisabledOwnColourArrowIsDarkGreyOnADarkFaceElseSilver) {
    MakeBar();
    bar.EnableWindow(FALSE);
    const struct {
        COLORREF track;
        int state;
    } cases[] = {{RGB(10, 20, 30), CRuzaMenuGlyphImages::stateDarkGrey},
                 {RGB(255, 255, 255), CRuzaMenuGlyphImages::stateSilver},
                 {RGB(200, 200, 200), CRuzaMenuGlyphImages::stateSilver}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << std::hex << c.track);
        bar.m_ColorData.m_clrTrack = c.track;
        vmtest::ProbeCanvas canvas(200, 17);
        bar.DoPaint(canvas.DC());
        const COLORREF glyph = CRuzaMenuGlyphImages::GetStateColor(c.state);
        // Keeps the counts below meaningful: if the glyph had the colour of the track, the
        // background would be counted as a glyph.
        ASSERT_NE(glyph, c.track);
        EXPECT_GT(canvas.Count(CRect(0, 0, Arrow(), 17), glyph), 0) << "first arrow";
        EXPECT_GT(canvas.Count(CRect(200 - Arrow(), 0, 200, 17), glyph), 0) << "second arrow";
    }
}

TEST_F(ScrollBarTest, PrintingDrawsOnlyTheClientPart) {
    MakeBar();
    bar.m_ColorData.m_clrTrack = RGB(10, 20, 30);
    vmtest::ProbeCanvas canvas(200, 17);
    // The flags decide: a request for the non-client part must leave the canvas as it was,
    // although the bar handles this same message for the client part.
    bar.SendMessage(WM_PRINTCLIENT, (WPARAM)canvas.DC()->GetSafeHdc(), PRF_NONCLIENT);
    EXPECT_TRUE(canvas.UntouchedInside(CRect(0, 0, 200, 17)));
    bar.SendMessage(WM_PRINTCLIENT, (WPARAM)canvas.DC()->GetSafeHdc(), PRF_CLIENT);
    EXPECT_EQ(RGB(10, 20, 30), canvas.At(100, 8));
}

// The owner draws each element; a mirrored bar tells the look the arrow it
// shows first, and the owner the arrow as laid out.
class COwnerDrawParent : public CRecordingParent {
public:
    std::vector<RUZA_SCROLLBAR_DRAW_DATA> drawn;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // The data arrive by pointer and are copied at once, so the list does not depend on the
        // sender's structure after the message.
        if (message == RUZA_ON_DRAW_SCROLLBAR) drawn.push_back(*(RUZA_SCROLLBAR_DRAW_DATA*)lParam);
        return CRecordingParent::WindowProc(message, wParam, lParam);
    }
};

TEST_F(ScrollBarTest, TheOwnerDrawsEachElementAndAMirroredBarSwapsTheArrowsOfTheLooks) {
    // The owner style draws itself only under a look that takes over scroll bars, so the look is
    // installed first.
    CRuzaVisualManager::SetDefaultManager(RUNTIME_CLASS(CScrollDrawingLook));
    COwnerDrawParent owner;
    ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), L"owner", WS_POPUP | WS_VISIBLE, 0, 0, 300, 100, nullptr,
                               nullptr));
    CRuzaScrollBar mirrored;
    ASSERT_TRUE(mirrored.CreateEx(WS_EX_LAYOUTRTL, WC_SCROLLBARW, nullptr, WS_CHILD | WS_VISIBLE | SBS_HORZ,
                                  CRect(0, 0, 200, 17), &owner, 3));
    mirrored.SetScrollRange(0, 100, FALSE);
    mirrored.SetVisualStyle(CRuzaScrollBar::kStyleOwner, FALSE);
    vmtest::ProbeCanvas canvas(200, 17);
    mirrored.DoPaint(canvas.DC());
    // Two arrows, the thumb at the start, the page area after it.
    ASSERT_EQ(4u, owner.drawn.size());
    EXPECT_EQ(RUZA_SCROLLBAR_DRAW_DATA::kButton, owner.drawn[0].m_nElement);
    EXPECT_TRUE(owner.drawn[0].m_bFirst) << "the owner keeps the uninverted flag";
    EXPECT_FALSE(owner.drawn[1].m_bFirst);
    EXPECT_EQ(RUZA_SCROLLBAR_DRAW_DATA::kThumb, owner.drawn[2].m_nElement);
    EXPECT_EQ(RUZA_SCROLLBAR_DRAW_DATA::kBackground, owner.drawn[3].m_nElement);
    EXPECT_FALSE(owner.drawn[3].m_bFirst);
    EXPECT_EQ(&mirrored, owner.drawn[3].m_pScrollBar);

    mirrored.SetVisualStyle(CRuzaScrollBar::kStyleVisualManager, FALSE);
    // The list is static and may hold entries from earlier paints.
    CScrollDrawingLook::firstFlags.clear();
    mirrored.DoPaint(canvas.DC());
    // The reverse of what the owner got for the same bar. The owner saw TRUE and then FALSE; the
    // look gets the flags swapped because in a mirrored window the arrow laid out first appears on
    // the other side.
    EXPECT_EQ((std::vector<BOOL>{FALSE, TRUE}), CScrollDrawingLook::firstFlags);
    mirrored.DestroyWindow();
    owner.DestroyWindow();
}

TEST_F(ScrollBarTest, PositionChangesRepaintOnlyWhenSomethingVisibleChanged) {
    MakeBar();
    // A paint draws the thumb once, so counting thumb notices counts paints. The bar paints within
    // the call, which is why no messages are pumped before the checks.
    int paints = 0;
    // Count paints through the owner style.
    bar.SetVisualStyle(CRuzaScrollBar::kStyleOwner, FALSE);
    parent.onNotice = [&paints](const Notice& n) {
        if (n.message == RUZA_ON_DRAW_SCROLLBAR && ((RUZA_SCROLLBAR_DRAW_DATA*)n.lParam)->m_nElement ==
                                                       RUZA_SCROLLBAR_DRAW_DATA::kThumb)
            ++paints;
    };
    CRuzaVisualManager::SetDefaultManager(RUNTIME_CLASS(CScrollDrawingLook));
    bar.SetScrollPos(0, TRUE);
    EXPECT_EQ(0, paints) << "the same position";
    bar.SetScrollPos(20, TRUE);
    EXPECT_EQ(1, paints);
    bar.SetScrollPos(30, FALSE);
    EXPECT_EQ(1, paints) << "no redraw asked";
    // The range is the one already set, so nothing changes on screen even though a redraw is asked
    // for.
    bar.SetScrollRange(0, 100, TRUE);
    EXPECT_EQ(1, paints);
    bar.SetScrollRange(0, 50, TRUE);
    EXPECT_EQ(2, paints);
    EXPECT_TRUE(bar.IsWindowVisible());
    bar.ShowWindow(SW_HIDE);
    // WM_SETREDRAW, when it turns drawing back on, also makes a hidden window visible; a position
    // change must not have that effect.
    bar.SetScrollPos(10, TRUE);
    EXPECT_FALSE(bar.IsWindowVisible()) << "a hidden bar stays hidden";
}

TEST_F(ScrollBarTest, PaintingKeepsTheCallersDCState) {
    MakeBar();
    bar.SetScrollPos(40, FALSE);
    bar.m_ColorData.m_clrFace = RGB(1, 2, 3);
    // A gradient different from the face brings the gradient drawing into the check as well.
    bar.m_ColorData.m_clrFaceGradient = RGB(100, 2, 3);
    bar.m_ColorData.m_clrTrack = RGB(9, 9, 9);
    vmtest::ExpectEveryOperationKeepsDCState({
        {"own colours", [&](CDC* dc) { bar.DoPaint(dc); }},
        {"look", [&](CDC* dc) {
             bar.SetVisualStyle(CRuzaScrollBar::kStyleVisualManager, FALSE);
             bar.DoPaint(dc);
             // Puts the own colours back, so the style does not leak from one operation into the
             // next.
             bar.SetVisualStyle(CRuzaScrollBar::kStyleColors, FALSE);
         }},
    });
}

TEST_F(ScrollBarTest, ArrowsDisabledThroughTheControlDrawDisabledAndBothLoseTheThumb) {
    MakeBar();
    bar.SetScrollPos(50, FALSE);
    bar.SetVisualStyle(CRuzaScrollBar::kStyleOwner, FALSE);
    CRuzaVisualManager::SetDefaultManager(RUNTIME_CLASS(CScrollDrawingLook));
    std::vector<RUZA_SCROLLBAR_DRAW_DATA> drawn;
    parent.onNotice = [&drawn](const Notice& n) {
        if (n.message == RUZA_ON_DRAW_SCROLLBAR) drawn.push_back(*(RUZA_SCROLLBAR_DRAW_DATA*)n.lParam);
    };
    struct Case {
        UINT flags;
        BOOL firstDisabled;
        BOOL secondDisabled;
        BOOL thumb;
    } cases[] = {{ESB_DISABLE_LTUP, TRUE, FALSE, TRUE},
                 {ESB_DISABLE_RTDN, FALSE, TRUE, TRUE},
                 {ESB_DISABLE_BOTH, TRUE, TRUE, FALSE},
                 {ESB_ENABLE_BOTH, FALSE, FALSE, TRUE}};
    for (const Case& c : cases) {
        drawn.clear();
        // The change repaints the bar at once; the last paint shows it.
        EXPECT_TRUE(bar.EnableScrollBar(c.flags)) << c.flags;
        // Searching backwards for the first arrow finds where the last paint begins, since the
        // arrows are drawn before anything else.
        const auto last = std::find_if(drawn.rbegin(), drawn.rend(), [](const RUZA_SCROLLBAR_DRAW_DATA& d) {
            return d.m_nElement == RUZA_SCROLLBAR_DRAW_DATA::kButton && d.m_bFirst;
        });
        ASSERT_NE(drawn.rend(), last) << c.flags;
        // Turns the reverse iterator into an index. With two paints of four elements the last
        // first arrow is 3 steps from the end, and 8 - 1 - 3 = 4 is the start of the second paint.
        const size_t first = drawn.size() - 1 - (last - drawn.rbegin());
        // The next lines read the element after the first arrow, so a paint that stopped short
        // must fail here.
        ASSERT_GE(drawn.size() - first, 3u) << c.flags;
        EXPECT_EQ(c.firstDisabled, drawn[first].m_bDisabled) << c.flags;
        EXPECT_EQ(c.secondDisabled, drawn[first + 1].m_bDisabled) << c.flags;
        const bool thumbDrawn = std::any_of(drawn.begin() + first, drawn.end(), [](const RUZA_SCROLLBAR_DRAW_DATA& d) {
            return d.m_nElement == RUZA_SCROLLBAR_DRAW_DATA::kThumb;
        });
        EXPECT_EQ((bool)c.thumb, thumbDrawn) << c.flags;
        // Painting and geometry must agree: with both arrows disabled no thumb is drawn, none is
        // computed, and a point in the middle hits the plain track.
        EXPECT_EQ((bool)c.thumb, !Thumb().IsRectEmpty()) << c.flags;
        EXPECT_EQ(c.thumb ? CRuzaScrollBar::kPartThumb : CRuzaScrollBar::kPartTrack,
                  bar.HitTest(ToScreen(bar, CPoint(Thumb().IsRectEmpty() ? 100 : Thumb().CenterPoint().x, 8))))
            << c.flags;
    }
    drawn.clear();
    // The last case left both arrows enabled, so this call changes nothing and says so by
    // returning FALSE.
    EXPECT_FALSE(bar.EnableScrollBar(ESB_ENABLE_BOTH));
    EXPECT_TRUE(drawn.empty()) << "the same flags repaint nothing";
}

TEST_F(ScrollBarTest, TheHotPartFollowsTheMouseAndFallsWhenItLeaves) {
    MakeBar();
    MouseMove(bar, CPoint(8, 8));
    EXPECT_EQ(CRuzaScrollBar::kPartFirstArrow, bar.GetHotPart());
    MouseMove(bar, CPoint(100, 8));
    // The thumb is at its start, 17 to 32, so x = 100 is in the page area after it.
    EXPECT_EQ(CRuzaScrollBar::kPartPageAfter, bar.GetHotPart());
    MouseMove(parent, CPoint(5, 5));
    Advance(200);
    EXPECT_EQ(CRuzaScrollBar::kPartNone, bar.GetHotPart());
}

TEST_F(ScrollBarTest, TheReleasedThumbIsPaintedWhereItWasDropped) {
    MakeBar();
    bar.SetVisualStyle(CRuzaScrollBar::kStyleOwner, FALSE);
    CRuzaVisualManager::SetDefaultManager(RUNTIME_CLASS(CScrollDrawingLook));
    // Overwritten at each thumb paint, so after the release it holds the last one.
    CRect painted;
    parent.onNotice = [&painted](const Notice& n) {
        if (n.message == RUZA_ON_DRAW_SCROLLBAR &&
            ((RUZA_SCROLLBAR_DRAW_DATA*)n.lParam)->m_nElement == RUZA_SCROLLBAR_DRAW_DATA::kThumb)
            painted = ((RUZA_SCROLLBAR_DRAW_DATA*)n.lParam)->m_rect;
    };
    const CRect start = Thumb();
    const CPoint grip(start.CenterPoint().x, 8);
    MouseDown(bar, grip);
    MouseMove(bar, grip + CPoint(60, 0));
    MouseUp(bar, grip + CPoint(60, 0));
    ASSERT_EQ(36, bar.GetScrollPos());
    // The thumb was dropped with its left edge at 17 + 60 = 77, but position 36 places it at 17 +
    // 150 * 36 / 91 = 76. The last paint must therefore come after the new position is set.
    EXPECT_EQ(Thumb(), painted);
    EXPECT_NE(start, painted);
}

TEST_F(ScrollBarTest, PaintingSetsTheGlassFlagOfTheBarAndPutsTheOldOneBack) {
    MakeBar();
    bar.SetVisualStyle(CRuzaScrollBar::kStyleOwner, FALSE);
    CRuzaVisualManager::SetDefaultManager(RUNTIME_CLASS(CScrollDrawingLook));
    std::vector<BOOL> seen;
    parent.onNotice = [&seen](const Notice& n) {
        if (n.message == RUZA_ON_DRAW_SCROLLBAR) seen.push_back(CRuzaToolBarImages::IsDrawOnGlass());
    };
    bar.SendMessage(RUZA_ONSETCONTROLAERO, TRUE, 0);
    vmtest::ProbeCanvas canvas(200, 17);
    bar.DoPaint(canvas.DC());
    // all_of is true for an empty list, so without this check a bar that drew nothing would pass.
    ASSERT_FALSE(seen.empty());
    EXPECT_TRUE(std::all_of(seen.begin(), seen.end(), [](BOOL b) { return b; }));
    // The flag is shared by all drawing and not kept per bar, so leaving it set would affect
    // whatever is painted next.
    EXPECT_FALSE(CRuzaToolBarImages::IsDrawOnGlass());
}

}  // namespace
