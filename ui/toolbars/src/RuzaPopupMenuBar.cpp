#include "ui/toolbars/RuzaPopupMenuBar.h"

#include "ui/toolbars/RuzaPopupMenu.h"
#include "ui/visualmanager/RuzaVisualManager.h"

IMPLEMENT_SERIAL(CRuzaPopupMenuBar, CRuzaToolBar, 1)

BEGIN_MESSAGE_MAP(CRuzaPopupMenuBar, CRuzaToolBar)
    ON_WM_NCCALCSIZE()
END_MESSAGE_MAP()

BOOL CRuzaPopupMenuBar::m_bWindowBackground = FALSE;

CRuzaPopupMenuBar::CRuzaPopupMenuBar()
    : m_pRelatedToolbar(NULL),
      m_uiDefaultMenuCmdId(0),
      m_bDropDownListMode(FALSE),
      m_bDisableSideBarInXPMode(FALSE), m_bIsLogoFullWidth(FALSE), m_bPaletteMode(FALSE) {
}

int CRuzaPopupMenuBar::GetGutterWidth() const {
    if (m_bPaletteMode) {
        return 0;
    }
    const int width = CRuzaToolBar::GetMenuImageSize().cx;
    const int margin = CRuzaVisualManager::GetInstance()->GetMenuImageMargin();
    CWnd* parent = GetParent();
    const BOOL twoColumns = parent != NULL && parent->IsKindOf(RUNTIME_CLASS(CRuzaPopupMenu)) &&
                            static_cast<CRuzaPopupMenu*>(parent)->GetGutterMode() == 0;
    return twoColumns ? 2 * width + 4 * margin + 4 : width + 2 * margin + 2;
}

CSize CRuzaPopupMenuBar::GetCurrentMenuImageSize() const {
    if (m_pRelatedToolbar != NULL && m_pRelatedToolbar->IsLocked())
        return m_pRelatedToolbar->GetImageSize();
    return CRuzaToolBar::GetMenuImageSize();
}
