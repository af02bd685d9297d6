/*
 * Runs the button that stands for a ribbon panel and opens that panel as a popup. Mouse presses,
 * clicks and keys end in OnShowPopupMenu, which asks the panel to show itself unless there is no
 * panel or it is a backstage view. Painting goes to the visual manager, while DrawImage chooses
 * between an image list, an icon and a default picture. An empty m_rect means the button is not
 * laid out: it then has no tooltip and describes itself to accessibility clients as the panel's
 * group. CopyFrom makes copies share the same panel and image list pointers.
 */
#include "ui/ribbon/RuzaRibbonDefaultPanelButton.h"

#include "ui/foundation/RuzaAccessibilityData.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaToolBarImages.h"
#include "ui/ribbon/RuzaRibbonBar.h"
#include "ui/ribbon/RuzaRibbonPanel.h"
#include "ui/ribbon/RuzaRibbonPanelMenu.h"
#include "ui/foundation/RuzaVisualManager.h"

IMPLEMENT_DYNCREATE(CRuzaRibbonDefaultPanelButton, CRuzaRibbonButton)

CRuzaRibbonDefaultPanelButton::CRuzaRibbonDefaultPanelButton(CRuzaRibbonPanel* panel)
    : m_pPanel(panel), m_pImages(NULL) {}

CString CRuzaRibbonDefaultPanelButton::GetToolTipText() const {
    if (m_rect.IsRectEmpty()) return CString();
    return m_strText;
}

CSize CRuzaRibbonDefaultPanelButton::GetImageSize(int) const {
    const double scale = GetGlobalData().GetImageScale();
    if (scale != 1.0) {
        // Adding 0.5 before the cast rounds to the nearest pixel: at scale 1.5 the side is 24, at
        // 1.25 it is 20.
        const int side = (int)(16 * scale + 0.5);
        return CSize(side, side);
    }
    return CSize(16, 16);
}

void CRuzaRibbonDefaultPanelButton::DrawImage(CDC* pDC, int nType, CRect rectImage) {
    if (pDC == NULL) return;
    CRuzaRibbonDefaultPanelButton* original = DYNAMIC_DOWNCAST(CRuzaRibbonDefaultPanelButton, m_pOriginal);
    // A copy lets its original draw, so the original's image list and icon are used. The test
    // against this stops an element that is its own original from calling itself without end.
    if (original != NULL && original != this) {
        original->DrawImage(pDC, nType, rectImage);
        return;
    }
    if (m_pImages != NULL && GetImageIndex(FALSE) >= 0) {
        m_pImages->DrawAligned(pDC, rectImage, GetImageIndex(FALSE), 1, 1);
        return;
    }
    const HICON hIcon = GetIconHandle();
    if (hIcon == NULL) {
        CRuzaVisualManager::GetInstance()->OnDrawDefaultRibbonImage(pDC, rectImage, FALSE, FALSE, FALSE);
        return;
    }
    const CSize size = GetImageSize(nType);
    // Centres the icon in the rectangle: for edges 0 and 32 and a 16 pixel icon, left is 16 - 8 =
    // 8.
    const int left = (rectImage.left + rectImage.right) / 2 - size.cx / 2;
    const int top = (rectImage.top + rectImage.bottom) / 2 - size.cy / 2;
    CRuzaRibbonBar* bar = GetTopLevelRibbonBar();
    const BOOL rtl = bar != NULL && bar->GetSafeHwnd() != NULL && (bar->GetExStyle() & WS_EX_LAYOUTRTL) != 0;
    // DrawState is used just for an unscaled icon on a left-to-right bar. Otherwise DrawIconEx
    // stretches the icon to size, and DI_NOMIRROR keeps it from being flipped on a mirrored bar.
    if (GetGlobalData().GetImageScale() == 1.0 && !rtl) {
        pDC->DrawState(CPoint(left, top), size, hIcon, DSS_NORMAL, (HBRUSH)NULL);
        return;
    }
    ::DrawIconEx(pDC->GetSafeHdc(), left, top, hIcon, size.cx, size.cy, 0, NULL,
                 DI_NORMAL | (rtl ? DI_NOMIRROR : 0));
}

void CRuzaRibbonDefaultPanelButton::OnShowPopupMenu() {
    if (m_pPanel == NULL || m_pPanel->IsBackstageView()) return;
    m_pPanel->ShowPopup(this);
}

void CRuzaRibbonDefaultPanelButton::CopyFrom(const CRuzaBaseRibbonElement& src) {
    CRuzaRibbonButton::CopyFrom(src);
    const CRuzaRibbonDefaultPanelButton* source = DYNAMIC_DOWNCAST(CRuzaRibbonDefaultPanelButton, const_cast<CRuzaBaseRibbonElement*>(&src));
    // A source of another class still gives its base part, but the panel, parent and images here
    // stay as they were.
    if (source == NULL) return;
    m_pPanel = source->m_pPanel;
    m_pParent = source->m_pParent;
    m_pImages = source->m_pImages;
    if (m_pPanel != NULL) SetToolTipText(m_pPanel->GetDisplayName());
}

int CRuzaRibbonDefaultPanelButton::AddToListBox(CRuzaRibbonCommandsListBox* pWndListBox, BOOL bDeep) {
    if (m_pPanel != NULL && m_pPanel->IsMainPanel()) return -1;
    return CRuzaRibbonButton::AddToListBox(pWndListBox, bDeep);
}

void CRuzaRibbonDefaultPanelButton::OnDrawOnList(CDC* pDC, CString strText, int nTextOffset, CRect rect,
                                                 BOOL bIsSelected, BOOL bHighlighted) {
    if (pDC == NULL) return;
    const BOOL disabled = m_bIsDisabled;
    m_bIsDisabled = FALSE;
    CRect rectText = rect;
    rectText.left += nTextOffset;
    rectText.DeflateRect(3, 0);
    pDC->DrawText(strText, rectText, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    m_bIsDisabled = disabled;
    CRuzaVisualManager::GetInstance()->OnDrawRibbonDefaultPaneButtonIndicator(pDC, this, rect, bIsSelected,
                                                                             bHighlighted);
}

void CRuzaRibbonDefaultPanelButton::OnDraw(CDC* pDC) {
    if (pDC == NULL) return;
    CRuzaVisualManager::GetInstance()->OnDrawRibbonDefaultPaneButton(pDC, this);
}

BOOL CRuzaRibbonDefaultPanelButton::OnKey(BOOL) {
    if (m_bIsDisabled) return FALSE;
    // A key opens the popup when the panel's own content is not on view: it has no area, is
    // collapsed, or this is a quick access button. The null test comes first because the later
    // ones use the pointer.
    const BOOL open = m_pPanel == NULL || m_pPanel->GetRect().IsRectEmpty() || m_pPanel->IsCollapsed() ||
                      m_bQuickAccessMode;
    if (!open) return FALSE;
    OnShowPopupMenu();
    CRuzaPopupMenu* popup = GetPopupMenu();
    // Passes on a Down key, as if the user had pressed it in the popup, so keyboard use can
    // continue there.
    if (popup != NULL && popup->GetSafeHwnd() != NULL) popup->SendMessage(WM_KEYDOWN, VK_DOWN);
    return FALSE;
}

void CRuzaRibbonDefaultPanelButton::OnLButtonDown(CPoint point) {
    // Calls the base element's handler, not the button's, and opens the popup on the press without
    // waiting for the release.
    CRuzaBaseRibbonElement::OnLButtonDown(point);
    OnShowPopupMenu();
}

void CRuzaRibbonDefaultPanelButton::OnClick(CPoint) { OnShowPopupMenu(); }

BOOL CRuzaRibbonDefaultPanelButton::GetAccData(CWnd* pParent, CRuzaAccessibilityData& data) {
    if (!CRuzaRibbonButton::GetAccData(pParent, data)) return FALSE;
    // With no size of its own the button speaks for the whole panel: a toolbar role, no default
    // action, and the panel's rectangle turned into screen coordinates if the parent has a window.
    if (m_rect.Width() == 0 && m_rect.Height() == 0) {
        data.m_nAccRole = ROLE_SYSTEM_TOOLBAR;
        data.m_strAccValue = _T("group");
        data.m_dwAccState = 0;
        data.m_strAccDefAction.Empty();
        if (m_pPanel != NULL) {
            CRect rect = m_pPanel->GetRect();
            if (pParent != NULL && pParent->GetSafeHwnd() != NULL) pParent->ClientToScreen(&rect);
            data.m_rectAccLocation = rect;
        }
        return TRUE;
    }
    data.m_nAccRole = ROLE_SYSTEM_BUTTONDROPDOWNGRID;
    SetAccDropDownState(data);
    return TRUE;
}
