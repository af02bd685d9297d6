// Without a theme module (the product's case on this platform) every theme
// handle and entry point stays empty and every themed drawing answers
// FALSE, so the looks draw classically.
#include "VisualManagerHarness.h"

#include "ui/foundation/RuzaVisualManager.h"
#include "ui/foundation/RuzaWinXPThemeManager.h"

#include <gtest/gtest.h>

TEST(ThemeAbsent, HandlesAndEntryPointsStayEmptyAndDrawingRefuses) {
    // This test installs no fake provider of its own, so the constructor meets the platform as it
    // is.
    CRuzaWinXPThemeManager themes;
    EXPECT_EQ(nullptr, themes.m_hThemeDLL);
    for (HTHEME theme : {themes.m_hThemeWindow, themes.m_hThemeButton, themes.m_hThemeProgress, themes.m_hThemeToolTip,
                         themes.m_hThemeNavigation}) {
        EXPECT_EQ(nullptr, theme);
    }
    EXPECT_EQ(nullptr, themes.m_pfOpenThemeData);
    EXPECT_EQ(nullptr, themes.m_pfGetWindowTheme);

    vmtest::ProbeCanvas canvas(40, 40);
    CDC* dc = canvas.DC();
    const CRect rect(0, 0, 20, 20);
    EXPECT_FALSE(themes.DrawCaptionButtonGlass(dc, rect, FALSE, FALSE, TRUE, TRUE));
    // The same call a second time: a refusal must leave no half-made renderer behind that would
    // let a later call through.
    EXPECT_FALSE(themes.DrawCaptionButtonGlass(dc, rect, FALSE, FALSE, TRUE, TRUE)) << "the empty renderer stays";
    EXPECT_FALSE(themes.DrawPushButton(dc, rect, NULL, 0));
    EXPECT_FALSE(themes.DrawStatusBarProgress(dc, NULL, rect, 10, 5, 0, 0, 0, TRUE));
    EXPECT_FALSE(themes.DrawComboDropButton(dc, rect, FALSE, FALSE, FALSE));
    EXPECT_FALSE(themes.DrawComboBorder(dc, rect, FALSE, TRUE, FALSE));
    EXPECT_FALSE(themes.DrawCheckBox(dc, rect, FALSE, 1, TRUE, FALSE));
    EXPECT_FALSE(themes.DrawRadioButton(dc, rect, FALSE, TRUE, TRUE, FALSE));
    EXPECT_FALSE(themes.DrawProgressBar(dc, rect, rect, FALSE, FALSE, 5, 0, 10));
    EXPECT_EQ(CRuzaWinXPThemeManager::WinXpTheme_None, themes.GetWinXPColorScheme());
    // The allowed rectangle is empty, so any changed pixel on the canvas fails the test. A method
    // that draws a part and then answers FALSE is caught here, not by its return value.
    EXPECT_TRUE(canvas.UntouchedOutside(CRect(0, 0, 0, 0)));
}

TEST(ThemeAbsent, TooltipBorderAsksNoUnboundEntryPoint) {
    CRuzaVisualManager manager(TRUE);
    // Calling an empty function pointer would crash the test instead of failing it, so reaching
    // the zero size also shows that the pointer was tested first.
    EXPECT_EQ(CSize(0, 0), manager.GetToolTipBorderSize(NULL));
}
