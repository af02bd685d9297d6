// The tooltip of a toolbar shows the image of the button under the cursor.
#include "ui/foundation/RuzaToolTipCtrl.h"

#include "StripTestSupport.h"
#include "controls/controls.h"
#include "ui/toolbars/RuzaToolBar.h"
#include "ui/toolbars/RuzaToolbarButton.h"

#include <gtest/gtest.h>

namespace {

using striptest::Canvas;
using striptest::kSentinel;

// Two colours that differ from each other and from the sentinel, so one pixel tells which button's
// image was drawn.
constexpr COLORREF kGreenImage = RGB(20, 200, 40);
constexpr COLORREF kBlueImage = RGB(30, 60, 220);

// Puts buttons straight into the bar's list with rectangles chosen by the test, so hit testing
// needs no layout.
class CIconToolBar : public CRuzaToolBar {
public:
    CRuzaToolbarButton* Add(UINT id, int image, CRect rect) {
        auto* button = new CRuzaToolbarButton(id, image);
        button->m_rect = rect;
        button->m_pWndParent = this;
        m_Buttons.AddTail(button);
        return button;
    }
    void Lock() { m_bLocked = TRUE; }
};

// The images and the large-icon flag are static members of the toolbar class, so each test fills
// the strip anew and clears both afterwards.
class TooltipIcon : public striptest::StripTest {
protected:
    void SetUp() override {
        StripTest::SetUp();
        ASSERT_TRUE(TavRegisterControlClasses());
        CRuzaToolBarImages& images = CRuzaToolBar::GetImages();
        images.Clear();
        ASSERT_TRUE(images.SetImageSize(CSize(16, 16)));
        // The order gives the indexes: green becomes image 0 and blue image 1, as the buttons
        // below expect.
        for (COLORREF color : {kGreenImage, kBlueImage}) {
            HBITMAP bitmap = striptest::SolidBitmap(16, 16, color);
            images.AddImage(bitmap);
            ::DeleteObject(bitmap);
        }
        ASSERT_EQ(images.GetCount(), 2);
        // The bar's corner at (200, 200) is the offset that HoverAt adds to reach the screen.
        ASSERT_TRUE(bar.CreateEx(0, AfxRegisterWndClass(0), L"bar", WS_POPUP | WS_VISIBLE, 200, 200, 100, 30,
                                 nullptr, nullptr));
        // The rectangles touch at x = 24 and end at 48, leaving the rest of the 100-pixel bar
        // without a button.
        green = bar.Add(1, 0, CRect(0, 0, 24, 24));
        blue = bar.Add(2, 1, CRect(24, 0, 48, 24));
        ASSERT_TRUE(tip.Create(&bar));
    }
    void TearDown() override {
        // The tooltip goes before the bar it was created for.
        tip.DestroyWindow();
        bar.DestroyWindow();
        CRuzaToolBar::GetImages().Clear();
        CRuzaToolBar::m_bLargeIcons = FALSE;
        StripTest::TearDown();
    }
    // Puts the cursor over a point of the bar and lets the tooltip find the
    // button there.
    void HoverAt(int x, int y) {
        ::SetCursorPos(200 + x, 200 + y);
        tip.SetDescription(_T(""));
    }

    CIconToolBar bar;
    CRuzaToolTipCtrl tip;
    CRuzaToolbarButton* green = nullptr;
    CRuzaToolbarButton* blue = nullptr;
};

TEST_F(TooltipIcon, TheHotButtonsImageIsDrawn) {
    // x = 30 lies in the second button, 24 to 47.
    HoverAt(30, 10);
    EXPECT_EQ(tip.GetIconSize(), CSize(16, 16));
    Canvas canvas(40, 40);
    const COLORREF textColor = canvas.Dc()->GetTextColor();
    ASSERT_TRUE(tip.OnDrawIcon(canvas.Dc(), CRect(8, 8, 24, 24)));
    // The far corner is (23, 23), since the rectangle leaves out its right and bottom edges; the
    // points after it lie just outside.
    for (CPoint p : {CPoint(8, 8), CPoint(16, 16), CPoint(23, 23)})
        EXPECT_EQ(canvas.At(p.x, p.y), kBlueImage) << p.x << "," << p.y;
    for (CPoint p : {CPoint(7, 7), CPoint(24, 24), CPoint(24, 8), CPoint(8, 24)})
        EXPECT_EQ(canvas.At(p.x, p.y), kSentinel) << "outside the icon " << p.x << "," << p.y;
    EXPECT_EQ(canvas.Dc()->GetTextColor(), textColor);

    HoverAt(5, 10);
    // Wiped first, so the blue of the earlier draw cannot be mistaken for a result.
    canvas.Fill(kSentinel);
    ASSERT_TRUE(tip.OnDrawIcon(canvas.Dc(), CRect(8, 8, 24, 24)));
    EXPECT_EQ(canvas.At(16, 16), kGreenImage);
}

TEST_F(TooltipIcon, TheIconIsThePlainImageWhateverTheButtonsState) {
    // A disabled, pressed button with text, under large icons: its image is
    // drawn as that of a plain button, and everything is put back.
    blue->m_nStyle = CRuzaToolbarButton::kStyleDisabled | CRuzaToolbarButton::kStylePressed;
    blue->m_bText = TRUE;
    blue->m_bImage = FALSE;
    blue->m_strText = _T("Blue");
    CRuzaToolBar::m_bLargeIcons = TRUE;
    HoverAt(30, 10);
    Canvas canvas(40, 40);
    ASSERT_TRUE(tip.OnDrawIcon(canvas.Dc(), CRect(8, 8, 24, 24)));
    EXPECT_EQ(canvas.At(8, 8), kBlueImage) << "not moved by the pressed offset";
    EXPECT_EQ(canvas.At(16, 16), kBlueImage) << "not greyed";
    EXPECT_EQ(canvas.At(30, 16), kSentinel) << "no text";
    // The button and the static flag are shared with the real toolbar, so they must hold the same
    // values after the drawing as before.
    EXPECT_EQ(blue->m_nStyle, CRuzaToolbarButton::kStyleDisabled | CRuzaToolbarButton::kStylePressed);
    EXPECT_TRUE(blue->m_bText);
    EXPECT_FALSE(blue->m_bImage);
    EXPECT_TRUE(CRuzaToolBar::m_bLargeIcons);
}

TEST_F(TooltipIcon, NoButtonOrNoImagesDrawsNothing) {
    Canvas canvas(40, 40);
    // x = 80 is on the bar but past the last button, which ends at 48.
    HoverAt(80, 10);  // between no buttons
    EXPECT_FALSE(tip.OnDrawIcon(canvas.Dc(), CRect(8, 8, 24, 24)));
    EXPECT_EQ(tip.GetIconSize(), CSize(0, 0));
    // A locked bar without images of its own has no strip for the icon.
    bar.Lock();
    // The cursor is over the blue button this time, so only the lack of a strip can explain the
    // empty icon.
    HoverAt(30, 10);
    EXPECT_FALSE(tip.OnDrawIcon(canvas.Dc(), CRect(8, 8, 24, 24)));
    EXPECT_EQ(tip.GetIconSize(), CSize(0, 0));
    // Covers both refused calls, as the canvas was never refilled between them.
    EXPECT_EQ(canvas.At(16, 16), kSentinel);
}

}  // namespace
