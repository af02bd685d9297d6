/*
 * Tree control that takes its colours and border from the visual manager while
 * m_bVisualManagerStyle is set. UpdateColors pushes the general colours into the control, and runs
 * again whenever the mode or the manager changes; OnCustomDraw then chooses colours for each item.
 * Borders are drawn over the default painting, both on screen and in WM_PRINT.
 */
#include "ui/controls/RuzaTreeCtrl.h"

#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaAppWorkspace.h"
#include "ui/foundation/RuzaVisualManager.h"

IMPLEMENT_DYNAMIC(CRuzaTreeCtrl, CTreeCtrl)

BEGIN_MESSAGE_MAP(CRuzaTreeCtrl, CTreeCtrl)
    ON_WM_CREATE()
    ON_NOTIFY_REFLECT(NM_CUSTOMDRAW, &CRuzaTreeCtrl::OnCustomDraw)
    ON_WM_ERASEBKGND()
    ON_WM_NCPAINT()
    ON_MESSAGE(WM_PRINT, &CRuzaTreeCtrl::OnPrint)
    ON_REGISTERED_MESSAGE(RUZA_ONSETCONTROLVMMODE, &CRuzaTreeCtrl::OnSetControlVMMode)
    ON_REGISTERED_MESSAGE(RUZA_CHANGEVISUALMANAGER, &CRuzaTreeCtrl::OnChangeVisualManager)
END_MESSAGE_MAP()

namespace {

BOOL HasBorder(CWnd* pControl) {
    return (pControl->GetStyle() & WS_BORDER) || (pControl->GetExStyle() & WS_EX_CLIENTEDGE);
}

}  // namespace

void CRuzaTreeCtrl::DrawVisualManagerNcBorder(CWnd* pControl, BOOL bVisualManagerStyle) {
    if (bVisualManagerStyle && HasBorder(pControl))
        CRuzaVisualManager::GetInstance()->OnDrawControlNcBorder(pControl);
}

LRESULT CRuzaTreeCtrl::PrintVisualManagerBorder(CWnd* pControl, BOOL bVisualManagerStyle, CDC* pDC, UINT nFlags,
                                                LRESULT lDefaultResult) {
    // Without PRF_NONCLIENT the caller did not ask for the frame, so the default result passes
    // through.
    if (!bVisualManagerStyle || (nFlags & PRF_NONCLIENT) == 0 || !HasBorder(pControl)) return lDefaultResult;
    CRect rect;
    pControl->GetWindowRect(rect);
    // Moves the screen rectangle to the origin, as the border is drawn relative to the window's
    // corner: (100,50)-(300,250) becomes (0,0)-(200,200).
    rect.OffsetRect(-rect.left, -rect.top);
    CRuzaVisualManager::GetInstance()->OnDrawControlBorder(pDC, rect, pControl, FALSE);
    return 0;
}

void CRuzaTreeCtrl::UpdateColors() {
    if (GetSafeHwnd() == NULL) return;
    // With the style off these values reach the control unchanged; -1 and CLR_DEFAULT make it
    // return to the system colours.
    COLORREF clrBack = (COLORREF)-1;
    COLORREF clrText = (COLORREF)-1;
    COLORREF clrLine = CLR_DEFAULT;
    if (m_bVisualManagerStyle) {
        CRuzaVisualManager* vm = CRuzaVisualManager::GetInstance();
        clrBack = vm->GetTreeItemBackColor(this, NULL, FALSE, FALSE, FALSE);
        clrText = vm->GetTreeItemTextColor(this, NULL, FALSE, FALSE, FALSE);
        clrLine = vm->GetTreeLineColor(this);
    }
    SetBkColor(clrBack);
    SetTextColor(clrText);
    SetLineColor(clrLine);
    // RDW_FRAME includes the non-client area, so the border is redrawn with the new colours as
    // well.
    RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW);
}

void CRuzaTreeCtrl::PreSubclassWindow() {
    CTreeCtrl::PreSubclassWindow();
    // This covers an existing window being subclassed, which gets no WM_CREATE. For a new window
    // the hook runs before the control has handled WM_CREATE, so OnCreate applies the colours
    // again.
    if (m_bVisualManagerStyle) UpdateColors();
}

int CRuzaTreeCtrl::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CTreeCtrl::OnCreate(lpCreateStruct) == -1) return -1;
    if (m_bVisualManagerStyle) UpdateColors();
    return 0;
}

void CRuzaTreeCtrl::OnCustomDraw(NMHDR* pNMHDR, LRESULT* pResult) {
    NMTVCUSTOMDRAW* draw = (NMTVCUSTOMDRAW*)pNMHDR;
    if (draw == nullptr) {
        *pResult = -1;
        return;
    }
    *pResult = CDRF_DODEFAULT;
    if (!m_bVisualManagerStyle) return;
    // Item stages arrive only if they are requested here; without this reply the colouring below
    // would never run.
    if (draw->nmcd.dwDrawStage == CDDS_PREPAINT) {
        *pResult = CDRF_NOTIFYITEMDRAW | CDRF_NOTIFYPOSTPAINT;
        return;
    }
    if (draw->nmcd.dwDrawStage != CDDS_ITEMPREPAINT) return;

    const HTREEITEM item = (HTREEITEM)draw->nmcd.dwItemSpec;
    // A disabled tree shows no selection; an unfocused one only with
    // TVS_SHOWSELALWAYS, and then as inactive; a drop target always as
    // focused.
    BOOL selected = FALSE, focused = FALSE;
    const BOOL disabled = !IsWindowEnabled();
    if (!disabled) {
        const UINT state = GetItemState(item, TVIS_SELECTED | TVIS_DROPHILITED);
        if (state & (TVIS_SELECTED | TVIS_DROPHILITED)) {
            // For example, a selected item in an unfocused tree without TVS_SHOWSELALWAYS keeps
            // both flags FALSE and is coloured like an ordinary item.
            if (::GetFocus() == m_hWnd || (state & TVIS_DROPHILITED))
                selected = focused = TRUE;
            else
                selected = (GetStyle() & TVS_SHOWSELALWAYS) != 0;
        }
    }
    CRuzaVisualManager* vm = CRuzaVisualManager::GetInstance();
    const COLORREF clrBack = vm->GetTreeItemBackColor(this, item, selected, focused, disabled);
    const COLORREF clrItemText = vm->GetTreeItemTextColor(this, item, selected, focused, disabled);
    // A colour of -1 from the manager means no choice, so the one the control filled in stays.
    if (clrBack != (COLORREF)-1) draw->clrTextBk = clrBack;
    if (clrItemText != (COLORREF)-1) draw->clrText = clrItemText;
}

BOOL CRuzaTreeCtrl::OnEraseBkgnd(CDC* pDC) {
    const CRuzaSystemData& sys = GetGlobalData();
    // Only on these systems is the background filled here; elsewhere the control erases itself
    // with the colour set by UpdateColors.
    if (m_bVisualManagerStyle && (sys.isWindows9x || sys.isWindowsNT4)) {
        const COLORREF clrBack = CRuzaVisualManager::GetInstance()->GetTreeItemBackColor(this, NULL, FALSE, FALSE, FALSE);
        if (clrBack != (COLORREF)-1) {
            CRect client;
            GetClientRect(client);
            CBrush brush(clrBack);
            pDC->FillRect(client, &brush);
            return TRUE;
        }
    }
    return (BOOL)Default();
}

void CRuzaTreeCtrl::OnNcPaint() {
    // The default frame must come first, or it would paint over the manager's border.
    Default();
    DrawVisualManagerNcBorder(this, m_bVisualManagerStyle);
}

LRESULT CRuzaTreeCtrl::OnPrint(WPARAM wParam, LPARAM lParam) {
    const LRESULT result = Default();
    return PrintVisualManagerBorder(this, m_bVisualManagerStyle, CDC::FromHandle((HDC)wParam), (UINT)lParam, result);
}

LRESULT CRuzaTreeCtrl::OnSetControlVMMode(WPARAM wParam, LPARAM) {
    // Set before UpdateColors, which reads the flag to choose between manager and system colours.
    m_bVisualManagerStyle = (BOOL)wParam;
    UpdateColors();
    return 0;
}

LRESULT CRuzaTreeCtrl::OnChangeVisualManager(WPARAM, LPARAM) {
    // The control holds copies of the old manager's colours, so they must be fetched again.
    UpdateColors();
    return 0;
}
