// A toolbar button draws its image in its state.
#include "ui/toolbars/RuzaToolbarButton.h"

#include "../foundation/StripTestSupport.h"
#include "ui/toolbars/RuzaToolBar.h"
#include "ui/visualmanager/RuzaVisualManager.h"

#include <gtest/gtest.h>

namespace {

using striptest::Canvas;
using striptest::kSentinel;

constexpr COLORREF kButtonImage = RGB(20, 200, 40);

class ButtonDraw : public striptest::StripTest {
protected:
    void SetUp() override {
        StripTest::SetUp();
        ASSERT_TRUE(images.SetImageSize(CSize(8, 8)));
        HDC screen = ::GetDC(NULL);
        HBITMAP bitmap = ::CreateCompatibleBitmap(screen, 8, 8);
        ::ReleaseDC(NULL, screen);
        CDC dc;
        dc.CreateCompatibleDC(NULL);
        HGDIOBJ old = ::SelectObject(dc.GetSafeHdc(), bitmap);
        CBrush brush(kButtonImage);
        CRect all(0, 0, 8, 8);
        dc.FillRect(&all, &brush);
        ::SelectObject(dc.GetSafeHdc(), old);
        ASSERT_EQ(images.AddImage(bitmap), 0);
        ::DeleteObject(bitmap);
    }
    // Draws the button into a 16 x 16 rectangle at (4, 4).
    void Draw(CRuzaToolbarButton& button, Canvas& canvas, BOOL grayDisabled = FALSE) {
        CRuzaImageDrawScope scope;
        ASSERT_TRUE(images.BeginDraw(scope));
        button.OnDraw(canvas.Dc(), CRect(4, 4, 20, 20), &images, TRUE, FALSE, FALSE, FALSE, grayDisabled);
        images.EndDraw(scope);
    }

    CRuzaToolBarImages images;
};

TEST_F(ButtonDraw, TheImageIsCentredAndAPressedOneMovesDownRight) {
    ASSERT_TRUE(CRuzaVisualManager::GetInstance()->IsOffsetPressedButton());
    CRuzaToolbarButton button(1, 0);
    Canvas canvas(24, 24);
    Draw(button, canvas);
    // The 8 x 8 image sits at (8, 8) in the 16 x 16 button at (4, 4).
    EXPECT_EQ(canvas.At(8, 8), kButtonImage);
    EXPECT_EQ(canvas.At(15, 15), kButtonImage);
    EXPECT_EQ(canvas.At(7, 7), kSentinel);
    EXPECT_EQ(canvas.At(16, 16), kSentinel);
    EXPECT_TRUE(button.m_bHorz);

    button.m_nStyle = CRuzaToolbarButton::kStylePressed;
    canvas.Fill(kSentinel);
    Draw(button, canvas);
    EXPECT_EQ(canvas.At(16, 16), kButtonImage);
    EXPECT_NE(canvas.At(8, 8), kButtonImage);
}

TEST_F(ButtonDraw, ADisabledButtonIsGreyedOnlyWhenAsked) {
    CRuzaToolbarButton button(1, 0);
    button.m_nStyle = CRuzaToolbarButton::kStyleDisabled;
    Canvas canvas(24, 24);
    Draw(button, canvas, FALSE);
    EXPECT_EQ(canvas.At(12, 12), kButtonImage);
    canvas.Fill(kSentinel);
    Draw(button, canvas, TRUE);
    EXPECT_NE(canvas.At(12, 12), kButtonImage);
    EXPECT_NE(canvas.At(12, 12), kSentinel);
}

TEST_F(ButtonDraw, WithoutAnImageOrAStripNothingIsDrawn) {
    CRuzaToolbarButton noImage(1, -1);
    Canvas canvas(24, 24);
    Draw(noImage, canvas);
    EXPECT_EQ(canvas.At(12, 12), kSentinel);
    CRuzaToolbarButton button(1, 0);
    button.m_bImage = FALSE;
    Draw(button, canvas);
    EXPECT_EQ(canvas.At(12, 12), kSentinel);
    button.m_bImage = TRUE;
    button.OnDraw(canvas.Dc(), CRect(4, 4, 20, 20), NULL);
    EXPECT_EQ(canvas.At(12, 12), kSentinel);
}

TEST(ButtonModel, StandardAndProtectedCommandsAreNotEditable) {
    EXPECT_TRUE(CRuzaToolbarButton(100, 0).IsEditable());
    CRuzaToolbarButton locked(100, 0, NULL, FALSE, TRUE);
    EXPECT_TRUE(locked.IsEditable()) << "a locked button's command decides";
    EXPECT_FALSE(CRuzaToolbarButton(0xE110, 0).IsEditable()) << "a recently used file";
    EXPECT_FALSE(CRuzaToolbarButton(0xF060, 0).IsEditable()) << "a system command";
    CRuzaToolbarButton::m_lstProtectedCommands.AddTail(100);
    EXPECT_FALSE(CRuzaToolbarButton(100, 0).IsEditable());
    CRuzaToolbarButton::m_lstProtectedCommands.RemoveAll();
}

}  // namespace
