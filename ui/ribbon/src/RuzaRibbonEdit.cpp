// The ribbon edit element: its size, its drawing without the window, the
// placement of the window and the text kept with its copies.
#include "ui/ribbon/RuzaRibbonEdit.h"

#include "ui/foundation/RuzaSystemData.h"
#include "ui/ribbon/RuzaRibbonBar.h"
#include "ui/ribbon/RuzaRibbonCategory.h"
#include "ui/ribbon/RuzaRibbonEditCtrl.h"
#include "ui/ribbon/RuzaRibbonPanelMenuBar.h"
#include "ui/visualmanager/RuzaVisualManager.h"

#include "controls/richedit.h"

#include <algorithm>
#include <climits>

namespace {

constexpr int kRibbonEditSmallImage = 1;

}  // namespace

IMPLEMENT_DYNCREATE(CRuzaRibbonEdit, CRuzaRibbonButton)

CRuzaRibbonEdit::CRuzaRibbonEdit() {
    CommonEditInit();
    m_nWidth = m_nWidthFloaty = 0;
}

CRuzaRibbonEdit::CRuzaRibbonEdit(UINT nID, int nWidth, LPCTSTR lpszLabel, int nImage) {
    CommonEditInit();
    m_nID = nID;
    m_nWidth = m_nWidthFloaty = nWidth;
    m_nSmallImageIndex = nImage;
    SetText(lpszLabel != NULL ? lpszLabel : _T(""));
}

void CRuzaRibbonEdit::CommonEditInit() {
    m_bHasEditFocus = FALSE;
    m_pWndEdit = NULL;
    m_nWidth = m_nWidthFloaty = 0;
    m_nAlign = ES_LEFT;
    m_nLabelWidth = 0;
    m_bNotifyOnKillFocus = TRUE;
    m_bDontScaleWidth = FALSE;
    m_clrTextLast = (COLORREF)-1;
    m_nNotifySource = 0;
    m_szMargin = CSize(2, 3);
    m_bIsEditHost = TRUE;
}

CRuzaRibbonEdit::~CRuzaRibbonEdit() { DestroyCtrl(); }

void CRuzaRibbonEdit::DestroyCtrl() {
    if (m_pWndEdit == NULL) return;
    CRuzaRibbonEditCtrl* pWnd = m_pWndEdit;
    m_pWndEdit = NULL;
    if (pWnd->GetSafeHwnd() != NULL) pWnd->DestroyWindow();
    delete pWnd;
}

void CRuzaRibbonEdit::SetWidth(int nWidth, BOOL bIsFloatyMode) {
    if (bIsFloatyMode)
        m_nWidthFloaty = nWidth;
    else
        m_nWidth = nWidth;
}

int CRuzaRibbonEdit::GetBoxWidth() const {
    int w = m_bFloatyMode ? m_nWidthFloaty : m_nWidth;
    const double scale = GetGlobalData().GetImageScale();
    if (!m_bDontScaleWidth && !m_bSearchResultMode && scale > 1.0) w = (int)(w * scale + 0.5);
    return w;
}

CSize CRuzaRibbonEdit::CalcSize(CDC* pDC, BOOL bWithLabel) {
    int w = GetBoxWidth();
    int h = 0;
    if (pDC != NULL) {
        TEXTMETRIC tm = {};
        pDC->GetTextMetrics(&tm);
        h = tm.tmHeight;
    }
    if (h % 2 != 0) ++h;
    if (m_pParent != NULL) m_szMargin.cy = std::max(2, (m_pParent->GetImageSize(FALSE).cy + 6 - h) / 2);
    int height = h + 2 * m_szMargin.cy;
    m_nLabelWidth = 0;
    if (!m_bQuickAccessMode && !m_bFloatyMode) {
        const CSize sizeImage = GetImageSize(kRibbonEditSmallImage);
        if (sizeImage != CSize(0, 0)) {
            m_nLabelWidth += sizeImage.cx + 2 * m_szMargin.cx;
            height = std::max<int>(height, sizeImage.cy);
        }
        if (bWithLabel && m_sizeTextRight.cx > 0) {
            m_nLabelWidth += m_sizeTextRight.cx + 2 * m_szMargin.cx;
            height = std::max<int>(height, m_sizeTextRight.cy);
        }
        w += m_nLabelWidth;
    }
    return CSize(w, height + m_sizePadding.cy - 1);
}

CSize CRuzaRibbonEdit::GetIntermediateSize(CDC* pDC) { return CalcSize(pDC, TRUE); }

CSize CRuzaRibbonEdit::GetCompactSize(CDC* pDC) { return CalcSize(pDC, FALSE); }

// ---------------------------------------------------------------- the window

void CRuzaRibbonEdit::OnAfterChangeRect(CDC* pDC) {
    CRuzaRibbonButton::OnAfterChangeRect(pDC);
    RepositionControls();
}

CRuzaRibbonEditCtrl* CRuzaRibbonEdit::CreateEdit(CWnd* pWndParent, DWORD dwEditStyle) {
    if (pWndParent == NULL || pWndParent->GetSafeHwnd() == NULL) return NULL;
    auto* pWnd = new CRuzaRibbonEditCtrl(*this);
    if (!pWnd->Create(dwEditStyle, CRect(0, 0, 0, 0), pWndParent, m_nID)) {
        delete pWnd;
        return NULL;
    }
    m_pWndEdit = pWnd;
    return pWnd;
}

void CRuzaRibbonEdit::RepositionControls() {
    if (m_rect.IsRectEmpty()) {
        if (m_pWndEdit != NULL && m_pWndEdit->GetSafeHwnd() != NULL) m_pWndEdit->ShowWindow(SW_HIDE);
        return;
    }
    const CRect rectPrev = m_rectCommand;
    m_Location = RibbonElementSingleInGroup;
    m_rectCommand = m_rect;
    if (m_pWndEdit == NULL) {
        const DWORD dwStyle = WS_CHILD | WS_TABSTOP | ES_WANTRETURN | ES_AUTOHSCROLL | (DWORD)m_nAlign;
        if (CreateEdit(GetParentWnd(), dwStyle) == NULL) return;
        m_pWndEdit->SendMessage(EM_SETTEXTMODE, TM_PLAINTEXT);
        m_pWndEdit->SendMessage(EM_SETEVENTMASK, 0, m_pWndEdit->SendMessage(EM_GETEVENTMASK) | ENM_CHANGE);
        CRuzaRibbonBar* pBar = GetTopLevelRibbonBar();
        if (pBar != NULL && pBar->GetSafeHwnd() != NULL)
            m_pWndEdit->SendMessage(WM_SETFONT, pBar->SendMessage(WM_GETFONT), TRUE);
        m_pWndEdit->SetWindowText(m_strEdit);
    }
    if (rectPrev == m_rectCommand && m_pWndEdit->IsWindowVisible()) return;
    CRect rectBox = m_rectCommand;
    rectBox.DeflateRect(0, m_sizePadding.cy / 2);
    rectBox.left = rectBox.right - GetBoxWidth();
    rectBox.DeflateRect(m_szMargin.cx, m_szMargin.cy);
    m_pWndEdit->SetWindowPos(NULL, rectBox.left, rectBox.top, rectBox.Width(), rectBox.Height(),
                             SWP_NOZORDER | SWP_NOACTIVATE);
    m_pWndEdit->ShowWindow(SW_SHOWNOACTIVATE);
}

void CRuzaRibbonEdit::OnShow(BOOL bShow) {
    if (m_pWndEdit != NULL && m_pWndEdit->GetSafeHwnd() != NULL)
        m_pWndEdit->ShowWindow(bShow ? SW_SHOWNOACTIVATE : SW_HIDE);
}

void CRuzaRibbonEdit::OnEnable(BOOL bEnable) {
    if (m_pWndEdit != NULL && m_pWndEdit->GetSafeHwnd() != NULL) m_pWndEdit->EnableWindow(bEnable);
}

void CRuzaRibbonEdit::OnSetFocus(BOOL bSet) {
    if (m_pWndEdit == NULL || m_pWndEdit->GetSafeHwnd() == NULL || !m_pWndEdit->IsWindowVisible()) return;
    if (bSet) {
        m_pWndEdit->SetFocus();
        m_pWndEdit->SetSel(0, -1);
    } else {
        CWnd* pParent = m_pWndEdit->GetParent();
        if (DYNAMIC_DOWNCAST(CRuzaRibbonBar, pParent) != NULL) {
            pParent->SetFocus();
        } else if (DYNAMIC_DOWNCAST(CRuzaRibbonPanelMenuBar, pParent) != NULL && pParent->GetParent() != NULL) {
            pParent->GetParent()->SetFocus();
            m_bHasEditFocus = FALSE;
            m_pWndEdit->SetSel(0, 0);
            Redraw();
        }
    }
    if (m_pWndEdit != NULL && m_pWndEdit->GetSafeHwnd() != NULL)
        m_pWndEdit->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// ---------------------------------------------------------------- the text

void CRuzaRibbonEdit::SetEditText(CString strText) {
    if (strText != m_strEdit) {
        m_strEdit = strText;
        if (m_pWndEdit != NULL && m_pWndEdit->GetSafeHwnd() != NULL) m_pWndEdit->SetWindowText(strText);
        Redraw();
    }
    if (m_bDontNotify) return;
    // Every element with the id on the bar and in the open mini toolbar,
    // and the original of a copy in a popup, takes the text without passing
    // it on.
    CRuzaRibbonElementArray arElements;
    CRuzaRibbonBar* pBar = GetTopLevelRibbonBar();
    if (pBar != NULL) pBar->GetElementsByID(m_nID, arElements, TRUE);
    if (m_pOriginal != NULL && m_pOriginal != this) {
        BOOL bListed = FALSE;
        for (INT_PTR i = 0; i < arElements.GetSize(); ++i)
            if (arElements[i] == m_pOriginal) bListed = TRUE;
        if (!bListed) arElements.Add(m_pOriginal);
    }
    for (INT_PTR i = 0; i < arElements.GetSize(); ++i) {
        CRuzaRibbonEdit* pOther = DYNAMIC_DOWNCAST(CRuzaRibbonEdit, arElements[i]);
        if (pOther == NULL || pOther == this) continue;
        pOther->m_bDontNotify = TRUE;
        pOther->SetEditText(strText);
        pOther->m_bDontNotify = FALSE;
        pOther->m_nNotifySource = m_nNotifySource;
    }
}

void CRuzaRibbonEdit::CopyFrom(const CRuzaBaseRibbonElement& s) {
    CRuzaRibbonButton::CopyFrom(s);
    const CRuzaRibbonEdit* pSrc = DYNAMIC_DOWNCAST(CRuzaRibbonEdit, const_cast<CRuzaBaseRibbonElement*>(&s));
    if (pSrc == NULL) return;
    m_strEdit = pSrc->m_strEdit;
    DestroyCtrl();
    m_nWidth = pSrc->m_nWidth;
    m_nWidthFloaty = pSrc->m_nWidthFloaty;
    m_nAlign = pSrc->m_nAlign;
    m_nLabelWidth = pSrc->m_nLabelWidth;
    m_bDontScaleWidth = pSrc->m_bDontScaleWidth;
}

// ---------------------------------------------------------------- drawing

void CRuzaRibbonEdit::DrawLabel(CDC* pDC) {
    if (pDC == NULL || m_bQuickAccessMode || m_bFloatyMode) return;
    int xLabel = m_rect.left;
    const CSize sizeImage = GetImageSize(kRibbonEditSmallImage);
    if (sizeImage != CSize(0, 0)) {
        CRect rectImage = m_rect;
        rectImage.left += m_szMargin.cx;
        rectImage.right = rectImage.left + sizeImage.cx;
        rectImage.top += std::max<int>(0, (m_rect.Height() - sizeImage.cy) / 2);
        rectImage.bottom = rectImage.top + sizeImage.cy;
        DrawImage(pDC, kRibbonEditSmallImage, rectImage);
        xLabel = rectImage.right;
    }
    if (m_sizeTextRight.cx <= 0 || m_bCompactMode) return;
    const COLORREF clrOld =
        m_bIsDisabled ? pDC->SetTextColor(CRuzaVisualManager::GetInstance()->GetDisabledTextColor()) : (COLORREF)-1;
    CRect rectLabel = m_rect;
    rectLabel.left = xLabel + m_szMargin.cx;
    UINT uiFormat = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
    if (!m_bSearchResultMode && (m_nAlign == ES_CENTER || m_nAlign == ES_RIGHT)) {
        uiFormat |= m_nAlign == ES_CENTER ? DT_CENTER : DT_RIGHT;
        rectLabel.right -= GetBoxWidth() + 2 * m_szMargin.cx + m_rectMenu.Width();
    }
    DoDrawText(pDC, m_strText, rectLabel, uiFormat);
    if (clrOld != (COLORREF)-1) pDC->SetTextColor(clrOld);
}

void CRuzaRibbonEdit::OnDraw(CDC* pDC) {
    if (pDC == NULL || m_rect.IsRectEmpty()) return;
    DrawLabel(pDC);
    const BOOL bWasHighlighted = m_bIsHighlighted;
    if (IsFocused()) m_bIsHighlighted = TRUE;
    if (IsDisabled()) m_bIsHighlighted = FALSE;
    const CRect rectSaved = m_rect;
    const CRect rectCommandSaved = m_rectCommand;
    m_rect.left = m_rect.right - GetBoxWidth();
    if (m_rectCommand.IsRectEmpty()) m_rectCommand = m_rect;
    m_rectCommand.left = m_rect.left;
    CRuzaVisualManager::GetInstance()->OnFillRibbonButton(pDC, this);
    if (m_pWndEdit == NULL) {
        CRect rectText = m_rectCommand;
        rectText.DeflateRect(m_szMargin.cx, m_szMargin.cy);
        UINT uiFormat = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
        if (!m_bSearchResultMode && m_nAlign == ES_CENTER) uiFormat |= DT_CENTER;
        if (!m_bSearchResultMode && m_nAlign == ES_RIGHT) uiFormat |= DT_RIGHT;
        DoDrawText(pDC, m_strEdit, rectText, uiFormat);
    }
    CRuzaVisualManager::GetInstance()->OnDrawRibbonButtonBorder(pDC, this);
    m_bIsHighlighted = bWasHighlighted;
    m_rect = rectSaved;
    m_rectCommand = rectCommandSaved;
}
