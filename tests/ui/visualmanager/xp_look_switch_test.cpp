// Switching the application between the base and the flat look at run time:
// the new look is made on the next request, and every frame, toolbar,
// control bar and mini frame hears of it and paints with it.
#include "VisualManagerHarness.h"

#include "ui/docking/RuzaMiniFrameWnd.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/frames/RuzaFrameWnd.h"
#include "ui/toolbars/RuzaControlBar.h"
#include "ui/toolbars/RuzaToolBar.h"
#include "ui/visualmanager/RuzaVisualManagerXP.h"

#include <gtest/gtest.h>

namespace {

// What a window last painted: the class of the look it painted with and
// the colour its bar background came out in.
struct PaintRecord {
    int paints = 0;
    CRuntimeClass* look = NULL;
    // No RGB() value equals this, since RGB() leaves the top byte zero, so a bar that never
    // painted cannot match an expected colour.
    COLORREF background = (COLORREF)-1;
};

// Paints its client area as a bar background through the active look.
template <typename Bar>
void PaintThroughTheLook(Bar* bar, PaintRecord& record) {
    PAINTSTRUCT paint;
    // BeginPaint validates the update region; without it the window would go on receiving
    // WM_PAINT.
    CDC* dc = bar->BeginPaint(&paint);
    CRect client;
    bar->GetClientRect(client);
    CRuzaVisualManager* look = CRuzaVisualManager::GetInstance();
    look->OnFillBarBackground(dc, bar, client, client);
    // The same fill is repeated on a canvas whose pixels can be read back. The sample is taken at
    // the centre, (100, 15) for a 200 by 30 client, away from the edges.
    vmtest::ProbeCanvas probe(client.Width(), client.Height());
    look->OnFillBarBackground(probe.DC(), bar, client, client);
    bar->EndPaint(&paint);
    ++record.paints;
    record.look = look->GetRuntimeClass();
    record.background = probe.At(client.Width() / 2, client.Height() / 2);
}

// A bar that paints itself through the active look.
template <typename Bar>
class CPaintingBar : public Bar {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // Returning here keeps the bar's own painting from running, so the record holds nothing
        // but the look's background fill.
        if (message == WM_PAINT) {
            PaintThroughTheLook(this, m_record);
            return 0;
        }
        return Bar::WindowProc(message, wParam, lParam);
    }
    PaintRecord m_record;
};

class CPaintingToolBar : public CPaintingBar<CRuzaToolBar> {
public:
    void OnChangeVisualManager() override {
        ++m_nChanges;
        CPaintingBar<CRuzaToolBar>::OnChangeVisualManager();
    }
    int m_nChanges = 0;
};

using CPaintingControlBar = CPaintingBar<CRuzaControlBar>;

class CSwitchCountingFrame : public CRuzaFrameWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // Counted before the base class handles it, and still passed on, so the frame reacts as it
        // would without the counter.
        if (message == RUZA_CHANGEVISUALMANAGER) {
            ++m_nChanges;
        }
        return CRuzaFrameWnd::WindowProc(message, wParam, lParam);
    }
    int m_nChanges = 0;
};

class CCountingMiniFrame : public CRuzaMiniFrameWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_PAINT) {
            ++m_nPaints;
        }
        return CRuzaMiniFrameWnd::WindowProc(message, wParam, lParam);
    }
    int m_nPaints = 0;
};

class LookSwitch : public testing::Test {
protected:
    void SetUp() override {
        // Comes before the fixture's windows are created, so none of them can count this call as a
        // change.
        CRuzaVisualManager::SetDefaultManager(NULL);
        m_frame = new CSwitchCountingFrame;  // deletes itself with its window
        ASSERT_TRUE(m_frame->Create(NULL, L"frame", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200)));
        // The children get WM_PAINT only while their parent is visible, so the frame is shown
        // before the bars are created.
        m_frame->ShowWindow(SW_SHOWNOACTIVATE);
        ASSERT_TRUE(m_toolbar.Create(AfxRegisterWndClass(0), L"toolbar", WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 30),
                                     m_frame, 1));
        ASSERT_TRUE(m_bar.Create(AfxRegisterWndClass(0), L"bar", WS_CHILD | WS_VISIBLE, CRect(0, 40, 200, 70), m_frame,
                                 2));
        m_miniFrame = new CCountingMiniFrame;  // deletes itself with its window
        ASSERT_TRUE(m_miniFrame->CreateEx(0, AfxRegisterWndClass(0), L"mini", WS_POPUP | WS_VISIBLE, 400, 0, 100, 100,
                                         nullptr, nullptr));
        // UpdateWindow delivers a pending WM_PAINT at once, so the first paints are over before a
        // test reads its baselines.
        m_frame->UpdateWindow();
        m_toolbar.UpdateWindow();
        m_bar.UpdateWindow();
    }
    void TearDown() override {
        // The pointer is still null if an assertion ended SetUp early, because googletest runs
        // TearDown even then.
        if (m_miniFrame != nullptr && m_miniFrame->GetSafeHwnd() != NULL)
            m_miniFrame->DestroyWindow();
        // The bars are members, so only their windows end here, while the frame is still there as
        // parent. The frame object is freed with its window, so m_frame must not be used after
        // that.
        m_bar.DestroyWindow();
        m_toolbar.DestroyWindow();
        m_frame->DestroyWindow();
        CRuzaVisualManager::SetDefaultManager(NULL);
    }

    CSwitchCountingFrame* m_frame = nullptr;
    CPaintingToolBar m_toolbar;
    CPaintingControlBar m_bar;
    CCountingMiniFrame* m_miniFrame = nullptr;
};

}  // namespace

TEST_F(LookSwitch, EveryWindowTakesTheFlatLookAndGivesItBack) {
    // Requests the look once before the counts are read, so that anything this sets off falls into
    // the baselines.
    CRuzaVisualManager::GetInstance();
    const int framesBefore = m_frame->m_nChanges;
    const int toolbarPaints = m_toolbar.m_record.paints;
    const int barPaints = m_bar.m_record.paints;
    const int miniPaints = m_miniFrame->m_nPaints;

    // No messages are pumped before the checks, so the notifications and repaints must all happen
    // inside this call. The bars ask for the active look as they paint.
    CRuzaVisualManager::SetDefaultManager(RUNTIME_CLASS(CRuzaVisualManagerXP));
    EXPECT_EQ(framesBefore + 1, m_frame->m_nChanges) << "the frame hears of the change";
    // An absolute count, unlike the frame's: it also requires that the toolbar heard of no change
    // during SetUp.
    EXPECT_EQ(1, m_toolbar.m_nChanges) << "the toolbar takes the new look";
    // Paints are compared with greater-than because one switch may repaint a window more than
    // once.
    EXPECT_GT(m_toolbar.m_record.paints, toolbarPaints);
    EXPECT_GT(m_bar.m_record.paints, barPaints);
    EXPECT_GT(m_miniFrame->m_nPaints, miniPaints) << "floating mini frames are redrawn";

    CRuzaVisualManager* look = CRuzaVisualManager::GetInstance();
    ASSERT_EQ(RUNTIME_CLASS(CRuzaVisualManagerXP), look->GetRuntimeClass());
    EXPECT_FALSE(look->IsTemporary());
    EXPECT_TRUE(look->IsCreatedOnDemand());
    // The assertion above ends the test for any other class, so this downcast is valid.
    auto* xp = static_cast<CRuzaVisualManagerXP*>(look);
    EXPECT_EQ(RUNTIME_CLASS(CRuzaVisualManagerXP), m_toolbar.m_record.look);
    EXPECT_EQ(xp->m_clrBarBackground, m_toolbar.m_record.background) << "the toolbar painted in the flat look";
    EXPECT_EQ(RUNTIME_CLASS(CRuzaVisualManagerXP), m_bar.m_record.look);

    CRuzaVisualManager::SetDefaultManager(RUNTIME_CLASS(CRuzaVisualManager));
    EXPECT_EQ(framesBefore + 2, m_frame->m_nChanges);
    EXPECT_EQ(2, m_toolbar.m_nChanges);
    EXPECT_EQ(RUNTIME_CLASS(CRuzaVisualManager), CRuzaVisualManager::GetInstance()->GetRuntimeClass());
    EXPECT_EQ(RUNTIME_CLASS(CRuzaVisualManager), m_toolbar.m_record.look);
    EXPECT_EQ(GetGlobalData().colorBarFace, m_toolbar.m_record.background) << "and back in the base look";
}

TEST_F(LookSwitch, ColourChangeReachesTheFlatLookThroughTheVirtualTable) {
    CRuzaVisualManager::SetDefaultManager(RUNTIME_CLASS(CRuzaVisualManagerXP));
    auto* xp = static_cast<CRuzaVisualManagerXP*>(CRuzaVisualManager::GetInstance());
    const INT index = COLOR_BTNFACE;
    const COLORREF face = RGB(150, 160, 170);
    TavSetSysColors(1, &index, &face);
    // The shared colours are refreshed before the look is told to update, so that it can derive
    // its own from the new face.
    GetGlobalData().UpdateSysColors();
    CRuzaVisualManager::GetInstance()->OnUpdateSystemColors();
    // Each channel is cut to a whole number: 150 gives 82.5 and so 82, 160 gives 88, 170 gives
    // 93.5 and so 93.
    EXPECT_EQ(RGB(82, 88, 93), xp->m_clrMenuBorder) << "the menu border, 55 per cent of the new face";
    // The system colours and the shared copy are both process-wide, so both are put back for the
    // tests that follow.
    TavResetSystemSettings();
    GetGlobalData().UpdateSysColors();
}
