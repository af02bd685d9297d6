// The ribbon panel: its elements, their layout as a menu column or as one
// row, painting, hit tests, highlight, the mouse and the keyboard. The
// layouts of panels on the ribbon bar itself come with the ribbon bar.
#include "ui/ribbon/RuzaRibbonPanel.h"

#include "ui/foundation/RuzaSystemData.h"
#include "ui/foundation/RuzaWindowGuard.h"
#include "ui/ribbon/RuzaBaseRibbonElement.h"
#include "ui/ribbon/RuzaRibbonBar.h"
#include "ui/ribbon/RuzaRibbonButton.h"
#include "ui/ribbon/RuzaRibbonCategory.h"
#include "ui/ribbon/RuzaRibbonPanelMenu.h"
#include "ui/ribbon/RuzaRibbonPanelMenuBar.h"
#include "ui/ribbon/ZOROZevuziReparator.h"
#include "ui/toolbars/RuzaAcceleratorManager.h"
#include "ui/toolbars/RuzaPopupMenu.h"
#include "ui/toolbars/RuzaToolBar.h"
#include "ui/visualmanager/RuzaVisualManager.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CRuzaRibbonPanel, CRuzaBaseAccessibleObject)

namespace {

// The layout asks for as much height as it needs with this bottom.
constexpr int kRibbonPanelInfinite = 32767;

// The panel's host window is still there, or the panel had none to lose.
BOOL RibbonPanelHostAlive(const CRuzaWindowGuard& guard) {
    return guard.GetHwnd() == NULL || guard.IsAlive();
}

}  // namespace

CRuzaRibbonPanel::CRuzaRibbonPanel() : CRuzaRibbonPanel(L"") {}

CRuzaRibbonPanel::CRuzaRibbonPanel(LPCTSTR name)
    : m_strName(name != NULL ? name : L""),
      m_bIsHighlighted(FALSE),
      m_pParent(NULL),
      m_bMenuMode(FALSE),
      m_pParentMenuBar(NULL),
      m_bFloatyMode(FALSE),
      m_bMenuImageColumn(FALSE),
      m_bIsFixedSize(FALSE),
      m_bQuickAccessOverflow(FALSE),
      m_bMenuOverflow(FALSE),
      m_bAlignByColumn(TRUE),
      m_nXMargin(4),
      m_nYMargin(2),
      m_nScrollOffset(0),
      m_nHorzOffset(0),
      m_nRows(3),
      m_pHighlighted(NULL),
      m_bMouseIsDown(FALSE),
      m_nFullWidth(0),
      m_nRowsCount(0) {
    m_btnDefault.SetText(m_strName);
}

BOOL CRuzaRibbonPanel::IsScenicLook() const {
    if (m_pParent == NULL || m_pParent->GetParentRibbonBar() == NULL) return FALSE;
    return m_pParent->GetParentRibbonBar()->IsScenicLook();
}

CRuzaRibbonPanel::~CRuzaRibbonPanel() { RemoveAll(); }

// ---------------------------------------------------------------- elements

BOOL CRuzaRibbonPanel::Add(CRuzaBaseRibbonElement* element) { return Insert(element, -1); }

BOOL CRuzaRibbonPanel::Insert(CRuzaBaseRibbonElement* element, int index) {
    if (element == NULL || element->m_pOwnerContainer != NULL) return FALSE;
    if (index == -1) index = GetCount();
    if (index < 0 || index > GetCount()) return FALSE;
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i)
        if (m_arElements[i]->Find(element) != NULL) return FALSE;
    InsertElement(element, index);
    return TRUE;
}

void CRuzaRibbonPanel::InsertElement(CRuzaBaseRibbonElement* element, int index) {
    element->SetParentCategory(m_pParent);
    if (!element->CanBeAlignedByColumn()) m_bAlignByColumn = FALSE;
    m_arElements.InsertAt(index, element);
    element->m_pOwnerContainer = this;
}

BOOL CRuzaRibbonPanel::AddSeparator() { return InsertSeparator(GetCount()); }

BOOL CRuzaRibbonPanel::InsertSeparator(int index) {
    if (index < 0 || index > GetCount()) return FALSE;
    InsertElement(new CZOROZevuziReparator(FALSE), index);
    return TRUE;
}

void CRuzaRibbonPanel::RemoveAll() {
    // Copies in an open popup forward to these elements: it closes first.
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i)
        if (m_arElements[i]->GetDroppedDown() != NULL) m_arElements[i]->ClosePopupMenu();
    if (m_btnDefault.GetPopupMenu() != NULL) m_btnDefault.ClosePopupMenu();
    CArray<CRuzaBaseRibbonElement*, CRuzaBaseRibbonElement*> elements;
    elements.Copy(m_arElements);
    m_arElements.RemoveAll();
    m_pHighlighted = NULL;
    m_bAlignByColumn = TRUE;
    for (INT_PTR i = 0; i < elements.GetSize(); ++i) {
        elements[i]->m_pOwnerContainer = NULL;
        delete elements[i];
    }
}

CRuzaBaseRibbonElement* CRuzaRibbonPanel::GetElement(int index) const {
    return index >= 0 && index < GetCount() ? m_arElements[index] : NULL;
}

void CRuzaRibbonPanel::GetElements(CArray<CRuzaBaseRibbonElement*, CRuzaBaseRibbonElement*>& elements) const {
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i) m_arElements[i]->GetElements(elements);
}

void CRuzaRibbonPanel::GetVisibleElements(CArray<CRuzaBaseRibbonElement*, CRuzaBaseRibbonElement*>& elements) const {
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i) m_arElements[i]->GetVisibleElements(elements);
    const_cast<CRuzaRibbonDefaultPanelButton&>(m_btnDefault).GetVisibleElements(elements);
    const_cast<CRuzaRibbonLaunchButton&>(m_btnLaunch).GetVisibleElements(elements);
}

int CRuzaRibbonPanel::GetIndex(const CRuzaBaseRibbonElement* element) const {
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i)
        if (m_arElements[i] == element) return (int)i;
    return -1;
}

BOOL CRuzaRibbonPanel::HasElement(const CRuzaBaseRibbonElement* element) const {
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i)
        if (m_arElements[i]->Find(element) != NULL) return TRUE;
    return FALSE;
}

CRuzaBaseRibbonElement* CRuzaRibbonPanel::GetDroppedDown() const {
    if (IsCollapsed() && m_btnDefault.IsDroppedDown()) return const_cast<CRuzaRibbonDefaultPanelButton*>(&m_btnDefault);
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i)
        if (CRuzaBaseRibbonElement* element = m_arElements[i]->GetDroppedDown()) return element;
    return NULL;
}

CRuzaBaseRibbonElement* CRuzaRibbonPanel::GetPressed() const {
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i)
        if (CRuzaBaseRibbonElement* element = m_arElements[i]->GetPressed()) return element;
    return NULL;
}

CRuzaBaseRibbonElement* CRuzaRibbonPanel::GetHighlighted() const {
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i)
        if (CRuzaBaseRibbonElement* element = m_arElements[i]->GetHighlighted()) return element;
    return NULL;
}

CRuzaBaseRibbonElement* CRuzaRibbonPanel::GetFocused() const {
    if (!m_btnDefault.m_rect.IsRectEmpty() && m_btnDefault.IsFocused())
        return const_cast<CRuzaRibbonDefaultPanelButton*>(&m_btnDefault);
    if (m_btnLaunch.IsFocused()) return const_cast<CRuzaRibbonLaunchButton*>(&m_btnLaunch);
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i)
        if (CRuzaBaseRibbonElement* element = m_arElements[i]->GetFocused()) return element;
    return NULL;
}

CRuzaBaseRibbonElement* CRuzaRibbonPanel::FindByOriginal(CRuzaBaseRibbonElement* original) const {
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i)
        if (CRuzaBaseRibbonElement* element = m_arElements[i]->FindByOriginal(original)) return element;
    return NULL;
}

CRuzaBaseRibbonElement* CRuzaRibbonPanel::FindByID(UINT id, BOOL nonCustom) const {
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i) {
        CRuzaBaseRibbonElement* element = nonCustom ? m_arElements[i]->FindByIDNonCustom(id) : m_arElements[i]->FindByID(id);
        if (element != NULL) return element;
    }
    if (m_btnLaunch.GetID() == id) return const_cast<CRuzaRibbonLaunchButton*>(&m_btnLaunch);
    if (m_btnDefault.GetID() == id) return const_cast<CRuzaRibbonDefaultPanelButton*>(&m_btnDefault);
    return NULL;
}

void CRuzaRibbonPanel::CopyFrom(const CRuzaRibbonPanel& src) {
    m_strName = src.m_strName;
    m_pParent = src.m_pParent;
    m_nXMargin = src.m_nXMargin;
    m_nYMargin = src.m_nYMargin;
    m_bAlignByColumn = src.m_bAlignByColumn;
    m_nRows = src.m_nRows;
    m_arWidths.Append(src.m_arWidths);
    for (INT_PTR i = 0; i < src.m_arElements.GetSize(); ++i) {
        CRuzaBaseRibbonElement* source = src.m_arElements[i];
        CObject* object = source->GetRuntimeClass()->CreateObject();
        CRuzaBaseRibbonElement* copy = DYNAMIC_DOWNCAST(CRuzaBaseRibbonElement, object);
        if (copy == NULL) {
            delete object;
            continue;
        }
        copy->CopyFrom(*source);
        copy->SetOriginal(source);
        InsertElement(copy, GetCount());
    }
    m_btnLaunch.CopyFrom(src.m_btnLaunch);
    m_btnLaunch.SetOriginal(const_cast<CRuzaRibbonLaunchButton*>(&src.m_btnLaunch));
}

CWnd* CRuzaRibbonPanel::GetParentWnd() {
    if (m_pParentMenuBar != NULL) return m_pParentMenuBar;
    if (m_pParent != NULL && m_pParent->GetParentRibbonBar() != NULL) return m_pParent->GetParentRibbonBar();
    return NULL;
}

void CRuzaRibbonPanel::RedrawElement(CRuzaBaseRibbonElement* element) {
    if (element == NULL || element->m_rect.IsRectEmpty()) return;
    CWnd* pWnd = GetParentWnd();
    if (pWnd == NULL || pWnd->GetSafeHwnd() == NULL) return;
    pWnd->InvalidateRect(element->m_rect, TRUE);
    pWnd->UpdateWindow();
}

void CRuzaRibbonPanel::CleanUpSizes() {
    m_arWidths.RemoveAll();
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i) m_arElements[i]->CleanUpSizes();
    m_btnDefault.CleanUpSizes();
}

void CRuzaRibbonPanel::OnUpdateCmdUI(CRuzaRibbonCmdUI* pCmdUI, CFrameWnd* pTarget, BOOL disableIfNoHandler) {
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i)
        m_arElements[i]->OnUpdateCmdUI(pCmdUI, pTarget, disableIfNoHandler);
    m_btnLaunch.OnUpdateCmdUI(pCmdUI, pTarget, disableIfNoHandler);
}

void CRuzaRibbonPanel::OnAfterChangeRect(CDC* pDC) {
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i) {
        m_arElements[i]->OnShow(!m_arElements[i]->m_rect.IsRectEmpty());
        m_arElements[i]->OnAfterChangeRect(pDC);
    }
    m_btnDefault.OnShow(!m_btnDefault.m_rect.IsRectEmpty());
    m_btnDefault.OnAfterChangeRect(pDC);
    m_btnLaunch.OnAfterChangeRect(pDC);
}

void CRuzaRibbonPanel::OnShow(BOOL show) {
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i)
        m_arElements[i]->OnShow(show && !m_arElements[i]->m_rect.IsRectEmpty());
}

// ---------------------------------------------------------------- measuring and layout

CSize CRuzaRibbonPanel::GetCaptionSize(CDC* pDC) {
    if (m_bFloatyMode || pDC == NULL) return CSize(0, 0);
    CString text = GetDisplayName();
    if (text.IsEmpty()) text = _T(" ");
    CSize size = pDC->GetTextExtent(text);
    size.cy += m_nYMargin + 1;
    if (m_btnLaunch.GetID() != 0) size.cx += size.cy + 1;
    return size;
}

int CRuzaRibbonPanel::GetHeight(CDC* pDC) {
    m_btnDefault.OnCalcTextSize(pDC);
    int textRow = 0;
    if (m_pParent != NULL && pDC != NULL) {
        TEXTMETRIC tm;
        pDC->GetTextMetrics(&tm);
        textRow = std::max<int>(tm.tmHeight, m_pParent->GetImageSize(FALSE).cy) + 6;
    }
    int height = std::max<int>(textRow * m_nRows, m_btnDefault.GetRegularSize(pDC).cy);
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i) {
        m_arElements[i]->OnCalcTextSize(pDC);
        height = std::max<int>(height, m_arElements[i]->GetRegularSize(pDC).cy);
    }
    return height + 2 * m_nYMargin + 3;
}

void CRuzaRibbonPanel::RecalcWidths(CDC* pDC, int height) {
    m_arWidths.RemoveAll();
    if (m_bMenuMode) {
        // One menu column: its measured width is the only level.
        RepositionMenu(pDC, CRect(0, 0, 0, 0));
        m_arWidths.Add(m_nFullWidth);
        return;
    }
    m_btnDefault.OnCalcTextSize(pDC);
    const int buttonWidth = m_btnDefault.GetRegularSize(pDC).cx;
    if (m_bQuickAccessOverflow || m_bFloatyMode || !m_bAlignByColumn) {
        CRect workArea(0, 0, 1024, 768);
        ::SystemParametersInfo(SPI_GETWORKAREA, 0, &workArea, 0);
        if (m_bQuickAccessOverflow) {
            Reposition(pDC, CRect(0, 0, workArea.Width() - 10, height));
            m_arWidths.Add(m_nFullWidth);
            return;
        }
        // One level per row count: the narrowest width giving that many rows.
        for (int rows = 1; rows <= m_nRows; ++rows) {
            CRect rect(0, 0, buttonWidth + 1, height);
            for (;;) {
                if (rect.Width() >= workArea.Width()) {
                    if (m_arWidths.GetSize() == 0) m_arWidths.Add(kRibbonPanelInfinite);
                    break;
                }
                Reposition(pDC, rect);
                if (m_arWidths.GetSize() > 0 && m_nFullWidth > m_arWidths[m_arWidths.GetSize() - 1]) break;
                if (m_nRowsCount == rows && m_nFullWidth > 0) {
                    if (rows == m_nRows - 1 && !m_bFloatyMode) m_arWidths.RemoveAll();
                    m_arWidths.Add(m_nFullWidth);
                    break;
                }
                rect.right += 16;
            }
        }
        if (!m_bFloatyMode) m_arWidths.Add(buttonWidth);
        return;
    }
    // A column panel offers its widest layout and its collapsed button.
    Reposition(pDC, CRect(0, 0, kRibbonPanelInfinite, height));
    m_arWidths.Add(m_nFullWidth);
    m_arWidths.Add(buttonWidth);
}

void CRuzaRibbonPanel::Reposition(CDC* pDC, const CRect& rect) {
    m_rectCaption.SetRectEmpty();
    if (m_pPaletteButton != NULL) {
        RepositionPalette(pDC, rect);
        return;
    }
    if (m_bMenuMode) {
        RepositionMenu(pDC, rect);
        return;
    }
    m_btnDefault.SetParentCategory(m_pParent);
    m_btnLaunch.SetParentCategory(m_pParent);
    m_btnDefault.OnCalcTextSize(pDC);
    m_rect = rect;
    m_btnLaunch.m_rect.SetRectEmpty();
    m_btnDefault.m_rect.SetRectEmpty();
    m_nFullWidth = 0;
    m_nRowsCount = 0;
    const CSize sizeCaption = GetCaptionSize(pDC);
    m_rect.right = m_rect.left + std::max<int>(sizeCaption.cx, rect.Width());
    const CRect rectAvailable(0, 0, rect.Width() - m_nXMargin, rect.Height() - (sizeCaption.cy + m_nYMargin));
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i) {
        CRuzaBaseRibbonElement* element = m_arElements[i];
        element->OnCalcTextSize(pDC);
        if (m_bFloatyMode)
            element->SetCompactMode(TRUE);
        else
            element->SetInitialMode(FALSE);
        element->m_bFloatyMode = m_bFloatyMode;
        element->m_nRow = -1;
    }
    RepositionRow(pDC, rect, rectAvailable);
    if (!m_bFloatyMode && sizeCaption.cy > 0) {
        m_rectCaption = m_rect;
        m_rectCaption.top = m_rectCaption.bottom - sizeCaption.cy - 1;
    }
}

void CRuzaRibbonPanel::RepositionRow(CDC* pDC, const CRect& rect, const CRect& rectAvailable) {
    const int hm = m_nXMargin;
    const int vm = m_nYMargin;
    const BOOL infinite = rect.bottom == kRibbonPanelInfinite;
    const int rowLimit = rectAvailable.Width();
    int x = 0;
    int y = 0;
    int rowHeight = 0;
    int lowest = 0;
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i) {
        CRuzaBaseRibbonElement* element = m_arElements[i];
        const CSize size = element->GetSize(pDC);
        if (size == CSize(0, 0) || element->IsSeparator()) {
            element->m_rect.SetRectEmpty();
            continue;
        }
        if (x + size.cx + hm - 1 > rowLimit && x > 0) {
            y += rowHeight + (m_bFloatyMode ? vm : 0);
            ++m_nRowsCount;
            x = 0;
            rowHeight = 0;
        }
        if (!infinite && y + size.cy > rectAvailable.Height() && y > 0) {
            // No room below: the rest stays hidden.
            element->m_rect.SetRectEmpty();
            continue;
        }
        element->m_rect = CRect(CPoint(rect.left + x + hm, rect.top + y + vm), size);
        element->m_nRow = m_nRowsCount;
        rowHeight = std::max<int>(rowHeight, size.cy);
        x += size.cx + hm - 1;
        m_nFullWidth = std::max(m_nFullWidth, x - 1);
        lowest = std::max<int>(lowest, element->m_rect.bottom);
    }
    ++m_nRowsCount;
    if (infinite) m_rect.bottom = lowest + vm;
    if (m_bQuickAccessOverflow && rowHeight > 0 && GetCount() > 0) {
        CRuzaBaseRibbonElement* last = m_arElements[GetCount() - 1];
        if (!last->m_rect.IsRectEmpty()) last->m_rect.bottom = last->m_rect.top + rowHeight;
    }
    if (m_bFloatyMode) m_rect.right = m_rect.left + m_nFullWidth + 2 * hm;
}

void CRuzaRibbonPanel::RepositionMenu(CDC* pDC, const CRect& rect) {
    m_bMenuOverflow = FALSE;
    m_nXMargin = 0;
    m_nYMargin = 0;
    const int imageWidth = m_pParent != NULL ? m_pParent->GetImageSize(TRUE).cx : 0;
    const int menuImageWidth = CRuzaToolBar::GetMenuImageSize().cx;
    int y = 0;
    int widest = 0;
    int scrollOffset = 0;
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i) {
        CRuzaBaseRibbonElement* element = m_arElements[i];
        if ((int)i == m_nScrollOffset) scrollOffset = y;
        element->OnCalcTextSize(pDC);
        element->SetCompactMode(FALSE);
        element->SetTextAlwaysOnRight(TRUE);
        CSize size = element->GetSize(pDC);
        if (size == CSize(0, 0)) {
            element->m_rect.SetRectEmpty();
            continue;
        }
        if (!rect.IsRectEmpty()) {
            size.cx = rect.Width();
            if (m_bMenuImageColumn) element->m_nTextOffset = menuImageWidth;
        }
        element->m_rect = CRect(CPoint(rect.left, rect.top + y), size);
        widest = std::max<int>(widest, size.cx);
        y += size.cy;
    }
    if (scrollOffset > 0) {
        for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i)
            if (!m_arElements[i]->m_rect.IsRectEmpty()) m_arElements[i]->m_rect.OffsetRect(0, -scrollOffset);
    }
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i)
        if (!m_arElements[i]->m_rect.IsRectEmpty() && m_arElements[i]->m_rect.bottom > rect.bottom &&
            !rect.IsRectEmpty())
            m_bMenuOverflow = TRUE;
    if (m_bMenuImageColumn) widest += menuImageWidth + 2 * CRuzaVisualManager::GetInstance()->GetMenuImageMargin();
    m_nFullWidth = widest;
    if (rect.IsRectEmpty()) {
        for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i) {
            CRuzaBaseRibbonElement* element = m_arElements[i];
            if (element->m_rect.IsRectEmpty()) continue;
            element->m_rect.right = element->m_rect.left + widest;
            if (imageWidth > 0 && element->IsKindOf(RUNTIME_CLASS(CZOROZevuziReparator)))
                element->m_rect.left += imageWidth + m_nXMargin;
        }
        for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i) m_arElements[i]->OnAfterChangeRect(pDC);
    }
    m_rect = rect;
    m_rect.bottom = m_rect.top + y;
    m_rect.right = m_rect.left + m_nFullWidth;
}

// ---------------------------------------------------------------- painting

void CRuzaRibbonPanel::DoPaint(CDC* pDC) {
    if (pDC == NULL || m_rect.IsRectEmpty()) return;
    CRect rectClip;
    pDC->GetClipBox(rectClip);
    CRect rectInter;
    if (!rectClip.IsRectEmpty() && !rectInter.IntersectRect(m_rect, rectClip)) return;

    COLORREF clrText = GetGlobalData().colorBarText;
    if (m_pParent != NULL && m_pParentMenuBar == NULL)
        clrText = CRuzaVisualManager::GetInstance()->OnDrawRibbonPanel(pDC, this, m_rect, m_rectCaption);
    if (!m_rectCaption.IsRectEmpty() && m_pParentMenuBar == NULL)
        CRuzaVisualManager::GetInstance()->OnDrawRibbonPanelCaption(pDC, this, m_rectCaption);
    if (!m_btnLaunch.m_rect.IsRectEmpty()) m_btnLaunch.OnDraw(pDC);
    const COLORREF clrOld = pDC->SetTextColor(clrText);
    if (IsCollapsed()) {
        m_btnDefault.OnDraw(pDC);
        pDC->SetTextColor(clrOld);
        return;
    }
    if (m_pPaletteButton != NULL) {
        DrawPaletteMenu(pDC);
        pDC->SetTextColor(clrOld);
        return;
    }
    if (m_bMenuImageColumn && m_pParentMenuBar != NULL) {
        CRuzaPopupMenuBar* bar = m_pParentMenuBar;
        const BOOL noImage = bar->m_bDisableSideBarInXPMode;
        bar->m_bDisableSideBarInXPMode = FALSE;
        CRuzaVisualManager::GetInstance()->OnFillBarBackground(pDC, bar, m_rect, m_rect, FALSE);
        bar->m_bDisableSideBarInXPMode = noImage;
    }
    const BOOL nothingHighlighted = m_pHighlighted == NULL;
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i) {
        CRuzaBaseRibbonElement* element = m_arElements[i];
        if (element->m_rect.IsRectEmpty()) continue;
        if (!rectClip.IsRectEmpty() && !rectInter.IntersectRect(element->m_rect, rectClip)) continue;
        pDC->SetTextColor(clrText);
        // In a menu the element whose sub-menu is open stays highlighted.
        const BOOL highlighted = element->m_bIsHighlighted;
        if (m_bMenuMode && nothingHighlighted && element->IsDroppedDown()) element->m_bIsHighlighted = TRUE;
        element->OnDraw(pDC);
        element->m_bIsHighlighted = highlighted;
    }
    pDC->SetTextColor(clrOld);
}

// ---------------------------------------------------------------- hit tests and the mouse

CRuzaBaseRibbonElement* CRuzaRibbonPanel::HitTest(CPoint point, BOOL checkCaption) {
    if (IsCollapsed() && m_btnDefault.m_rect.PtInRect(point)) return &m_btnDefault;
    if (m_btnLaunch.m_rect.PtInRect(point)) return &m_btnLaunch;
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i) {
        CRuzaBaseRibbonElement* element = m_arElements[i];
        if (!element->m_rect.IsRectEmpty() && element->m_rect.PtInRect(point)) return element->HitTest(point);
        CRuzaBaseRibbonElement* attached = element->GetBackstageAttachedItem();
        if (attached != NULL && attached->m_rect.PtInRect(point)) return attached->HitTest(point);
    }
    if (checkCaption && m_rectCaption.PtInRect(point)) return &m_btnDefault;
    return NULL;
}

int CRuzaRibbonPanel::HitTestEx(CPoint point) const {
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i)
        if (!m_arElements[i]->m_rect.IsRectEmpty() && m_arElements[i]->m_rect.PtInRect(point)) return (int)i;
    return -1;
}

void CRuzaRibbonPanel::Highlight(BOOL highlight, CPoint point) {
    if (!highlight) m_bMouseIsDown = FALSE;
    const BOOL wasHighlighted = m_bIsHighlighted;
    m_bIsHighlighted = highlight;
    CRuzaBaseRibbonElement* hit = highlight ? HitTest(point) : NULL;
    const BOOL buttonDown = (::GetAsyncKeyState(VK_LBUTTON) & 0x8000) != 0;
    CWnd* pWnd = GetParentWnd();
    const CRuzaWindowGuard hostGuard(pWnd);
    if (hit != NULL && (!buttonDown || hit->IsPressed() || m_bMenuMode)) {
        hit->OnMouseMove(point);
        if (!RibbonPanelHostAlive(hostGuard)) return;
    }
    const BOOL changed = hit != m_pHighlighted;
    if (changed) {
        if (m_pParentMenuBar != NULL) m_pParentMenuBar->PopTooltip();
        BOOL focusMoves = FALSE;
        if (m_pHighlighted != NULL) {
            CRuzaBaseRibbonElement* old = m_pHighlighted;
            old->m_bIsHighlighted = FALSE;
            old->OnHighlight(FALSE);
            if (m_bMenuMode && old->m_bIsFocused) {
                old->m_bIsFocused = FALSE;
                old->OnSetFocus(FALSE);
                focusMoves = TRUE;
            }
            RedrawElement(old);
            m_pHighlighted = NULL;
        }
        if (hit != NULL && (m_bMenuMode || !buttonDown || hit->IsPressed())) {
            if (!hit->m_bIsHighlighted) {
                hit->OnHighlight(TRUE);
                hit->m_bIsHighlighted = TRUE;
                if (focusMoves) {
                    hit->m_bIsFocused = TRUE;
                    hit->OnSetFocus(TRUE);
                }
                RedrawElement(hit);
            }
            m_pHighlighted = hit;
        }
    }
    if (wasHighlighted != m_bIsHighlighted && m_bFloatyMode && m_pParentMenuBar != NULL)
        m_pParentMenuBar->NotifyHighlightChanged(m_bIsHighlighted);
    if (changed && m_pParentMenuBar != NULL) m_pParentMenuBar->OnChangeHighlighted(m_pHighlighted);
}

CRuzaBaseRibbonElement* CRuzaRibbonPanel::MouseButtonDown(CPoint point) {
    m_bMouseIsDown = TRUE;
    CRuzaBaseRibbonElement* element = m_pHighlighted;
    if (element == NULL) return NULL;
    BOOL press = TRUE;
    CRuzaRibbonButton* button = DYNAMIC_DOWNCAST(CRuzaRibbonButton, element);
    if (button != NULL && (button->HasMenu() || button->ReservesMenuArrowSpace()))
        press = !button->m_rectCommand.IsRectEmpty() && button->m_rectCommand.PtInRect(point);
    if (press) {
        element->m_bIsPressed = TRUE;
        RedrawElement(element);
    }
    // The press may close the popup the panel is shown in, and the panel
    // with it: nothing of it is touched then.
    CWnd* pWnd = GetParentWnd();
    const CRuzaWindowGuard hostGuard(pWnd);
    element->OnLButtonDown(point);
    if (!RibbonPanelHostAlive(hostGuard)) return NULL;
    return m_pHighlighted;
}

void CRuzaRibbonPanel::MouseButtonUp(CPoint point) {
    m_bMouseIsDown = FALSE;
    CRuzaBaseRibbonElement* element = m_pHighlighted;
    if (element == NULL) return;
    CWnd* pWnd = GetParentWnd();
    const CRuzaWindowGuard hostGuard(pWnd);
    element->OnLButtonUp(point);
    if (!RibbonPanelHostAlive(hostGuard) || hostGuard.GetHwnd() == NULL) return;
    // The element may have gone with a rebuilt list: only a held one is released.
    if (element != &m_btnDefault && element != &m_btnLaunch && !HasElement(element)) return;
    if (element->m_bIsPressed) {
        element->m_bIsPressed = FALSE;
        RedrawElement(element);
        if (m_pHighlighted != NULL && m_pHighlighted != element) RedrawElement(m_pHighlighted);
    }
}

void CRuzaRibbonPanel::CancelMode() {
    m_bMouseIsDown = FALSE;
    if (m_pHighlighted != NULL) {
        CRuzaBaseRibbonElement* element = m_pHighlighted;
        element->m_bIsHighlighted = element->m_bIsPressed = element->m_bIsFocused = FALSE;
        element->OnHighlight(FALSE);
        element->OnSetFocus(FALSE);
        RedrawElement(element);
        m_pHighlighted = NULL;
    }
    if (m_bIsHighlighted) {
        m_bIsHighlighted = FALSE;
        CWnd* pWnd = GetParentWnd();
        if (pWnd != NULL && pWnd->GetSafeHwnd() != NULL) pWnd->RedrawWindow(m_rect, NULL, RDW_INVALIDATE | RDW_ERASE);
    }
}

// ---------------------------------------------------------------- the popup of a collapsed panel

CRuzaRibbonPanelMenu* CRuzaRibbonPanel::ShowPopup(CRuzaRibbonDefaultPanelButton* button) {
    if (button == NULL) button = &m_btnDefault;
    CWnd* pWnd = button->GetParentWnd();
    if (pWnd == NULL || pWnd->GetSafeHwnd() == NULL) return NULL;
    if (m_arWidths.GetSize() == 0) {
        CClientDC dc(pWnd);
        CFont* oldFont = dc.SelectObject(&GetGlobalData().fontRegular);
        RecalcWidths(&dc, GetHeight(&dc));
        dc.SelectObject(oldFont);
    }
    auto* menu = new CRuzaRibbonPanelMenu(this);
    menu->SetParentRibbonElement(button);
    CRect rect = button->m_rect;
    pWnd->ClientToScreen(&rect);
    const BOOL rtl = (pWnd->GetExStyle() & WS_EX_LAYOUTRTL) != 0;
    if (!menu->Create(pWnd, rtl ? rect.right : rect.left, rect.bottom, (HMENU)NULL)) {
        menu->m_pParentRibbonElement = NULL;
        delete menu;
        return NULL;
    }
    button->SetDroppedDown(menu);
    return menu;
}

// ---------------------------------------------------------------- keyboard

void CRuzaRibbonPanel::SetFocused(CRuzaBaseRibbonElement* button) {
    CRuzaBaseRibbonElement* focused = GetFocused();
    if (focused == button) return;
    if (focused != NULL) {
        focused->m_bIsFocused = FALSE;
        focused->OnSetFocus(FALSE);
        if (focused->m_bIsHighlighted) {
            focused->m_bIsHighlighted = FALSE;
            focused->OnHighlight(FALSE);
            if (m_pHighlighted == focused) m_pHighlighted = NULL;
        }
        RedrawElement(focused);
    }
    if (button != NULL) {
        button->m_bIsHighlighted = button->m_bIsFocused = TRUE;
        button->OnHighlight(TRUE);
        button->OnSetFocus(TRUE);
        m_pHighlighted = button;
        RedrawElement(button);
    }
}

CRuzaBaseRibbonElement* CRuzaRibbonPanel::GetFirstTabStop() const {
    if (m_pPaletteButton != NULL) return GetPaletteFirstTabStop();
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i)
        if (CRuzaBaseRibbonElement* element = m_arElements[i]->GetFirstTabStop()) return element;
    return NULL;
}

CRuzaBaseRibbonElement* CRuzaRibbonPanel::GetLastTabStop() const {
    if (m_pPaletteButton != NULL) return GetPaletteLastTabStop();
    for (INT_PTR i = m_arElements.GetSize() - 1; i >= 0; --i)
        if (CRuzaBaseRibbonElement* element = m_arElements[i]->GetLastTabStop()) return element;
    return NULL;
}

CRuzaBaseRibbonElement* CRuzaRibbonPanel::FindNextByKey(UINT key, CRuzaBaseRibbonElement* current) const {
    CArray<CRuzaBaseRibbonElement*, CRuzaBaseRibbonElement*> visible;
    GetVisibleElements(visible);
    int index = -1;
    for (INT_PTR i = 0; i < visible.GetSize(); ++i)
        if (visible[i] == current) index = (int)i;
    if (index < 0) return NULL;
    const BOOL forward = key == VK_DOWN || key == VK_RIGHT || key == VK_TAB;
    if (m_bMenuMode || m_bFloatyMode || key == VK_TAB) {
        // One column or one row: the next tab stop in that direction.
        for (int i = forward ? index + 1 : index - 1; i >= 0 && i < visible.GetSize(); i += forward ? 1 : -1)
            if (visible[i]->IsTabStop() && visible[i]->GetFirstTabStop() != NULL) return visible[i];
        return NULL;
    }
    // The nearest element in the key's direction.
    const CPoint from = current->m_rect.CenterPoint();
    CRuzaBaseRibbonElement* best = NULL;
    long bestDistance = LONG_MAX;
    for (INT_PTR i = 0; i < visible.GetSize(); ++i) {
        CRuzaBaseRibbonElement* element = visible[i];
        if (element == current || !element->IsTabStop()) continue;
        const CPoint to = element->m_rect.CenterPoint();
        const BOOL inDirection = (key == VK_DOWN && to.y > from.y) || (key == VK_UP && to.y < from.y) ||
                                 (key == VK_RIGHT && to.x > from.x) || (key == VK_LEFT && to.x < from.x);
        if (!inDirection) continue;
        const long distance = (long)std::abs(to.x - from.x) + std::abs(to.y - from.y);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = element;
        }
    }
    return best;
}

void CRuzaRibbonPanel::SetKeyboardTarget(CRuzaBaseRibbonElement* target) {
    if (target != m_pHighlighted && m_pHighlighted != NULL) {
        CRuzaBaseRibbonElement* old = m_pHighlighted;
        old->m_bIsHighlighted = old->m_bIsFocused = FALSE;
        old->OnHighlight(FALSE);
        old->OnSetFocus(FALSE);
        RedrawElement(old);
        m_pHighlighted = NULL;
    }
    if (GetGlobalData().accessibilitySupport && m_pParentMenuBar != NULL) {
        CArray<CRuzaBaseRibbonElement*, CRuzaBaseRibbonElement*> visible;
        GetVisibleElements(visible);
        for (INT_PTR i = 0; i < visible.GetSize(); ++i) {
            if (visible[i] != target) continue;
            m_pParentMenuBar->UpdateAccChildData((long)i + 1);
            GetGlobalData().NotifyWinEvent(EVENT_OBJECT_FOCUS, m_pParentMenuBar->GetSafeHwnd(), OBJID_CLIENT,
                                           (LONG)i + 1);
        }
    }
    m_pHighlighted = target;
    target->OnHighlight(TRUE);
    target->m_bIsHighlighted = target->m_bIsFocused = TRUE;
    target->OnSetFocus(TRUE);
    RedrawElement(target);
    if (m_pPaletteButton != NULL)
        MakePaletteItemVisible(target, TRUE);
    else if (m_pParentMenuBar != NULL)
        m_pParentMenuBar->ScrollToElement(target);
}

BOOL CRuzaRibbonPanel::ActivateHighlighted() {
    CRuzaRibbonButton* button = DYNAMIC_DOWNCAST(CRuzaRibbonButton, m_pHighlighted);
    if (button == NULL) return FALSE;
    if (m_pParentMenuBar != NULL) m_pParentMenuBar->StopDelayedMenuTimer();
    CWnd* pWnd = GetParentWnd();
    const CRuzaWindowGuard hostGuard(pWnd);
    if (button->HasMenu()) {
        button->OnShowPopupMenu();
        if (!RibbonPanelHostAlive(hostGuard)) return TRUE;
        CRuzaPopupMenu* popup = button->GetPopupMenu();
        if (popup != NULL && popup->GetSafeHwnd() != NULL) popup->SendMessage(WM_KEYDOWN, VK_HOME);
        return TRUE;
    }
    if (button->IsDisabled()) return TRUE;
    CRuzaRibbonBar* bar = m_pParentMenuBar != NULL ? m_pParentMenuBar->GetTopLevelRibbonBar() : NULL;
    const HWND hwndFrame = bar != NULL && bar->GetSafeHwnd() != NULL && bar->GetTopLevelFrame() != NULL
                               ? bar->GetTopLevelFrame()->GetSafeHwnd()
                               : NULL;
    button->OnClick(button->m_rect.TopLeft());
    if (hwndFrame != NULL && ::IsWindow(hwndFrame)) ::SetFocus(hwndFrame);
    return TRUE;
}

BOOL CRuzaRibbonPanel::OnKey(UINT key) {
    if (GetCount() == 0) return FALSE;
    if (m_pHighlighted != NULL && m_pHighlighted->OnProcessKey(key)) return TRUE;
    if (m_pPaletteButton != NULL && OnPaletteKey(key)) return TRUE;
    CRuzaBaseRibbonElement* target = NULL;
    CWnd* pWnd = GetParentWnd();
    const CRuzaWindowGuard hostGuard(pWnd);
    switch (key) {
    case VK_RETURN:
    case VK_SPACE:
        return ActivateHighlighted();
    case VK_HOME:
    case VK_END:
        if (!m_bMenuMode) return FALSE;
        target = key == VK_HOME ? GetFirstTabStop() : GetLastTabStop();
        break;
    case VK_RIGHT:
        if (m_bMenuMode && m_pHighlighted != NULL && m_pHighlighted->HasMenu() && !m_pHighlighted->IsDroppedDown()) {
            CRuzaBaseRibbonElement* element = m_pHighlighted;
            element->OnShowPopupMenu();
            if (!RibbonPanelHostAlive(hostGuard)) return TRUE;
            CRuzaPopupMenu* popup = element->GetPopupMenu();
            if (popup != NULL && popup->GetSafeHwnd() != NULL) popup->SendMessage(WM_KEYDOWN, VK_HOME);
            return TRUE;
        }
        [[fallthrough]];
    case VK_LEFT:
        if (key == VK_LEFT && m_bMenuMode && m_pParentMenuBar != NULL &&
            (m_pHighlighted == NULL || !m_pHighlighted->HandlesLeftArrowKey())) {
            CRuzaPopupMenu* popup = DYNAMIC_DOWNCAST(CRuzaPopupMenu, pWnd->GetParent());
            if (popup != NULL && popup->GetParentPopupMenu() != NULL) {
                popup->CloseMenu(FALSE);
                return TRUE;
            }
        }
        [[fallthrough]];
    case VK_TAB:
    case VK_UP:
    case VK_DOWN:
        if (m_pHighlighted == NULL) {
            target = key == VK_TAB || key == VK_RIGHT || key == VK_DOWN ? GetFirstTabStop() : GetLastTabStop();
        } else {
            target = FindNextByKey(key, m_pHighlighted);
            if (target == NULL && m_bMenuMode) target = key == VK_DOWN ? GetFirstTabStop() : GetLastTabStop();
        }
        break;
    default:
        if (!m_bMenuMode) return FALSE;
        {
            UINT upper = key;
            if (CRuzaAcceleratorManager::IsKeyPrintable(key)) upper = CRuzaAcceleratorManager::TranslateCharToUpper(key);
            for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i) {
                if (m_arElements[i]->OnMenuKey(upper)) return TRUE;
                if (!RibbonPanelHostAlive(hostGuard)) return TRUE;
            }
            for (INT_PTR i = 0; i < m_arElements.GetSize() && target == NULL; ++i) {
                const CString& text = m_arElements[i]->GetText();
                for (int pos = text.Find(_T('&')); pos >= 0 && pos + 1 < text.GetLength(); pos = text.Find(_T('&'), pos + 2)) {
                    if (text[pos + 1] == _T('&')) continue;
                    if ((UINT)(WCHAR)(DWORD_PTR)::CharUpperW((LPWSTR)(DWORD_PTR)text[pos + 1]) == upper)
                        target = m_arElements[i];
                    break;
                }
            }
            if (target == NULL) return FALSE;
            SetKeyboardTarget(target);
            if (!target->IsDisabled()) ActivateHighlighted();
            return TRUE;
        }
    }
    if (target == NULL) return FALSE;
    SetKeyboardTarget(target);
    return TRUE;
}
