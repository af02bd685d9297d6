/*
 * Group box painted by the current visual manager when IsDrawnByLook allows it, and by Windows
 * otherwise. Both WM_PAINT and WM_PRINTCLIENT lead to OnDraw, which sets up the font, colours and
 * caption and passes them to OnDrawGroup. The font, glass and style handlers only store their
 * values, which take effect at a later paint, whereas enabling and a new caption repaint at once
 * through the parent.
 */
#include "ui/controls/RuzaGroup.h"

#include "ui/controls/RuzaStatic.h"
#include "ui/foundation/RuzaMemDC.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaAppWorkspace.h"
#include "ui/foundation/RuzaVisualManager.h"

#include <memory>

IMPLEMENT_DYNAMIC(CRuzaGroup, CButton)

BEGIN_MESSAGE_MAP(CRuzaGroup, CButton)
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
    ON_WM_PRINTCLIENT()
    ON_WM_ENABLE()
    ON_MESSAGE(WM_SETTEXT, &CRuzaGroup::OnSetText)
    ON_MESSAGE(WM_SETFONT, &CRuzaGroup::OnSetFont)
    ON_REGISTERED_MESSAGE(RUZA_ONSETCONTROLAERO, &CRuzaGroup::OnSetControlAero)
    ON_REGISTERED_MESSAGE(RUZA_ONSETCONTROLVMMODE, &CRuzaGroup::OnSetControlVMMode)
END_MESSAGE_MAP()

void CRuzaGroup::OnDraw(CDC* pDC) {
    // On glass the box is drawn over its parent's background, buffered.
    std::unique_ptr<CRuzaMemDC> memDC;
    // dc points either at the caller's DC or into memDC, which is why memDC is declared outside
    // the block and lives to the end of the function.
    CDC* dc = pDC;
    if (m_bOnGlass) {
        memDC = std::make_unique<CRuzaMemDC>(*pDC, this);
        dc = &memDC->GetDC();
        GetGlobalData().DrawParentBackground(this, dc);
    }
    CRect client;
    GetClientRect(client);
    CString text;
    GetWindowText(text);
    // The font belongs to whoever sent WM_SETFONT and may have been deleted since. Its handle then
    // no longer tests as a font, and the stock GUI font takes its place.
    if (m_hFont != NULL && ::GetObjectType(m_hFont) != OBJ_FONT) m_hFont = NULL;
    CFont* oldFont =
        dc->SelectObject(CFont::FromHandle(m_hFont != NULL ? m_hFont : (HFONT)::GetStockObject(DEFAULT_GUI_FONT)));
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    // A colour of -1 means that none was set, so the general bar text colour applies.
    const COLORREF clrOld =
        dc->SetTextColor(m_clrText != (COLORREF)-1 ? m_clrText : GetGlobalData().colorBarText);
    CRuzaVisualManager::GetInstance()->OnDrawGroup(dc, this, client, text);
    dc->SetTextColor(clrOld);
    dc->SetBkMode(oldMode);
    dc->SelectObject(oldFont);
}

// The group erases nothing itself, so the parent has to restore the background, or an old caption
// would stay visible behind the new one.
void CRuzaGroup::RepaintInParent() {
    CRuzaStatic::RepaintInParent(this, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

BOOL CRuzaGroup::OnEraseBkgnd(CDC* pDC) {
    if (GetGlobalData().isWindows9x) return (BOOL)Default();
    // TRUE tells Windows that the background is dealt with, although nothing was painted.
    return TRUE;
}

void CRuzaGroup::OnPaint() {
    if (GetGlobalData().isWindows9x || !IsDrawnByLook()) {
        Default();
        return;
    }
    CPaintDC dc(this);
    OnDraw(&dc);
}

LRESULT CRuzaGroup::OnPrintClient(CDC* pDC, UINT nFlags) {
    if ((nFlags & PRF_CLIENT) == 0) return 0;
    if (!IsDrawnByLook()) return Default();
    OnDraw(pDC);
    return 0;
}

void CRuzaGroup::OnEnable(BOOL bEnable) {
    // The default handling comes first, so that the repaint already shows the new state.
    Default();
    RepaintInParent();
}

LRESULT CRuzaGroup::OnSetText(WPARAM, LPARAM) {
    const LRESULT result = Default();
    RepaintInParent();
    return result;
}

LRESULT CRuzaGroup::OnSetFont(WPARAM wParam, LPARAM) {
    m_hFont = (HFONT)wParam;
    return Default();
}

LRESULT CRuzaGroup::OnSetControlAero(WPARAM wParam, LPARAM) {
    m_bOnGlass = (BOOL)wParam;
    return 0;
}

LRESULT CRuzaGroup::OnSetControlVMMode(WPARAM wParam, LPARAM) {
    m_bVisualManagerStyle = (BOOL)wParam;
    return 0;
}
