// The colour picker control through mouse, keys and paint: the five kinds,
// the hexagon geometry, Ctrl and Shift drags, the ends of the ranges, and
// controls too small to divide by.
#include "ControlsTestSupport.h"

#include "ui/controls/RuzaCellObj.h"
#include "ui/controls/RuzaColorPickerCtrl.h"
#include "ui/foundation/RuzaDrawManager.h"
#include "ui/foundation/RuzaSystemData.h"
#include "user/sysparams.h"

#include <cmath>
#include <memory>

using namespace ctltest;

namespace {

constexpr UINT kPickerId = 301;

class ColorPickerTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        std::vector<BYTE> buffer(sizeof(LOGPALETTE) + sizeof(PALETTEENTRY) * 2);
        auto* logical = reinterpret_cast<LOGPALETTE*>(buffer.data());
        logical->palVersion = 0x300;
        logical->palNumEntries = 2;
        ASSERT_TRUE(palette.CreatePalette(logical));
    }
    // A picker of the kind at (10, 10) in the parent, with a palette.
    std::unique_ptr<CRuzaColorPickerCtrl> Make(int kind, int cx, int cy, COLORREF color = RGB(0, 0, 0)) {
        auto picker = std::make_unique<CRuzaColorPickerCtrl>();
        picker->SetType(kind);
        picker->SetPalette(&palette);
        picker->SetColor(color);
        EXPECT_TRUE(picker->Create(_T(""), WS_CHILD | WS_VISIBLE, CRect(10, 10, 10 + cx, 10 + cy), &parent, kPickerId));
        picker->UpdateWindow();
        return picker;
    }
    size_t Clicks(const CRuzaColorPickerCtrl& picker, UINT code = BN_CLICKED) const {
        size_t n = 0;
        for (UINT c : parent.Commands(picker.GetSafeHwnd())) n += c == code;
        return n;
    }
    static COLORREF PixelOf(CWnd& wnd, int x, int y) {
        CClientDC dc(&wnd);
        return dc.GetPixel(x, y);
    }
    // Holds the button down at from, moves to to with the keys, lets go.
    void Drag(CWnd& wnd, CPoint from, CPoint to, std::initializer_list<WORD> keys = {}) {
        for (WORD vk : keys) TavKeyInput(vk, TRUE);
        Pump();
        MouseDown(wnd, from);
        MouseMove(wnd, to);
        MouseUp(wnd, to);
        for (WORD vk : keys) TavKeyInput(vk, FALSE);
        Pump();
    }

    CPalette palette;
};

TEST_F(ColorPickerTest, ColourHexagonsAreSixRingsAroundWhite) {
    auto picker = Make(CRuzaColorPickerCtrl::kColourHexagons, 130, 130, RGB(255, 255, 255));
    ASSERT_EQ(picker->GetCellCount(), 127);
    EXPECT_EQ(picker->GetCell(0)->GetSize(), 11);
    EXPECT_EQ(picker->GetCell(0)->GetColor(), RGB(255, 255, 255));
    EXPECT_EQ(CPoint(picker->GetCell(0)->GetX(), picker->GetCell(0)->GetY()), CPoint(65, 65));
    // The white centre is selected: the inner black rim (a hexagon of
    // size - 1) runs just inside its right edge; the middle stays white.
    EXPECT_EQ(PixelOf(*picker, 65 + 4, 65), RGB(0, 0, 0));
    EXPECT_EQ(PixelOf(*picker, 65, 65), RGB(255, 255, 255));
    // The first ring starts at the right and its lightness falls outwards.
    EXPECT_EQ(picker->GetCell(1)->GetX(), 65 + 11);
    double h, s, l1, l6;
    CRuzaDrawManager::RGBToHLS(picker->GetCell(1)->GetColor(), &h, &s, &l1);
    CRuzaDrawManager::RGBToHLS(picker->GetCell(126)->GetColor(), &h, &s, &l6);
    EXPECT_GT(l1, l6);
}

TEST_F(ColorPickerTest, GreyHexagonsRunFromWhiteToBlack) {
    auto picker = Make(CRuzaColorPickerCtrl::kGreyHexagons, 286, 42, RGB(255, 255, 255));
    ASSERT_EQ(picker->GetCellCount(), 17);
    EXPECT_EQ(picker->GetCell(0)->GetColor(), RGB(255, 255, 255));
    EXPECT_EQ(picker->GetCell(16)->GetColor(), RGB(0, 0, 0));
    EXPECT_GT(picker->GetCell(0)->GetSize(), picker->GetCell(1)->GetSize());
    // 240 down in steps of 15.
    EXPECT_EQ(picker->GetCell(1)->GetColor(), RGB(240, 240, 240));
    EXPECT_EQ(picker->GetCell(8)->GetColor(), RGB(135, 135, 135));

    // The arrows walk the row and stop at its end.
    picker->SetFocus();
    for (int i = 0; i < 20; ++i) Key(VK_RIGHT);
    EXPECT_EQ(picker->GetColor(), RGB(0, 0, 0));
    Key(VK_LEFT);
    EXPECT_EQ(picker->GetColor(), RGB(30, 30, 30));
    EXPECT_EQ(Clicks(*picker), 21u);
}

TEST_F(ColorPickerTest, SnappingTable) {
    struct Case {
        int channel, snap, snapped;
    };
    const Case cases[] = {{5, 0, 5},     {5, 16, 0},     {245, 16, 255}, {120, 16, 128},
                          {200, 16, 192}, {100, 16, 100}, {112, 16, 112}, {113, 16, 128}};
    for (const Case& c : cases)
        EXPECT_EQ(CRuzaCellObj::SnapChannel(c.channel, c.snap), c.snapped) << c.channel << " snap " << c.snap;
}

TEST_F(ColorPickerTest, ColourHexagonKeysMoveByNeighbourAndNeedASelection) {
    auto picker = Make(CRuzaColorPickerCtrl::kColourHexagons, 130, 130, RGB(255, 255, 255));
    picker->SetFocus();
    Key(VK_RIGHT);
    EXPECT_EQ(picker->GetColor(), picker->GetCell(1)->GetColor());
    EXPECT_EQ(Clicks(*picker), 1u);
    Key(VK_LEFT);
    EXPECT_EQ(picker->GetColor(), RGB(255, 255, 255));

    // A colour no hexagon holds: no frame, and the keys do nothing.
    picker->SetColorAndRedraw(RGB(1, 2, 3));
    Key(VK_RIGHT);
    EXPECT_EQ(picker->GetColor(), RGB(1, 2, 3));
    EXPECT_EQ(Clicks(*picker), 2u);
    EXPECT_EQ(PixelOf(*picker, 65 + 4, 65), RGB(255, 255, 255));
}

TEST_F(ColorPickerTest, ClickOnAHexagonPicksItAndADoubleClickIsReported) {
    auto picker = Make(CRuzaColorPickerCtrl::kColourHexagons, 130, 130, RGB(255, 255, 255));
    const CRuzaCellObj* cell = picker->GetCell(20);
    Click(*picker, CPoint(cell->GetX(), cell->GetY()));
    EXPECT_EQ(picker->GetColor(), cell->GetColor());
    EXPECT_GE(Clicks(*picker), 1u);
    // Between the hexagons' corners nothing is picked.
    const size_t before = Clicks(*picker);
    Click(*picker, CPoint(1, 1));
    EXPECT_EQ(Clicks(*picker), before);
    EXPECT_EQ(picker->GetColor(), cell->GetColor());

    const CPoint p = ToScreen(*picker, CPoint(65, 65));
    TavAdvanceClock(1000);
    for (int i = 0; i < 2; ++i) {
        TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTDOWN, p.x, p.y);
        TavMouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTUP, p.x, p.y);
    }
    Pump();
    EXPECT_EQ(Clicks(*picker, BN_DOUBLECLICKED), 1u);
}

TEST_F(ColorPickerTest, FieldDragsWithShiftAndCtrlHoldOneValue) {
    auto field = Make(CRuzaColorPickerCtrl::kHueSatField, 100, 80);
    Drag(*field, CPoint(50, 40), CPoint(25, 20));
    EXPECT_DOUBLE_EQ(field->GetHue(), 0.25);
    EXPECT_DOUBLE_EQ(field->GetSaturation(), 0.75);
    EXPECT_EQ(field->GetColor(), CRuzaDrawManager::HLSToRGB(0.25, field->GetLightness(), 0.75));

    // Shift: only the hue follows the pointer.
    Drag(*field, CPoint(25, 20), CPoint(75, 60), {VK_SHIFT});
    EXPECT_DOUBLE_EQ(field->GetHue(), 0.75);
    EXPECT_DOUBLE_EQ(field->GetSaturation(), 0.75);
    // Ctrl: only the saturation.
    Drag(*field, CPoint(75, 20), CPoint(10, 60), {VK_CONTROL});
    EXPECT_DOUBLE_EQ(field->GetHue(), 0.75);
    EXPECT_DOUBLE_EQ(field->GetSaturation(), 0.25);
    // Every move while held notifies, changed or not.
    EXPECT_EQ(Clicks(*field), 6u);
}

TEST_F(ColorPickerTest, LightnessBarClampsAboveAndBelowAndStopsAtItsEnds) {
    auto bar = Make(CRuzaColorPickerCtrl::kLightnessBar, 40, 110);
    Drag(*bar, CPoint(5, 50), CPoint(5, 0));
    EXPECT_DOUBLE_EQ(bar->GetLightness(), 1.0);
    const size_t clicks = Clicks(*bar);
    bar->SetFocus();
    Key(VK_UP);  // already 1: nothing changes, nobody is told
    EXPECT_EQ(Clicks(*bar), clicks);
    Key(VK_DOWN);
    EXPECT_NEAR(bar->GetLightness(), 0.95, 1e-9);
    EXPECT_EQ(Clicks(*bar), clicks + 1);
    Drag(*bar, CPoint(5, 50), CPoint(5, 109));
    EXPECT_DOUBLE_EQ(bar->GetLightness(), 0.0);
}

TEST_F(ColorPickerTest, FieldKeysStepHueAndSaturation) {
    auto field = Make(CRuzaColorPickerCtrl::kHueSatField, 100, 80);
    field->SetHLS(0.5, 0.5, 0.5, TRUE);
    field->SetFocus();
    const struct {
        WORD vk;
        double hue, saturation;
    } steps[] = {{VK_RIGHT, 0.55, 0.5}, {VK_LEFT, 0.5, 0.5}, {VK_UP, 0.5, 0.55}, {VK_DOWN, 0.5, 0.5}};
    for (const auto& s : steps) {
        Key(s.vk);
        EXPECT_NEAR(field->GetHue(), s.hue, 1e-9);
        EXPECT_NEAR(field->GetSaturation(), s.saturation, 1e-9);
    }
    EXPECT_EQ(Clicks(*field), 4u);
}

// Controls without room to divide by keep their values finite.
TEST_F(ColorPickerTest, EmptyExtentsGiveNoNaN) {
    struct Case {
        int kind, cx, cy;
    };
    const Case cases[] = {{CRuzaColorPickerCtrl::kLightnessBar, 30, 10},
                          {CRuzaColorPickerCtrl::kLightnessBar, 30, 6},
                          {CRuzaColorPickerCtrl::kHueSatField, 0, 40},
                          {CRuzaColorPickerCtrl::kHueSatField, 40, 0},
                          {CRuzaColorPickerCtrl::kHueSatField, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " " << c.cx << " x " << c.cy);
        auto picker = Make(c.kind, c.cx, c.cy);
        picker->SetHLS(0.3, 0.4, 0.6, TRUE);
        picker->SetCapture();
        picker->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(0, 0));
        picker->SendMessage(WM_MOUSEMOVE, MK_SHIFT, MAKELPARAM(3, 3));
        ::ReleaseCapture();
        EXPECT_FALSE(std::isnan(picker->GetHue()));
        EXPECT_FALSE(std::isnan(picker->GetLightness()));
        EXPECT_FALSE(std::isnan(picker->GetSaturation()));
        EXPECT_DOUBLE_EQ(picker->GetLightness(), 0.4);
        picker->DestroyWindow();
    }
}

TEST_F(ColorPickerTest, PreviewShowsNewAboveReferenceAndNothingWithoutPalette) {
    auto preview = Make(CRuzaColorPickerCtrl::kPreview, 60, 40, RGB(200, 0, 0));
    preview->SetReferenceColor(RGB(0, 0, 200));
    preview->Invalidate();
    preview->UpdateWindow();
    EXPECT_EQ(PixelOf(*preview, 30, 10), RGB(200, 0, 0));
    EXPECT_EQ(PixelOf(*preview, 30, 30), RGB(0, 0, 200));

    // Without a palette the control draws nothing at all.
    CClientDC dc(preview.get());
    dc.FillSolidRect(0, 0, 60, 40, RGB(1, 2, 3));
    preview->SetPalette(NULL);
    EXPECT_EQ(PixelOf(*preview, 30, 10), RGB(1, 2, 3));
}

TEST_F(ColorPickerTest, FieldPaintsHueAcrossAndSaturationUp) {
    auto field = Make(CRuzaColorPickerCtrl::kHueSatField, 100, 80);
    field->SetFocus();
    field->UpdateWindow();
    // Away from the marker and the frame: hue x / W, saturation y from the bottom.
    EXPECT_EQ(PixelOf(*field, 60, 20), CRuzaDrawManager::HLSToRGB(0.6, 0.5, 59.0 / 80));
    EXPECT_EQ(PixelOf(*field, 30, 70), CRuzaDrawManager::HLSToRGB(0.3, 0.5, 9.0 / 80));
}

// On a screen of a palette the field is painted in blocks of 4 by 4 and the
// hexagons paint with palette indexes; on a true-colour screen every pixel
// of the field has its own colour and the hexagons their snapped colour.
TEST_F(ColorPickerTest, OnAPaletteScreenTheFieldIsMadeOfBlocksAndHexagonsUseIndexes) {
    for (int bits : {8, 32}) {
        SCOPED_TRACE(bits);
        ::TavSetScreen(0, 0, bits, 0);
        GetGlobalData().UpdateSysColors();
        {
            auto field = Make(CRuzaColorPickerCtrl::kHueSatField, 100, 80);
            // Rows 20 to 23 and columns 40 to 43 are one block at 8 bits.
            const COLORREF corner = PixelOf(*field, 40, 20);
            const BOOL oneBlock = PixelOf(*field, 43, 20) == corner && PixelOf(*field, 40, 23) == corner &&
                                  PixelOf(*field, 43, 23) == corner;
            EXPECT_EQ(oneBlock, bits == 8);
            auto hexagons = Make(CRuzaColorPickerCtrl::kColourHexagons, 130, 130, RGB(255, 255, 255));
            ASSERT_GT(hexagons->GetCellCount(), 1);
            const COLORREF paint = hexagons->GetCell(1)->GetPaintColor();
            EXPECT_EQ((paint & 0xFF000000) == 0x01000000, bits == 8);
            if (bits != 8) EXPECT_EQ(paint, hexagons->GetCell(1)->GetColor());
        }
        ::TavSetScreen(0, 0, 32, 0);
        GetGlobalData().UpdateSysColors();
    }
}

}  // namespace

namespace {
// The hexagon of a cell at (x, y) of the size, as a region.
HRGN HexagonRegion(int x, int y, int size) {
    const int half = size / 2;
    const int h = (int)(size * 0.57735026f) / 2;
    POINT pts[6] = {{x - half, y - h}, {x, y - half}, {x + half, y - h},
                    {x + half, y + h}, {x, y + half}, {x - half, y + h}};
    return ::CreatePolygonRgn(pts, 6, ALTERNATE);
}
// A pixel of the region's w x h frame: in the region, with one of the points
// w across or h up or down outside it.
bool OnRegionFrame(HRGN rgn, int px, int py, int w, int h) {
    if (!::PtInRegion(rgn, px, py)) return false;
    return !::PtInRegion(rgn, px - w, py) || !::PtInRegion(rgn, px + w, py) ||
           !::PtInRegion(rgn, px, py - h) || !::PtInRegion(rgn, px, py + h);
}
}  // namespace

// The selected hexagon: two black 1-pixel frames (size + 2 and size - 1)
// over a 2-pixel frame one pixel higher, white with the focus, grey without.
TEST_F(ColorPickerTest, SelectionFrameOfAHexagonIsEveryPixelOfItsRegionsFrames) {
    for (bool focused : {false, true}) {
        SCOPED_TRACE(focused ? "focused" : "not focused");
        auto picker = Make(CRuzaColorPickerCtrl::kColourHexagons, 130, 130, RGB(255, 255, 255));
        const CRuzaCellObj* cell = picker->GetCell(40);
        picker->SetColor(cell->GetColor());
        if (focused) picker->SetFocus(); else parent.SetFocus();
        picker->Invalidate();
        picker->UpdateWindow();
        Pump();
        const int x = cell->GetX(), y = cell->GetY(), s = cell->GetSize();
        HRGN outer = HexagonRegion(x, y, s + 2), inner = HexagonRegion(x, y, s - 1);
        HRGN shade = HexagonRegion(x, y - 1, s + 2);
        const COLORREF shadeColour = focused ? RGB(255, 255, 255) : RGB(128, 128, 128);
        int wrong = 0;
        for (int py = y - s; py <= y + s; ++py)
            for (int px = x - s; px <= x + s; ++px) {
                COLORREF want = CLR_INVALID;
                if (OnRegionFrame(outer, px, py, 1, 1) || OnRegionFrame(inner, px, py, 1, 1))
                    want = RGB(0, 0, 0);
                else if (OnRegionFrame(shade, px, py, 2, 2))
                    want = shadeColour;
                if (want != CLR_INVALID && PixelOf(*picker, px, py) != want && ++wrong <= 5)
                    ADD_FAILURE() << "(" << px - x << ", " << py - y << ") is " << std::hex
                                  << PixelOf(*picker, px, py) << ", not " << want;
            }
        EXPECT_EQ(wrong, 0);
        ::DeleteObject(outer);
        ::DeleteObject(inner);
        ::DeleteObject(shade);
    }
}
