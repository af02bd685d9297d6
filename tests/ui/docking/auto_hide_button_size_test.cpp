// An auto-hide button keeps what its size is made of between paints (the
// title's extent, its row's thickness): after any change that alters the
// size, the button answers what a button made afresh answers.
#include "afx/afx.h"
#include "DockingTestInput.h"
#include "afx/controlbar.h"
#include "ui/docking/RuzaAutoHideButton.h"
#include "ui/docking/RuzaAutoHideToolBar.h"
#include "ui/docking/RuzaDockBarRow.h"
#include "ui/docking/RuzaDockManager.h"
#include "ui/docking/RuzaDockingControlBar.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/frames/RuzaFrameWnd.h"
#include "ui/foundation/RuzaVisualManager.h"
#include "user/icon.h"
#include "user/timers.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

// A look that shows docking captions in upper case.
class CAutoHideSizeUpperLook : public CRuzaVisualManager {
    // The look is handed over as a runtime class through RUNTIME_CLASS, not as an object, so it
    // needs the dynamic creation macros.
    DECLARE_DYNCREATE(CAutoHideSizeUpperLook)
public:
    BOOL IsDockingCaptionUpperCase() override { return TRUE; }
};
IMPLEMENT_DYNCREATE(CAutoHideSizeUpperLook, CRuzaVisualManager)

class AutoHideButtonSize : public ::testing::Test {
protected:
    void SetUp() override {
        TavSetManualClock(TRUE, 9000000);
        frame = new CRuzaFrameWnd;  // deletes itself with its window
        ASSERT_TRUE(frame->Create(NULL, _T("sizes"), WS_POPUP | WS_VISIBLE, CRect(100, 100, 900, 700)));
        // The handle is kept apart from the pointer: once the window is gone the frame object is
        // gone too, and TearDown can still ask IsWindow about the handle without touching the
        // object.
        frameHwnd = frame->GetSafeHwnd();
        ASSERT_TRUE(frame->GetDockManager()->EnableDocking(CBRS_ALIGN_ANY));
        ASSERT_TRUE(frame->GetDockManager()->EnableAutoHideBars(CBRS_ALIGN_ANY));
        dockingtest::Pump();
    }
    // The test body clears up after each case, but a failed ASSERT leaves it early, so whatever
    // may still stand is taken down again here.
    void TearDown() override {
        if (other != nullptr && other->GetSafeHwnd() != NULL) {
            if (CRuzaDockBarRow* row = CRuzaDockBarRow::Of(other->GetDockBarRow()))
                row->RemoveControlBar(other.get());
            other->DestroyWindow();
        }
        other.reset();
        for (auto& pane : panes)
            if (pane->GetSafeHwnd() != NULL)
                pane->DestroyWindow();
        if (::IsWindow(frameHwnd))
            frame->DestroyWindow();
        dockingtest::Pump();
        // The pane objects go only after their windows are destroyed and the queue is pumped, so
        // no waiting message meets a deleted pane.
        panes.clear();
        // This flag, the look and the fonts are global and would carry over into the next test.
        CRuzaDockManager::m_bRestoringDockState = FALSE;
        CRuzaVisualManager::SetDefaultManager(NULL);
        GetGlobalData().UpdateFonts();
        TavSetManualClock(FALSE);
    }
    // A pane docked at the bottom and pinned there.
    CRuzaDockingControlBar* Pinned(LPCTSTR title) {
        auto pane = std::make_unique<CRuzaDockingControlBar>();
        // The id follows the number of panes held: 0x7400 for the first, 0x7401 for the second.
        // The checks here are EXPECT because ASSERT cannot be used in a function that returns a
        // value.
        EXPECT_TRUE(pane->CreateWithRect(title, frame, CRect(0, 0, 160, 120), TRUE, 0x7400 + (UINT)panes.size(),
                                         WS_CHILD | WS_VISIBLE | CBRS_LEFT, 0x20,
                                         RUZA_BAR_CAN_FLOAT | RUZA_BAR_CAN_AUTOHIDE | RUZA_BAR_CAN_CLOSE));
        pane->EnableDocking(CBRS_ALIGN_ANY);
        EXPECT_TRUE(pane->DockToFrameWindow(CBRS_ALIGN_BOTTOM, NULL, 1, NULL, -1, FALSE));
        frame->GetDockManager()->AdjustDockingLayout(NULL);
        EXPECT_NE(pane->SetAutoHideMode(TRUE, CBRS_ALIGN_BOTTOM, NULL, FALSE), nullptr);
        dockingtest::Pump();
        // The vector holds pointers, so the pane returned stays where it is when a later call
        // makes the vector grow.
        panes.push_back(std::move(pane));
        return panes.back().get();
    }
    // The toolbar painted: the button asks for its size on the way.
    static void Paint(CRuzaAutoHideToolBar* toolbar) {
        toolbar->Invalidate();
        toolbar->UpdateWindow();
    }
    // What a button made now for the same bar answers.
    static CSize Afresh(CRuzaAutoHideButton* button) {
        CRuzaAutoHideButton probe;
        CRuzaDockingControlBar* bar = button->GetAutoHideWindow();
        probe.Create(button->GetParentToolBar(), bar, button->GetAlignment());
        // The bar is tied to the real button again before probe goes out of scope, so it cannot be
        // left referring to a local object.
        bar->SetAutoHideParents(button->GetParentToolBar(), button);
        return probe.GetSize(FALSE);
    }

    CRuzaFrameWnd* frame = nullptr;
    HWND frameHwnd = NULL;
    std::vector<std::unique_ptr<CRuzaDockingControlBar>> panes;
    // Held by the fixture because one lambda makes it, another grows it, and the loop or TearDown
    // removes it.
    std::unique_ptr<CRuzaControlBar> other;  // a bar of another kind
};

// Each case paints first, so that the button has measured itself, then makes one change and
// compares the button's answer with a fresh one's, both asked directly and after another paint.
TEST_F(AutoHideButtonSize, AfterEveryChangeThatAltersItTheButtonAnswersAsAFreshOne) {
    // The pane whose button is watched and its neighbour in the row.
    struct Site {
        CRuzaDockingControlBar* pane;
        CRuzaAutoHideToolBar* neighbour;
    };
    auto growNeighbour = [](Site& s) {
        CRect r;
        s.neighbour->GetWindowRect(r);
        // Only the height grows, by 9; the watched button can feel that only through the thickness
        // of the row both toolbars share.
        s.neighbour->SetWindowPos(NULL, 0, 0, r.Width(), r.Height() + 9, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    };
    struct Case {
        const char* name;
        LPCTSTR title;
        std::function<void(Site&)> before;  // done ahead of the paint
        std::function<void(Site&)> change;
    } cases[] = {
        {"a longer title", _T("Output"), nullptr,
         [](Site& s) { s.pane->SetWindowText(_T("Output of the whole build")); }},
        {"a larger font", _T("Output"), nullptr,
         [](Site&) {
             // The font is remade inside the same CFont object, so its address stays the same
             // while its handle and metrics change. Doubling lfHeight keeps its sign: -11 would
             // become -22.
             CFont& font = GetGlobalData().fontRegular;
             LOGFONT lf{};
             font.GetLogFont(&lf);
             lf.lfHeight *= 2;
             font.DeleteObject();
             font.CreateFontIndirect(&lf);
         }},
        {"a look in upper case", _T("Output"), nullptr,
         [](Site&) { CRuzaVisualManager::SetDefaultManager(RUNTIME_CLASS(CAutoHideSizeUpperLook)); }},
        {"an icon", _T(""), nullptr,
         [](Site& s) { s.pane->SetIcon(::LoadIcon(NULL, IDI_APPLICATION), FALSE); }},
        {"a thicker neighbour", _T("Output"), nullptr, growNeighbour},
        {"the thicker neighbour hidden", _T("Output"), growNeighbour,
         [](Site& s) { s.neighbour->ShowWindow(SW_HIDE); }},
        {"the thicker neighbour's visible style taken", _T("Output"), growNeighbour,
         [](Site& s) { s.neighbour->ModifyStyle(WS_VISIBLE, 0); }},
        {"the thicker neighbour taken from the row", _T("Output"), growNeighbour,
         [](Site& s) { CRuzaDockBarRow::Of(s.neighbour->GetDockBarRow())->RemoveControlBar(s.neighbour); }},
        {"a layout restored without the thicker neighbour", _T("Output"), growNeighbour,
         [](Site& s) {
             s.neighbour->SetRecentVisibleState(FALSE);
             // Left set while the sizes are compared; the loop clears it after the last check of
             // the case.
             CRuzaDockManager::m_bRestoringDockState = TRUE;
         }},
        {"a bar of another kind in the row grown", _T("Output"),
         [this](Site& s) {
             // It starts 4 high and the change makes it 60, so the row is thickened by a bar that
             // is not an auto-hide toolbar.
             other = std::make_unique<CRuzaControlBar>();
             CWnd* dockBar = s.neighbour->GetParent();
             ASSERT_TRUE(other->Create(NULL, WS_CHILD | WS_VISIBLE, CRect(0, 0, 20, 4), dockBar, 0x7500));
             ASSERT_TRUE(CRuzaDockBarRow::Of(s.neighbour->GetDockBarRow())->AddControlBar(other.get(), RUZA_DM_RECT, NULL, TRUE));
         },
         [this](Site&) {
             other->SetWindowPos(NULL, 0, 0, 20, 60, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
         }},
        {"the row locked with the thicker neighbour hidden", _T("Output"),
         [&](Site& s) {
             // Growing and hiding both come before the first paint, so the lock alone has to
             // account for the new size.
             growNeighbour(s);
             s.neighbour->ShowWindow(SW_HIDE);
         },
         [](Site& s) { CRuzaDockBarRow::Of(s.neighbour->GetDockBarRow())->SetLocked(TRUE); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Braced initializers run left to right, so the watched pane is pinned first and its
        // neighbour second.
        Site site{Pinned(c.title), Pinned(_T("Next"))->GetAutoHideToolBar()};
        CRuzaAutoHideButton* button = site.pane->GetAutoHideButton();
        ASSERT_TRUE(button != NULL && site.neighbour != NULL);
        // Without a common row the neighbour cases would change nothing for the button.
        ASSERT_EQ(button->GetParentToolBar()->GetDockBarRow(), site.neighbour->GetDockBarRow());
        if (c.before)
            c.before(site);
        Paint(button->GetParentToolBar());
        const CSize before = button->GetSize(FALSE);
        ASSERT_EQ(button->GetRect().Size(), before);
        c.change(site);
        const CSize fresh = Afresh(button);
        // Guards the next check: if the change left the size alone, an outdated kept size would
        // pass as well.
        EXPECT_NE(fresh, before) << "the change alters the size";
        EXPECT_EQ(button->GetSize(FALSE), fresh);
        Paint(button->GetParentToolBar());
        EXPECT_EQ(button->GetRect().Size(), fresh) << "the paint takes the new size";
        CRuzaDockManager::m_bRestoringDockState = FALSE;
        if (other != nullptr) {
            // Taken out of the row before it is destroyed, so the row does not go on holding a
            // deleted bar.
            if (CRuzaDockBarRow* row = CRuzaDockBarRow::Of(other->GetDockBarRow()))
                row->RemoveControlBar(other.get());
            other->DestroyWindow();
            other.reset();
        }
        for (auto& pane : panes)
            pane->DestroyWindow();
        // With the list empty the next case starts again at id 0x7400.
        panes.clear();
        CRuzaVisualManager::SetDefaultManager(NULL);
        GetGlobalData().UpdateFonts();
    }
}

// A title longer than a short one is read whole: the painted button is
// wider than for its first 63 characters.
TEST_F(AutoHideButtonSize, ALongTitleIsReadWhole) {
    CString longTitle;
    // "Pane 0 " to "Pane 9 " give 7 characters each, 70 in all; "Pane 10 " to "Pane 13 " add 8
    // each, so the loop stops at 102.
    for (int i = 0; longTitle.GetLength() < 100; ++i)
        longTitle.AppendFormat(_T("Pane %d "), i);
    CRuzaDockingControlBar* pane = Pinned(longTitle);
    CRuzaAutoHideButton* button = pane->GetAutoHideButton();
    ASSERT_TRUE(button != NULL);
    Paint(button->GetParentToolBar());
    const CSize whole = button->GetRect().Size();
    // 63 characters are what a 64-character buffer holds beside its terminator; a title read
    // through one would paint equally wide both times.
    pane->SetWindowText(longTitle.Left(63));
    Paint(button->GetParentToolBar());
    const CSize head = button->GetRect().Size();
    EXPECT_GT(whole.cx, head.cx);
}

}  // namespace
