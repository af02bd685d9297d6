/*
 * Draws and runs the button at the end of the quick access toolbar, whose role depends on
 * m_arHidden. While that list is empty a press opens the ribbon bar's customize menu; once the
 * toolbar has filled it, the press opens a panel menu with the listed commands, and glyph, tooltip
 * and key tip change as well. OnShowPopupMenu and OnKey both go through OnLButtonDown, which
 * ignores the point it is given.
 */
#include "ui/ribbon/RuzaRibbonQuickAccessCustomizeButton.h"

#include "ui/foundation/RuzaLocalResource.h"
#include "ui/foundation/RuzaMenuGlyphImages.h"
#include "ui/foundation/RuzaSystemData.h"
#include "ui/ribbon/RuzaRibbonBar.h"
#include "ui/ribbon/RuzaRibbonPanelMenu.h"
#include "ui/foundation/RuzaVisualManager.h"

IMPLEMENT_DYNCREATE(CRuzaRibbonQuickAccessCustomizeButton, CRuzaRibbonButton)

namespace {
const UINT kMoreButtonsId = 16026;  // "More Buttons"
// Menu glyphs: the plain arrow, and the chevron once commands are hidden.
const int kGlyphCustomize = 29;
const int kGlyphMore = 31;
const int kGlyphMoreRTL = 25;
}  // namespace

CRuzaRibbonQuickAccessCustomizeButton::CRuzaRibbonQuickAccessCustomizeButton() {
    CRuzaLocalResource local;
    m_strHiddenToolTip.LoadString(kMoreButtonsId);
}

CRuzaRibbonQuickAccessCustomizeButton::~CRuzaRibbonQuickAccessCustomizeButton() = default;

CString CRuzaRibbonQuickAccessCustomizeButton::GetToolTipText() const {
    if (IsDroppedDown()) return CString();
    if (m_arHidden.GetSize() > 0) return m_strHiddenToolTip;
    return CRuzaRibbonButton::GetToolTipText();
}

CSize CRuzaRibbonQuickAccessCustomizeButton::GetImageSize(int) const { return CRuzaMenuGlyphImages::GetSize(); }

CSize CRuzaRibbonQuickAccessCustomizeButton::GetCompactSize(CDC*) {
    const CSize glyph = CRuzaMenuGlyphImages::GetSize();
    return CSize(glyph.cx + 4 + m_sizePadding.cx, 2 * glyph.cy + m_sizePadding.cy);
}

void CRuzaRibbonQuickAccessCustomizeButton::CopyFrom(const CRuzaBaseRibbonElement& s) {
    CRuzaRibbonButton::CopyFrom(s);
    const auto* src = DYNAMIC_DOWNCAST(CRuzaRibbonQuickAccessCustomizeButton, const_cast<CRuzaBaseRibbonElement*>(&s));
    // m_arHidden is not copied here: it points to elements of the toolbar the source sits in.
    if (src == NULL || src == this) return;
    m_pRibbonBar = src->m_pRibbonBar;
    m_strHiddenToolTip = src->m_strHiddenToolTip;
}

void CRuzaRibbonQuickAccessCustomizeButton::OnDraw(CDC* pDC) {
    if (pDC == NULL || m_rect.IsRectEmpty()) return;
    CRuzaVisualManager::GetInstance()->OnFillRibbonButton(pDC, this);
    // The key is set while drawing, so a change in the hidden list reaches the key tip with the
    // next paint.
    const BOOL hidden = m_arHidden.GetSize() > 0;
    const int glyph = !hidden ? kGlyphCustomize : (GetGlobalData().isRTL ? kGlyphMoreRTL : kGlyphMore);
    // The key tip "00" opens the overflow; without it the arrow has none.
    SetKeys(hidden ? _T("00") : _T(""));
    // The silver copy one pixel lower goes first, so the glyph itself lies over it.
    CRect rectShadow = m_rect;
    rectShadow.OffsetRect(0, 1);
    CRuzaMenuGlyphImages::DrawCentered(pDC, glyph, rectShadow, CRuzaMenuGlyphImages::stateSilver);
    CRuzaMenuGlyphImages::DrawCentered(pDC, glyph, m_rect, 5);
    CRuzaVisualManager::GetInstance()->OnDrawRibbonButtonBorder(pDC, this);
}

CRect CRuzaRibbonQuickAccessCustomizeButton::GetKeyTipRect(CDC* pDC, BOOL) {
    const CSize size = GetKeyTipSize(pDC);
    if (size == CSize(0, 0) || m_rect.IsRectEmpty() || m_pParentMenu != NULL) return CRect(0, 0, 0, 0);
    const int middle = (m_rect.top + m_rect.bottom) / 2;
    return CRect(m_rect.left, middle, m_rect.left + size.cx, middle + size.cy);
}

void CRuzaRibbonQuickAccessCustomizeButton::OnShowPopupMenu() { OnLButtonDown(m_rect.TopLeft()); }

BOOL CRuzaRibbonQuickAccessCustomizeButton::OnKey(BOOL) {
    OnLButtonDown(CPoint(-1, -1));
    return FALSE;
}

void CRuzaRibbonQuickAccessCustomizeButton::OnLButtonDown(CPoint) {
    // A press while the popup is open must not open a second one.
    if (m_bIsDroppedDown) {
        m_bIsHighlighted = TRUE;
        Redraw();
        return;
    }
    CRuzaRibbonBar* bar = GetTopLevelRibbonBar();
    if (bar == NULL || bar->GetSafeHwnd() == NULL || bar->IsBackstageViewActive()) return;
    const BOOL rtl = (bar->GetExStyle() & WS_EX_LAYOUTRTL) != 0;
    // Inside an overflow menu m_rect is in that menu's client coordinates, so the menu has to
    // convert it.
    CWnd* owner = m_pParentMenu != NULL && m_pParentMenu->GetSafeHwnd() != NULL ? (CWnd*)m_pParentMenu : (CWnd*)bar;
    CRect rect = m_rect;
    owner->ClientToScreen(&rect);
    // In a mirrored window the leading edge is the right one on screen, so the popup hangs from
    // there.
    const CPoint anchor(rtl ? rect.right : rect.left, rect.bottom);

    if (m_arHidden.GetSize() == 0) {
        // The flag is set before the call, so that a press arriving while the menu is up takes the
        // early branch above.
        m_bIsDroppedDown = TRUE;
        m_bIsHighlighted = TRUE;
        Redraw();
        // The handle is taken beforehand because the owner window may be gone when the call
        // returns; the members are then left alone.
        const HWND hOwner = owner->GetSafeHwnd();
        if (!bar->ShowQATCustomizeMenu(anchor) && ::IsWindow(hOwner)) {
            m_bIsDroppedDown = FALSE;
            Redraw();
        }
        return;
    }
    auto* menu = new CRuzaRibbonPanelMenu(bar, m_arHidden, TRUE);
    menu->GetRibbonMenuBar().SetQuickAccessOverflow(TRUE);
    menu->SetParentRibbonElement(this);
    if (!menu->Create(bar, anchor.x, anchor.y, (HMENU)NULL)) {
        // A popup that could not be made is not recorded as open.
        delete menu;
        return;
    }
    SetDroppedDown(menu);
    if (bar->GetKeyTipLevel() >= 0) bar->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}
