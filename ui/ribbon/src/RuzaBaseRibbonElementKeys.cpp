// Key tips and accessibility of ribbon elements.
#include "ui/ribbon/RuzaBaseRibbonElement.h"

#include "afx/docview.h"
#include "ui/foundation/RuzaAccessibleAnswers.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/ribbon/RuzaRibbonBar.h"
#include "ui/ribbon/RuzaRibbonButtonsGroup.h"
#include "ui/ribbon/RuzaRibbonCategory.h"
#include "ui/ribbon/RuzaRibbonKeyTip.h"
#include "ui/ribbon/RuzaRibbonPanel.h"
#include "ui/ribbon/RuzaRibbonPanelMenu.h"
#include "ui/ribbon/RuzaRibbonPanelMenuBar.h"
#include "ui/foundation/RuzaVisualManager.h"

// ---------------------------------------------------------------- key tips

CString CRuzaBaseRibbonElement::GetMenuMnemonicKeys() const {
    // Keys as set win unless the element sits in a menu, is outside quick access mode and has
    // fewer than two key characters; only then is the caption searched for a mnemonic.
    if (m_pParentMenu == NULL || m_bQuickAccessMode || m_strKeys.GetLength() >= 2) return m_strKeys;
    // The letter after the mnemonic "&"; "&&" is a literal ampersand.
    const int nLength = m_strText.GetLength();
    // Stopping one short of the end keeps the look-ahead at i + 1 in range, so a trailing
    // ampersand is ignored. In "Save && &Close" the pair is stepped over and "C" is returned.
    for (int i = 0; i + 1 < nLength; ++i) {
        if (m_strText[i] != _T('&')) continue;
        if (m_strText[i + 1] == _T('&')) {
            ++i;
            continue;
        }
        return CString(m_strText[i + 1]);
    }
    // A caption with no mnemonic falls back to the keys as set, which may be empty.
    return m_strKeys;
}

CSize CRuzaBaseRibbonElement::GetKeyTipSize(CDC* pDC) {
    // The result is stored, not just measured: OnDrawKeyTip tests and draws m_strKeys, so a menu
    // element shows its mnemonic only after its tip has been measured.
    m_strKeys = GetMenuMnemonicKeys();
    if (m_strKeys.IsEmpty()) return CSize(0, 0);
    const CSize sizeLetter = pDC->GetTextExtent(CString(_T("O")));
    const CSize sizeKeys = pDC->GetTextExtent(m_strKeys);
    // The letter sets a minimum, so a narrow key such as "I" gets no smaller tip than "O". A text
    // extent of 9 by 16 gives a tip of 19 by 18.
    return CSize(std::max(sizeLetter.cx, sizeKeys.cx) + 10, std::max(sizeLetter.cy, sizeKeys.cy) + 2);
}

void CRuzaBaseRibbonElement::OnDrawKeyTip(CDC* pDC, const CRect& rect, BOOL bIsMenu) {
    if (m_strKeys.IsEmpty()) return;
    CRuzaVisualManager::GetInstance()->OnDrawRibbonKeyTip(pDC, this, rect, bIsMenu ? m_strMenuKeys : m_strKeys);
}

void CRuzaBaseRibbonElement::AddToKeyList(CRuzaRibbonKeyTipArray& arElems) {
    arElems.Add(new CRuzaRibbonKeyTip(this, FALSE));
    // The second tip, flagged TRUE, stands for the menu and needs both menu keys and a menu to
    // open.
    if (!m_strMenuKeys.IsEmpty() && HasMenu()) arElems.Add(new CRuzaRibbonKeyTip(this, TRUE));
}

BOOL CRuzaBaseRibbonElement::OnKey(BOOL bIsMenuKey) {
    if (IsDisabled()) return FALSE;
    // A non-empty rectangle means the element is laid out where it is, so its command is sent
    // directly; bIsMenuKey makes no difference here.
    if (!m_rect.IsRectEmpty()) return NotifyCommand(TRUE);

    // Hidden: only an element of a collapsed panel is reached, through the
    // panel's popup.
    CRuzaRibbonPanel* pPanel = GetParentPanel();
    if (pPanel == NULL || !pPanel->IsCollapsed()) return FALSE;
    if (HasMenu()) {
        CRuzaRibbonBar* pBar = GetTopLevelRibbonBar();
        if (pBar != NULL) pBar->HideKeyTips();
        CRuzaRibbonPanelMenu* pMenu = pPanel->ShowPopup(NULL);
        CRuzaRibbonPanelMenuBar* pMenuBar = pMenu != NULL ? pMenu->GetPanelMenuBar() : NULL;
        // The key goes on to the popup's copy of this element. If the popup, its bar or the copy
        // is missing, the key counts as not handled.
        CRuzaBaseRibbonElement* pCopy = pMenuBar != NULL ? pMenuBar->FindByOriginal(this) : NULL;
        return pCopy != NULL ? pCopy->OnKey(bIsMenuKey) : FALSE;
    }

    // What the popup's destruction takes with it is read first: once the
    // popup goes, so may this element.
    CWnd* pPopupFrame = NULL;
    if (m_pParentMenu != NULL && m_pParentMenu->GetSafeHwnd() != NULL) pPopupFrame = GetOwnerFrameWnd(m_pParentMenu);
    CRuzaRibbonBar* pBar = GetTopLevelRibbonBar();
    CWnd* pTopFrame = pBar != NULL && pBar->GetSafeHwnd() != NULL ? pBar->GetTopLevelFrame() : NULL;
    // The handle is kept for the end, as IsWindow can still test it after the command or
    // DestroyWindow has taken the frame away; a CWnd pointer could not be tested that way.
    const HWND hwndTopFrame = pTopFrame != NULL ? pTopFrame->GetSafeHwnd() : NULL;
    // A refused command leaves the popup open and the focus where it is.
    if (!NotifyCommand(TRUE)) return FALSE;
    if (pPopupFrame == NULL) return TRUE;
    pPopupFrame->DestroyWindow();
    if (hwndTopFrame != NULL && ::IsWindow(hwndTopFrame)) ::SetFocus(hwndTopFrame);
    return TRUE;
}

// ---------------------------------------------------------------- accessibility

BOOL CRuzaBaseRibbonElement::GetAccData(CWnd* pParent, CRuzaAccessibilityData& data) {
    data.Clear();
    // The tooltip stands in for a missing caption. Ampersands are then stripped, so "&Paste" is
    // reported as "Paste".
    CString strName = m_strText.IsEmpty() ? m_strToolTip : m_strText;
    strName.Remove(_T('&'));
    strName.Trim();
    data.m_strAccName = strName;
    const BOOL bMenuMode = IsMenuMode();
    data.m_nAccRole = bMenuMode ? ROLE_SYSTEM_MENUITEM : ROLE_SYSTEM_PUSHBUTTON;
    data.m_strDescription = m_strDescription;
    data.m_strAccDefAction = bMenuMode ? _T("Execute") : _T("Press");
    data.m_dwAccState = STATE_SYSTEM_FOCUSABLE;
    if (IsChecked()) data.m_dwAccState |= STATE_SYSTEM_CHECKED;
    if (IsDisabled()) data.m_dwAccState |= STATE_SYSTEM_UNAVAILABLE;
    if (IsPressed() || IsHighlighted() || IsFocused()) data.m_dwAccState |= STATE_SYSTEM_FOCUSED;
    // m_rect is in the client coordinates of the window that shows the element. Without a live
    // pParent it is reported unconverted.
    CRect rect = m_rect;
    if (pParent != NULL && pParent->GetSafeHwnd() != NULL) pParent->ClientToScreen(&rect);
    data.m_rectAccLocation = rect;

    // A separator overrides the name, role, state and action set above, and returns before any
    // shortcut is built.
    if (IsSeparator()) {
        data.m_strAccName = m_strText.IsEmpty() ? CString(_T("Separator")) : m_strText;
        data.m_nAccRole = ROLE_SYSTEM_SEPARATOR;
        data.m_dwAccState = 0;
        data.m_strAccDefAction.Empty();
        return TRUE;
    }
    const CString strKeys = GetMenuMnemonicKeys();
    if (!strKeys.IsEmpty()) {
        CString strShortcut = _T("Alt, ");
        // Keys are listed in the order they are pressed: tab keys "H" and element keys "C" give
        // "Alt, H, C", and without tab keys the result is "Alt, C".
        if (m_pParent != NULL && !m_pParent->GetTab().GetKeys().IsEmpty()) strShortcut += m_pParent->GetTab().GetKeys() + _T(", ");
        data.m_strAccKeys = strShortcut + strKeys;
    }
    return TRUE;
}

HRESULT CRuzaBaseRibbonElement::get_accParent(IDispatch** ppdispParent) {
    if (ppdispParent == NULL) return E_INVALIDARG;
    *ppdispParent = NULL;
    // Status bar and top-level items name the ribbon bar as their parent; other elements answer
    // S_FALSE, with the out pointer already set to NULL.
    if (!m_bIsOnStatusBar && !m_bIsTopLevelItem) return S_FALSE;
    CRuzaRibbonBar* pBar = GetTopLevelRibbonBar();
    if (pBar == NULL || pBar->GetSafeHwnd() == NULL) return S_FALSE;
    *ppdispParent = pBar->GetAccessibleObject();
    return S_OK;
}

HRESULT CRuzaBaseRibbonElement::accLocation(long* pxLeft, long* pyTop, long* pcxWidth, long* pcyHeight,
                                            VARIANT varChild) {
    if (pxLeft == NULL || pyTop == NULL || pcxWidth == NULL || pcyHeight == NULL) return E_INVALIDARG;
    if (varChild.vt != VT_I4) return S_FALSE;
    CRect rect;
    if (varChild.lVal == CHILDID_SELF) {
        // The bar that shows the element itself; a copy in a popup is placed
        // on the popup's bar, though it reaches the ribbon bar too.
        CWnd* pWnd = m_pRibbonBar;
        if (pWnd == NULL || pWnd->GetSafeHwnd() == NULL) pWnd = GetParentWnd();
        if (pWnd == NULL || pWnd->GetSafeHwnd() == NULL) return S_FALSE;
        rect = m_rect;
        pWnd->ClientToScreen(&rect);
    } else if (varChild.lVal >= 1) {
        // Child ids start at 1. The update is made first because the rectangle is then read from
        // m_AccData, and it is used as it stands, with no conversion to screen coordinates here.
        UpdateAccChildData(varChild.lVal);
        rect = m_AccData.m_rectAccLocation;
    } else {
        return S_FALSE;
    }
    RuzaAcc::PutLocation(rect, pxLeft, pyTop, pcxWidth, pcyHeight);
    return S_OK;
}

HRESULT CRuzaBaseRibbonElement::accNavigate(long navDir, VARIANT varStart, VARIANT* pvarEndUpAt) {
    // Only caption-level items navigate among their siblings.
    if (!m_bIsTopLevelItem) return S_FALSE;
    if (pvarEndUpAt == NULL) return E_INVALIDARG;
    VariantInit(pvarEndUpAt);
    if (varStart.vt != VT_I4) return E_INVALIDARG;
    if (m_pParentGroup == NULL || varStart.lVal != CHILDID_SELF) return S_FALSE;
    const BOOL bBack = navDir == NAVDIR_LEFT || navDir == NAVDIR_PREVIOUS;
    if (!bBack && navDir != NAVDIR_RIGHT && navDir != NAVDIR_NEXT) return S_FALSE;
    const int nIndex = m_pParentGroup->GetButtonIndex(this);
    CRuzaRibbonBar* pBar = GetTopLevelRibbonBar();
    // Past either end of the group the bar's outer object takes over. With three buttons, going
    // right from index 1 gives button 2, and from index 2 the outer object for TRUE. A negative
    // index also leads to the outer object, in both directions.
    CRuzaBaseAccessibleObject* pTarget = NULL;
    if (bBack)
        pTarget = nIndex > 0 ? m_pParentGroup->GetButton(nIndex - 1) : (pBar != NULL ? pBar->GetAccOuterObject(FALSE) : NULL);
    else
        pTarget = nIndex >= 0 && nIndex + 1 < m_pParentGroup->GetCount() ? m_pParentGroup->GetButton(nIndex + 1)
                                                                        : (pBar != NULL ? pBar->GetAccOuterObject(TRUE) : NULL);
    if (pTarget == NULL) return S_FALSE;
    pvarEndUpAt->vt = VT_DISPATCH;
    pvarEndUpAt->pdispVal = pTarget->GetAccessible();
    return S_OK;
}

HRESULT CRuzaBaseRibbonElement::accHitTest(long, long, VARIANT* pvarChild) {
    if (pvarChild == NULL) return E_INVALIDARG;
    CRuzaRibbonBar* pBar = GetTopLevelRibbonBar();
    if (pBar == NULL || pBar->GetSafeHwnd() == NULL) return S_OK;
    pvarChild->vt = VT_I4;
    pvarChild->lVal = CHILDID_SELF;
    return S_OK;
}

HRESULT CRuzaBaseRibbonElement::accDoDefaultAction(VARIANT) {
    OnAccDefaultAction();
    return S_OK;
}
