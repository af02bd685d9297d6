// Ellipses: the picture kept from the last one drawn is used again only for
// the same size, colours and dashes.
#include "ui/foundation/RuzaDrawManager.h"

#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaVisualManager.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

const COLORREF kSentinel = RGB(1, 2, 3);

class KeptEllipseTest : public ::testing::Test {
protected:
    void SetUp() override {
        dc.CreateCompatibleDC(NULL);
        bitmap.Attach(CRuzaDrawManager::CreateBitmap32(CSize(kW, -kH), (void**)&bits));
        old = dc.SelectObject(&bitmap);
    }
    void TearDown() override { dc.SelectObject(old); }

    struct Shape {
        CRect rect;
        COLORREF fill, border;
        int pattern;
    };
    // The canvas after one ellipse on the sentinel, its rectangle moved to
    // the top-left corner so that places can be compared.
    std::vector<DWORD> Picture(const Shape& s) {
        dc.FillSolidRect(0, 0, kW, kH, kSentinel);
        CRect rect = s.rect;
        rect.OffsetRect(2 - rect.left, 2 - rect.top);
        CRuzaDrawManager(dc).DrawEllipse(rect, s.fill, s.border, s.pattern);
        ::GdiFlush();
        return std::vector<DWORD>(bits, bits + kW * kH);
    }
    void Draw(const Shape& s) {
        CRuzaDrawManager(dc).DrawEllipse(s.rect, s.fill, s.border, s.pattern);
        ::GdiFlush();
    }

    static const int kW = 60, kH = 50;
    CDC dc;
    CBitmap bitmap;
    CBitmap* old = nullptr;
    DWORD* bits = nullptr;
};

// Each shape and the first one, drawn one right after the other, give what
// they give drawn after an ellipse unlike both (so drawn anew).
TEST_F(KeptEllipseTest, AnotherSizeColourOrDashIsDrawnAnew) {
    const COLORREF green = RGB(160, 208, 128), dark = RGB(71, 117, 44);
    const Shape first{CRect(0, 0, 11, 11), green, dark, 0};
    const Shape unlike{CRect(0, 0, 30, 21), RGB(0, 0, 250), RGB(250, 250, 0), 1};
    const struct {
        const char* what;
        Shape shape;
    } cases[] = {
        {"wider", {CRect(0, 0, 14, 11), green, dark, 0}},
        {"taller", {CRect(0, 0, 11, 15), green, dark, 0}},
        {"another fill", {CRect(0, 0, 11, 11), RGB(128, 128, 128), dark, 0}},
        {"another border", {CRect(0, 0, 11, 11), green, RGB(160, 160, 160), 0}},
        {"no fill", {CRect(0, 0, 11, 11), (COLORREF)-1, dark, 0}},
        {"dashed", {CRect(0, 0, 11, 11), green, dark, 2}},
    };
    Draw(unlike);
    const std::vector<DWORD> firstPicture = Picture(first);
    for (const auto& c : cases) {
        Draw(unlike);
        const std::vector<DWORD> anew = Picture(c.shape);
        EXPECT_NE(anew, firstPicture) << c.what;
        EXPECT_EQ(Picture(first), firstPicture) << "the first after " << c.what;
        EXPECT_EQ(Picture(c.shape), anew) << c.what << " after the first";
    }
}

// The same ellipse again lands where it is asked, over what lies there.
TEST_F(KeptEllipseTest, TheKeptPictureGoesWhereAndOverWhatItIsAsked) {
    const COLORREF fill = RGB(160, 208, 128), border = RGB(71, 117, 44);
    const COLORREF red = RGB(200, 10, 10), blue = RGB(10, 10, 200);
    auto paint = [&](COLORREF ground, int x, int y) {
        dc.FillSolidRect(0, 0, kW, kH, ground);
        CRuzaDrawManager(dc).DrawEllipse(CRect(x, y, x + 11, y + 11), fill, border);
        ::GdiFlush();
        std::vector<COLORREF> out;
        for (int j = 0; j < kH; ++j)
            for (int i = 0; i < kW; ++i) out.push_back(dc.GetPixel(i, j));
        return out;
    };
    const std::vector<COLORREF> first = paint(red, 2, 2);
    const std::vector<COLORREF> moved = paint(red, 30, 20);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const bool inside = x >= 30 && x < 41 && y >= 20 && y < 31;
            const COLORREF want = inside ? first[(size_t)(y - 18) * kW + (x - 28)] : red;
            ASSERT_EQ(moved[(size_t)y * kW + x], want) << x << "," << y;
        }
    const std::vector<COLORREF> onBlue = paint(blue, 30, 20);
    EXPECT_EQ(onBlue[(size_t)20 * kW + 30], blue) << "a corner keeps what lies below";
    EXPECT_EQ(onBlue[(size_t)25 * kW + 35], fill);
}

// The default image of an item without an icon follows the disabled state
// and a change of the system's grey text colour.
TEST_F(KeptEllipseTest, TheDefaultImageFollowsStateAndSystemColours) {
    CRuzaVisualManager* look = CRuzaVisualManager::GetInstance();
    ASSERT_NE(look, nullptr);
    const CRect image(10, 10, 26, 26);
    auto centre = [&](BOOL disabled) {
        dc.FillSolidRect(0, 0, kW, kH, kSentinel);
        look->OnDrawDefaultRibbonImage(&dc, image, disabled);
        ::GdiFlush();
        return dc.GetPixel(image.CenterPoint().x, image.CenterPoint().y);
    };
    const COLORREF enabled = centre(FALSE);
    ASSERT_NE(enabled, kSentinel);
    EXPECT_EQ(centre(TRUE), GetGlobalData().colorGrayText);
    const INT indexes[] = {COLOR_GRAYTEXT};
    const COLORREF before[] = {::GetSysColor(COLOR_GRAYTEXT)};
    const COLORREF after[] = {RGB(90, 40, 140)};
    TavSetSysColors(1, indexes, after);
    GetGlobalData().UpdateSysColors();
    EXPECT_EQ(centre(TRUE), RGB(90, 40, 140));
    EXPECT_EQ(centre(FALSE), enabled);
    TavSetSysColors(1, indexes, before);
    GetGlobalData().UpdateSysColors();
    EXPECT_EQ(centre(TRUE), before[0]);
}

}  // namespace
