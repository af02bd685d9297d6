// The tasks pane's page navigation: caption buttons, the navigation toolbar
// and its commands.
#include "ui/panes/RuzaTasksPane.h"

#include "afx/afx.h"
#include "afx/cmdtarget.h"
#include "controls/commctrl.h"
#include "res/ruza_tasks.h"
#include "ui/docking/RuzaCaptionButton.h"
#include "ui/docking/RuzaCaptionMenuButton.h"
#include "ui/docking/RuzaMultiMiniFrameWnd.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaWindowGuard.h"
#include "ui/panes/RuzaTaskPaneMiniFrameWnd.h"
#include "ui/panes/RuzaTasksPaneToolBar.h"
#include "ui/toolbars/RuzaPopupMenuBar.h"

#include <cmath>

namespace {
// The toolbar's window style: child, visible, top, tooltips, fly-by, hidden
// in place.
constexpr DWORD kTasksPaneToolBarStyle = 0x50402838;
// The bar's child window number; it differs from the command numbers its buttons send.
constexpr UINT kTasksPaneToolBarId = 1;
// The grey the built-in navigation pictures are painted on (the platform's
// default button face), shown through where the toolbar lies.
constexpr COLORREF kNavigationArtBack = RGB(240, 240, 240);

// A missing string resource gives an empty text, so the callers can use the result without a test.
CString TasksPaneString(UINT id) {
    CString text;
    if (!text.LoadString(id)) text.Empty();
    return text;
}

// The one text the caption tooltips of every pane answer with.
CString& TasksPaneTipText() {
    static CString text;
    return text;
}
}  // namespace

// Stores the settings and touches no window. CreateNavigationToolbar reads the bitmap and the
// sizes when it builds the bar, so they must be set before it runs; PlaceNavigationToolbar and
// DrawCaptionBar read the flag at each layout and paint.
void CRuzaTasksPane::EnableNavigationToolbar(BOOL enable, UINT bitmapId, CSize imageSize, CSize buttonSize) {
    m_bUseNavigationToolbar = enable;
    m_uiToolbarBmpRes = bitmapId;
    m_sizeToolbarImage = imageSize;
    m_sizeToolbarButton = buttonSize;
}

// Builds the bar and fills it in a fixed order: back, forward, home, a separator, the pages menu,
// close. The picture numbers 0 to 3 are positions in the bitmap strip, so a caller's bitmap must
// hold its pictures in the order back, forward, home, close.
BOOL CRuzaTasksPane::CreateNavigationToolbar() {
    if (GetSafeHwnd() == NULL) return FALSE;
    if (!m_wndToolBar.Create(this, kTasksPaneToolBarStyle, kTasksPaneToolBarId)) return FALSE;
    m_wndToolBar.SetBarStyle(m_wndToolBar.GetBarStyle() & ~CBRS_GRIPPER);
    m_wndToolBar.SetOwner(this);
    // Together with the owner set above, this sends the button commands straight to the pane
    // instead of through the frame.
    m_wndToolBar.SetRouteCommandsViaFrame(FALSE);

    const CRuzaSystemData& sys = GetGlobalData();
    // The 16 pixel pictures need at least 16 bits per pixel and no high contrast; otherwise the 12
    // pixel strip is used.
    const BOOL large = sys.highColorImagesAllowed && sys.bitsPerPixel >= 16 && !sys.IsHighContrast();
    CSize image = large ? CSize(16, 16) : CSize(12, 12);
    // Two pixels of margin on each side: a 16 by 16 picture gets a 20 by 20 button, a 12 by 12
    // picture a 16 by 16 one.
    CSize button = image + CSize(4, 4);
    UINT bitmap = large ? IDB_RUZA_TASKS_NAV16 : IDB_RUZA_TASKS_NAV12;
    if (m_uiToolbarBmpRes != 0) {
        if (m_sizeToolbarImage != CSize(0, 0)) {
            image = m_sizeToolbarImage;
            // A button size counts only when an image size is given too. An image size alone, say
            // 24 by 24, gets a 28 by 28 button.
            button = m_sizeToolbarButton != CSize(0, 0) ? m_sizeToolbarButton : image + CSize(4, 4);
        }
        bitmap = m_uiToolbarBmpRes;
    }
    // The strip is cut at the locked image size: set before it loads.
    m_wndToolBar.SetLockedSizes(button, image);
    m_wndToolBar.LoadBitmap(bitmap, 0, 0, TRUE, 0, 0);
    // Only the built-in pictures are known to have this background, so a caller's bitmap is not
    // given the colour.
    if (m_uiToolbarBmpRes == 0) m_wndToolBar.m_ImagesLocked.SetTransparentColor(kNavigationArtBack);
    const double scale = sys.GetImageScale();
    if (scale != 1.0) {
        // Adding 0.5 before cutting rounds to the nearest pixel: 16 at a scale of 1.3 is 20.8,
        // which becomes 21.
        button.cx = (int)std::trunc(button.cx * scale + 0.5);
        button.cy = (int)std::trunc(button.cy * scale + 0.5);
    }
    // Set a second time because the buttons may have grown with the scale; the image size stays
    // the one the strip was cut at.
    m_wndToolBar.SetLockedSizes(button, image);

    const CString back = TasksPaneString(IDS_RUZA_TASKS_BACK);
    const CString forward = TasksPaneString(IDS_RUZA_TASKS_FORWARD);
    const CString home = TasksPaneString(IDS_RUZA_TASKS_HOME);
    const CString close = TasksPaneString(kCommandClose);
    m_wndToolBar.RemoveAllButtons();
    // Cleared with the buttons they pointed to, so that OnBack and OnForward find no history
    // button unless the branch below makes new ones.
    m_wndToolBar.m_pBtnBack = m_wndToolBar.m_pBtnForward = NULL;
    if (!m_bHistoryMenuButtons) {
        m_wndToolBar.InsertButton(CRuzaTasksPaneNavigateButton(kCommandBack, 0, back));
        m_wndToolBar.InsertButton(CRuzaTasksPaneNavigateButton(kCommandForward, 1, forward));
    } else {
        CRuzaTasksPaneHistoryButton* made[2] = {NULL, NULL};
        const UINT commands[2] = {kCommandBack, kCommandForward};
        for (int i = 0; i < 2; ++i) {
            CRuzaTasksPaneHistoryButton prototype(commands[i], i, i == 0 ? back : forward);
            const int index = m_wndToolBar.InsertButton(prototype);
            // The prototype ends with this pass of the loop, so the setup below must go to the
            // button the bar holds, fetched by its index.
            made[i] = DYNAMIC_DOWNCAST(CRuzaTasksPaneHistoryButton, m_wndToolBar.GetButton(index));
            if (made[i] == NULL) continue;
            // The parent comes first: it gives the button its pane, and RebuildMenu does nothing
            // while there is none.
            made[i]->OnChangeParentWnd(this);
            made[i]->SetMessageWnd(this);
            made[i]->RebuildMenu();
        }
        m_wndToolBar.m_pBtnBack = made[0];
        m_wndToolBar.m_pBtnForward = made[1];
    }
    m_wndToolBar.InsertButton(CRuzaTasksPaneNavigateButton(kCommandHome, 2, home));
    m_wndToolBar.InsertSeparator();
    // The number -1 marks a button without a command of its own; UpdateButtons passes over it.
    CRuzaTasksPaneMenuButton pages((UINT)-1, GetPagesMenu(), -1, NULL);
    const int pagesIndex = m_wndToolBar.InsertButton(pages);
    if (auto* menu = DYNAMIC_DOWNCAST(CRuzaTasksPaneMenuButton, m_wndToolBar.GetButton(pagesIndex))) {
        menu->m_bText = TRUE;
        menu->m_bImage = FALSE;
        menu->m_bLocked = TRUE;
        // This text stands until SetPageName puts a page's name in its place.
        menu->m_strText = L"Tasks Pane";
        menu->SetMessageWnd(this);
        menu->OnChangeParentWnd(this);
    }
    // AdjustLocations recognises the close button by picture number 3 and hides it, so the number
    // must change in both places or in neither.
    m_wndToolBar.InsertButton(CRuzaTasksPaneNavigateButton(kCommandClose, 3, close));
    return TRUE;
}

// Takes the toolbar's strip off the top of the client rectangle and hands the rest back through
// the same parameter. With a bar 22 pixels high, a client top of 0 becomes 22. When no bar is
// shown the client stays whole and m_rectToolbar is empty.
void CRuzaTasksPane::PlaceNavigationToolbar(CRect& client) {
    if (m_wndToolBar.GetSafeHwnd() == NULL) {
        m_rectToolbar.SetRectEmpty();
        return;
    }
    // With a single page there is nowhere to navigate to, so the bar stays hidden even when it is
    // enabled.
    if ((m_bUseNavigationToolbar || IsHostedWithoutCaptionButtons()) && GetPageCount() > 1) {
        const int height = m_wndToolBar.CalcFixedLayout(FALSE, TRUE).cy;
        m_rectToolbar = CRect(client.left, client.top, client.right, client.top + height);
        m_wndToolBar.SetWindowPos(NULL, m_rectToolbar.left, m_rectToolbar.top, m_rectToolbar.Width(), height,
                                  SWP_NOZORDER | SWP_NOACTIVATE);
        m_wndToolBar.ShowWindow(SW_SHOWNOACTIVATE);
        client.top += height;
    } else {
        m_rectToolbar.SetRectEmpty();
        m_wndToolBar.ShowWindow(SW_HIDE);
    }
}

// ---------------------------------------------------------------- caption buttons

void CRuzaTasksPane::SetCaptionButtons() {
    CRuzaDockingControlBar::SetCaptionButtons();
    AddCaptionButton(new CRuzaCaptionButton(kCaptionBack, TRUE));
    AddCaptionButton(new CRuzaCaptionButton(kCaptionForward, TRUE));
    auto* pages = new CRuzaCaptionMenuButton(kCaptionPages, FALSE);
    // The menu is the library's own popup, not a system menu; ShowPagesMenu reads the choice back
    // from CRuzaPopupMenuBar.
    pages->SetOSMenu(FALSE);
    AddCaptionButton(pages);
}

// The navigation buttons get their state just before the base class paints them, so the caption
// follows the history at each paint.
void CRuzaTasksPane::DrawCaptionBar(CDC* pDC, CRect rectCaption) {
    // The toolbar and the caption buttons offer the same navigation, so enabling the toolbar hides
    // these.
    const BOOL hide = GetPageCount() <= 1 || m_bUseNavigationToolbar;
    for (int i = 0; i < GetCaptionButtonCount(); ++i) {
        CRuzaCaptionButton* button = GetCaptionButton(i);
        const UINT hit = button->GetHit();
        if (hit != kCaptionBack && hit != kCaptionForward && hit != kCaptionPages) continue;
        if (!button->m_bHidden) button->m_bHidden = hide;
        if (hit == kCaptionBack) button->m_bEnabled = m_iActivePage > 0;
        // m_iActivePage is a position in the history, not a page number. With three entries,
        // forward is enabled at 0 and 1 and disabled at 2.
        if (hit == kCaptionForward) button->m_bEnabled = m_iActivePage < GetHistoryCount() - 1;
    }
    UpdateTooltips();
    CRuzaDockingControlBar::DrawCaptionBar(pDC, rectCaption);
}

void CRuzaTasksPane::OnPressOtherCaptionButton(UINT hit) {
    switch (hit) {
    case kCaptionBack:
        GoBack();
        return;
    case kCaptionForward:
        GoForward();
        return;
    case kCaptionPages: {
        auto* button = DYNAMIC_DOWNCAST(CRuzaCaptionMenuButton, FindCaptionButton(kCaptionPages));
        if (button == NULL) return;
        // Choosing from the menu can run code that destroys the pane, so the flag is reset only
        // while the window is still alive.
        const CRuzaWindowGuard guard(this);
        // While this is set, the two tracking overrides below leave the caption buttons as they
        // are.
        m_bPagesMenuShown = TRUE;
        ShowPagesMenu(button, this);
        if (guard.IsAlive()) m_bPagesMenuShown = FALSE;
        return;
    }
    default:
        return;
    }
}

void CRuzaTasksPane::ShowPagesMenu(CRuzaCaptionMenuButton* button, CWnd* parent) {
    if (button == NULL) return;
    // The button lies in the caption of the window given (the pane's own,
    // or its floating frame's): the menu drops under it there.
    CWnd* owner = parent != NULL && parent->GetSafeHwnd() != NULL ? parent : this;
    // The pane may be gone when the menu returns; members are touched only after the guard has
    // been asked.
    const CRuzaWindowGuard guard(this);
    button->ShowMenu(m_menuPages.GetSafeHmenu(), owner);
    if (!guard.IsAlive()) return;
    // The items are the pages in order: the chosen position is the page.
    if (button->GetChosenCommand() != 0 && CRuzaPopupMenuBar::LastCommandIndex() >= 0)
        SetActivePage(CRuzaPopupMenuBar::LastCommandIndex());
}

CRuzaFloatFrame* CRuzaTasksPane::CreateDefaultMiniframe(CRect rect) {
    // The class is chosen before the base call because that call creates the frame.
    m_pMiniFrameRTC = (GetStyle() & 0x40) != 0 ? RUNTIME_CLASS(CRuzaMultiMiniFrameWnd)
                                               : RUNTIME_CLASS(CRuzaTaskPaneMiniFrameWnd);
    return CRuzaDockingControlBar::CreateDefaultMiniframe(rect);
}

void CRuzaTasksPane::OnTrackCaptionButtons(CPoint screen) {
    // Tracking under an open pages menu would change the state of the button the menu hangs from.
    if (!m_bPagesMenuShown) CRuzaDockingControlBar::OnTrackCaptionButtons(screen);
}

void CRuzaTasksPane::StopCaptionButtonsTracking() {
    if (!m_bPagesMenuShown) CRuzaDockingControlBar::StopCaptionButtonsTracking();
}

BOOL CRuzaTasksPane::OnNeedTipText(UINT id, NMHDR* nmhdr, LRESULT* result) {
    CToolTipCtrl* tips = GetToolTip();
    // Requests from other tooltip windows are refused, so that they can be answered elsewhere.
    if (tips == NULL || nmhdr->hwndFrom != tips->GetSafeHwnd()) return FALSE;
    UINT text = 0;
    switch (nmhdr->idFrom) {
    case 4:
        text = IDS_RUZA_TASKS_BACK;
        break;
    case 5:
        text = IDS_RUZA_TASKS_FORWARD;
        break;
    case 6:
        text = IDS_RUZA_TASKS_OTHER_PAGES;
        break;
    default:
        return CRuzaDockingControlBar::OnNeedTipText(id, nmhdr, result);
    }
    // The tooltip reads the text through a pointer after this method has returned, so the string
    // must outlive the call. The next request overwrites it.
    CString& shared = TasksPaneTipText();
    shared = TasksPaneString(text);
    reinterpret_cast<NMTTDISPINFOW*>(nmhdr)->lpszText = const_cast<LPTSTR>((LPCTSTR)shared);
    return TRUE;
}

// ---------------------------------------------------------------- commands

void CRuzaTasksPane::OnBack() {
    CRuzaTasksPaneHistoryButton* history = m_wndToolBar.GetBackHistoryButton();
    // The flag tells a choice from the drop-down list from a plain click on the button, which goes
    // one step back.
    if (m_bHistoryMenuButtons && history != NULL && history->IsDropDownOpened()) {
        const int n = CRuzaPopupMenuBar::LastCommandIndex();
        // There are m_iActivePage entries before the current one; a position outside them falls
        // through to the single step.
        if (n >= 0 && n < m_iActivePage) {
            const int old = m_iActivePage;
            // The list starts with the nearest page: from history position 3, item 0 leads to 2
            // and item 2 leads to 0.
            m_iActivePage = old - n - 1;
            ChangeActivePage(m_iActivePage, old);
            return;
        }
    }
    GoBack();
}

void CRuzaTasksPane::OnForward() {
    CRuzaTasksPaneHistoryButton* history = m_wndToolBar.GetForwardHistoryButton();
    if (m_bHistoryMenuButtons && history != NULL && history->IsDropDownOpened()) {
        const int n = CRuzaPopupMenuBar::LastCommandIndex();
        // With five history entries and position 1, three lie ahead, so items 0 to 2 are accepted.
        if (n >= 0 && n < GetHistoryCount() - 1 - m_iActivePage) {
            const int old = m_iActivePage;
            // Item 0 is the next entry: from position 1 it leads to 2, and item 2 leads to 4.
            m_iActivePage = old + n + 1;
            ChangeActivePage(m_iActivePage, old);
            return;
        }
    }
    GoForward();
}

void CRuzaTasksPane::OnHome() { GoHome(); }

void CRuzaTasksPane::OnClose() { OnPressCloseButton(); }

// The pages menu lists the pages in order, so the chosen position serves as the page number.
void CRuzaTasksPane::OnOtherPage() { SetActivePage(CRuzaPopupMenuBar::LastCommandIndex()); }

void CRuzaTasksPane::OnUpdateBack(CCmdUI* cmdUI) { cmdUI->Enable(m_iActivePage > 0); }

// The same limit as for the caption's forward button in DrawCaptionBar; the two should stay alike.
void CRuzaTasksPane::OnUpdateForward(CCmdUI* cmdUI) { cmdUI->Enable(m_iActivePage < GetHistoryCount() - 1); }

void CRuzaTasksPane::OnUpdateClose(CCmdUI* cmdUI) {
    // Only a pane owned by another tasks pane answers; otherwise the close
    // command stays as it is.
    if (auto* owner = DYNAMIC_DOWNCAST(CRuzaTasksPane, GetOwner())) cmdUI->Enable(owner->CanBeClosed());
    else cmdUI->ContinueRouting();
}
