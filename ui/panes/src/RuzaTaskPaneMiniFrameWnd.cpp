/*
 * Adds back, forward and pages buttons to the caption of a floating frame that hosts a tasks pane.
 * SetCaptionButtons creates them, and OnNcPaint sets their hidden and enabled state from the
 * pane's pages and history just before the caption is drawn. A press goes through OnPressButton to
 * the pane's GoBack, GoForward or ShowPagesMenu and then on to the base class. While the pages
 * menu is open, m_bMenuBtnPressed holds off the tracking of the caption buttons.
 */
#include "ui/panes/RuzaTaskPaneMiniFrameWnd.h"

#include "controls/commctrl.h"
#include "ui/docking/RuzaCaptionButton.h"
#include "ui/docking/RuzaCaptionMenuButton.h"
#include "ui/foundation/RuzaWindowGuard.h"
#include "ui/panes/RuzaTasksPane.h"

IMPLEMENT_SERIAL(CRuzaTaskPaneMiniFrameWnd, CRuzaMiniFrameWnd, VERSIONABLE_SCHEMA | 2)

BEGIN_MESSAGE_MAP(CRuzaTaskPaneMiniFrameWnd, CRuzaMiniFrameWnd)
    ON_WM_NCPAINT()
    ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTW, 0, 0xFFFF, &CRuzaTaskPaneMiniFrameWnd::OnNeedTipText)
END_MESSAGE_MAP()

namespace {
// The one text the tooltips of every such frame answer with.
CString& TaskPaneMiniFrameTipText() {
    // Static because the tooltip receives just a pointer to the characters and reads them after
    // the handler has returned. The text is valid until the next tip overwrites it.
    static CString text;
    return text;
}
}  // namespace

void CRuzaTaskPaneMiniFrameWnd::SetCaptionButtons(DWORD flags) {
    // The base adds the close, maximize and pin buttons; the menu bit adds
    // nothing here.
    CRuzaMiniFrameWnd::SetCaptionButtons(flags & ~(kButtonMenu | 0x60));
    // Each goes to the front: added in reverse they read back, forward,
    // pages.
    AddButton(kHitPages);
    AddButton(kHitForward);
    AddButton(kHitBack);
    // The base stored the flags with some bits masked off, so 0x70 is added to them afterwards.
    SetCaptionButtonFlags(GetCaptionButtonFlags() | 0x70);
    UpdateTooltips(FALSE);
    ArrangeCaptionButtons();
    // Runs OnNcPaint at once, which gives the new buttons their hidden and enabled state.
    if (m_hWnd != NULL) SendMessage(WM_NCPAINT);
}

// Does nothing for a button that exists, so SetCaptionButtons can be called again without doubling
// the buttons.
void CRuzaTaskPaneMiniFrameWnd::AddButton(UINT hit) {
    if (FindButton(hit) != NULL) return;
    CRuzaMiniFrameWnd::AddButton(hit);
    CRuzaCaptionButton* button = FindButton(hit);
    if (button == NULL) return;
    if (hit == kHitBack || hit == kHitForward) button->m_bLeftAlign = TRUE;
    if (hit == kHitPages) {
        if (auto* menu = DYNAMIC_DOWNCAST(CRuzaCaptionMenuButton, button)) menu->SetOSMenu(FALSE);
    }
}

// The state is worked out at each paint, so a change of page needs no more than a frame repaint to
// show here. With three history entries, position 1 enables both arrows and position 2 only back.
// The tooltip rectangles are updated before the base paints.
void CRuzaTaskPaneMiniFrameWnd::OnNcPaint() {
    auto* pane = DYNAMIC_DOWNCAST(CRuzaTasksPane, GetControlBar());
    const BOOL hide = pane == NULL || pane->GetPageCount() <= 1 || pane->IsNavigationToolbarOn();
    for (POSITION pos = GetCaptionButtons().GetHeadPosition(); pos != NULL;) {
        auto* button = static_cast<CRuzaCaptionButton*>(GetCaptionButtons().GetNext(pos));
        const UINT hit = button->GetHit();
        // Relies on the three hit codes lying next to each other, from kHitBack to kHitPages.
        if (hit < kHitBack || hit > kHitPages) continue;
        button->m_bHidden = hide;
        if (hit == kHitBack) button->m_bEnabled = pane != NULL && pane->GetHistoryPosition() > 0;
        if (hit == kHitForward)
            button->m_bEnabled = pane != NULL && pane->GetHistoryPosition() < pane->GetHistoryCount() - 1;
    }
    UpdateTooltipRects();
    CRuzaMiniFrameWnd::OnNcPaint();
}

void CRuzaTaskPaneMiniFrameWnd::DrawCaptionButtons(CDC* pDC) {
    for (POSITION pos = GetCaptionButtons().GetHeadPosition(); pos != NULL;) {
        auto* button = static_cast<CRuzaCaptionButton*>(GetCaptionButtons().GetNext(pos));
        // The flag is FALSE for one case alone: the pin button while the frame is pinned.
        const BOOL maximized = !(button->GetHit() == kHitPin && m_bPinned);
        button->OnDraw(pDC, FALSE, TRUE, maximized, !button->m_bEnabled);
    }
}

void CRuzaTaskPaneMiniFrameWnd::OnPressButton(UINT hit) {
    if (auto* pane = DYNAMIC_DOWNCAST(CRuzaTasksPane, GetControlBar())) {
        // Changing the page or running the menu can end in this frame being destroyed. The guard
        // tells whether the object may still be touched afterwards.
        const CRuzaWindowGuard guard(this);
        if (hit == kHitBack) pane->GoBack();
        if (hit == kHitForward) pane->GoForward();
        if (hit == kHitPages) {
            if (auto* button = DYNAMIC_DOWNCAST(CRuzaCaptionMenuButton, FindButton(kHitPages))) {
                m_bMenuBtnPressed = TRUE;
                pane->ShowPagesMenu(button, this);
                // Returns before clearing the flag, because a member of a destroyed frame must not
                // be written.
                if (!guard.IsAlive()) return;
                m_bMenuBtnPressed = FALSE;
            }
        }
        if (!guard.IsAlive()) return;
    }
    CRuzaMiniFrameWnd::OnPressButton(hit);
}

void CRuzaTaskPaneMiniFrameWnd::OnTrackCaptionButtons(CPoint screen) {
    if (!m_bMenuBtnPressed) CRuzaMiniFrameWnd::OnTrackCaptionButtons(screen);
}

void CRuzaTaskPaneMiniFrameWnd::StopCaptionButtonsTracking() {
    if (!m_bMenuBtnPressed) CRuzaMiniFrameWnd::StopCaptionButtonsTracking();
}

BOOL CRuzaTaskPaneMiniFrameWnd::OnNeedTipText(UINT id, NMHDR* nmhdr, LRESULT* result) {
    CToolTipCtrl* tips = GetToolTip();
    if (tips != NULL && nmhdr->hwndFrom == tips->GetSafeHwnd()) {
        const INT_PTR n = (INT_PTR)nmhdr->idFrom;
        // Tool ids count from 1 in the order of the button list, so id 1 is the button at index 0.
        // Ids outside the list go to the base class.
        if (n >= 1 && n <= GetCaptionButtons().GetCount()) {
            POSITION pos = GetCaptionButtons().FindIndex(n - 1);
            auto* button = static_cast<CRuzaCaptionButton*>(GetCaptionButtons().GetAt(pos));
            const wchar_t* text = NULL;
            switch (button->GetHit()) {
            case kHitBack:
                text = L"Back";
                break;
            case kHitForward:
                text = L"Forward";
                break;
            case kHitPages:
                text = L"Other Tasks Pane";
                break;
            default:
                break;
            }
            if (text != NULL) {
                CString& shared = TaskPaneMiniFrameTipText();
                shared = text;
                reinterpret_cast<NMTTDISPINFOW*>(nmhdr)->lpszText = const_cast<LPTSTR>((LPCTSTR)shared);
                return TRUE;
            }
        }
    }
    return CRuzaMiniFrameWnd::OnNeedTipText(id, nmhdr, result);
}
