#include "ui/ribbon/RuzaRibbonBar.h"

#include "ui/ribbon/RuzaBaseRibbonElement.h"
#include "ui/visualmanager/RuzaVisualManager.h"

IMPLEMENT_DYNCREATE(CRuzaRibbonBar, CRuzaControlBar)

CRuzaRibbonBar::CRuzaRibbonBar()
    : m_dwHideFlags(0),
      m_nTabTruncateRatio(0),
      m_bIsOnGlass(FALSE),
      m_sizeMainButton(0, 0),
      m_bReplaceFrameCaption(FALSE),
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
