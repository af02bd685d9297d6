// A recent file entry: its pin, the pin's tooltips and the recording of a
// pin change, and a pinned entry opening its path.
#include "ui/ribbon/RuzaRecentFileButton.h"

#include "ui/foundation/RuzaLocalResource.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaAppWorkspace.h"
#include "ui/foundation/RuzaVisualManager.h"

// Shows one recent file entry and uses the button's menu area as its pin. The path is kept as the
// tooltip text, and that same string is what gets pinned in the workspace or opened by a pinned
// entry. Mouse presses inside the pin are kept from the base button, so pinning does not run the
// entry's command.
IMPLEMENT_DYNCREATE(CRuzaRecentFileButton, CRuzaRibbonButton)

namespace {
const UINT kPinTipId = 17238;    // the pin of an entry not pinned
const UINT kUnpinTipId = 17239;  // the pin of a pinned entry
const int kTextIndent = 7;
}  // namespace

CRuzaRecentFileButton::CRuzaRecentFileButton(UINT id, LPCTSTR text, LPCTSTR path, BOOL showPin, BOOL pinned)
    : CRuzaRibbonButton(id, text), m_bShowPin(showPin), m_bIsPinned(pinned) {
    m_strToolTip = path != NULL ? path : _T("");
}

CString CRuzaRecentFileButton::GetToolTipText() const {
    // Only the pin area gets the pin texts; elsewhere the base class supplies the tooltip. A
    // string that fails to load gives an empty tip.
    if (m_bShowPin && IsMenuAreaHighlighted()) {
        CRuzaLocalResource local;
        CString tip;
        if (!tip.LoadString(m_bIsPinned ? kUnpinTipId : kPinTipId)) tip.Empty();
        return tip;
    }
    return CRuzaRibbonButton::GetToolTipText();
}

CSize CRuzaRecentFileButton::GetRegularSize(CDC* pDC) {
    const int cx = CRuzaRibbonButton::GetRegularSize(pDC).cx;
    return CSize(cx, IsBackstageViewMode() ? 100 : GetGlobalData().textHeight + 7);
}

void CRuzaRecentFileButton::CopyFrom(const CRuzaBaseRibbonElement& s) {
    CRuzaRibbonButton::CopyFrom(s);
    const auto* src = DYNAMIC_DOWNCAST(CRuzaRecentFileButton, const_cast<CRuzaBaseRibbonElement*>(&s));
    // A source of another type has no pin state to give, so only the base part is copied from it.
    if (src == NULL || src == this) return;
    m_bShowPin = src->m_bShowPin;
    m_bIsPinned = src->m_bIsPinned;
}

void CRuzaRecentFileButton::OnDraw(CDC* pDC) {
    const CRect saved = m_rect;
    // The base class draws within a rectangle one pixel smaller on each side. m_rect must be
    // restored afterwards, or the entry would shrink with each paint.
    m_rect.DeflateRect(1, 1);
    CRuzaRibbonButton::OnDraw(pDC);
    m_rect = saved;
}

int CRuzaRecentFileButton::GetDropDownImageWidth() const {
    // The pinned size is used whatever the state, so toggling the pin does not change the width.
    return CRuzaVisualManager::GetInstance()->GetPinButtonSize(TRUE).cx + 8;
}

int CRuzaRecentFileButton::DoDrawText(CDC* pDC, const CString& strText, CRect rectText, UINT uiDTFlags,
                                      COLORREF clrText) {
    rectText.DeflateRect(kTextIndent, 0);
    if (m_bShowPin) rectText.right -= GetMenuRect().Width();
    return CRuzaRibbonButton::DoDrawText(pDC, strText, rectText, uiDTFlags, clrText);
}

COLORREF CRuzaRecentFileButton::OnFillBackground(CDC* pDC) {
    if (!m_bShowPin) return CRuzaRibbonButton::OnFillBackground(pDC);
    // The visual manager gets the address of m_bPinOnDark, which OnDrawMenuArrow later passes on,
    // so the background has to be filled before the pin is drawn.
    return CRuzaVisualManager::GetInstance()->OnFillRibbonRecentFileButton(pDC, this, &m_bPinOnDark);
}

void CRuzaRecentFileButton::OnDrawBorder(CDC* pDC) {
    if (!m_bShowPin) {
        CRuzaRibbonButton::OnDrawBorder(pDC);
        return;
    }
    CRuzaVisualManager::GetInstance()->OnDrawRibbonRecentFileButtonBorder(pDC, this);
}

void CRuzaRecentFileButton::OnDrawMenuArrow(CDC* pDC, const CRect& rectMenuArrow) {
    CRuzaVisualManager* manager = CRuzaVisualManager::GetInstance();
    const CSize size = manager->GetPinButtonSize(m_bIsPinned);
    CRect rectPin(CPoint(rectMenuArrow.CenterPoint().x - size.cx / 2, rectMenuArrow.CenterPoint().y - size.cy / 2),
                  size);
    manager->OnDrawPinButton(pDC, rectPin, m_bIsPinned, IsMenuAreaHighlighted(), IsPressed(), IsDisabled(),
                             m_bPinOnDark);
}

void CRuzaRecentFileButton::OnLButtonDown(CPoint point) {
    // The press is swallowed here and the toggle waits for the release in OnLButtonUp.
    if (InPin(point)) return;
    CRuzaRibbonButton::OnLButtonDown(point);
}

void CRuzaRecentFileButton::OnLButtonUp(CPoint point) {
    if (!InPin(point)) {
        CRuzaRibbonButton::OnLButtonUp(point);
        return;
    }
    m_bIsPinned = !m_bIsPinned;
    Redraw();
    if (CRuzaAppWorkspace* workspace = GetAppWorkspace()) workspace->PinPath(TRUE, m_strToolTip, m_bIsPinned);
}

BOOL CRuzaRecentFileButton::NotifyCommand(BOOL bPost) {
    // Only kPinnedCommand opens by path; other ids go through the normal command route. Here the
    // file is opened at once, whatever bPost says.
    if (m_nID != kPinnedCommand) return CRuzaRibbonButton::NotifyCommand(bPost);
    CWinApp* app = AfxGetApp();
    if (app != NULL) app->OpenDocumentFile(m_strToolTip);
    return TRUE;
}
