/*
 * Hosts the value list dialog below the items of a popup menu and links it to a column's filter
 * record. The base class creates the dialog, fits it into the popup and resizes it along; the
 * grid's class answers the dialog's questions from the record and writes its choices there. Popups
 * hold the record without owning it, so each one is listed from construction to destruction, and
 * CloseForRecord or CloseForGrid must run before a record or grid is freed.
 */
#include "ui/grid/RuzaGridFilterPopupMenu.h"

#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaWindowGuard.h"
#include "ui/grid/RuzaGridCtrl.h"
#include "ui/grid/RuzaGridFilter.h"
#include "ui/toolbars/RuzaToolBar.h"

#include <algorithm>
#include <vector>

IMPLEMENT_DYNAMIC(CRuzaBaseFilterPopupMenu, CRuzaPopupMenu)
IMPLEMENT_DYNAMIC(CRuzaGridFilterPopupMenu, CRuzaBaseFilterPopupMenu)

CRuzaGridFilterPopupMenu* CRuzaGridFilterPopupMenu::m_pOpenFilterPopup = NULL;

namespace {
// The value list's template.
constexpr UINT kFilterListDialogId = 17295;
// The logo strip at the bottom, over the full width, holds the dialog.
constexpr int kFilterLogoBottom = 3;
// What the base adds to the minimum height of a popup resizable in width.
constexpr int kFilterGripperHeight = 9;

// Every grid filter popup alive, so that a record or a grid that goes can
// close the popups bound to it.
std::vector<CRuzaGridFilterPopupMenu*>& LiveGridFilterPopups() {
    static std::vector<CRuzaGridFilterPopupMenu*> popups;
    return popups;
}
}  // namespace

// ---------------------------------------------------------------- the bar

CSize CRuzaGridFilterPopupMenuBar::CalcButtonsExtent(BOOL vertical) {
    CSize size = CRuzaPopupMenuBar::CalcButtonsExtent(vertical);
    // Keeps the bar at least as wide as the dialog and the image gutter, even when the menu's
    // items are narrow or there are none.
    size.cx = std::max<int>(size.cx, m_nMinWidth);
    return size;
}

// ---------------------------------------------------------------- the base popup

BEGIN_MESSAGE_MAP(CRuzaBaseFilterPopupMenu, CRuzaPopupMenu)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_WINDOWPOSCHANGING()
    ON_WM_KEYDOWN()
END_MESSAGE_MAP()

CRuzaBaseFilterPopupMenu::CRuzaBaseFilterPopupMenu(UINT nCommand, const CStringList* pValues)
    : m_wndDlg(nCommand, pValues, NULL) {
    SetLogoArea(0, kFilterLogoBottom, TRUE);
}

CRuzaBaseFilterPopupMenu::~CRuzaBaseFilterPopupMenu() = default;

int CRuzaBaseFilterPopupMenu::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CRuzaPopupMenu::OnCreate(lpCreateStruct) == -1) return -1;
    const CSize laidOut = m_FinalSize;  // the first layout, without the dialog
    // One owner: on failure the popup only answers -1 and whoever called
    // Create deletes it.
    if (!m_wndDlg.Create(kFilterListDialogId, this)) {
        AbandonCreate();
        return -1;
    }
    m_wndDlg.ShowWindow(SW_SHOWNOACTIVATE);
    m_wndDlg.SendMessage(WM_SETFONT, (WPARAM)GetGlobalData().fontRegular.GetSafeHandle(), TRUE);
    // The dialog's OnOK falls back on this owner as the command's target when the popup has no
    // message window.
    m_wndDlg.SetOwner(GetTopLevelFrame());

    CRect rectDlg;
    m_wndDlg.GetWindowRect(rectDlg);
    const int width = rectDlg.Width() + m_wndFilterBar.GetGutterWidth();
    // Both sizes must be set before RecalcLayout, which lays the popup out around them; for this
    // bottom strip m_nLogoWidth is a height.
    m_wndFilterBar.m_nMinWidth = width;
    m_nLogoWidth = rectDlg.Height();
    // The minimum size: with a first layout of 150 by 60, a dialog of 200 by 180 and a gutter of
    // 24, the width is 224 and the height 60 + 180 - 9 = 231.
    EnableResize(CSize(std::max<int>(laidOut.cx, width), laidOut.cy + rectDlg.Height() - kFilterGripperHeight));
    RecalcLayout(TRUE);
    return 0;
}

void CRuzaBaseFilterPopupMenu::RecalcLayout(BOOL notify) {
    CRuzaPopupMenu::RecalcLayout(notify);
    if (m_wndFilterBar.GetSafeHwnd() != NULL) {
        // The bar calls back here in customize mode.
        static thread_local BOOL bInBarLayout = FALSE;
        if (!bInBarLayout) {
            bInBarLayout = TRUE;
            m_wndFilterBar.ResetColumns();
            m_wndFilterBar.AdjustLayout();
            bInBarLayout = FALSE;
        }
    }
    // Until the dialog has its window, only the base and the bar are laid out.
    if (m_wndDlg.GetSafeHwnd() == NULL || GetSafeHwnd() == NULL) return;

    const int shadow = CRuzaToolBar::IsCustomizeMode() ? 0 : m_iShadowSize;
    const int border = GetBorderSize();
    CRect rect;
    GetClientRect(rect);
    rect.DeflateRect(border, border);
    if (IsRightToLeft())
        rect.left += shadow;
    else
        rect.right -= shadow;
    const BOOL bNoItems = GetMenuItemCount() == 0;
    if (m_wndFilterBar.GetSafeHwnd() != NULL) {
        CRect rectBar;
        m_wndFilterBar.GetWindowRect(rectBar);
        rect.top += rectBar.Height();
    }
    rect.bottom -= shadow;
    // The list lines up with the items' text, right of the image gutter.
    rect.left += m_wndFilterBar.GetGutterWidth();
    if (!m_rectResize.IsRectEmpty()) {
        if (m_bIsResizeBarOnTop)
            rect.top += m_rectResize.Height();
        else
            rect.bottom -= m_rectResize.Height();
    }
    // The dialog gets what the other parts leave. A client area of 300 by 400 with border 2,
    // shadow 5, bar height 100, gutter 24 and a resize bar of 9 at the bottom, read left to right,
    // puts it at 26, 102 with a size of 267 by 282.
    m_wndDlg.SetWindowPos(NULL, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOACTIVATE | SWP_NOZORDER);
    // Without menu items the dialog must not hand the focus to the popup on Tab or the arrow keys.
    m_wndDlg.m_bNoMenuItems = bNoItems;
}

void CRuzaBaseFilterPopupMenu::DoPaint(CDC* pDC) {
    CRect rect;
    GetClientRect(rect);
    const int border = GetBorderSize();
    rect.DeflateRect(border, border);
    // Filled before the base paints, so that the base's drawing stays on top.
    pDC->FillRect(rect, &GetGlobalData().brushBarFace);
    CRuzaPopupMenu::DoPaint(pDC);
}

void CRuzaBaseFilterPopupMenu::OnWindowPosChanging(WINDOWPOS* pos) {
    // While the user drags the resize bar, the whole change goes to the dialog and the items keep
    // their height: a popup going from 240 to 260 high adds 20 to the strip.
    if (m_bResizeTracking && pos != NULL && (pos->flags & SWP_NOSIZE) == 0) {
        CRect rect;
        GetWindowRect(rect);
        m_nLogoWidth += pos->cy - rect.Height();
        m_wndFilterBar.m_nMinWidth += pos->cx - rect.Width();
    }
    Default();
}

void CRuzaBaseFilterPopupMenu::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    // Tab without Shift enters the dialog at its search box; the dialog's PreTranslateMessage
    // leads back to the menu.
    if (nChar == VK_TAB && ::GetKeyState(VK_SHIFT) >= 0 && m_wndDlg.GetSafeHwnd() != NULL) {
        m_wndDlg.GetSearchBox().SetFocus();
        m_wndFilterBar.ClearHot();
        if (m_wndFilterBar.GetSafeHwnd() != NULL)
            m_wndFilterBar.RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        return;
    }
    CRuzaPopupMenu::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CRuzaBaseFilterPopupMenu::OnDestroy() {
    // The dialog is a member of this popup, so its window goes first, while the popup is still
    // whole.
    if (m_wndDlg.GetSafeHwnd() != NULL) m_wndDlg.DestroyWindow();
    CRuzaPopupMenu::OnDestroy();
}

void CRuzaBaseFilterPopupMenu::SendCommand(CWnd* pTarget, UINT nCommand) {
    // Posted, so the command runs only after the dialog's OnOK has returned.
    if (pTarget != NULL && pTarget->GetSafeHwnd() != NULL) pTarget->PostMessage(WM_COMMAND, nCommand, 0);
}

// ---------------------------------------------------------------- the grid's popup

BEGIN_MESSAGE_MAP(CRuzaGridFilterPopupMenu, CRuzaBaseFilterPopupMenu)
    ON_WM_CREATE()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CRuzaGridFilterPopupMenu::CRuzaGridFilterPopupMenu(UINT nCommand, const CStringList* pValues,
                                                   RUZA_FILTER_COLUMN_INFO* pRecord, CRuzaGridCtrl* pGrid)
    : CRuzaBaseFilterPopupMenu(nCommand, pValues),
      m_pRecord(pRecord),
      m_grid(pGrid) {
    // Listed already here, not in OnCreate: ShowFilterPopupMenu closes other popups between
    // construction and Create, and a record freed in that time must still be cleared from this
    // popup.
    LiveGridFilterPopups().push_back(this);
}

CRuzaGridFilterPopupMenu::~CRuzaGridFilterPopupMenu() {
    std::vector<CRuzaGridFilterPopupMenu*>& popups = LiveGridFilterPopups();
    popups.erase(std::remove(popups.begin(), popups.end(), this), popups.end());
    if (m_pOpenFilterPopup == this) m_pOpenFilterPopup = NULL;
}

int CRuzaGridFilterPopupMenu::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CRuzaBaseFilterPopupMenu::OnCreate(lpCreateStruct) == -1) return -1;
    m_pOpenFilterPopup = this;
    return 0;
}

void CRuzaGridFilterPopupMenu::OnDestroy() {
    // Another popup may have taken the pointer since, so it is cleared only when it is still this
    // one.
    if (m_pOpenFilterPopup == this) m_pOpenFilterPopup = NULL;
    CRuzaBaseFilterPopupMenu::OnDestroy();
}

CRuzaGridCtrl* CRuzaGridFilterPopupMenu::GetGrid() const {
    return static_cast<CRuzaGridCtrl*>(m_grid.GetLiveWindow());
}

// Without a record the popup answers that all values are accepted, so the dialog's OnOK adds none
// after a Detach.
BOOL CRuzaGridFilterPopupMenu::IsAll() const { return m_pRecord == NULL || m_pRecord->bAll; }

void CRuzaGridFilterPopupMenu::SetAll(BOOL bAll) {
    if (m_pRecord == NULL) return;
    m_pRecord->bAll = bAll;
    m_pRecord->lstValues.RemoveAll();
}

BOOL CRuzaGridFilterPopupMenu::IsValueChecked(LPCTSTR lpszValue) const {
    return m_pRecord != NULL && lpszValue != NULL && m_pRecord->HasValue(lpszValue);
}

void CRuzaGridFilterPopupMenu::AddValue(LPCTSTR lpszValue) {
    if (m_pRecord != NULL && lpszValue != NULL) m_pRecord->lstValues.AddTail(CString(lpszValue));
}

// The grid's own layout command goes straight to the grid, whatever window the dialog chose as
// target; any other command goes to that target.
void CRuzaGridFilterPopupMenu::SendCommand(CWnd* pTarget, UINT nCommand) {
    if (nCommand == CRuzaGridCtrl::kAdjustLayoutCommand) {
        if (CRuzaGridCtrl* pGrid = GetGrid()) {
            pGrid->PostMessage(WM_COMMAND, nCommand, 0);
            return;
        }
    }
    CRuzaBaseFilterPopupMenu::SendCommand(pTarget, nCommand);
}

void CRuzaGridFilterPopupMenu::Detach() {
    // Both links are cut before closing, so that code run by the close cannot reach a record or
    // grid that is about to be freed.
    m_pRecord = NULL;
    m_grid = CRuzaWindowGuard();
    // Sent: the popup deletes itself before whatever freed the record or
    // the grid goes on.
    if (GetSafeHwnd() != NULL) SendMessage(WM_CLOSE);
}

void CRuzaGridFilterPopupMenu::CloseForRecord(const RUZA_FILTER_COLUMN_INFO* pRecord) {
    if (pRecord == NULL) return;
    // Walks a copy, because a popup that deletes itself removes its entry from the live list.
    const std::vector<CRuzaGridFilterPopupMenu*> popups = LiveGridFilterPopups();
    for (CRuzaGridFilterPopupMenu* popup : popups) {
        const std::vector<CRuzaGridFilterPopupMenu*>& live = LiveGridFilterPopups();
        // Closing one popup can delete another one in the copy, so each pointer is looked up in
        // the live list before it is used.
        if (std::find(live.begin(), live.end(), popup) == live.end()) continue;
        if (popup->m_pRecord == pRecord) popup->Detach();
    }
}

// Also reaches popups whose record came from the caller of ShowFilterPopupMenu and is not in the
// grid's own filter.
void CRuzaGridFilterPopupMenu::CloseForGrid(const CRuzaGridCtrl* pGrid) {
    if (pGrid == NULL) return;
    const std::vector<CRuzaGridFilterPopupMenu*> popups = LiveGridFilterPopups();
    for (CRuzaGridFilterPopupMenu* popup : popups) {
        const std::vector<CRuzaGridFilterPopupMenu*>& live = LiveGridFilterPopups();
        if (std::find(live.begin(), live.end(), popup) == live.end()) continue;
        if (popup->m_grid.Holds(pGrid)) popup->Detach();
    }
}
