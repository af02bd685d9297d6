#include "ui/ribbon/RuzaRibbonBar.h"

#include "ui/ribbon/RuzaBaseRibbonElement.h"
#include "ui/ribbon/RuzaRibbonCategory.h"
#include "ui/ribbon/RuzaRibbonFloaty.h"
#include "ui/ribbon/RuzaRibbonPanel.h"
#include "ui/ribbon/RuzaRibbonPanelMenuBar.h"
#include "ui/ribbon/RuzaRibbonKeyTip.h"
#include "ui/visualmanager/RuzaVisualManager.h"

IMPLEMENT_DYNCREATE(CRuzaRibbonBar, CRuzaControlBar)

CRuzaRibbonBar::CRuzaRibbonBar()
    : m_dwHideFlags(0),
      m_nTabTruncateRatio(0),
      m_bIsOnGlass(FALSE),
      m_sizeMainButton(0, 0),
      m_bReplaceFrameCaption(FALSE),
      m_nKeyTipLevel(-1),
      m_pAccPrevObject(NULL),
      m_pAccNextObject(NULL),
      m_nScenicLook(-1),
      m_nToolTipHelpID(0) {
}

BOOL CRuzaRibbonBar::IsScenicLook() const {
    if (m_nScenicLook >= 0) {
        return m_nScenicLook != 0;
    }
    return CRuzaVisualManager::GetInstance()->IsRibbonScenicLook();
}

void CRuzaRibbonBar::UpdateToolTipHelpID(CObject* element) {
    if (element == NULL) {
        m_nToolTipHelpID = 0;
        return;
    }
    if (element->IsKindOf(RUNTIME_CLASS(CRuzaBaseRibbonElement))) {
        m_nToolTipHelpID = static_cast<CRuzaBaseRibbonElement*>(element)->GetID();
    }
}

CRuzaRibbonBar::~CRuzaRibbonBar() {
    for (INT_PTR i = 0; i < m_arKeyTips.GetSize(); ++i) {
        delete m_arKeyTips[i];
    }
    for (INT_PTR i = 0; i < m_arCategories.GetSize(); ++i) {
        delete m_arCategories[i];
    }
}

void CRuzaRibbonBar::AddCategory(CRuzaRibbonCategory* category) {
    category->m_pParentRibbonBar = this;
    m_arCategories.Add(category);
}

CRuzaRibbonCategory* CRuzaRibbonBar::GetCategory(int index) const {
    return index >= 0 && index < GetCategoryCount() ? m_arCategories[index] : NULL;
}

CRuzaBaseRibbonElement* CRuzaRibbonBar::GetDroppedDown() const {
    for (INT_PTR i = 0; i < m_arCategories.GetSize(); ++i) {
        CRuzaBaseRibbonElement* element = m_arCategories[i]->GetDroppedDown();
        if (element != NULL) {
            return element;
        }
    }
    return NULL;
}

IAccessible* CRuzaRibbonBar::GetAccessibleObject() {
    if (GetSafeHwnd() == NULL) {
        return NULL;
    }
    IAccessible* accessible = NULL;
    if (FAILED(::AccessibleObjectFromWindow(GetSafeHwnd(), (DWORD)OBJID_CLIENT, IID_IAccessible,
                                            (void**)&accessible))) {
        return NULL;
    }
    return accessible;
}

void CRuzaRibbonBar::HideKeyTips() {
    for (INT_PTR i = 0; i < m_arKeyTips.GetSize(); ++i) {
        if (m_arKeyTips[i]->GetSafeHwnd() != NULL) {
            m_arKeyTips[i]->ShowWindow(SW_HIDE);
        }
    }
}

BOOL CRuzaRibbonBar::GetSeparatorLabel(CString& label) const {
    if (m_strSeparatorLabel.IsEmpty()) {
        return FALSE;
    }
    label = m_strSeparatorLabel;
    return TRUE;
}

void CRuzaRibbonBar::GetElementsByID(UINT nID, CArray<CRuzaBaseRibbonElement*, CRuzaBaseRibbonElement*>& arElements,
                                     BOOL bIncludeFloaty) {
    arElements.RemoveAll();
    auto collect = [&](const CRuzaRibbonPanel* pPanel) {
        for (int i = 0; pPanel != NULL && i < pPanel->GetCount(); ++i) {
            CRuzaBaseRibbonElement* pElement = pPanel->GetElement(i);
            if (pElement != NULL) pElement->GetElementsByID(nID, arElements);
        }
    };
    for (INT_PTR c = 0; c < m_arCategories.GetSize(); ++c) {
        const CRuzaRibbonCategory* pCategory = m_arCategories[c];
        for (int p = 0; pCategory != NULL && p < pCategory->GetPanelCount(); ++p) collect(pCategory->GetPanel(p));
    }
    CRuzaRibbonFloaty* pFloaty = bIncludeFloaty ? CRuzaRibbonFloaty::GetActive() : NULL;
    if (pFloaty != NULL && pFloaty->GetSafeHwnd() != NULL) collect(pFloaty->GetRibbonMenuBar().GetPanel());
}
