// The layer's slider: the native look without the layer's style, tics that
// line up with the thumb, selection markers and the selection rectangle,
// and the thumb's hot, pressed and focused states through real input.
#include "ui/controls/RuzaSliderCtrl.h"

#include "ControlsTestSupport.h"

#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaAppWorkspace.h"

#include <cstdlib>
#include <set>
#include <vector>

using namespace ctltest;

namespace {

struct DrawnPart {
    CRect rect;
    BOOL flag;  // tic: left/top side; marker: the start
};

// Records what the slider hands to the look, and draws as the base look.
class CSliderRecordingLook : public CRuzaVisualManager {
    DECLARE_DYNCREATE(CSliderRecordingLook)
public:
    void OnDrawSliderChannel(CDC* pDC, CRuzaSliderCtrl* slider, BOOL vertical, CRect rect, BOOL onGlass) override {
        ++channels;
        CRuzaVisualManager::OnDrawSliderChannel(pDC, slider, vertical, rect, onGlass);
    }
    void OnDrawSliderTic(CDC* pDC, CRuzaSliderCtrl* slider, CRect rect, BOOL vertical, BOOL leftTop,
                         BOOL onGlass) override {
        tics.push_back({rect, leftTop});
        CRuzaVisualManager::OnDrawSliderTic(pDC, slider, rect, vertical, leftTop, onGlass);
    }
    void OnDrawSliderSelectionMarker(CDC* pDC, CRuzaSliderCtrl* slider, CRect rect, BOOL first, BOOL leftTop,
                                     BOOL vertical, BOOL onGlass) override {
        markers.push_back({rect, first});
        CRuzaVisualManager::OnDrawSliderSelectionMarker(pDC, slider, rect, first, leftTop, vertical, onGlass);
    }
    void OnDrawSliderThumb(CDC* pDC, CRuzaSliderCtrl* slider, CRect rect, BOOL highlighted, BOOL pressed,
                           BOOL disabled, BOOL vertical, BOOL ticksLeftTop, BOOL ticksRightBottom,
                           BOOL onGlass) override {
        ++thumbs;
        thumbHighlighted = highlighted;
        thumbPressed = pressed;
        thumbDisabled = disabled;
        CRuzaVisualManager::OnDrawSliderThumb(pDC, slider, rect, highlighted, pressed, disabled, vertical,
                                              ticksLeftTop, ticksRightBottom, onGlass);
    }
    static void Reset() {
        channels = thumbs = 0;
        tics.clear();
        markers.clear();
        thumbHighlighted = thumbPressed = thumbDisabled = FALSE;
    }
    static int channels, thumbs;
    static std::vector<DrawnPart> tics, markers;
    static BOOL thumbHighlighted, thumbPressed, thumbDisabled;
};
IMPLEMENT_DYNCREATE(CSliderRecordingLook, CRuzaVisualManager)
int CSliderRecordingLook::channels = 0;
int CSliderRecordingLook::thumbs = 0;
std::vector<DrawnPart> CSliderRecordingLook::tics;
std::vector<DrawnPart> CSliderRecordingLook::markers;
BOOL CSliderRecordingLook::thumbHighlighted = FALSE;
BOOL CSliderRecordingLook::thumbPressed = FALSE;
BOOL CSliderRecordingLook::thumbDisabled = FALSE;

using Look = CSliderRecordingLook;

// The client area of a window printed into a 32-bit bitmap.
std::vector<COLORREF> Print(CWnd& wnd) {
    CRect client;
    wnd.GetClientRect(client);
    CClientDC screen(nullptr);
    CDC dc;
    dc.CreateCompatibleDC(&screen);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&screen, client.Width(), client.Height());
    CBitmap* old = dc.SelectObject(&bitmap);
    wnd.SendMessage(WM_PRINTCLIENT, (WPARAM)dc.GetSafeHdc(), PRF_CLIENT);
    std::vector<COLORREF> pixels;
    for (int y = 0; y < client.Height(); ++y)
        for (int x = 0; x < client.Width(); ++x) pixels.push_back(dc.GetPixel(x, y));
    dc.SelectObject(old);
    return pixels;
}

class SliderTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        CRuzaVisualManager::SetDefaultManager(RUNTIME_CLASS(CSliderRecordingLook));
        Look::Reset();
    }
    void TearDown() override {
        if (slider.GetSafeHwnd() != NULL) slider.DestroyWindow();
        ControlsTest::TearDown();
    }
    // At (20, 20) of the parent, range 0..10, in the layer's style.
    void MakeSlider(DWORD style, int ticFreq = 1) {
        const CRect rect = (style & TBS_VERT) ? CRect(20, 20, 60, 220) : CRect(20, 20, 220, 60);
        ASSERT_TRUE(slider.Create(WS_CHILD | WS_VISIBLE | style, rect, &parent, 60));
        slider.SetRange(0, 10, TRUE);
        slider.SendMessage(TBM_SETTICFREQ, ticFreq);
        slider.SendMessage(RUZA_ONSETCONTROLVMMODE, TRUE);
        Pump();
    }
    void Paint() {
        Look::Reset();
        CClientDC dc(&slider);
        slider.SendMessage(WM_PRINTCLIENT, (WPARAM)dc.GetSafeHdc(), PRF_CLIENT);
    }
    CRect Thumb() {
        CRect thumb;
        slider.SendMessage(TBM_GETTHUMBRECT, 0, (LPARAM)(LPRECT)&thumb);
        return thumb;
    }
    // Where the thumb's centre stands along the axis at a position.
    int ThumbCentreAt(int pos, BOOL vertical) {
        slider.SetPos(pos);
        const CPoint centre = Thumb().CenterPoint();
        return vertical ? centre.y : centre.x;
    }

    CRuzaSliderCtrl slider;
};

TEST_F(SliderTest, WithoutTheStyleItLooksExactlyAsTheNativeTrackbar) {
    const DWORD style = WS_CHILD | WS_VISIBLE | TBS_AUTOTICKS | TBS_BOTH | TBS_ENABLESELRANGE;
    CSliderCtrl native;
    ASSERT_TRUE(native.Create(style, CRect(20, 70, 220, 110), &parent, 61));
    ASSERT_TRUE(slider.Create(style, CRect(20, 20, 220, 60), &parent, 60));
    for (CSliderCtrl* each : {&native, static_cast<CSliderCtrl*>(&slider)}) {
        each->SetRange(0, 10, TRUE);
        each->SetPos(4);
        each->SetSelection(2, 7);
        each->SendMessage(TBM_SETTICFREQ, 2);
    }
    Pump();
    Look::Reset();
    EXPECT_TRUE(Print(native) == Print(slider));
    EXPECT_EQ(Look::channels + Look::thumbs, 0) << "the look is not asked";
    slider.SendMessage(RUZA_ONSETCONTROLVMMODE, TRUE);
    EXPECT_GE(Look::thumbs, 1) << "the style repaints at once";
    EXPECT_FALSE(Print(native) == Print(slider));
    native.DestroyWindow();
}

// Tics stand where the thumb's centre stands at their values, the two ends
// included, on the sides the style asks for; with a frequency of 2 every
// even value has one (asking for the i-th tic by its value would skip
// most of them).
TEST_F(SliderTest, TicsLineUpWithTheThumb) {
    struct Case {
        const char* name;
        DWORD style;
        int leftTopTics, rightBottomTics;  // per tic value
    };
    const Case cases[] = {
        {"horizontal, both sides", TBS_AUTOTICKS | TBS_BOTH, 1, 1},
        {"horizontal, below", TBS_AUTOTICKS, 0, 1},
        {"horizontal, above", TBS_AUTOTICKS | TBS_TOP, 1, 0},
        {"vertical, both sides", TBS_AUTOTICKS | TBS_BOTH | TBS_VERT, 1, 1},
        {"vertical, left", TBS_AUTOTICKS | TBS_LEFT | TBS_VERT, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeSlider(c.style, 2);
        const BOOL vertical = (c.style & TBS_VERT) != 0;
        std::set<int> expected;
        for (int value : {0, 2, 4, 6, 8, 10}) expected.insert(ThumbCentreAt(value, vertical));
        slider.SetPos(5);
        Paint();
        const CRect thumb = Thumb();
        const int extent = vertical ? thumb.Height() : thumb.Width();
        const int length = std::max(extent / 3, 3);
        int leftTop = 0, rightBottom = 0;
        for (const DrawnPart& tic : Look::tics) {
            const int p = vertical ? tic.rect.top : tic.rect.left;
            bool near = false;
            for (int e : expected) near = near || std::abs(p - e) <= 1;
            EXPECT_TRUE(near) << "a tic at " << p;
            EXPECT_EQ(vertical ? tic.rect.Height() : tic.rect.Width(), 1);
            EXPECT_EQ(vertical ? tic.rect.Width() : tic.rect.Height(), length);
            if (tic.flag) {
                ++leftTop;
                EXPECT_EQ(vertical ? tic.rect.right : tic.rect.bottom, (vertical ? thumb.left : thumb.top) - 1);
            } else {
                ++rightBottom;
                EXPECT_EQ(vertical ? tic.rect.left : tic.rect.top, (vertical ? thumb.right : thumb.bottom) + 1);
            }
        }
        // Every tic once on each side that has tics.
        EXPECT_EQ(leftTop, 6 * c.leftTopTics);
        EXPECT_EQ(rightBottom, 6 * c.rightBottomTics);
        slider.DestroyWindow();
    }
}

TEST_F(SliderTest, SelectionRectangleSnapsToTicsAndIsEmptyWithoutARange) {
    struct Case {
        int start, end;
        BOOL empty;
    };
    const Case cases[] = {{2, 8, FALSE}, {0, 10, FALSE}, {5, 5, TRUE}, {8, 2, TRUE}, {-20, -5, TRUE}, {15, 30, TRUE}};
    MakeSlider(TBS_AUTOTICKS | TBS_BOTH | TBS_ENABLESELRANGE);
    std::set<int> tics;
    for (int value = 0; value <= 10; ++value) tics.insert(ThumbCentreAt(value, FALSE));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << ".." << c.end);
        slider.SendMessage(TBM_SETSELSTART, FALSE, c.start);
        slider.SendMessage(TBM_SETSELEND, FALSE, c.end);
        const CRect selection = slider.GetSelectionRect();
        EXPECT_EQ((BOOL)selection.IsRectEmpty(), c.empty);
        Paint();
        if (c.empty) {
            EXPECT_TRUE(Look::markers.empty());
            continue;
        }
        // The end edge lands on a tic.
        bool onTic = false;
        for (int t : tics) onTic = onTic || std::abs(selection.right - t) <= 1;
        EXPECT_TRUE(onTic) << selection.right;
        // A start and an end marker on each side; the start's straddles the
        // start edge.
        ASSERT_EQ(Look::markers.size(), 4u);
        int starts = 0;
        for (const DrawnPart& marker : Look::markers) {
            if (!marker.flag) continue;
            ++starts;
            EXPECT_LT(marker.rect.left, selection.left);
            EXPECT_GE(marker.rect.right, selection.left);
        }
        EXPECT_EQ(starts, 2);
    }
    // With tics at every even value a selection of 3..5 widens to the tics
    // around it: the start edge just after the tic at 2, the end on the
    // tic at 6.
    slider.DestroyWindow();
    MakeSlider(TBS_AUTOTICKS | TBS_BOTH | TBS_ENABLESELRANGE, 2);
    const int tic2 = ThumbCentreAt(2, FALSE), tic6 = ThumbCentreAt(6, FALSE);
    slider.SendMessage(TBM_SETSELSTART, FALSE, 3);
    slider.SendMessage(TBM_SETSELEND, FALSE, 5);
    const CRect widened = slider.GetSelectionRect();
    EXPECT_NEAR(widened.left, tic2 + 1, 1);
    EXPECT_NEAR(widened.right, tic6, 1);

    // Without the style there is no selection.
    slider.DestroyWindow();
    MakeSlider(TBS_AUTOTICKS | TBS_BOTH);
    slider.SetSelection(2, 8);
    EXPECT_TRUE(slider.GetSelectionRect().IsRectEmpty());
}

TEST_F(SliderTest, ThumbHotPressedAndFocused) {
    MakeSlider(TBS_AUTOTICKS);
    slider.SetPos(5);
    const CPoint centre = Thumb().CenterPoint();
    MouseMove(slider, centre);
    EXPECT_TRUE(slider.IsThumbHighlighted());
    Paint();
    EXPECT_TRUE(Look::thumbHighlighted);
    EXPECT_FALSE(Look::thumbPressed);

    MouseDown(slider, centre);
    EXPECT_TRUE(slider.IsThumbPressed());
    Paint();
    EXPECT_TRUE(Look::thumbPressed);
    MouseUp(slider, centre);
    EXPECT_FALSE(slider.IsThumbPressed());

    // Leaving clears the hot thumb; the focus alone highlights it.
    parent.SetFocus();
    MouseMove(slider, {-50, -50});
    Advance(300);
    EXPECT_FALSE(slider.IsThumbHighlighted());
    Paint();
    EXPECT_FALSE(Look::thumbHighlighted);
    slider.SetFocus();
    Pump();
    Paint();
    EXPECT_TRUE(Look::thumbHighlighted);

    slider.EnableWindow(FALSE);
    Paint();
    EXPECT_TRUE(Look::thumbDisabled);
}

TEST_F(SliderTest, PressOffTheThumbIsNoThumbPress) {
    MakeSlider(TBS_AUTOTICKS);
    slider.SetPos(0);
    const CRect thumb = Thumb();
    MouseDown(slider, {thumb.right + 60, thumb.CenterPoint().y});
    EXPECT_FALSE(slider.IsThumbPressed());
    MouseUp(slider, {thumb.right + 60, thumb.CenterPoint().y});
}

TEST_F(SliderTest, WithoutAThumbNothingTracksIt) {
    MakeSlider(TBS_AUTOTICKS | TBS_NOTHUMB);
    const CRect thumb = Thumb();
    MouseMove(slider, thumb.CenterPoint());
    MouseDown(slider, thumb.CenterPoint());
    EXPECT_FALSE(slider.IsThumbHighlighted());
    EXPECT_FALSE(slider.IsThumbPressed());
    MouseUp(slider, thumb.CenterPoint());
    Paint();
    EXPECT_EQ(Look::thumbs, 0);
    EXPECT_EQ(Look::channels, 1);
}

// The focus rectangle is on from the start: a focused slider's client edge
// differs from an unfocused one's.
TEST_F(SliderTest, FocusedSliderDrawsItsFocusRectangle) {
    MakeSlider(TBS_AUTOTICKS);
    parent.SetFocus();
    Pump();
    const std::vector<COLORREF> unfocused = Print(slider);
    slider.SetFocus();
    Pump();
    const std::vector<COLORREF> focused = Print(slider);
    CRect client;
    slider.GetClientRect(client);
    int edgeChanges = 0;
    for (int x = 0; x < client.Width(); ++x)
        if (unfocused[x] != focused[x]) ++edgeChanges;
    EXPECT_GT(edgeChanges, client.Width() / 4) << "the top edge shows the dotted rectangle";
}

}  // namespace

namespace {

// The painted channel shows the selection in the highlight colour: the
// look's own shrink across the channel still leaves a filled line.
TEST_F(SliderTest, PaintedChannelShowsTheSelection) {
    MakeSlider(TBS_AUTOTICKS | TBS_BOTH | TBS_ENABLESELRANGE);
    slider.SetSelection(2, 8);
    const CRect selection = slider.GetSelectionRect();
    ASSERT_FALSE(selection.IsRectEmpty());
    CRect client;
    slider.GetClientRect(client);
    const std::vector<COLORREF> pixels = Print(slider);
    const CPoint middle = selection.CenterPoint();
    EXPECT_EQ(pixels[middle.y * client.Width() + middle.x], GetGlobalData().colorHighlight);
    EXPECT_NE(pixels[middle.y * client.Width() + selection.right + 3], GetGlobalData().colorHighlight);
}

}  // namespace
