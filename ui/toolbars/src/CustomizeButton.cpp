#include "ui/toolbars/CustomizeButton.h"

#include "ui/foundation/RuzaMenuGlyphImages.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/toolbars/RuzaPopupMenuBar.h"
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

void CCustomizeButton::OnDraw(CDC* pDC, const CRect& rect, CRuzaToolBarImages*, BOOL horz, BOOL customizeMode,
                              BOOL highlight, BOOL, BOOL) {
    if (m_pWndParent != NULL && m_pWndParent->IsKindOf(RUNTIME_CLASS(CRuzaPopupMenuBar)))
        return;
    CRuzaVisualManager* look = CRuzaVisualManager::GetInstance();
    const COLORREF clrGlyph =
        customizeMode ? GetGlobalData().colorBarText : look->GetToolbarButtonTextColor(this, 0);
    const BOOL white = GetRValue(clrGlyph) > 192 && GetGValue(clrGlyph) > 192 && GetBValue(clrGlyph) > 192;
    const int state = white ? 3 : 0;
    const BOOL open = IsDroppedDown();
    FillInterior(pDC, rect, highlight || open);

    const int margin = look->GetToolbarCustomizeButtonMargin();
    CSize glyph = CRuzaMenuGlyphImages::GetSize();
    if (CRuzaToolBar::IsLargeIcons())
        glyph = CSize(glyph.cx * 2, glyph.cy * 2);
    const BOOL pushed = (m_nStyle & (kStyleChecked | kStylePressed)) != 0 || open;
    const CPoint shift = pushed && look->IsOffsetPressedButton() ? CPoint(1, 1) : CPoint(0, 0);
    if (m_iCustomizeCmdId > 0) {
        CRect arrow = rect;
        if (horz)
            arrow.top = rect.bottom - glyph.cy - 2 * margin;
        else
            arrow.right = rect.left + glyph.cx + 2 * margin;
        arrow.OffsetRect(shift);
        CRuzaMenuGlyphImages::DrawCentered(pDC, horz ? 0 : 9, arrow, state, glyph);
    }
    if (!m_lstInvisibleButtons.IsEmpty()) {
        CRect chevron = rect;
        if (horz)
            chevron.bottom = rect.top + glyph.cy + 2 * margin;
        else
            chevron.left = rect.right - glyph.cx - 2 * margin;
        chevron.OffsetRect(shift);
        CRuzaMenuGlyphImages::DrawCentered(pDC, horz ? 11 : 8, chevron, state, glyph);
    }
    if (customizeMode)
        return;
    if (pushed)
        look->OnDrawButtonBorder(pDC, this, rect, 1);
    else if (highlight && (m_nStyle & (kStyleDisabled | kStyleChecked | kStyleIndeterminate)) == 0)
        look->OnDrawButtonBorder(pDC, this, rect, 2);
}
