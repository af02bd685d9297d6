/*
 * Gives the grid's find dialog the look of the current visual manager by passing window messages
 * to m_Impl. Most handlers pair an m_Impl call with Default(), which hands the message being
 * handled, with its original parameters, to the standard processing. Some let m_Impl answer first
 * and fall back to Default() only when it declines; others always run both, and there the order
 * matters. The dialog and its owner grid point at each other, so whichever goes first has to clear
 * the other's pointer.
 */
#include "ui/grid/RuzaGridFindDlg.h"

#include "ui/foundation/RuzaShadowManager.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaVisualManager.h"
#include "ui/grid/RuzaGridCtrl.h"

CRuzaGridFindDlg::~CRuzaGridFindDlg() {
    // The owner is NULL once the grid has detached itself, so a dialog that outlives its grid
    // doesn't reach into it here.
    if (m_pOwnerGrid != NULL) m_pOwnerGrid->m_finding.ForgetDialog();
}

BEGIN_MESSAGE_MAP(CRuzaGridFindDlg, CFindReplaceDialog)
    ON_MESSAGE(WM_INITDIALOG, &CRuzaGridFindDlg::OnInitFindDialog)
    ON_WM_DESTROY()
    ON_WM_ERASEBKGND()
    ON_WM_CTLCOLOR()
    ON_WM_WINDOWPOSCHANGED()
    ON_WM_NCHITTEST()
    ON_WM_NCPAINT()
    ON_WM_NCCALCSIZE()
    ON_MESSAGE(WM_NCACTIVATE, &CRuzaGridFindDlg::OnNcActivate)
    ON_WM_ACTIVATE()
    ON_WM_ENABLE()
    ON_WM_NCMOUSEMOVE()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_NCLBUTTONDOWN()
    ON_WM_NCLBUTTONDBLCLK()
    ON_WM_NCLBUTTONUP()
    ON_WM_SYSCOMMAND()
    ON_REGISTERED_MESSAGE(RUZA_CHANGEVISUALMANAGER, &CRuzaGridFindDlg::OnChangeVisualManager)
END_MESSAGE_MAP()

// The platform fills in the controls first; then the look takes over the
// controls and the caption when the layer's dialogs follow the look.
LRESULT CRuzaGridFindDlg::OnInitFindDialog(WPARAM wParam, LPARAM lParam) {
    const LRESULT result = HandleInitDialog(wParam, lParam);
    const DWORD style = (DWORD)GetStyle();
    // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME, hence the comparison with the whole mask:
    // a window with only a border would pass a plain nonzero test.
    m_Impl.SetBorderAndCaption((style & WS_BORDER) != 0, (style & WS_CAPTION) == WS_CAPTION);
    const BOOL inLook = GetGlobalData().dialogsUseVisualManager;
    m_Impl.EnableVisualManagerStyle(inLook, inLook, NULL);
    return result;
}

void CRuzaGridFindDlg::OnDestroy() {
    // WM_DESTROY arrives while the child controls still exist, so the wrappers are dropped before
    // their windows go.
    m_Impl.ClearOwnedWrappers();
    Default();
}

BOOL CRuzaGridFindDlg::OnEraseBkgnd(CDC* dc) {
    if (!m_Impl.IsVisualManagerStyle()) return (BOOL)Default();
    CRect client;
    GetClientRect(client);
    if (!CRuzaVisualManager::GetInstance()->OnFillDialogBackground(dc, this, client)) return (BOOL)Default();
    return TRUE;
}

HBRUSH CRuzaGridFindDlg::OnCtlColor(CDC* dc, CWnd* control, UINT ctlType) {
    if (m_Impl.IsVisualManagerStyle())
        if (HBRUSH brush = m_Impl.OnCtlColor(dc, control, ctlType)) return brush;
    return (HBRUSH)Default();
}

void CRuzaGridFindDlg::OnWindowPosChanged(WINDOWPOS* pos) {
    // A plain move or resize without SWP_FRAMECHANGED leaves the region alone, while the shadow
    // below follows every position change.
    if (pos != nullptr && (pos->flags & SWP_FRAMECHANGED)) m_Impl.UpdateWindowRegion(pos);
    Default();
    if (CRuzaShadowManager* shadow = m_Impl.GetShadow()) shadow->UpdatePosition();
}

LRESULT CRuzaGridFindDlg::OnNcHitTest(CPoint point) {
    const LRESULT hit = m_Impl.OnNcHitTest(point);
    // Zero is HTNOWHERE and stands here for no answer from m_Impl.
    return hit != 0 ? hit : Default();
}

void CRuzaGridFindDlg::OnNcPaint() {
    if (!m_Impl.OnNcPaint()) Default();
}

void CRuzaGridFindDlg::OnNcCalcSize(BOOL calcValidRects, NCCALCSIZE_PARAMS* params) {
    if (!m_Impl.OnNcCalcSize(calcValidRects, params)) Default();
}

LRESULT CRuzaGridFindDlg::OnNcActivate(WPARAM wParam, LPARAM lParam) {
    const LRESULT result = DefWindowProc(WM_NCACTIVATE, wParam, lParam);
    BOOL active = (BOOL)wParam;
    // A zero result means the change of activation was refused, so m_Impl keeps its previous
    // state.
    if (result != 0) m_Impl.OnNcActivate(active);
    return result;
}

void CRuzaGridFindDlg::OnActivate(UINT state, CWnd* other, BOOL) {
    Default();
    m_Impl.OnActivate(state, other);
}

void CRuzaGridFindDlg::OnEnable(BOOL enable) {
    Default();
    m_Impl.OnNcActivate(enable);
}

void CRuzaGridFindDlg::OnNcMouseMove(UINT hit, CPoint point) {
    m_Impl.OnNcMouseMove(hit, point);
    Default();
}

void CRuzaGridFindDlg::OnMouseMove(UINT, CPoint point) {
    m_Impl.OnMouseMove(point);
    Default();
}

void CRuzaGridFindDlg::OnLButtonDown(UINT, CPoint point) {
    m_Impl.OnLButtonDown(point);
    Default();
}

void CRuzaGridFindDlg::OnLButtonUp(UINT, CPoint point) {
    m_Impl.OnLButtonUp(point);
    Default();
}

void CRuzaGridFindDlg::OnNcLButtonDown(UINT hit, CPoint point) {
    // A click m_Impl takes is kept from the default processing, which would otherwise begin its
    // own caption tracking.
    if (!m_Impl.OnNcLButtonDown(hit, point)) Default();
}

// A second click soon after the first is a click of its own on a caption button.
void CRuzaGridFindDlg::OnNcLButtonDblClk(UINT hit, CPoint point) {
    if (!m_Impl.OnNcLButtonDown(hit, point)) Default();
}

void CRuzaGridFindDlg::OnNcLButtonUp(UINT hit, CPoint point) {
    if (!m_Impl.OnNcLButtonUp(hit, point)) Default();
}

void CRuzaGridFindDlg::OnSysCommand(UINT id, LPARAM) {
    // Runs before Default(), since SC_CLOSE can end with the dialog deleting itself.
    m_Impl.OnSysCommand(id);
    Default();
}

LRESULT CRuzaGridFindDlg::OnChangeVisualManager(WPARAM, LPARAM) {
    m_Impl.OnChangeVisualManager();
    return 0;
}
