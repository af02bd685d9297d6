// What auto-hide toolbars put on the screen: the button under the mouse
// painted hot and the one it left plain again, a toolbar wider than its
// button still showing the bar background beside it, nothing left over in
// the memory picture by an earlier paint under a look that fills less,
// and a title changed after a paint drawn and sized anew.
#include "afx/afx.h"
#include "DockingTestInput.h"
#include "afx/controlbar.h"
#include "ui/docking/RuzaAutoHideButton.h"
#include "ui/docking/RuzaAutoHideToolBar.h"
#include "ui/docking/RuzaDockManager.h"
#include "ui/docking/RuzaDockingControlBar.h"
#include "ui/foundation/RuzaMemDC.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/frames/RuzaFrameWnd.h"
#include "ui/foundation/RuzaVisualManager.h"
#include "ui/visualmanager/RuzaVisualManager2003.h"
#include "ui/visualmanager/RuzaVisualManagerXP.h"
#include "user/display.h"
#include "user/screenpeek.h"
#include "user/input.h"
#include "user/timers.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

constexpr COLORREF kAutoHidePaintHot = RGB(250, 20, 120);
constexpr COLORREF kAutoHidePaintLeftOver = RGB(255, 0, 255);

// A look that paints the face of a highlighted button in its own colour.
class CAutoHidePaintHotLook : public CRuzaVisualManager {
    DECLARE_DYNCREATE(CAutoHidePaintHotLook)
public:
    void OnFillAutoHideButton(CDC* pDC, CRect rect, CRuzaAutoHideButton* button) override {
        if (button != NULL && button->IsHighlighted())
            pDC->FillSolidRect(rect, kAutoHidePaintHot);
        else
            CRuzaVisualManager::OnFillAutoHideButton(pDC, rect, button);
    }
};
IMPLEMENT_DYNCREATE(CAutoHidePaintHotLook, CRuzaVisualManager)

// A button that paints its face in that colour when highlighted, under
// any look.
class CAutoHidePaintHotButton : public CRuzaAutoHideButton {
    DECLARE_DYNCREATE(CAutoHidePaintHotButton)
public:
    void OnFillBackground(CDC* pDC, CRect rect) override {
        if (IsHighlighted())
            pDC->FillSolidRect(rect, kAutoHidePaintHot);
        else
            CRuzaAutoHideButton::OnFillBackground(pDC, rect);
    }
};
IMPLEMENT_DYNCREATE(CAutoHidePaintHotButton, CRuzaAutoHideButton)

// A look that fills neither the bar background nor the button faces.
class CAutoHidePaintBareLook : public CRuzaVisualManager {
    DECLARE_DYNCREATE(CAutoHidePaintBareLook)
public:
    void OnFillBarBackground(CDC*, CRuzaBaseControlBar*, CRect, CRect, BOOL) override {}
    void OnFillAutoHideButton(CDC*, CRect, CRuzaAutoHideButton*) override {}
};
IMPLEMENT_DYNCREATE(CAutoHidePaintBareLook, CRuzaVisualManager)

class AutoHidePaint : public ::testing::Test {
protected:
    void SetUp() override {
        TavSetManualClock(TRUE, 9000000);
        TavResetInput();
        TavMouseInput(MOUSEEVENTF_MOVE, 0, 0);
        dockingtest::Pump();
    }
    void TearDown() override {
        TavMouseInput(MOUSEEVENTF_MOVE, 0, 0);
        dockingtest::Pump();
        Close();
        TavResetInput();
        TavSetManualClock(FALSE);
        CRuzaVisualManager::SetDefaultManager(NULL);
    }
    // The frame under the look with a pane pinned at the bottom edge for
    // each title.
    void Open(CRuntimeClass* look, const std::vector<LPCTSTR>& titles) {
        CRuzaVisualManager::SetDefaultManager(look);
        frame = new CRuzaFrameWnd;  // deletes itself with its window
        ASSERT_TRUE(frame->Create(NULL, _T("auto-hide paint"), WS_POPUP | WS_VISIBLE, CRect(100, 100, 900, 600)));
        ASSERT_TRUE(frame->GetDockManager()->EnableDocking(CBRS_ALIGN_ANY));
        ASSERT_TRUE(frame->GetDockManager()->EnableAutoHideBars(CBRS_ALIGN_ANY));
        for (LPCTSTR title : titles) {
            auto pane = std::make_unique<CRuzaDockingControlBar>();
            ASSERT_TRUE(pane->CreateWithRect(title, frame, CRect(0, 0, 160, 120), TRUE, 0x7400 + (UINT)panes.size(),
                                             WS_CHILD | WS_VISIBLE | CBRS_LEFT, 0x20,
                                             RUZA_BAR_CAN_FLOAT | RUZA_BAR_CAN_AUTOHIDE | RUZA_BAR_CAN_CLOSE));
            pane->EnableDocking(CBRS_ALIGN_ANY);
            ASSERT_TRUE(pane->DockToFrameWindow(CBRS_ALIGN_BOTTOM, NULL, 1, NULL, -1, FALSE));
            frame->GetDockManager()->AdjustDockingLayout(NULL);
            ASSERT_NE(pane->SetAutoHideMode(TRUE, CBRS_ALIGN_BOTTOM, NULL, FALSE), nullptr);
            panes.push_back(std::move(pane));
        }
        frame->GetDockManager()->AdjustDockingLayout(NULL);
        dockingtest::Pump();
    }
    void Close() {
        for (auto& pane : panes)
            if (pane->GetSafeHwnd() != NULL)
                pane->DestroyWindow();
        if (frame != NULL && frame->GetSafeHwnd() != NULL)
            frame->DestroyWindow();
        frame = NULL;
        dockingtest::Pump();
        panes.clear();
    }
    CRuzaAutoHideToolBar* Toolbar(size_t i) { return panes[i]->GetAutoHideToolBar(); }
    CRuzaAutoHideButton* Button(size_t i) { return panes[i]->GetAutoHideButton(); }
    // The toolbar's client area on the screen.
    CRect OnScreen(size_t i) {
        CRect rect;
        Toolbar(i)->GetClientRect(rect);
        Toolbar(i)->ClientToScreen(rect);
        return rect;
    }
    // A point of the button's face on the screen: past the left border,
    // before the icon.
    CPoint FacePoint(size_t i) {
        CRect rect = Button(i)->GetRect();
        Toolbar(i)->ClientToScreen(rect);
        return CPoint(rect.left + 1, rect.CenterPoint().y);
    }
    // The memory picture that window paints share, filled with a colour by
    // a paint of a window larger than any toolbar.
    static void SoilKeptPicture() {
        CWnd wnd;
        ASSERT_TRUE(wnd.CreateEx(0, AfxRegisterWndClass(0), _T("soil"), WS_POPUP, CRect(0, 0, 600, 200), NULL, 0));
        {
            CClientDC dc(&wnd);
            CRuzaMemDC memDC(dc, &wnd);
            ASSERT_TRUE(memDC.IsMemDC());
            memDC.GetDC().FillSolidRect(CRect(0, 0, 600, 200), kAutoHidePaintLeftOver);
        }
        wnd.DestroyWindow();
    }
    // The toolbar painted again at once, over a soiled memory picture.
    void Repaint(size_t i) {
        SoilKeptPicture();
        Toolbar(i)->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    }
    // The toolbar's client area as the full recipe draws it: the bar
    // background, then the buttons, on a bitmap of the screen's format.
    std::vector<COLORREF> Recipe(size_t i) {
        CRuzaAutoHideToolBar* toolbar = Toolbar(i);
        CRect client;
        toolbar->GetClientRect(client);
        CClientDC screen(nullptr);
        CDC dc;
        dc.CreateCompatibleDC(&screen);
        CBitmap bitmap;
        bitmap.CreateCompatibleBitmap(&screen, client.Width(), client.Height());
        CBitmap* old = dc.SelectObject(&bitmap);
        CRuzaVisualManager::GetInstance()->OnFillBarBackground(&dc, toolbar, client, client, FALSE);
        Button(i)->OnDraw(&dc);
        std::vector<COLORREF> pixels;
        for (int y = 0; y < client.Height(); ++y)
            for (int x = 0; x < client.Width(); ++x) pixels.push_back(dc.GetPixel(x, y));
        dc.SelectObject(old);
        return pixels;
    }
    // The toolbar's client area on the composed screen.
    std::vector<COLORREF> Screen(size_t i) {
        ::DeleteObject(TavComposeScreen(NULL));
        const CRect rect = OnScreen(i);
        std::vector<COLORREF> pixels;
        for (int y = rect.top; y < rect.bottom; ++y)
            for (int x = rect.left; x < rect.right; ++x) pixels.push_back(TavPeekScreenPixel(x, y));
        return pixels;
    }

    CRuzaFrameWnd* frame = NULL;
    std::vector<std::unique_ptr<CRuzaDockingControlBar>> panes;
};

// A look or a button class that draws the highlight: the button entered
// is painted hot at once, the one left plain again.
TEST_F(AutoHidePaint, TheButtonUnderTheMouseIsPaintedHotAndTheOneItLeftPlain) {
    struct Case {
        const char* name;
        CRuntimeClass* look;
        CRuntimeClass* button;
    };
    const Case cases[] = {
        {"a look", RUNTIME_CLASS(CAutoHidePaintHotLook), RUNTIME_CLASS(CRuzaAutoHideButton)},
        {"a button class", RUNTIME_CLASS(CRuzaVisualManager), RUNTIME_CLASS(CAutoHidePaintHotButton)},
    };
    CRuntimeClass* const buttons = CRuzaAutoHideToolBar::m_pAutoHideButtonRTC;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRuzaAutoHideToolBar::m_pAutoHideButtonRTC = c.button;
        Open(c.look, {_T("One"), _T("Two")});
        CRuzaAutoHideToolBar::m_pAutoHideButtonRTC = buttons;
        const COLORREF face = GetGlobalData().colorBarFace;
        ASSERT_NE(face, kAutoHidePaintHot);
        EXPECT_EQ(TavGetScreenPixel(FacePoint(0).x, FacePoint(0).y), face);
        EXPECT_EQ(TavGetScreenPixel(FacePoint(1).x, FacePoint(1).y), face);

        dockingtest::Mouse(0, CRect(Button(0)->GetRect()).CenterPoint() + OnScreen(0).TopLeft());
        EXPECT_TRUE(Button(0)->IsHighlighted());
        EXPECT_EQ(TavGetScreenPixel(FacePoint(0).x, FacePoint(0).y), kAutoHidePaintHot) << "the button entered";
        EXPECT_EQ(TavGetScreenPixel(FacePoint(1).x, FacePoint(1).y), face);

        // The toolbar left hears of it at its next look at the cursor.
        dockingtest::Mouse(0, CRect(Button(1)->GetRect()).CenterPoint() + OnScreen(1).TopLeft());
        TavAdvanceClock(100);
        dockingtest::Pump();
        EXPECT_FALSE(Button(0)->IsHighlighted());
        EXPECT_TRUE(Button(1)->IsHighlighted());
        EXPECT_EQ(TavGetScreenPixel(FacePoint(0).x, FacePoint(0).y), face) << "the button left";
        EXPECT_EQ(TavGetScreenPixel(FacePoint(1).x, FacePoint(1).y), kAutoHidePaintHot) << "the button entered";
        dockingtest::Mouse(0, CPoint(0, 0));
        TavAdvanceClock(1000);
        dockingtest::Pump();
        Close();
    }
}

// The layer's own looks draw a button the same lit or not: their toolbars
// are not painted again when the mouse enters or leaves a button.
TEST_F(AutoHidePaint, TheLayersOwnLooksDrawAButtonTheSameLitOrNot) {
    for (CRuntimeClass* look : {RUNTIME_CLASS(CRuzaVisualManager), RUNTIME_CLASS(CRuzaVisualManagerXP),
                                RUNTIME_CLASS(CRuzaVisualManager2003)}) {
        SCOPED_TRACE(look->m_lpszClassName);
        Open(look, {_T("One")});
        Button(0)->HighlightButton(FALSE);
        const std::vector<COLORREF> plain = Recipe(0);
        Button(0)->HighlightButton(TRUE);
        EXPECT_EQ(Recipe(0), plain);
        Button(0)->HighlightButton(FALSE);
        Close();
    }
}

TEST_F(AutoHidePaint, EveryLookPaintsTheToolbarAsTheFullRecipeOverAnyLeftOverPicture) {
    struct Case {
        CRuntimeClass* look;
        const char* name;
    } cases[] = {{RUNTIME_CLASS(CRuzaVisualManager), "base"},
                 {RUNTIME_CLASS(CRuzaVisualManagerXP), "xp"},
                 {RUNTIME_CLASS(CRuzaVisualManager2003), "2003"},
                 {RUNTIME_CLASS(CAutoHidePaintBareLook), "bare"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(c.look, {_T("Output")});
        // As sized by its button, then wider than it.
        for (const int grow : {0, 30}) {
            SCOPED_TRACE(grow);
            if (grow != 0) {
                CRect window;
                Toolbar(0)->GetWindowRect(window);
                Toolbar(0)->SetWindowPos(NULL, 0, 0, window.Width() + grow, window.Height(),
                                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            }
            Repaint(0);
            const std::vector<COLORREF> screen = Screen(0);
            const std::vector<COLORREF> recipe = Recipe(0);
            ASSERT_EQ(screen.size(), recipe.size());
            size_t leftOver = 0, differ = 0;
            for (size_t p = 0; p < screen.size(); ++p) {
                leftOver += screen[p] == kAutoHidePaintLeftOver;
                differ += screen[p] != recipe[p];
            }
            EXPECT_EQ(leftOver, 0u) << "pixels of an earlier paint";
            EXPECT_EQ(differ, 0u) << "pixels unlike the background and buttons drawn in turn";
        }
        Close();
    }
}

TEST_F(AutoHidePaint, ATitleChangedAfterAPaintIsMeasuredAndDrawnAnew) {
    Open(RUNTIME_CLASS(CRuzaVisualManager), {_T("Out")});
    Repaint(0);
    const CSize shortSize = Button(0)->GetRect().Size();
    panes[0]->SetWindowText(_T("Output of the long build"));
    const CSize longSize = Button(0)->GetSize(FALSE);
    ASSERT_GT(longSize.cx, shortSize.cx);

    // Drawn on its own, outside a toolbar paint.
    CClientDC screen(nullptr);
    CDC dc;
    dc.CreateCompatibleDC(&screen);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&screen, longSize.cx, longSize.cy);
    CBitmap* old = dc.SelectObject(&bitmap);
    Button(0)->OnDraw(&dc);
    dc.SelectObject(old);
    EXPECT_EQ(Button(0)->GetRect().Size(), longSize);

    // And by its toolbar, sized for it.
    Button(0)->m_rect.SetRect(0, 0, shortSize.cx, shortSize.cy);
    Toolbar(0)->CalcSize(0, TRUE);
    Repaint(0);
    EXPECT_EQ(Button(0)->GetRect().Size(), longSize);
    EXPECT_EQ(Screen(0), Recipe(0));
}

}  // namespace
