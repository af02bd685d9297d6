#include "ui/toolbars/CustomizeButton.h"

#include "ui/foundation/RuzaMenuGlyphImages.h"
#include "ui/toolbars/RuzaToolBar.h"
#include "ui/visualmanager/RuzaVisualManager.h"

IMPLEMENT_SERIAL(CCustomizeButton, CRuzaToolbarMenuButton, VERSIONABLE_SCHEMA | 1)

CCustomizeButton::CCustomizeButton()
    : m_iCustomizeCmdId(0),
      m_bIsEnd(FALSE),
      m_bOnRebar(FALSE),
      m_sizeExtra(0, 0),
      m_bDefaultDraw(TRUE),
      m_pWndParentToolbar(NULL),
      m_bZeroSize(FALSE) {
}

void CCustomizeButton::CopyFrom(const CRuzaToolbarButton& src) {
    CRuzaToolbarMenuButton::CopyFrom(src);
    if (!src.IsKindOf(RUNTIME_CLASS(CCustomizeButton)))
        return;
    const auto* other = static_cast<const CCustomizeButton*>(&src);
    m_iCustomizeCmdId = other->m_iCustomizeCmdId;
    m_bZeroSize = other->m_bZeroSize;
    m_bIsEnd = other->m_bIsEnd;
    m_bDefaultDraw = other->m_bDefaultDraw;
}

void CCustomizeButton::OnChangeParentWnd(CWnd* pWndParent) {
    CRuzaToolbarMenuButton::OnChangeParentWnd(pWndParent);
    m_pWndParentToolbar = DYNAMIC_DOWNCAST(CRuzaToolBar, pWndParent);
    m_bText = FALSE;
    m_bZeroSize = FALSE;
}

CSize CCustomizeButton::OnCalculateSize(CDC*, const CSize& defaultSize, BOOL horz) {
    if (m_bZeroSize)
        return CSize(0, 0);
    if (m_pWndParentToolbar != NULL && m_pWndParentToolbar->GetSafeHwnd() != NULL &&
        !m_pWndParentToolbar->IsDocked())
        return CSize(0, 0);
    const int margin = CRuzaVisualManager::GetInstance()->GetToolbarCustomizeButtonMargin();
    const int factor = CRuzaToolBar::IsLargeIcons() ? 2 : 1;
    const CSize glyph = CRuzaMenuGlyphImages::GetSize();
    if (horz)
        return CSize(glyph.cx * factor + 2 * margin, defaultSize.cy);
    return CSize(defaultSize.cx, glyph.cy * factor + 2 * margin);
}
